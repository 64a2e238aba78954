// Earth-fixed state at a Unix time: the inertial state of the theory turned
// about the polar axis by the Greenwich sidereal angle, plus the transport
// term of the Earth's rotation.

#include "earth_fixed/earth_fixed_state.h"

#include <cmath>

#include "earth_fixed/utc_calendar.h"
#include "propagation/math_functions.h"
#include "propagation/propagator.h"
#include "propagation/theory_constants.h"
#include "propagation/time_scales.h"

namespace sgp4ecef {

namespace {
// rotate_to_earth_fixed with the sine and cosine of its angle given.
EarthFixedState rotate_by_sine_and_cosine(const Vector3& r, const Vector3& v, double sin_theta,
                                          double cos_theta);
}  // namespace

double sidereal_time_iau2006(double jd) {
    const double du = jd - kJulianDateJ2000;   // days from J2000.0
    const double t = du / kDaysPerJulianCentury;  // Julian centuries
    // Earth rotation angle, in revolutions expressed in seconds.
    const double era_seconds = (du * 1.0027378119113546 + 0.779057273264) * 86400.0;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    const double t5 = t4 * t;
    // Accumulated precession in right ascension, arcseconds.
    double p = t * 4612.156534 + 0.014506;
    p = p + t2 * 1.3915817;
    p = p - t3 * 4.4e-07;
    p = p - t4 * 2.9956e-05;
    p = p - t5 * 3.68e-08;
    // Arcseconds to seconds of time (/15), then seconds to revolutions.
    return (p / 15.0 + era_seconds) / 86400.0;
}

namespace {

bool fraction_in_range(double fraction) { return fraction >= 0.0 && fraction < 1.0; }

// The Julian date of an instant: julian_date's result, in integer arithmetic
// for a whole second; with a fraction, julian_date itself on the seconds of
// the minute plus the fraction. False outside the calendar's range.
bool calendar_julian_date(const Instant& instant, double& jd, double& jf,
                          EvaluationStatus& status) {
    UtcCalendarTime utc{};
    if (!unix_to_utc_calendar(instant.seconds, utc)) {
        status = EvaluationStatus::kInstantOutsideCalendar;
        return false;
    }
    if (instant.fraction == 0.0) {
        utc_julian_date(utc, jd, jf);
    } else {
        const double second = static_cast<double>(utc.second) + instant.fraction;
        julian_date(utc.year, utc.month, utc.day, utc.hour, utc.minute, second, jd, jf);
    }
    return true;
}

EarthFixedState state_at_julian_date(SatelliteRecord& record, double jd, double jf,
                                     EvaluationStatus& status) {
    EarthFixedState state{};
    state.success = false;
    double minutes = 0.0;
    if (!minutes_since_epoch(record, jd, jf, minutes, status)) return state;

    // Sidereal angle in radians, deliberately not reduced to one turn. It
    // depends on the instant alone, so it is taken first: its sine and cosine
    // then overlap the propagation instead of waiting for it.
    const math::SineCosine rotation = math::sin_cos(earth_fixed_rotation_angle(jd, jf));

    Vector3 r{};
    Vector3 v{};
    if (!propagate(record, minutes, r, v)) {
        status = static_cast<EvaluationStatus>(record.error_code);
        return state;
    }
    state = rotate_by_sine_and_cosine(r, v, rotation.sin, rotation.cos);
    status = state.success ? EvaluationStatus::kSuccess : EvaluationStatus::kNotFinite;
    return state;
}

}  // namespace

bool instant_julian_date(const Instant& instant, double& jd_day, double& jd_fraction,
                         EvaluationStatus& status) {
    if (!fraction_in_range(instant.fraction)) {
        status = EvaluationStatus::kFractionOutOfRange;
        return false;
    }
    return calendar_julian_date(instant, jd_day, jd_fraction, status);
}

double earth_fixed_rotation_angle(double jd_day, double jd_fraction) {
    const double g = sidereal_time_iau2006(jd_day + jd_fraction);
    return (g + g) * kPi;
}

EarthFixedState earth_fixed_state_at(SatelliteRecord& record, std::int64_t unix_time,
                                     EvaluationStatus& status) {
    return earth_fixed_state_at(record, Instant{unix_time, 0.0}, status);
}

EarthFixedState earth_fixed_state_at(SatelliteRecord& record, const Instant& instant,
                                     EvaluationStatus& status) {
    if (!fraction_in_range(instant.fraction)) {
        status = EvaluationStatus::kFractionOutOfRange;
        EarthFixedState state{};
        state.success = false;
        return state;
    }
    double jd = 0.0;
    double jf = 0.0;
    if (!calendar_julian_date(instant, jd, jf, status)) {
        EarthFixedState state{};
        state.success = false;
        return state;
    }
    return state_at_julian_date(record, jd, jf, status);
}

bool inertial_state_at(SatelliteRecord& record, const Instant& instant, InertialState& state,
                       EvaluationStatus& status) {
    if (!fraction_in_range(instant.fraction)) {
        status = EvaluationStatus::kFractionOutOfRange;
        return false;
    }
    double minutes = 0.0;
    if (!calendar_julian_date(instant, state.jd_day, state.jd_fraction, status) ||
        !minutes_since_epoch(record, state.jd_day, state.jd_fraction, minutes, status)) {
        return false;
    }
    if (!propagate(record, minutes, state.position, state.velocity)) {
        status = static_cast<EvaluationStatus>(record.error_code);
        return false;
    }
    const bool finite = std::isfinite(state.position.x) && std::isfinite(state.position.y) &&
                        std::isfinite(state.position.z) && std::isfinite(state.velocity.x) &&
                        std::isfinite(state.velocity.y) && std::isfinite(state.velocity.z);
    status = finite ? EvaluationStatus::kSuccess : EvaluationStatus::kNotFinite;
    return finite;
}

EarthFixedState earth_fixed_state_at(SatelliteRecord& record, std::int64_t unix_time) {
    EvaluationStatus status{};
    return earth_fixed_state_at(record, unix_time, status);
}

EarthFixedState rotate_to_earth_fixed(const Vector3& r, const Vector3& v, double theta) {
    const math::SineCosine rotation = math::sin_cos(theta);
    return rotate_by_sine_and_cosine(r, v, rotation.sin, rotation.cos);
}

namespace {

EarthFixedState rotate_by_sine_and_cosine(const Vector3& r, const Vector3& v, double sin_theta,
                                          double cos_theta) {
    const double w = kEarthRotationRate;

    // Each bracket is scaled to metres on its own, then the two are added.
    EarthFixedState state{};
    state.x = (r.y * sin_theta + r.x * cos_theta) * 1000.0;
    state.y = (r.y * cos_theta - r.x * sin_theta) * 1000.0;
    state.z = r.z * 1000.0;
    state.vx = (w * cos_theta * r.y - w * sin_theta * r.x) * 1000.0 +
               (v.y * sin_theta + v.x * cos_theta) * 1000.0;
    state.vy = (-w * cos_theta * r.x - w * sin_theta * r.y) * 1000.0 +
               (v.y * cos_theta - v.x * sin_theta) * 1000.0;
    state.vz = v.z * 1000.0;

    // Garbage elements can pass the theory's checks and still give NaN or
    // infinity; such a state is a failure, never a result.
    state.success = std::isfinite(state.x) && std::isfinite(state.y) && std::isfinite(state.z) &&
                    std::isfinite(state.vx) && std::isfinite(state.vy) && std::isfinite(state.vz);
    return state;
}

}  // namespace

}  // namespace sgp4ecef
