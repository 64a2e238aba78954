// The element-set check: one fault per row, found where it is and told in
// plain words; the forms the reader tolerates that are no fault; and the
// exported function's refusals and capacity.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "element_sets.h"
#include "propagation/element_check.h"
#include "sgp4ecef.h"

namespace {

using sgp4ecef::check_element_set;
using sgp4ecef::ElementFinding;
using sgp4ecef::ElementFindingCode;

// The low orbit of element_sets.h: every field filled, checksums right.
const std::string kGood1 = sgp4ecef_test::kLowOrbit.line1;
// Every test copies these two lines before editing them, so one row's edits never carry into the
// next row.
const std::string kGood2 = sgp4ecef_test::kLowOrbit.line2;

// Replaces characters of a line from a 1-based column on.
struct Edit {
    int line;  // 1 or 2; 0 for no edit
    int column;
    const char* text;
};

void apply(const Edit& edit, std::string& line1, std::string& line2) {
    if (edit.line == 0) {
        return;
    }
    std::string& line = edit.line == 1 ? line1 : line2;
    // Columns are 1-based, so column 69 is index 68.
    const std::size_t at = static_cast<std::size_t>(edit.column - 1);
    const std::size_t length = std::strlen(edit.text);
    // Text that reaches past the end pads the line with blanks first. For example, "  x" at column
    // 70 of a 69-character line resizes it to 72, so rows can put text after column 69.
    if (line.size() < at + length) {
        line.resize(at + length, ' ');
    }
    // This overwrites exactly strlen(text) characters. An empty text changes nothing, which is why
    // the cut-line row is truncated in the test itself.
    line.replace(at, length, edit.text);
}

// One fault per row. Where a fault changes the sum of the digits, a second
// edit (the last digit of the element set or revolution number, or the
// ephemeris type) restores it, so that the row shows its fault alone.
struct FaultCase {
    const char* what;
    Edit fault;
    // A second edit that brings the digit sum back to the old checksum after the fault changed it.
    // It is empty when the fault leaves the sum alone, as a blank or a comma in place of a point
    // does.
    Edit keep_checksum;
    ElementFindingCode code;
    // The line and column the finding must report. Column 0 is used for a line that is too short,
    // where no single column is at fault.
    int line;
    int column;
    const char* message;  // nullptr: not compared
};

// The expected column is where the check reports, not always where the edit lands. A '+' in place
// of the '-' at column 60 only lowers the sum, so it is reported at the checksum in column 69. "
// x" written from column 70 is reported at column 72, where the 'x' is.
const FaultCase kFaultCases[] = {
    {"wrong checksum digit", {1, 69, "7"}, {}, ElementFindingCode::kChecksum, 1, 69,
     "checksum is 7, the digits sum to 2 (mod 10)"},
    {"checksum column holds a letter", {2, 69, "X"}, {}, ElementFindingCode::kChecksum, 2, 69,
     "expected the checksum digit 9 in column 69, found 'X'"},
    {"'-' counts 1 in the checksum", {1, 60, "+"}, {}, ElementFindingCode::kChecksum, 1, 69,
     "checksum is 2, the digits sum to 1 (mod 10)"},
    {"line 2 numbered 1", {2, 1, "1"}, {2, 68, "6"}, ElementFindingCode::kLineNumber, 2, 1,
     "expected '2' in column 1, found '1'"},
    {"line 1 numbered with a letter", {1, 1, "l"}, {1, 63, "1"},
     ElementFindingCode::kLineNumber, 1, 1, "expected '1' in column 1, found 'l'"},
    {"catalogue numbers differ", {2, 3, "99010"}, {}, ElementFindingCode::kCatalogueMismatch,
     2, 3, "catalogue number 99010 differs from line 1's 99001"},
    {"lower-case letter in line 2's catalogue number: one finding for the column",
     {2, 3, "a"}, {2, 63, "9"}, ElementFindingCode::kBadField, 2, 3,
     "expected a digit or a capital letter in column 3 (catalogue number), found 'a'"},
    {"no blank before the designator", {1, 9, "_"}, {}, ElementFindingCode::kExpectedBlank, 1,
     9, "expected a blank in column 9, found '_'"},
    {"no blank before the B* field", {1, 53, "+"}, {}, ElementFindingCode::kExpectedBlank, 1,
     53, nullptr},
    {"no blank before the revolution's mean motion", {2, 52, "x"}, {},
     ElementFindingCode::kExpectedBlank, 2, 52, nullptr},
    {"comma for the epoch's point", {1, 24, ","}, {}, ElementFindingCode::kExpectedPoint, 1, 24,
     "expected '.' in column 24, found ','"},
    {"comma for n-dot's point", {1, 35, ","}, {}, ElementFindingCode::kExpectedPoint, 1, 35,
     nullptr},
    {"comma for the inclination's point", {2, 12, ","}, {}, ElementFindingCode::kExpectedPoint,
     2, 12, nullptr},
    {"comma for the mean motion's point", {2, 55, ","}, {}, ElementFindingCode::kExpectedPoint,
     2, 55, nullptr},
    {"UTF-8 lead byte in a blank column", {1, 18, "\xC3"}, {},
     ElementFindingCode::kNotPrintable, 1, 18, "byte 0xC3 is not printable ASCII"},
    {"tab for a blank", {2, 8, "\t"}, {}, ElementFindingCode::kNotPrintable, 2, 8,
     "byte 0x09 is not printable ASCII"},
    {"letter O in the mean motion", {2, 57, "O"}, {}, ElementFindingCode::kBadField, 2, 57,
     "expected a digit in column 57 (mean motion), found 'O'"},
    {"letter O in the eccentricity", {2, 28, "O"}, {}, ElementFindingCode::kBadField, 2, 28,
     "expected a digit or a blank in column 28 (eccentricity), found 'O'"},
    {"blank in the B* digits, which the reader does not fill", {1, 57, " "}, {},
     ElementFindingCode::kBadField, 1, 57, nullptr},
    {"blank inside the inclination's digits", {2, 11, " "}, {2, 68, "6"},
     ElementFindingCode::kBadField, 2, 11, nullptr},
    {"letter in the epoch day", {1, 30, "O"}, {}, ElementFindingCode::kBadField, 1, 30,
     nullptr},
    {"letter in the revolution number", {2, 66, "B"}, {2, 68, "8"},
     ElementFindingCode::kBadField, 2, 66,
     "expected a digit in column 66 (revolution number), found 'B'"},
    {"line 1 cut to 68 characters", {1, 69, ""}, {}, ElementFindingCode::kLineTooShort, 1, 0,
     "68 characters, expected 69"},
    {"text after column 69", {2, 70, "  x"}, {}, ElementFindingCode::kLineTooLong, 2, 72,
     nullptr},
    {"UTF-8 past column 69", {1, 70, "\xC2\xA0"}, {}, ElementFindingCode::kLineTooLong, 1, 70,
     nullptr},
};

// Lets gtest name each instance by its what text in failure output, instead of printing the
// struct's bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class ElementCheckFault : public testing::TestWithParam<FaultCase> {};

// Exactly one finding is demanded, so a row whose edit also broke the checksum or a neighbouring
// field fails here. This is why the checksum repair is applied after the fault.
TEST_P(ElementCheckFault, FindsTheFaultAloneWhereItIs) {
    const FaultCase& c = GetParam();
    std::string line1 = kGood1;
    std::string line2 = kGood2;
    apply(c.fault, line1, line2);
    apply(c.keep_checksum, line1, line2);
    // An empty text at column 69 marks the cut line. apply leaves the line untouched for it, so
    // dropping the last character happens here and yields 68 characters.
    if (c.fault.column == 69 && std::strlen(c.fault.text) == 0) {
        line1.resize(68);  // the cut line
    }
    const std::vector<ElementFinding> found = check_element_set(line1, line2);
    // The message is read only when something was found, so an empty result is never indexed.
    ASSERT_EQ(found.size(), 1u) << (found.empty() ? "" : found[0].message);
    EXPECT_EQ(found[0].code, c.code) << found[0].message;
    EXPECT_EQ(found[0].line, c.line);
    EXPECT_EQ(found[0].column, c.column);
    if (c.message != nullptr) {
        EXPECT_EQ(found[0].message, c.message);
    }
    // Every row also checks that the message stays within 127 characters and holds no line break.
    EXPECT_LE(found[0].message.size(), 127u);
    EXPECT_EQ(found[0].message.find_first_of("\r\n"), std::string::npos);
}

// ValuesIn runs the fixture once per row of kFaultCases.
INSTANTIATE_TEST_SUITE_P(OneFaultPerRow, ElementCheckFault, testing::ValuesIn(kFaultCases));

// The checksum of columns 1 to 68 written into column 69: the digits and
// each '-' (as 1), modulo 10.
std::string with_checksum(std::string line) {
    // The line must hold at least 69 characters, since index 68 is written. Letters, blanks, '+'
    // and '.' add nothing to the sum.
    int sum = 0;
    for (std::size_t i = 0; i < 68; ++i) {
        if (line[i] >= '0' && line[i] <= '9') sum += line[i] - '0';
        if (line[i] == '-') sum += 1;
    }
    // Only the last digit of the sum is kept. For example, a sum of 42 writes '2'.
    line[68] = static_cast<char>('0' + sum % 10);
    return line;
}

TEST(ElementCheck, AcceptsTheFormsTheReaderReadsAsMeant) {
    struct Tolerated {
        const char* what;
        std::string line1, line2;
    };
    // Rows that blank digits or replace them with a letter change the digit sum, so their rebuilt
    // lines pass through with_checksum. Without it, each row would report a checksum fault instead
    // of passing.
    const Tolerated cases[] = {
        {"as distributed", kGood1, kGood2},
        {"CR LF line ends", kGood1 + "\r\n", kGood2 + "\r\n"},
        {"LF and trailing blanks", kGood1 + "   \n", kGood2 + "    "},
        {"deep space, one integer digit of mean motion", sgp4ecef_test::kGeostationary.line1,
         sgp4ecef_test::kGeostationary.line2},
        {"blank n-ddot and ephemeris type",
         with_checksum(kGood1.substr(0, 44) + "        " + kGood1.substr(52, 10) + " " +
                       kGood1.substr(63)),
         kGood2},
        {"catalogue number above 99999 in the letter form",
         with_checksum("1 A9001" + kGood1.substr(7)), with_checksum("2 A9001" + kGood2.substr(7))},
        {"epoch day and angles padded with blanks",
         with_checksum(kGood1.substr(0, 20) + "  1.50000000" + kGood1.substr(32)),
         with_checksum(kGood2.substr(0, 8) + "  5.6400" + kGood2.substr(16))},
    };
    for (const Tolerated& c : cases) {
        const std::vector<ElementFinding> found = check_element_set(c.line1, c.line2);
        // gtest evaluates the streamed message only when the expectation fails, that is, when
        // found is not empty. So found[0] is never read from an empty vector.
        EXPECT_TRUE(found.empty()) << c.what << ": " << found[0].message;
    }
}

TEST(ElementCheck, ReadsNothingPastItsView) {
    // The 'x' past column 69 is outside the view and must not be seen.
    const std::string longer = kGood1 + "x";
    // The view ends at column 69, so the check must stop at the view's length and not at the
    // terminator of the longer string behind it.
    EXPECT_TRUE(check_element_set(std::string_view(longer).substr(0, 69), kGood2).empty());
    // An empty view: too short, nothing else.
    const std::vector<ElementFinding> found = check_element_set({}, kGood2);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].code, ElementFindingCode::kLineTooShort);
}

