// The Sun against published instants of 2024 (equinox, solstice,
// perihelion, aphelion: the almanac's times to the minute), and the
// tabulated ephemeris against the direct series.

#include "observer/sun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sgp4ecef::observer {
namespace {

constexpr double kArcsecond = 4.84813681109536e-6;  // rad
constexpr double kDegree = 0.017453292519943295;

double norm(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Vector3 sun_at(std::int64_t unix_seconds) {
    double day = 0.0;
    double fraction = 0.0;
    unix_julian_date(unix_seconds, 0.0, day, fraction);
    return sun_position_teme_km(day, fraction);
}

double declination(const Vector3& s) { return std::asin(s.z / norm(s)); }

TEST(Sun, DeclinationIsZeroAtTheMarchEquinoxAndTheObliquityAtTheJuneSolstice) {
    // 2024-03-20 03:06 UTC: the apparent longitude is 0; the Sun moves
    // 1" of declination a minute then, and the ecliptic latitude is < 1".
    EXPECT_NEAR(declination(sun_at(1710903960)), 0.0, 3.0 * kArcsecond);
    // 2024-06-20 20:51 UTC: the declination is the true obliquity of date,
    // 23.4361° mean plus about 9" of nutation.
    EXPECT_NEAR(declination(sun_at(1718916660)) / kDegree, 23.4386, 0.002);
}

TEST(Sun, DistanceAtPerihelionAndAphelion) {
    // 2024-01-03 00:39 UTC, 0.983307 au; 2024-07-05 05:06 UTC, 1.016725 au.
    EXPECT_NEAR(norm(sun_at(1704242340)) / kAstronomicalUnitKm, 0.983307, 2e-6);
    EXPECT_NEAR(norm(sun_at(1720155960)) / kAstronomicalUnitKm, 1.016725, 2e-6);
}

TEST(Sun, TabulatedEphemerisFollowsTheSeriesToAHundredthOfAnArcsecond) {
    const std::int64_t start = 1710460800;  // 2024-03-15
    const SunEphemeris table(start, start + 30 * 86400);
    for (std::int64_t t = start; t <= start + 30 * 86400; t += 3917) {
        const Vector3 a = table.teme_km(t, 0.25);
        double day = 0.0;
        double fraction = 0.0;
        unix_julian_date(t, 0.25, day, fraction);
        const Vector3 b = sun_position_teme_km(day, fraction);
        const Vector3 cross{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        EXPECT_LT(norm(cross) / (norm(a) * norm(b)), 0.01 * kArcsecond) << t;
        EXPECT_NEAR(norm(a) / norm(b), 1.0, 1e-8) << t;  // 1.5 km in 1 au
    }
}

TEST(Sun, UnixJulianDateSplitsAtTheDay) {
    double day = 0.0;
    double fraction = 0.0;
    unix_julian_date(0, 0.0, day, fraction);
    EXPECT_EQ(day, 2440587.5);
    EXPECT_EQ(fraction, 0.0);
    unix_julian_date(-43200, 0.5, day, fraction);  // 1969-12-31 12:00:00.5
    EXPECT_EQ(day, 2440586.5);
    EXPECT_EQ(fraction, 43200.5 / 86400.0);
}

}  // namespace
}  // namespace sgp4ecef::observer
