// The shadow against the cones written as radii: with the Sun along +x at
// distance D, a point at depth d behind the Earth's centre is in the umbra
// within rho_u = R_e - d tan(alpha_u) of the axis, and in the penumbra
// within rho_p = R_e + d tan(alpha_p) (first order in the cones' small
// half-angles, sin(alpha_u) = (R_s - R_e) / D and sin(alpha_p) =
// (R_s + R_e) / D), a derivation independent of the angular one in the
// code.

#include "observer/shadow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "observer/sun.h"
#include "propagation/theory_constants.h"

namespace sgp4ecef::observer {
namespace {

struct ShadowCase {
    double depth_km;   // behind the Earth's centre, along -x
    double offset_km;  // from the shadow's axis
    Illumination expected;
    const char* what;
};

TEST(Shadow, AgreesWithTheConesAtLowAndGeostationaryDepths) {
    const double sun_distance = kAstronomicalUnitKm;
    const Vector3 sun{sun_distance, 0.0, 0.0};
    const double tan_u = std::tan(std::asin((kSunRadiusKm - kWgs84EarthRadiusKm) / sun_distance));
    const double tan_p = std::tan(std::asin((kSunRadiusKm + kWgs84EarthRadiusKm) / sun_distance));
    const auto umbra_radius = [&](double d) { return kWgs84EarthRadiusKm / std::cos(std::asin((kSunRadiusKm - kWgs84EarthRadiusKm) / sun_distance)) - d * tan_u; };
    const auto penumbra_radius = [&](double d) { return kWgs84EarthRadiusKm / std::cos(std::asin((kSunRadiusKm + kWgs84EarthRadiusKm) / sun_distance)) + d * tan_p; };
    const ShadowCase cases[] = {
        {7000.0, 0.0, Illumination::kUmbra, "low orbit, on the axis"},
        {-7000.0, 0.0, Illumination::kSunlit, "low orbit, between Earth and Sun"},
        {0.0, 7000.0, Illumination::kSunlit, "low orbit, over the terminator"},
        {42164.0, 0.0, Illumination::kUmbra, "geostationary, on the axis"},
        {42164.0, umbra_radius(42164.0) - 5.0, Illumination::kUmbra, "geostationary, just inside the umbra"},
        {42164.0, umbra_radius(42164.0) + 5.0, Illumination::kPenumbra, "geostationary, just outside the umbra"},
        {42164.0, penumbra_radius(42164.0) - 5.0, Illumination::kPenumbra, "geostationary, just inside the penumbra"},
        {42164.0, penumbra_radius(42164.0) + 5.0, Illumination::kSunlit, "geostationary, just outside the penumbra"},
        {1500000.0, 0.0, Illumination::kPenumbra, "beyond the umbra apex (1.38e6 km): annular, counted as penumbra"},
    };
    for (const ShadowCase& c : cases) {
        const Vector3 r{-c.depth_km, c.offset_km, 0.0};
        EXPECT_EQ(illumination_of(r, sun), c.expected) << c.what;
        EXPECT_EQ(sunlit_margin_rad(r, sun) > 0.0, c.expected == Illumination::kSunlit) << c.what;
    }
    // The umbra at geostationary depth is about 6 180 km wide, the
    // penumbra about 6 580 km: the edges above are where the cones say.
    EXPECT_NEAR(umbra_radius(42164.0), 6184.0, 10.0);
    EXPECT_NEAR(penumbra_radius(42164.0), 6576.0, 10.0);
}

TEST(Shadow, NamesItsStates) {
    EXPECT_STREQ(illumination_text(Illumination::kSunlit), "sunlit");
    EXPECT_STREQ(illumination_text(Illumination::kPenumbra), "penumbra");
    EXPECT_STREQ(illumination_text(Illumination::kUmbra), "umbra");
}

}  // namespace
}  // namespace sgp4ecef::observer
