// The catalogue reader on the forms catalogues come in and on broken ones:
// which sets it keeps, and which problems it reports at which lines.

#include "element_sources/two_line_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string_view>

#include "tests/support/element_sets.h"

namespace sgp4ecef::element_sources {
namespace {

using sgp4ecef::testing::kGeostationary;
using sgp4ecef::testing::kLowOrbit;

// These are the lines of the two sample sets that the case texts are built from. Each kept line
// must still be kElementLineLength characters after reading, which the test checks on every entry.
const std::string L1 = kLowOrbit.line1;
const std::string L2 = kLowOrbit.line2;
const std::string G1 = kGeostationary.line1;
const std::string G2 = kGeostationary.line2;

// One reader case: the catalogue text, the names of the sets expected to be kept, and where the
// first problem is expected with a fragment of its message.
struct ReaderCase {
    const char* what;
    std::string text;
    std::vector<std::string> names;  // of the sets kept, in order
    std::size_t problem_line;        // 0: no problem
    const char* problem;             // part of the first problem's message
};

const ReaderCase kReaderCases[] = {
    {"two-line form", L1 + "\n" + L2 + "\n" + G1 + "\n" + G2 + "\n", {"", ""}, 0, ""},
    {"three-line form", "LOW\n" + L1 + "\n" + L2 + "\nGEO\n" + G1 + "\n" + G2 + "\n",
     {"LOW", "GEO"}, 0, ""},
    {"mixed, CR LF, trailing blanks, blank lines, no final newline",
     "  LOW  \r\n" + L1 + "   \r\n" + L2 + "\r\n\r\n\n" + G1 + "\t\r\n" + G2, {"LOW", ""}, 0, ""},
    {"'0 NAME' form", "0 LOW\n" + L1 + "\n" + L2 + "\n", {"LOW"}, 0, ""},
    {"truncated last set", "LOW\n" + L1 + "\n" + L2 + "\nGEO\n" + G1 + "\n", {"LOW"}, 5,
     "line 1 of \"GEO\" at the end of the input without line 2"},
    {"name at the end", "LOW\n" + L1 + "\n" + L2 + "\nGEO\n", {"LOW"}, 4,
     "name line \"GEO\" at the end of the input"},
    {"line 2 without line 1", L2 + "\nGEO\n" + G1 + "\n" + G2 + "\n", {"GEO"}, 1,
     "line 2 of 99001 without line 1"},
    {"short line 2", "ISS (ZARYA)\n" + L1 + "\n" + L2.substr(0, 68) + "\nGEO\n" + G1 + "\n" + G2 + "\n",
     {"GEO"}, 3, "line 2 of \"ISS (ZARYA)\" has 68 characters, expected 69"},
    {"long line 1", "LOW\n" + L1 + "7\n" + L2 + "\n", {}, 2,
     "line 1 of \"LOW\" has 70 characters, expected 69"},
    {"name line that looks like line 1", "1 LOW\n" + L1 + "\n" + L2 + "\nGEO\n" + G1 + "\n" + G2 + "\n",
     {"GEO"}, 1, "name line \"1 LOW\" looks like an element line"},
    {"name line that looks like line 2", "2 FAST\n" + L1 + "\n" + L2 + "\n", {}, 1,
     "name line \"2 FAST\" looks like an element line"},
    {"two names in a row", "LOW\nOTHER\n" + L1 + "\n" + L2 + "\n", {"OTHER"}, 1,
     "name line \"LOW\" is not followed by line 1"},
    {"line 1 twice", "LOW\n" + L1 + "\n" + G1 + "\n" + G2 + "\n", {""}, 2,
     "line 1 of \"LOW\" is not followed by line 2"},
    {"non-ASCII bytes in a name (invalid UTF-8 replaced)", "SAT \xff\xc3\xa9\n" + L1 + "\n" + L2 + "\n",
     {"SAT \xef\xbf\xbd\xc3\xa9"}, 0, ""},
    {"control characters in a name: blanks inside, trimmed at the ends",
     "\x01SAT\tONE\x7f\x02\n" + L1 + "\n" + L2 + "\n", {"SAT ONE"}, 0, ""},
    {"empty input", "", {}, 0, ""},
};

// Every case runs in one test, and SCOPED_TRACE tags each failure with the case's description.
TEST(CatalogueReader, KeepsTheWellFormedSetsAndReportsTheOthersWithTheirLines) {
    for (const ReaderCase& c : kReaderCases) {
        SCOPED_TRACE(c.what);
        const Catalogue catalogue = read_catalogue_text(c.text);
        std::vector<std::string> names;
        for (const CatalogueEntry& entry : catalogue.entries) {
            names.push_back(entry.name);
            // Kept lines have their CR and trailing blanks taken off, so even the mixed case's
            // lines must come out at exactly 69 characters.
            EXPECT_EQ(entry.line1.size(), kElementLineLength);
            EXPECT_EQ(entry.line2.size(), kElementLineLength);
        }
        EXPECT_EQ(names, c.names);
        if (c.problem_line == 0) {
            // gtest evaluates the streamed message only when the expectation fails, so front() is
            // reached only when problems is not empty.
            EXPECT_TRUE(catalogue.problems.empty()) << catalogue.problems.front().message;
        } else {
            // An assertion here ends the test before front() could be called on an empty vector.
            ASSERT_FALSE(catalogue.problems.empty());
            EXPECT_EQ(catalogue.problems.front().line_number, c.problem_line);
            EXPECT_NE(catalogue.problems.front().message.find(c.problem), std::string::npos)
                << catalogue.problems.front().message;
        }
    }
}

TEST(CatalogueReader, NumbersTheLinesOfEachSet) {
    const Catalogue catalogue = read_catalogue_text("\nLOW\n\n" + L1 + "\n" + L2 + "\n" + G1 + "\n\n" + G2 + "\n");
    ASSERT_EQ(catalogue.entries.size(), 2u);
    EXPECT_EQ(catalogue.entries[0].line_number, 2u);
    EXPECT_EQ(catalogue.entries[0].line1_number, 4u);
    EXPECT_EQ(catalogue.entries[0].line2_number, 5u);
    EXPECT_EQ(catalogue.entries[1].line_number, 6u);
    EXPECT_EQ(catalogue.entries[1].line2_number, 8u);
    EXPECT_EQ(catalogue_number(catalogue.entries[1].line1), "99002");
}

// The table of cases the Python package's tests run as well
// (two_line_reader_cases.tsv: its head says the format).
std::vector<std::string> split(std::string_view text, std::string_view separator) {
    // The text is split at every occurrence of the separator. A text without it gives one part,
    // and an empty text gives one empty part. A trailing separator gives an empty last part.
    std::vector<std::string> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + separator.size());
    }
}

