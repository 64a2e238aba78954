#pragma once
// Catalogues: a text (or a file) in any element-set format in, entries out.
// Each entry carries the mean elements, the identity (catalogue number as an
// integer, name, object id in one form whatever the source), the place (file,
// record, the lines of the set and of each element line) and the element
// check's findings on it; the reading carries the reader's findings on what
// it left out. Every face (the batch program, the exported C functions and
// so Python and its plots, the fuzz targets) reads catalogues here, so that
// they print and select the same object the same way.
//
// The identity rule:
//   catalogue number  digits; five with leading zeros below 100 000
//                     ("00666", "25544"), all of them above ("100000"), from
//                     two-line sets (Alpha-5 decoded: A0000 = 100000) and
//                     messages alike. A two-line field that is no number (a
//                     letter I or O, which Alpha-5 never uses, or other
//                     bytes) refuses the set with a finding.
//   object id         the international designator as "1998-067A": a
//                     two-line "98067A" gets its century by the launch-year
//                     rule of two-digit years (57..99 the 1900s, 00..56 the
//                     2000s: no object was launched before 1957); any other
//                     text is kept as written, blanks taken off.
//
// The selection rule (selects()): an item of digits, or an Alpha-5 number,
// selects the set of that number (25544 = 025544, A0000 = 100000); two such
// numbers joined by '-' select the numbers between them, both included
// (25544-25600, A0000-A9999); any other item is a shell glob (* ? [...],
// [!...]) matched against the name and against the printed number, ASCII
// case ignored.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "element_sources/element_source.h"
#include "element_sources/finding_code.h"
#include "propagation/mean_elements.h"

namespace sgp4ecef::element_sources {

struct CatalogueFinding {
    FindingCode code = FindingCode::text_not_read;
    bool skipped = true;        // a set or text left out; false: a warning on a kept entry
    std::size_t line = 0;       // 1-based line of the file; 0 when unknown (JSON, the whole text)
    std::size_t record = 0;     // 1-based message index; 0 for two-line text and the whole text
    int element_line = 0;       // element check: 1 or 2, 0 for the lines together
    int column = 0;             // element check: 1-based column, 0 for the whole line
    std::string text;           // printable ASCII, one line, e.g.
                                // `line 2 of "ISS (ZARYA)" has 68 characters, expected 69`
                                // `line 1 column 69 of "ISS (ZARYA)": checksum is 7, ...`
};

struct CatalogueIdentity {
    std::int64_t catalog_number = -1;  // 0 .. 999 999 999
    std::string catalogue_number;      // as rows print it: "00666", "100000"
    std::string name;                  // whole, valid UTF-8; "" when none
    std::string object_id;             // "1998-067A"; "" when none
};

// One set of a catalogue.
struct CatalogueSet {
    MeanElements elements{};     // what is evaluated (name, designator cut to the room)
    CatalogueIdentity identity;
    std::string label;           // the set in messages: the name in quotes, else the number
    // The place. line: where the set begins (its name line, or line 1); 0
    // for a JSON record. record: 1-based message index, 0 for two-line sets.
    std::size_t line = 0;
    std::size_t record = 0;
    // Two-line sets only: the element lines as read (69 characters) and the
    // lines of the file holding them.
    std::string line1;
    std::string line2;
    std::size_t line1_number = 0;
    std::size_t line2_number = 0;
    // The element check's warnings (two-line sets; none for messages), in
    // line and column order.
    std::vector<CatalogueFinding> findings;

    bool two_line() const { return !line1.empty(); }
};

struct CatalogueReading {
    InputFormat format = InputFormat::two_line;  // the format read
    std::vector<CatalogueSet> sets;              // in text order
    std::vector<CatalogueFinding> findings;      // what was left out, in text order
};

struct CatalogueOptions {
    InputFormat format = InputFormat::automatic;
    bool check = true;  // run the element check on two-line sets
};

// Reads a whole text.
CatalogueReading read_catalogue_entries(std::string_view text, const CatalogueOptions& options);

// The element check of a two-line set read without it (check false), into
// its findings: for a reader that checks only the sets it selects.
void check_entry(CatalogueSet& set);

// Opens a file for binary reading, with the system's reason when it cannot:
// false and `error` "PATH: cannot open: REASON" (strerror's text). A
// directory is refused here: a stream opened on one reads nothing.
bool open_text_file(const std::string& path, std::ifstream& in, std::string& error);

// The whole content of a stream; false (with `error` "SHOWN: cannot read")
// when reading fails.
bool read_whole_stream(std::istream& in, const std::string& shown, std::string& text,
                       std::string& error);

// Reads a whole file: false, with `error` as open_text_file and
// read_whole_stream say it, when it cannot be read.
bool read_catalogue_file(const std::string& path, const CatalogueOptions& options,
                         CatalogueReading& reading, std::string& error);

// The identity rule's two texts.
std::string catalogue_number_text(std::int64_t catalog_number);  // "" below 0
std::string object_id_text(std::string_view designator);

// The identity of mean elements (a set built from lines or numbers, not
// read from a catalogue): number, printed number, object id; the name is
// the elements'.
CatalogueIdentity identity_of(const MeanElements& elements);

// The selection rule (see above): true when `items` is empty or one matches.
bool selects(const std::vector<std::string>& items, std::int64_t catalog_number,
             std::string_view name);

}  // namespace sgp4ecef::element_sources
