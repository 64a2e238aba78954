#pragma once
// The state of a satellite at an instant in any frame: the one evaluation
// that every face (the batch program, the C functions, the Python package)
// uses for frames other than the pseudo-Earth-fixed one.

#include <cstddef>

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

// The states of the record at instants[0 .. count-1] in the frame: states[i]
// and statuses[i] are those state_in_frame gives for instant i, bit for bit,
// the instants taken in index order, and the record is left as the last of
// those calls leaves it. The propagation runs over many instants at once
// (earth_fixed_states_at, inertial_states_at).
//
// orientations, orientation_statuses
//              the frame's orientation at each instant and its status
//              (orient_instant) when they are shared with other sets; an
//              instant whose status is not kSuccess is not evaluated and gets
//              that status. Both nullptr: computed here. Not read for pef.
// pef          earth_fixed_states_at over all instants
// others       inertial_states_at over the instants with an orientation, each
//              state then taken by its instant's orientation
void states_in_frame(SatelliteRecord& record, const Instant* instants, std::size_t count,
                     Frame frame, const EarthOrientationInput& earth_orientation,
                     const InstantOrientation* orientations,
                     const EvaluationStatus* orientation_statuses, EarthFixedState* states,
                     EvaluationStatus* statuses);

}  // namespace sgp4ecef::frames
