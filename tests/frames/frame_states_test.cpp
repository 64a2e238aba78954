// states_in_frame over many instants is state_in_frame one instant at a
// time: the same statuses, the same numbers bit for bit, and the record left
// with the working fields of the last single evaluation, in every frame,
// with the orientations computed inside or shared (as the batch program
// shares them among the sets), across the rounds in which the instants are
// propagated together.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "frames/earth_orientation_reader.h"
#include "frames/frame_state.h"
#include "propagation/propagator.h"
#include "tests/frames/eop_fixtures.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef::frames {
namespace {

using sgp4ecef::testing::ElementSet;

// Earth orientation from 2024-03-13 to 2024-03-17, the pole off the axis.
EarthOrientationTable five_days() {
    std::string text = fixtures::kC04Header;
    for (int day = 0; day < 5; ++day) {
        text += fixtures::c04_line(2024, 3, 13 + day, 60382 + day, 0.02 + 0.001 * day,
                                   0.3 - 0.002 * day, -0.01 - 0.0005 * day);
    }
    EarthOrientationTable table;
    EarthOrientationReadError error;
    EXPECT_TRUE(read_earth_orientation(text, table, error)) << error.message;
    return table;
}

// 300 instants within four days of the epoch, out of order, some without
// Earth orientation data (the last that can be evaluated among them, so
// that an instant propagated without need shows in the record); failures of
// the instant itself (outside the calendar, a fraction out of range) on both
// sides of the round boundaries at 128 and 256.
std::vector<Instant> instants_around(const ElementSet& set) {
    constexpr std::size_t kCount = 300;
    std::vector<Instant> out;
    for (std::size_t i = 0; i < kCount; ++i) {
        const auto shuffled = static_cast<std::int64_t>((i * 7919) % kCount) - 150;
        out.push_back({set.epoch + shuffled * 2203, static_cast<double>(i % 4) * 0.25});
    }
    for (const std::size_t i : {std::size_t{0}, std::size_t{127}, std::size_t{256}, std::size_t{299}}) {
        out[i].seconds = std::numeric_limits<std::int64_t>::max();
    }
    out[128].fraction = 1.0;
    out[255].fraction = std::nan("");
    out[298].seconds = set.epoch + 10 * 86400;  // the last one evaluable: no orientation data
    return out;
}

bool same_double(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The fields an evaluation writes into the record.
void expect_same_working_fields(const SatelliteRecord& a, const SatelliteRecord& b,
                                const std::string& what) {
    EXPECT_EQ(a.error_code, b.error_code) << what;
    const double SatelliteRecord::*const fields[] = {
        &SatelliteRecord::last_time, &SatelliteRecord::atime, &SatelliteRecord::xli,
        &SatelliteRecord::xni, &SatelliteRecord::cur_sma, &SatelliteRecord::cur_ecc,
        &SatelliteRecord::cur_incl, &SatelliteRecord::cur_raan, &SatelliteRecord::cur_argp,
        &SatelliteRecord::cur_mean_anomaly, &SatelliteRecord::cur_mean_motion,
        &SatelliteRecord::aycof, &SatelliteRecord::xlcof, &SatelliteRecord::x3thm1,
        &SatelliteRecord::x1mth2, &SatelliteRecord::x7thm1};
    for (const auto field : fields) {
        EXPECT_TRUE(same_double(a.*field, b.*field)) << what << ": " << a.*field << " against "
                                                     << b.*field;
    }
}

TEST(FrameStates, ManyInstantsAreStateInFrameOneAtATime) {
    const EarthOrientationTable table = five_days();
    EarthOrientationInput input;
    input.table = &table;
    // Near-Earth, decaying (failures), and both resonances of deep space.
    const ElementSet* const sets[] = {&sgp4ecef::testing::kLowOrbit,
                                      &sgp4ecef::testing::kDecayingLowPerigee,
                                      &sgp4ecef::testing::kGeostationary,
                                      &sgp4ecef::testing::kEccentric12Hour};
    for (const Frame frame : {Frame::kPef, Frame::kTeme, Frame::kItrf, Frame::kGcrs}) {
        for (const ElementSet* set : sets) {
            const std::vector<Instant> instants = instants_around(*set);
            const std::size_t n = instants.size();
            std::vector<InstantOrientation> orientations(n);
            std::vector<EvaluationStatus> oriented(n);
            for (std::size_t i = 0; i < n; ++i) {
                oriented[i] = orient_instant(frame, instants[i], input, orientations[i]);
            }
            sgp4ecef::testing::LineBuffers lines(*set);
            SatelliteRecord initial;
            read_elements(lines.line1, lines.line2, initial);
            for (const bool shared : {false, true}) {
                const std::string what = std::string(frame_name(frame)) + ", " + set->name +
                                         (shared ? ", shared orientations" : "");
                SatelliteRecord one = initial;
                std::vector<EarthFixedState> expected(n);
                std::vector<EvaluationStatus> expected_status(n);
                for (std::size_t i = 0; i < n; ++i) {
                    if (shared && frame != Frame::kPef && oriented[i] != EvaluationStatus::kSuccess) {
                        expected[i].success = false;
                        expected_status[i] = oriented[i];
                        continue;
                    }
                    expected[i] = state_in_frame(one, instants[i], frame, input,
                                                 shared ? &orientations[i] : nullptr,
                                                 expected_status[i]);
                }

                SatelliteRecord many = initial;
                std::vector<EarthFixedState> got(n);
                std::vector<EvaluationStatus> got_status(n);
                states_in_frame(many, instants.data(), n, frame, input,
                                shared ? orientations.data() : nullptr,
                                shared ? oriented.data() : nullptr, got.data(), got_status.data());

                int good = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    ASSERT_EQ(got_status[i], expected_status[i]) << what << ", instant " << i;
                    ASSERT_EQ(got[i].success, expected[i].success) << what << ", instant " << i;
                    if (!got[i].success) continue;
                    ++good;
                    const double g[] = {got[i].x, got[i].y, got[i].z,
                                        got[i].vx, got[i].vy, got[i].vz};
                    const double e[] = {expected[i].x, expected[i].y, expected[i].z,
                                        expected[i].vx, expected[i].vy, expected[i].vz};
                    for (int k = 0; k < 6; ++k) {
                        ASSERT_TRUE(same_double(g[k], e[k])) << what << ", instant " << i;
                    }
                }
                EXPECT_GT(good, 50) << what;
                expect_same_working_fields(many, one, what);
            }
        }
    }
}

}  // namespace
}  // namespace sgp4ecef::frames
