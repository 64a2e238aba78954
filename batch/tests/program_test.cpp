// The program as users run it: bad catalogues and bad instants with their
// messages and exit statuses, the output forms, and the same bytes for any
// thread count.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "batch/tests/batch_test_support.h"

namespace sgp4ecef::batch::testing {
namespace {

using sgp4ecef::testing::kDecayingLowPerigee;
using sgp4ecef::testing::kEccentric12Hour;
using sgp4ecef::testing::kGeostationary;
using sgp4ecef::testing::kLowOrbit;

const std::string L1 = kLowOrbit.line1;
const std::string L2 = kLowOrbit.line2;
const std::string kGood = three_lines("GEO", kGeostationary);
constexpr const char* kNoon = "2024-03-15T12:00:00Z";

// Line 1 with columns 19 to 32 (year and day of the epoch) replaced.
std::string with_epoch_field(const std::string& line1, const std::string& field) {
    // Keeps columns 1 to 18, puts the field in their place and resumes at column 33. The field
    // must be 14 characters long so that the line keeps its 69 characters; "24nan" padded with
    // nine spaces is one example.
    return line1.substr(0, 18) + field + line1.substr(32);
}

// Counts newline characters, so a last line without a final newline is not counted. The tests
// subtract one from the count for the header row of standard output.
int count_lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// One catalogue file fed to the program, with the exit status, the number of data rows and the
// part of standard error it must produce.
struct FileCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> extra_options;
    int exit_status;
    int data_rows;
    const char* message;  // part of standard error; "" when it must be empty
};

// Most failing cases append kGood after the bad set, so one good set is still read. That is why
// they expect one data row together with exit status 1.
const FileCase kFileCases[] = {
    {"two-line form", L1 + "\n" + L2 + "\n", {}, 0, 1, ""},
    {"three-line form, CR LF", "LOW\r\n" + L1 + "\r\n" + L2 + "\r\n", {}, 0, 1, ""},
    {"blank lines and no final newline", "\n\nLOW\n\n" + L1 + "  \n" + L2, {}, 0, 1, ""},
    {"truncated last set", kGood + "LOW\n" + L1 + "\n", {}, 1, 1,
     ":5: line 1 of \"LOW\" at the end of the input without line 2"},
    {"short line", "ISS (ZARYA)\n" + L1 + "\n" + L2.substr(0, 68) + "\n" + kGood, {}, 1, 1,
     ":3: line 2 of \"ISS (ZARYA)\" has 68 characters, expected 69"},
    {"line 2 without line 1", L2 + "\n" + kGood, {}, 1, 1, ":1: line 2 of 99001 without line 1"},
    {"name line that looks like a number line", "1 LOW\n" + L1 + "\n" + L2 + "\n" + kGood, {}, 1, 1,
     ":1: name line \"1 LOW\" looks like an element line"},
    {"bad checksum: a warning, the set evaluated", "LOW\n" + L1.substr(0, 68) + "3\n" + L2 + "\n", {}, 0, 1,
     ":2: warning: line 1 column 69 of \"LOW\": checksum"},
    {"bad checksum with --strict: skipped", "LOW\n" + L1.substr(0, 68) + "3\n" + L2 + "\n" + kGood,
     {"--strict"}, 1, 1, ":1: \"LOW\" skipped (--strict)"},
    {"non-ASCII bytes in name and lines", "SAT \xff\xfe\n" + L1.substr(0, 30) + "\xe9" + L1.substr(31) + "\n" + L2 + "\n",
     {}, 0, 1, "warning: line 1 column 31"},
    {"binary garbage", std::string("\x00\x01\x02\xff\n1 \x80\n2 \x81\n", 13), {}, 1, 0, "has 3 characters, expected 69"},
    // Epoch fields that scan as NaN, infinity or a huge number: no date, so
    // the set is skipped with a finding, and the rest are evaluated.
    {"epoch NaN", "LOW\n" + with_epoch_field(L1, "24nan         ") + "\n" + L2 + "\n" + kGood, {}, 1, 1,
     ":2: \"LOW\": epoch is not a finite day of year; set skipped"},
    {"epoch infinite", "LOW\n" + with_epoch_field(L1, "24inf         ") + "\n" + L2 + "\n" + kGood, {}, 1,
     1, ":2: \"LOW\": epoch is not a finite day of year; set skipped"},
    {"epoch 1e300", "LOW\n" + with_epoch_field(L1, "241e300       ") + "\n" + L2 + "\n" + kGood, {}, 1, 1,
     ":2: \"LOW\": epoch is not a finite day of year; set skipped"},
    {"epoch -1e300", "LOW\n" + with_epoch_field(L1, "24-1e300      ") + "\n" + L2 + "\n" + kGood, {}, 1,
     1, ":2: \"LOW\": epoch is not a finite day of year; set skipped"},
    {"decayed set: rows with the reason", three_lines("DECAYING", kDecayingLowPerigee),
     {"--at", "2024-03-16T12:00:00Z"}, 1, 2, "1 instants failed in 1 set"},
    {"decayed set with --skip-failed", three_lines("DECAYING", kDecayingLowPerigee),
     {"--at", "2024-03-16T12:00:00Z", "--skip-failed"}, 1, 1, "(left out)"},
};

// Each case runs with two threads and one fixed instant; any extra options go before the file
// path.
TEST(BatchProgram, ReportsBadCatalogueInputWithFileLineAndExitStatus) {
    for (const FileCase& c : kFileCases) {
        SCOPED_TRACE(c.what);
        const ScratchFile file(c.bytes);
        std::vector<std::string> arguments = {"--at", kNoon, "--threads", "2"};
        arguments.insert(arguments.end(), c.extra_options.begin(), c.extra_options.end());
        arguments.push_back(file.path());
        const ProgramRun run = run_batch(arguments);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exit_status, c.exit_status) << run.err;
        // The header row is always written, so it is subtracted. The binary-garbage case expects
        // zero data rows, meaning only the header.
        EXPECT_EQ(count_lines(run.out) - 1, c.data_rows) << run.out;
        // A message whose first character is the terminating null is the empty string: standard
        // error must then be empty as a whole.
        if (*c.message == '\0') {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        }
        // Messages that start with ':' continue a "path:line" prefix. Checking the path glued to
        // the message proves the report names both the file and the line.
        if (*c.message == ':') {
            EXPECT_NE(run.err.find(file.path() + c.message), std::string::npos) << "names the file: " << run.err;
        }
    }
}

