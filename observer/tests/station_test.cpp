// The station's look angles with the elevation's rate: the rate is the
// derivative of the elevation (a centred difference of states), and the
// look angles, with or without it, are those of an east-north-up frame built
// from the ellipsoid's formulas.

#include "observer/station.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "earth_fixed/earth_fixed_state.h"
#include "propagation/mean_elements.h"
#include "propagation/propagator.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef::observer {
namespace {

using sgp4ecef::testing::LineBuffers;

constexpr double kDegree = 0.017453292519943295;

SatelliteRecord record_of(const sgp4ecef::testing::ElementSet& set) {
    LineBuffers lines(set);
    MeanElements elements{};
    read_mean_elements(lines.line1, lines.line2, elements);
    SatelliteRecord record{};
    initialise_from_mean_elements(elements, record);
    return record;
}

struct StationCase {
    double lat, lon, height;
    const char* what;
};

const StationCase kStations[] = {
    {48.21, 16.37, 200.0, "mid-latitude"},
    {90.0, 0.0, 0.0, "north pole"},
    {-90.0, 45.0, 2800.0, "south pole, on the ice"},
    {0.0, 180.0, 0.0, "antimeridian"},
    {-33.9, -179.99, 8000.0, "8 km high, west of the antimeridian"},
    {31.5, 35.5, -400.0, "400 m below the ellipsoid"},
};

TEST(Station, ElevationRateIsTheDerivativeOfTheElevationEverywhere) {
    SatelliteRecord record = record_of(sgp4ecef::testing::kLowOrbit);
    const std::int64_t t0 = sgp4ecef::testing::kLowOrbit.epoch;
    for (const StationCase& c : kStations) {
        const Observer station(c.lat, c.lon, c.height);
        for (std::int64_t t = t0; t < t0 + 6000; t += 97) {
            EvaluationStatus status{};
            const auto at = [&](double dt) {
                const double whole = std::floor(dt);
                return station.look_with_rate(
                    earth_fixed_state_at(record, Instant{t + static_cast<std::int64_t>(whole), dt - whole}, status));
            };
            const LookAnglesWithRate now = at(0.0);
            const double difference = (at(0.05).elevation_rad - at(-0.05).elevation_rad) / 0.1;
            // The centred difference's error is h^2/6 e''' : below 1e-6 rad/s here.
            if (now.look.elevation_deg < 89.0) {
                EXPECT_NEAR(now.elevation_rate_rad_s, difference, 2e-6) << c.what << " " << t;
            }
        }
    }
}

// The look angles in an east-north-up frame built here from the WGS-84
// ellipsoid's own formulas (not the station's GeographicLib frame): both
// faces, with and without the elevation's rate, give them.
struct Reference {
    double azimuth_deg, elevation_deg, range_m, range_rate_m_s, horizontal_m;
};

Reference reference_look(const StationCase& c, const EarthFixedState& s) {
    const double a = 6378137.0;
    const double f = 1.0 / 298.257223563;
    const double e2 = f * (2.0 - f);
    const double lat = c.lat * kDegree;
    const double lon = c.lon * kDegree;
    const double sin_lat = std::sin(lat), cos_lat = std::cos(lat);
    const double sin_lon = std::sin(lon), cos_lon = std::cos(lon);
    const double n = a / std::sqrt(1.0 - e2 * sin_lat * sin_lat);  // prime vertical radius
    const double station[3] = {(n + c.height) * cos_lat * cos_lon, (n + c.height) * cos_lat * sin_lon,
                               (n * (1.0 - e2) + c.height) * sin_lat};
    const double d[3] = {s.x - station[0], s.y - station[1], s.z - station[2]};
    const double east = -sin_lon * d[0] + cos_lon * d[1];
    const double north = -sin_lat * cos_lon * d[0] - sin_lat * sin_lon * d[1] + cos_lat * d[2];
    const double up = cos_lat * cos_lon * d[0] + cos_lat * sin_lon * d[1] + sin_lat * d[2];
    const double range = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double horizontal = std::hypot(east, north);
    double azimuth = std::atan2(east, north) / kDegree;
    if (azimuth < 0.0) azimuth += 360.0;
    return {azimuth, std::atan2(up, horizontal) / kDegree, range,
            (d[0] * s.vx + d[1] * s.vy + d[2] * s.vz) / range, horizontal};
}

TEST(Station, LookAnglesAreThoseOfAnEastNorthUpFrameBuiltFromTheEllipsoid) {
    for (const auto* set : {&sgp4ecef::testing::kLowOrbit, &sgp4ecef::testing::kGeostationary}) {
        SatelliteRecord record = record_of(*set);
        for (const StationCase& c : kStations) {
            const Observer station(c.lat, c.lon, c.height);
            for (std::int64_t t = set->epoch; t < set->epoch + 86400; t += 1201) {
                SCOPED_TRACE(std::string(set->name) + ", " + c.what + ", " + std::to_string(t));
                const EarthFixedState state = earth_fixed_state_at(record, t);
                const Reference want = reference_look(c, state);
                for (const LookAngles& got : {station.look_at(state), station.look_with_rate(state).look}) {
                    EXPECT_NEAR(got.elevation_deg, want.elevation_deg, 1e-9);
                    EXPECT_NEAR(got.range_m, want.range_m, 1e-6);
                    EXPECT_NEAR(got.range_rate_m_s, want.range_rate_m_s, 1e-6);
                    // The azimuth of a point near the zenith is ill-conditioned.
                    if (want.horizontal_m > 1e-3 * want.range_m) {
                        EXPECT_NEAR(std::remainder(got.azimuth_deg - want.azimuth_deg, 360.0), 0.0, 1e-7);
                    }
                    EXPECT_GE(got.azimuth_deg, 0.0);
                    EXPECT_LT(got.azimuth_deg, 360.0);
                }
            }
        }
    }
}

TEST(Station, DirectionsAboveThePolesAndOverheadHaveTheirGeometricElevation) {
    // A point far up the polar axis is at the zenith of the north pole and
    // at the nadir of the south pole; a point far along +x is at the horizon
    // of both poles and at the zenith of (0, 0).
    const double far = 1.5e11;
    EXPECT_NEAR(Observer(90.0, 0.0, 0.0).elevation_of(0.0, 0.0, far), 90.0, 1e-9);
    EXPECT_NEAR(Observer(-90.0, 0.0, 0.0).elevation_of(0.0, 0.0, far), -90.0, 1e-9);
    // The pole lies b = 6 356 752 m up the axis: the point along +x is b / far
    // rad below its horizon.
    EXPECT_NEAR(Observer(90.0, 0.0, 0.0).elevation_of(far, 0.0, 0.0),
                -std::atan2(6356752.314245, far) / kDegree, 1e-9);
    EXPECT_NEAR(Observer(0.0, 0.0, 0.0).elevation_of(far, 0.0, 0.0), 90.0, 1e-9);
    EXPECT_NEAR(Observer(0.0, 180.0, 0.0).elevation_of(-far, 0.0, 0.0), 90.0, 1e-9);
    EXPECT_NEAR(Observer(0.0, -180.0, 0.0).elevation_of(-far, 0.0, 0.0), 90.0, 1e-9);
}

}  // namespace
}  // namespace sgp4ecef::observer
