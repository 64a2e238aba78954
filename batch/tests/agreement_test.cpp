// The numbers x..vz of every row equal, as text, what the console program
// prints for the same element lines and instant.

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <sstream>

#include "batch/tests/batch_test_support.h"

namespace sgp4ecef::batch::testing {
namespace {

using sgp4ecef::testing::ElementSet;

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(BatchAgreement, EveryRowCarriesTheConsoleProgramsText) {
    // The bundled examples, and samples of the kinds of orbit the theory
    // treats differently (deep space with and without resonance, an epoch
    // before 1970, a set that decays: its failed rows have no numbers).
    std::string catalogue_text = file_text(SGP4ECEF_SOURCE_DIR "/examples/low_orbit.tle") +
                                 file_text(SGP4ECEF_SOURCE_DIR "/examples/geostationary.tle");
    for (const ElementSet& set : {sgp4ecef::testing::kEccentric12Hour, sgp4ecef::testing::kNavigation12Hour,
                                  sgp4ecef::testing::kEpoch1965, sgp4ecef::testing::kDecayingLowPerigee}) {
        // The rows are split at every comma: names without one.
        std::string name = set.name;
        std::replace(name.begin(), name.end(), ',', ' ');
        catalogue_text += three_lines(name, set);
    }
    const ScratchFile catalogue(catalogue_text);
    // Instants on both sides of the epochs, far from them, and odd seconds.
    const ProgramRun run = run_batch({"--from", "2024-03-14T23:17:31Z", "--to", "2024-03-16T02:00Z",
                                      "--step", "2h", "--at", "@100000", "--at", "2031-07-04T05:06:07Z",
                                      "--threads", "4", catalogue.path()});
    ASSERT_EQ(run.exit_status, 1) << "the decaying set fails: " << run.err;

    // Each set's lines, in catalogue order.
    std::vector<std::string> lines = split(catalogue_text, '\n');
    std::vector<std::pair<std::string, std::string>> sets;
    for (const std::string& line : lines) {
        if (line.rfind("1 ", 0) == 0) {
            sets.emplace_back(line, "");
        } else if (line.rfind("2 ", 0) == 0) {
            sets.back().second = line;
        }
    }
    const auto rows = csv_rows(run.out);
    const std::size_t per_set = rows.size() / sets.size();
    ASSERT_EQ(rows.size(), per_set * sets.size());
    int compared = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        ASSERT_EQ(row.size(), 12u);
        const auto& [line1, line2] = sets[r / per_set];
        const ProgramRun console = run_console({"-a", line1, "-b", line2, "-t", row[4]});
        if (row[11] != "ok") {
            EXPECT_EQ(row[5], "");
            continue;
        }
        // catalogue,epoch,instant,x,y,z,vx,vy,vz: compare the last six.
        const std::vector<std::string> fields = split(console.out, ',');
        ASSERT_EQ(fields.size(), 9u) << console.out << " for " << row[4];
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(row[5 + k], fields[3 + k]) << "set " << r / per_set << " at " << row[3];
        }
        EXPECT_EQ(row[0], fields[0]);
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

}  // namespace
}  // namespace sgp4ecef::batch::testing
