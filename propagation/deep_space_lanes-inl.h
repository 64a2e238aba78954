// The deep-space (SDP4) terms over the lanes of a vector, each lane one
// instant of the same record: the lunar-solar secular update, the resonance
// integrator and the lunar-solar periodics with Lyddane's form for small
// inclinations (Spacetrack Report No. 3, the DSPACE and DPPER sections as
// revised in "Revisiting Spacetrack Report #3", AIAA 2006-6753).
//
// Each function is the lane-wise twin of its scalar one in
// deep_space_secular.cpp and deep_space_periodics.cpp: every lane performs
// the scalar operations in the scalar order and grouping (products stay
// products, no fused multiply-add), so that each lane's bits are those of
// the scalar evaluation at its instant. What differs between instants is
// followed by masks: the resonance integrator's steps (a lane stops stepping
// where its own scalar loop stops) and Lyddane's form against the direct one.
// Keep both files in step: a change to one is a change to the other.
//
// Included once per instruction set by code compiled with
// hwy/foreach_target.h; hence the toggling include guard.

#if defined(SGP4ECEF_PROPAGATION_DEEP_SPACE_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SGP4ECEF_PROPAGATION_DEEP_SPACE_LANES_INL_H_
#undef SGP4ECEF_PROPAGATION_DEEP_SPACE_LANES_INL_H_
#else
#define SGP4ECEF_PROPAGATION_DEEP_SPACE_LANES_INL_H_
#endif

#include "hwy/highway.h"
#include "propagation/lane_maths-inl.h"
#include "propagation/deep_space_constants.h"
#include "propagation/satellite_record.h"

HWY_BEFORE_NAMESPACE();
namespace sgp4ecef::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The resonance integrator's state on each lane: time reached (min),
// resonance angle (rad) and mean motion (rad/min).
template <class D>
struct ResonanceLanes {
    hn::Vec<D> atime;
    hn::Vec<D> xli;
    hn::Vec<D> xni;
};

// Rates of the resonance angle and mean motion at one integrator state per
// lane: d(mean motion)/dt (rad/min^2), d(angle)/dt (rad/min),
// d^2(mean motion)/dt^2 (rad/min^3).
template <class D>
struct ResonanceRatesLanes {
    hn::Vec<D> xndt;
    hn::Vec<D> xldot;
    hn::Vec<D> xnddt;
};

// The working elements of the propagation step on each lane: eccentricity
// (1), inclination, node, argument of perigee, mean anomaly (rad) and mean
// motion (rad/min).
template <class D>
struct ElementLanes {
    hn::Vec<D> ecc;
    hn::Vec<D> incl;
    hn::Vec<D> node;
    hn::Vec<D> argp;
    hn::Vec<D> mean_anomaly;
    hn::Vec<D> mean_motion;
};

template <class D>
HWY_NOINLINE ResonanceRatesLanes<D> OneDayRatesLanes(D d, const SatelliteRecord& r,
                                                    const ResonanceLanes<D>& s) {
    using V = hn::Vec<D>;
    const auto k = [d](double value) { return hn::Set(d, value); };
    V s1, c1, s2, c2, s3, c3;
    SinCosLanes(d, s.xli - k(deep_space::kFasx2), s1, c1);
    SinCosLanes(d, k(2.0) * (s.xli - k(deep_space::kFasx4)), s2, c2);
    SinCosLanes(d, k(3.0) * (s.xli - k(deep_space::kFasx6)), s3, c3);
    ResonanceRatesLanes<D> rates;
    rates.xndt = k(r.del1) * s1 + k(r.del2) * s2 + k(r.del3) * s3;
    rates.xldot = s.xni + k(r.xfact);
    rates.xnddt = k(r.del1) * c1 + k(2.0) * k(r.del2) * c2 + k(3.0) * k(r.del3) * c3;
    rates.xnddt = rates.xnddt * rates.xldot;
    return rates;
}

