#pragma once
// Catalogues of element sets: two-line and three-line form (a name line
// before each pair), LF or CR LF, trailing blanks, blank lines between sets,
// a missing final newline. A malformed set is reported with its line number
// and skipped; reading goes on with the next set.

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "element_sources/finding_code.h"

namespace sgp4ecef::element_sources {

// Characters of an element line.
inline constexpr std::size_t kElementLineLength = 69;

// One well-formed set as it stands in the catalogue.
struct CatalogueEntry {
    std::string name;   // the name line, trimmed (a leading "0 " taken off); empty in two-line form
    std::string line1;  // exactly 69 characters
    std::string line2;  // exactly 69 characters
    std::size_t line_number = 0;   // line of the catalogue where the set begins (1-based)
    std::size_t line1_number = 0;  // line of the catalogue holding line 1
    std::size_t line2_number = 0;  // line of the catalogue holding line 2
};

// Something wrong in the catalogue, at a line.
struct CatalogueProblem {
    std::size_t line_number = 0;  // 1-based
    std::string message;          // English, printable ASCII, no line break
    FindingCode code = FindingCode::text_not_read;
};

struct Catalogue {
    std::vector<CatalogueEntry> entries;    // in catalogue order
    std::vector<CatalogueProblem> problems; // in line order; each skipped one set or line
};

// Reads a whole catalogue. Any bytes are accepted: a non-ASCII byte in a name
// is kept if it is part of valid UTF-8 and replaced by U+FFFD otherwise; in an
// element line it is kept (the element check reports it).
Catalogue read_catalogue(std::istream& in);
Catalogue read_catalogue_text(std::string_view text);

// The catalogue number written in columns 3 to 7 of line 1, blanks taken off.
std::string catalogue_number(std::string_view line1);

// How a set is named in messages: "ISS (ZARYA)" in quotes when it has a
// name, the catalogue number otherwise; non-printable bytes shown as '?'.
std::string set_label(std::string_view name, std::string_view line1);

// A name as shown in rows and messages: valid UTF-8 kept, every other byte
// replaced by U+FFFD, control characters turned into blanks.
std::string clean_name(std::string_view text);

// Text in double quotes for a message: non-printable bytes as '?', at most
// 60 characters shown.
std::string quoted(std::string_view text);

}  // namespace sgp4ecef::element_sources
