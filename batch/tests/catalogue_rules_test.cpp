// The catalogue rules as the program applies them, from the case table every
// face runs (tests/data/catalogue_cases.tsv): the rows' catalog_number and
// object_id columns whatever the source, the sets refused with their lines,
// and --select.

#include <gtest/gtest.h>

#include "batch/tests/batch_test_support.h"
#include "tests/support/catalogue_cases.h"

namespace sgp4ecef::batch::testing {
namespace {

namespace cases = sgp4ecef::testing;

constexpr const char* kNoon = "2024-03-15T12:00:00Z";

// Each identity case holds a name, an escaped catalogue, the expected rows as " | "-separated
// entries and the expected refusals. The run must print exactly those catalogue numbers and object
// ids, in order.
TEST(BatchCatalogueRules, RowsPrintOneIdentityWhateverTheSource) {
    const cases::CaseTable table = cases::read_cases();
    ASSERT_GE(table.identity.size(), 8u);
    for (const std::vector<std::string>& c : table.identity) {
        const ScratchFile file(cases::unescaped(c[1], table.sets));
        const ProgramRun run = run_batch({"--at", kNoon, "--object-id", file.path()});
        std::vector<std::string> got;
        for (const std::vector<std::string>& row : csv_rows(run.out)) {
            ASSERT_GE(row.size(), 3u) << c[0];
            // An empty object_id column is written as "-" so it compares with the case table's
            // form.
            got.push_back(row[0] + " " + (row[2].empty() ? "-" : row[2]));
        }
        std::vector<std::string> want;
        for (const std::string& entry : cases::split(c[2], " | ")) {
            const std::vector<std::string> parts = cases::split(entry, " ");
            // Fields 1 and 2 of each expected entry are the catalogue number and the object id.
            want.push_back(parts[1] + " " + parts[2]);
        }
        EXPECT_EQ(got, want) << c[0] << "\n" << run.err;
        const std::vector<std::string> refused = cases::split(c[3], " | ");
        for (const std::string& finding : refused) {
            // A refusal starts with its line number, and standard error must name it as
            // "path:line: ".
            const std::string line = cases::split(finding, " ")[0];
            EXPECT_NE(run.err.find(file.path() + ":" + line + ": "), std::string::npos)
                << c[0] << "\n" << run.err;
        }
        // Any refusal makes the exit status 1.
        EXPECT_EQ(run.exit_status, refused.empty() ? 0 : 1) << c[0] << "\n" << run.err;
    }
}

// Each selection case gives the --select items, a catalogue number, a name and whether the set is
// selected. The set travels as one OMM CSV message, so both identity fields come from the case.
TEST(BatchCatalogueRules, SelectFollowsTheSelectionRule) {
    const cases::CaseTable table = cases::read_cases();
    ASSERT_GE(table.selection.size(), 15u);
    for (const std::vector<std::string>& c : table.selection) {
        // One message with the case's number and name.
        const ScratchFile file(
            "NORAD_CAT_ID,OBJECT_NAME,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
            "ARG_OF_PERICENTER,MEAN_ANOMALY,BSTAR\n" +
            c[2] + "," + c[3] + ",2024-03-15T12:00:00,15.5,0.0005,51.64,120,90,270,0.00018\n");
        std::vector<std::string> arguments = {"--at", kNoon};
        for (const std::string& item : cases::split(c[1], " | ")) {
            arguments.push_back("--select");
            arguments.push_back(cases::unescaped(item, {}));
        }
        arguments.push_back(file.path());
        const ProgramRun run = run_batch(arguments);
        // "yes" means the one message yields exactly one row at noon; anything else means none.
        EXPECT_EQ(csv_rows(run.out).size(), c[4] == "yes" ? 1u : 0u) << c[0] << "\n" << run.err;
    }
}

}  // namespace
}  // namespace sgp4ecef::batch::testing
