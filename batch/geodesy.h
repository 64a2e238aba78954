#pragma once
// Geodetic coordinates and look angles of Earth-fixed states on the WGS-84
// ellipsoid (GeographicLib).

#include "earth_fixed/earth_fixed_state.h"

namespace sgp4ecef::batch {

struct GeodeticPosition {
    double lat_deg;   // geodetic latitude, deg, -90..90
    double lon_deg;   // longitude, deg, east positive, -180..180
    double height_m;  // height above the ellipsoid, m
};

// Geodetic coordinates of an Earth-fixed position (m).
GeodeticPosition geodetic_position(double x_m, double y_m, double z_m);

struct LookAngles {
    double azimuth_deg;     // from north through east, 0..360
    double elevation_deg;   // above the observer's horizon (ellipsoid tangent plane), -90..90
    double range_m;         // distance observer to satellite, m
    double range_rate_m_s;  // rate of change of the range, m/s (positive: receding)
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

private:
    double origin_[3];    // station, Earth-fixed, m
    double rotation_[9];  // columns: east, north, up unit vectors in Earth-fixed axes (row major)
};

}  // namespace sgp4ecef::batch
