// Run request: the decimal conversion and the checks of the command line.

#include "cli/run_request.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/element_sets.h"

namespace {

using sgp4ecef::RunRequest;

// 69-character lines of an element set; their content is not read here.
const std::string kLine1 = sgp4ecef::testing::kLowOrbit.line1;
// A copy taken at namespace scope, shared by every case.
const std::string kLine2 = sgp4ecef::testing::kLowOrbit.line2;

struct DecimalCase {
    const char* text;
    std::int32_t value;
};

// Decimal text is parsed like the C library's base-10 conversion, then clamped to the 32-bit
// range.
const DecimalCase kDecimalCases[] = {
    {"1700000000", 1700000000},
    {"1700000000abc", 1700000000},  // digits up to the first non-digit
    {"1700000000xyz", 1700000000},
    {"abc", 0},                      // no digits
    {"", 0},
    {"-", 0},
    {"+", 0},
    {"+-5", 0},                      // one sign only
    {"- 5", 0},                      // no space after the sign
    {"0", 0},
    {"-5", -5},
    {"+42", 42},
    {"007", 7},
    {" \t\n\v\f\r60", 60},           // every C white-space character is skipped
    {"60 ", 60},
    {"6 0", 6},
    {"1e3", 1},                      // no exponent
    {"12.9", 12},                    // no rounding
    {"0x10", 0},                     // base 10 only
    {"\xc2\xa0" "5", 0},             // a no-break space is not white space
    {"2147483647", 2147483647},
    {"2147483648", 2147483647},      // clamped at the top of the 32-bit range
    {"99999999999999999999999999", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"-2147483649", -2147483647 - 1},
    {"-99999999999999999999999999", -2147483647 - 1},
    {"4294967296", 2147483647},      // 2^32 does not wrap to 0
    {"-4294967297", -2147483647 - 1},
    {"00000000000000000000000000012", 12},  // long leading zeros are not overflow
};

TEST(DecimalToInt32, ConvertsLikeTheCLibraryWithClamping) {
    for (const DecimalCase& row : kDecimalCases) {
        EXPECT_EQ(sgp4ecef::decimal_to_int32(row.text), row.value) << '"' << row.text << '"';
    }
}

// Runs parse_run_request over "prog" followed by the given words.
bool parse_words(std::vector<std::string> words, RunRequest& request) {
    // argv[0] is the program name, so the words start at argv[1].
    words.insert(words.begin(), "prog");
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        // These pointers stay valid because words lives until parse_run_request returns.
        argv.push_back(word.c_str());
    }
    // A trailing null pointer, as in the argv that main receives. argc below does not count it.
    argv.push_back(nullptr);
    return sgp4ecef::parse_run_request(static_cast<int>(words.size()), argv.data(), request);
}

struct RejectCase {
    const char* what;
    std::vector<std::string> words;
};

