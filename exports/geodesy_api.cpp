// The exported geodesy of Earth-fixed states: geodetic coordinates on the
// WGS-84 ellipsoid and look angles from a station: the observer layer's,
// the same computation the batch program prints.

#ifndef SGP4ECEF_BUILDING
#define SGP4ECEF_BUILDING 1
#endif
#include "sgp4ecef.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "earth_fixed/earth_fixed_state.h"
#include "observer/geodesy.h"
#include "observer/station.h"

namespace {

// A slot whose position is not finite gets NaN in every output, so it cannot be mistaken for a
// coordinate.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Only the three position numbers are tested; velocity is not needed for a finite result here.
bool position_finite(const double* state) {
    return std::isfinite(state[0]) && std::isfinite(state[1]) && std::isfinite(state[2]);
}

}  // namespace

extern "C" {

// Each state takes 6 doubles in and 3 out. The offsets are computed in 64 bits, because 6 * i in
// 32 bits would overflow once i passes about 357 million. Returns count.
SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_geodetic(const double* states,
                                                          std::int32_t count,
                                                          double* lat_lon_h) {
    if (count < 0 || (count > 0 && (states == nullptr || lat_lon_h == nullptr))) {
        return SGP4ECEF_REFUSED;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const double* state = states + 6 * static_cast<std::int64_t>(i);
        double* out = lat_lon_h + 3 * static_cast<std::int64_t>(i);
        if (!position_finite(state)) {
            out[0] = out[1] = out[2] = kNaN;
            continue;
        }
        const sgp4ecef::observer::GeodeticPosition p =
            sgp4ecef::observer::geodetic_position(state[0], state[1], state[2]);
        out[0] = p.lat_deg;
        out[1] = p.lon_deg;
        out[2] = p.height_m;
    }
    return count;
}

SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_look_angles(const sgp4ecef_station* station,
                                                             const double* states,
                                                             std::int32_t count,
                                                             double* az_el_range_rate) {
    // The station must have finite coordinates and a latitude within [-90, 90]. Any finite
    // longitude is accepted.
    if (station == nullptr || count < 0 ||
        (count > 0 && (states == nullptr || az_el_range_rate == nullptr)) ||
        !std::isfinite(station->latitude_deg) || !std::isfinite(station->longitude_deg) ||
        !std::isfinite(station->height_m) || station->latitude_deg < -90.0 ||
        station->latitude_deg > 90.0) {
        return SGP4ECEF_REFUSED;
    }
    // The observer is built once and reused for every state.
    const sgp4ecef::observer::Observer observer(station->latitude_deg, station->longitude_deg,
                                               station->height_m);
    for (std::int32_t i = 0; i < count; ++i) {
        const double* state = states + 6 * static_cast<std::int64_t>(i);
        double* out = az_el_range_rate + 4 * static_cast<std::int64_t>(i);
        if (!position_finite(state)) {
            out[0] = out[1] = out[2] = out[3] = kNaN;
            continue;
        }
        // Value-initialisation zeroes the state's other members before its six numbers are filled
        // from the slot.
        sgp4ecef::EarthFixedState s{};
        s.x = state[0];
        s.y = state[1];
        s.z = state[2];
        s.vx = state[3];
        s.vy = state[4];
        s.vz = state[5];
        const sgp4ecef::observer::LookAngles look = observer.look_at(s);
        out[0] = look.azimuth_deg;
        out[1] = look.elevation_deg;
        out[2] = look.range_m;
        out[3] = look.range_rate_m_s;
    }
    return count;
}

}  // extern "C"