// A command line that must be accepted or refused. For status 0 the message is looked for in the
// data, otherwise in the diagnostics.
struct CommandCase {
    std::vector<std::string> arguments;  // the catalogue is appended
    int exit_status;
    const char* message;  // part of standard error, or of standard output when exit 0
};

// All of these run against the one-set GEO catalogue. For example "@1710504000" and
// "2024-03-15T12:00" both name 2024-03-15T12:00:00Z, so the same leading columns are expected.
const CommandCase kCommandCases[] = {
    {{"--at", "2024-03-15T12:00:00Z"}, 0, "2024-03-15T12:00:00Z,1710504000,"},
    {{"--at", "2024-03-15T12:00"}, 0, "2024-03-15T12:00:00Z,1710504000,"},
    {{"--at", "@1710504000"}, 0, "2024-03-15T12:00:00Z,1710504000,"},
    {{"--at", "2040-01-01T00:00:00Z"}, 0, "2040-01-01T00:00:00Z,2208988800,"},  // beyond 2038
    {{"--at", "3001-01-02T00:00:00Z"}, 2, "--at \"3001-01-02T00:00:00Z\": outside the instants"},
    {{"--at", "@-50000"}, 2, "outside the instants that can be evaluated, 1969-12-31T12:00:00Z .. 3001-01-01T20:59:59Z"},
    {{"--at", "2024-03-15T12:00:00.1234567891Z"}, 2, "at most nine decimals"},
    {{"--from", "2024-03-16T00:00Z", "--to", "2024-03-15T00:00Z", "--step", "1h"}, 2,
     "--from 2024-03-16T00:00:00Z is after --to 2024-03-15T00:00:00Z"},
    {{"--from", "2024-03-15T00:00Z", "--to", "2024-03-16T00:00Z"}, 2, "--from, --to and --step go together"},
    {{"--from", "2024-03-15T00:00Z", "--to", "2024-03-16T00:00Z", "--step", "1.5h"}, 2, "whole number of seconds"},
    {{}, 2, "no instants"},
    {{"--at", kNoon, "--format", "xml"}, 2, "expected csv, jsonl, geojson, kml, czml or npy"},
    {{"--at", kNoon, "--format", "npy", "--object-id"}, 2,
     "--object-id adds a text column; --format npy has numbers only"},
    {{"--passes", "--observer", "48.21,16.37,200", "--from", kNoon, "--to", "2024-03-16T12:00Z",
      "--format", "kml"}, 2, "--passes writes csv or jsonl, not --format kml"},
    {{"--passes", "--observer", "48.21,16.37,200", "--from", kNoon, "--to", "2024-03-16T12:00Z",
      "--format", "npy"}, 2, "--passes writes csv or jsonl, not --format npy"},
    {{"--at", kNoon, "--min-elevation", "10"}, 2, "--min-elevation needs --observer"},
    {{"--at", kNoon, "--format", "geojson", "--points"}, 0, "\"type\":\"Point\""},
    {{"--at", kNoon, "--points"}, 2, "--points needs a format with point features"},
    {{"--at", kNoon, "--format", "kml", "--frame", "teme"}, 2,
     "--format kml draws tracks on the Earth: it needs an Earth-fixed frame"},
    {{"--at", kNoon, "--observer", "95,0,0"}, 2, "latitude"},
    {{"--at", kNoon, "--observer", "1"}, 2, "expected LAT,LON[,H]"},  // "1,2": the height 0 m
    {{"--at", kNoon, "--observer", "1,2,3,4"}, 2, "expected LAT,LON[,H]"},
    {{"--at", kNoon, "--threads", "0"}, 2, "--threads"},
    {{"--at", kNoon, "--bogus"}, 2, "--bogus"},
    {{"--at", kNoon, "--times", "/nonexistent/times"}, 2, "/nonexistent/times: cannot open: No such file or directory"},
};