template <class D>
HWY_NOINLINE ResonanceRatesLanes<D> HalfDayRatesLanes(D d, const SatelliteRecord& r,
                                                     const ResonanceLanes<D>& s) {
    using V = hn::Vec<D>;
    const auto k = [d](double value) { return hn::Set(d, value); };
    const V xomi = k(r.arg_perigee) + k(r.omgdot) * s.atime;
    const V x2omi = xomi + xomi;
    const V x2li = s.xli + s.xli;
    const V xli = s.xli;
    V s2201, c2201, s2211, c2211, s3210, c3210, s3222, c3222, s4410, c4410;
    V s4422, c4422, s5220, c5220, s5232, c5232, s5421, c5421, s5433, c5433;
    SinCosLanes(d, x2omi + xli - k(deep_space::kG22), s2201, c2201);
    SinCosLanes(d, xli - k(deep_space::kG22), s2211, c2211);
    SinCosLanes(d, xomi + xli - k(deep_space::kG32), s3210, c3210);
    SinCosLanes(d, hn::Neg(xomi) + xli - k(deep_space::kG32), s3222, c3222);
    SinCosLanes(d, x2omi + x2li - k(deep_space::kG44), s4410, c4410);
    SinCosLanes(d, x2li - k(deep_space::kG44), s4422, c4422);
    SinCosLanes(d, xomi + xli - k(deep_space::kG52), s5220, c5220);
    SinCosLanes(d, hn::Neg(xomi) + xli - k(deep_space::kG52), s5232, c5232);
    SinCosLanes(d, xomi + x2li - k(deep_space::kG54), s5421, c5421);
    SinCosLanes(d, hn::Neg(xomi) + x2li - k(deep_space::kG54), s5433, c5433);
    ResonanceRatesLanes<D> rates;
    rates.xndt = k(r.d2201) * s2201 + k(r.d2211) * s2211 + k(r.d3210) * s3210 +
                 k(r.d3222) * s3222 + k(r.d4410) * s4410 + k(r.d4422) * s4422 +
                 k(r.d5220) * s5220 + k(r.d5232) * s5232 + k(r.d5421) * s5421 +
                 k(r.d5433) * s5433;
    rates.xldot = s.xni + k(r.xfact);
    rates.xnddt = k(r.d2201) * c2201 + k(r.d2211) * c2211 + k(r.d3210) * c3210 +
                  k(r.d3222) * c3222 + k(r.d5220) * c5220 + k(r.d5232) * c5232 +
                  k(2.0) * (k(r.d4410) * c4410 + k(r.d4422) * c4422 + k(r.d5421) * c5421 +
                            k(r.d5433) * c5433);
    rates.xnddt = rates.xnddt * rates.xldot;
    return rates;
}

