#pragma once
// Geodetic coordinates of Earth-fixed states on the WGS-84 ellipsoid
// (GeographicLib); look angles from a station (observer/station.h).

#include "earth_fixed/earth_fixed_state.h"
#include "observer/station.h"

namespace sgp4ecef::batch {

struct GeodeticPosition {
    double lat_deg;   // geodetic latitude, deg, -90..90
    double lon_deg;   // longitude, deg, east positive, -180..180
    double height_m;  // height above the ellipsoid, m
};

// Geodetic coordinates of an Earth-fixed position (m).
GeodeticPosition geodetic_position(double x_m, double y_m, double z_m);

// The station and its look angles live in the observer layer, shared with
// the pass search.
using observer::LookAngles;
using observer::Observer;

}  // namespace sgp4ecef::batch
