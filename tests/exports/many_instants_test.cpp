// The exported functions evaluate their instants a block at a time; each
// slot and status must still be what one evaluation at a time gives on one
// record in index order (earth_fixed_state_at, frames::state_in_frame). The
// counts lie around the block size (256) and the failing instants on and
// beside the block boundaries, for every kind of orbit the evaluation treats
// differently, in every frame.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "earth_fixed/earth_fixed_state.h"
#include "earth_fixed/utc_calendar.h"
#include "exports/mean_elements_copy.h"
#include "exports/period_instant.h"
#include "exports/state_slot.h"
#include "propagation/mean_elements.h"
#include "propagation/propagator.h"
#include "sgp4ecef.h"
#include "tests/support/element_sets.h"
#include "tests/support/exported_slots.h"

#if SGP4ECEF_TEST_FRAME_EXPORTS
#include "frames/earth_orientation_reader.h"
#include "frames/frame_state.h"
#include "tests/frames/eop_fixtures.h"
#endif

namespace {

using namespace sgp4ecef::testing;

constexpr std::int32_t kStatusMarker = -12345;

// Near-Earth, decaying within hours (failures from then on), and both
// resonances of deep space, whose integrator keeps state in the record.
const ElementSet* const kSets[] = {&kLowOrbit, &kDecayingLowPerigee, &kGeostationary,
                                   &kEccentric12Hour};

// Around the block size, and a count that spans three blocks.
constexpr std::int32_t kCounts[] = {255, 256, 257, 600};

// Instants within four days of the epoch, out of order (the resonance
// integrator runs on from its last step or starts again from the epoch), and
// instants outside the calendar on both sides of every block boundary and at
// the ends; the fraction of a second varies and is out of range at some
// boundaries.
struct Instants {
    std::vector<std::int64_t> seconds;
    std::vector<double> fractions;
};

Instants instants_for(const ElementSet& set, std::int32_t count) {
    Instants out;
    const auto n = static_cast<std::size_t>(count);
    for (std::size_t i = 0; i < n; ++i) {
        const auto shuffled = static_cast<std::int64_t>((i * 7919) % n) - count / 2;
        out.seconds.push_back(set.epoch + shuffled * 1103);
        out.fractions.push_back(static_cast<double>(i % 5) * 0.2);
    }
    for (const std::size_t i : {std::size_t{0}, std::size_t{127}, std::size_t{255}, n - 1}) {
        if (i < n) out.seconds[i] = std::numeric_limits<std::int64_t>::min() + 1;
    }
    for (const std::size_t i : {std::size_t{128}, std::size_t{256}}) {
        if (i < n) out.fractions[i] = i == 256 ? 1.0 : std::nan("");
    }
    return out;
}

struct Slots {
    std::int32_t returned = 0;
    std::vector<double> slots;
    std::vector<std::int32_t> status;
};

Slots marked(std::int32_t count) {
    return {0, marked_slots(count), std::vector<std::int32_t>(static_cast<std::size_t>(count),
                                                              kStatusMarker)};
}

// One evaluation at a time, written as the functions that explain themselves
// write a slot.
template <typename Evaluate>
Slots one_at_a_time(std::int32_t count, Evaluate evaluate) {
    Slots expected = marked(count);
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        sgp4ecef::EvaluationStatus reason{};
        const sgp4ecef::EarthFixedState state = evaluate(i, reason);
        if (sgp4ecef::write_slot_and_status(state, reason, expected.slots.data(),
                                            expected.status.data(), i)) {
            ++expected.returned;
        }
    }
    return expected;
}

void expect_same(const Slots& got, const Slots& expected, const std::string& what) {
    EXPECT_EQ(got.returned, expected.returned) << what;
    EXPECT_EQ(got.status, expected.status) << what;
    for (int i = 0; i < static_cast<int>(got.status.size()); ++i) {
        if (!same_slot(got.slots, i, expected.slots, i)) {
            ADD_FAILURE() << what << ": slot " << i << " differs";
            return;
        }
    }
}

std::string case_name(const ElementSet& set, std::int32_t count, const char* face) {
    return std::string(face) + ", " + set.name + ", " + std::to_string(count) + " instants";
}

// The record a mean-elements function makes from the lines.
sgp4ecef::SatelliteRecord record_of_mean_elements(const sgp4ecef_mean_elements& elements) {
    sgp4ecef::MeanElements e;
    sgp4ecef::copy_mean_elements(elements, e);
    sgp4ecef::SatelliteRecord record;
    sgp4ecef::initialise_from_mean_elements(e, record);
    return record;
}