// deep_space_secular on lanes (tc = t, as the propagation step calls it).
//
// t         min since epoch per lane
// stored    the integrator state each lane may start from: a step point of
//           the record's own integration (its atime, xli, xni); a lane
//           starts there or at epoch by the scalar rule
// elements  in/out, as the scalar function's working elements
// reached   out: the integrator state each lane ends at (its last step point)
template <class D>
HWY_NOINLINE void DeepSpaceSecularLanes(D d, const SatelliteRecord& r, hn::Vec<D> t,
                                      const ResonanceLanes<D>& stored, ElementLanes<D>& e,
                                      ResonanceLanes<D>& reached) {
    using V = hn::Vec<D>;
    using M = hn::Mask<D>;
    const auto k = [d](double value) { return hn::Set(d, value); };

    e.ecc = e.ecc + k(r.sse) * t;
    e.incl = e.incl + k(r.ssi) * t;
    e.argp = e.argp + k(r.ssg) * t;
    e.node = e.node + k(r.ssh) * t;
    e.mean_anomaly = e.mean_anomaly + k(r.ssl) * t;

    if (r.resonance == 0) {
        reached = stored;
        return;
    }

    // Greenwich sidereal angle at t, rad (truncated remainder).
    const V theta = FmodTwoPiLanes(d, k(r.gst_epoch) + t * k(deep_space::kRptim));

    // Each lane restarts from epoch unless its t lies beyond the stored step
    // point on the same side of epoch.
    const V zero = hn::Zero(d);
    const M restart = hn::Or(hn::Or(stored.atime == zero, t * stored.atime <= zero),
                             hn::Abs(t) < hn::Abs(stored.atime));
    ResonanceLanes<D> s;
    s.atime = hn::IfThenElse(restart, zero, stored.atime);
    s.xni = hn::IfThenElse(restart, k(r.xnodp), stored.xni);
    s.xli = hn::IfThenElse(restart, k(r.xlamo), stored.xli);
    const V delt = hn::IfThenElse(t > zero, k(deep_space::kStepp), k(deep_space::kStepn));

    // Step the lanes that are one step or more from their t; a lane that
    // arrives keeps its state, and the rates of its last state are those its
    // interpolation uses.
    const V step = k(deep_space::kStepp);
    ResonanceRatesLanes<D> rates;
    for (;;) {
        rates = r.resonance != 2 ? OneDayRatesLanes(d, r, s) : HalfDayRatesLanes(d, r, s);
        const M stepping = hn::Abs(t - s.atime) >= step;
        if (hn::AllFalse(d, stepping)) break;
        s.xli = hn::IfThenElse(stepping,
                               s.xli + rates.xldot * delt + rates.xndt * k(deep_space::kStep2),
                               s.xli);
        s.xni = hn::IfThenElse(stepping,
                               s.xni + rates.xndt * delt + rates.xnddt * k(deep_space::kStep2),
                               s.xni);
        s.atime = hn::IfThenElse(stepping, s.atime + delt, s.atime);
    }
    const V ft = t - s.atime;
    reached = s;

    const V nres = s.xni + rates.xndt * ft + rates.xnddt * ft * ft * k(0.5);
    const V xl = s.xli + rates.xldot * ft + rates.xndt * ft * ft * k(0.5);

    if (r.resonance != 1) {
        e.mean_anomaly = xl - k(2.0) * e.node + k(2.0) * theta;
    } else {
        e.mean_anomaly = xl - e.node - e.argp + theta;
    }

    const V dn = nres - k(r.xnodp);
    e.mean_motion = k(r.xnodp) + dn;
}

// The factors of one body's periodics from its mean anomaly zm (rad, not
// reduced) and doubled orbit eccentricity: sin zf, f2, f3.
template <class D>
HWY_INLINE void AnomalyFactorsLanes(D d, hn::Vec<D> zm, double twice_e, hn::Vec<D>& sinzf,
                                    hn::Vec<D>& f2, hn::Vec<D>& f3) {
    using V = hn::Vec<D>;
    const auto k = [d](double value) { return hn::Set(d, value); };
    const V zf = zm + k(twice_e) * SinLanes(d, zm);
    V cos_zf;
    SinCosLanes(d, zf, sinzf, cos_zf);
    f2 = k(0.5) * sinzf * sinzf - k(0.25);
    f3 = k(-0.5) * sinzf * cos_zf;
}

