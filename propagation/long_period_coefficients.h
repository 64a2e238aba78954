#pragma once
// Long-period coefficients of the odd zonal harmonic J3, shared by the
// initialisation (epoch inclination) and the deep-space propagation step
// (perturbed inclination).

#include <cmath>

namespace sgp4ecef {

// Coefficient of the mean-longitude (L) term.
//
// j3oj2       J3 / J2, dimensionless
// sini, cosi  sine and cosine of the inclination
// returns the coefficient, dimensionless
//
// Near 180° inclination 1 + cos i vanishes; a fixed small divisor keeps the
// coefficient finite there.
inline double long_period_l_coefficient(double j3oj2, double sini, double cosi) {
    if (std::fabs(1.0 + cosi) > 1.5e-12) {
        return -0.25 * j3oj2 * sini * (3.0 + 5.0 * cosi) / (1.0 + cosi);
    }
    return -0.25 * j3oj2 * sini * (3.0 + 5.0 * cosi) / 1.5e-12;
}

// Coefficient of the a_yN (e sin ω) term.
//
// j3oj2  J3 / J2, dimensionless
// sini   sine of the inclination
// returns the coefficient, dimensionless
inline double long_period_ay_coefficient(double j3oj2, double sini) {
    return -0.5 * j3oj2 * sini;
}

}  // namespace sgp4ecef
