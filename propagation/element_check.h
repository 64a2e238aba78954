#pragma once
// Advice on two element lines as distributed: what a careful reader of the
// fixed-column format would object to. The element reader itself stays
// lenient; nothing here changes what it reads.

#include <string>
#include <string_view>
#include <vector>

namespace sgp4ecef {

// What is wrong; the values are those of the SGP4ECEF_CHECK_* codes of the C
// header.
enum class ElementFindingCode : int {
    kLineTooShort = 1,
    kLineTooLong = 2,
    kLineNumber = 3,
    kChecksum = 4,
    kCatalogueMismatch = 5,
    kExpectedBlank = 6,
    kExpectedPoint = 7,
    kNotPrintable = 8,
    kBadField = 9,
};

struct ElementFinding {
    ElementFindingCode code;
    int line;             // 1 or 2 (catalogue numbers that differ: 2)
    int column;           // 1-based; 0 for the whole line (too short)
    std::string message;  // English, at most 127 characters, no line break
};

// line1, line2  the text of the lines (a trailing CR, LF or blanks past
//               column 69 is not a finding); read up to the end of the view
//               and no further, never edited
// returns the findings in line and column order, at most one per column;
//         empty when well formed
std::vector<ElementFinding> check_element_set(std::string_view line1, std::string_view line2);

}  // namespace sgp4ecef