// Findings come sorted by line, then by column within a line.
TEST(ElementCheck, ReportsSeveralFaultsInLineAndColumnOrder) {
    // Line 2 numbered 1 with a comma, line 1 with a wrong checksum.
    std::string line1 = kGood1;
    std::string line2 = kGood2;
    line1[68] = '0';
    line2[20] = ',';
    line2[0] = '1';
    line2[67] = '6';
    const std::vector<ElementFinding> found = check_element_set(line1, line2);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].code, ElementFindingCode::kChecksum);
    EXPECT_EQ(found[1].code, ElementFindingCode::kLineNumber);
    EXPECT_EQ(found[1].line, 2);
    EXPECT_EQ(found[2].code, ElementFindingCode::kExpectedPoint);
    EXPECT_EQ(found[2].column, 21);
}

// ---------------------------------------------------------------------------
// The exported function

// A record no call writes by accident.
sgp4ecef_check_finding marked_finding() {
    // Filling every byte, padding included, with 0x5A gives a pattern that is_marked can tell
    // apart from any record the function writes.
    sgp4ecef_check_finding finding;
    std::memset(&finding, 0x5A, sizeof finding);
    return finding;
}

bool is_marked(const sgp4ecef_check_finding& finding) {
    const sgp4ecef_check_finding marker = marked_finding();
    return std::memcmp(&finding, &marker, sizeof finding) == 0;
}

