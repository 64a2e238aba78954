// The built console program on bad command lines: it prints nothing, on
// either stream, and ends with exit status 0.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/element_sets.h"
#include "tests/support/program_runner.h"

namespace {

using sgp4ecef::testing::ProgramRun;
#ifdef SGP4ECEF_CAN_SPAWN
using sgp4ecef::testing::run_program;
using sgp4ecef::testing::run_program_at;
#endif

using sgp4ecef::testing::kElementLineLength;
using sgp4ecef::testing::kEpoch2037;
using sgp4ecef::testing::kEpoch1969;
using sgp4ecef::testing::kLowOrbit;

// The low orbit's lines; a rejection happens before they are read.
const std::string kLine1 = kLowOrbit.line1;
const std::string kLine2 = kLowOrbit.line2;

struct RejectedLine {
    const char* what;
    std::vector<std::string> words;  // after the program name
};

TEST(ConsoleRejection, UsesLinesOfTheAcceptedLength) {
    EXPECT_EQ(kLine1.size(), kElementLineLength);
    EXPECT_EQ(kLine2.size(), kElementLineLength);
}

const std::vector<RejectedLine>& rejected_lines() {
    static const std::vector<RejectedLine> lines = {
        {"only the program name", {}},
        {"line 1 of 68 characters", {"-a", kLine1.substr(0, 68), "-b", kLine2, "-t", "1700000000"}},
        {"line 1 of 70 characters with a carriage return",
         {"-a", kLine1 + "\r", "-b", kLine2, "-t", "1700000000"}},
        {"line 2 of 68 characters", {"-a", kLine1, "-b", kLine2.substr(0, 68), "-t", "1700000000"}},
        {"line 2 of 70 characters with a carriage return",
         {"-a", kLine1, "-b", kLine2 + "\r", "-t", "1700000000"}},
        {"line 1 missing", {"-b", kLine2, "-t", "1700000000"}},
        {"line 2 missing", {"-a", kLine1, "-t", "1700000000"}},
        {"start missing", {"-a", kLine1, "-b", kLine2}},
        {"start 0", {"-a", kLine1, "-b", kLine2, "-t", "0"}},
        {"start -5", {"-a", kLine1, "-b", kLine2, "-t", "-5"}},
        {"start abc", {"-a", kLine1, "-b", kLine2, "-t", "abc"}},
        {"step 0", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-p", "0", "-c", "3"}},
        {"step 60 without a count", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-p", "60"}},
        {"count 0", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-p", "60", "-c", "0"}},
        {"line 1 once as -a and once as --aa",
         {"-a", kLine1, "--aa", kLine1, "-b", kLine2, "-t", "1700000000"}},
        {"undefined option -x", {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-x", "1"}},
        {"undefined option -x with its value attached",
         {"-a", kLine1, "-b", kLine2, "-t", "1700000000", "-x1"}},
        {"undefined long option", {"--xx=1", "-a", kLine1, "-b", kLine2, "-t", "1700000000"}},
        {"line 2 after the terminator", {"-a", kLine1, "--", "-b", kLine2, "-t", "1700000000"}},
        {"option without its value at the end", {"-a", kLine1, "-b", kLine2, "-t"}},
        {"long option without its value at the end", {"-a", kLine1, "-b", kLine2, "--tt"}},
    };
    return lines;
}

TEST(ConsoleRejection, PrintsNothingAndExitsWithZeroOnEveryBadCommandLine) {
#ifdef SGP4ECEF_CAN_SPAWN
    for (const RejectedLine& row : rejected_lines()) {
        std::vector<std::string> argv_words = {SGP4ECEF_EXECUTABLE};
        argv_words.insert(argv_words.end(), row.words.begin(), row.words.end());
        const ProgramRun run = run_program(argv_words);
        ASSERT_TRUE(run.started) << row.what;
        EXPECT_EQ(run.exit_status, 0) << row.what;
        EXPECT_EQ(run.out, "") << row.what;
        EXPECT_EQ(run.err, "") << row.what;
    }
#else
    GTEST_SKIP() << "needs a POSIX process interface";
#endif
}

TEST(ConsoleRejection, PrintsNothingAndExitsWithZeroWithoutAnyArgument) {
#ifdef SGP4ECEF_CAN_SPAWN
    // Not even a program name: argc is 0 (or 1 with an empty name where the
    // system supplies one).
    const ProgramRun run = run_program({});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
#else
    GTEST_SKIP() << "needs a POSIX process interface";
#endif
}

TEST(ConsoleRejection, HelperSeesOutputOnEitherStreamAndTheExitStatus) {
#ifdef SGP4ECEF_CAN_SPAWN
    // The helper itself must not make the checks above pass vacuously: the
    // same spawn path reports what a real program writes and how it ends.
    // The program is run here through a shell only for this self-check.
    const std::string shell = "/bin/sh";
    if (access(shell.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "no shell to check the helper with";
    }
    const ProgramRun run = run_program_at(shell, {shell, "-c", "printf out; printf err >&2; exit 3"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_EQ(run.out, "out");
    EXPECT_EQ(run.err, "err");
#else
    GTEST_SKIP() << "needs a POSIX process interface";
#endif
}

// The accepted counterparts of the rejected lines: they show that the program
// does print when the command line is good, so the silence above is a
// rejection and not a quiet program. Only the shape of the entries is checked
// here; the numbers belong to the evaluation's own tests.

// Element sets that propagate without failure over the instants used below:
// the low orbit, a geostationary one with its epoch late in 2037 (instants
// past 2^31 s) and one with its epoch before 1970.
const std::string kGeoLine1 = kEpoch2037.line1;
const std::string kGeoLine2 = kEpoch2037.line2;
const std::string kOldLine1 = kEpoch1969.line1;
const std::string kOldLine2 = kEpoch1969.line2;

// Splits text at every separator; a trailing separator gives no empty piece.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

struct AcceptedLine {
    const char* what;
    std::vector<std::string> words;     // after the program name
    bool series;                        // entries end with ";"
    const char* catalog;
    std::int64_t epoch;
    std::vector<std::int64_t> instants;  // one per expected entry
};

const std::vector<AcceptedLine>& accepted_lines() {
    static const std::vector<AcceptedLine> lines = {
        {"single instant", {"-a", kLine1, "-b", kLine2, "-t", "1710504000"}, false, "99001",
         1710504000, {1710504000}},
        {"count without a step is ignored",
         {"-a", kLine1, "-b", kLine2, "-t", "1710504000", "-c", "5"}, false, "99001", 1710504000,
         {1710504000}},
        {"trailing letters after the start",
         {"-a", kLine1, "-b", kLine2, "-t", "1710504000abc"}, false, "99001", 1710504000,
         {1710504000}},
        {"series of three", {"-a", kLine1, "-b", kLine2, "-t", "1710504000", "-p", "60", "-c", "3"},
         true, "99001", 1710504000, {1710504000, 1710504060, 1710504120}},
        {"series past 2147483647 keeps counting in 64 bits",
         {"--aa=" + kGeoLine1, "--bb=" + kGeoLine2, "--tt=2147483000", "--pp=600", "--cc=3"}, true,
         "99999", 2145830400, {2147483000, 2147483600, 2147484200}},
        {"epoch before 1970 shows -1", {"-a", kOldLine1, "-b", kOldLine2, "-t", "1"}, false,
         "99998", -1, {1}},
    };
    return lines;
}

TEST(ConsoleRun, PrintsOneEntryPerInstantInTheFormOfTheRun) {
#ifdef SGP4ECEF_CAN_SPAWN
    for (const AcceptedLine& row : accepted_lines()) {
        std::vector<std::string> argv_words = {SGP4ECEF_EXECUTABLE};
        argv_words.insert(argv_words.end(), row.words.begin(), row.words.end());
        const ProgramRun run = run_program(argv_words);
        ASSERT_TRUE(run.started) << row.what;
        EXPECT_EQ(run.exit_status, 0) << row.what;
        EXPECT_EQ(run.err, "") << row.what;
        EXPECT_EQ(run.out.find_first_of("\r\n"), std::string::npos) << row.what;
        if (row.series) {
            ASSERT_FALSE(run.out.empty()) << row.what;
            EXPECT_EQ(run.out.back(), ';') << row.what;
        } else {
            EXPECT_EQ(run.out.find(';'), std::string::npos) << row.what;
        }
        const std::vector<std::string> entries = split(run.out, ';');
        ASSERT_EQ(entries.size(), row.instants.size()) << row.what << ": " << run.out;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const std::vector<std::string> fields = split(entries[k], ',');
            ASSERT_EQ(fields.size(), 9u) << row.what << ": " << entries[k];
            EXPECT_EQ(fields[0], row.catalog) << row.what;
            EXPECT_EQ(fields[1], std::to_string(row.epoch)) << row.what;
            EXPECT_EQ(fields[2], std::to_string(row.instants[k])) << row.what;
            for (std::size_t f = 3; f < 9; ++f) {
                const std::string& number = fields[f];
                const std::size_t point = number.find('.');
                ASSERT_NE(point, std::string::npos) << row.what << ": " << number;
                EXPECT_EQ(number.size() - point - 1, 6u) << row.what << ": " << number;
            }
        }
    }
#else
    GTEST_SKIP() << "needs a POSIX process interface";
#endif
}

TEST(ConsoleRun, GivesTheSameOutputForEverySpellingOfAnOption) {
#ifdef SGP4ECEF_CAN_SPAWN
    const std::vector<std::string> spellings[] = {
        {"--tt=1710504000"}, {"-t1710504000"}, {"-t", "1710504000"}, {"--tt", "1710504000"},
        {"--t", "1710504000"}};
    std::string first;
    for (const std::vector<std::string>& spelling : spellings) {
        std::vector<std::string> argv_words = {SGP4ECEF_EXECUTABLE, "--aa", kLine1, "-b" + kLine2};
        argv_words.insert(argv_words.end(), spelling.begin(), spelling.end());
        const ProgramRun run = run_program(argv_words);
        ASSERT_TRUE(run.started);
        ASSERT_FALSE(run.out.empty()) << spelling.front();
        if (first.empty()) {
            first = run.out;
        }
        EXPECT_EQ(run.out, first) << spelling.front();
    }
#else
    GTEST_SKIP() << "needs a POSIX process interface";
#endif
}

}  // namespace
