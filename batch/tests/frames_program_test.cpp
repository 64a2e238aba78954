// --frame and --eop as users run them: the default frame unchanged, itrf on
// a file of zeros equal to pef byte for byte, the frames' refusals, and
// instants outside the file with their own status.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "batch/tests/batch_test_support.h"
#include "tests/frames/eop_fixtures.h"

namespace sgp4ecef::batch::testing {
namespace {

using sgp4ecef::testing::kGeostationary;
using sgp4ecef::testing::kLowOrbit;

const std::string kCatalogue = three_lines("GEO", kGeostationary) + three_lines("LOW", kLowOrbit);

// A C04 series of 2024-03-10 .. 2024-03-20 (MJD 60379 ..) with every value
// zero (UT1 = UTC, no polar motion), or with the values given.
std::string c04_days(double xp, double yp, double ut1) {
    std::string text = frames::fixtures::kC04Header;
    for (int d = 0; d <= 10; ++d) {
        text += frames::fixtures::c04_line(2024, 3, 10 + d, 60379 + d, xp, yp, ut1);
    }
    return text;
}

std::vector<std::string> day_of_rows(std::vector<std::string> extra) {
    std::vector<std::string> words = {"--from", "2024-03-15T00:00Z", "--to", "2024-03-16T00:00Z",
                                      "--step", "7m"};
    words.insert(words.end(), extra.begin(), extra.end());
    return words;
}

TEST(BatchFrames, ItrfOnAFileOfZerosIsPefByteForByte) {
    const ScratchFile catalogue(kCatalogue);
    const ScratchFile zeros(c04_days(0.0, 0.0, 0.0));
    const ProgramRun pef = run_batch(day_of_rows({"--geodetic", "--observer", "48.2,16.4,200",
                                                   catalogue.path()}));
    const ProgramRun named = run_batch(day_of_rows({"--frame", "pef", "--geodetic", "--observer",
                                                     "48.2,16.4,200", catalogue.path()}));
    const ProgramRun itrf = run_batch(day_of_rows({"--frame", "itrf", "--eop", zeros.path(),
                                                    "--geodetic", "--observer", "48.2,16.4,200",
                                                    catalogue.path()}));
    ASSERT_EQ(pef.exit_status, 0) << pef.err;
    EXPECT_GT(csv_rows(pef.out).size(), 400u);
    EXPECT_EQ(named.out, pef.out);
    EXPECT_EQ(itrf.exit_status, 0) << itrf.err;
    EXPECT_EQ(itrf.out, pef.out);
}

// Every frame turns about the polar axis or close to it: teme and pef share
// z and the distance from the centre; itrf with 0.9 s of UT1-UTC moves a
// low orbit by about 0.4 km and a geostationary one by about 2.8 km.
TEST(BatchFrames, FramesDifferAsTheirRotationsSay) {
    const ScratchFile catalogue(kCatalogue);
    const ScratchFile late(c04_days(0.0, 0.0, 0.9));
    const auto rows_of = [&](std::vector<std::string> frame) {
        frame.push_back(catalogue.path());
        const ProgramRun run = run_batch(day_of_rows(frame));
        EXPECT_EQ(run.exit_status, 0) << run.err;
        return csv_rows(run.out);
    };
    const auto pef = rows_of({});
    const auto teme = rows_of({"--frame", "teme"});
    const auto itrf = rows_of({"--frame", "itrf", "--eop", late.path()});
    const auto gcrs = rows_of({"--frame", "gcrs", "--eop", late.path()});
    ASSERT_EQ(teme.size(), pef.size());
    ASSERT_EQ(itrf.size(), pef.size());
    ASSERT_EQ(gcrs.size(), pef.size());
    const auto radius = [](const std::vector<std::string>& row) {
        const double x = std::stod(row[5]), y = std::stod(row[6]), z = std::stod(row[7]);
        return std::sqrt(x * x + y * y + z * z);
    };
    for (std::size_t i = 0; i < pef.size(); ++i) {
        EXPECT_EQ(teme[i][7], pef[i][7]);  // z, to the last digit
        EXPECT_NEAR(radius(teme[i]), radius(pef[i]), 2e-6);
        EXPECT_NEAR(radius(gcrs[i]), radius(pef[i]), 2e-6);
        const double dx = std::stod(itrf[i][5]) - std::stod(pef[i][5]);
        const double dy = std::stod(itrf[i][6]) - std::stod(pef[i][6]);
        // 0.9 s of Earth rotation, 6.57e-5 rad, times the distance from the axis.
        const double axis = std::hypot(std::stod(pef[i][5]), std::stod(pef[i][6]));
        EXPECT_NEAR(std::hypot(dx, dy), axis * 0.9 * 7.292115e-5, 0.5) << i;
        EXPECT_EQ(itrf[i][7], pef[i][7]);  // no polar motion: z unchanged
    }
}

struct FrameRefusal {
    const char* what;
    std::vector<std::string> options;
    int exit_status;
    const char* message;
};

TEST(BatchFrames, RefusalsAndInstantsOutsideTheFile) {
    const ScratchFile catalogue(kCatalogue);
    const ScratchFile zeros(c04_days(0.0, 0.0, 0.0));
    const ScratchFile not_eop("# a file of other things\nhello\n");
    const std::vector<FrameRefusal> cases = {
        {"itrf without a file", {"--frame", "itrf"}, 2, "--frame itrf needs --eop FILE"},
        {"gcrs without a file", {"--frame", "gcrs"}, 2, "nothing is downloaded"},
        {"unknown frame", {"--frame", "j2000"}, 2, "expected pef, teme, itrf or gcrs"},
        {"geodetic in an inertial frame", {"--frame", "teme", "--geodetic"}, 2,
         "need an Earth-fixed frame"},
        {"look angles in gcrs", {"--frame", "gcrs", "--eop", zeros.path(), "--observer", "0,0,0"},
         2, "need an Earth-fixed frame"},
        {"a file that is no Earth orientation file", {"--frame", "itrf", "--eop", not_eop.path()},
         2, not_eop.path().c_str()},
        {"an instant after the file", {"--frame", "itrf", "--eop", zeros.path(), "--at",
                                        "2024-03-25T00:00Z"},
         1, "instants failed"},
    };
    for (const FrameRefusal& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> words = c.options;
        if (std::find(words.begin(), words.end(), "--at") == words.end()) {
            words.insert(words.end(), {"--at", "2024-03-15T12:00Z"});
        }
        words.push_back(catalogue.path());
        const ProgramRun run = run_batch(words);
        EXPECT_EQ(run.exit_status, c.exit_status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        if (c.exit_status == 2) {
            EXPECT_EQ(run.out, "");
        }
    }
    const ProgramRun outside = run_batch({"--frame", "itrf", "--eop", zeros.path(), "--at",
                                          "2024-03-25T00:00Z", catalogue.path()});
    for (const auto& row : csv_rows(outside.out)) {
        EXPECT_EQ(row.back(), "no Earth orientation data for this instant");
        EXPECT_EQ(row[5], "");
    }
}

}  // namespace
}  // namespace sgp4ecef::batch::testing
