// Bad input through every face of the system, one row per input with its
// defined outcome. Whatever the input: no crash, no number that is not finite
// is ever printed or written, a failure is silent (nothing printed, the slot
// or buffer left as the caller had it), and the console run returns 0.
//
// Buffers handed to the exported functions are exactly as long as their text
// and its NUL, so a read or write past them is a fault the sanitizers report.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "cli/console_run.h"
#include "sgp4ecef.h"
#include "tests/support/exported_slots.h"

namespace {

using sgp4ecef::testing::kDecayingLowPerigee;
using sgp4ecef::testing::kEccentric12Hour;
using sgp4ecef::testing::kGeostationary;
using sgp4ecef::testing::kLowOrbit;

using sgp4ecef::testing::kMarker;
using sgp4ecef::testing::line_buffer;
using sgp4ecef::testing::with_columns;

// The sets' own epochs in Unix seconds, so a row can place its instant at an epoch or a fixed
// distance from it.
constexpr std::int64_t kLowOrbitEpoch = kLowOrbit.epoch;
constexpr std::int64_t kGeostationaryEpoch = kGeostationary.epoch;

// A console run in-process, its report captured.
struct ConsoleResult {
    // Whatever run_console returned; the checks below expect 0 on every row.
    int status;
    // Every byte run_console wrote to its stream, read back in full after the run.
    std::string report;
};

// argv begins with a program name and borrows each word's characters from `words`, which outlives
// the call. run_console writes into a temporary file, which is then rewound and read back in
// 4096-byte chunks. If tmpfile fails, EXPECT_NE records the failure but the run still goes ahead.
ConsoleResult run_console_on(const std::vector<std::string>& words) {
    std::vector<const char*> argv{"sgp4ecef"};
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    // The trailing null makes argv[argc] null, as it is for main; the count passed at the call
    // leaves it out.
    argv.push_back(nullptr);
    std::FILE* out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    ConsoleResult result{};
    result.status = sgp4ecef::run_console(static_cast<int>(argv.size()) - 1, argv.data(), out);
    // After the run the file position sits at the end of what was written; without rewinding,
    // fread would return 0 and the report would be empty.
    std::rewind(out);
    char chunk[4096];
    std::size_t n = 0;
    // Appends exactly the n bytes each fread returned, stopping at the first read of 0 bytes (end
    // of file).
    while ((n = std::fread(chunk, 1, sizeof chunk, out)) > 0) {
        result.report.append(chunk, n);
    }
    // Closing a file from tmpfile also removes it, so nothing is left behind between rows.
    std::fclose(out);
    return result;
}

// Entries in a report: ";" closes each series entry, a single entry has none.
int entries_in(const std::string& report, bool series) {
    // A single-instant report carries no ';', so any text counts as one entry: "" gives 0, any
    // non-empty report gives 1.
    if (!series) {
        return report.empty() ? 0 : 1;
    }
    int count = 0;
    for (const char c : report) {
        // Only semicolons are counted: "a;b;" gives 2, and text after the last ';' adds nothing.
        count += c == ';' ? 1 : 0;
    }
    return count;
}

bool has_non_finite_text(const std::string& report) {
    // printf's %f writes non-finite values as "nan" or "inf", possibly signed, and %F writes them
    // in upper case, so both spellings are searched for as substrings anywhere in the report.
    return report.find("nan") != std::string::npos || report.find("inf") != std::string::npos ||
           report.find("NAN") != std::string::npos || report.find("INF") != std::string::npos;
}

// Slots of an array after a call: how many were written, and whether every
// one of them is whole and finite (a slot is written entirely or not at all).
struct SlotCensus {
    // Slots in which at least one of the six doubles differs from kMarker.
    int written = 0;
    // Cleared by any written slot that still holds a marker value or holds a value that is not
    // finite.
    bool all_whole_and_finite = true;
};

// Each group of six doubles is one slot. A slot still holding kMarker in all six is untouched. Any
// other slot counts as written, and it is whole only if none of its six is kMarker. For example,
// {1, 2, 3, 4, 5, kMarker} counts as one written slot and clears all_whole_and_finite.
SlotCensus census(const std::vector<double>& slots) {
    SlotCensus result;
    // The test `s + 6 <= size` stays correct for an empty vector, where `size - 6` would wrap; an
    // empty vector yields 0 written and all_whole_and_finite true.
    for (std::size_t s = 0; s + 6 <= slots.size(); s += 6) {
        int marked = 0;
        bool finite = true;
        for (std::size_t j = 0; j < 6; ++j) {
            marked += slots[s + j] == kMarker ? 1 : 0;
            finite = finite && std::isfinite(slots[s + j]);
        }
        if (marked != 6) {
            ++result.written;
            result.all_whole_and_finite = result.all_whole_and_finite && marked == 0 && finite;
        }
    }
    return result;
}

// A test name from a row's description: its letters and digits, each word
// capitalised, then the row number so that names stay unique.
std::string name_of(const char* what, std::size_t index) {
    // googletest accepts only letters, digits and '_' in parameter names. Every other character
    // starts a new word and is dropped. The row index keeps two descriptions with the same letters
    // apart. For example, "blank B* field: the drag term reads as 0" at index 1 becomes
    // "BlankBFieldTheDragTermReadsAs0_1".
    std::string name;
    bool capital = true;
    for (const char* c = what; *c != '\0'; ++c) {
        const bool alnum = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                           (*c >= '0' && *c <= '9');
        if (!alnum) {
            capital = true;
            continue;
        }
        // Only a lower-case letter that starts a word is raised; digits and capitals pass
        // unchanged. A digit also ends the word start, so "1e300 days" gives "1e300Days".
        name += capital && *c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
        capital = false;
    }
    return name + "_" + std::to_string(index);
}

// ---------------------------------------------------------------------------
// Bad element sets: the same lines through the console (one instant) and
// through GenerateXYZByTimes (the same instant). The outcome is one state or
// none, and both faces agree.

struct BadElementSet {
    const char* what;
    std::string line1;
    std::string line2;
    // May lie outside the range the console accepts; console_rows keeps only the rows it can be
    // given.
    std::int64_t instant;  // Unix s
    // The test expects exactly one written slot when true, and none when false.
    bool gives_state;      // one finite state, or silently none
};

// Each row alters one part of a set that is otherwise well formed. The instant rows bracket both
// ends of the range the descriptions call convertible, -43200 and 32535291599, with one second on
// either side, plus the two 64-bit extremes.
const BadElementSet kBadElementSets[] = {
    {"blank classification, designator, second derivative and ephemeris type",
     with_columns(with_columns(with_columns(with_columns(kLowOrbit.line1, 8, " "), 10, "        "),
                               45, "        "),
                  63, " "),
     kLowOrbit.line2, kLowOrbitEpoch, true},
    {"blank B* field: the drag term reads as 0", with_columns(kLowOrbit.line1, 54, "        "),
     kLowOrbit.line2, kLowOrbitEpoch, true},
    {"blank mean motion: no orbit (mean motion 0)", kLowOrbit.line1,
     with_columns(kLowOrbit.line2, 53, "           "), kLowOrbitEpoch, false},
    {"letter O for zero in the mean motion: the field stops at it", kLowOrbit.line1,
     with_columns(kLowOrbit.line2, 53, "I5.5OOOOOOO"), kLowOrbitEpoch, false},
    {"letter l for one in the inclination: the scan stops, later fields are 0",
     kLowOrbit.line1, with_columns(kLowOrbit.line2, 9, "5l.6400"), kLowOrbitEpoch, false},
    {"letters in the epoch: it reads as day 0 of 2024, the orbit runs 75 days on",
     with_columns(kLowOrbit.line1, 19, "24O75.5OOOOOOO"), kLowOrbit.line2, kLowOrbitEpoch, true},
    {"both lines blank", std::string(69, ' '), std::string(69, ' '), kLowOrbitEpoch, false},
    {"non-ASCII bytes in the mean motion", kLowOrbit.line1,
     with_columns(kLowOrbit.line2, 53, "15.5\xc3\xa9\xff\xfe" "0001"), kLowOrbitEpoch, true},
    {"non-ASCII bytes in the catalogue number and designator",
     with_columns(kLowOrbit.line1, 3, "\xe2\x82\xac\xff\x80"), kLowOrbit.line2, kLowOrbitEpoch,
     true},
    {"zero mean motion", kLowOrbit.line1, with_columns(kLowOrbit.line2, 53, " 0.00000000"),
     kLowOrbitEpoch, false},
    {"negative mean motion", kLowOrbit.line1, with_columns(kLowOrbit.line2, 53, "-15.5000000"),
     kLowOrbitEpoch, false},
    {"eccentricity 0.9999999, the largest the field carries", kLowOrbit.line1,
     with_columns(kLowOrbit.line2, 27, "9999999"), kLowOrbitEpoch, false},
    {"eccentricity 0.9999999 on a resonant 12-hour orbit", kEccentric12Hour.line1,
     with_columns(kEccentric12Hour.line2, 27, "9999999"), kLowOrbitEpoch, false},
    {"'1' in the point column: the reader's point replaces it, e = 0.0005",
     kLowOrbit.line1, with_columns(kLowOrbit.line2, 26, "1"), kLowOrbitEpoch, true},
    {"decayed orbit, a day after its epoch", kDecayingLowPerigee.line1,
     kDecayingLowPerigee.line2, kLowOrbitEpoch + 86400, false},
    {"decayed orbit, at its epoch it still flies", kDecayingLowPerigee.line1,
     kDecayingLowPerigee.line2, kLowOrbitEpoch, true},
    {"epoch day 999.99999999: beyond the year, carried into 2026",
     with_columns(kLowOrbit.line1, 19, "24999.99999999"), kLowOrbit.line2, kLowOrbitEpoch, true},
    {"epoch day -99999999999: more than 5.5e8 minutes before the instant",
     with_columns(kLowOrbit.line1, 19, "24-9999999999"), kLowOrbit.line2, kLowOrbitEpoch, false},
    // Regression: such an instant used to pass a bound of 1.0e9 minutes, and
    // for near-parabolic resonant elements one evaluation then took two seconds.
    {"epoch day -200000 of 1957, in 1409: 8.4e8 minutes before 3001, past the bound",
     with_columns(kGeostationary.line1, 19, "57-200000.0000"), kGeostationary.line2,
     32535291599, false},
    {"epoch field of 1e300 days", with_columns(kLowOrbit.line1, 19, "24     1e300"),
     kLowOrbit.line2, kLowOrbitEpoch, false},
    {"epoch field of nan", with_columns(kLowOrbit.line1, 19, "24       nan"), kLowOrbit.line2,
     kLowOrbitEpoch, false},
    {"B* of 9.9999e+99: the state overflows and is refused",
     with_columns(kLowOrbit.line1, 54, " 99999+9"), kLowOrbit.line2, kLowOrbitEpoch + 600, false},
    {"instant one second before -43200", kGeostationary.line1, kGeostationary.line2, -43201,
     false},
    {"instant -43200, the earliest that converts", kGeostationary.line1, kGeostationary.line2,
     -43200, true},
    {"instant 32535291599, the latest that converts", kGeostationary.line1,
     kGeostationary.line2, 32535291599, true},
    {"instant 32535291600, one second too late", kGeostationary.line1, kGeostationary.line2,
     32535291600, false},
    {"instant at the smallest 64-bit value", kGeostationary.line1, kGeostationary.line2,
     INT64_MIN, false},
    {"instant at the largest 64-bit value", kGeostationary.line1, kGeostationary.line2,
     INT64_MAX, false},
};

// googletest finds this overload by argument-dependent lookup and uses it to show a parameter in
// failure output, so a failing row appears as its description.
void PrintTo(const BadElementSet& row, std::ostream* os) { *os << row.what; }

class BadElementSetTest : public ::testing::TestWithParam<BadElementSet> {};

TEST_P(BadElementSetTest, ExportedFunctionWritesOneFiniteSlotOrLeavesItUntouched) {
    const BadElementSet& row = GetParam();
    std::vector<char> line1 = line_buffer(row.line1);
    std::vector<char> line2 = line_buffer(row.line2);
    // One slot, because one instant is asked for; the marker lets census tell written values from
    // untouched ones.
    std::vector<double> slots(6, kMarker);
    const std::int64_t times[1] = {row.instant};
    // The count of 1 matches the single-element times array; the return value is not checked, only
    // the slot.
    GenerateXYZByTimes(line1.data(), line2.data(), times, 1, slots.data());
    const SlotCensus after = census(slots);
    // Checked apart from the count, so a partial write or a NaN fails even on a row where one
    // write is expected.
    EXPECT_TRUE(after.all_whole_and_finite);
    EXPECT_EQ(after.written, row.gives_state ? 1 : 0);
}

// The name generator receives each row's index in kBadElementSets.
INSTANTIATE_TEST_SUITE_P(BadInputs, BadElementSetTest, ::testing::ValuesIn(kBadElementSets),
                         [](const ::testing::TestParamInfo<BadElementSet>& info) {
                             return name_of(info.param.what, info.index);
                         });

// The rows whose instant the console takes as a start (1 to 2147483647);
// the others reach the exported function only.
std::vector<BadElementSet> console_rows() {
    // Rows outside 1..INT32_MAX, such as -43200, 32535291599 or INT64_MIN, reach only the
    // exported-function test above. The rows at kLowOrbitEpoch (1710504000, going by the console
    // tests' expected output) pass the filter.
    std::vector<BadElementSet> rows;
    for (const BadElementSet& row : kBadElementSets) {
        if (row.instant >= 1 && row.instant <= INT32_MAX) {
            rows.push_back(row);
        }
    }
    return rows;
}

class BadElementSetConsoleTest : public ::testing::TestWithParam<BadElementSet> {};

TEST_P(BadElementSetConsoleTest, ConsolePrintsOneFiniteEntryOrNothingAndReturnsZero) {
    const BadElementSet& row = GetParam();
    // The instant goes in as decimal text after -t, with no -p or -c, so the report holds one
    // entry or none.
    const ConsoleResult run =
        run_console_on({"-a", row.line1, "-b", row.line2, "-t", std::to_string(row.instant)});
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(has_non_finite_text(run.report)) << run.report;
    // In single-entry mode a non-empty report counts as one entry, so any text on a row without a
    // state fails here.
    EXPECT_EQ(entries_in(run.report, false), row.gives_state ? 1 : 0) << run.report;
}

// console_rows() runs during test registration. info.index is the position in the filtered vector,
// so a row's suffix can differ from the one it gets in BadElementSetTest.
INSTANTIATE_TEST_SUITE_P(BadInputs, BadElementSetConsoleTest, ::testing::ValuesIn(console_rows()),
                         [](const ::testing::TestParamInfo<BadElementSet>& info) {
                             return name_of(info.param.what, info.index);
                         });

// ---------------------------------------------------------------------------
// Command lines at the edges: the console prints only finite entries, and
// returns 0.

struct BadCommandLine {
    const char* what;
    std::vector<std::string> words;
    // Expected count as entries_in measures it: semicolons in series mode, empty or not otherwise.
    int entries;  // entries printed
    // Chooses how entries_in counts; it matches whether the words include -p and -c.
    bool series;
};

// These three are defined before kBadCommandLines and kBadCalls in this file. Within one
// translation unit, initialisation follows that order, so the tables below read fully built
// strings.
const std::string kLine1(kLowOrbit.line1);
const std::string kLine2(kLowOrbit.line2);
const std::string kStart = std::to_string(kLowOrbitEpoch);

// Command lines that pass the checks but push the run to its edges. Every
// command line the checks refuse is in run_request_test.cpp.
const BadCommandLine kBadCommandLines[] = {
    {"start beyond 32 bits is held at 2147483647, in range: one entry",
     {"-a", kGeostationary.line1, "-b", kGeostationary.line2, "-t", "99999999999999999999"}, 1,
     false},
    {"largest start and step: the series runs past 32 bits in 64-bit arithmetic",
     {"-a", kGeostationary.line1, "-b", kGeostationary.line2, "-t", "2147483647", "-p",
      "2147483647", "-c", "3"},
     3, true},
    {"a decayed orbit over a day: only the hours before decay print",
     {"-a", kDecayingLowPerigee.line1, "-b", kDecayingLowPerigee.line2, "-t", kStart, "-p",
      "3600", "-c", "24"},
     5, true},
};

void PrintTo(const BadCommandLine& row, std::ostream* os) { *os << row.what; }

class BadCommandLineTest : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(BadCommandLineTest, PrintsOnlyFiniteEntriesAndReturnsZero) {
    const BadCommandLine& row = GetParam();
    const ConsoleResult run = run_console_on(row.words);
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(has_non_finite_text(run.report)) << run.report;
    // Counts by the row's mode, so a series row counts semicolons and a single row counts a
    // non-empty report as one entry.
    EXPECT_EQ(entries_in(run.report, row.series), row.entries) << run.report;
}

INSTANTIATE_TEST_SUITE_P(BadInputs, BadCommandLineTest, ::testing::ValuesIn(kBadCommandLines),
                         [](const ::testing::TestParamInfo<BadCommandLine>& info) {
                             return name_of(info.param.what, info.index);
                         });

// ---------------------------------------------------------------------------
// Bad calls of the exported functions, every refusal through both: refused
// calls touch nothing, and the slots of instants that do not exist stay as
// they were.

struct BadCall {
    const char* what;
    bool by_times;
    std::string line1;
    std::string line2;
    // Each flag replaces the matching pointer with nullptr at the call; the buffers themselves
    // still exist and are inspected afterwards.
    bool null_line1, null_line2, null_times, null_output;
    // GenerateXYZByTimes gets an array of `slots` copies of this value; GenerateXYZByPeriod gets
    // it as its first instant.
    std::int64_t start;  // period: first instant; times: every instant
    // Used only by GenerateXYZByPeriod.
    std::int32_t step;
    // Passed through unchanged, including 0, negative values and INT32_MIN.
    std::int32_t count;
    // Sets both the output length (slots * 6 doubles) and the times array length; 0 leaves both
    // vectors empty.
    int slots;          // room in the output array
    // In the table, a short line or a null pointer with a positive count expects the lines
    // unchanged. A count of 0 or below expects them edited, even when the arrays are NULL.
    bool lines_edited;  // the reader ran on the lines
    int written;        // slots written
};

const BadCall kBadCalls[] = {
    {"line 1 of 68 characters", false, kLine1.substr(0, 68), kLine2, false, false, false, false,
     kLowOrbitEpoch, 60, 3, 3, false, 0},
    {"line 2 of 68 characters", true, kLine1, kLine2.substr(0, 68), false, false, false, false,
     kLowOrbitEpoch, 0, 3, 3, false, 0},
    {"empty lines", false, "", "", false, false, false, false, kLowOrbitEpoch, 60, 3, 3, false, 0},
    {"lines of 70 characters: the 70th is not read", false, kLine1 + "\r", kLine2 + "\r", false,
     false, false, false, kLowOrbitEpoch, 60, 3, 3, true, 3},
    {"NULL line 1", false, kLine1, kLine2, true, false, false, false, kLowOrbitEpoch, 60, 3, 3,
     false, 0},
    {"NULL line 2", true, kLine1, kLine2, false, true, false, false, kLowOrbitEpoch, 0, 3, 3,
     false, 0},
    {"NULL output", false, kLine1, kLine2, false, false, false, true, kLowOrbitEpoch, 60, 3, 0,
     false, 0},
    {"NULL times", true, kLine1, kLine2, false, false, true, false, kLowOrbitEpoch, 0, 3, 3,
     false, 0},
    {"count 0", false, kLine1, kLine2, false, false, false, false, kLowOrbitEpoch, 60, 0, 2, true,
     0},
    {"negative count", true, kLine1, kLine2, false, false, false, false, kLowOrbitEpoch, 0, -5, 2,
     true, 0},
    {"smallest count with NULL arrays", true, kLine1, kLine2, false, false, true, true,
     kLowOrbitEpoch, 0, INT32_MIN, 0, true, 0},
    {"start at the largest 64-bit value: the later instants do not exist", false, kLine1, kLine2,
     false, false, false, false, INT64_MAX, 1, 3, 3, true, 0},
    {"start and the smallest step overflow downwards", false, kLine1, kLine2, false, false, false,
     false, INT64_MIN + 10, INT32_MIN, 3, 3, true, 0},
    {"largest step: the instants after the year 3000 are left alone", false,
     kGeostationary.line1, kGeostationary.line2, false, false, false, false, kGeostationaryEpoch,
     INT32_MAX, 16, 16, true, 15},
    {"every time outside the calendar", true, kLine1, kLine2, false, false, false, false,
     32535291600, 0, 2, 2, true, 0},
    // The same refusals through the other function.
    {"line 1 of 68 characters, by times", true, kLine1.substr(0, 68), kLine2, false, false,
     false, false, kLowOrbitEpoch, 0, 3, 3, false, 0},
    {"line 2 of 68 characters, by period", false, kLine1, kLine2.substr(0, 68), false, false,
     false, false, kLowOrbitEpoch, 60, 3, 3, false, 0},
    {"empty lines, by times", true, "", "", false, false, false, false, kLowOrbitEpoch, 0, 3, 3,
     false, 0},
    {"NULL line 1, by times", true, kLine1, kLine2, true, false, false, false, kLowOrbitEpoch, 0,
     3, 3, false, 0},
    {"NULL line 2, by period", false, kLine1, kLine2, false, true, false, false, kLowOrbitEpoch,
     60, 3, 3, false, 0},
    {"NULL output, by times", true, kLine1, kLine2, false, false, false, true, kLowOrbitEpoch, 0,
     3, 0, false, 0},
    {"count 0, by times", true, kLine1, kLine2, false, false, false, false, kLowOrbitEpoch, 0, 0,
     2, true, 0},
    {"negative count, by period", false, kLine1, kLine2, false, false, false, false,
     kLowOrbitEpoch, 60, -5, 2, true, 0},
    {"smallest count with a NULL array, by period", false, kLine1, kLine2, false, false, false,
     true, kLowOrbitEpoch, 60, INT32_MIN, 0, true, 0},
    {"series upwards past the largest instant", false, kLine1, kLine2, false, false, false,
     false, INT64_MAX - 90, 60, 4, 4, true, 0},
    {"series downwards past the smallest instant", false, kLine1, kLine2, false, false, false,
     false, INT64_MIN + 90, -60, 4, 4, true, 0},
    {"smallest step from the smallest instant", false, kLine1, kLine2, false, false, false,
     false, INT64_MIN, INT32_MIN, 4, 4, true, 0},
};

void PrintTo(const BadCall& row, std::ostream* os) { *os << row.what; }

class BadCallTest : public ::testing::TestWithParam<BadCall> {};

TEST_P(BadCallTest, TouchesOnlyWhatTheCallAllows) {
    const BadCall& row = GetParam();
    std::vector<char> line1 = line_buffer(row.line1);
    std::vector<char> line2 = line_buffer(row.line2);
    // The cast comes before the multiplication, so the size is computed in size_t rather than int.
    std::vector<double> slots(static_cast<std::size_t>(row.slots) * 6, kMarker);
    // Every instant equals start, so for by-times rows every slot that is written is the same
    // instant.
    std::vector<std::int64_t> times(static_cast<std::size_t>(row.slots), row.start);
    char* const l1 = row.null_line1 ? nullptr : line1.data();
    char* const l2 = row.null_line2 ? nullptr : line2.data();
    double* const out = row.null_output ? nullptr : slots.data();
    if (row.by_times) {
        // A null times pointer is passed only when the row asks for it; a non-positive count is
        // passed as it stands.
        GenerateXYZByTimes(l1, l2, row.null_times ? nullptr : times.data(), row.count, out);
    } else {
        GenerateXYZByPeriod(l1, l2, row.start, row.step, row.count, out);
    }
    // Each buffer is read up to its first NUL. A write that changes a character, or shortens the
    // text with an earlier NUL, counts as an edit.
    const bool edited = std::string(line1.data()) != row.line1 || std::string(line2.data()) != row.line2;
    EXPECT_EQ(edited, row.lines_edited);
    const SlotCensus after = census(slots);
    EXPECT_TRUE(after.all_whole_and_finite);
    // For NULL-output rows the slot vector is empty, so census reports 0 written and the row must
    // expect 0.
    EXPECT_EQ(after.written, row.written);
}

INSTANTIATE_TEST_SUITE_P(BadInputs, BadCallTest, ::testing::ValuesIn(kBadCalls),
                         [](const ::testing::TestParamInfo<BadCall>& info) {
                             return name_of(info.param.what, info.index);
                         });

}  // namespace
