#pragma once
// The state of a satellite at an instant in any frame: the one evaluation
// that every face (the batch program, the C functions, the Python package)
// uses for frames other than the pseudo-Earth-fixed one.

#include "earth_fixed/earth_fixed_state.h"
#include "frames/frame.h"

namespace sgp4ecef::frames {

// The frame's orientation at an instant.
//
// returns kSuccess, the instant's own failure (kFractionOutOfRange,
// kInstantOutsideCalendar), or kNoEarthOrientationData
EvaluationStatus orient_instant(Frame frame, const Instant& instant,
                                const EarthOrientationInput& earth_orientation,
                                InstantOrientation& orientation);

// The state of the record at the instant in the frame.
//
// orientation  the frame's orientation at this instant when it is shared
//              with other sets (orient_instant, kSuccess); nullptr: computed
//              here
// pef          earth_fixed_state_at, bit for bit (no orientation is read)
// others       the theory's inertial state taken by the orientation
// status       kSuccess exactly when the state's success is true
EarthFixedState state_in_frame(SatelliteRecord& record, const Instant& instant, Frame frame,
                               const EarthOrientationInput& earth_orientation,
                               const InstantOrientation* orientation, EvaluationStatus& status);

}  // namespace sgp4ecef::frames
