#pragma once
// Geodetic coordinates of Earth-fixed positions on the WGS-84 ellipsoid
// (GeographicLib): the one conversion of the batch rows, the track formats
// and the exported sgp4ecef_geodetic.

namespace sgp4ecef::observer {

struct GeodeticPosition {
    double lat_deg;   // geodetic latitude, deg, -90..90
    double lon_deg;   // longitude, deg, east positive, -180..180
    double height_m;  // height above the ellipsoid, m
};

// Geodetic coordinates of an Earth-fixed position (m).
GeodeticPosition geodetic_position(double x_m, double y_m, double z_m);

}  // namespace sgp4ecef::observer