const std::vector<RejectCase>& reject_cases() {
    // Built once, on first call, from kLine1 and kLine2. "-9999999999" and "-99999999999" clamp to
    // the bottom of the 32-bit range and so fail the positive checks. After "--", or "-b" taking
    // "-t" as its value, later words are not treated as options.
    static const std::vector<RejectCase> cases = {
        {"only the program name", {}},
        {"line 1 missing", {"-b", kLine2, "-t", "1700000000"}},
        {"line 2 missing", {"-a", kLine1, "-t", "1700000000"}},
        {"start missing", {"-a", kLine1, "-b", kLine2}},
        {"line 1 of 68 characters", {"-a", kLine1.substr(0, 68), "-b", kLine2, "-t", "1700000000"}},
        {"line 1 with a trailing carriage return", {"-a", kLine1 + "\r", "-b", kLine2, "-t", "1700000000"}},
        {"line 2 of 68 characters", {"-a", kLine1, "-b", kLine2.substr(0, 68), "-t", "1700000000"}},
        {"line 2 of 70 characters", {"-a", kLine1, "-b", kLine2 + " ", "-t", "1700000000"}},
        {"empty line 1", {"--aa=", "-b", kLine2, "-t", "1700000000"}},
        {"start 0", {"-a", kLine1, "-b", kLine2, "-t", "0"}},
        {"start -5", {"-a", kLine1, "-b", kLine2, "-t", "-5"}},
        {"start abc", {"-a", kLine1, "-b", kLine2, "-t", "abc"}},
        {"start empty", {"-a", kLine1, "-b", kLine2, "--tt="}},
        {"start below the 32-bit range", {"-a", kLine1, "-b", kLine2, "-t", "-9999999999"}},
        {"step 0", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-p", "0", "-c", "3"}},
        {"step -60", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-p", "-60", "-c", "3"}},
        {"step abc", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-p", "abc", "-c", "3"}},
        {"step without count", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-p", "60"}},
        {"count 0", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-p", "60", "-c", "0"}},
        {"count -1", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-p", "60", "-c", "-1"}},
        {"count abc", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-p", "60", "-c", "x"}},
        {"line 1 under both names", {"-a", kLine1, "--aa", kLine1, "-b", kLine2, "-t", "1700000000"}},
        {"start given twice", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "--tt=1700000060"}},
        {"undefined option", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-x", "1"}},
        {"undefined long option", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "--xx=1"}},
        {"option without its value at the end", {"-a", kLine1, "-b", kLine2, "-t"}},
        {"line 2 after the terminator", {"-a", kLine1, "--", "-b", kLine2, "-t", "1700000000"}},
        {"line 2 after a lone -", {"-a", kLine1, "-t", "1700000000", "-", "-b", kLine2}},
        {"-t taken as the value of -b leaves the start missing", {"-a", kLine1, "-b", "-t", "1700000000"}},
        {"line 1 of 70 characters (a trailing blank)", {"-a", kLine1 + " ", "-b", kLine2, "-t", "1700000000"}},
        {"empty lines", {"-a", "", "-b", "", "-t", "1700000000"}},
        {"count beyond 32 bits is held at the bottom of the range",
         {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-p", "60", "-c", "-99999999999"}},
        {"non-ASCII bytes as an option", {"-\xff", "x", "-a", kLine1, "-b", kLine2, "-t", "1700000000"}},
        {"undefined option with its value attached", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-x1"}},
        {"long option without its value at the end", {"-a", kLine1, "-b", kLine2, "--tt"}},
    };
    return cases;
}

TEST(ParseRunRequest, RejectsEveryIncompleteOrInvalidCommandLine) {
    for (const RejectCase& row : reject_cases()) {
        RunRequest request;
        EXPECT_FALSE(parse_words(row.words, request)) << row.what;
    }
}

TEST(ParseRunRequest, RejectsAnEmptyArgumentList) {
    RunRequest request;
    // argc 0 with a null argv must give false without reading argv.
    EXPECT_FALSE(sgp4ecef::parse_run_request(0, nullptr, request));
}

struct AcceptCase {
    const char* what;
    std::vector<std::string> words;
    std::int64_t start_time;
    std::int32_t step;
    std::int32_t count;  // checked only when step is not 0
};

const std::vector<AcceptCase>& accept_cases() {
    // Trailing letters pass because conversion stops at the first non-digit. A count, valid or
    // not, is ignored without a step. "-x" after "--" is not an option, so it is not rejected.
    static const std::vector<AcceptCase> cases = {
        {"--tt=", {"-a", kLine1, "-b", kLine2, "--tt=1700000000"}, 1700000000, 0, 0},
        {"-tVALUE", {"-a", kLine1, "-b", kLine2, "-t1700000000"}, 1700000000, 0, 0},
        {"-t VALUE", {"-a", kLine1, "-b", kLine2, "-t", "1700000000"}, 1700000000, 0, 0},
        {"--tt VALUE", {"-a", kLine1, "-b", kLine2, "--tt", "1700000000"}, 1700000000, 0, 0},
        {"long forms for every option",
         {"--aa", kLine1, "--bb=" + kLine2, "--tt", "1700000000", "--pp=60", "--cc", "3"},
         1700000000, 60, 3},
        {"attached short forms", {"-a" + kLine1, "-b" + kLine2, "-t1700000000", "-p60", "-c3"},
         1700000000, 60, 3},
        {"options in any order", {"-c", "3", "-t", "1700000000", "-p", "60", "-b", kLine2, "-a", kLine1},
         1700000000, 60, 3},
        {"trailing letters after the start", {"-a", kLine1, "-b", kLine2, "-t", "1700000000abc"},
         1700000000, 0, 0},
        {"count without step is ignored", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-c", "5"},
         1700000000, 0, 0},
        {"invalid count without step is ignored",
         {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-c", "-5"}, 1700000000, 0, 0},
        {"start 1 is the smallest", {"-a", kLine1, "-b", kLine2, "-t", "1"}, 1, 0, 0},
        {"start clamped to the 32-bit top",
         {"-a", kLine1, "-b", kLine2, "-t", "99999999999"}, 2147483647, 0, 0},
        {"step and count of 1", {"-a", kLine1, "-b", kLine2, "-t", "5", "-p", "1", "-c", "1"}, 5,
         1, 1},
        {"plain words are ignored", {"word", "-a", kLine1, "-b", kLine2, "more", "-t", "7", "--", "-x"},
         7, 0, 0},
        {"value with leading white space and sign", {"-a", kLine1, "-b", kLine2, "-t", "  +86400"},
         86400, 0, 0},
    };
    return cases;
}

TEST(ParseRunRequest, AcceptsEverySpellingAndFillsTheRequest) {
    for (const AcceptCase& row : accept_cases()) {
        RunRequest request;
        ASSERT_TRUE(parse_words(row.words, request)) << row.what;
        EXPECT_EQ(request.line1, kLine1) << row.what;
        EXPECT_EQ(request.line2, kLine2) << row.what;
        EXPECT_EQ(request.start_time, row.start_time) << row.what;
        EXPECT_EQ(request.step, row.step) << row.what;
        // Without a step the count is not part of the request, so it is not compared.
        if (row.step != 0) {
            EXPECT_EQ(request.count, row.count) << row.what;
        }
    }
}

TEST(ParseRunRequest, TakesTheLinesVerbatimWithoutExaminingThem) {
    // 69 characters of '#': only the length is checked, not the content.
    const std::string odd1(69, '#');
    // Ends in '-' and starts with blanks, yet it is still taken as the value of -b.
    const std::string odd2 = std::string(68, ' ') + "-";
    RunRequest request;
    ASSERT_TRUE(parse_words({"-a", odd1, "-b", odd2, "-t", "1"}, request));
    EXPECT_EQ(request.line1, odd1);
    EXPECT_EQ(request.line2, odd2);
}

struct InstantCase {
    std::int64_t start;
    std::int32_t step;
    std::int32_t index;
    std::int64_t instant;
};

// The fourth row gives 2147483647 + 2147483646 × 2147483647 = 4611686014132420609, beyond 32 bits
// with no overflow.
const InstantCase kInstantCases[] = {
    {1700000000, 60, 0, 1700000000},
    {1700000000, 60, 2, 1700000120},
    // Past 2147483647 the instants keep increasing instead of wrapping.
    {2147483647, 1, 1, 2147483648},
    {2147483647, 2147483647, 2147483647 - 1, 2147483647LL + 2147483646LL * 2147483647LL},
    {1, 2147483647, 3, 1 + 3LL * 2147483647LL},
};

TEST(SeriesInstant, AddsIndexTimesStepIn64BitArithmetic) {
    for (const InstantCase& row : kInstantCases) {
        RunRequest request;
        request.start_time = row.start;
        request.step = row.step;
        // The failure message spells out the sum, so a wrapped result is easy to recognise.
        EXPECT_EQ(sgp4ecef::series_instant(request, row.index), row.instant)
            << row.start << " + " << row.index << " * " << row.step;
    }
}

}  // namespace
