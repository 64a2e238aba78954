// itrf: the pseudo-Earth-fixed rotation at UT1, then the polar motion:
//   r_itrf = W R3(theta(UT1)) r_teme,
//   v_itrf = W (R3(theta(UT1)) v_teme - omega x R3(theta(UT1)) r_teme),
// the velocity relative to the rotating Earth, as in pef.

#include "frames/earth_rotation.h"
#include "frames/frame_variant.h"

namespace sgp4ecef::frames {

bool prepare_itrf(InstantOrientation& out) {
    ut1_julian_date(out.jd, out.jf, out.eop.ut1_minus_utc, out.ut1_jd, out.ut1_jf);
    out.theta = sidereal_angle(out.ut1_jd, out.ut1_jf);
    out.polar_motion = polar_motion_matrix(out.eop.xp, out.eop.yp, out.jd, out.jf, out.w);
    return true;
}

namespace {

FrameState apply(const InstantOrientation& o, const Vector3& r, const Vector3& v) {
    FrameState s = rotate_to_earth_fixed(r, v, o.theta);
    if (!o.polar_motion) {
        return s;  // W = I: the rotated state as it is
    }
    const double(&w)[3][3] = o.w;
    const FrameState p = s;
    s.x = w[0][0] * p.x + w[0][1] * p.y + w[0][2] * p.z;
    s.y = w[1][0] * p.x + w[1][1] * p.y + w[1][2] * p.z;
    s.z = w[2][0] * p.x + w[2][1] * p.y + w[2][2] * p.z;
    s.vx = w[0][0] * p.vx + w[0][1] * p.vy + w[0][2] * p.vz;
    s.vy = w[1][0] * p.vx + w[1][1] * p.vy + w[1][2] * p.vz;
    s.vz = w[2][0] * p.vx + w[2][1] * p.vy + w[2][2] * p.vz;
    mark_finite(s);
    return s;
}

}  // namespace

const FrameVariant kItrfFrame{Frame::kItrf, "itrf", true, true, prepare_itrf, apply, nullptr, nullptr};

}  // namespace sgp4ecef::frames
