// The regression capture of sgp4ecef-batch (tests/data/regression_capture/
// batch.txt, written by scripts/regression-capture): the program prints
// exactly the captured CSV and JSON Lines rows and messages for every element
// set of the tests. The capture is this program's own output, not reference
// values: it catches any change of a row that a refactoring was not meant to
// make.

#include "tests/support/regression_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/tests/batch_test_support.h"

namespace sgp4ecef::batch::testing {
namespace {

using sgp4ecef::testing::capture_path;
using sgp4ecef::testing::CapturedRun;
using sgp4ecef::testing::kCaptureHint;
using sgp4ecef::testing::replaced;

TEST(BatchRegressionCapture, PrintsTheCapturedRowsAndMessages) {
    const std::string catalogue = capture_path("orbits.tle");
    const std::vector<CapturedRun> runs = sgp4ecef::testing::captured_runs("batch.txt");
    ASSERT_GE(runs.size(), 2u);
    for (const CapturedRun& captured : runs) {
        std::vector<std::string> words;
        std::string what = "sgp4ecef-batch";
        for (const std::string& word : captured.words) {
            words.push_back(replaced(word, "{catalogue}", catalogue));
            what += " " + word;
        }
        const ProgramRun run = run_batch(words);
        ASSERT_TRUE(run.started) << what;
        EXPECT_EQ(run.exit_status, captured.exit_status) << what;
        EXPECT_EQ(run.out, captured.out) << what << kCaptureHint;
        EXPECT_EQ(replaced(run.err, catalogue, "{catalogue}"), captured.err)
            << what << kCaptureHint;
    }
}

}  // namespace
}  // namespace sgp4ecef::batch::testing
