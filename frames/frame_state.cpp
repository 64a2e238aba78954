#include "frames/frame_state.h"

namespace sgp4ecef::frames {

EvaluationStatus orient_instant(Frame frame, const Instant& instant,
                                const EarthOrientationInput& earth_orientation,
                                InstantOrientation& orientation) {
    double jd = 0.0;
    double jf = 0.0;
    EvaluationStatus status{};
    if (!instant_julian_date(instant, jd, jf, status)) {
        return status;
    }
    if (orient(frame, jd, jf, earth_orientation, orientation) != FrameStatus::kSuccess) {
        return EvaluationStatus::kNoEarthOrientationData;
    }
    return EvaluationStatus::kSuccess;
}

EarthFixedState state_in_frame(SatelliteRecord& record, const Instant& instant, Frame frame,
                               const EarthOrientationInput& earth_orientation,
                               const InstantOrientation* orientation, EvaluationStatus& status) {
    if (frame == Frame::kPef) {
        return earth_fixed_state_at(record, instant, status);
    }
    EarthFixedState failed{};
    failed.success = false;
    InstantOrientation own{};
    if (orientation == nullptr) {
        status = orient_instant(frame, instant, earth_orientation, own);
        if (status != EvaluationStatus::kSuccess) {
            return failed;
        }
        orientation = &own;
    }
    InertialState inertial{};
    if (!inertial_state_at(record, instant, inertial, status)) {
        return failed;
    }
    const EarthFixedState state = to_frame(*orientation, inertial.position, inertial.velocity);
    status = state.success ? EvaluationStatus::kSuccess : EvaluationStatus::kNotFinite;
    return state;
}

}  // namespace sgp4ecef::frames