// Each refused call must return SGP4ECEF_REFUSED and leave both slots byte for byte as marked.
TEST(CheckElementsExport, RefusesBadArgumentsWritingNothing) {
    sgp4ecef_check_finding findings[2] = {marked_finding(), marked_finding()};
    struct Refused {
        const char* what;
        const char* line1;
        const char* line2;
        sgp4ecef_check_finding* findings;
        std::int32_t capacity;
    };
    const Refused cases[] = {
        {"NULL line 1", nullptr, kGood2.c_str(), findings, 2},
        {"NULL line 2", kGood1.c_str(), nullptr, findings, 2},
        {"negative capacity", kGood1.c_str(), kGood2.c_str(), findings, -1},
        {"NULL findings with room asked for", kGood1.c_str(), "2", nullptr, 1},
    };
    for (const Refused& c : cases) {
        EXPECT_EQ(sgp4ecef_check_elements(c.line1, c.line2, c.findings, c.capacity),
                  SGP4ECEF_REFUSED)
            << c.what;
        EXPECT_TRUE(is_marked(findings[0]) && is_marked(findings[1])) << c.what;
    }
}

// The return value is the total number of findings, even when fewer slots are given. A null
// pointer with capacity 0 therefore just asks for the count.
TEST(CheckElementsExport, CountsFindingsBeyondCapacityWithoutWritingThem) {
    // Three findings: line 1's checksum, line 2's number and checksum.
    std::string line1 = kGood1;
    std::string line2 = kGood2;
    line1[68] = '0';
    line2[0] = '3';
    const std::vector<ElementFinding> expected = check_element_set(line1, line2);
    ASSERT_EQ(expected.size(), 3u);

    EXPECT_EQ(sgp4ecef_check_elements(line1.c_str(), line2.c_str(), nullptr, 0), 3);

    sgp4ecef_check_finding findings[3] = {marked_finding(), marked_finding(), marked_finding()};
    // With room for two, the first two findings in the checker's order are written, and the third
    // slot must stay marked.
    EXPECT_EQ(sgp4ecef_check_elements(line1.c_str(), line2.c_str(), findings, 2), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(findings[i].code, static_cast<std::int32_t>(expected[i].code));
        EXPECT_EQ(findings[i].line, expected[i].line);
        EXPECT_EQ(findings[i].column, expected[i].column);
        EXPECT_STREQ(findings[i].message, expected[i].message.c_str());
    }
    EXPECT_TRUE(is_marked(findings[2]));

    // A clean pair of lines returns 0.
    EXPECT_EQ(sgp4ecef_check_elements(kGood1.c_str(), kGood2.c_str(), findings, 3), 0);
}