// The catalogue path is appended last, after every option of the case.
TEST(BatchProgram, ReadsInstantsAndRefusesBadCommandLinesWithStatus2) {
    const ScratchFile catalogue(kGood);
    for (const CommandCase& c : kCommandCases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back(catalogue.path());
        // For the case with no arguments, the front is the catalogue path itself.
        SCOPED_TRACE(arguments.front());
        const ProgramRun run = run_batch(arguments);
        EXPECT_EQ(run.exit_status, c.exit_status) << run.err;
        // Accepted runs are searched in their data and refused runs in their diagnostics, as the
        // message field describes.
        const std::string& where = c.exit_status == 0 ? run.out : run.err;
        EXPECT_NE(where.find(c.message), std::string::npos) << where;
        // Status 2 is a usage error: nothing at all may reach standard output, not even the
        // header.
        if (c.exit_status == 2) {
            EXPECT_EQ(run.out, "") << "no data on a usage error";
        }
    }
}

// Runs that have nothing to evaluate, files that cannot be opened and
// thread counts that are no thread count: each refused with one line on
// standard error that says why, and a fixed exit status. In the arguments,
// {good}, {empty}, {missing} and {folder} stand for a catalogue of one set,
// an empty file, a path that does not exist and a directory.
struct RefusalCase {
    const char* what;
    std::vector<std::string> arguments;
    int exit_status;
    bool header_only;          // standard output: the header row (else nothing)
    const char* error_line;    // one whole line of standard error
};

// Status 1 cases still write the header row. Status 2 cases, where a file cannot be opened or the
// thread count is refused, write nothing. The placeholders are filled in by the test before the
// run.
const RefusalCase kRefusalCases[] = {
    {"a selection that matches nothing", {"--select", "ISS*", "{good}"}, 1, true,
     "sgp4ecef-batch: no element set selected"},
    {"an empty catalogue", {"{empty}"}, 1, true, "sgp4ecef-batch: no element set read from {empty}"},
    {"two empty catalogues", {"{empty}", "{empty}"}, 1, true,
     "sgp4ecef-batch: no element set read from {empty}, {empty}"},
    {"every selected set skipped (after the finding and the skip)",
     {"--strict", "--select", "99001", "{bad_checksum}"}, 1, true,
     "sgp4ecef-batch: no element set left to evaluate (every selected set was skipped)"},
    {"a missing catalogue", {"{missing}"}, 2, false,
     "sgp4ecef-batch: {missing}: cannot open: No such file or directory"},
    {"a missing catalogue beside a good one", {"{good}", "{missing}"}, 2, false,
     "sgp4ecef-batch: {missing}: cannot open: No such file or directory"},
    {"a directory as the catalogue", {"{folder}"}, 2, false,
     "sgp4ecef-batch: {folder}: cannot open: Is a directory"},
    {"a missing --times file", {"--times", "{missing}", "{good}"}, 2, false,
     "sgp4ecef-batch: {missing}: cannot open: No such file or directory"},
    {"a directory as the --times file", {"--times", "{folder}", "{good}"}, 2, false,
     "sgp4ecef-batch: {folder}: cannot open: Is a directory"},
    {"negative threads", {"--threads", "-3", "{good}"}, 2, false,
     "sgp4ecef-batch: --threads \"-3\": expected a whole number of threads from 1 to 1024"},
    {"no threads", {"--threads", "0", "{good}"}, 2, false,
     "sgp4ecef-batch: --threads \"0\": expected a whole number of threads from 1 to 1024"},
    {"too many threads", {"--threads", "1025", "{good}"}, 2, false,
     "sgp4ecef-batch: --threads \"1025\": expected a whole number of threads from 1 to 1024"},
    {"threads in letters", {"--threads", "four", "{good}"}, 2, false,
     "sgp4ecef-batch: --threads \"four\": expected a whole number of threads from 1 to 1024"},
    {"a fraction of a thread", {"--threads", "1.5", "{good}"}, 2, false,
     "sgp4ecef-batch: --threads \"1.5\": expected a whole number of threads from 1 to 1024"},
};

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    // The next search starts past the inserted text, so a replacement that itself contains the
    // placeholder is not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Checks that the reason is a whole line of standard error and that the exit status matches the