// deep_space_periodics on lanes with the flag kInitialised and the record's
// operation mode, as the propagation step calls it.
//
// t      min since epoch per lane
// e      in/out: ecc, incl, node, argp, mean_anomaly
// live   lanes whose results are used; Lyddane's form is evaluated only when
//        one of them needs it (other lanes may carry anything)
template <class D>
HWY_NOINLINE void DeepSpacePeriodicsLanes(D d, const SatelliteRecord& r, hn::Vec<D> t,
                                        ElementLanes<D>& e, hn::Mask<D> live) {
    using V = hn::Vec<D>;
    using M = hn::Mask<D>;
    const auto k = [d](double value) { return hn::Set(d, value); };

    V sinzf, f2, f3;
    AnomalyFactorsLanes(d, k(r.zmos) + k(deep_space::kZns) * t, deep_space::kZesTwice, sinzf,
                        f2, f3);
    const V ses = k(r.se2) * f2 + k(r.se3) * f3;
    const V sis = k(r.si2) * f2 + k(r.si3) * f3;
    const V sls = k(r.sl2) * f2 + k(r.sl3) * f3 + k(r.sl4) * sinzf;
    const V sghs = k(r.sgh2) * f2 + k(r.sgh3) * f3 + k(r.sgh4) * sinzf;
    const V shs = k(r.sh2) * f2 + k(r.sh3) * f3;

    AnomalyFactorsLanes(d, k(r.zmol) + k(deep_space::kZnl) * t, deep_space::kZelTwice, sinzf,
                        f2, f3);
    const V sel = k(r.ee2) * f2 + k(r.e3) * f3;
    const V sil = k(r.xi2) * f2 + k(r.xi3) * f3;
    const V sll = k(r.xl2) * f2 + k(r.xl3) * f3 + k(r.xl4) * sinzf;
    const V sghl = k(r.xgh2) * f2 + k(r.xgh3) * f3 + k(r.xgh4) * sinzf;
    const V shl = k(r.xh2) * f2 + k(r.xh3) * f3;

    V pe = ses + sel;
    V pinc = sis + sil;
    V pl = sls + sll;
    V pgh = sghs + sghl;
    V ph = shs + shl;

    pe = pe - k(r.pe0);
    pinc = pinc - k(r.pinc0);
    pl = pl - k(r.pl0);
    pgh = pgh - k(r.pgh0);
    ph = ph - k(r.ph0);

    e.incl = e.incl + pinc;
    e.ecc = e.ecc + pe;
    V sinip, cosip;
    SinCosLanes(d, e.incl, sinip, cosip);

    // Direct form.
    const M direct = e.incl >= k(deep_space::kSmallInclination);
    const V ph_direct = ph / sinip;
    const V pgh_direct = pgh - cosip * ph_direct;
    const V argp_direct = e.argp + pgh_direct;
    const V node_direct = e.node + ph_direct;
    const V mean_anomaly = e.mean_anomaly + pl;

    if (hn::AllFalse(d, hn::AndNot(direct, live))) {
        e.argp = argp_direct;
        e.node = node_direct;
        e.mean_anomaly = mean_anomaly;
        return;
    }

    // Lyddane's form, for the lanes below the small inclination.
    const bool lift = r.operation_mode == kOperationModeA;
    const V two_pi = k(deep_space::kTwoPi);
    const V zero = hn::Zero(d);
    V sinop, cosop;
    SinCosLanes(d, e.node, sinop, cosop);
    V alfdp = sinip * sinop;
    V betdp = sinip * cosop;
    const V dalf = ph * cosop + pinc * cosip * sinop;
    const V dbet = hn::Neg(ph) * sinop + pinc * cosip * cosop;
    alfdp = alfdp + dalf;
    betdp = betdp + dbet;

    V node = FmodTwoPiLanes(d, e.node);
    if (lift) node = hn::IfThenElse(node < zero, node + two_pi, node);
    V xls = e.mean_anomaly + e.argp + cosip * node;
    const V dls = pl + pgh - pinc * node * sinip;
    xls = xls + dls;
    const V xnoh = node;
    node = Atan2Lanes(d, alfdp, betdp);
    if (lift) node = hn::IfThenElse(node < zero, node + two_pi, node);
    const M other_branch = hn::Abs(xnoh - node) > k(deep_space::kPi);
    node = hn::IfThenElse(other_branch,
                          hn::IfThenElse(node < xnoh, node + two_pi, node - two_pi), node);
    const V argp_lyddane = xls - mean_anomaly - cosip * node;

    e.argp = hn::IfThenElse(direct, argp_direct, argp_lyddane);
    e.node = hn::IfThenElse(direct, node_direct, node);
    e.mean_anomaly = mean_anomaly;
}

}  // namespace sgp4ecef::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
