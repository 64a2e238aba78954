/*
 * Classifies a satellite's illumination from angles seen at the satellite: disc_angles turns the
 * geocentric satellite and Sun positions into the Earth's and Sun's angular radii and the
 * separation of their centres. Both sunlit_margin_rad and illumination_of compare those same three
 * angles, so a margin of zero or more coincides with kSunlit.
 */
#include "observer/shadow.h"

#include <algorithm>
#include <cmath>

#include "observer/sun.h"
#include "propagation/theory_constants.h"

namespace sgp4ecef::observer {

namespace {

struct DiscAngles {
    double earth;       // a, rad
    double sun;         // b, rad
    double separation;  // c, rad
};

double norm(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

DiscAngles disc_angles(const Vector3& r, const Vector3& s) {
    const Vector3 to_sun{s.x - r.x, s.y - r.y, s.z - r.z};
    const Vector3 to_earth{-r.x, -r.y, -r.z};
    const double r_norm = norm(r);
    const double sun_distance = norm(to_sun);
    DiscAngles d{};
    // The ratio is capped at 1 so asin stays defined when the satellite is at or below the Earth's
    // radius; the Earth's disc then counts as pi/2.
    d.earth = std::asin(std::min(1.0, kWgs84EarthRadiusKm / r_norm));
    d.sun = std::asin(std::min(1.0, kSunRadiusKm / sun_distance));
    // The angle between the two directions by atan2 of |cross| and dot,
    // accurate near 0 and pi where acos is not.
    const Vector3 cross{to_earth.y * to_sun.z - to_earth.z * to_sun.y,
                        to_earth.z * to_sun.x - to_earth.x * to_sun.z,
                        to_earth.x * to_sun.y - to_earth.y * to_sun.x};
    const double dot = to_earth.x * to_sun.x + to_earth.y * to_sun.y + to_earth.z * to_sun.z;
    d.separation = std::atan2(norm(cross), dot);
    return d;
}

}  // namespace

const char* illumination_text(Illumination illumination) {
    switch (illumination) {
        case Illumination::kSunlit: return "sunlit";
        case Illumination::kPenumbra: return "penumbra";
        case Illumination::kUmbra: return "umbra";
    }
    return "sunlit";
}

double sunlit_margin_rad(const Vector3& satellite_km, const Vector3& sun_km) {
    const DiscAngles d = disc_angles(satellite_km, sun_km);
    return d.separation - (d.earth + d.sun);
}

Illumination illumination_of(const Vector3& satellite_km, const Vector3& sun_km) {
    const DiscAngles d = disc_angles(satellite_km, sun_km);
    if (d.separation >= d.earth + d.sun) return Illumination::kSunlit;
    // When the Sun's disc looks larger than the Earth's (b > a), a - b is negative and the
    // separation, never negative, cannot reach it, so the result is penumbra, never umbra.
    if (d.separation <= d.earth - d.sun) return Illumination::kUmbra;
    return Illumination::kPenumbra;
}

}  // namespace sgp4ecef::observer