// case.
TEST(BatchProgram, RefusesEmptyRunsUnopenableFilesAndBadThreadCountsWithOneLine) {
    const ScratchFile good(kGood);
    const ScratchFile empty("");
    const ScratchFile bad_checksum("LOW\n" + L1.substr(0, 68) + "3\n" + L2 + "\n");
    // A path next to the good catalogue with a suffix added; it is not created by the test.
    const std::string missing = good.path() + ".missing";
    // The temporary directory of the test framework serves as a path that opens as a directory.
    const std::string folder = ::testing::TempDir();
    const std::vector<std::pair<std::string, std::string>> places = {
        {"{good}", good.path()}, {"{empty}", empty.path()}, {"{bad_checksum}", bad_checksum.path()},
        {"{missing}", missing}, {"{folder}", folder}};
    // Replaces every placeholder in an argument or an expected line with its real path.
    const auto filled = [&](std::string text) {
        for (const auto& [name, path] : places) {
            text = replace_all(text, name, path);
        }
        return text;
    };
    // A normal run supplies the header row that status 1 refusals must still print.
    const ProgramRun normal = run_batch({"--at", kNoon, good.path()});
    // Takes the first line with its newline. Without a newline, find returns npos, npos + 1 wraps
    // to 0, and the header becomes empty.
    const std::string header = normal.out.substr(0, normal.out.find('\n') + 1);
    for (const RefusalCase& c : kRefusalCases) {
        SCOPED_TRACE(c.what);
        // Every refusal gets an instant, so "no instants" is never the reason being tested.
        std::vector<std::string> arguments = {"--at", kNoon};
        for (const std::string& argument : c.arguments) {
            arguments.push_back(filled(argument));
        }
        const ProgramRun run = run_batch(arguments);
        EXPECT_EQ(run.exit_status, c.exit_status) << run.err;
        EXPECT_EQ(run.out, c.header_only ? header : "");
        // Wrapping both sides in newlines makes the expected text match a whole line, not a
        // fragment of a longer one.
        EXPECT_NE(("\n" + run.err).find("\n" + filled(c.error_line) + "\n"), std::string::npos)
            << run.err;
    }
}

