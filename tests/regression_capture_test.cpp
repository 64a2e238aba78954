// The regression capture of this implementation (tests/data/regression_capture,
// written by scripts/regression-capture): the three exported functions fill
// exactly the captured bits for every element set of the tests over ±30 days
// and near each epoch, and the console program prints exactly the captured
// bytes. The capture is this program's own output, not reference values: it
// catches any change of a number, however small, that a refactoring was not
// meant to make.

#include "tests/support/regression_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "sgp4ecef.h"
#include "tests/support/element_sets.h"
#include "tests/support/exported_slots.h"
#include "tests/support/program_runner.h"

namespace sgp4ecef::testing {
namespace {

const std::vector<CapturedOrbit>& orbits() {
    static const std::vector<CapturedOrbit> captured = captured_orbits();
    return captured;
}

const std::vector<CapturedCall>& calls() {
    static const std::vector<CapturedCall> captured = captured_calls();
    return captured;
}

const CapturedOrbit& orbit_of(const CapturedCall& call) {
    for (const CapturedOrbit& orbit : orbits()) {
        if (orbit.line2.compare(2, 5, call.catalogue_number) == 0) return orbit;
    }
    throw std::runtime_error("no element set " + call.catalogue_number + " in orbits.tle");
}

ElementSet element_set_of(const CapturedCall& call) {
    const CapturedOrbit& orbit = orbit_of(call);
    return {orbit.name.c_str(), orbit.line1.c_str(), orbit.line2.c_str(), 0};
}

// Compares the slots a function filled with a call's capture. `failed`
// says what a failed instant's slot must hold. One message per call: the
// first differing instant, how many differ, and the largest position
// difference in metres.
enum class FailedSlot { kNaN, kMarker };

void expect_captured_slots(const CapturedCall& call, const std::vector<double>& slots,
                           FailedSlot failed, const char* face) {
    int differing = 0;
    double largest_metres = 0.0;
    std::string first;
    for (std::size_t i = 0; i < call.states.size(); ++i) {
        const CapturedState& captured = call.states[i];
        const double* got = slots.data() + i * kSlotDoubles;
        bool same = true;
        for (int j = 0; j < kSlotDoubles; ++j) {
            const std::uint64_t expected =
                captured.status == 0
                    ? captured.bits[j]
                    : (failed == FailedSlot::kNaN ? captured.bits[j] : bits_of(kMarker));
            same = same && bits_of(got[j]) == expected;
        }
        if (same) continue;
        ++differing;
        if (captured.status == 0) {
            const double dx = got[0] - double_of(captured.bits[0]);
            const double dy = got[1] - double_of(captured.bits[1]);
            const double dz = got[2] - double_of(captured.bits[2]);
            const double metres = std::sqrt(dx * dx + dy * dy + dz * dz);
            largest_metres =
                std::isnan(metres) || metres > largest_metres ? metres : largest_metres;
        }
        if (first.empty()) {
            char text[400];
            std::snprintf(
                text, sizeof text,
                "at %lld (status %d): x %.17g y %.17g z %.17g, captured %.17g %.17g %.17g",
                static_cast<long long>(captured.instant), captured.status, got[0], got[1], got[2],
                double_of(captured.bits[0]), double_of(captured.bits[1]),
                double_of(captured.bits[2]));
            first = text;
        }
    }
    EXPECT_EQ(differing, 0) << face << ", element set " << call.catalogue_number << " ("
                            << orbit_of(call).name << "): " << differing << " of "
                            << call.states.size() << " instants differ, the position by up to "
                            << largest_metres << " m; first " << first << kCaptureHint;
}

TEST(RegressionCapture, CoversEveryElementSetOfTheTests) {
    // A set added to tests/support/element_sets.h enters the capture when it
    // is regenerated.
    ASSERT_EQ(orbits().size(), std::size(kEveryElementSet)) << kCaptureHint;
    for (std::size_t i = 0; i < orbits().size(); ++i) {
        EXPECT_EQ(orbits()[i].name, kEveryElementSet[i].name) << kCaptureHint;
        EXPECT_EQ(orbits()[i].line1, kEveryElementSet[i].line1) << kCaptureHint;
        EXPECT_EQ(orbits()[i].line2, kEveryElementSet[i].line2) << kCaptureHint;
    }
    // Each set has its ±30-day series and its near-epoch instants.
    EXPECT_EQ(calls().size(), 2 * orbits().size());
}

TEST(RegressionCapture, StatesAtGivesTheCapturedStatusesAndBits) {
    for (const CapturedCall& call : calls()) {
        const CapturedOrbit& orbit = orbit_of(call);
        const std::vector<std::int64_t> times = call.instants();
        const auto count = static_cast<std::int32_t>(times.size());
        std::vector<double> slots = marked_slots(count);
        std::vector<std::int32_t> status(times.size(), -1);
        std::int32_t successes = 0;
        for (const CapturedState& s : call.states) successes += s.status == 0;
        EXPECT_EQ(sgp4ecef_states_at(orbit.line1.c_str(), orbit.line2.c_str(), times.data(), count,
                                     slots.data(), status.data()),
                  successes)
            << orbit.name;
        for (std::size_t i = 0; i < times.size(); ++i) {
            EXPECT_EQ(status[i], call.states[i].status)
                << orbit.name << " at " << times[i] << kCaptureHint;
        }
        expect_captured_slots(call, slots, FailedSlot::kNaN, "sgp4ecef_states_at");
    }
}

TEST(RegressionCapture, GenerateXYZByTimesFillsTheCapturedSlots) {
    for (const CapturedCall& call : calls()) {
        const std::vector<double> slots = times_slots(element_set_of(call), call.instants());
        expect_captured_slots(call, slots, FailedSlot::kMarker, "GenerateXYZByTimes");
    }
}

TEST(RegressionCapture, GenerateXYZByPeriodFillsTheCapturedSlots) {
    int series = 0;
    for (const CapturedCall& call : calls()) {
        if (!call.period) continue;
        ++series;
        const auto count = static_cast<std::int32_t>(call.states.size());
        const std::vector<double> slots =
            period_slots(element_set_of(call), call.start, call.step, count);
        expect_captured_slots(call, slots, FailedSlot::kMarker, "GenerateXYZByPeriod");
    }
    EXPECT_EQ(series, static_cast<int>(orbits().size()));
}

#ifdef SGP4ECEF_CAN_SPAWN
TEST(RegressionCapture, ConsolePrintsTheCapturedBytes) {
    const std::vector<CapturedRun> runs = captured_runs("console.txt");
    EXPECT_GE(runs.size(), 2 * orbits().size());
    for (const CapturedRun& captured : runs) {
        std::vector<std::string> argv = {"sgp4ecef"};
        argv.insert(argv.end(), captured.words.begin(), captured.words.end());
        const ProgramRun run = run_program(argv);
        ASSERT_TRUE(run.started);
        std::string what = "sgp4ecef";
        for (const std::string& word : captured.words) what += " '" + word + "'";
        EXPECT_EQ(run.exit_status, captured.exit_status) << what;
        EXPECT_EQ(run.out, captured.out) << what << kCaptureHint;
        EXPECT_EQ(run.err, captured.err) << what;
    }
}
#endif

}  // namespace
}  // namespace sgp4ecef::testing
