// The SGP4/SDP4 propagation step over the lanes of a vector, each lane one
// instant of the same record (Spacetrack Report No. 3, revised in
// AIAA 2006-6753).
//
// The lane-wise twin of propagate() in propagation_step.cpp: every lane
// performs the scalar operations in the scalar order and grouping (products
// stay products, no fused multiply-add), so that each lane's bits are those
// of propagate at its instant. The record's branches (near-Earth or deep
// space, the drag model, the resonance) are shared by all lanes; what
// differs between instants is followed by masks: Kepler's iterations (each
// lane stops where its own scalar loop stops), the 0.95 rad limit, and the
// failure checks (a lane's status is the first failure its scalar run
// meets; a failed lane goes on computing values that are never used).
// Keep both files in step: a change to one is a change to the other.
//
// Included once per instruction set by code compiled with
// hwy/foreach_target.h; hence the toggling include guard.

#if defined(SGP4ECEF_PROPAGATION_PROPAGATE_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SGP4ECEF_PROPAGATION_PROPAGATE_LANES_INL_H_
#undef SGP4ECEF_PROPAGATION_PROPAGATE_LANES_INL_H_
#else
#define SGP4ECEF_PROPAGATION_PROPAGATE_LANES_INL_H_
#endif

#include "hwy/highway.h"
#include "propagation/lane_maths-inl.h"
#include "propagation/deep_space_lanes-inl.h"
#include "propagation/satellite_record.h"
#include "propagation/theory_constants.h"

HWY_BEFORE_NAMESPACE();
namespace sgp4ecef::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Per-lane outcome of the checks: the PropagationError code of the first
// failure (0 while none), and the lanes that have not failed.
template <class D>
struct LaneChecks {
    hn::Vec<D> status;
    hn::Mask<D> alive;

    // Lanes still alive where `failed` holds fail with `code`.
    void fail(D d, hn::Mask<D> failed, PropagationError code) {
        const hn::Mask<D> now = hn::And(alive, failed);
        status = hn::IfThenElse(now, hn::Set(d, static_cast<double>(code)), status);
        alive = hn::AndNot(now, alive);
    }
};

// What propagate gives on each lane: position (km) and velocity (km/s) in
// the true-equator, mean-equinox frame, written wherever the scalar step
// writes them (success and decay); the PropagationError code (as a double);
// and the resonance integrator's state each lane ends at.
template <class D>
struct PropagationLanes {
    hn::Vec<D> x, y, z;
    hn::Vec<D> vx, vy, vz;
    hn::Vec<D> status;
    ResonanceLanes<D> reached;
};

// What propagate computes from the record alone wherever the lanes share
// it: (xke / xnodp)^(2/3) without resonance, and the sine and cosine of the
// inclination near the Earth; the scalar functions' values.
struct SharedRecordValues {
    double mean_motion_power;
    double sin_inclination;
    double cos_inclination;
};