TEST(BatchProgram, AnnouncesTheRowsOfARunOfMoreThanAHundredMillionRows) {
    // Two sets, so the announced row count is twice the instant count: 2 x 32 503 680 001 = 65 007
    // 360 002.
    const ScratchFile catalogue(kGood + three_lines("LOW", kLowOrbit));
    // 1970 to 3000 at one second is 32 503 680 001 instants. The reader of
    // the rows stops after the first byte, so the run ends at its next
    // write (SIGPIPE; the timeout in case the signal is ignored); the
    // announcement comes before it.
    const std::vector<std::string> span = {"--from", "1970-01-01T00:00Z", "--to", "3000-01-01T00:00Z",
                                           "--step", "1s", "--threads", "1", catalogue.path()};
    // Under sh -c the word after the script becomes $0 (the executable) and the rest become "$@".
    // The program's output is piped into head, which exits after one byte.
    std::vector<std::string> words = {"/bin/sh", "-c",
                                      "/usr/bin/timeout 60 \"$0\" \"$@\" | /usr/bin/head -c 1 >/dev/null",
                                      SGP4ECEF_BATCH_EXECUTABLE};
    words.insert(words.end(), span.begin(), span.end());
    const ProgramRun run = sgp4ecef::testing::run_program_at("/bin/sh", words);
    // rfind at position 0 is a prefix test: the announcement must be the very first line of
    // standard error.
    EXPECT_EQ(run.err.rfind("sgp4ecef-batch: 2 sets x 32 503 680 001 instants: 65 007 360 002 rows to write\n", 0),
              0u)
        << run.err;

    // Short runs start without it; with --skip-failed the count is a bound.
    const ProgramRun short_run = run_batch({"--at", kNoon, catalogue.path()});
    EXPECT_EQ(short_run.err, "");
    // Inserts the option before the last word, the catalogue path, so it is still read as an
    // option.
    words.insert(words.end() - 1, "--skip-failed");
    const ProgramRun bounded = sgp4ecef::testing::run_program_at("/bin/sh", words);
    // With --skip-failed the count may shrink, so only the "up to" form is matched.
    EXPECT_NE(bounded.err.find(": up to 65 007 360 002 rows to write\n"), std::string::npos) << bounded.err;
}

// The times file mixes a comment line, a blank line, a trailing comment and a CR LF line ending.
TEST(BatchProgram, ReadsATimesFileWithCommentsAndNamesItsBadLine) {
    const ScratchFile catalogue(kGood);
    const ScratchFile times("# instants\n2024-03-15T12:00Z\n\n@1710504060  # a minute later\r\n");
    const ProgramRun run = run_batch({"--times", times.path(), "--at", "@1710504000", catalogue.path()});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    // The file gives 12:00Z and @1710504060, and --at @1710504000 is the same 12:00Z. Duplicates
    // count once, so the output is the header plus two rows.
    EXPECT_EQ(count_lines(run.out), 3);  // header, two instants (one repeated)

    const ScratchFile bad("2024-03-15T12:00Z\n2024-03-15T12:00:00.Z\n");
    const ProgramRun refused = run_batch({"--times", bad.path(), catalogue.path()});
    EXPECT_EQ(refused.exit_status, 2);
    EXPECT_NE(refused.err.find(bad.path() + ":2: "), std::string::npos) << refused.err;
}

