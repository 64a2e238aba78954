// UT1, the sidereal angle, TT and the polar-motion matrix.

#include "frames/earth_rotation.h"

#include <erfa.h>

#include <cmath>

#include "earth_fixed/earth_fixed_state.h"
#include "propagation/theory_constants.h"

namespace sgp4ecef::frames {

namespace {
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

void ut1_julian_date(double jd, double jf, double ut1_minus_utc, double& ut1_jd, double& ut1_jf) {
    if (ut1_minus_utc == 0.0) {
        ut1_jd = jd + jf;
        ut1_jf = 0.0;
        return;
    }
    ut1_jd = jd;
    ut1_jf = jf + ut1_minus_utc / kSecondsPerDay;
}

double sidereal_angle(double julian_date) {
    const double g = sidereal_time_iau2006(julian_date);
    return (g + g) * kPi;
}

double sidereal_angle(double day, double fraction) {
    if (fraction == 0.0) {
        return sidereal_angle(day);
    }
    // sidereal_time_iau2006's terms, in turns:
    //   du * 1.0027378119113546 + 0.779057273264 + p / 15 / 86400,
    // with du = (day - J2000) + fraction = n + 1/2 + fraction, n whole: the
    // n turns of du * 1 are left out, and du * 0.0027378119113546 (the
    // double's excess over 1, exact) is tens of turns.
    const double days = day - kJulianDateJ2000;  // exact: a whole number and a half
    const double du = days + fraction;           // for the slow terms
    const double t = du / kDaysPerJulianCentury;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    const double t5 = t4 * t;
    double p = t * 4612.156534 + 0.014506;  // accumulated precession in right ascension, arcsec
    p = p + t2 * 1.3915817;
    p = p - t3 * 4.4e-07;
    p = p - t4 * 2.9956e-05;
    p = p - t5 * 3.68e-08;
    constexpr double kExcessRate = 1.0027378119113546 - 1.0;
    const double half_days = days - std::floor(days);  // 0.5
    double g = ((half_days + fraction) + du * kExcessRate + 0.779057273264) + p / 15.0 / 86400.0;
    g = g - std::floor(g);
    return (g + g) * kPi;
}

bool terrestrial_time(double jd, double jf, double& tt1, double& tt2) {
    double tai1 = 0.0;
    double tai2 = 0.0;
    // A positive status only warns of a date past ERFA's table of leap
    // seconds (the last one it knows stays in force); negative is an error.
    if (eraUtctai(jd, jf, &tai1, &tai2) < 0) {
        return false;
    }
    return eraTaitt(tai1, tai2, &tt1, &tt2) == 0;
}

bool polar_motion_matrix(double xp, double yp, double t1, double t2, double w[3][3]) {
    if (xp == 0.0 && yp == 0.0) {
        eraIr(w);
        return false;
    }
    eraPom00(xp, yp, eraSp00(t1, t2), w);
    return true;
}

}  // namespace sgp4ecef::frames
