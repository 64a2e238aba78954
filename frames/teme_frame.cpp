// teme: the theory's true-equator, mean-equinox state, in metres.

#include "frames/frame_variant.h"

namespace sgp4ecef::frames {

namespace {

// Nothing to orient: the theory's state is already in this frame, so every instant prepares.
bool prepare(InstantOrientation&) { return true; }

// Only units change, km and km/s to m and m/s; mark_finite then sets success from the six values.
FrameState apply(const InstantOrientation&, const Vector3& r, const Vector3& v) {
    FrameState s{};
    s.x = r.x * 1000.0;
    s.y = r.y * 1000.0;
    s.z = r.z * 1000.0;
    s.vx = v.x * 1000.0;
    s.vy = v.y * 1000.0;
    s.vz = v.z * 1000.0;
    mark_finite(s);
    return s;
}

}  // namespace

const FrameVariant kTemeFrame{Frame::kTeme, "teme", false, false, prepare, apply, nullptr, nullptr};

}  // namespace sgp4ecef::frames
