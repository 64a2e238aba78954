/*
 * Converts an Earth-fixed position in metres to WGS-84 geodetic latitude, longitude and height
 * through GeographicLib.
 */
#include "observer/geodesy.h"

#include <GeographicLib/Geocentric.hpp>

namespace sgp4ecef::observer {

GeodeticPosition geodetic_position(double x_m, double y_m, double z_m) {
    GeodeticPosition p{};
    // Reverse writes latitude, longitude and height into p's fields.
    GeographicLib::Geocentric::WGS84().Reverse(x_m, y_m, z_m, p.lat_deg, p.lon_deg, p.height_m);
    return p;
}

}  // namespace sgp4ecef::observer
