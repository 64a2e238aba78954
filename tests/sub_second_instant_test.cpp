// Instants with a fraction of a second: the state lies between its
// whole-second neighbours as their positions and velocities say, and a zero
// fraction is the whole second bit for bit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "earth_fixed/earth_fixed_state.h"
#include "propagation/mean_elements.h"
#include "propagation/propagator.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef {
namespace {

SatelliteRecord record_of(const testing::ElementSet& set) {
    char line1[70];
    char line2[70];
    std::memcpy(line1, set.line1, 70);
    std::memcpy(line2, set.line2, 70);
    SatelliteRecord record;
    read_elements(line1, line2, record);
    return record;
}

EarthFixedState at(SatelliteRecord& record, std::int64_t seconds, double fraction) {
    EvaluationStatus status{};
    const EarthFixedState state = earth_fixed_state_at(record, Instant{seconds, fraction}, status);
    EXPECT_EQ(status, EvaluationStatus::kSuccess);
    return state;
}

struct FractionCase {
    const char* what;
    std::int64_t seconds;  // the whole second before the instant
    double fraction;
};

// The low orbit's epoch is 2024-03-15 12:00:00 UTC (1710504000).
const FractionCase kFractionCases[] = {
    {"half a second", 1710504000, 0.5},
    {"a microsecond", 1710504000, 1e-6},
    {"the end of a minute", 1710504059, 0.999999},
    {"across midnight", 1710547199, 0.75},  // 2024-03-15T23:59:59.75
    {"a quarter second before the epoch", 1710503999, 0.75},
};

// The cubic through the positions of four whole seconds (t - 1 .. t + 2)
// misses an orbit by about |d4r/dt4| / 24 (micrometres), so the evaluated
// state must agree with it to the time resolution of the theory's clock: the
// instant becomes minutes from the epoch through one double Julian date
// (day part + fraction), whose half ulp is 2^-32 day (about 20 µs) in this
// century, i.e. up to |v| 20 µs (0.15 m in low orbit).
TEST(SubSecondInstant, LiesBetweenItsWholeSecondNeighboursAsTheOrbitSays) {
    SatelliteRecord record = record_of(testing::kLowOrbit);
    constexpr double kClockResolution = 86400.0 / 4294967296.0;  // s, 2^-32 day
    for (const FractionCase& c : kFractionCases) {
        SCOPED_TRACE(c.what);
        const EarthFixedState m1 = at(record, c.seconds - 1, 0.0);
        const EarthFixedState s0 = at(record, c.seconds, 0.0);
        const EarthFixedState s1 = at(record, c.seconds + 1, 0.0);
        const EarthFixedState s2 = at(record, c.seconds + 2, 0.0);
        const EarthFixedState sf = at(record, c.seconds, c.fraction);
        const double f = c.fraction;
        // Lagrange weights of the nodes -1, 0, 1, 2 at f.
        const double w[4] = {-f * (f - 1) * (f - 2) / 6.0, (f + 1) * (f - 1) * (f - 2) / 2.0,
                             -(f + 1) * f * (f - 2) / 2.0, (f + 1) * f * (f - 1) / 6.0};
        const EarthFixedState* nodes[4] = {&m1, &s0, &s1, &s2};
        const double speed = std::sqrt(s0.vx * s0.vx + s0.vy * s0.vy + s0.vz * s0.vz);
        const double tolerance = speed * kClockResolution + 0.001;
        const double pf[3] = {sf.x, sf.y, sf.z};
        const double v0[3] = {s0.vx, s0.vy, s0.vz};
        const double p0[3] = {s0.x, s0.y, s0.z};
        for (int k = 0; k < 3; ++k) {
            double expected = 0.0;
            for (int n = 0; n < 4; ++n) {
                const double p[3] = {nodes[n]->x, nodes[n]->y, nodes[n]->z};
                expected += w[n] * p[k];
            }
            EXPECT_NEAR(pf[k], expected, tolerance) << k;
            // And it has moved on from the whole second, about v f.
            EXPECT_NEAR(pf[k] - p0[k], v0[k] * f, 5.0 * f + tolerance) << k;
        }
    }
}

TEST(SubSecondInstant, ZeroFractionIsTheWholeSecondBitForBit) {
    for (const testing::ElementSet* set : {&testing::kLowOrbit, &testing::kGeostationary}) {
        SatelliteRecord a = record_of(*set);
        SatelliteRecord b = record_of(*set);
        for (std::int64_t t = set->epoch - 86400; t <= set->epoch + 86400; t += 3637) {
            const EarthFixedState whole = earth_fixed_state_at(a, t);
            const EarthFixedState zero = at(b, t, 0.0);
            EXPECT_EQ(std::memcmp(&whole, &zero, 6 * sizeof(double)), 0) << t;
        }
    }
}

TEST(SubSecondInstant, RefusesFractionsOutsideASecond) {
    SatelliteRecord record = record_of(testing::kLowOrbit);
    for (const double fraction : {1.0, -1e-9, std::nan(""), 1e300}) {
        EvaluationStatus status{};
        const EarthFixedState state =
            earth_fixed_state_at(record, Instant{1710504000, fraction}, status);
        EXPECT_FALSE(state.success) << fraction;
        EXPECT_EQ(status, EvaluationStatus::kFractionOutOfRange) << fraction;
    }
}

// Mean elements from a second producer: the same values as the lines give
// the same record, and so the same states, through the one initialiser.
TEST(MeanElementsInitialiser, FromLinesAndFromTheValueGiveTheSameStates) {
    for (const testing::ElementSet* set : {&testing::kLowOrbit, &testing::kGeostationary}) {
        char line1[70];
        char line2[70];
        std::memcpy(line1, set->line1, 70);
        std::memcpy(line2, set->line2, 70);
        MeanElements elements;
        read_mean_elements(line1, line2, elements);
        SatelliteRecord from_value;
        initialise_from_mean_elements(elements, from_value);
        SatelliteRecord from_lines = record_of(*set);
        EXPECT_EQ(from_value.epoch_jd, from_lines.epoch_jd);
        EXPECT_EQ(from_value.epoch_jd_fraction, from_lines.epoch_jd_fraction);
        EXPECT_EQ(from_value.epoch_unix, from_lines.epoch_unix);
        for (std::int64_t t = set->epoch - 86400; t <= set->epoch + 86400; t += 4001) {
            const EarthFixedState a = earth_fixed_state_at(from_value, t);
            const EarthFixedState b = earth_fixed_state_at(from_lines, t);
            EXPECT_EQ(std::memcmp(&a, &b, 6 * sizeof(double)), 0) << t;
        }
    }
}

// The epoch rule of producers other than the two-line reader: eight decimals
// of a day are whole multiples of 864 µs, and give the double the lines scan.
TEST(MeanElementsInitialiser, EpochFromMicrosecondsIsTheDoubleOfTheDecimalDay) {
    struct EpochCase {
        std::int64_t day;
        std::int64_t microseconds;
        double decimal_day;
    };
    const EpochCase cases[] = {
        {75, 43200000000, 75.5},
        {75, 45226665792, 75.52345678},  // 12:33:46.665792
        {1, 864, 1.00000001},
        {366, 86399999136, 366.99999999},
        {120, 10666665792, 120.12345678},
    };
    for (const EpochCase& c : cases) {
        EXPECT_EQ(day_of_year_from_microseconds(c.day, c.microseconds), c.decimal_day)
            << c.day << " " << c.microseconds;
    }
}

TEST(MeanElementsInitialiser, CatalogueNumbersReadAsDigitsOrAlpha5) {
    struct NumberCase {
        const char* text;
        std::int64_t number;
    };
    const NumberCase cases[] = {
        {"25544", 25544}, {"00005", 5},      {"    5", 5},      {"A0000", 100000},
        {"A5544", 105544}, {"J0000", 180000}, {"P0000", 230000}, {"T0000", 270000},
        {"Z9999", 339999}, {"I0000", -1},     {"O1234", -1},     {"a0000", -1},
        {"12 34", -1},     {"     ", -1},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(catalog_number_from_text(c.text, 5), c.number) << c.text;
        if (c.number >= 0) {
            char text[6];
            ASSERT_TRUE(catalog_number_to_text(c.number, text));
            EXPECT_EQ(catalog_number_from_text(text, 5), c.number) << text;
        }
    }
    char text[6];
    EXPECT_FALSE(catalog_number_to_text(340000, text));
    EXPECT_STREQ(text, "");
}

}  // namespace
}  // namespace sgp4ecef