// propagate(record, t) on every lane.
//
// t       min since epoch per lane
// stored  the record's integrator step point, on every lane (deep space
//         with resonance; ignored otherwise)
template <class D>
HWY_INLINE PropagationLanes<D> PropagateLanes(D d, const SatelliteRecord& r, hn::Vec<D> t,
                                              const ResonanceLanes<D>& stored,
                                              const SharedRecordValues& shared) {
    using V = hn::Vec<D>;
    using M = hn::Mask<D>;
    const auto k = [d](double value) { return hn::Set(d, value); };

    const double radius = r.gravity.earth_radius_km;
    const double xke = r.gravity.xke;
    const double j2 = r.gravity.j2;
    const double j3oj2 = r.gravity.j3oj2;
    const bool deep_space = r.method == kMethodDeepSpace;

    LaneChecks<D> checks{hn::Zero(d), hn::FirstN(d, hn::Lanes(d))};
    PropagationLanes<D> out;
    out.reached = stored;
    const double vkmpersec = radius * xke / 60.0;

    // Secular gravity and the first drag terms.
    const V xmdf = k(r.mean_anomaly) + k(r.xmdot) * t;
    const V argpdf = k(r.arg_perigee) + k(r.omgdot) * t;
    const V nodedf = k(r.raan) + k(r.xnodot) * t;
    V argpm = argpdf;
    V mm = xmdf;
    const V t2 = t * t;
    V nodem = nodedf + k(r.xnodcf) * t2;
    V tempa = k(1.0) - k(r.c1) * t;
    V tempe = k(r.bstar) * k(r.c4) * t;
    V templ = k(r.t2cof) * t2;

    if (r.isimp != 1) {
        const V delomg = k(r.omgcof) * t;
        const V delmtemp = k(1.0) + k(r.eta) * CosLanes(d, xmdf);
        const V delm = k(r.xmcof) * (delmtemp * delmtemp * delmtemp - k(r.delmo));
        const V temp = delomg + delm;
        mm = xmdf + temp;
        argpm = argpdf - temp;
        const V t3 = t2 * t;
        const V t4 = t3 * t;
        tempa = tempa - k(r.d2) * t2 - k(r.d3) * t3 - k(r.d4) * t4;
        tempe = tempe + k(r.bstar) * k(r.c5) * (SinLanes(d, mm) - k(r.sinmo));
        templ = templ + k(r.t3cof) * t3 + t4 * (k(r.t4cof) + t * k(r.t5cof));
    }

    ElementLanes<D> e{k(r.eccentricity), k(r.inclination), nodem, argpm, mm, k(r.xnodp)};
    if (deep_space) {
        DeepSpaceSecularLanes(d, r, t, stored, e, out.reached);
    }
    nodem = e.node;
    argpm = e.argp;
    mm = e.mean_anomaly;
    V nm = e.mean_motion;
    V em = e.ecc;
    const V inclm = e.incl;

    checks.fail(d, nm <= hn::Zero(d), PropagationError::kMeanMotionNotPositive);

    // Without resonance the mean motion here is the record's on every lane:
    // its power is the shared one.
    const V mean_motion_power = deep_space && r.resonance != 0
                                    ? PowLanes(d, k(xke) / nm, k(kTwoThirds))
                                    : k(shared.mean_motion_power);
    const V am = mean_motion_power * tempa * tempa;
    nm = k(xke) / PowLanes(d, am, k(1.5));
    em = em - tempe;

    checks.fail(d, hn::Or(em >= k(1.0), em < k(-0.001)),
                PropagationError::kMeanEccentricityOutOfRange);
    em = hn::IfThenElse(em < k(1.0e-6), k(1.0e-6), em);

    V xlm = mm + k(r.xnodp) * templ + argpm + nodem;
    nodem = FmodTwoPiLanes(d, nodem);
    argpm = FmodTwoPiLanes(d, argpm);
    xlm = FmodTwoPiLanes(d, xlm);
    mm = FmodTwoPiLanes(d, xlm - argpm - nodem);

    // Long-period terms: the mean elements, changed by the lunar-solar
    // periodics in deep space.
    ElementLanes<D> p{em, inclm, nodem, argpm, mm, nm};
    V sinip, cosip;
    V aycof = k(r.aycof);
    V xlcof = k(r.xlcof);
    if (!deep_space) {
        // The record's inclination on every lane.
        sinip = k(shared.sin_inclination);
        cosip = k(shared.cos_inclination);
    } else {
        DeepSpacePeriodicsLanes(d, r, t, p, checks.alive);
        const M turned = p.incl < hn::Zero(d);
        p.incl = hn::IfThenElse(turned, hn::Neg(p.incl), p.incl);
        p.node = hn::IfThenElse(turned, p.node + k(kPi), p.node);
        p.argp = hn::IfThenElse(turned, p.argp - k(kPi), p.argp);
        checks.fail(d, hn::Or(p.ecc < hn::Zero(d), p.ecc > k(1.0)),
                    PropagationError::kPerturbedEccentricityOutOfRange);
        SinCosLanes(d, p.incl, sinip, cosip);
        // long_period_ay_coefficient and long_period_l_coefficient.
        aycof = k(-0.5) * k(j3oj2) * sinip;
        const V one_plus_cos = k(1.0) + cosip;
        const V divisor = hn::IfThenElse(hn::Abs(one_plus_cos) > k(1.5e-12), one_plus_cos,
                                         k(1.5e-12));
        xlcof = k(-0.25) * k(j3oj2) * sinip * (k(3.0) + k(5.0) * cosip) / divisor;
    }
    const V ep = p.ecc;
    const V xincp = p.incl;
    const V argpp = p.argp;
    const V nodep = p.node;
    const V mp = p.mean_anomaly;

    // Long-period periodics of J3.
    V sin_argpp, cos_argpp;
    SinCosLanes(d, argpp, sin_argpp, cos_argpp);
    const V axnl = ep * cos_argpp;
    V temp = k(1.0) / (am * (k(1.0) - ep * ep));
    const V aynl = ep * sin_argpp + temp * aycof;
    const V xl = mp + argpp + nodep + temp * xlcof * axnl;

    // Kepler's equation: each lane iterates until its own correction is
    // below 1e-12 or after 10 corrections; a lane that stops keeps its
    // values. Lanes that failed above do not iterate.
    const V u = FmodTwoPiLanes(d, xl - nodep);
    V eo1 = u;
    V sineo1 = hn::Zero(d);
    V coseo1 = hn::Zero(d);
    M iterating = checks.alive;
    for (int ktr = 1; ktr <= 10 && !hn::AllFalse(d, iterating); ++ktr) {
        V s, c;
        SinCosLanes(d, eo1, s, c);
        V tem5 = k(1.0) - c * axnl - s * aynl;
        tem5 = (u - aynl * c + axnl * s - eo1) / tem5;
        const V limited = hn::IfThenElse(tem5 > hn::Zero(d), k(0.95), k(-0.95));
        tem5 = hn::IfThenElse(hn::Abs(tem5) >= k(0.95), limited, tem5);
        sineo1 = hn::IfThenElse(iterating, s, sineo1);
        coseo1 = hn::IfThenElse(iterating, c, coseo1);
        eo1 = hn::IfThenElse(iterating, eo1 + tem5, eo1);
        iterating = hn::And(iterating, hn::Abs(tem5) >= k(1.0e-12));
    }

    // Short-period preliminaries.
    const V ecose = axnl * coseo1 + aynl * sineo1;
    const V esine = axnl * sineo1 - aynl * coseo1;
    const V el2 = axnl * axnl + aynl * aynl;
    const V pl = am * (k(1.0) - el2);
    checks.fail(d, pl < hn::Zero(d), PropagationError::kSemiLatusRectumNegative);

    const V rl = am * (k(1.0) - ecose);
    const V rdotl = hn::Sqrt(am) * esine / rl;
    const V rvdotl = hn::Sqrt(pl) / rl;
    const V betal = hn::Sqrt(k(1.0) - el2);
    temp = esine / (k(1.0) + betal);
    const V sinu = am / rl * (sineo1 - aynl - axnl * temp);
    const V cosu = am / rl * (coseo1 - axnl + aynl * temp);
    V su = Atan2Lanes(d, sinu, cosu);
    const V sin2u = (cosu + cosu) * sinu;
    const V cos2u = k(1.0) - k(2.0) * sinu * sinu;
    temp = k(1.0) / pl;
    const V temp1 = k(0.5) * k(j2) * temp;
    const V temp2 = temp1 * temp;

    V x3thm1 = k(r.x3thm1);
    V x1mth2 = k(r.x1mth2);
    V x7thm1 = k(r.x7thm1);
    if (deep_space) {
        const V cosisq = cosip * cosip;
        x3thm1 = k(3.0) * cosisq - k(1.0);
        x1mth2 = k(1.0) - cosisq;
        x7thm1 = k(7.0) * cosisq - k(1.0);
    }

    // Short-period periodics of J2.
    const V mrt = rl * (k(1.0) - k(1.5) * temp2 * betal * x3thm1) +
                  k(0.5) * temp1 * x1mth2 * cos2u;
    su = su - k(0.25) * temp2 * x7thm1 * sin2u;
    const V xnode = nodep + k(1.5) * temp2 * cosip * sin2u;
    const V xinc = xincp + k(1.5) * temp2 * cosip * sinip * cos2u;
    const V mvt = rdotl - nm * temp1 * x1mth2 * sin2u / k(xke);
    const V rvdot = rvdotl + nm * temp1 * (x1mth2 * cos2u + k(1.5) * x3thm1) / k(xke);

    // Unit vectors of the position and the transverse direction.
    V sinsu, cossu, snod, cnod, sini, cosi;
    SinCosLanes(d, su, sinsu, cossu);
    SinCosLanes(d, xnode, snod, cnod);
    SinCosLanes(d, xinc, sini, cosi);
    const V xmx = hn::Neg(snod) * cosi;
    const V xmy = cnod * cosi;
    const V ux = xmx * sinsu + cnod * cossu;
    const V uy = xmy * sinsu + snod * cossu;
    const V uz = sini * sinsu;
    const V vx = xmx * cossu - cnod * sinsu;
    const V vy = xmy * cossu - snod * sinsu;
    const V vz = sini * cossu;

    out.x = mrt * ux * k(radius);
    out.y = mrt * uy * k(radius);
    out.z = mrt * uz * k(radius);
    out.vx = (mvt * ux + rvdot * vx) * k(vkmpersec);
    out.vy = (mvt * uy + rvdot * vy) * k(vkmpersec);
    out.vz = (mvt * uz + rvdot * vz) * k(vkmpersec);

    checks.fail(d, mrt < k(1.0), PropagationError::kDecayed);
    out.status = checks.status;
    return out;
}

}  // namespace sgp4ecef::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
