// Lunar-solar secular rates and geopotential resonance set-up of the
// deep-space theory (Spacetrack Report No. 3, the DSINIT section as revised in
// "Revisiting Spacetrack Report #3", AIAA 2006-6753).
//
// Expressions are evaluated in the published order and grouping, left to
// right; squares and cubes stay products. The results are compared bit for
// bit, so nothing here may be regrouped or simplified.

#include <cmath>

#include "propagation/deep_space.h"
#include "propagation/deep_space_constants.h"
#include "propagation/math_functions.h"

namespace sgp4ecef {
namespace {

using deep_space::kPi;
using deep_space::kRptim;
using deep_space::kTwoPi;
using deep_space::kZnl;
using deep_space::kZns;

// Resonance constants of the geopotential terms.
constexpr double kQ31 = 2.1460748e-6;
constexpr double kQ33 = 2.2123015e-7;
constexpr double kRoot22 = 1.7891679e-6;
constexpr double kRoot32 = 3.7393792e-7;
constexpr double kRoot44 = 7.3636953e-9;
constexpr double kRoot52 = 1.1428639e-7;
constexpr double kRoot54 = 2.1765803e-9;

// Near-equatorial guard, rad (3 deg): below it, or above pi minus it, the
// node rates are dropped. The upper bound is the double 3.0892327765897933.
constexpr double kEquatorialGuard = 0.052359877;

// Mean-motion windows of the two resonances, rad/min.
constexpr double kOneDayUpper = 0.0052359877;  // period 1200 min, excluded
constexpr double kOneDayLower = 0.0034906585;  // period 1800 min, excluded
constexpr double kHalfDayLower = 0.00826;      // period about 760.7 min, included
constexpr double kHalfDayUpper = 0.00924;      // period about 680.0 min, included
constexpr double kHalfDayMinEcc = 0.5;         // half-day resonance needs e >= 0.5


// c0 + c1 e + c2 e^2 + c3 e^3, summed in this order. The caller supplies e^2
// and e^3 as the products the theory forms.
double g_poly(double c0, double c1, double c2, double c3, double e, double e2, double e3) {
    return c0 + c1 * e + c2 * e2 + c3 * e3;
}

// Rows of the table that have no cubic term.
double g_poly(double c0, double c1, double c2, double e, double e2) {
    return c0 + c1 * e + c2 * e2;
}

void half_day_coefficients(SatelliteRecord& r, const DeepSpaceWorkingValues& w, double aonv) {
    const double em = r.eccentricity;
    const double emsq = w.eccsq;
    const double eoc = em * emsq;
    const double sinim = w.sini;
    const double cosim = w.cosi;
    const double cosisq = cosim * cosim;
    const double sini2 = sinim * sinim;

    const double g201 = -0.306 - (em - 0.64) * 0.44;
    double g211, g310, g322, g410, g422, g520;
    if (em <= 0.65) {
        g211 = g_poly(3.616, -13.247, 16.29, em, emsq);
        g310 = g_poly(-19.302, 117.39, -228.419, 156.591, em, emsq, eoc);
        g322 = g_poly(-18.9068, 109.7927, -214.6334, 146.5816, em, emsq, eoc);
        g410 = g_poly(-41.122, 242.694, -471.094, 313.953, em, emsq, eoc);
        g422 = g_poly(-146.407, 841.88, -1629.014, 1083.435, em, emsq, eoc);
        g520 = g_poly(-532.114, 3017.977, -5740.032, 3708.276, em, emsq, eoc);
    } else {
        g211 = g_poly(-72.099, 331.819, -508.738, 266.724, em, emsq, eoc);
        g310 = g_poly(-346.844, 1582.851, -2415.925, 1246.113, em, emsq, eoc);
        g322 = g_poly(-342.585, 1554.908, -2366.899, 1215.972, em, emsq, eoc);
        g410 = g_poly(-1052.797, 4758.686, -7193.992, 3651.957, em, emsq, eoc);
        g422 = g_poly(-3581.69, 16178.11, -24462.77, 12422.52, em, emsq, eoc);
        if (em > 0.715) {
            g520 = g_poly(-5149.66, 29936.92, -54087.36, 31324.56, em, emsq, eoc);
        } else {
            g520 = g_poly(1464.74, -4664.75, 3763.64, em, emsq);
        }
    }
    double g533, g521, g532;
    if (em < 0.7) {
        g533 = g_poly(-919.2277, 4988.61, -9064.77, 5542.21, em, emsq, eoc);
        g521 = g_poly(-822.71072, 4568.6173, -8491.4146, 5337.524, em, emsq, eoc);
        g532 = g_poly(-853.666, 4690.25, -8624.77, 5341.4, em, emsq, eoc);
    } else {
        g533 = g_poly(-37995.78, 161616.52, -229838.2, 109377.94, em, emsq, eoc);
        g521 = g_poly(-51752.104, 218913.95, -309468.16, 146349.42, em, emsq, eoc);
        g532 = g_poly(-40023.88, 170470.89, -242699.48, 115605.82, em, emsq, eoc);
    }

    // Inclination functions. The odd-looking constants (0.33333333,
    // 4.92187512, 6.56250012) are the theory's own truncated values.
    const double f220 = 0.75 * (1.0 + 2.0 * cosim + cosisq);
    const double f221 = 1.5 * sini2;
    const double f321 = 1.875 * sinim * (1.0 - 2.0 * cosim - 3.0 * cosisq);
    const double f322 = -1.875 * sinim * (1.0 + 2.0 * cosim - 3.0 * cosisq);
    const double f441 = 35.0 * sini2 * f220;
    const double f442 = 39.375 * sini2 * sini2;
    const double f522 = 9.84375 * sinim *
                        (sini2 * (1.0 - 2.0 * cosim - 5.0 * cosisq) +
                         0.33333333 * (-2.0 + 4.0 * cosim + 6.0 * cosisq));
    const double f523 = sinim * (4.92187512 * sini2 * (-2.0 - 4.0 * cosim + 10.0 * cosisq) +
                                 6.56250012 * (1.0 + 2.0 * cosim - 3.0 * cosisq));
    const double f542 = 29.53125 * sinim *
                        (2.0 - 8.0 * cosim + cosisq * (-12.0 + 8.0 * cosim + 10.0 * cosisq));
    const double f543 = 29.53125 * sinim *
                        (-2.0 - 8.0 * cosim + cosisq * (12.0 + 8.0 * cosim - 10.0 * cosisq));

    // Coefficients, rad/min^2; temp1 gains one factor of aonv per degree.
    const double xno2 = r.xnodp * r.xnodp;
    const double ainv2 = aonv * aonv;
    double temp1 = 3.0 * xno2 * ainv2;
    double temp = temp1 * kRoot22;
    r.d2201 = temp * f220 * g201;
    r.d2211 = temp * f221 * g211;
    temp1 = temp1 * aonv;
    temp = temp1 * kRoot32;
    r.d3210 = temp * f321 * g310;
    r.d3222 = temp * f322 * g322;
    temp1 = temp1 * aonv;
    temp = 2.0 * temp1 * kRoot44;
    r.d4410 = temp * f441 * g410;
    r.d4422 = temp * f442 * g422;
    temp1 = temp1 * aonv;
    temp = temp1 * kRoot52;
    r.d5220 = temp * f522 * g520;
    r.d5232 = temp * f523 * g532;
    temp = 2.0 * temp1 * kRoot54;
    r.d5421 = temp * f542 * g521;
    r.d5433 = temp * f543 * g533;
}

void one_day_coefficients(SatelliteRecord& r, const DeepSpaceWorkingValues& w, double aonv) {
    const double emsq = w.eccsq;
    const double sinim = w.sini;
    const double cosim = w.cosi;
    const double g200 = 1.0 + emsq * (-2.5 + 0.8125 * emsq);
    const double g310 = 1.0 + 2.0 * emsq;
    const double g300 = 1.0 + emsq * (-6.0 + 6.60937 * emsq);
    const double f220 = 0.75 * (1.0 + cosim) * (1.0 + cosim);
    const double f311 = 0.9375 * sinim * sinim * (1.0 + 3.0 * cosim) - 0.75 * (1.0 + cosim);
    double f330 = 1.0 + cosim;
    f330 = 1.875 * f330 * f330 * f330;  // a cube kept as products
    const double del = 3.0 * r.xnodp * r.xnodp * aonv * aonv;
    r.del2 = 2.0 * del * f220 * g200 * kRoot22;  // the theory's q22, equal to root22
    r.del3 = 3.0 * del * f330 * g300 * kQ33 * aonv;
    r.del1 = del * f311 * g310 * kQ31 * aonv;
}

}  // namespace

void deep_space_resonance_init(SatelliteRecord& record, const DeepSpaceWorkingValues& working,
                               double xpidot, double tc) {
    const DeepSpaceWorkingValues& w = working;
    const double nm = record.xnodp;
    const double em = record.eccentricity;
    const double inclm = record.inclination;

    // Resonance kind from the mean motion (rad/min): one-day for periods
    // strictly between 1200 and 1800 minutes, half-day for periods of about
    // 680 to 761 minutes with e >= 0.5 (Molniya-like orbits).
    record.resonance = 0;
    if (nm < kOneDayUpper && nm > kOneDayLower) {
        record.resonance = 1;
    }
    if (nm >= kHalfDayLower && nm <= kHalfDayUpper && em >= kHalfDayMinEcc) {
        record.resonance = 2;
    }

    const bool near_equatorial = inclm < kEquatorialGuard || inclm > kPi - kEquatorialGuard;

    // Solar secular rates, rad/min (sse 1/min).
    const double ses = w.ss1 * kZns * w.ss5;
    const double sis = w.ss2 * kZns * (w.sz11 + w.sz13);
    const double sls = -kZns * w.ss3 * (w.sz1 + w.sz3 - 14.0 - 6.0 * w.eccsq);
    const double sghs = w.ss4 * kZns * (w.sz31 + w.sz33 - 6.0);
    double shs = -kZns * w.ss2 * (w.sz21 + w.sz23);
    if (near_equatorial) {
        shs = 0.0;
    }
    if (w.sini != 0.0) {
        shs = shs / w.sini;
    }
    const double sgs = sghs - w.cosi * shs;

    // Lunar secular rates added to the solar ones.
    record.sse = ses + w.s1 * kZnl * w.s5;
    record.ssi = sis + w.s2 * kZnl * (w.z11 + w.z13);
    record.ssl = sls - kZnl * w.s3 * (w.z1 + w.z3 - 14.0 - 6.0 * w.eccsq);
    const double sghl = w.s4 * kZnl * (w.z31 + w.z33 - 6.0);
    double shl = -kZnl * w.s2 * (w.z21 + w.z23);
    if (near_equatorial) {
        shl = 0.0;
    }
    record.ssg = sgs + sghl;
    record.ssh = shs;
    if (w.sini != 0.0) {
        record.ssg = record.ssg - w.cosi / w.sini * shl;
        record.ssh = record.ssh + shl / w.sini;
    }

    // Greenwich sidereal angle at tc, rad (truncated remainder).
    const double theta = std::fmod(record.gst_epoch + tc * kRptim, kTwoPi);

    if (record.resonance == 0) {
        return;
    }

    // (n/ke)^(2/3): the semi-major axis in Earth radii, inverted.
    const double aonv = math::pow(nm / record.gravity.xke, kTwoThirds);

    if (record.resonance == 2) {
        half_day_coefficients(record, w, aonv);
        record.xlamo =
            std::fmod(record.mean_anomaly + record.raan + record.raan - theta - theta, kTwoPi);
        record.xfact =
            record.xmdot + record.ssl + 2.0 * (record.xnodot + record.ssh - kRptim) - nm;
    } else {
        one_day_coefficients(record, w, aonv);
        record.xlamo =
            std::fmod(record.mean_anomaly + record.raan + record.arg_perigee - theta, kTwoPi);
        record.xfact = record.xmdot + xpidot - kRptim + record.ssl + record.ssg + record.ssh - nm;
    }

    // Integrator start state: epoch.
    record.xli = record.xlamo;
    record.xni = nm;
    record.atime = 0.0;
}

}  // namespace sgp4ecef
