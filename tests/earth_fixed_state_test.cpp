/*
 * Tests the chain that turns a Unix time into an Earth-fixed satellite state. Unix seconds are
 * split into UTC calendar fields, which give a Julian date and then a sidereal angle. Inertial
 * position and velocity in km and km/s are rotated by that angle into Earth-fixed metres and m/s.
 * earth_fixed_state_at combines propagation of a parsed element set with that rotation and reports
 * failure through its success flag.
 */
#include "earth_fixed/earth_fixed_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "earth_fixed/utc_calendar.h"
#include "propagation/propagator.h"
#include "propagation/time_scales.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef {
namespace {

using testing::ElementSet;
using testing::LineBuffers;

// Builds a record by parsing the two text lines that LineBuffers produces from a test element set.
SatelliteRecord read(const ElementSet& set) {
    LineBuffers lines(set);
    SatelliteRecord record;
    read_elements(lines.line1, lines.line2, record);
    return record;
}

// The result is in revolutions and is not reduced to one turn: at JD 2460000.5 it is about
// 8479.43, so callers must take the fractional part themselves. Exact equality pins every bit.
TEST(SiderealTimeIau2006, GivesRevolutionsWithTheWholeTurnsKept) {
    EXPECT_EQ(sidereal_time_iau2006(2451545.0), 0.7790572844569011);
    EXPECT_EQ(sidereal_time_iau2006(2460000.5), 8479.429449808384);
}

// Pairs a Unix second count with the calendar fields expected for it, plus a note that is printed
// on failure.
struct UtcCase {
    std::int64_t unix_time;
    UtcCalendarTime utc;
    const char* shows;
};
// The first and last rows are the inclusive ends of the accepted range: -43200 is half a day
// before the Unix epoch, and 32535291599 is 3001-01-01 20:59:59.
const UtcCase kUtcCases[] = {
    {0, {1970, 1, 1, 0, 0, 0}, "Unix epoch"},
    {-1, {1969, 12, 31, 23, 59, 59}, "one second before: the earlier day"},
    {-43200, {1969, 12, 31, 12, 0, 0}, "earliest instant that converts"},
    {946728000, {2000, 1, 1, 12, 0, 0}, "J2000.0"},
    {951782400, {2000, 2, 29, 0, 0, 0}, "leap day of a century divisible by 400"},
    {4107542400, {2100, 3, 1, 0, 0, 0}, "2100 is not a leap year"},
    {32535291599, {3001, 1, 1, 20, 59, 59}, "latest instant that converts"},
};

TEST(UnixToUtcCalendar, SplitsUnixSecondsIntoCalendarFields) {
    for (const auto& c : kUtcCases) {
        UtcCalendarTime utc{};
        ASSERT_TRUE(unix_to_utc_calendar(c.unix_time, utc)) << c.shows;
        EXPECT_EQ(utc.year, c.utc.year) << c.shows;
        EXPECT_EQ(utc.month, c.utc.month) << c.shows;
        EXPECT_EQ(utc.day, c.utc.day) << c.shows;
        EXPECT_EQ(utc.hour, c.utc.hour) << c.shows;
        EXPECT_EQ(utc.minute, c.utc.minute) << c.shows;
        EXPECT_EQ(utc.second, c.utc.second) << c.shows;
    }
}

// One second past either end of the range, and both int64 extremes, must return false.
TEST(UnixToUtcCalendar, RefusesInstantsOutsideItsRange) {
    for (std::int64_t t : {std::int64_t{-43201}, std::int64_t{32535291600}, INT64_MIN, INT64_MAX}) {
        UtcCalendarTime utc{};
        EXPECT_FALSE(unix_to_utc_calendar(t, utc)) << t;
    }
}

// 946728000 s is 10957 days plus 43200 s after 1970-01-01, which is noon on 2000-01-01. The day
// and fraction parts that julian_date returns must add up to exactly 2451545.0.
TEST(UnixToUtcCalendar, NoonOfFirstJanuary2000IsJulianDate2451545) {
    UtcCalendarTime utc{};
    ASSERT_TRUE(unix_to_utc_calendar(946728000, utc));
    double jd = 0.0, jf = 0.0;
    julian_date(utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second, jd, jf);
    EXPECT_EQ(jd + jf, 2451545.0);
}

// With no rotation, positions are only scaled from km to m. Velocity still gains the transport
// term of the turning frame: x gets +ω·ry and y gets −ω·rx. DOUBLE_EQ allows for rounding in that
// sum.
TEST(RotateToEarthFixed, AtAngleZeroKeepsTheInertialAxes) {
    const Vector3 r{6500.25, -1200.5, 300.125};
    const Vector3 v{1.5, 7.25, -0.5};
    const EarthFixedState s = rotate_to_earth_fixed(r, v, 0.0);
    EXPECT_TRUE(s.success);
    EXPECT_EQ(s.x, r.x * 1000.0);
    EXPECT_EQ(s.y, r.y * 1000.0);
    EXPECT_EQ(s.z, r.z * 1000.0);
    EXPECT_DOUBLE_EQ(s.vx, (v.x + kEarthRotationRate * r.y) * 1000.0);
    EXPECT_DOUBLE_EQ(s.vy, (v.y - kEarthRotationRate * r.x) * 1000.0);
    EXPECT_EQ(s.vz, v.z * 1000.0);
}

// With x = 7000 km and a quarter turn, the point lands at y = −7e6 m. A point at rest in inertial
// space has an Earth-fixed speed of ω·7e6 m/s.
TEST(RotateToEarthFixed, TurnsAboutThePolarAxisTheWayTheEarthTurns) {
    // A quarter turn later the inertial x axis points to Earth-fixed -y.
    const double quarter_turn = 1.5707963267948966;
    const EarthFixedState s = rotate_to_earth_fixed({7000.0, 0.0, 0.0}, {0.0, 0.0, 0.0},
                                                    quarter_turn);
    EXPECT_NEAR(s.x, 0.0, 1e-6);
    EXPECT_NEAR(s.y, -7.0e6, 1e-6);
    // A point at rest in inertial space moves eastward-opposite at ω·r.
    EXPECT_NEAR(std::hypot(s.vx, s.vy), kEarthRotationRate * 7.0e6, 1e-9);
}

// A NaN or infinity in the position, the velocity or the angle each makes success false.
TEST(RotateToEarthFixed, ReportsNonFiniteNumbersAsFailure) {
    const double nan = std::nan("");
    EXPECT_FALSE(rotate_to_earth_fixed({nan, 0, 0}, {0, 0, 0}, 1.0).success);
    EXPECT_FALSE(rotate_to_earth_fixed({1, 0, 0}, {0, HUGE_VAL, 0}, 1.0).success);
    EXPECT_FALSE(rotate_to_earth_fixed({1, 0, 0}, {0, 0, 0}, nan).success);
}

// Earth-fixed velocity must be the rate of change of Earth-fixed position;
// a fault in the transport term ω × r would show as hundreds of m/s.
TEST(EarthFixedStateAt, VelocityAgreesWithTheRateOfChangeOfPosition) {
    // The tolerances differ by orbit, with looser ones for the higher and more eccentric orbits.
    struct { ElementSet set; double tolerance_m_s; } cases[] = {
        {testing::kLowOrbit, 0.1},
        {testing::kGeostationary, 1.0},
        {testing::kEccentric12Hour, 1.5},
        {testing::kNavigation12Hour, 1.0},
    };
    for (const auto& c : cases) {
        SatelliteRecord record = read(c.set);
        // Samples every 3037 s across one day either side of epoch. Positions are in metres, so
        // (after − before) / 2 over the 2 s span is a central-difference velocity in m/s.
        for (std::int64_t t = record.epoch_unix - 86400; t < record.epoch_unix + 86400; t += 3037) {
            const EarthFixedState before = earth_fixed_state_at(record, t - 1);
            const EarthFixedState after = earth_fixed_state_at(record, t + 1);
            const EarthFixedState now = earth_fixed_state_at(record, t);
            ASSERT_TRUE(before.success && after.success && now.success) << c.set.name;
            EXPECT_NEAR(now.vx, (after.x - before.x) / 2.0, c.tolerance_m_s) << c.set.name << " " << t;
            EXPECT_NEAR(now.vy, (after.y - before.y) / 2.0, c.tolerance_m_s) << c.set.name << " " << t;
            EXPECT_NEAR(now.vz, (after.z - before.z) / 2.0, c.tolerance_m_s) << c.set.name << " " << t;
        }
    }
}

// The radius is expected to be within 50 km of 42164 km. Over half a day the position must move
// less than 100 km, and the Earth-fixed speed must stay under 20 m/s.
TEST(EarthFixedStateAt, GeostationaryOrbitStaysOverOnePlace) {
    SatelliteRecord record = read(testing::kGeostationary);
    const EarthFixedState a = earth_fixed_state_at(record, record.epoch_unix);
    const EarthFixedState b = earth_fixed_state_at(record, record.epoch_unix + 43200);
    ASSERT_TRUE(a.success && b.success);
    EXPECT_NEAR(std::hypot(a.x, a.y, a.z), 42164e3, 50e3);
    EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y, a.z - b.z), 100e3);
    EXPECT_LT(std::hypot(a.vx, a.vy, a.vz), 20.0);
}

