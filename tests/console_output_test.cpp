// The console program's standard output, byte for byte, against entries
// built here from the exported functions' slots and the C library's "%f":
// the one check that the two faces of the program agree, failed instants
// included.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "propagation/propagator.h"
#include "tests/support/element_sets.h"
#include "tests/support/exported_slots.h"
#include "tests/support/program_runner.h"

#ifdef SGP4ECEF_CAN_SPAWN

namespace sgp4ecef {
namespace {

using testing::ElementSet;
using testing::LineBuffers;

// What the program must print for `count` instants from `start` by `step`
// (step 0: one single-instant entry): one entry for every slot that
// GenerateXYZByPeriod (GenerateXYZByTimes for a single instant) writes.
std::string expected_output(const ElementSet& set, std::int64_t start, std::int32_t step,
                            std::int32_t count) {
    // The record supplies the catalogue number and epoch, the two fields each entry carries that
    // the six slot doubles do not hold.
    LineBuffers lines(set);
    SatelliteRecord record;
    read_elements(lines.line1, lines.line2, record);
    // Step 0 selects the single-instant form: the state comes from times_slots and the entry has
    // no closing ';'. Any other step builds a ';'-closed series from period_slots.
    const bool series = step != 0;
    const std::vector<double> slots = series ? testing::period_slots(set, start, step, count)
                                             : testing::times_slots(set, {start});
    // Sets the numeric locale of the whole test process to "C", so %f writes '.' as its decimal
    // point; the setting stays in force after this function returns.
    std::setlocale(LC_NUMERIC, "C");
    std::string out;
    // A single-instant case builds one entry whatever its count, which is how "count without step
    // is ignored" expects one entry despite -c 5.
    for (std::int32_t i = 0; i < (series ? count : 1); ++i) {
        // An instant whose slot is still marked produces no entry at all, not an empty one.
        if (testing::slot_is_marked(slots, i)) continue;
        const double* s = slots.data() + static_cast<std::ptrdiff_t>(i) * testing::kSlotDoubles;
        // i is widened before the multiplication. At i = 2 with start and step 2000000000, the
        // instant is 6000000000, beyond 32 bits.
        const std::int64_t instant = start + std::int64_t{i} * step;
        char entry[1024];
        std::snprintf(entry, sizeof entry, "%s,%lld,%lld,%f,%f,%f,%f,%f,%f%s",
                      record.catalog_number, static_cast<long long>(record.epoch_unix),
                      static_cast<long long>(instant), s[0], s[1], s[2], s[3], s[4], s[5],
                      series ? ";" : "");
        out += entry;
    }
    return out;
}

struct OutputCase {
    const char* shows;
    ElementSet set;
    // start, step and count must describe these same words: the expected text is built from those
    // three fields, not parsed from the words.
    std::vector<std::string> words;  // after the element lines
    std::int64_t start;
    std::int32_t step, count;
};

// "series past the calendar's end" runs from 2147483647 by 2147483647 for 16 instants; the
// instants whose slots stay marked are expected to be absent from the output.
std::vector<OutputCase> output_cases() {
    using namespace testing;
    return {
        {"one instant", kLowOrbit, {"-t", "1710504000"}, 1710504000, 0, 1},
        {"-tTEXT", kLowOrbit, {"-t1710504000"}, 1710504000, 0, 1},
        {"--tt TEXT", kLowOrbit, {"--tt", "1710504000"}, 1710504000, 0, 1},
        {"--tt=TEXT", kLowOrbit, {"--tt=1710504000"}, 1710504000, 0, 1},
        {"count without step is ignored", kGeostationary, {"-t", "1710504000", "-c", "5"},
         1710504000, 0, 1},
        {"series of three", kLowOrbit, {"-t", "1710504000", "-p", "60", "-c", "3"}, 1710504000,
         60, 3},
        {"series, long spellings", kEccentric12Hour,
         {"--tt=1710400000", "--pp=3600", "--cc=24"}, 1710400000, 3600, 24},
        {"series, glued short spellings", kNavigation12Hour, {"-t1710400000", "-p600", "-c10"},
         1710400000, 600, 10},
        {"series before the epoch", kGeostationary, {"-t", "1700000000", "-p", "86400", "-c", "5"},
         1700000000, 86400, 5},
        {"series across the decay: failed instants leave no trace", kDecayingLowPerigee,
         {"-t", "1710496800", "-p", "3600", "-c", "12"}, 1710496800, 3600, 12},
        {"index times step beyond 2^31 seconds", kGeostationary,
         {"-t", "2000000000", "-p", "2000000000", "-c", "3"}, 2000000000, 2000000000, 3},
        {"series past the calendar's end", kGeostationary,
         {"-t", "2147483647", "-p", "2147483647", "-c", "16"}, 2147483647, 2147483647, 16},
        {"epoch before 1970", kEpoch1965, {"-t", "100", "-p", "1000", "-c", "2"}, 100, 1000, 2},
    };
}

// ASSERT_TRUE ends the whole test at the first case whose program fails to start, so the cases
// after it go unchecked.
TEST(ConsoleOutput, MatchesTheLibraryEntryForEntry) {
    for (const auto& c : output_cases()) {
        std::vector<std::string> argv = {"sgp4ecef", "-a", c.set.line1, "-b", c.set.line2};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        const testing::ProgramRun run = testing::run_program(argv);
        ASSERT_TRUE(run.started) << c.shows;
        EXPECT_EQ(run.exit_status, 0) << c.shows;
        EXPECT_EQ(run.err, "") << c.shows;
        const std::string expected = expected_output(c.set, c.start, c.step, c.count);
        EXPECT_EQ(run.out, expected) << c.shows;
        // The whole output is expected on one line, with no newline even at the end.
        EXPECT_EQ(run.out.find('\n'), std::string::npos) << c.shows;
    }
}

TEST(ConsoleOutput, SeriesAcrossTheDecayPrintsOnlyTheInstantsBeforeIt) {
    // The orbit comes down between 4.7 and 4.8 hours after its epoch
    // (1710504000): an hourly series from two hours before the epoch prints
    // the instants from -2 h to +4 h, in order and without a gap, and none of
    // the five after them; every printed position lies above the ground.
    const std::int64_t start = 1710496800;
    const std::vector<std::string> argv = {"sgp4ecef", "-a", testing::kDecayingLowPerigee.line1,
                                           "-b", testing::kDecayingLowPerigee.line2, "-t",
                                           std::to_string(start), "-p", "3600", "-c", "12"};
    const testing::ProgramRun run = testing::run_program(argv);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_status, 0);
    std::vector<std::int64_t> instants;
    std::size_t begin = 0;
    // Splits the output at each ';'. begin ends up just past the last semicolon found.
    for (std::size_t end; (end = run.out.find(';', begin)) != std::string::npos; begin = end + 1) {
        long long epoch = 0;
        long long instant = 0;
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        const std::string entry = run.out.substr(begin, end - begin);
        // The literal 99017 at the start of the pattern makes an entry with any other catalogue
        // number return fewer than 5. Only x, y and z are read, and the rest of each entry is
        // ignored.
        ASSERT_EQ(std::sscanf(entry.c_str(), "99017,%lld,%lld,%lf,%lf,%lf", &epoch, &instant, &x,
                              &y, &z),
                  5)
            << entry;
        EXPECT_EQ(epoch, 1710504000);
        // Squared distance against the square of the bound, so no square root is needed.
        EXPECT_GT(x * x + y * y + z * z, 6378137.0 * 6378137.0) << entry;
        instants.push_back(instant);
    }
    // Equal only when the output ends with ';', so any trailing text fails.
    EXPECT_EQ(begin, run.out.size()) << "text after the last entry: " << run.out;
    std::vector<std::int64_t> expected;
    // Seven instants, 1710496800 through 1710518400, one per hour from hour -2 to hour +4.
    for (int hour = -2; hour <= 4; ++hour) expected.push_back(1710504000 + 3600 * hour);
    EXPECT_EQ(instants, expected) << run.out;
}

TEST(ConsoleOutput, EpochBefore1970PrintsMinusOne) {
    const std::vector<std::string> argv = {"sgp4ecef", "-a", testing::kEpoch1969.line1, "-b",
                                           testing::kEpoch1969.line2, "-t", "1"};
    const testing::ProgramRun run = testing::run_program(argv);
    // rfind with position 0 can only match at the start, so this tests that the output begins with
    // the catalogue number, an epoch of -1 and the instant 1.
    EXPECT_EQ(run.out.rfind("99998,-1,1,", 0), 0u) << run.out;
}

TEST(ConsoleOutput, SeriesPastTwoToThe31KeepsCountingIn64Bits) {
    const std::vector<std::string> argv = {"sgp4ecef", "-a", testing::kGeostationary.line1, "-b",
                                           testing::kGeostationary.line2, "-t", "2000000000",
                                           "-p", "2000000000", "-c", "3"};
    const testing::ProgramRun run = testing::run_program(argv);
    // 2000000000 + 2 × 2000000000 = 6000000000. The commas on both sides make the match the
    // instant field itself, not part of a longer number.
    EXPECT_NE(run.out.find(",6000000000,"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace sgp4ecef

#endif
