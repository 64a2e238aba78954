// sgp4ecef-batch --passes: the rows against the pass search they come from,
// the same bytes for any thread count, the row that ends a decaying set, and
// the command lines it refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch/tests/batch_test_support.h"
#include "observer/pass_finder.h"
#include "propagation/propagator.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef::batch {
namespace {

using sgp4ecef::testing::ElementSet;
using namespace sgp4ecef::batch::testing;

// The two-day window every pass run shares; as Unix seconds it runs from 1710504000 to 1710676800
// (172800 s), the same bounds the direct search below is given, so the program and the search
// cover one span.
const std::vector<std::string> kWindow = {"--passes", "--observer", "48.21,16.37,200", "--from",
                                          "2024-03-15T12:00Z", "--to", "2024-03-17T12:00Z"};

// The first list is taken by value and extended, so a shared list such as kWindow is never changed
// by a test that adds its own words.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs the program, then runs observer::find_passes itself with the same elements, station,
// window, minimum elevation and Sun ephemeris, and expects one row per pass in the same order.
TEST(BatchPasses, RowsAreThePassesOfTheSearch) {
    const ScratchFile catalogue(three_lines("LOW", sgp4ecef::testing::kLowOrbit));
    // --min-elevation 10 here matches options.min_elevation_deg = 10.0 below; if the two differed,
    // the row count would not match the pass count.
    const ProgramRun run = run_batch(with(kWindow, {"--min-elevation", "10", "--frequency", "145.8e6", catalogue.path()}));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const Table rows(run.out);
    ASSERT_GT(rows.size(), 3u);
    EXPECT_EQ(run.out.substr(0, run.out.find(',')), "catalog_number");
    // find('\n') - 7 takes the last seven characters of the header line, so the header must end
    // with the status column.
    EXPECT_EQ(run.out.substr(run.out.find('\n') - 7, 7), ",status");

    sgp4ecef::testing::LineBuffers lines(sgp4ecef::testing::kLowOrbit);
    MeanElements elements{};
    read_mean_elements(lines.line1, lines.line2, elements);
    const observer::Observer station(48.21, 16.37, 200.0);
    observer::PassOptions options;
    options.min_elevation_deg = 10.0;
    // The Sun ephemeris spans the same window as the search and is passed by pointer to
    // find_passes.
    const observer::SunEphemeris sun(1710504000, 1710676800);
    const observer::PassList list = observer::find_passes(elements, station, 1710504000, 1710676800, options, &sun);
    ASSERT_EQ(rows.size(), list.passes.size());
    for (std::size_t i = 0; i < list.passes.size(); ++i) {
        const observer::Pass& p = list.passes[i];
        EXPECT_NEAR(rows.at(i, "culmination_elevation_deg"), p.culmination.look.elevation_deg, 0.0005);
        // A rise or set is a whole second plus a fraction; the program's printed number must match
        // their sum to within half a millisecond.
        EXPECT_NEAR(rows.at(i, "aos_unix"), p.aos.seconds + p.aos.fraction, 0.0005);
        EXPECT_NEAR(rows.at(i, "los_unix"), p.los.seconds + p.los.fraction, 0.0005);
        // f (1 - rdot / c): at 145.8 MHz the shift is under 3.6 kHz for 7.4 km/s.
        const double shift = rows.at(i, "aos_doppler_hz");
        // The frequency column must be the carrier plus the printed shift to 0.11 Hz, so the two
        // columns cannot drift apart.
        EXPECT_NEAR(rows.at(i, "aos_frequency_hz"), 145.8e6 + shift, 0.11);
        // The range shrinks at rise and grows at set, so the shift is positive at AOS and negative
        // at LOS.
        EXPECT_GT(shift, 0.0) << "approaching at rise";
        EXPECT_LT(rows.at(i, "los_doppler_hz"), 0.0) << "receding at set";
        EXPECT_EQ(rows.text(i, "status"), "ok");
    }
}

// Five sets, three copies each, make fifteen sets; the decaying one makes the run end with status
// 1, and the bytes must still match for one thread and eight.
TEST(BatchPasses, OutputIsByteIdenticalForOneAndEightThreads) {
    std::string text;
    for (const ElementSet* set : {&sgp4ecef::testing::kLowOrbit, &sgp4ecef::testing::kGeostationary,
                                  &sgp4ecef::testing::kNavigation12Hour, &sgp4ecef::testing::kEccentric12Hour,
                                  &sgp4ecef::testing::kDecaying}) {
        for (int copy = 0; copy < 3; ++copy) text += three_lines(set->name, *set);
    }
    const ScratchFile catalogue(text);
    for (const char* format : {"csv", "jsonl"}) {
        const ProgramRun one = run_batch(with(kWindow, {"--format", format, "--threads", "1", catalogue.path()}));
        const ProgramRun eight = run_batch(with(kWindow, {"--format", format, "--threads", "8", catalogue.path()}));
        // Status 1 is expected because the decaying copies stop early; rows for the other sets are
        // still written and compared.
        EXPECT_EQ(one.exit_status, 1) << "the decaying sets stop early";
        EXPECT_EQ(one.out, eight.out) << format;
        EXPECT_FALSE(one.out.empty());
    }
}

TEST(BatchPasses, ADecayingSetEndsWithARowThatNamesTheReason) {
    const ScratchFile catalogue(three_lines("GONE", sgp4ecef::testing::kDecaying));
    const ProgramRun run = run_batch(with(kWindow, {catalogue.path()}));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("could not be evaluated to the end of the window"), std::string::npos) << run.err;
    const auto rows = csv_rows(run.out);
    ASSERT_GE(rows.size(), 1u);
    EXPECT_NE(rows.back().back(), "ok");
    // Column 2 of the final row must carry the instant at which evaluation failed.
    EXPECT_FALSE(rows.back()[2].empty()) << "the failing instant";
    const ProgramRun json = run_batch(with(kWindow, {"--format", "jsonl", catalogue.path()}));
    // In JSON Lines the failure names its instant under the key failed_at_utc.
    EXPECT_NE(json.out.find("\"failed_at_utc\""), std::string::npos) << json.out;
}

