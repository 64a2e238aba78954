// UT1, the sidereal angle, TT and the polar-motion matrix.

#include "frames/earth_rotation.h"

#include <erfa.h>

#include "earth_fixed/earth_fixed_state.h"
#include "propagation/theory_constants.h"

namespace sgp4ecef::frames {

namespace {
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

double ut1_julian_date(double jd, double jf, double ut1_minus_utc) {
    if (ut1_minus_utc == 0.0) {
        return jd + jf;
    }
    return jd + (jf + ut1_minus_utc / kSecondsPerDay);
}

double sidereal_angle(double julian_date) {
    const double g = sidereal_time_iau2006(julian_date);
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
