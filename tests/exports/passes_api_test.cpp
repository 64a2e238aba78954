// The exported pass functions against the observer layer they wrap, their
// refusals, the caller's capacities, and the Sun and shadow at instants
// against the illumination of the pass events.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "observer/pass_finder.h"
#include "propagation/propagator.h"
#include "sgp4ecef.h"
#include "tests/support/element_sets.h"

namespace {

using sgp4ecef::testing::ElementSet;

// EXPECT_GE records a parse failure but still returns the zero-initialised elements, so the
// calling test goes on and fails later.
sgp4ecef_mean_elements elements_of(const ElementSet& set) {
    sgp4ecef_mean_elements e{};
    EXPECT_GE(sgp4ecef_elements_from_lines(set.line1, set.line2, &e, nullptr, 0), 0);
    return e;
}

// Latitude and longitude in degrees, height in metres. Shared by every test below.
const sgp4ecef_station kVienna = {48.21, 16.37, 200.0};

// Runs the exported pass search and observer::find_passes over the same three days, elevation
// threshold and Sun ephemeris. Then checks that each pass matches field for field.
TEST(PassesApi, ListsThePassesOfTheSearchWithEveryMaximumAndTheSun) {
    const ElementSet& set = sgp4ecef::testing::kLowOrbit;
    const sgp4ecef_mean_elements e = elements_of(set);
    // The first field is the minimum elevation, matched by search.min_elevation_deg = 10 below.
    const sgp4ecef_pass_options options = {10.0, -6.0, 1, 0};
    // Capacities of 64 passes and 256 maxima, both above what three days of this orbit produce.
    std::vector<sgp4ecef_pass> passes(64);
    std::vector<sgp4ecef_pass_event> maxima(256);
    sgp4ecef_pass_summary summary{};
    const std::int32_t written =
        sgp4ecef_passes(&e, &kVienna, set.epoch, set.epoch + 3 * 86400, &options, passes.data(), 64,
                        maxima.data(), 256, &summary);

    // read_mean_elements works on LineBuffers, a separate copy of the lines, rather than on the
    // set's own text.
    sgp4ecef::testing::LineBuffers lines(set);
    sgp4ecef::MeanElements core{};
    sgp4ecef::read_mean_elements(lines.line1, lines.line2, core);
    const sgp4ecef::observer::Observer station(48.21, 16.37, 200.0);
    const sgp4ecef::observer::SunEphemeris sun(set.epoch, set.epoch + 3 * 86400);
    sgp4ecef::observer::PassOptions search;
    search.min_elevation_deg = 10.0;
    const sgp4ecef::observer::PassList list =
        sgp4ecef::observer::find_passes(core, station, set.epoch, set.epoch + 3 * 86400, search, &sun);

    ASSERT_GT(written, 3);
    // Equal counts show no pass was cut off by the capacity of 64.
    ASSERT_EQ(static_cast<std::size_t>(written), list.passes.size());
    EXPECT_EQ(summary.passes, written);
    EXPECT_EQ(summary.status, SGP4ECEF_SUCCESS);
    EXPECT_EQ(summary.states, list.states);
    for (std::int32_t i = 0; i < written; ++i) {
        const sgp4ecef_pass& p = passes[i];
        const sgp4ecef::observer::Pass& q = list.passes[i];
        // Exact equality: the exported values must be the core's results unchanged, not
        // recomputed.
        EXPECT_EQ(p.aos.seconds, q.aos.seconds);
        EXPECT_EQ(p.aos.fraction, q.aos.fraction);
        EXPECT_EQ(p.culmination.elevation_deg, q.culmination.look.elevation_deg);
        EXPECT_EQ(p.los.azimuth_deg, q.los.look.azimuth_deg);
        EXPECT_EQ(p.los.illumination, static_cast<std::int32_t>(q.los.illumination));
        EXPECT_EQ(p.sunlit_s, q.sunlit_s);
        EXPECT_EQ(p.visible_s, q.visible_s);
        EXPECT_EQ(p.flags, 0);
        // Each pass's maxima are a contiguous run in the shared maxima array, starting at
        // first_maximum with maxima_count entries.
        ASSERT_EQ(p.maxima_count, static_cast<std::int32_t>(q.maxima.size()));
        ASSERT_GE(p.first_maximum, 0);
        bool culmination_among_maxima = false;
        for (std::int32_t m = 0; m < p.maxima_count; ++m) {
            const sgp4ecef_pass_event& x = maxima[p.first_maximum + m];
            // The culmination must be one of the pass's maxima, matched by identical seconds and
            // fraction.
            culmination_among_maxima |= x.seconds == p.culmination.seconds &&
                                        x.fraction == p.culmination.fraction;
        }
        EXPECT_TRUE(culmination_among_maxima) << i;
    }
}

// A day of passes into room for two, with no maxima array. The return is the count written (2),
// while summary.passes counts all found.
TEST(PassesApi, CountsBeyondTheCapacitiesAndMarksMaximaNotWritten) {
    const ElementSet& set = sgp4ecef::testing::kLowOrbit;
    const sgp4ecef_mean_elements e = elements_of(set);
    sgp4ecef_pass passes[2];
    sgp4ecef_pass_summary summary{};
    EXPECT_EQ(sgp4ecef_passes(&e, &kVienna, set.epoch, set.epoch + 86400, nullptr, passes, 2,
                              nullptr, 0, &summary),
              2);
    EXPECT_GT(summary.passes, 2);
    // Every pass has at least one maximum, so the total maxima can never be below the pass count.
    EXPECT_GE(summary.maxima, summary.passes);
    // With no maxima written, first_maximum is −1.
    EXPECT_EQ(passes[0].first_maximum, -1);
    EXPECT_TRUE(std::isnan(passes[0].sun_elevation_deg));  // no Sun asked for
    // Null passes with capacity 0 is accepted. It writes nothing and returns 0, but the summary
    // still counts every pass.
    EXPECT_EQ(sgp4ecef_passes(&e, &kVienna, set.epoch, set.epoch + 86400, nullptr, nullptr, 0,
                              nullptr, 0, &summary),
              0);
    EXPECT_GT(summary.passes, 2);
}

// Refused: null elements, station or summary; an end before the start; a 3661-day window; a null
// array with nonzero capacity; a negative capacity; a bad station; a NaN threshold.
TEST(PassesApi, RefusesWhatItCannotUse) {
    const ElementSet& set = sgp4ecef::testing::kLowOrbit;
    const sgp4ecef_mean_elements e = elements_of(set);
    sgp4ecef_pass pass{};
    sgp4ecef_pass_summary summary{};
    const sgp4ecef_station bad_latitude = {91.0, 0.0, 0.0};
    const sgp4ecef_station nan_height = {0.0, 0.0, NAN};
    const sgp4ecef_pass_options nan_threshold = {NAN, -6.0, 0, 0};
    const std::int64_t t = set.epoch;
    EXPECT_EQ(sgp4ecef_passes(nullptr, &kVienna, t, t + 60, nullptr, &pass, 1, nullptr, 0, &summary), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_passes(&e, nullptr, t, t + 60, nullptr, &pass, 1, nullptr, 0, &summary), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_passes(&e, &kVienna, t, t + 60, nullptr, &pass, 1, nullptr, 0, nullptr), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_passes(&e, &kVienna, t, t - 1, nullptr, &pass, 1, nullptr, 0, &summary), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_passes(&e, &kVienna, t, t + 3661LL * 86400, nullptr, &pass, 1, nullptr, 0, &summary), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_passes(&e, &kVienna, t, t + 60, nullptr, nullptr, 1, nullptr, 0, &summary), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_passes(&e, &kVienna, t, t + 60, nullptr, &pass, -1, nullptr, 0, &summary), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_passes(&e, &kVienna, t, t + 60, nullptr, &pass, 1, nullptr, 3, &summary), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_passes(&e, &bad_latitude, t, t + 60, nullptr, &pass, 1, nullptr, 0, &summary), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_passes(&e, &nan_height, t, t + 60, nullptr, &pass, 1, nullptr, 0, &summary), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_passes(&e, &kVienna, t, t + 60, &nan_threshold, &pass, 1, nullptr, 0, &summary), SGP4ECEF_REFUSED);
    sgp4ecef_sunlight light{};
    // sunlight_at accepts a null station, as used below, but not null elements or seconds, a bad
    // station or a negative count.
    EXPECT_EQ(sgp4ecef_elements_sunlight_at(nullptr, nullptr, &t, nullptr, 1, &light), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_elements_sunlight_at(&e, nullptr, nullptr, nullptr, 1, &light), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_elements_sunlight_at(&e, &bad_latitude, &t, nullptr, 1, &light), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_elements_sunlight_at(&e, nullptr, &t, nullptr, -1, &light), SGP4ECEF_REFUSED);
}

// kDecaying fails within a day of its epoch. The search reports a non-success status and a failure
// instant inside the window; the pass count itself is not checked.
TEST(PassesApi, ADecayingSetEndsWithItsStatus) {
    const ElementSet& set = sgp4ecef::testing::kDecaying;
    const sgp4ecef_mean_elements e = elements_of(set);
    sgp4ecef_pass passes[32];
    sgp4ecef_pass_summary summary{};
    sgp4ecef_passes(&e, &kVienna, set.epoch, set.epoch + 86400, nullptr, passes, 32, nullptr, 0, &summary);
    EXPECT_NE(summary.status, SGP4ECEF_SUCCESS);
    EXPECT_GT(summary.failure_seconds, set.epoch);
    EXPECT_LT(summary.failure_seconds, set.epoch + 86400);
}

TEST(PassesApi, SunlightAtInstantsAgreesWithTheEventsAndNamesFailures) {
    const ElementSet& set = sgp4ecef::testing::kLowOrbit;
    const sgp4ecef_mean_elements e = elements_of(set);
    // A zero minimum elevation gives more passes to compare.
    const sgp4ecef_pass_options options = {0.0, -6.0, 1, 0};
    sgp4ecef_pass passes[32];
    sgp4ecef_pass_summary summary{};
    const std::int32_t n = sgp4ecef_passes(&e, &kVienna, set.epoch, set.epoch + 2 * 86400, &options,
                                           passes, 32, nullptr, 0, &summary);
    ASSERT_GT(n, 0);
    for (std::int32_t i = 0; i < n; ++i) {
        sgp4ecef_sunlight light{};
        const sgp4ecef_pass_event& c = passes[i].culmination;
        // Evaluates the Sun and shadow at each culmination alone, which must agree with the
        // event's illumination and the pass's Sun elevation within 1e-4 deg.
        ASSERT_EQ(sgp4ecef_elements_sunlight_at(&e, &kVienna, &c.seconds, &c.fraction, 1, &light), 1);
        EXPECT_EQ(light.illumination, c.illumination) << i;
        EXPECT_NEAR(light.sun_elevation_deg, passes[i].sun_elevation_deg, 1e-4) << i;
        // The Sun vector's length divided by 1.495978707e11 m, the astronomical unit, must lie
        // between 0.985 and 1.005.
        EXPECT_NEAR(std::sqrt(light.sun_x_m * light.sun_x_m + light.sun_y_m * light.sun_y_m +
                              light.sun_z_m * light.sun_z_m) / 1.495978707e11, 0.995, 0.01);
    }
    // A decayed instant keeps the Sun and reports its status.
    const ElementSet& gone = sgp4ecef::testing::kDecaying;
    const sgp4ecef_mean_elements d = elements_of(gone);
    const std::int64_t late = gone.epoch + 86400;
    sgp4ecef_sunlight light{};
    // The decayed instant counts as no success. It still gets a status, umbra, a NaN Sun elevation
    // and a finite Sun position.
    EXPECT_EQ(sgp4ecef_elements_sunlight_at(&d, nullptr, &late, nullptr, 1, &light), 0);
    EXPECT_NE(light.status, SGP4ECEF_SUCCESS);
    EXPECT_EQ(light.illumination, SGP4ECEF_UMBRA);
    EXPECT_TRUE(std::isnan(light.sun_elevation_deg));
    EXPECT_TRUE(std::isfinite(light.sun_x_m));
}

// Many instants in one call are evaluated a block at a time: each instant's
// Sun and shadow are still those of a call for that instant alone, across
// the blocks of 256, with failures (outside the calendar, a fraction that is
// no fraction, a set that decays) beside the boundaries.
TEST(PassesApi, SunlightAtManyInstantsIsThatOfEachInstantAlone) {
    // One set that decays and one half-day eccentric orbit, so failures and successes fall in
    // every block.
    for (const ElementSet* set : {&sgp4ecef::testing::kDecayingLowPerigee,
                                  &sgp4ecef::testing::kEccentric12Hour}) {
        const sgp4ecef_mean_elements e = elements_of(*set);
        constexpr std::size_t kCount = 600;
        std::vector<std::int64_t> seconds;
        std::vector<double> fractions;
        for (std::size_t i = 0; i < kCount; ++i) {
            // 7919 and 600 share no factor, so (i·7919) mod 600 permutes 0..599. The instants span
            // epoch − 86 400 s to epoch + 111 869 s in shuffled order.
            seconds.push_back(set->epoch - 86400 + 331 * static_cast<std::int64_t>((i * 7919) % kCount));
            fractions.push_back(static_cast<double>(i % 4) * 0.25);
        }
        // Slot 255 ends the first block of 256 with an instant outside the calendar. Slot 256
        // starts the second block with a NaN fraction.
        seconds[255] = std::numeric_limits<std::int64_t>::min();
        fractions[256] = std::nan("");
        std::vector<sgp4ecef_sunlight> many(kCount);
        const std::int32_t succeeded = sgp4ecef_elements_sunlight_at(
            &e, &kVienna, seconds.data(), fractions.data(), static_cast<std::int32_t>(kCount),
            many.data());
        std::int32_t alone_succeeded = 0;
        for (std::size_t i = 0; i < kCount; ++i) {
            sgp4ecef_sunlight alone{};
            alone_succeeded +=
                sgp4ecef_elements_sunlight_at(&e, &kVienna, &seconds[i], &fractions[i], 1, &alone);
            // memcmp compares bytes, so even NaN fields must match bit for bit with the
            // single-instant call.
            EXPECT_EQ(std::memcmp(&alone, &many[i], sizeof alone), 0) << set->name << ", " << i;
        }
        // Slots 255 and 256 always fail, so fewer than 599 succeed. More than 100 successes shows
        // the comparison covered real results.
        EXPECT_EQ(succeeded, alone_succeeded) << set->name;
        EXPECT_GT(succeeded, 100) << set->name;
        EXPECT_LT(succeeded, static_cast<std::int32_t>(kCount) - 1) << set->name;
    }
}

}  // namespace
