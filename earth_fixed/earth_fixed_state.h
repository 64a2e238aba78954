#pragma once
// Earth-fixed state of a satellite at a Unix time.

#include <cmath>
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

// Earth's rotation rate for the velocity transport term, rad/s: the IERS
// Conventions (2010) value 7.292115146706979e-5 (the derivative of the Earth
// rotation angle, 1.00273781191135448 rev per UT1 day).
inline constexpr double kEarthRotationRate = 7.292115146706979e-5;

// Greenwich sidereal time: the Earth rotation angle plus the IAU 2006
// precession polynomial in right ascension (accumulated precession).
//
// jd   full Julian date (UTC taken as UT1), days
// returns the angle in revolutions (not radians), not reduced to one
//         revolution
//
// The Earth rotation angle and the polynomial are those of Capitaine,
// Wallace and Chapront, Astron. Astrophys. 412, 567 (2003), as adopted in
// the IERS Conventions (2010), chapter 5; the polynomial's arcseconds become
// seconds of time by /15.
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

// Why an evaluation failed. The propagator's own codes are its
// PropagationError values (the record's error_code), kept as they are; the
// others are the Earth-fixed service's.
enum class EvaluationStatus : int {
    kSuccess = static_cast<int>(PropagationError::kNone),
    kMeanEccentricityOutOfRange = static_cast<int>(PropagationError::kMeanEccentricityOutOfRange),
    kMeanMotionNotPositive = static_cast<int>(PropagationError::kMeanMotionNotPositive),
    kPerturbedEccentricityOutOfRange =
        static_cast<int>(PropagationError::kPerturbedEccentricityOutOfRange),
    kSemiLatusRectumNegative = static_cast<int>(PropagationError::kSemiLatusRectumNegative),
    kDecayed = static_cast<int>(PropagationError::kDecayed),
    kInstantOutsideCalendar = 10,          // outside kEarliestUnixTime..kLatestUnixTime
    kTooFarFromEpoch = 11,                 // more than 5.5e8 minutes from the epoch
    kNotFinite = 12,                       // the state has a NaN or an infinity
    kFractionOutOfRange = 13,              // the instant's fraction of a second is not in [0, 1)
    kNoEarthOrientationData = 14,          // itrf, gcrs: no UT1-UTC and polar motion for the instant
};

// A short English text for a status code ("success", "decayed", ...), the
// wording of every face; a code that is not an EvaluationStatus gives
// "unknown status". The text is static.
const char* evaluation_status_text(int code);

// An instant finer than the second: Unix seconds plus a fraction of the
// following second.
struct Instant {
    std::int64_t seconds;  // s since 1970-01-01 00:00:00 UTC
    double fraction;       // s, in [0, 1)
};

// The theory's own state at an instant, before any rotation: position (km)
// and velocity (km/s) in the true-equator, mean-equinox frame, and the UTC
// Julian date it was evaluated at, as day part and fraction (UTC taken as
// UT1 by the sidereal angle of the Earth-fixed frame).
struct InertialState {
    Vector3 position;
    Vector3 velocity;
    double jd_day;
    double jd_fraction;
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

// The same evaluation at an instant with a fraction of a second. The
// fraction joins the calendar seconds of the minute (whole + fraction, one
// rounding) before the Julian date is formed; a zero fraction gives bit for
// bit the state at the whole second.
//
// status  kFractionOutOfRange when the fraction is NaN or outside [0, 1);
//         otherwise as above
EarthFixedState earth_fixed_state_at(SatelliteRecord& record, const Instant& instant,
                                     EvaluationStatus& status);

// The theory's inertial state at an instant, with the same checks and
// statuses as earth_fixed_state_at; rotate_to_earth_fixed of it by the
// sidereal angle of its Julian date gives the Earth-fixed state bit for bit.
//
// returns true exactly when status is kSuccess (the state is finite)
bool inertial_state_at(SatelliteRecord& record, const Instant& instant, InertialState& state,
                       EvaluationStatus& status);

// The UTC Julian date of an instant as the evaluation forms it (day part and
// fraction), with the instant's own checks.
//
// returns false with status kFractionOutOfRange or kInstantOutsideCalendar
bool instant_julian_date(const Instant& instant, double& jd_day, double& jd_fraction,
                         EvaluationStatus& status);

// No valid element set and representable instant lie further apart than
// 549091980 minutes (epoch 1957-01-01 00:00 to 3001-01-01 20:59:59 UTC); a
// time beyond this bound comes from a corrupted epoch. The bound also caps
// the resonance integrator at about 764000 steps of 720 minutes: near-parabolic
// resonant garbage costs about 1.5 us a step, so one evaluation stays near one
// second (a bound of 1.0e9 minutes let it reach two).
inline constexpr double kMaxMinutesFromEpoch = 5.5e8;

// Minutes from the record's epoch to a UTC Julian date, as the evaluation
// forms them.
//
// jd, jf   day part and fraction of the instant's Julian date (days)
// minutes  written always
// returns false with status kTooFarFromEpoch beyond kMaxMinutesFromEpoch
// (or NaN)
inline bool minutes_since_epoch(const SatelliteRecord& record, double jd, double jf,
                                double& minutes, EvaluationStatus& status) {
    minutes = ((jd + jf) - (record.epoch_jd + record.epoch_jd_fraction)) * 1440.0;
    if (!(std::fabs(minutes) <= kMaxMinutesFromEpoch)) {  // also rejects NaN
        status = EvaluationStatus::kTooFarFromEpoch;
        return false;
    }
    return true;
}

// The sidereal angle, in radians and not reduced to one turn, by which the
// Earth-fixed frame is turned at a UTC Julian date (UTC taken as UT1).
double earth_fixed_rotation_angle(double jd_day, double jd_fraction);

}  // namespace sgp4ecef
