// The exported geodesy: geodetic coordinates against the closed-form forward
// conversion on the WGS-84 ellipsoid, look angles on the compass and at the
// zenith, the azimuth's range, rows that are not finite, and the refusals.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "sgp4ecef.h"

namespace {

// WGS-84 ellipsoid: semi-major axis in metres and flattening. kE2 is the first eccentricity
// squared, e² = f(2 − f), about 0.00669, which both state_at and the code under test need.
constexpr double kA = 6378137.0;
constexpr double kF = 1.0 / 298.257223563;
constexpr double kE2 = kF * (2.0 - kF);
constexpr double kPi = 3.14159265358979323846;

// Earth-fixed position of a geodetic point, the textbook closed form.
std::array<double, 6> state_at(double lat_deg, double lon_deg, double height_m) {
    // Uses the textbook forward formula with prime-vertical radius n. At the equator, phi = 0
    // gives n = kA, so the point is (kA + h)·(cos λ, sin λ, 0). Position is linear in height along
    // the unit normal, which the range-rate test relies on. Velocity is left zero.
    const double phi = lat_deg * kPi / 180.0;
    const double lam = lon_deg * kPi / 180.0;
    const double n = kA / std::sqrt(1.0 - kE2 * std::sin(phi) * std::sin(phi));
    const double across = (n + height_m) * std::cos(phi);
    return {across * std::cos(lam), across * std::sin(lam),
            (n * (1.0 - kE2) + height_m) * std::sin(phi), 0.0, 0.0, 0.0};
}

// Expects latitude within 1e-9 deg, longitude within 1e-9 deg modulo 360, and height within 1e-6
// m. The points include a negative height and 36 000 km.
TEST(GeodesyApi, GeodeticCoordinatesInvertTheClosedFormOnTheEllipsoid) {
    // latitude deg, longitude deg, height m: the equator, mid-latitudes, near
    // the pole, geostationary height on the antimeridian, below the ellipsoid
    const double points[][3] = {{0.0, 0.0, 0.0},      {45.0, 90.0, 1e6},
                                {-33.0, 151.0, 50.0}, {89.9, -120.0, 400e3},
                                {-60.0, 180.0, 36e6}, {10.0, -179.5, -100.0}};
    // Rows are six doubles each (position then velocity); the output holds three per row:
    // latitude, longitude, height.
    std::vector<double> states;
    for (const auto& p : points) {
        const std::array<double, 6> s = state_at(p[0], p[1], p[2]);
        states.insert(states.end(), s.begin(), s.end());
    }
    const auto count = static_cast<std::int32_t>(std::size(points));
    std::vector<double> out(3 * static_cast<std::size_t>(count));
    ASSERT_EQ(sgp4ecef_geodetic(states.data(), count, out.data()), count);
    for (std::int32_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(out[3 * i], points[i][0], 1e-9);
        // std::remainder folds the difference into [−180, 180], so a result of −180 for the input
        // 180 on the antimeridian also passes.
        EXPECT_NEAR(std::remainder(out[3 * i + 1] - points[i][1], 360.0), 0.0, 1e-9);
        EXPECT_NEAR(out[3 * i + 2], points[i][2], 1e-6);
    }
}

TEST(GeodesyApi, LookAnglesOnTheCompassAtTheZenithAndJustWestOfNorth) {
    // The observer sits at latitude 0, longitude 0, height 0. NAN in a case means that angle is
    // not checked.
    const sgp4ecef_station station = {0.0, 0.0, 0.0};
    struct Case {
        const char* what;
        std::array<double, 6> state;
        double azimuth_deg;
        double elevation_deg;
    };
    const std::array<double, 6> north = state_at(1.0, 0.0, 400e3);
    std::array<double, 6> hair_west = state_at(10.0, 0.0, 0.0);
    hair_west[1] = -1e-12;  // azimuth -5e-17 deg: 360.0 once shifted, so 0
    const Case cases[] = {
        {"due north", north, 0.0, NAN},
        {"due east", state_at(0.0, 1.0, 400e3), 90.0, NAN},
        {"due south", state_at(-1.0, 0.0, 400e3), 180.0, NAN},
        {"due west", state_at(0.0, -1.0, 400e3), 270.0, NAN},
        {"zenith", state_at(0.0, 0.0, 500e3), NAN, 90.0},
        {"a hair west of north", hair_west, 0.0, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double out[4];
        ASSERT_EQ(sgp4ecef_look_angles(&station, c.state.data(), 1, out), 1);
        // Every azimuth, including the exact compass points, must lie in [0, 360).
        EXPECT_GE(out[0], 0.0);
        EXPECT_LT(out[0], 360.0);
        if (!std::isnan(c.azimuth_deg)) {
            EXPECT_NEAR(out[0], c.azimuth_deg, 1e-6);
        }
        if (!std::isnan(c.elevation_deg)) {
            EXPECT_NEAR(out[1], c.elevation_deg, 1e-9);
        }
    }
    // Checked again with exact equality: a tiny negative azimuth must become exactly 0, not 360 or
    // a hair below it.
    double out[4];
    ASSERT_EQ(sgp4ecef_look_angles(&station, hair_west.data(), 1, out), 1);
    EXPECT_EQ(out[0], 0.0);
}

// out holds azimuth, elevation, range and range rate.
TEST(GeodesyApi, RangeRateIsTheRateOfTheRange) {
    // A satellite moving straight up above the station recedes at its speed.
    const sgp4ecef_station station = {48.0, 11.0, 520.0};
    std::array<double, 6> s = state_at(48.0, 11.0, 800e3);
    // Both points lie on the same ellipsoid normal, and position is linear in height. So s − below
    // is exactly 1000 m along the normal, and ×7 gives 7000 m/s.
    const std::array<double, 6> below = state_at(48.0, 11.0, 799e3);  // 1 km down the normal
    for (int k = 0; k < 3; ++k) s[3 + k] = (s[k] - below[k]) * 7.0;     // 7 km/s up
    double out[4];
    ASSERT_EQ(sgp4ecef_look_angles(&station, s.data(), 1, out), 1);
    EXPECT_NEAR(out[1], 90.0, 1e-6);
    // Station and satellite share the normal, so range is the height difference: 800 000 − 520 m.
    EXPECT_NEAR(out[2], 800e3 - 520.0, 1e-6);
    EXPECT_NEAR(out[3], 7000.0, 1e-6);
}

// Row 0 has a NaN x. The return still counts both rows, so a non-finite row is written as NaN
// rather than skipped.
TEST(GeodesyApi, RowsThatAreNotFiniteAreNaNAndTheOthersStand) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::array<double, 6> good = state_at(10.0, 20.0, 400e3);
    const double states[12] = {nan,     0.0,     0.0,     0.0, 0.0, 0.0,
                               good[0], good[1], good[2], 0.0, 0.0, 0.0};
    double geodetic[6];
    ASSERT_EQ(sgp4ecef_geodetic(states, 2, geodetic), 2);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isnan(geodetic[k]));
    // geodetic[3] is the second row's latitude.
    EXPECT_NEAR(geodetic[3], 10.0, 1e-9);
    const sgp4ecef_station station = {0.0, 0.0, 0.0};
    double look[8];
    ASSERT_EQ(sgp4ecef_look_angles(&station, states, 2, look), 2);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isnan(look[k]));
    // look[4] to look[7] are the second row's four values.
    EXPECT_TRUE(std::isfinite(look[4]) && std::isfinite(look[7]));
}

