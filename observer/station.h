#pragma once
// A station fixed on the Earth and the look angles of a satellite from it:
// azimuth, elevation, range and range rate in the Earth-fixed frame of the
// states, with the station on the WGS-84 ellipsoid (GeographicLib).

#include "earth_fixed/earth_fixed_state.h"

namespace sgp4ecef::observer {

struct LookAngles {
    double azimuth_deg;     // from north through east, 0..360
    double elevation_deg;   // above the observer's horizon (ellipsoid tangent plane), -90..90
    double range_m;         // distance observer to satellite, m
    double range_rate_m_s;  // rate of change of the range, m/s (positive: receding)
};

// Look angles with the rate of the elevation, for the pass search.
struct LookAnglesWithRate {
    LookAngles look;
    double elevation_rad;        // the same elevation, rad (before the conversion to degrees)
    double elevation_rate_rad_s; // d(elevation)/dt, rad/s (0 at the zenith, where it is undefined)
};

// An observer fixed on the Earth: its position and the axes of its local
// east-north-up frame, those of GeographicLib's LocalCartesian at the station.
class Observer {
public:
    // lat_deg, lon_deg  geodetic, deg;  height_m  above the ellipsoid, m
    Observer(double lat_deg, double lon_deg, double height_m);

    // The satellite's direction, distance and range rate. The station is at
    // rest in the Earth-fixed frame, so the relative velocity is the state's.
    LookAngles look_at(const EarthFixedState& state) const;

    // The same look angles (the same bits), and the elevation's rate:
    // with e, n, u the line of sight in east-north-up axes, h = hypot(e, n)
    // and rho the range, d(elevation)/dt = (u' h^2 - u (e e' + n n')) / (h rho^2).
    LookAnglesWithRate look_with_rate(const EarthFixedState& state) const;

    // Elevation (deg) of a direction far away, given as an Earth-fixed
    // position (m), e.g. the Sun's.
    double elevation_of(double x_m, double y_m, double z_m) const;

    double lat_deg() const { return lat_deg_; }
    double lon_deg() const { return lon_deg_; }
    double height_m() const { return height_m_; }
    // Angle between the station's and the state's position vectors, seen
    // from the Earth's centre, rad.
    double geocentric_angle_to(const EarthFixedState& state) const;

    // Distance of the station from the Earth's centre, m.
    double geocentric_radius_m() const;

private:
    // The look angles, with what the rate of the elevation goes on from:
    // the line of sight in east-north-up axes, its horizontal length and
    // the elevation in radians. look_at leaves the rate out (a row has no
    // use for it).
    LookAngles look_of(const EarthFixedState& state, double enu[3], double& horizontal,
                       double& elevation_rad) const;

    double lat_deg_;
    double lon_deg_;
    double height_m_;
    double origin_[3];    // station, Earth-fixed, m
    double rotation_[9];  // columns: east, north, up unit vectors in Earth-fixed axes (row major)
};

}  // namespace sgp4ecef::observer
