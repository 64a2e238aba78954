// The built console program on bad command lines, end to end: it prints
// nothing, on either stream, and ends with exit status 0. What it prints for
// good ones is in console_output_test.cpp.

#include <gtest/gtest.h>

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
using sgp4ecef::testing::kLowOrbit;

// The low orbit's lines; a rejection happens before they are read.
const std::string kLine1 = kLowOrbit.line1;
const std::string kLine2 = kLowOrbit.line2;

struct RejectedLine {
    const char* what;
    std::vector<std::string> words;  // after the program name
};

// The control of the table below: the same lines and start, well formed,
// print an entry, so that the silence of each bad command line comes from
// the one thing it breaks.
TEST(ConsoleRejection, PrintsAnEntryForTheGoodCommandLineTheBadOnesStartFrom) {
#ifdef SGP4ECEF_CAN_SPAWN
    ASSERT_EQ(kLine1.size(), kElementLineLength);
    const ProgramRun run =
        run_program({SGP4ECEF_EXECUTABLE, "-a", kLine1, "-b", kLine2, "-t", "1710504000"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out.rfind("99001,1710504000,1710504000,", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
#else
    GTEST_SKIP() << "needs a POSIX process interface";
#endif
}

// One bad command line of each kind, end to end: the built program must stay
// silent on both streams and exit with 0 whichever layer refuses it. Every
// bad command line, one row each, is in the run request's own table
// (run_request_test.cpp).
const std::vector<RejectedLine>& rejected_lines() {
    static const std::vector<RejectedLine> lines = {
        {"only the program name", {}},
        {"undefined option (the option parser refuses)",
         {"-a", kLine1, "-b", kLine2, "-t", "1710504000", "-x", "1"}},
        {"line 1 under both names (the option parser refuses)",
         {"-a", kLine1, "--aa", kLine1, "-b", kLine2, "-t", "1710504000"}},
        {"option without its value at the end (the option parser refuses)",
         {"-a", kLine1, "-b", kLine2, "-t"}},
        {"line 1 of 68 characters (the run request refuses)",
         {"-a", kLine1.substr(0, 68), "-b", kLine2, "-t", "1710504000"}},
        {"start 0 (the run request refuses)", {"-a", kLine1, "-b", kLine2, "-t", "0"}},
        {"step without a count (the run request refuses)",
         {"-a", kLine1, "-b", kLine2, "-t", "1710504000", "-p", "60"}},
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
    const ProgramRun run =
        run_program_at(shell, {shell, "-c", "printf out; printf err >&2; exit 3"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_EQ(run.out, "out");
    EXPECT_EQ(run.err, "err");
#else
    GTEST_SKIP() << "needs a POSIX process interface";
#endif
}

}  // namespace