// The two formats of the same passes agree column for column: each JSON
// Lines object has the CSV row's texts under its column names (the flags as
// three booleans), its maxima hold the culmination, and a set that stops
// early ends both with its failing instant and reason, the CSV row as wide as
// the header.
TEST(BatchPasses, JsonLinesAndCsvSayTheSameOfEveryPassAndOfTheFailure) {
    // The decaying set comes second, so its failure row is the last row of both outputs.
    const ScratchFile catalogue(three_lines("LOW", sgp4ecef::testing::kLowOrbit) +
                                three_lines("GONE", sgp4ecef::testing::kDecaying));
    const std::vector<std::string> run = with(kWindow, {"--frequency", "145.8e6", catalogue.path()});
    const ProgramRun csv = run_batch(with(run, {"--format", "csv"}));
    const ProgramRun json = run_batch(with(run, {"--format", "jsonl"}));
    ASSERT_EQ(csv.exit_status, 1) << csv.err;
    const std::vector<std::string> header = split(csv.out.substr(0, csv.out.find('\n')), ',');
    const auto rows = csv_rows(csv.out);
    // The trailing newline is cut before splitting, so no empty object follows the last one.
    const std::vector<std::string> objects = split(json.out.substr(0, json.out.size() - 1), '\n');
    ASSERT_EQ(rows.size(), objects.size());
    ASSERT_GT(rows.size(), 3u);
    // Index of a header name; a name absent from the header gives header.size().
    const auto column = [&header](const char* name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    // Accepts a value bare and followed by a comma (numbers, booleans) or quoted and followed by a
    // comma or by the closing brace, so the last key of an object matches too.
    const auto has = [](const std::string& object, const std::string& key, const std::string& text) {
        return object.find("\"" + key + "\":" + text + ",") != std::string::npos ||
               object.find("\"" + key + "\":\"" + text + "\",") != std::string::npos ||
               object.find("\"" + key + "\":\"" + text + "\"}") != std::string::npos;
    };
    // Stops one short: the last row is the failure row, checked on its own below.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const std::vector<std::string>& row = rows[i];
        const std::string& object = objects[i];
        ASSERT_EQ(row.size(), header.size()) << i;
        for (std::size_t c = 0; c < header.size(); ++c) {
            // The CSV flags column holds the names of the flags that are set; the JSON object
            // carries each of the three names as true or false.
            if (header[c] == "flags") {
                for (const char* flag : {"starts_in_progress", "ends_in_progress", "ends_at_failure"}) {
                    const bool set = row[c].find(flag) != std::string::npos;
                    EXPECT_TRUE(has(object, flag, set ? "true" : "false")) << flag << " in " << object;
                }
                continue;
            }
            EXPECT_TRUE(has(object, header[c], row[c])) << header[c] << "=" << row[c] << " in " << object;
        }
        // The culmination's unix, azimuth and elevation must appear in that order, adjacent, in
        // the object.
        const std::string maximum = "\"unix\":" + row[column("culmination_unix")] +
                                    ",\"azimuth_deg\":" + row[column("culmination_azimuth_deg")] +
                                    ",\"elevation_deg\":" + row[column("culmination_elevation_deg")];
        EXPECT_NE(object.find(maximum), std::string::npos) << "the culmination among the maxima: " << object;
    }
    const std::vector<std::string>& failure = rows.back();
    ASSERT_EQ(failure.size(), header.size());
    // The failure row belongs to the decaying set, catalogue number 99003.
    EXPECT_EQ(failure[0], "99003");
    EXPECT_NE(failure[column("status")], "ok");
    EXPECT_NE(failure[column("status")], "");
    // The failing instant goes in the aos columns and the culmination stays empty; JSON holds the
    // same texts as failed_at_utc and failed_at_unix.
    EXPECT_FALSE(failure[column("aos_unix")].empty());
    EXPECT_EQ(failure[column("culmination_unix")], "");
    EXPECT_TRUE(has(objects.back(), "failed_at_utc", failure[column("aos_utc")])) << objects.back();
    EXPECT_TRUE(has(objects.back(), "failed_at_unix", failure[column("aos_unix")])) << objects.back();
    EXPECT_TRUE(has(objects.back(), "status", failure[column("status")])) << objects.back();
}

