// sgp4ecef-batch --screen: the rows against the screening layer they come
// from, CSV and JSON Lines alike, the same bytes for any thread count,
// one-vs-all, the finding of a set that decays, and the command lines it
// refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/tests/batch_test_support.h"

namespace sgp4ecef::batch {
namespace {

using namespace sgp4ecef::batch::testing;

// Two low orbits crossing at the ascending node at the epoch, a
// geostationary set far from both, and a set that decays within hours.
const char* const kCatalogue =
    "OBJECT_NAME,OBJECT_ID,NORAD_CAT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,"
    "RA_OF_ASC_NODE,ARG_OF_PERICENTER,MEAN_ANOMALY,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\n"
    "CROSSER A,2024-001A,90001,2024-03-15T12:00:00.000000,15.05,0.0001,53.0,10.0,0.0,0.0,0,0,0\n"
    "CROSSER B,2024-001B,90002,2024-03-15T12:00:00.000000,15.05,0.0001,97.6,10.0,0.0,0.02,0,0,0\n"
    "FAR AWAY,2024-001C,90003,2024-03-15T12:00:00.000000,1.0027,0.0001,0.1,10.0,0.0,0.02,0,0,0\n";

const char* const kDecaying =
    "FALLING,2024-001D,90004,2024-03-15T12:00:00.000000,16.3,0.0001,51.6,0.0,0.0,0.0,0.5,0,0\n";

const std::vector<std::string> kWindow = {"--screen", "--from", "2024-03-15T11:50Z", "--to",
                                          "2024-03-15T14:00Z"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(BatchScreen, OneRowPerEventWithUnitsInTheHeader) {
    const ScratchFile catalogue(kCatalogue);
    const ProgramRun run = run_batch(with(kWindow, {"--threshold", "15km", catalogue.path()}));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> header = split(run.out.substr(0, run.out.find('\n')), ',');
    EXPECT_EQ(header[0], "tca_utc");
    EXPECT_EQ(header[6], "miss_distance_m");
    EXPECT_EQ(header.back(), "window_edge");
    const auto rows = csv_rows(run.out);
    // The crossings at the ascending node (2.2 km) and half an orbit later
    // at the descending one (13.6 km).
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "2024-03-15T12:00:01.603Z");
    EXPECT_EQ(rows[0][2], "90001");
    EXPECT_EQ(rows[0][5], "CROSSER B");
    EXPECT_NEAR(number(rows[0][6]), 2234.95, 0.01);
    EXPECT_LT(number(rows[0][1]), number(rows[1][1]));  // sorted by TCA
    for (const auto& row : rows) EXPECT_EQ(row.size(), header.size());
}

TEST(BatchScreen, JsonLinesHoldTheCsvNumbers) {
    const ScratchFile catalogue(kCatalogue);
    const ProgramRun csv = run_batch(with(kWindow, {"--threshold", "15km", catalogue.path()}));
    const ProgramRun jsonl =
        run_batch(with(kWindow, {"--threshold", "15km", "--format", "jsonl", catalogue.path()}));
    ASSERT_EQ(jsonl.exit_status, 0) << jsonl.err;
    const auto rows = csv_rows(csv.out);
    const std::vector<std::string> lines = split(jsonl.out, '\n');
    ASSERT_GE(lines.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_NE(lines[r].find("\"miss_distance_m\":" + rows[r][6] + ","), std::string::npos);
        EXPECT_NE(lines[r].find("\"vz_2_km_s\":" + rows[r][25] + ","), std::string::npos);
    }
}

TEST(BatchScreen, SameBytesForAnyThreadCount) {
    const ScratchFile catalogue(std::string(kCatalogue) + kDecaying);
    const ProgramRun one =
        run_batch(with(kWindow, {"--threshold", "3000km", "--threads", "1", catalogue.path()}));
    const ProgramRun many =
        run_batch(with(kWindow, {"--threshold", "3000km", "--threads", "7", catalogue.path()}));
    EXPECT_GT(csv_rows(one.out).size(), 4u);
    EXPECT_EQ(one.out, many.out);
}

TEST(BatchScreen, PrimaryComesFirstAndOthersAreLeftOut) {
    const ScratchFile catalogue(kCatalogue);
    const ProgramRun run =
        run_batch(with(kWindow, {"--threshold", "50000km", "--primary", "FAR*", catalogue.path()}));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const auto rows = csv_rows(run.out);
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) EXPECT_EQ(row[2], "90003");
}

TEST(BatchScreen, NamesASetThatFailsInTheWindow) {
    const ScratchFile catalogue(std::string(kCatalogue) + kDecaying);
    const ProgramRun run = run_batch({"--screen", "--from", "2024-03-15T12:00Z", "--to",
                                      "2024-03-17T12:00Z", catalogue.path()});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("\"FALLING\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("screened up to then"), std::string::npos) << run.err;
}

TEST(BatchScreen, RefusesWhatDoesNotGoWithIt) {
    const ScratchFile catalogue(kCatalogue);
    const std::vector<std::vector<std::string>> refused = {
        {"--screen", "--from", "2024-03-15T12:00Z", catalogue.path()},
        with(kWindow, {"--step", "60", catalogue.path()}),
        with(kWindow, {"--threshold", "5", catalogue.path()}),
        with(kWindow, {"--threshold", "-5km", catalogue.path()}),
        with(kWindow, {"--format", "npy", catalogue.path()}),
        with(kWindow, {"--geodetic", catalogue.path()}),
        with(kWindow, {"--passes", "--observer", "1,2,3", catalogue.path()}),
        {"--at", "2024-03-15T12:00Z", "--threshold", "5km", catalogue.path()},
        {"--at", "2024-03-15T12:00Z", "--primary", "90001", catalogue.path()},
    };
    for (const auto& arguments : refused) {
        const ProgramRun run = run_batch(arguments);
        EXPECT_EQ(run.exit_status, 2) << arguments[arguments.size() - 2];
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace sgp4ecef::batch