// Expands the table's notation. "{key}" becomes the set line stored under key, and "{key:N}"
// becomes its first N characters. A backslash before n, r or t gives LF, CR or tab, and "\x"
// followed by two hex digits gives that byte. Any other character after a backslash stands for
// itself. An unknown key makes sets.at throw, which fails the test.
std::string unescaped(std::string_view text, const std::map<std::string, std::string>& sets) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i);
            const std::string key(text.substr(i + 1, close - i - 1));
            const std::size_t colon = key.find(':');
            const std::string& line = sets.at(key.substr(0, colon));
            out += colon == std::string::npos
                       ? line
                       : line.substr(0, std::stoul(key.substr(colon + 1)));
            // Moving to the closing brace lets the loop's increment step past it.
            i = close;
        } else if (text[i] == '\\') {
            const char kind = text[++i];
            if (kind == 'x') {
                const std::string hex(text.substr(i + 1, 2));
                out.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
                // The two hex digits are skipped here; the loop's increment skips the 'x'.
                i += 2;
            } else {
                out.push_back(kind == 'n' ? '\n' : kind == 'r' ? '\r' : kind == 't' ? '\t' : kind);
            }
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Rows are read in file order. A "set" row stores a line under a key for later cases to use, so it
// must come before them. A "case" row holds a label, the input, the names joined by " | ", and the
// problems as "line: message" joined by " | ". Any other row, such as the head, is ignored.
TEST(CatalogueReader, GivesTheSharedTableOfCasesTheirSetsAndMessages) {
    std::ifstream in(std::string(SGP4ECEF_SOURCE_DIR) +
                     "/element_sources/tests/two_line_reader_cases.tsv");
    ASSERT_TRUE(in) << "two_line_reader_cases.tsv";
    std::map<std::string, std::string> sets;
    std::string row;
    int cases = 0;
    while (std::getline(in, row)) {
        const std::vector<std::string> field = split(row, "\t");
        // split always returns at least one part, so field[0] exists even for an empty row.
        if (field[0] == "set") {
            sets[field.at(1)] = field.at(2);
            continue;
        }
        if (field[0] != "case") continue;
        ASSERT_EQ(field.size(), 5u) << row;
        SCOPED_TRACE(field[1]);
        ++cases;
        const Catalogue catalogue = read_catalogue_text(unescaped(field[2], sets));
        std::vector<std::string> names;
        for (const CatalogueEntry& entry : catalogue.entries) {
            // An empty name is shown as "-", so that two-line sets can be written in the table's
            // name column.
            names.push_back(entry.name.empty() ? "-" : entry.name);
        }
        std::vector<std::string> expected_names;
        if (!field[3].empty()) {
            for (const std::string& name : split(field[3], " | ")) {
                expected_names.push_back(unescaped(name, sets));
            }
        }
        EXPECT_EQ(names, expected_names);
        std::vector<std::string> problems;
        for (const CatalogueProblem& problem : catalogue.problems) {
            problems.push_back(std::to_string(problem.line_number) + ": " + problem.message);
        }
        // Unlike the first test, whole messages with their line numbers must match exactly, and in
        // order.
        EXPECT_EQ(problems, field[4].empty() ? std::vector<std::string>{} : split(field[4], " | "));
    }
    // This guards against a file that opens but yields few or no cases, which would otherwise pass
    // silently.
    EXPECT_GT(cases, 20);
}

}  // namespace
}  // namespace sgp4ecef::element_sources