// The accepted instants are exactly the calendar conversion's range, from -43200 to 32535291599.
TEST(EarthFixedStateAt, EvaluatesTheWholeCalendarRangeAndNothingBeyond) {
    SatelliteRecord record = read(testing::kGeostationary);
    EXPECT_TRUE(earth_fixed_state_at(record, -43200).success);
    EXPECT_TRUE(earth_fixed_state_at(record, 32535291599).success);
    EXPECT_FALSE(earth_fixed_state_at(record, -43201).success);
    EXPECT_FALSE(earth_fixed_state_at(record, 32535291600).success);
}

// For this element set, one hour after epoch still succeeds but one day after fails.
TEST(EarthFixedStateAt, FailsOnceTheOrbitHasDecayed) {
    SatelliteRecord record = read(testing::kDecayingLowPerigee);
    EXPECT_TRUE(earth_fixed_state_at(record, record.epoch_unix + 3600).success);
    EXPECT_FALSE(earth_fixed_state_at(record, record.epoch_unix + 86400).success);
}

// A huge or NaN epoch must make every call fail.
TEST(EarthFixedStateAt, RefusesTimesImplausiblyFarFromTheEpoch) {
    // A corrupted epoch puts every instant billions of minutes away; the
    // resonance integrator would otherwise step through all of them.
    for (double epoch_jd : {1.0e12, -1.0e12, std::nan("")}) {
        SatelliteRecord record = read(testing::kGeostationary);
        record.epoch_jd = epoch_jd;
        EXPECT_FALSE(earth_fixed_state_at(record, 1700000000).success) << epoch_jd;
    }
}

TEST(EarthFixedStateAt, NeverReportsNonFiniteNumbersAsSuccess) {
    // A negative mean motion passes every check of the theory and yields NaN.
    SatelliteRecord record = read(testing::kLowOrbit);
    // Reinitialises the record with the Kozai mean motion negated. The epoch is passed as days
    // since JD 2433281.5.
    init_propagator(record.catalog_number, record.epoch_jd + record.epoch_jd_fraction - 2433281.5,
                    record.bstar, record.ndot, record.nddot, record.eccentricity,
                    record.arg_perigee, record.inclination, record.mean_anomaly,
                    -record.mean_motion_kozai, record.raan, record);
    // Every sample over two hours either side of epoch, in 600 s steps, must report failure.
    for (std::int64_t t = record.epoch_unix - 7200; t <= record.epoch_unix + 7200; t += 600) {
        EXPECT_FALSE(earth_fixed_state_at(record, t).success) << t;
    }
}

}  // namespace
}  // namespace sgp4ecef
