#pragma once
// The observer layer's geodesy and station, as the batch program names
// them: geodetic coordinates (observer/geodesy.h) and look angles from a
// station (observer/station.h).

#include "observer/geodesy.h"
#include "observer/station.h"

namespace sgp4ecef::batch {

using observer::GeodeticPosition;
using observer::geodetic_position;
using observer::LookAngles;
using observer::Observer;

}  // namespace sgp4ecef::batch