// Each of these command lines must be refused with status 2, the named message on stderr and
// nothing on stdout.
TEST(BatchPasses, RefusesCommandLinesThatDoNotFit) {
    const ScratchFile catalogue(three_lines("LOW", sgp4ecef::testing::kLowOrbit));
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--passes", "--from", "2024-03-15T12:00Z", "--to", "2024-03-16T12:00Z"}, "--passes needs --observer"},
        {{"--passes", "--observer", "0,0,0", "--from", "2024-03-15T12:00Z"}, "--passes needs --from T and --to T"},
        {with(kWindow, {"--step", "60"}), "no --at, --step or --times"},
        {with(kWindow, {"--geodetic"}), "--geodetic gives per-instant columns"},
        {with(kWindow, {"--frequency", "-5"}), "--frequency must be a positive number"},
        {{"--at", "2024-03-15T12:00Z", "--visible-only"}, "go with --passes"},
        {{"--at", "2024-03-15T12:00Z", "--frequency", "1e9"}, "--frequency needs --observer"},
        {with(kWindow, {"--twilight", "-100"}), "--twilight must lie in"},
        {{"--passes", "--observer", "0,0,0", "--from", "2024-03-15T12:00Z", "--to", "2035-03-16T12:00Z"}, "longer than 3660 days"},
    };
    for (const auto& c : cases) {
        // The catalogue path is appended last, so only the options decide the refusal.
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back(catalogue.path());
        const ProgramRun run = run_batch(arguments);
        EXPECT_EQ(run.exit_status, 2) << c.message << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// Per-instant rows carry doppler_hz = -f * rdot / c: at 2.4e9 Hz a range rate of 7000 m/s gives
// -2.4e9 * 7000 / 299792458, about -56039 Hz.
TEST(BatchPasses, PerInstantRowsGetTheDopplerShiftOfTheRangeRate) {
    const ScratchFile catalogue(three_lines("LOW", sgp4ecef::testing::kLowOrbit));
    const ProgramRun run = run_batch({"--from", "2024-03-15T12:00Z", "--to", "2024-03-15T13:00Z",
                                      "--step", "5m", "--observer", "48.21,16.37,200",
                                      "--frequency", "2.4e9", catalogue.path()});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::vector<std::string> header = split(run.out.substr(0, run.out.find('\n')), ',');
    // doppler_hz is the second-to-last column, and the range rate it comes from is the column
    // before it.
    ASSERT_EQ(header[header.size() - 2], "doppler_hz");
    for (const auto& row : csv_rows(run.out)) {
        const double rate = number(row[row.size() - 3]);
        EXPECT_NEAR(number(row[row.size() - 2]), -2.4e9 * rate / 299792458.0, 1e-5);
    }
}

}  // namespace
}  // namespace sgp4ecef::batch
