// pef: the Earth-fixed service's frame, by its own functions (UTC as UT1,
// no polar motion).

#include "frames/earth_rotation.h"
#include "frames/frame_variant.h"

namespace sgp4ecef::frames {

namespace {

bool prepare(InstantOrientation& out) {
    out.ut1_jd = out.jd + out.jf;  // the date earth_fixed_state_at turns by
    out.theta = sidereal_angle(out.ut1_jd);
    return true;
}

FrameState apply(const InstantOrientation& o, const Vector3& r, const Vector3& v) {
    return rotate_to_earth_fixed(r, v, o.theta);
}

}  // namespace

const FrameVariant kPefFrame{Frame::kPef, "pef", false, true, prepare, apply};

}  // namespace sgp4ecef::frames