// Runs the program through the shell with standard output a regular file
// (`shell` around it: "{ printf HEAD; PROGRAM; s=$?; printf TAIL; exit $s; } > FILE"),
// and gives its exit status; PROGRAM becomes the quoted program and
// arguments, FILE the output file.
int run_batch_into_file(const std::vector<std::string>& arguments, std::string shell,
                        const std::string& file) {
    // The executable and each argument are wrapped in single quotes before being spliced into the
    // shell text.
    std::string program = std::string("'") + SGP4ECEF_BATCH_EXECUTABLE + "'";
    for (const std::string& a : arguments) program += " '" + a + "'";
    // The first "PROGRAM" (7 characters) becomes the quoted command with standard error discarded.
    // The first "FILE" (4 characters) becomes the quoted output path.
    shell.replace(shell.find("PROGRAM"), 7, program + " 2>/dev/null");
    shell.replace(shell.find("FILE"), 4, "'" + file + "'");
    // std::system returns a wait status, not an exit code.
    const int status = std::system(shell.c_str());  // /bin/sh -c
    // A shell ended by a signal has no exit code, so -1 is returned.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the whole file in binary mode so that npy bytes are compared unchanged.
std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// npy into a regular file holds the bytes a pipe gets (the rows written in
// order as their units finish), for short schedules (several sets a unit)
// and long ones (a set cut into chunks), failed instants among them, one
// thread or eight, and from where the file stood when the program began; a
// write that fails is reported.
TEST(BatchProgram, NpyIntoAFileIsWhatAPipeGets) {
    // Twelve sets: four rounds of a low orbit, a decaying orbit and an eccentric orbit, so failing
    // sets sit between working ones.
    std::string catalogue_text;
    for (int i = 0; i < 4; ++i) {
        catalogue_text += three_lines("LOW " + std::to_string(i), kLowOrbit) +
                          three_lines("DEC " + std::to_string(i), kDecayingLowPerigee) +
                          three_lines("ECC " + std::to_string(i), kEccentric12Hour);
    }
    const ScratchFile catalogue(catalogue_text);
    // One output file is reused; each "> FILE" redirection truncates it before the run.
    const ScratchFile output("");
    // The first schedule is short, 145 instants at 10 minutes over a day. The second is 10 081
    // instants at 60 s over seven days, with observer and frequency columns.
    const std::vector<std::vector<std::string>> schedules = {
        {"--from", "2024-03-15T00:00Z", "--to", "2024-03-16T00:00Z", "--step", "10m"},
        {"--from", "2024-03-15T00:00Z", "--to", "2024-03-22T00:00Z", "--step", "60",
         "--geodetic", "--observer", "48.21,16.37,200", "--frequency", "437.8e6"},
    };
    for (const std::vector<std::string>& schedule : schedules) {
        for (const char* threads : {"1", "8"}) {
            std::vector<std::string> arguments = schedule;
            arguments.insert(arguments.end(),
                             {"--format", "npy", "--threads", threads, catalogue.path()});
            const ProgramRun piped = run_batch(arguments);
            EXPECT_EQ(piped.exit_status, 1);  // the decaying sets fail
            // Guards against a near-empty output that would make the byte comparison trivial.
            EXPECT_GT(piped.out.size(), 100000u);
            EXPECT_EQ(run_batch_into_file(arguments, "PROGRAM > FILE", output.path()), 1);
            // EXPECT_TRUE on the comparison keeps a failure from printing the whole binary output.
            EXPECT_TRUE(file_bytes(output.path()) == piped.out) << threads << " threads";
            // The file already holds the four bytes HEAD when the program starts. The output must
            // follow them, and the shell's TAIL must land after the program's last byte.
            EXPECT_EQ(run_batch_into_file(arguments, "{ printf HEAD; PROGRAM; s=$?; printf TAIL; exit $s; } > FILE",
                                          output.path()),
                      1);
            EXPECT_TRUE(file_bytes(output.path()) == "HEAD" + piped.out + "TAIL")
                << threads << " threads, after other bytes";
        }
    }
    // A file that may not grow beyond 64 KiB (the signal ignored, so that the
    // write fails instead): sets that all evaluate, exit status 3, that of a failed write.
    const ScratchFile low(three_lines("LOW 1", kLowOrbit) + three_lines("LOW 2", kLowOrbit));
    // Two low-orbit sets over a day at 60 s give 1441 instants each (1440 steps plus the start).
    const std::vector<std::string> arguments = {
        "--from", "2024-03-15T00:00Z", "--to", "2024-03-16T00:00Z", "--step", "60",
        "--format", "npy", "--threads", "8", low.path()};
    EXPECT_EQ(run_batch_into_file(arguments, "PROGRAM > FILE", output.path()), 0);
    EXPECT_EQ(file_bytes(output.path()).size(), 2u * 1441u * 80u + 256u);
    // Ignoring SIGXFSZ turns an over-limit write into a failed write rather than a killed process.
    // The program must then exit with status 3.
    EXPECT_EQ(run_batch_into_file(arguments, "trap '' XFSZ; ulimit -f 64; PROGRAM > FILE",
                                  output.path()),
              3);
    EXPECT_LE(file_bytes(output.path()).size(), 65536u);
}

// Sets the same catalogue and schedule run with one thread against eight and compares both
// streams.
TEST(BatchProgram, OutputIsByteIdenticalForOneAndEightThreads) {
    // Sets in an order and sizes that make units finish out of order: a
    // slow deep-space set between fast ones, long and short schedules.
    std::string catalogue_text;
    // Eighteen sets in a repeating low, eccentric, decaying order.
    for (int i = 0; i < 6; ++i) {
        catalogue_text += three_lines("LOW " + std::to_string(i), kLowOrbit) +
                          three_lines("ECC " + std::to_string(i), kEccentric12Hour) +
                          three_lines("DEC " + std::to_string(i), kDecayingLowPerigee);
    }
    const ScratchFile catalogue(catalogue_text);
    const std::vector<std::vector<std::string>> schedules = {
        {"--from", "2024-03-15T00:00Z", "--to", "2024-03-16T00:00Z", "--step", "10m", "--geodetic"},
        {"--from", "2024-03-15T00:00Z", "--to", "2024-03-22T00:00Z", "--step", "60", "--format", "jsonl"},
    };
    for (const std::vector<std::string>& schedule : schedules) {
        std::vector<std::string> one = schedule;
        one.insert(one.end(), {"--threads", "1", catalogue.path()});
        std::vector<std::string> eight = schedule;
        eight.insert(eight.end(), {"--threads", "8", catalogue.path()});
        const ProgramRun a = run_batch(one);
        const ProgramRun b = run_batch(eight);
        EXPECT_EQ(a.exit_status, 1);  // the decaying sets fail
        EXPECT_EQ(b.exit_status, 1);
        EXPECT_GT(a.out.size(), 100000u);
        // Compared with EXPECT_TRUE so that a mismatch does not dump both large outputs.
        EXPECT_TRUE(a.out == b.out) << "outputs differ";
        // Diagnostics must match too, including their order, not only the data.
        EXPECT_EQ(a.err, b.err);
    }
}

// Runs two sets over two months with three threads.
TEST(BatchProgram, WarnsOncePerSetEvaluatedFarFromItsEpoch) {
    const ScratchFile catalogue(kGood + three_lines("LOW", kLowOrbit));
    const ProgramRun run = run_batch({"--from", "2024-03-01T00:00Z", "--to", "2024-05-01T00:00Z",
                                      "--step", "1h", "--threads", "3", catalogue.path()});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    // Two lines: one warning for each of the two sets, however many instants lie far from the
    // epoch.
    EXPECT_EQ(count_lines(run.err), 2) << run.err;
    // From the GEO epoch on 15 March to 1 May is 17 days to 1 April plus 30 in April, giving the
    // 47.0 days of the message.
    EXPECT_NE(run.err.find(":1: warning: \"GEO\" is evaluated up to 47.0 days from its epoch 2024-03-15T00:00:00Z"),
              std::string::npos)
        << run.err;
    // From 1 March to 1 May is 61 days; at one hour that is 61 x 24 + 1 = 1465 instants. Two sets
    // plus the header give 2931 lines.
    EXPECT_EQ(count_lines(run.out), 1 + 2 * (61 * 24 + 1));  // the numbers are still written
}

TEST(BatchProgram, WritesJsonLinesWithTheKeysOfTheCsvColumnsAndNullForFailures) {
    // A name with embedded double quotes, used to check JSON escaping.
    const ScratchFile catalogue(three_lines("DECAYING \"X\"", kDecayingLowPerigee));
    const ProgramRun run = run_batch({"--at", kNoon, "--at", "2024-03-16T12:00Z", "--format", "jsonl",
                                      "--geodetic", catalogue.path()});
    const std::vector<std::string> lines = split(run.out, '\n');
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("{\"catalog_number\":\"99017\",\"name\":\"DECAYING \\\"X\\\"\",\"epoch_utc\":"
                             "\"2024-03-15T12:00:00Z\",\"time_utc\":\"2024-03-15T12:00:00Z\",\"time_unix\":1710504000,\"x_m\":",
                             0),
              0u)
        << lines[0];
    EXPECT_NE(lines[0].find(",\"lat_deg\":"), std::string::npos);
    EXPECT_NE(lines[0].find(",\"status\":\"ok\"}"), std::string::npos);
    // The second instant fails for this set. Every numeric key is present as null, and the status
    // carries the reason.
    EXPECT_NE(lines[1].find("\"x_m\":null,\"y_m\":null,\"z_m\":null,\"vx_m_s\":null,\"vy_m_s\":null,\"vz_m_s\":null,"
                            "\"lat_deg\":null,\"lon_deg\":null,\"height_m\":null,\"status\":\"mean eccentricity out of range\"}"),
              std::string::npos)
        << lines[1];
}

