// Geodetic coordinates and look angles against physics and geometry: a
// geostationary orbit stays over one point of the equator, a low orbit's
// height stays between its perigee and apogee heights, a station under the
// satellite sees it at the zenith, and the range rate is the derivative of
// the range.

#include "batch/geodesy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "earth_fixed/earth_fixed_state.h"
#include "propagation/propagator.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef::batch {
namespace {

using sgp4ecef::testing::ElementSet;
using sgp4ecef::testing::LineBuffers;

constexpr std::int64_t kDay = 86400;
constexpr double kEquatorialRadiusM = 6378137.0;     // WGS-84 a
constexpr double kPolarRadiusM = 6356752.314245179;  // WGS-84 b

SatelliteRecord record_of(const ElementSet& set) {
    LineBuffers lines(set);
    SatelliteRecord record;
    read_elements(lines.line1, lines.line2, record);
    return record;
}

EarthFixedState state_at(SatelliteRecord& record, std::int64_t t) {
    const EarthFixedState state = earth_fixed_state_at(record, t);
    EXPECT_TRUE(state.success) << t;
    return state;
}

TEST(Geodesy, GeostationarySampleStaysOverOnePointOfTheEquatorForADay) {
    SatelliteRecord record = record_of(sgp4ecef::testing::kGeostationary);
    const std::int64_t epoch = 1710460800;  // 2024-03-15T00:00:00Z
    const GeodeticPosition start = [&] {
        const EarthFixedState s = state_at(record, epoch);
        return geodetic_position(s.x, s.y, s.z);
    }();
    for (std::int64_t t = epoch; t <= epoch + kDay; t += 600) {
        const EarthFixedState s = state_at(record, t);
        const GeodeticPosition p = geodetic_position(s.x, s.y, s.z);
        EXPECT_LT(std::fabs(p.lat_deg), 0.1) << t;                // inclination 0.05 deg
        EXPECT_LT(std::fabs(p.lon_deg - start.lon_deg), 0.5) << t;  // drift of a near-synchronous orbit
        EXPECT_NEAR(p.height_m, 35786e3, 50e3) << t;
    }
}

TEST(Geodesy, LowOrbitHeightLiesBetweenPerigeeAndApogeeHeights) {
    SatelliteRecord record = record_of(sgp4ecef::testing::kLowOrbit);
    // Mean semi-major axis from the elements (Earth radii to m); the
    // osculating radius swings around it by the short-period terms (a few
    // km), and the ellipsoid surface lies between b and a from the centre.
    const double a_m = record.aodp * kEquatorialRadiusM;
    const double e = record.eccentricity;
    const double slack_m = 20e3;
    const double lowest = a_m * (1.0 - e) - kEquatorialRadiusM - slack_m;
    const double highest = a_m * (1.0 + e) - kPolarRadiusM + slack_m;
    const std::int64_t epoch = 1710504000;
    for (std::int64_t t = epoch; t <= epoch + kDay; t += 97) {
        const EarthFixedState s = state_at(record, t);
        const GeodeticPosition p = geodetic_position(s.x, s.y, s.z);
        EXPECT_GT(p.height_m, lowest) << t;
        EXPECT_LT(p.height_m, highest) << t;
        EXPECT_LE(std::fabs(p.lat_deg), 51.64 + 0.2) << t;  // never beyond the inclination
    }
}

TEST(Geodesy, StationDirectlyBelowSeesTheSatelliteAtTheZenith) {
    for (const ElementSet& set : {sgp4ecef::testing::kLowOrbit, sgp4ecef::testing::kEccentric12Hour,
                                  sgp4ecef::testing::kGeostationary}) {
        SCOPED_TRACE(set.name);
        SatelliteRecord record = record_of(set);
        for (std::int64_t t = 1710504000; t < 1710504000 + kDay; t += 3 * 3600 + 17) {
            const EarthFixedState s = state_at(record, t);
            const GeodeticPosition p = geodetic_position(s.x, s.y, s.z);
            const Observer below(p.lat_deg, p.lon_deg, 0.0);
            const LookAngles look = below.look_at(s);
            EXPECT_NEAR(look.elevation_deg, 90.0, 1e-6) << t;
            EXPECT_NEAR(look.range_m, p.height_m, 1e-3) << t;
        }
    }
}

TEST(Geodesy, AzimuthAndElevationOfPointsAroundAStation) {
    // Station on the equator at longitude 0: east is +y, north is +z, up +x.
    const Observer station(0.0, 0.0, 0.0);
    struct Case { double x, y, z; double azimuth, elevation; };
    const Case cases[] = {
        {kEquatorialRadiusM, 1000.0, 0.0, 90.0, 0.0},      // due east on the horizon
        {kEquatorialRadiusM, 0.0, 1000.0, 0.0, 0.0},       // due north
        {kEquatorialRadiusM, 0.0, -1000.0, 180.0, 0.0},    // due south
        {kEquatorialRadiusM, -1000.0, 0.0, 270.0, 0.0},    // due west
        {kEquatorialRadiusM + 1000.0, 1000.0, 0.0, 90.0, 45.0},
    };
    for (const Case& c : cases) {
        const LookAngles look = station.look_at({c.x, c.y, c.z, 0, 0, 0, true});
        EXPECT_NEAR(look.azimuth_deg, c.azimuth, 1e-9);
        EXPECT_NEAR(look.elevation_deg, c.elevation, 1e-9);
    }
}

TEST(Geodesy, RangeRateAgreesWithACentredDifferenceOfTheRange) {
    const Observer station(48.21, 16.37, 200.0);
    for (const ElementSet& set : {sgp4ecef::testing::kLowOrbit, sgp4ecef::testing::kEccentric12Hour}) {
        SCOPED_TRACE(set.name);
        SatelliteRecord record = record_of(set);
        const bool near_earth = record.method == 'n';
        for (std::int64_t t = 1710504000; t < 1710504000 + kDay; t += 1234) {
            const EarthFixedState before = state_at(record, t - 1);
            const EarthFixedState after = state_at(record, t + 1);
            EarthFixedState now = state_at(record, t);
            const double difference =
                (station.look_at(after).range_m - station.look_at(before).range_m) / 2.0;
            // The third derivative of a close pass's range leaves up to
            // about 0.1 m/s over ±1 s; a wrong sign, frame or unit would be
            // off by hundreds of m/s.
            if (near_earth) {
                // The near-Earth theory's velocity is the derivative of its
                // position to a few cm/s.
                EXPECT_NEAR(station.look_at(now).range_rate_m_s, difference, 0.2) << t;
            }
            // The deep-space velocity leaves out the rates of the lunar-solar
            // periodic terms (up to about 1 m/s here): with the centred
            // difference of the positions as the velocity, the range rate
            // is the range's derivative for any orbit.
            now.vx = (after.x - before.x) / 2.0;
            now.vy = (after.y - before.y) / 2.0;
            now.vz = (after.z - before.z) / 2.0;
            EXPECT_NEAR(station.look_at(now).range_rate_m_s, difference, 0.2) << t;
        }
    }
}

}  // namespace
}  // namespace sgp4ecef::batch
