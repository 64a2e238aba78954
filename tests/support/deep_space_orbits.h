#pragma once
// Deep-space orbits for the tests of the lunar-solar terms, the resonance
// set-up and the integrator: epoch elements with the gravity rates that the
// initialisation would derive. They are given as numbers, not element lines,
// and are not the element sets of tests/support/element_sets.h.

#include "propagation/satellite_record.h"

namespace sgp4ecef::testing {

// Epoch elements and the gravity rates that the initialisation derives.
struct Orbit {
    double epoch;  // days since JD 2433281.5
    double ecc;
    double argp, incl, raan, mean_anomaly;  // rad
    double xnodp;                           // rad/min
    double xmdot, xnodot, omgdot;           // rad/min
    double gst;                             // rad, sidereal angle at epoch
};

// One-day (geostationary) resonance, 2024-01-01 00:00 UT, J2 rates of a
// 42164 km orbit.
constexpr Orbit kOneDayResonant{27029.0, 0.0002, 1.2,     0.1,      0.7,     2.5,
                               0.004375, 0.004375, -1.63e-7, 3.25e-7, 1.75};
// Twelve-hour eccentric orbit (half-day resonance) at the critical
// inclination.
constexpr Orbit kHalfDayResonant{27029.0, 0.7,     4.71,   1.1065,  2.0, 0.3,
                         0.00875, 0.00875, -1.6e-6, 1.0e-9, 1.75};
// Eccentric orbit of about 1050 minutes, in neither resonance window.
constexpr Orbit kNonResonant{27029.0, 0.1,   0.4,     0.9,    1.1, 5.0,
                             0.006,   0.006, -4.0e-7, 2.0e-7, 1.75};

// A record holding what the deep-space set-up reads of an orbit.
inline SatelliteRecord record_for(const Orbit& o) {
    SatelliteRecord r{};
    r.gravity.xke = 0.07436685316871385;  // (Earth radii)^1.5 / min, WGS-84
    r.eccentricity = o.ecc;
    r.inclination = o.incl;
    r.xnodp = o.xnodp;
    r.mean_anomaly = o.mean_anomaly;
    r.raan = o.raan;
    r.arg_perigee = o.argp;
    r.xmdot = o.xmdot;
    r.xnodot = o.xnodot;
    r.omgdot = o.omgdot;
    r.gst_epoch = o.gst;
    return r;
}

}  // namespace sgp4ecef::testing
