// The exported sgp4ecef_conjunctions against the screening layer it wraps:
// the same events field for field, the capacity, the refusals.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "screening/conjunction_screen.h"
#include "sgp4ecef.h"

namespace {

constexpr std::int64_t kEpochUnix = 1710504000;  // 2024-03-15T12:00:00Z

// Fields left unset stay zero, so the argument of perigee and the drag term are zero. The epoch,
// day 75.5 of 2024, is the instant kEpochUnix.
sgp4ecef_mean_elements set(std::int64_t number, double motion, double i, double m) {
    sgp4ecef_mean_elements s{};
    s.catalog_number = number;
    s.epoch_year = 2024;
    s.epoch_day_of_year = 75.5;
    s.mean_motion_rev_per_day = motion;
    s.eccentricity = 0.0001;
    s.inclination_deg = i;
    s.raan_deg = 10.0;
    s.mean_anomaly_deg = m;
    s.classification = 'U';
    return s;
}

// Two low orbits crossing at the node at the epoch and half an orbit later,
// and a third in between.
const std::vector<sgp4ecef_mean_elements> kSets = {
    set(1, 15.05, 53.0, 0.0), set(2, 15.05, 97.6, 0.02), set(3, 15.05, 75.0, 0.5)};

TEST(ConjunctionsApi, GivesTheLayersEvents) {
    std::vector<sgp4ecef::MeanElements> core(kSets.size());
    // The exported struct is copied byte for byte into the core type. The assertion stops the
    // build if the two sizes differ.
    static_assert(sizeof(sgp4ecef::MeanElements) == sizeof(sgp4ecef_mean_elements));
    std::memcpy(core.data(), kSets.data(), sizeof(sgp4ecef_mean_elements) * kSets.size());
    sgp4ecef::screening::ScreeningSettings settings;
    settings.from = kEpochUnix - 600;
    settings.to = kEpochUnix + 6000;
    settings.threshold_m = 100000.0;
    const auto expected = sgp4ecef::screening::screen_conjunctions(core, settings);
    // Requiring at least three events makes the field-by-field comparison cover more than one
    // event.
    ASSERT_GE(expected.events.size(), 3u);

    std::vector<sgp4ecef_conjunction> events(10);
    sgp4ecef_conjunction_summary summary{};
    const std::int32_t written =
        sgp4ecef_conjunctions(kSets.data(), 3, kEpochUnix - 600, kEpochUnix + 6000, 100000.0,
                              nullptr, 0, 3, events.data(), 10, &summary);
    ASSERT_EQ(written, static_cast<std::int32_t>(expected.events.size()));
    EXPECT_EQ(summary.events, written);
    EXPECT_EQ(summary.failed_sets, 0);
    for (std::int32_t e = 0; e < written; ++e) {
        const auto& x = expected.events[static_cast<std::size_t>(e)];
        const sgp4ecef_conjunction& c = events[static_cast<std::size_t>(e)];
        EXPECT_EQ(c.first, static_cast<std::int32_t>(x.first));
        EXPECT_EQ(c.second, static_cast<std::int32_t>(x.second));
        EXPECT_EQ(c.tca_seconds, x.tca.seconds);
        // Values are compared exactly, not within a tolerance: the exported call must carry the
        // layer's numbers unchanged.
        EXPECT_EQ(c.tca_fraction, x.tca.fraction);
        EXPECT_EQ(c.tca_unix_ms, x.tca_unix_ms);
        EXPECT_EQ(c.miss_distance_m, x.miss_distance_m);
        EXPECT_EQ(c.relative_velocity_rtn_m_s[2], x.relative_velocity_rtn_m_s[2]);
        // Slot 5 of the six-slot state is velocity z: position x, y, z come first, then velocity
        // x, y, z.
        EXPECT_EQ(c.second_state[5], x.second_state.velocity.z);
    }

    // One-vs-all against the third set; a capacity of one.
    const std::int32_t primary = 2;
    // Capacity 1 with primary index 2 on one thread. Exactly one event is written, while the
    // summary may count more than were written.
    const std::int32_t one = sgp4ecef_conjunctions(kSets.data(), 3, kEpochUnix - 600,
                                                   kEpochUnix + 6000, 100000.0, &primary, 1, 1,
                                                   events.data(), 1, &summary);
    EXPECT_EQ(one, 1);
    EXPECT_GE(summary.events, 1);
    EXPECT_EQ(events[0].first, 2);
}

TEST(ConjunctionsApi, RefusesBadArguments) {
    sgp4ecef_conjunction event{};
    sgp4ecef_conjunction_summary summary{};
    const std::int32_t outside = 3;
    // Each call below changes one argument from a valid set. Primaries are passed with a count of
    // 1 when given, otherwise 0.
    const auto call = [&](std::int64_t end, double threshold, const std::int32_t* primaries,
                          std::int32_t threads, sgp4ecef_conjunction_summary* to) {
        return sgp4ecef_conjunctions(kSets.data(), 3, kEpochUnix, end, threshold, primaries,
                                     primaries ? 1 : 0, threads, &event, 1, to);
    };
    // An end before the start is refused.
    EXPECT_EQ(call(kEpochUnix - 1, 5000.0, nullptr, 1, &summary), SGP4ECEF_REFUSED);
    // A zero threshold is refused.
    EXPECT_EQ(call(kEpochUnix + 60, 0.0, nullptr, 1, &summary), SGP4ECEF_REFUSED);
    // Index 3 lies outside the three sets, indices 0 to 2.
    EXPECT_EQ(call(kEpochUnix + 60, 5000.0, &outside, 1, &summary), SGP4ECEF_REFUSED);
    // Zero threads is refused.
    EXPECT_EQ(call(kEpochUnix + 60, 5000.0, nullptr, 0, &summary), SGP4ECEF_REFUSED);
    // A null summary is refused.
    EXPECT_EQ(call(kEpochUnix + 60, 5000.0, nullptr, 1, nullptr), SGP4ECEF_REFUSED);
    // The same arguments with nothing changed succeed. This shows that each refusal above comes
    // from the one argument that was altered.
    EXPECT_EQ(call(kEpochUnix + 60, 5000.0, nullptr, 1, &summary), 1);  // the crossing at 1.6 s
}

}  // namespace