TEST(ManyInstants, StatesAtAndGenerateXyzByTimesAreOneEvaluationAtATime) {
    for (const ElementSet* set : kSets) {
        for (const std::int32_t count : kCounts) {
            const Instants instants = instants_for(*set, count);
            LineBuffers lines(*set);
            sgp4ecef::SatelliteRecord record;
            sgp4ecef::read_elements(lines.line1, lines.line2, record);
            const Slots expected = one_at_a_time(count, [&](std::size_t i, auto& reason) {
                return sgp4ecef::earth_fixed_state_at(record, instants.seconds[i], reason);
            });

            Slots got = marked(count);
            got.returned = sgp4ecef_states_at(set->line1, set->line2, instants.seconds.data(),
                                              count, got.slots.data(), got.status.data());
            expect_same(got, expected, case_name(*set, count, "sgp4ecef_states_at"));

            // GenerateXYZByTimes writes the good slots and leaves the others.
            LineBuffers copy(*set);
            std::vector<double> slots = marked_slots(count);
            GenerateXYZByTimes(copy.line1, copy.line2, instants.seconds.data(), count,
                               slots.data());
            for (int i = 0; i < count; ++i) {
                const bool good = expected.status[static_cast<std::size_t>(i)] == 0;
                EXPECT_TRUE(good ? same_slot(slots, i, expected.slots, i) : slot_is_marked(slots, i))
                    << case_name(*set, count, "GenerateXYZByTimes") << ": slot " << i;
            }
        }
    }
}

TEST(ManyInstants, GenerateXyzByPeriodIsOneEvaluationAtATime) {
    struct PeriodCase {
        const char* what;
        const ElementSet* set;
        std::int64_t start;
        std::int32_t step;
    };
    const PeriodCase cases[] = {
        // Decays about five hours after the epoch: near slot 256 at 70 s.
        {"decay near a block boundary", &kDecayingLowPerigee, kDecayingLowPerigee.epoch, 70},
        // Backwards through the half-day resonance's steps.
        {"half-day resonance backwards", &kEccentric12Hour, kEccentric12Hour.epoch, -1800},
        // The last instant of the calendar at slot 255; slot 256 on is outside.
        {"end of the calendar at slot 255", &kLowOrbit, sgp4ecef::kLatestUnixTime - 255 * 600,
         600},
        // Slots from 101 on do not exist (the sum overflows): left alone.
        {"instants that do not exist", &kLowOrbit, std::numeric_limits<std::int64_t>::max() - 100,
         1},
    };
    for (const PeriodCase& c : cases) {
        for (const std::int32_t count : kCounts) {
            LineBuffers lines(*c.set);
            sgp4ecef::SatelliteRecord record;
            sgp4ecef::read_elements(lines.line1, lines.line2, record);
            std::vector<double> expected = marked_slots(count);
            for (std::int32_t i = 0; i < count; ++i) {
                std::int64_t instant = 0;
                if (!sgp4ecef::period_instant(c.start, c.step, i, instant)) continue;
                const sgp4ecef::EarthFixedState state =
                    sgp4ecef::earth_fixed_state_at(record, instant);
                if (state.success) {
                    sgp4ecef::write_slot(state, expected.data(), static_cast<std::size_t>(i));
                }
            }
            LineBuffers copy(*c.set);
            std::vector<double> slots = marked_slots(count);
            GenerateXYZByPeriod(copy.line1, copy.line2, c.start, c.step, count, slots.data());
            EXPECT_TRUE(same_bytes(slots, expected)) << c.what << ", " << count << " instants";
        }
    }
}

TEST(ManyInstants, ElementsStatesAtIsOneEvaluationAtATime) {
    for (const ElementSet* set : kSets) {
        sgp4ecef_mean_elements elements{};
        ASSERT_GE(sgp4ecef_elements_from_lines(set->line1, set->line2, &elements, nullptr, 0), 0);
        for (const std::int32_t count : kCounts) {
            const Instants instants = instants_for(*set, count);
            for (const bool with_fractions : {true, false}) {
                sgp4ecef::SatelliteRecord record = record_of_mean_elements(elements);
                const Slots expected = one_at_a_time(count, [&](std::size_t i, auto& reason) {
                    const sgp4ecef::Instant instant{
                        instants.seconds[i], with_fractions ? instants.fractions[i] : 0.0};
                    return sgp4ecef::earth_fixed_state_at(record, instant, reason);
                });
                Slots got = marked(count);
                got.returned = sgp4ecef_elements_states_at(
                    &elements, instants.seconds.data(),
                    with_fractions ? instants.fractions.data() : nullptr, count,
                    got.slots.data(), got.status.data());
                expect_same(got, expected,
                            case_name(*set, count, with_fractions ? "elements, fractions"
                                                                  : "elements, whole seconds"));
            }
        }
    }
}

