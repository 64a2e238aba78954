// gcrs: the itrf state taken to GCRS by ERFA's IAU 2006/2000A
// celestial-to-terrestrial matrix C2T = W R3(ERA) C (C from eraC2i06a at TT,
// the Earth rotation angle from eraEra00 at UT1, W as in itrf):
//   r_gcrs = C2T^T r_itrf,
//   v_gcrs = C^T R3(-ERA) (v_tirs + omega x r_tirs),  r_tirs, v_tirs = W^T of itrf's,
// the inertial velocity: the Earth's rotation added back.
//
// With itrf's r = W R3(theta) r_teme and v_tirs = R3(theta) v_teme - omega x
// r_tirs, both collapse to one matrix per instant, applied to the theory's
// state as it is:
//   r_gcrs = C^T R3(theta - ERA) r_teme,   v_gcrs = C^T R3(theta - ERA) v_teme.
// W cancels exactly (the same W both ways), and so does the transport term
// (the same omega both ways). The Earth rotation angle is taken at the same
// two-part UT1 date as theta, so that theta - ERA is the accumulated
// precession in right ascension alone.
//
// Not applied: the observed celestial pole offsets dX, dY of the files
// (below 1 mas: 0.2 m at geostationary distance), and the slow rotation of
// C itself in the velocity (precession and nutation rates, below 1e-11 rad/s:
// 0.5 mm/s at geostationary distance).

#include <erfa.h>

#include "frames/earth_rotation.h"
#include "frames/frame_variant.h"
#include "propagation/math_functions.h"

namespace sgp4ecef::frames {

namespace {

bool prepare(InstantOrientation& out) {
    if (!prepare_itrf(out)) {
        return false;
    }
    double tt1 = 0.0;
    double tt2 = 0.0;
    if (!terrestrial_time(out.jd, out.jf, tt1, tt2)) {
        return false;
    }
    double c[3][3];
    eraC2i06a(tt1, tt2, c);
    const double era = eraEra00(out.ut1_jd, out.ut1_jf);

    // cos and sin of theta - ERA from those of each angle: theta is not
    // reduced for a zero UT1-UTC (about 6e4 rad), so its difference with
    // ERA would round to 7e-12 rad; the products round to 1e-16.
    const math::SineCosine t = math::sin_cos(out.theta);
    const math::SineCosine e = math::sin_cos(era);
    const double cos_a = t.cos * e.cos + t.sin * e.sin;
    const double sin_a = t.sin * e.cos - t.cos * e.sin;

    // M = C^T R3(a), R3(a) = [[cos a, sin a, 0], [-sin a, cos a, 0], [0, 0, 1]].
    double(&m)[3][3] = out.teme_to_gcrs;
    for (int i = 0; i < 3; ++i) {
        m[i][0] = c[0][i] * cos_a - c[1][i] * sin_a;
        m[i][1] = c[0][i] * sin_a + c[1][i] * cos_a;
        m[i][2] = c[2][i];
    }
    return true;
}

FrameState apply(const InstantOrientation& o, const Vector3& r, const Vector3& v) {
    const double(&m)[3][3] = o.teme_to_gcrs;
    FrameState s{};
    s.x = (m[0][0] * r.x + m[0][1] * r.y + m[0][2] * r.z) * 1000.0;
    s.y = (m[1][0] * r.x + m[1][1] * r.y + m[1][2] * r.z) * 1000.0;
    s.z = (m[2][0] * r.x + m[2][1] * r.y + m[2][2] * r.z) * 1000.0;
    s.vx = (m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z) * 1000.0;
    s.vy = (m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z) * 1000.0;
    s.vz = (m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z) * 1000.0;
    mark_finite(s);
    return s;
}

}  // namespace

const FrameVariant kGcrsFrame{Frame::kGcrs, "gcrs", true, false, prepare, apply, nullptr, nullptr};

}  // namespace sgp4ecef::frames