// A name with a comma and quotes needs CSV quoting; the selection takes one catalogue number and
// one glob.
TEST(BatchProgram, QuotesNamesInCsvAndSelectsByNumberAndGlob) {
    const ScratchFile catalogue(three_lines("LOW, \"FIRST\"", kLowOrbit) + kGood +
                                three_lines("ECCENTRIC", kEccentric12Hour));
    const ProgramRun all = run_batch({"--at", kNoon, catalogue.path()});
    // The field is wrapped in quotes and each inner quote is doubled.
    EXPECT_NE(all.out.find("\n99001,\"LOW, \"\"FIRST\"\"\",2024-03-15T12:00:00Z,"), std::string::npos) << all.out;

    // The lower-case pattern "ecc*" matches "ECCENTRIC", so the glob ignores case. Rows follow
    // catalogue order: GEO, then ECCENTRIC.
    const ProgramRun some = run_batch({"--at", kNoon, "--select", "99002,ecc*", catalogue.path()});
    EXPECT_EQ(some.exit_status, 0);
    const auto rows = csv_rows(some.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1], "GEO");
    EXPECT_EQ(rows[1][1], "ECCENTRIC");
}

// doppler_hz against the physics, not the formula: the received frequency
// is higher (the shift positive) while the range shrinks, and the shift is
// -f/c times the range's rate, taken here as the centred difference of the
// printed ranges 10 s apart (within 2 %, far from the culmination).
TEST(BatchProgram, DopplerShiftIsPositiveWhileTheSatelliteApproaches) {
    const ScratchFile catalogue(three_lines("LOW", kLowOrbit));
    const double frequency = 437.8e6;
    const ProgramRun run = run_batch({"--from", "2024-03-15T12:00Z", "--to", "2024-03-16T12:00Z",
                                      "--step", "10s", "--observer", "40,-100,0", "--frequency",
                                      "437.8e6", catalogue.path()});
    ASSERT_EQ(run.exit_status, 0);
    const auto rows = csv_rows(run.out);
    // A day at 10 s is 8640 steps plus the start, so 8641 rows. csv_rows yields data rows only, as
    // the two-row count in the selection test also shows.
    ASSERT_EQ(rows.size(), 8641u);
    int approaching = 0;
    int receding = 0;
    for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
        // The neighbours are 20 s apart, two steps of 10 s, so their range difference divided by
        // 20 is the centred rate at row i. The first and last rows have no neighbour on one side
        // and are skipped by the loop bounds.
        const double rate = (number(rows[i + 1][13]) - number(rows[i - 1][13])) / 20.0;  // range_m
        const double shift = number(rows[i][15]);                                       // doppler_hz
        // Skips rows where the range changes by less than 1000 m/s, since a small rate makes the 2
        // % tolerance on a small shift too tight.
        if (std::fabs(rate) < 1000.0) continue;  // near the culmination or the far side
        // The expected shift is minus the frequency times the rate over the speed of light in m/s.
        // A shrinking range, with a negative rate, gives a positive shift.
        EXPECT_NEAR(shift, -frequency * rate / 299792458.0, 0.02 * std::fabs(shift)) << i;
        (shift > 0.0 ? approaching : receding) += 1;
    }
    // Both signs must occur often, so the check covers approach and recession alike.
    EXPECT_GT(approaching, 1000);
    EXPECT_GT(receding, 1000);
}

