#pragma once
// The Sun's position in the frames of the states: the theory's
// true-equator, mean-equinox frame (TEME) and, turned by the sidereal angle,
// the Earth-fixed frame.
//
// From ERFA (Debian liberfa-dev):
//   1. eraEpv00: the Earth's heliocentric and barycentric position and
//      velocity (VSOP2000-based series, about 5 km for the Earth); the
//      Sun's geocentric vector is minus the heliocentric Earth, in the
//      BCRS/GCRS axes, at TT taken for TDB (they differ by under 2 ms).
//   2. eraAb: the annual aberration (up to 20.5"), so that the vector points
//      where the sunlight comes from as seen from the moving Earth.
//   3. eraPnm00b: frame bias, precession and the IAU 2000B nutation (about
//      1 mas from 2000A), GCRS to the true equator and equinox of date.
//   4. A turn about the pole by the equation of the equinoxes (eraEe00b)
//      takes the true equinox to the mean one: TEME = Rz(EE) TOD, since
//      PEF = Rz(GAST) TOD = Rz(GMST) TEME and GAST = GMST + EE.
// The Earth-fixed frame is then Rz(theta) TEME with theta the sidereal angle
// of the states (earth_fixed_rotation_angle). UTC becomes TT by ERFA's
// leap-second table (eraUtctai, eraTaitt); before 1960 TT = UTC + 69.184 s.
// Accuracy: a few arcseconds at most, set by the interpolation below and
// the frame of the states (UTC as UT1, GMST of the theory), far below
// what the shadow edge and the station's twilight need.

#include <cstdint>
#include <vector>

#include "propagation/satellite_record.h"

namespace sgp4ecef::observer {

// Mean radius of the Sun's photosphere, km (IAU 2015 Resolution B3 nominal).
inline constexpr double kSunRadiusKm = 695700.0;
// Astronomical unit, km (IAU 2012).
inline constexpr double kAstronomicalUnitKm = 149597870.7;

// The Sun's geocentric position in TEME, km, at a UTC Julian date (two
// parts, any split). Evaluates the ERFA series: about 10 µs.
Vector3 sun_position_teme_km(double jd_utc_day, double jd_utc_fraction);

// The UTC Julian date of Unix seconds, as day part and fraction
// (2440587.5 + s / 86400 split at the day).
void unix_julian_date(std::int64_t seconds, double fraction, double& jd_day, double& jd_fraction);

// The Sun in TEME over a window, tabulated once a day and interpolated by
// cubic Lagrange polynomials on four nodes. The Sun's geocentric motion is
// smooth at that scale (about 1°/day); the interpolation's error, of order
// (h n)^4 / 64 with n = 0.0172 rad/day and h one day, is below 1e-8 rad
// (0.002"), measured against the series in sun_test.cpp. The series costs
// about 30 µs an instant (eraEpv00), the table a few nanoseconds. The table
// is filled on construction and read only after, so one ephemeris serves
// every thread of a catalogue run.
class SunEphemeris {
public:
    static constexpr std::int64_t kNodeSpacing = 86400;  // s

    // start_unix, end_unix  the window, Unix s (end >= start)
    SunEphemeris(std::int64_t start_unix, std::int64_t end_unix);

    // TEME position of the Sun, km, at Unix seconds + fraction (instants
    // outside the window are clamped to it).
    Vector3 teme_km(std::int64_t seconds, double fraction) const;

private:
    std::int64_t first_node_;  // Unix s of node 0, one spacing before the window's day
    std::vector<Vector3> nodes_;
};

}  // namespace sgp4ecef::observer
