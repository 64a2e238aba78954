// The manual page's OPTIONS and --help from one source: the page holds the
// section written from the declared options and their description table,
// byte for byte, and every option the program's --help lists is an entry of
// the page with the same help line.
//
// After a change of an option, write the page again with
//   SGP4ECEF_WRITE_MANUAL=1 build/tests/batch/tests/sgp4ecef_batch_tests --gtest_filter='BatchManual.*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "batch/option_descriptions.h"
#include "batch/options.h"
#include "batch/tests/batch_test_support.h"

namespace sgp4ecef::batch::testing {
namespace {

const std::string kPage = std::string(SGP4ECEF_SOURCE_DIR) + "/man/sgp4ecef-batch.1";

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where the OPTIONS section lies in the page: from ".SH OPTIONS" to the next ".SH".
std::pair<std::size_t, std::size_t> options_section(const std::string& page) {
    const std::size_t begin = page.find("\n.SH OPTIONS\n");
    if (begin == std::string::npos) return {std::string::npos, std::string::npos};
    const std::size_t end = page.find("\n.SH ", begin + 1);
    return {begin + 1, end == std::string::npos ? page.size() : end + 1};
}

TEST(BatchManual, OptionsSectionIsTheOneWrittenFromTheDescriptionTable) {
    std::string error;
    const std::string expected = manual_options_section(error);
    ASSERT_EQ(error, "");
    std::string page = read_file(kPage);
    const auto [begin, end] = options_section(page);
    ASSERT_NE(begin, std::string::npos) << kPage << " has no OPTIONS section";
    const std::string actual = page.substr(begin, end - begin);
    if (actual != expected && std::getenv("SGP4ECEF_WRITE_MANUAL") != nullptr) {
        page.replace(begin, end - begin, expected);
        std::ofstream(kPage, std::ios::binary) << page;
        return;
    }
    EXPECT_EQ(actual, expected) << kPage << " differs from the options' description table; "
                                << "SGP4ECEF_WRITE_MANUAL=1 makes this test write it again";
}

// The page with its roff taken off the help lines: entry names -> the line
// after the names.
std::map<std::string, std::string> manual_entries(const std::string& page) {
    const auto [begin, end] = options_section(page);
    std::istringstream lines(page.substr(begin, end - begin));
    std::map<std::string, std::string> entries;
    std::string line;
    while (std::getline(lines, line)) {
        if (line != ".TP") continue;
        std::string names_line;
        std::string help_line;
        std::getline(lines, names_line);
        std::getline(lines, help_line);
        // ".BR \-h ", " \-\-help" or ".BI \-\-at " T"": the names up to the value.
        std::string names;
        std::size_t at = names_line.find(' ') + 1;
        for (; at < names_line.size() && names_line[at] != '"'; ++at) {
            names += names_line[at];
        }
        while (!names.empty() && names.back() == ' ') names.pop_back();
        if (at < names_line.size() && names_line.compare(at, 5, "\", \" ") == 0) {
            names += ",";
            for (at += 5; at < names_line.size() && names_line[at] != ' '; ++at) {
                names += names_line[at];
            }
        }
        while (!names.empty() && names.back() == ' ') names.pop_back();
        std::string plain;
        for (std::size_t i = 0; i < help_line.size(); ++i) {
            if (help_line[i] == '\\' && i + 1 < help_line.size()) {
                plain += help_line[i + 1] == 'e' ? '\\' : help_line[i + 1];
                ++i;
            } else {
                plain += help_line[i];
            }
        }
        std::string unescaped;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == '\\') continue;
            unescaped += names[i];
        }
        entries[unescaped] = plain;
    }
    return entries;
}

// Read from the program itself, not from the table: every "  --name VALUE
// help" line of --help (CLI11 puts a long value's help on the next line).
TEST(BatchManual, EveryOptionOfHelpIsAnEntryOfThePageWithItsHelpLine) {
    const ProgramRun help = run_batch({"--help"});
    ASSERT_EQ(help.exit_status, 0);
    const std::map<std::string, std::string> entries = manual_entries(read_file(kPage));
    std::istringstream lines(help.out.substr(help.out.find("Options:")));
    std::string line;
    std::getline(lines, line);
    std::vector<std::string> listed;
    while (std::getline(lines, line) && !line.empty()) {
        ASSERT_EQ(line.compare(0, 3, "  -"), 0) << line;
        const std::size_t name_end = line.find(' ', 2);
        const std::string names = line.substr(2, name_end - 2);
        std::size_t text = line.find("  ", name_end);
        std::string help_text;
        if (text == std::string::npos) {  // the help on the next line
            std::getline(lines, help_text);
        } else {
            help_text = line.substr(text);
        }
        help_text.erase(0, help_text.find_first_not_of(' '));
        listed.push_back(names);
        const auto entry = entries.find(names);
        ASSERT_NE(entry, entries.end()) << names << " is in --help, not in the manual page";
        EXPECT_EQ(entry->second, help_text + ".") << names;
    }
    EXPECT_EQ(listed.size(), entries.size()) << "the manual page has entries --help does not list";
    EXPECT_GE(listed.size(), 25u);
}

// A declared option without a row, or a row without an option, is no page.
TEST(BatchManual, AnOptionAndTheTableThatDisagreeGiveNoSection) {
    std::vector<DeclaredOption> declared;
    for (const OptionDescription& row : option_descriptions()) {
        declared.push_back({std::string(row.names), row.value, row.help});
    }
    std::string error;
    EXPECT_NE(render_manual_options(declared, error), "");
    EXPECT_EQ(error, "");

    struct Case {
        const char* what;
        std::vector<DeclaredOption> options;
        const char* named;  // in the error
    };
    std::vector<DeclaredOption> extra = declared;
    extra.push_back({"--screen", "", "Screen for conjunctions"});
    std::vector<DeclaredOption> missing = declared;
    missing.pop_back();
    std::vector<DeclaredOption> swapped = declared;
    std::swap(swapped[3], swapped[4]);
    const Case cases[] = {
        {"an option the table lacks", extra, "--screen"},
        {"a row no option has", missing, "--threads"},
        {"options in another order", swapped, "--from"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(render_manual_options(c.options, why), "") << c.what;
        EXPECT_NE(why.find(c.named), std::string::npos) << c.what << ": " << why;
    }
}

}  // namespace
}  // namespace sgp4ecef::batch::testing