// The exported records carry the C++ enum cast to an integer, so each enumerator must equal the
// header's constant for the same fault.
TEST(CheckElementsExport, CodesMatchTheHeader) {
    EXPECT_EQ(static_cast<int>(ElementFindingCode::kLineTooShort), SGP4ECEF_CHECK_LINE_TOO_SHORT);
    EXPECT_EQ(static_cast<int>(ElementFindingCode::kLineTooLong), SGP4ECEF_CHECK_LINE_TOO_LONG);
    EXPECT_EQ(static_cast<int>(ElementFindingCode::kLineNumber), SGP4ECEF_CHECK_LINE_NUMBER);
    EXPECT_EQ(static_cast<int>(ElementFindingCode::kChecksum), SGP4ECEF_CHECK_CHECKSUM);
    EXPECT_EQ(static_cast<int>(ElementFindingCode::kCatalogueMismatch),
              SGP4ECEF_CHECK_CATALOGUE_MISMATCH);
    EXPECT_EQ(static_cast<int>(ElementFindingCode::kExpectedBlank), SGP4ECEF_CHECK_EXPECTED_BLANK);
    EXPECT_EQ(static_cast<int>(ElementFindingCode::kExpectedPoint), SGP4ECEF_CHECK_EXPECTED_POINT);
    EXPECT_EQ(static_cast<int>(ElementFindingCode::kNotPrintable), SGP4ECEF_CHECK_NOT_PRINTABLE);
    EXPECT_EQ(static_cast<int>(ElementFindingCode::kBadField), SGP4ECEF_CHECK_BAD_FIELD);
}

}  // namespace
