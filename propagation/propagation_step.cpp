// SGP4/SDP4 propagation step: secular gravity and drag, deep-space secular and
// resonance effects, long-period periodics, Kepler's equation, short-period
// periodics (Spacetrack Report No. 3, revised in AIAA 2006-6753).

#include <cmath>

#include "propagation/deep_space.h"
#include "propagation/long_period_coefficients.h"
#include "propagation/math_functions.h"
#include "propagation/propagator.h"
#include "propagation/theory_constants.h"

namespace sgp4ecef {

bool propagate(SatelliteRecord& r, double t, Vector3& position, Vector3& velocity) {
    const double radius = r.gravity.earth_radius_km;
    const double xke = r.gravity.xke;
    const double j2 = r.gravity.j2;
    const double j3oj2 = r.gravity.j3oj2;

    // The velocity unit of the theory, one Earth radius per time unit, in
    // km/s (the time unit is 1/xke minutes).
    r.error_code = static_cast<int>(PropagationError::kNone);
    const double vkmpersec = radius * xke / 60.0;
    r.last_time = t;

    // Secular effects of gravity (J2, J4) on M, ω and Ω, and the first drag
    // terms of the semi-major axis (tempa), eccentricity (tempe) and mean
    // longitude (templ).
    const double xmdf = r.mean_anomaly + r.xmdot * t;
    const double argpdf = r.arg_perigee + r.omgdot * t;
    const double nodedf = r.raan + r.xnodot * t;
    double argpm = argpdf;
    double mm = xmdf;
    const double t2 = t * t;
    double nodem = nodedf + r.xnodcf * t2;
    double tempa = 1.0 - r.c1 * t;
    double tempe = r.bstar * r.c4 * t;
    double templ = r.t2cof * t2;

    // The full drag model adds the drag on M and ω and the t² to t⁵ terms;
    // a perigee below 220 km and deep space keep the simplified model.
    if (r.isimp != 1) {
        const double delomg = r.omgcof * t;
        const double delmtemp = 1.0 + r.eta * math::cos(xmdf);
        const double delm = r.xmcof * (delmtemp * delmtemp * delmtemp - r.delmo);
        const double temp = delomg + delm;
        mm = xmdf + temp;
        argpm = argpdf - temp;
        const double t3 = t2 * t;
        const double t4 = t3 * t;
        tempa = tempa - r.d2 * t2 - r.d3 * t3 - r.d4 * t4;
        tempe = tempe + r.bstar * r.c5 * (math::sin(mm) - r.sinmo);
        templ = templ + r.t3cof * t3 + t4 * (r.t4cof + t * r.t5cof);
    }

    // Mean motion, eccentricity and inclination before the lunar-solar
    // secular effects (rad/min, 1, rad).
    double nm = r.xnodp;
    double em = r.eccentricity;
    double inclm = r.inclination;

    // Deep space: the Sun's and Moon's secular effects and, for resonant
    // orbits, the integration of the resonance angle up to t.
    if (r.method == kMethodDeepSpace) {
        deep_space_secular(r, t, t, em, inclm, nodem, argpm, mm, nm);
    }

    // A mean motion driven to zero or below describes no orbit.
    if (nm <= 0.0) {
        r.error_code = static_cast<int>(PropagationError::kMeanMotionNotPositive);
        return false;
    }

    // Mean semi-major axis with the drag decay (Earth radii); the mean motion
    // follows from it by Kepler's third law (rad/min).
    const double am = math::pow(xke / nm, kTwoThirds) * tempa * tempa;
    nm = xke / math::pow(am, 1.5);
    em = em - tempe;

    // Drag may push the mean eccentricity out of the ellipses: refuse it.
    if (em >= 1.0 || em < -0.001) {
        r.error_code = static_cast<int>(PropagationError::kMeanEccentricityOutOfRange);
        return false;
    }
    // A slightly negative mean eccentricity is tolerated and raised, so the
    // divisions by e below stay finite.
    if (em < 1.0e-6) {
        em = 1.0e-6;
    }

    // The angles reduced by the truncated remainder: they keep the sign of
    // their sums, as the theory's results do.
    double xlm = mm + r.xnodp * templ + argpm + nodem;
    nodem = std::fmod(nodem, kTwoPi);
    argpm = std::fmod(argpm, kTwoPi);
    xlm = std::fmod(xlm, kTwoPi);
    mm = std::fmod(xlm - argpm - nodem, kTwoPi);

    // Current mean elements, kept in the record for callers.
    r.cur_sma = am;
    r.cur_ecc = em;
    r.cur_incl = inclm;
    r.cur_raan = nodem;
    r.cur_argp = argpm;
    r.cur_mean_anomaly = mm;
    r.cur_mean_motion = nm;

    // Starting values of the long-period terms: the mean elements, changed
    // below by the lunar-solar periodics in deep space.
    double ep = em;
    double xincp = inclm;
    double argpp = argpm;
    double nodep = nodem;
    double mp = mm;
    // A deep-space orbit replaces both after its lunar-solar periodics,
    // before any use, so only a near-Earth orbit takes them here.
    double sinip = 0.0;
    double cosip = 0.0;
    if (r.method != kMethodDeepSpace) {
        const math::SineCosine inclination = math::sin_cos(inclm);
        sinip = inclination.sin;
        cosip = inclination.cos;
    }

    // Deep space: the Sun's and Moon's long-period periodics; a negative
    // inclination is turned over (node and perigee by π), and the
    // long-period coefficients follow the perturbed inclination.
    if (r.method == kMethodDeepSpace) {
        deep_space_periodics(r, r.last_time, kInitialised, ep, xincp, nodep, argpp, mp,
                             r.operation_mode);
        if (xincp < 0.0) {
            xincp = -xincp;
            nodep = nodep + kPi;
            argpp = argpp - kPi;
        }
        if (ep < 0.0 || ep > 1.0) {
            r.error_code = static_cast<int>(PropagationError::kPerturbedEccentricityOutOfRange);
            return false;
        }
        const math::SineCosine inclination = math::sin_cos(xincp);
        sinip = inclination.sin;
        cosip = inclination.cos;
        r.aycof = long_period_ay_coefficient(j3oj2, sinip);
        r.xlcof = long_period_l_coefficient(j3oj2, sinip, cosip);
    }

    // Long-period periodics of the odd zonal harmonic J3 on e cos ω (axnl),
    // e sin ω (aynl) and the mean longitude xl (rad).
    const math::SineCosine perigee = math::sin_cos(argpp);
    const double axnl = ep * perigee.cos;
    double temp = 1.0 / (am * (1.0 - ep * ep));
    const double aynl = ep * perigee.sin + temp * r.aycof;
    const double xl = mp + argpp + nodep + temp * r.xlcof * axnl;

    // Kepler's equation for E + ω (rad), at most 10 Newton corrections, each
    // limited to 0.95 rad so that a high eccentricity cannot make it jump.
    const double u = std::fmod(xl - nodep, kTwoPi);
    double eo1 = u;
    double tem5 = 9999.9;
    int ktr = 1;
    double sineo1 = 0.0;
    double coseo1 = 0.0;
    while (std::fabs(tem5) >= 1.0e-12 && ktr <= 10) {
        const math::SineCosine anomaly = math::sin_cos(eo1);
        sineo1 = anomaly.sin;
        coseo1 = anomaly.cos;
        tem5 = 1.0 - coseo1 * axnl - sineo1 * aynl;
        tem5 = (u - aynl * coseo1 + axnl * sineo1 - eo1) / tem5;
        if (std::fabs(tem5) >= 0.95) {
            tem5 = tem5 > 0.0 ? 0.95 : -0.95;
        }
        eo1 = eo1 + tem5;
        ktr = ktr + 1;
    }

    // Short-period preliminaries: e cos E, e sin E, e² and the semi-latus
    // rectum (Earth radii); a negative one is no ellipse.
    const double ecose = axnl * coseo1 + aynl * sineo1;
    const double esine = axnl * sineo1 - aynl * coseo1;
    const double el2 = axnl * axnl + aynl * aynl;
    const double pl = am * (1.0 - el2);
    if (pl < 0.0) {
        r.error_code = static_cast<int>(PropagationError::kSemiLatusRectumNegative);
        return false;
    }

    // Radius (Earth radii), its rates, and the argument of latitude u with
    // sin 2u and cos 2u, for the short-period terms.
    const double rl = am * (1.0 - ecose);
    const double rdotl = std::sqrt(am) * esine / rl;
    const double rvdotl = std::sqrt(pl) / rl;
    const double betal = std::sqrt(1.0 - el2);
    temp = esine / (1.0 + betal);
    const double sinu = am / rl * (sineo1 - aynl - axnl * temp);
    const double cosu = am / rl * (coseo1 - axnl + aynl * temp);
    double su = math::atan2(sinu, cosu);
    const double sin2u = (cosu + cosu) * sinu;
    const double cos2u = 1.0 - 2.0 * sinu * sinu;
    temp = 1.0 / pl;
    const double temp1 = 0.5 * j2 * temp;
    const double temp2 = temp1 * temp;

    // Deep space: the inclination functions follow the perturbed
    // inclination.
    if (r.method == kMethodDeepSpace) {
        const double cosisq = cosip * cosip;
        r.x3thm1 = 3.0 * cosisq - 1.0;
        r.x1mth2 = 1.0 - cosisq;
        r.x7thm1 = 7.0 * cosisq - 1.0;
    }

    // Short-period periodics of J2: radius, u, node, inclination and the
    // radial and transverse velocities (Earth radii and time units).
    const double mrt = rl * (1.0 - 1.5 * temp2 * betal * r.x3thm1) +
                       0.5 * temp1 * r.x1mth2 * cos2u;
    su = su - 0.25 * temp2 * r.x7thm1 * sin2u;
    const double xnode = nodep + 1.5 * temp2 * cosip * sin2u;
    const double xinc = xincp + 1.5 * temp2 * cosip * sinip * cos2u;
    const double mvt = rdotl - nm * temp1 * r.x1mth2 * sin2u / xke;
    const double rvdot = rvdotl + nm * temp1 * (r.x1mth2 * cos2u + 1.5 * r.x3thm1) / xke;

    // Unit vectors of the position (u) and of the transverse direction (v)
    // in the inertial frame.
    const math::SineCosine latitude_argument = math::sin_cos(su);
    const math::SineCosine node = math::sin_cos(xnode);
    const math::SineCosine inclination = math::sin_cos(xinc);
    const double sinsu = latitude_argument.sin;
    const double cossu = latitude_argument.cos;
    const double snod = node.sin;
    const double cnod = node.cos;
    const double sini = inclination.sin;
    const double cosi = inclination.cos;
    const double xmx = -snod * cosi;
    const double xmy = cnod * cosi;
    const double ux = xmx * sinsu + cnod * cossu;
    const double uy = xmy * sinsu + snod * cossu;
    const double uz = sini * sinsu;
    const double vx = xmx * cossu - cnod * sinsu;
    const double vy = xmy * cossu - snod * sinsu;
    const double vz = sini * cossu;

    // Position in km, velocity in km/s.
    position.x = mrt * ux * radius;
    position.y = mrt * uy * radius;
    position.z = mrt * uz * radius;
    velocity.x = (mvt * ux + rvdot * vx) * vkmpersec;
    velocity.y = (mvt * uy + rvdot * vy) * vkmpersec;
    velocity.z = (mvt * uz + rvdot * vz) * vkmpersec;

    // Below the Earth's surface: decayed. The state is written anyway.
    if (mrt < 1.0) {
        r.error_code = static_cast<int>(PropagationError::kDecayed);
        return false;
    }
    return true;
}

}  // namespace sgp4ecef
