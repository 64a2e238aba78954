#pragma once
// Long-period coefficients of the odd zonal harmonic J3, shared by the
// initialisation (epoch inclination) and the deep-space propagation step
// (perturbed inclination).

#include <cmath>

namespace sgp4ecef {

// Coefficient of the L term. Near 180° inclination 1 + cos i vanishes; a
// fixed small divisor keeps the coefficient finite there.
inline double long_period_l_coefficient(double j3oj2, double sini, double cosi) {
    if (std::fabs(1.0 + cosi) > 1.5e-12) {
        return -0.25 * j3oj2 * sini * (3.0 + 5.0 * cosi) / (1.0 + cosi);
    }
    return -0.25 * j3oj2 * sini * (3.0 + 5.0 * cosi) / 1.5e-12;
}

// Coefficient of the a_yN term.
inline double long_period_ay_coefficient(double j3oj2, double sini) {
    return -0.5 * j3oj2 * sini;
}

}  // namespace sgp4ecef
