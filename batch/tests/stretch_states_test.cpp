// A set's stretch of instants is evaluated a block at a time; its rows must
// be, byte for byte, the rows of its instants evaluated one by one, with the
// frame's orientations shared among the sets or not, across the blocks, with
// failing instants and instants without Earth orientation data among them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/formats/row_format.h"
#include "batch/parallel_run.h"
#include "frames/earth_orientation.h"
#include "propagation/propagator.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef::batch {
namespace {

using sgp4ecef::testing::ElementSet;

SetToRun set_from(const ElementSet& elements) {
    SetToRun set{{}, std::string(elements.line1).substr(2, 5), elements.name, "test:1",
                 elements.name, ""};
    std::string line1 = elements.line1;
    std::string line2 = elements.line2;
    read_mean_elements(line1.data(), line2.data(), set.elements);
    return set;
}

// Daily Earth orientation from 2024-03-13 to 2024-03-16, the pole off the axis.
frames::EarthOrientationTable four_days() {
    std::vector<frames::EarthOrientationEntry> entries;
    for (int i = 0; i < 4; ++i) {
        entries.push_back({60382 + i, -0.01 - 0.0005 * i, 0.02 + 0.001 * i, 0.3 - 0.002 * i,
                           false, frames::EarthOrientationSource::kC04, i + 1});
    }
    return frames::EarthOrientationTable(std::move(entries));
}

// 600 instants 17 min 13.25 s apart from 2024-03-12, across the table's
// span, with one outside the calendar on each side of the first block
// boundary (255, 256) and at the end.
std::vector<UnixTime> stretch() {
    std::vector<UnixTime> instants;
    for (std::int64_t i = 0; i < 600; ++i) {
        instants.push_back({1710201600 + 1033 * i, static_cast<std::uint32_t>(i % 4) * 250000000});
    }
    for (const std::size_t i : {std::size_t{255}, std::size_t{256}, std::size_t{599}}) {
        instants[i] = {32535291599 + 1, 0};
    }
    return instants;
}

TEST(BatchStretch, RowsAreThoseOfTheInstantsEvaluatedOneByOne) {
    const frames::EarthOrientationTable table = four_days();
    const std::vector<UnixTime> instants = stretch();
    // Near-Earth, failing some hours after its epoch, and a resonant deep-space orbit.
    const ElementSet* const sets[] = {&sgp4ecef::testing::kLowOrbit,
                                      &sgp4ecef::testing::kDecayingLowPerigee,
                                      &sgp4ecef::testing::kEccentric12Hour};
    for (const frames::Frame frame : {frames::Frame::kPef, frames::Frame::kTeme,
                                      frames::Frame::kItrf, frames::Frame::kGcrs}) {
        RunSettings settings;
        settings.format = find_row_format("csv");
        settings.frame = frame;
        settings.earth_orientation.table = &table;
        const InstantOrientations shared = orient_instants(settings, instants.data(), instants.size());
        for (const ElementSet* elements : sets) {
            const SetToRun set = set_from(*elements);
            const std::string what = std::string(frames::frame_name(frame)) + ", " + elements->name;
            std::string rows;
            std::string messages;
            RunTotals totals;
            evaluate_set(set, instants.data(), instants.size(), settings, false, instants.front(),
                         instants.back(), rows, messages, totals, &shared);

            std::string one_by_one;
            RunTotals one_by_one_totals;
            for (const UnixTime& instant : instants) {
                evaluate_set(set, &instant, 1, settings, false, instants.front(), instants.back(),
                             one_by_one, messages, one_by_one_totals);
            }
            EXPECT_EQ(rows, one_by_one) << what;
            EXPECT_EQ(totals.rows, instants.size()) << what;
            EXPECT_EQ(totals.failed_instants, one_by_one_totals.failed_instants) << what;
            EXPECT_GE(totals.failed_instants, 3u) << what;  // the calendar's three at least
        }
    }
}

}  // namespace
}  // namespace sgp4ecef::batch
