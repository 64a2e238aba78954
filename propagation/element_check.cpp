// The element-set check: the fixed columns of the two-line format compared
// with what the user pasted.
//
// Column layout (1-based), as the element reader's scans and repairs read it:
//
//   line 1   1 line number '1'     19-20 epoch year         54-61 B* (sign,
//            3-7 catalogue number  21-32 epoch day, '.' 24        5 digits,
//            8 classification      34-43 n-dot, '.' 35            exponent)
//            10-17 designator      45-52 n-ddot (sign, 5 digits, exponent)
//            63 ephemeris type     65-68 element set number  69 checksum
//            blanks at 2, 9, 18, 33, 44, 53, 62, 64
//
//   line 2   1 line number '2'     27-33 eccentricity (point implied)
//            3-7 catalogue number  35-42 argument of perigee, '.' 38
//            9-16 inclination, '.' 12    44-51 mean anomaly, '.' 47
//            18-25 node, '.' 21    53-63 mean motion, '.' 55
//            64-68 revolution number       69 checksum
//            blanks at 2, 8, 17, 26, 34, 43, 52
//
// Every column holds at most one finding: a byte that is not printable ASCII
// is reported alone, since whatever else is wrong with it follows from that.

#include "propagation/element_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sgp4ecef {

namespace {

constexpr int kLineLength = 69;     // characters of a line as distributed
constexpr int kChecksumColumn = 69;
constexpr std::size_t kMaxMessage = 127;

// A numeric field and what each of its columns may hold:
//   'd' a digit
//   'l' a digit or a leading blank (no blank after the first digit)
//   'e' a digit or a blank, which the reader reads as 0
//   's' a sign: '+', '-' or a blank
//   'a' a digit or a capital letter (the first character of a catalogue
//       number above 99999)
//   '.' the decimal point, checked with the fixed columns
struct Field {
    int first;  // 1-based columns
    const char* name;
    const char* pattern;
};

constexpr Field kLine1Fields[] = {
    {3, "catalogue number", "adddd"},
    {19, "epoch year", "dd"},
    {21, "epoch day", "lll.dddddddd"},
    {34, "n-dot", "s.dddddddd"},
    {45, "n-ddot", "seeeeese"},
    {54, "B*", "sdddddsd"},
    {63, "ephemeris type", "e"},
    {65, "element set number", "llll"},
};

constexpr Field kLine2Fields[] = {
    {3, "catalogue number", "adddd"},
    {9, "inclination", "lll.dddd"},
    {18, "ascending node", "lll.dddd"},
    {27, "eccentricity", "eeeeeee"},
    {35, "argument of perigee", "lll.dddd"},
    {44, "mean anomaly", "lll.dddd"},
    {53, "mean motion", "ll.dddddddd"},
    {64, "revolution number", "lllll"},
};

constexpr int kLine1Blanks[] = {2, 9, 18, 33, 44, 53, 62, 64};
constexpr int kLine1Points[] = {24, 35};
constexpr int kLine2Blanks[] = {2, 8, 17, 26, 34, 43, 52};
constexpr int kLine2Points[] = {12, 21, 38, 47, 55};

bool is_printable(char c) { return c >= ' ' && c <= '~'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// How a message names a character: 'x', a blank, or byte 0xC3.
std::string describe(char c) {
    if (c == ' ') {
        return "a blank";
    }
    char text[16];
    if (is_printable(c)) {
        std::snprintf(text, sizeof text, "'%c'", c);
    } else {
        std::snprintf(text, sizeof text, "byte 0x%02X", static_cast<unsigned char>(c));
    }
    return text;
}

class LineCheck {
public:
    LineCheck(int line_number, std::string_view text, std::vector<ElementFinding>& findings)
        : number_(line_number), text_(text), findings_(findings) {
        // The text of the line proper: trailing CR and LF belong to the line
        // end, whatever the platform that wrote it.
        std::size_t length = text.size();
        while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n')) {
            --length;
        }
        length_ = length;
    }

    void run(const Field* fields, std::size_t field_count, const int* blanks,
             std::size_t blank_count, const int* points, std::size_t point_count) {
        check_length();
        check_printable();
        expect_character(1, static_cast<char>('0' + number_));
        for (std::size_t i = 0; i < blank_count; ++i) {
            expect_character(blanks[i], ' ');
        }
        for (std::size_t i = 0; i < point_count; ++i) {
            expect_character(points[i], '.');
        }
        for (std::size_t i = 0; i < field_count; ++i) {
            check_field(fields[i]);
        }
        check_checksum();
    }

    // Columns 3 to 7 when they are there and printable.
    bool catalogue(std::string_view& value) const {
        if (length_ < 7) {
            return false;
        }
        value = text_.substr(2, 5);
        return std::all_of(value.begin(), value.end(), is_printable);
    }

private:
    bool has(int column) const { return static_cast<std::size_t>(column) <= length_; }
    char at(int column) const { return text_[static_cast<std::size_t>(column) - 1]; }
    // A column worth a finding of its own: present and printable (a byte
    // that is not has its finding already).
    bool checkable(int column) const { return has(column) && is_printable(at(column)); }

    void add(ElementFindingCode code, int column, std::string message) {
        if (message.size() > kMaxMessage) {
            message.resize(kMaxMessage);
        }
        findings_.push_back({code, number_, column, std::move(message)});
    }

    void check_length() {
        if (length_ < static_cast<std::size_t>(kLineLength)) {
            add(ElementFindingCode::kLineTooShort, 0,
                std::to_string(length_) + " characters, expected 69");
            return;
        }
        // Past column 69 only blanks and the line end may follow.
        for (std::size_t p = kLineLength; p < text_.size(); ++p) {
            const char c = text_[p];
            if (c != ' ' && c != '\r' && c != '\n') {
                const int column = static_cast<int>(p) + 1;
                add(ElementFindingCode::kLineTooLong, column,
                    describe(c) + " in column " + std::to_string(column) +
                        ", past the 69 columns of a line");
                return;
            }
        }
    }

    void check_printable() {
        const int last = static_cast<int>(std::min<std::size_t>(length_, kLineLength));
        for (int column = 1; column <= last; ++column) {
            if (!is_printable(at(column))) {
                add(ElementFindingCode::kNotPrintable, column,
                    describe(at(column)) + " is not printable ASCII");
            }
        }
    }

    void expect_character(int column, char expected) {
        if (!checkable(column) || at(column) == expected) {
            return;
        }
        const ElementFindingCode code = expected == ' '   ? ElementFindingCode::kExpectedBlank
                                        : expected == '.' ? ElementFindingCode::kExpectedPoint
                                                          : ElementFindingCode::kLineNumber;
        add(code, column,
            "expected " + describe(expected) + " in column " + std::to_string(column) +
                ", found " + describe(at(column)));
    }

    // One finding per field: the first column that does not fit its pattern.
    void check_field(const Field& field) {
        const std::string_view pattern = field.pattern;
        bool seen_digit = false;
        for (std::size_t k = 0; k < pattern.size(); ++k) {
            const int column = field.first + static_cast<int>(k);
            if (!has(column)) {
                return;  // a short line has its finding already
            }
            const char c = at(column);
            if (!is_printable(c)) {
                return;
            }
            const char kind = pattern[k];
            const char* expected = nullptr;
            switch (kind) {
                case 'd':
                    if (!is_digit(c)) expected = "a digit";
                    break;
                case 'l':
                    if (!(is_digit(c) || (c == ' ' && !seen_digit))) expected = "a digit";
                    // A field of blanks alone reads as no number at all.
                    if (c == ' ' && k + 1 == pattern.size() && !seen_digit) expected = "a digit";
                    break;
                case 'e':
                    if (!(is_digit(c) || c == ' ')) expected = "a digit or a blank";
                    break;
                case 's':
                    if (!(c == '+' || c == '-' || c == ' ')) expected = "'+', '-' or a blank";
                    break;
                case 'a':
                    if (!(is_digit(c) || (c >= 'A' && c <= 'Z'))) {
                        expected = "a digit or a capital letter";
                    }
                    break;
                default:  // '.': a fixed column
                    break;
            }
            if (expected != nullptr) {
                add(ElementFindingCode::kBadField, column,
                    std::string("expected ") + expected + " in column " + std::to_string(column) +
                        " (" + field.name + "), found " + describe(c));
                return;
            }
            seen_digit = seen_digit || is_digit(c);
        }
    }

    // Column 69: the sum of the digits of columns 1 to 68, each '-' counting
    // 1 and every other character 0, modulo 10.
    void check_checksum() {
        if (!checkable(kChecksumColumn)) {
            return;
        }
        int sum = 0;
        for (int column = 1; column < kChecksumColumn; ++column) {
            const char c = at(column);
            sum += is_digit(c) ? c - '0' : c == '-' ? 1 : 0;
        }
        sum %= 10;
        const char given = at(kChecksumColumn);
        if (!is_digit(given)) {
            add(ElementFindingCode::kChecksum, kChecksumColumn,
                "expected the checksum digit " + std::to_string(sum) +
                    " in column 69, found " + describe(given));
        } else if (given - '0' != sum) {
            add(ElementFindingCode::kChecksum, kChecksumColumn,
                "checksum is " + std::string(1, given) + ", the digits sum to " +
                    std::to_string(sum) + " (mod 10)");
        }
    }

    int number_;
    std::string_view text_;
    std::size_t length_;
    std::vector<ElementFinding>& findings_;
};

template <typename T, std::size_t N>
constexpr std::size_t size_of(const T (&)[N]) {
    return N;
}

}  // namespace

