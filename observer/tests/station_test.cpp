// The station's look angles with the elevation's rate: the rate is the
// derivative of the elevation (a centred difference of states), and the
// look angles are the same bits with or without it.

#include "observer/station.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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

TEST(Station, LookAnglesAreTheSameBitsWithOrWithoutTheRate) {
    SatelliteRecord record = record_of(sgp4ecef::testing::kGeostationary);
    const Observer station(-20.0, -70.0, 1200.0);
    for (std::int64_t t = sgp4ecef::testing::kGeostationary.epoch; t < sgp4ecef::testing::kGeostationary.epoch + 86400;
         t += 3607) {
        const EarthFixedState state = earth_fixed_state_at(record, t);
        const LookAngles plain = station.look_at(state);
        const LookAngles with = station.look_with_rate(state).look;
        EXPECT_EQ(std::memcmp(&plain, &with, sizeof plain), 0) << t;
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