#if SGP4ECEF_TEST_FRAME_EXPORTS
// Earth orientation from 2024-03-13 to 2024-03-17, the pole off the axis:
// the instants before and after it have none.
std::string eop_text() {
    std::string text = sgp4ecef::frames::fixtures::kC04Header;
    for (int day = 0; day < 5; ++day) {
        text += sgp4ecef::frames::fixtures::c04_line(2024, 3, 13 + day, 60382 + day,
                                                     0.02 + 0.001 * day, 0.3 - 0.002 * day,
                                                     -0.01 - 0.0005 * day);
    }
    return text;
}

TEST(ManyInstants, ElementsStatesInFrameIsOneEvaluationAtATime) {
    namespace frames = sgp4ecef::frames;
    const std::string text = eop_text();
    char error[200];
    sgp4ecef_earth_orientation* data = sgp4ecef_earth_orientation_read(
        text.data(), static_cast<std::int64_t>(text.size()), error, sizeof error);
    ASSERT_NE(data, nullptr) << error;
    frames::EarthOrientationTable table;
    frames::EarthOrientationReadError failure;
    ASSERT_TRUE(frames::read_earth_orientation(text, table, failure));
    frames::EarthOrientationInput input;
    input.table = &table;
    input.options.accept_predicted = true;

    for (const frames::Frame frame :
         {frames::Frame::kPef, frames::Frame::kTeme, frames::Frame::kItrf, frames::Frame::kGcrs}) {
        for (const ElementSet* set : kSets) {
            sgp4ecef_mean_elements elements{};
            ASSERT_GE(sgp4ecef_elements_from_lines(set->line1, set->line2, &elements, nullptr, 0),
                      0);
            for (const std::int32_t count : kCounts) {
                const Instants instants = instants_for(*set, count);
                sgp4ecef::SatelliteRecord record = record_of_mean_elements(elements);
                const Slots expected = one_at_a_time(count, [&](std::size_t i, auto& reason) {
                    const sgp4ecef::Instant instant{instants.seconds[i], instants.fractions[i]};
                    return frames::state_in_frame(record, instant, frame, input, nullptr, reason);
                });
                Slots got = marked(count);
                got.returned = sgp4ecef_elements_states_in_frame(
                    &elements, instants.seconds.data(), instants.fractions.data(), count,
                    static_cast<std::int32_t>(frame), data, 1, got.slots.data(),
                    got.status.data());
                expect_same(got, expected,
                            case_name(*set, count, std::string(frames::frame_name(frame)).c_str()));
            }
        }
    }
    sgp4ecef_earth_orientation_free(data);
}

// The span of the data: a C04 series is measured to its end; a finals file
// with predictions says where they start; NULL is refused.
TEST(ManyInstants, EarthOrientationSpanNamesTheFirstLastAndLastMeasuredDays) {
    namespace fixtures = sgp4ecef::frames::fixtures;
    std::string finals;
    for (int d = 0; d < 5; ++d) {
        const char flag = d <= 1 ? 'I' : 'P';
        finals += fixtures::finals_line({24, 3, 13 + d, 60382 + d, flag, 0.01, 0.3, flag, -0.01});
    }
    struct Case {
        const char* what;
        std::string text;
        std::int32_t first, last, last_measured;
    };
    const Case kCases[] = {
        {"C04", eop_text(), 60382, 60386, 60386},
        {"finals with predictions", finals, 60382, 60386, 60383},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        char error[200];
        sgp4ecef_earth_orientation* data = sgp4ecef_earth_orientation_read(
            c.text.data(), static_cast<std::int64_t>(c.text.size()), error, sizeof error);
        ASSERT_NE(data, nullptr) << error;
        std::int32_t first = 0, last = 0, last_measured = 0;
        ASSERT_EQ(sgp4ecef_earth_orientation_span(data, &first, &last, &last_measured), 0);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(last_measured, c.last_measured);
        EXPECT_EQ(sgp4ecef_earth_orientation_span(data, &first, nullptr, &last_measured),
                  SGP4ECEF_REFUSED);
        sgp4ecef_earth_orientation_free(data);
    }
    std::int32_t a = 0, b = 0, c = 0;
    EXPECT_EQ(sgp4ecef_earth_orientation_span(nullptr, &a, &b, &c), SGP4ECEF_REFUSED);
}
#endif

}  // namespace
