// pef: the Earth-fixed service's frame, by its own functions (UTC as UT1,
// no polar motion).

#include "earth_fixed/earth_fixed_states.h"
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

EarthFixedState direct_state(SatelliteRecord& record, const Instant& instant,
                             EvaluationStatus& status) {
    return earth_fixed_state_at(record, instant, status);
}

void direct_states(SatelliteRecord& record, const Instant* instants, std::size_t count,
                   EarthFixedState* states, EvaluationStatus* statuses) {
    earth_fixed_states_at(record, instants, count, states, statuses);
}

}  // namespace

const FrameVariant kPefFrame{Frame::kPef, "pef", false, true, prepare, apply, direct_state,
                             direct_states};

}  // namespace sgp4ecef::frames
