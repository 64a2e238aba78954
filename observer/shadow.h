#pragma once
// The Earth's shadow: conical umbra and penumbra of a spherical Earth of the
// WGS-84 equatorial radius, lit by a spherical Sun; no atmosphere.
//
// Seen from the satellite, the Earth's disc has the angular radius
// a = asin(R_earth / |r|), the Sun's b = asin(R_sun / |s - r|), and their
// centres are c apart. The Sun is whole when c >= a + b (sunlit), hidden when
// c <= a - b (umbra), partly hidden in between (penumbra). These are the
// cones tangent to both spheres, written as angles.

#include "propagation/satellite_record.h"

namespace sgp4ecef::observer {

enum class Illumination : int {
    kSunlit = 0,    // the whole solar disc is seen
    kPenumbra = 1,  // part of it
    kUmbra = 2,     // none of it
};

// Its name in rows: "sunlit", "penumbra", "umbra".
const char* illumination_text(Illumination illumination);

// satellite_km, sun_km  geocentric positions in one frame, km
// returns c - (a + b), rad: positive exactly when the satellite is sunlit
// (the margin the search brackets the shadow's edge with)
double sunlit_margin_rad(const Vector3& satellite_km, const Vector3& sun_km);

Illumination illumination_of(const Vector3& satellite_km, const Vector3& sun_km);

}  // namespace sgp4ecef::observer
