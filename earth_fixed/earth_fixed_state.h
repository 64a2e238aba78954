#pragma once
// Earth-fixed state of a satellite at a Unix time.

#include <cstdint>

#include "propagation/satellite_record.h"

namespace sgp4ecef {

// One evaluation: position (m) and velocity (m/s) in the Earth-fixed frame,
// the theory's true-equator frame turned about the polar axis by the sidereal
// angle. The six numbers lie contiguously so they copy as one block.
struct EarthFixedState {
    double x;
    double y;
    double z;
    double vx;
    double vy;
    double vz;
    bool success;  // the six numbers are written only when true
};

// Earth's rotation rate for the velocity transport term, rad/s.
inline constexpr double EARTH_ROTATION_RATE = 7.292115146706979e-5;

// Greenwich sidereal time from the Earth rotation angle and the IAU 2006
// precession polynomial.
//
// jd   full Julian date (UTC taken as UT1), days
// returns revolutions, not reduced to one revolution
double sidereal_time_iau2006(double jd);

// Turns an inertial state of the theory into the Earth-fixed frame: the
// rotation about the polar axis through theta, and the transport term -ω × r.
//
// position  km;  velocity  km/s  (true-equator, mean-equinox frame)
// theta     sidereal angle, rad (need not be reduced to one turn)
// returns x, y, z in m and vx, vy, vz in m/s; success is true when all six
// numbers are finite
EarthFixedState rotate_to_earth_fixed(const Vector3& position, const Vector3& velocity,
                                      double theta);

// Why an evaluation failed. The propagator's own codes keep their values
// (the record's error_code); the others are the Earth-fixed service's.
enum class EvaluationStatus : int {
    kSuccess = 0,
    kMeanEccentricityOutOfRange = 1,       // mean eccentricity >= 1 or < -0.001
    kMeanMotionNotPositive = 2,            // mean motion <= 0
    kPerturbedEccentricityOutOfRange = 3,  // lunar-solar eccentricity outside 0..1
    kSemiLatusRectumNegative = 4,          // the osculating orbit is no ellipse
    kDecayed = 6,                          // the satellite is below the surface
    kInstantOutsideCalendar = 10,          // outside kEarliestUnixTime..kLatestUnixTime
    kTooFarFromEpoch = 11,                 // more than 5.5e8 minutes from the epoch
    kNotFinite = 12,                       // the state has a NaN or an infinity
};

// Earth-fixed state at a Unix time.
//
// record     initialised by read_elements; its working fields are updated
// unix_time  s since 1970-01-01 00:00:00 UTC
// returns the state; success is false when the propagation fails, when the
// instant lies outside -43200 .. 32535291599, or when the state is not finite
EarthFixedState earth_fixed_state_at(SatelliteRecord& record, std::int64_t unix_time);

// The same evaluation, with the reason of a failure.
//
// status  kSuccess exactly when the returned state's success is true
EarthFixedState earth_fixed_state_at(SatelliteRecord& record, std::int64_t unix_time,
                                     EvaluationStatus& status);

}  // namespace sgp4ecef
