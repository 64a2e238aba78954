// Lunar and solar long-period coefficients of the deep-space theory, computed
// once per satellite at epoch (Spacetrack Report No. 3, the DSCOM section as
// revised in "Revisiting Spacetrack Report #3", AIAA 2006-6753).
//
// Every expression below is evaluated in the order and grouping of the
// published theory, left to right; squares stay products (x*x). Reordering a
// sum or folding a product changes the last bits of the results, and the
// results are compared bit for bit.

#include <cmath>

#include "propagation/deep_space.h"
#include "propagation/deep_space_constants.h"
#include "propagation/math_functions.h"

namespace sgp4ecef {
namespace {

using deep_space::kTwoPi;

// Solar and lunar constants of the theory.
constexpr double kZes = 0.01675;         // eccentricity of the Sun's apparent orbit
constexpr double kZel = 0.0549;          // eccentricity of the Moon's orbit
constexpr double kC1ss = 2.9864797e-6;   // solar perturbation coefficient
constexpr double kC1l = 4.7968065e-7;    // lunar perturbation coefficient
constexpr double kZsinis = 0.39785416;   // sin of the obliquity of the ecliptic (23.4441 deg)
constexpr double kZcosis = 0.91744867;   // cos of the obliquity of the ecliptic
constexpr double kZcosgs = 0.1945905;    // cos of the Sun's argument of perigee
constexpr double kZsings = -0.98088458;  // sin of the Sun's argument of perigee

// Days from JD 2415020.0 (1900 Jan 0.5) to JD 2433281.5, the origin of epoch.
constexpr double kDaysFrom1900 = 18261.5;
constexpr double kMinutesPerDay = 1440.0;

// Orientation of one perturbing body's orbit relative to the satellite's
// reference frame, and the body's perturbation coefficient.
struct BodyGeometry {
    double zcosg, zsing;  // cos, sin of the body's argument of perigee
    double zcosi, zsini;  // cos, sin of the body's orbit inclination
    double zcosh, zsinh;  // cos, sin of the body's node relative to the satellite's
    double cc;            // perturbation coefficient, rad/min
};

// The satellite's epoch elements as the two passes need them.
struct SatelliteAngles {
    double sinomm, cosomm;  // argument of perigee
    double sinim, cosim;    // inclination
    double em;              // eccentricity
    double emsq;            // e*e
    double betasq;          // 1 - e*e
    double rtemsq;          // sqrt(1 - e*e)
    double xnoi;            // 1/n, min/rad
};

// Results of one pass (Sun or Moon).
struct PassTerms {
    double s1, s2, s3, s4, s5, s6, s7;
    double z1, z2, z3, z11, z12, z13, z21, z22, z23, z31, z32, z33;
};

PassTerms body_pass(const BodyGeometry& g, const SatelliteAngles& s) {
    const double a1 = g.zcosg * g.zcosh + g.zsing * g.zcosi * g.zsinh;
    const double a3 = -g.zsing * g.zcosh + g.zcosg * g.zcosi * g.zsinh;
    const double a7 = -g.zcosg * g.zsinh + g.zsing * g.zcosi * g.zcosh;
    const double a8 = g.zsing * g.zsini;
    const double a9 = g.zsing * g.zsinh + g.zcosg * g.zcosi * g.zcosh;
    const double a10 = g.zcosg * g.zsini;
    const double a2 = s.cosim * a7 + s.sinim * a8;
    const double a4 = s.cosim * a9 + s.sinim * a10;
    const double a5 = -s.sinim * a7 + s.cosim * a8;
    const double a6 = -s.sinim * a9 + s.cosim * a10;

    const double x1 = a1 * s.cosomm + a2 * s.sinomm;
    const double x2 = a3 * s.cosomm + a4 * s.sinomm;
    const double x3 = -a1 * s.sinomm + a2 * s.cosomm;
    const double x4 = -a3 * s.sinomm + a4 * s.cosomm;
    const double x5 = a5 * s.sinomm;
    const double x6 = a6 * s.sinomm;
    const double x7 = a5 * s.cosomm;
    const double x8 = a6 * s.cosomm;

    const double emsq = s.emsq;
    PassTerms p{};
    p.z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
    p.z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
    p.z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
    p.z1 = 3.0 * (a1 * a1 + a2 * a2) + p.z31 * emsq;
    p.z2 = 6.0 * (a1 * a3 + a2 * a4) + p.z32 * emsq;
    p.z3 = 3.0 * (a3 * a3 + a4 * a4) + p.z33 * emsq;
    p.z11 = -6.0 * a1 * a5 + emsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
    p.z12 = -6.0 * (a1 * a6 + a3 * a5) +
            emsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
    p.z13 = -6.0 * a3 * a6 + emsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
    p.z21 = 6.0 * a2 * a5 + emsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
    p.z22 = 6.0 * (a4 * a5 + a2 * a6) +
            emsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
    p.z23 = 6.0 * a4 * a6 + emsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
    // Doubling written as a sum, as in the published theory.
    p.z1 = p.z1 + p.z1 + s.betasq * p.z31;
    p.z2 = p.z2 + p.z2 + s.betasq * p.z32;
    p.z3 = p.z3 + p.z3 + s.betasq * p.z33;

    p.s3 = g.cc * s.xnoi;
    p.s2 = -0.5 * p.s3 / s.rtemsq;
    p.s4 = p.s3 * s.rtemsq;
    p.s1 = -15.0 * s.em * p.s4;
    p.s5 = x1 * x3 + x2 * x4;
    p.s6 = x2 * x3 + x1 * x4;
    p.s7 = x2 * x4 - x1 * x3;
    return p;
}

}  // namespace

DeepSpaceWorkingValues deep_space_common(double epoch, double ecc, double argp, double tc,
                                         double incl, double raan, double xnodp,
                                         SatelliteRecord& record) {
    const double snodm = math::sin(raan);
    const double cnodm = math::cos(raan);

    SatelliteAngles sat{};
    sat.sinomm = math::sin(argp);
    sat.cosomm = math::cos(argp);
    sat.sinim = math::sin(incl);
    sat.cosim = math::cos(incl);
    sat.em = ecc;
    sat.emsq = ecc * ecc;
    sat.betasq = 1.0 - sat.emsq;
    sat.rtemsq = std::sqrt(sat.betasq);
    sat.xnoi = 1.0 / xnodp;

    // The periodics are referred to their values at epoch; by construction
    // these offsets are zero.
    record.pe0 = 0.0;
    record.pinc0 = 0.0;
    record.pl0 = 0.0;
    record.pgh0 = 0.0;
    record.ph0 = 0.0;

    // Days since JD 2415020.0, the origin of the lunar and solar angles.
    const double day = epoch + kDaysFrom1900 + tc / kMinutesPerDay;

    // Orientation of the Moon's orbit. xnodce (the Moon's node) stays in
    // (-2pi, 0] for epochs after 1913: it is used only through sin, cos and
    // the difference below, so no wrap into [0, 2pi) is applied.
    const double xnodce = std::fmod(4.523602 - 9.2422029e-4 * day, kTwoPi);
    const double stem = math::sin(xnodce);
    const double ctem = math::cos(xnodce);
    const double zcosil = 0.91375164 - 0.03568096 * ctem;
    const double zsinil = std::sqrt(1.0 - zcosil * zcosil);
    const double zsinhl = 0.089683511 * stem / zsinil;
    const double zcoshl = std::sqrt(1.0 - zsinhl * zsinhl);
    const double gam = 5.8351514 + 0.001944368 * day;
    double zx = kZsinis * stem / zsinil;
    const double zy = zcoshl * ctem + kZcosis * zsinhl * stem;
    zx = math::atan2(zx, zy);
    zx = gam + zx - xnodce;
    const double zcosgl = math::cos(zx);
    const double zsingl = math::sin(zx);

    // First pass: the Sun.
    const BodyGeometry sun{kZcosgs, kZsings, kZcosis, kZsinis, cnodm, snodm, kC1ss};
    const PassTerms ss = body_pass(sun, sat);

    // Second pass: the Moon, its node taken relative to the satellite's.
    const BodyGeometry moon{zcosgl,
                            zsingl,
                            zcosil,
                            zsinil,
                            zcoshl * cnodm + zsinhl * snodm,
                            snodm * zcoshl - cnodm * zsinhl,
                            kC1l};
    const PassTerms lu = body_pass(moon, sat);

    // Mean anomalies of the Moon and the Sun at epoch, rad. Truncated
    // remainder (sign of the dividend); the dividends are positive after 1900.
    record.zmol = std::fmod(4.7199672 + 0.2299715 * day - gam, kTwoPi);
    record.zmos = std::fmod(6.2565837 + 0.017201977 * day, kTwoPi);

    const double emsq = sat.emsq;

    // Solar long-period coefficients.
    record.se2 = 2.0 * ss.s1 * ss.s6;
    record.se3 = 2.0 * ss.s1 * ss.s7;
    record.si2 = 2.0 * ss.s2 * ss.z12;
    record.si3 = 2.0 * ss.s2 * (ss.z13 - ss.z11);
    record.sl2 = -2.0 * ss.s3 * ss.z2;
    record.sl3 = -2.0 * ss.s3 * (ss.z3 - ss.z1);
    record.sl4 = -2.0 * ss.s3 * (-21.0 - 9.0 * emsq) * kZes;
    record.sgh2 = 2.0 * ss.s4 * ss.z32;
    record.sgh3 = 2.0 * ss.s4 * (ss.z33 - ss.z31);
    record.sgh4 = -18.0 * ss.s4 * kZes;
    record.sh2 = -2.0 * ss.s2 * ss.z22;
    record.sh3 = -2.0 * ss.s2 * (ss.z23 - ss.z21);

    // Lunar long-period coefficients.
    record.ee2 = 2.0 * lu.s1 * lu.s6;
    record.e3 = 2.0 * lu.s1 * lu.s7;
    record.xi2 = 2.0 * lu.s2 * lu.z12;
    record.xi3 = 2.0 * lu.s2 * (lu.z13 - lu.z11);
    record.xl2 = -2.0 * lu.s3 * lu.z2;
    record.xl3 = -2.0 * lu.s3 * (lu.z3 - lu.z1);
    record.xl4 = -2.0 * lu.s3 * (-21.0 - 9.0 * emsq) * kZel;
    record.xgh2 = 2.0 * lu.s4 * lu.z32;
    record.xgh3 = 2.0 * lu.s4 * (lu.z33 - lu.z31);
    record.xgh4 = -18.0 * lu.s4 * kZel;
    record.xh2 = -2.0 * lu.s2 * lu.z22;
    record.xh3 = -2.0 * lu.s2 * (lu.z23 - lu.z21);

    DeepSpaceWorkingValues w{};
    w.sini = sat.sinim;
    w.cosi = sat.cosim;
    w.eccsq = emsq;
    w.ss1 = ss.s1;
    w.ss2 = ss.s2;
    w.ss3 = ss.s3;
    w.ss4 = ss.s4;
    w.ss5 = ss.s5;
    w.sz1 = ss.z1;
    w.sz3 = ss.z3;
    w.sz11 = ss.z11;
    w.sz13 = ss.z13;
    w.sz21 = ss.z21;
    w.sz23 = ss.z23;
    w.sz31 = ss.z31;
    w.sz33 = ss.z33;
    w.s1 = lu.s1;
    w.s2 = lu.s2;
    w.s3 = lu.s3;
    w.s4 = lu.s4;
    w.s5 = lu.s5;
    w.z1 = lu.z1;
    w.z3 = lu.z3;
    w.z11 = lu.z11;
    w.z13 = lu.z13;
    w.z21 = lu.z21;
    w.z23 = lu.z23;
    w.z31 = lu.z31;
    w.z33 = lu.z33;
    return w;
}

}  // namespace sgp4ecef