TEST(BatchProgram, KeepsRowsAtOrAboveTheMinimumElevation) {
    const ScratchFile catalogue(three_lines("LOW", kLowOrbit));
    const std::vector<std::string> base = {"--from", "2024-03-15T12:00Z", "--to", "2024-03-16T12:00Z",
                                           "--step", "1m", "--observer", "40,-100,0", catalogue.path()};
    const ProgramRun all = run_batch(base);
    std::vector<std::string> filtered_arguments = base;
    // The filter options go before the other arguments, and the catalogue path stays last.
    filtered_arguments.insert(filtered_arguments.begin(), {"--min-elevation", "10"});
    const ProgramRun filtered = run_batch(filtered_arguments);
    EXPECT_EQ(filtered.exit_status, 0);
    int expected = 0;
    for (const auto& row : csv_rows(all.out)) {
        // Counts rows at exactly 10 degrees as kept, matching "at or above" in the test name.
        expected += number(row[12]) >= 10.0 ? 1 : 0;  // elevation_deg
    }
    const auto kept = csv_rows(filtered.out);
    EXPECT_GT(expected, 0) << "the orbit passes over the station in a day";
    // The filtered run must keep exactly the rows the unfiltered run shows at or above the
    // threshold.
    EXPECT_EQ(static_cast<int>(kept.size()), expected);
    for (const auto& row : kept) {
        EXPECT_GE(number(row[12]), 10.0);
    }
}

// Both answers go to standard output with status 0; --help writes nothing to standard error.
TEST(BatchProgram, AnswersHelpAndVersionOnStandardOutput) {
    const ProgramRun version = run_batch({"--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.out, "sgp4ecef-batch 1.0.0\n");
    const ProgramRun help = run_batch({"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.out.find("Examples:"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

}  // namespace
}  // namespace sgp4ecef::batch::testing
