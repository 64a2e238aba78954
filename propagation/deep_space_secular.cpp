// Lunar-solar secular update and the numerical integration of the
// geopotential resonances (Spacetrack Report No. 3, the DSPACE section as
// revised in "Revisiting Spacetrack Report #3", AIAA 2006-6753).
//
// The resonance angle and mean motion are integrated with fixed 720-minute
// steps of a second-order Taylor scheme, always starting from epoch and moving
// away from it; the record keeps the last step point so that later calls
// further out only add the missing steps. Because the step points are the same
// multiples of 720 minutes whatever was requested before, a result never
// depends on the history of calls.
//
// Expressions are evaluated in the published order and grouping, left to
// right; the results are compared bit for bit.

#include <cmath>

#include "propagation/deep_space.h"
#include "propagation/deep_space_constants.h"
#include "propagation/math_functions.h"

namespace sgp4ecef {
namespace {

using deep_space::kFasx2;
using deep_space::kFasx4;
using deep_space::kFasx6;
using deep_space::kG22;
using deep_space::kG32;
using deep_space::kG44;
using deep_space::kG52;
using deep_space::kG54;
using deep_space::kRptim;
using deep_space::kStep2;
using deep_space::kStepn;
using deep_space::kStepp;
using deep_space::kTwoPi;

// Rates of the resonance angle and mean motion at one integrator state.
struct ResonanceRates {
    double xndt;   // d(mean motion)/dt, rad/min^2
    double xldot;  // d(resonance angle)/dt, rad/min
    double xnddt;  // d^2(mean motion)/dt^2, rad/min^3
};

ResonanceRates one_day_rates(const SatelliteRecord& r) {
    const math::SineCosine a1 = math::sin_cos(r.xli - kFasx2);
    const math::SineCosine a2 = math::sin_cos(2.0 * (r.xli - kFasx4));
    const math::SineCosine a3 = math::sin_cos(3.0 * (r.xli - kFasx6));
    ResonanceRates d{};
    d.xndt = r.del1 * a1.sin + r.del2 * a2.sin + r.del3 * a3.sin;
    d.xldot = r.xni + r.xfact;
    d.xnddt = r.del1 * a1.cos + 2.0 * r.del2 * a2.cos + 3.0 * r.del3 * a3.cos;
    d.xnddt = d.xnddt * d.xldot;
    return d;
}

ResonanceRates half_day_rates(const SatelliteRecord& r) {
    // Argument of perigee at the integrator's time, advanced by the
    // gravity rate only.
    const double xomi = r.arg_perigee + r.omgdot * r.atime;
    const double x2omi = xomi + xomi;
    const double x2li = r.xli + r.xli;
    const double xli = r.xli;
    // The ten resonance angles, each sine and cosine from one reduction.
    const math::SineCosine a2201 = math::sin_cos(x2omi + xli - kG22);
    const math::SineCosine a2211 = math::sin_cos(xli - kG22);
    const math::SineCosine a3210 = math::sin_cos(xomi + xli - kG32);
    const math::SineCosine a3222 = math::sin_cos(-xomi + xli - kG32);
    const math::SineCosine a4410 = math::sin_cos(x2omi + x2li - kG44);
    const math::SineCosine a4422 = math::sin_cos(x2li - kG44);
    const math::SineCosine a5220 = math::sin_cos(xomi + xli - kG52);
    const math::SineCosine a5232 = math::sin_cos(-xomi + xli - kG52);
    const math::SineCosine a5421 = math::sin_cos(xomi + x2li - kG54);
    const math::SineCosine a5433 = math::sin_cos(-xomi + x2li - kG54);
    ResonanceRates d{};
    d.xndt = r.d2201 * a2201.sin + r.d2211 * a2211.sin + r.d3210 * a3210.sin + r.d3222 * a3222.sin +
             r.d4410 * a4410.sin + r.d4422 * a4422.sin + r.d5220 * a5220.sin + r.d5232 * a5232.sin +
             r.d5421 * a5421.sin + r.d5433 * a5433.sin;
    d.xldot = r.xni + r.xfact;
    d.xnddt = r.d2201 * a2201.cos + r.d2211 * a2211.cos + r.d3210 * a3210.cos + r.d3222 * a3222.cos +
              r.d5220 * a5220.cos + r.d5232 * a5232.cos +
              2.0 * (r.d4410 * a4410.cos + r.d4422 * a4422.cos + r.d5421 * a5421.cos + r.d5433 * a5433.cos);
    d.xnddt = d.xnddt * d.xldot;
    return d;
}

}  // namespace

void deep_space_secular(SatelliteRecord& record, double t, double tc, double& ecc, double& incl,
                        double& node, double& argp, double& mean_anomaly, double& mean_motion) {
    SatelliteRecord& r = record;

    // Greenwich sidereal angle at tc, rad (truncated remainder).
    const double theta = std::fmod(r.gst_epoch + tc * kRptim, kTwoPi);

    // Lunar-solar secular rates. A negative inclination is left for the
    // caller to handle.
    ecc = ecc + r.sse * t;
    incl = incl + r.ssi * t;
    argp = argp + r.ssg * t;
    node = node + r.ssh * t;
    mean_anomaly = mean_anomaly + r.ssl * t;

    if (r.resonance == 0) {
        return;
    }

    // Restart from epoch unless t lies beyond the stored step point on the
    // same side of epoch.
    if (r.atime == 0.0 || t * r.atime <= 0.0 || std::fabs(t) < std::fabs(r.atime)) {
        r.atime = 0.0;
        r.xni = r.xnodp;
        r.xli = r.xlamo;
    }
    const double delt = t > 0.0 ? kStepp : kStepn;

    // Step until t is less than one step away; the rates of the last state
    // reached are those used for the interpolation below.
    ResonanceRates d{};
    double ft = 0.0;
    for (;;) {
        d = r.resonance != 2 ? one_day_rates(r) : half_day_rates(r);
        if (std::fabs(t - r.atime) >= kStepp) {
            r.xli = r.xli + d.xldot * delt + d.xndt * kStep2;
            r.xni = r.xni + d.xndt * delt + d.xnddt * kStep2;
            r.atime = r.atime + delt;
        } else {
            ft = t - r.atime;
            break;
        }
    }

    // Second-order Taylor interpolation from the last step point to t.
    const double nres = r.xni + d.xndt * ft + d.xnddt * ft * ft * 0.5;
    const double xl = r.xli + d.xldot * ft + d.xndt * ft * ft * 0.5;

    // Mean anomaly from the resonance angle, with the node and argument of
    // perigee as updated above.
    if (r.resonance != 1) {
        mean_anomaly = xl - 2.0 * node + 2.0 * theta;
    } else {
        mean_anomaly = xl - node - argp + theta;
    }

    // Written as a difference and a sum, as in the theory; the round trip
    // through dn may move the last bit.
    const double dn = nres - r.xnodp;
    mean_motion = r.xnodp + dn;
}

}  // namespace sgp4ecef