std::vector<ElementFinding> check_element_set(std::string_view line1, std::string_view line2) {
    std::vector<ElementFinding> findings;
    LineCheck first(1, line1, findings);
    first.run(kLine1Fields, size_of(kLine1Fields), kLine1Blanks, size_of(kLine1Blanks),
              kLine1Points, size_of(kLine1Points));
    LineCheck second(2, line2, findings);
    second.run(kLine2Fields, size_of(kLine2Fields), kLine2Blanks, size_of(kLine2Blanks),
               kLine2Points, size_of(kLine2Points));

    std::string_view catalogue1;
    std::string_view catalogue2;
    // Reported at column 3 of line 2 unless that column has a finding of
    // its own (a character that no catalogue number holds).
    const bool column_taken =
        std::any_of(findings.begin(), findings.end(),
                    [](const ElementFinding& f) { return f.line == 2 && f.column == 3; });
    if (first.catalogue(catalogue1) && second.catalogue(catalogue2) && catalogue1 != catalogue2 &&
        !column_taken) {
        findings.push_back({ElementFindingCode::kCatalogueMismatch, 2, 3,
                            "catalogue number " + std::string(catalogue2) +
                                " differs from line 1's " + std::string(catalogue1)});
    }

    std::stable_sort(findings.begin(), findings.end(),
                     [](const ElementFinding& a, const ElementFinding& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return findings;
}

}  // namespace sgp4ecef
