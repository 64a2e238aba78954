#pragma once
// Element sources: a whole text in any of the formats element sets are
// distributed in, read into mean elements with findings. One reader per
// format (one file each), chosen from the text's first bytes or forced:
//
//   two_line  two-line and three-line sets (two_line_catalogue.h)
//   csv       OMM rows under a header of keywords (omm_csv_reader.cpp)
//   json      an array of flat OMM objects, or one (omm_json_reader.cpp), or
//             JSON Lines: one a line (element_source.cpp reads each line alone)
//   xml       CCSDS NDM/XML: one <omm>, or an <ndm> of them (omm_xml_reader.cpp)
//   kvn       OMM "KEY = value" lines, message after message (omm_kvn_reader.cpp)
//
// Every reader produces the same value (MeanElements, through the value rule
// of omm_values.h for messages): nothing downstream knows the format. A set
// or message that cannot be read is a finding, and the others are read; a
// text that is no format at all is one finding.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "element_sources/finding_code.h"
#include "propagation/mean_elements.h"

namespace sgp4ecef::element_sources {

enum class InputFormat { automatic, two_line, csv, json, xml, kvn };

// "tle", "csv", "json", "xml", "kvn" (and "auto"); false for any other name.
bool input_format_from_name(std::string_view name, InputFormat& format);
const char* input_format_name(InputFormat format);

// The names of the formats read, in the table's order ("tle", "csv", ...;
// not "auto").
std::vector<std::string_view> input_format_names();

// The format of a text from its first non-blank bytes (after a UTF-8 byte
// order mark): '[' or '{' JSON, '<' XML, a first line of columns one of which
// is NORAD_CAT_ID or CCSDS_OMM_VERS CSV (the CSV reader refuses a header
// separated by ';', a tab or '|' by name), a line starting CCSDS_OMM_VERS,
// COMMENT or "KEYWORD =" KVN, anything else two-line.
InputFormat detect_input_format(std::string_view text);

// The separator of a header line of OMM columns (',', ';', '\t' or '|'), or
// '\0' when the line is no such header.
char csv_header_separator(std::string_view line);

// One set read.
struct SourcedElements {
    MeanElements elements{};   // name and designator cut to the struct's room
    std::string name;          // the whole name, valid UTF-8; "" when none
    std::string object_id;     // OBJECT_ID or the two-line designator; "" when none
    std::size_t line = 0;      // 1-based line where it begins; 0 when unknown (JSON)
    std::size_t record = 0;    // 1-based message index; 0 for two-line sets
    // Two-line sets only: the lines as read (69 characters) and their lines,
    // for the element check.
    std::string line1;
    std::string line2;
    std::size_t line1_number = 0;
    std::size_t line2_number = 0;
};

// Something that was not read.
struct SourceFinding {
    std::size_t line = 0;  // 1-based; 0 when unknown (JSON records, the whole text)
    std::string message;   // printable ASCII, one line, e.g.
                           // `record 17 (OBJECT_NAME "X"): EPOCH "2026-13-01" is not a date`
    std::size_t record = 0;  // 1-based message index it concerns; 0 for two-line text and the whole text
    // What it says: the two-line reader's own codes; the message readers
    // leave text_not_read, which the catalogue layer reads as a refused
    // record when `record` is set.
    FindingCode code = FindingCode::text_not_read;
};

struct SourceReading {
    InputFormat format = InputFormat::two_line;  // the format read
    std::vector<SourcedElements> sets;           // in text order
    std::vector<SourceFinding> findings;         // in text order
};

// Reads a whole text. `format` automatic detects it.
SourceReading read_element_source(std::string_view text, InputFormat format);

// The readers of the formats, each appending to `reading` (the table of
// element_source.cpp chooses one).
void read_two_line_text(std::string_view text, SourceReading& reading);
void read_omm_csv(std::string_view text, SourceReading& reading);
void read_omm_json(std::string_view text, SourceReading& reading);
void read_omm_xml(std::string_view text, SourceReading& reading);
void read_omm_kvn(std::string_view text, SourceReading& reading);

// The XML reader's tree path alone (pugixml on every text), which
// read_omm_xml falls back to where its scanner does not take the text: the
// tests hold the two to the same sets and findings.
void read_omm_xml_tree(std::string_view text, SourceReading& reading);

}  // namespace sgp4ecef::element_sources
