/*
 * Builds the station's Earth-fixed origin and east-north-up rotation once, in the constructor,
 * then turns each Earth-fixed state into look angles by subtracting the origin and applying the
 * transposed rotation. look_at and look_with_rate share look_of, so their angles match bit for
 * bit; look_with_rate also rotates the velocity and derives the elevation's rate from it.
 * elevation_of and geocentric_angle_to reuse the same origin and rotation.
 */
#include "observer/station.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/LocalCartesian.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sgp4ecef::observer {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

}  // namespace

Observer::Observer(double lat_deg, double lon_deg, double height_m)
    : lat_deg_(lat_deg), lon_deg_(lon_deg), height_m_(height_m) {
    // The station's own point of its LocalCartesian frame gives the origin;
    // Geocentric::Forward gives the rotation M with v_earth_fixed = M v_enu,
    // the same matrix LocalCartesian turns its vectors with.
    const GeographicLib::LocalCartesian frame(lat_deg, lon_deg, height_m,
                                              GeographicLib::Geocentric::WGS84());
    // Sized to nine beforehand: Forward writes the matrix only into a vector of that length.
    std::vector<double> rotation(9);
    GeographicLib::Geocentric::WGS84().Forward(frame.LatitudeOrigin(), frame.LongitudeOrigin(),
                                               frame.HeightOrigin(), origin_[0], origin_[1],
                                               origin_[2], rotation);
    std::copy(rotation.begin(), rotation.end(), rotation_);
}

LookAngles Observer::look_at(const EarthFixedState& state) const {
    double enu[3];
    double horizontal = 0.0;
    double elevation_rad = 0.0;
    return look_of(state, enu, horizontal, elevation_rad);
}

LookAngles Observer::look_of(const EarthFixedState& state, double enu[3], double& horizontal,
                             double& elevation_rad) const {
    const double d[3] = {state.x - origin_[0], state.y - origin_[1], state.z - origin_[2]};
    // East, north, up: the transpose of M applied to the line of sight.
    for (int axis = 0; axis < 3; ++axis) {
        // rotation_[row * 3 + axis] walks down column axis, so each component is that unit vector
        // dotted with the line of sight, i.e. M transposed times d.
        enu[axis] = rotation_[axis] * d[0] + rotation_[3 + axis] * d[1] + rotation_[6 + axis] * d[2];
    }
    LookAngles look{};
    look.range_m = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // atan2(east, north) counts from north through east: east 1, north 0 gives 90°.
    double azimuth = std::atan2(enu[0], enu[1]) * kDegreesPerRadian;
    if (azimuth < 0.0) {
        azimuth += 360.0;
    }
    // A tiny negative azimuth plus 360 can round to exactly 360.0; it is folded to 0 to keep the
    // range [0, 360).
    look.azimuth_deg = azimuth >= 360.0 ? 0.0 : azimuth;
    horizontal = std::hypot(enu[0], enu[1]);
    elevation_rad = std::atan2(enu[2], horizontal);
    look.elevation_deg = elevation_rad * kDegreesPerRadian;
    // The line of sight's component of the velocity, v·d / |d|; zero range would divide by zero,
    // so it gives 0.
    look.range_rate_m_s = look.range_m > 0.0
                              ? (state.vx * d[0] + state.vy * d[1] + state.vz * d[2]) / look.range_m
                              : 0.0;
    return look;
}

LookAnglesWithRate Observer::look_with_rate(const EarthFixedState& state) const {
    LookAnglesWithRate out{};
    double enu[3];
    double horizontal = 0.0;
    out.look = look_of(state, enu, horizontal, out.elevation_rad);
    // The rate of the line of sight in the same axes: the station is at rest.
    const double v[3] = {state.vx, state.vy, state.vz};
    double enu_rate[3];
    for (int axis = 0; axis < 3; ++axis) {
        enu_rate[axis] =
            rotation_[axis] * v[0] + rotation_[3 + axis] * v[1] + rotation_[6 + axis] * v[2];
    }
    const double rho2 = out.look.range_m * out.look.range_m;
    // From e = atan2(u, h) with h' = (e e' + n n') / h and h² + u² = rho² (the rotation keeps
    // lengths). At the zenith h is 0 and the rate is set to 0.
    out.elevation_rate_rad_s =
        horizontal > 0.0
            ? (enu_rate[2] * horizontal * horizontal -
               enu[2] * (enu[0] * enu_rate[0] + enu[1] * enu_rate[1])) /
                  (horizontal * rho2)
            : 0.0;
    return out;
}

double Observer::elevation_of(double x_m, double y_m, double z_m) const {
    const double d[3] = {x_m - origin_[0], y_m - origin_[1], z_m - origin_[2]};
    double enu[3];
    for (int axis = 0; axis < 3; ++axis) {
        enu[axis] = rotation_[axis] * d[0] + rotation_[3 + axis] * d[1] + rotation_[6 + axis] * d[2];
    }
    return std::atan2(enu[2], std::hypot(enu[0], enu[1])) * kDegreesPerRadian;
}

double Observer::geocentric_angle_to(const EarthFixedState& state) const {
    const double cx = origin_[1] * state.z - origin_[2] * state.y;
    const double cy = origin_[2] * state.x - origin_[0] * state.z;
    const double cz = origin_[0] * state.y - origin_[1] * state.x;
    const double dot = origin_[0] * state.x + origin_[1] * state.y + origin_[2] * state.z;
    // Lies in [0, pi]; atan2 of |cross| and dot stays accurate near both ends.
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot);
}

double Observer::geocentric_radius_m() const {
    return std::sqrt(origin_[0] * origin_[0] + origin_[1] * origin_[1] + origin_[2] * origin_[2]);
}

}  // namespace sgp4ecef::observer