// out is prefilled with −7 markers so any write by a refused call shows up.
TEST(GeodesyApi, RefusesWhatItCannotUseAndWritesNothing) {
    const std::array<double, 6> s = state_at(0.0, 0.0, 400e3);
    double out[4] = {-7.0, -7.0, -7.0, -7.0};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const sgp4ecef_station good = {0.0, 0.0, 0.0};
    // Latitudes beyond ±90 and any non-finite latitude, longitude or height are refused.
    const sgp4ecef_station bad[] = {{90.5, 0.0, 0.0}, {-91.0, 0.0, 0.0}, {nan, 0.0, 0.0},
                                    {0.0, INFINITY, 0.0}, {0.0, 0.0, nan}};
    for (const sgp4ecef_station& station : bad) {
        EXPECT_EQ(sgp4ecef_look_angles(&station, s.data(), 1, out), SGP4ECEF_REFUSED);
    }
    EXPECT_EQ(sgp4ecef_look_angles(nullptr, s.data(), 1, out), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_look_angles(&good, nullptr, 1, out), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_look_angles(&good, s.data(), 1, nullptr), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_look_angles(&good, s.data(), -1, out), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_geodetic(nullptr, 1, out), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_geodetic(s.data(), 1, nullptr), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_geodetic(s.data(), -1, out), SGP4ECEF_REFUSED);
    // No refused call wrote any of the four markers.
    for (double v : out) EXPECT_EQ(v, -7.0);
    // A count of zero with null pointers is not refused: it returns 0 rows.
    EXPECT_EQ(sgp4ecef_geodetic(nullptr, 0, nullptr), 0);
    EXPECT_EQ(sgp4ecef_look_angles(&good, nullptr, 0, nullptr), 0);
}

}  // namespace
