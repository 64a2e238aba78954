/*
 * Gives a satellite's states in a chosen frame, for one instant or for many. Frames with a direct
 * state function (pef) are handed to it whole. The others take three steps per instant:
 * orient_instant turns the instant into a UTC Julian date and an orientation, the TEME state is
 * propagated, and to_frame applies the orientation. states_in_frame takes orientations the caller
 * computed, or computes its own in rounds of kFrameBlock instants on the stack. An instant that
 * fails at any step gets a state with success false and the status of the failing step.
 */
#include "frames/frame_state.h"

#include <algorithm>

#include "earth_fixed/earth_fixed_states.h"
#include "frames/frame_variant.h"

namespace sgp4ecef::frames {

namespace {

// Instants per round of states_in_frame for the frames oriented per instant: their
// orientations, when computed here (about 250 bytes each), and inertial
// states lie on the stack, about 45 kB, so no count makes it allocate.
constexpr std::size_t kFrameBlock = 128;

// Zeroed coordinates with success false, for instants whose orientation or propagation failed.
EarthFixedState failed_state() {
    EarthFixedState failed{};
    failed.success = false;
    return failed;
}

// One round (count <= kFrameBlock) of states_in_frame with the instants'
// orientations at hand: the instants with an orientation are propagated
// together, as state_in_frame propagates only them, then each is taken by
// its orientation.
void states_by_orientations(SatelliteRecord& record, const Instant* instants, std::size_t count,
                            const InstantOrientation* orientations,
                            const EvaluationStatus* orientation_statuses, EarthFixedState* states,
                            EvaluationStatus* statuses) {
    // Zeroed only for the compiler, which cannot see that no more than the
    // kept ones are read.
    Instant oriented[kFrameBlock]{};
    // where[k] is the round index of the k-th kept instant, so results from the compacted arrays
    // go back to their places.
    std::size_t where[kFrameBlock];
    InertialState inertial[kFrameBlock];
    EvaluationStatus inertial_status[kFrameBlock];
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The orientation's status is passed through unchanged, for instance a date error or
        // kNoEarthOrientationData.
        if (orientation_statuses[i] != EvaluationStatus::kSuccess) {
            states[i] = failed_state();
            statuses[i] = orientation_statuses[i];
            continue;
        }
        oriented[kept] = instants[i];
        where[kept] = i;
        ++kept;
    }
    // Only kept instants are propagated. With count 5 and instants 1 and 3 failing orientation,
    // kept is 3 and where is {0, 2, 4}.
    inertial_states_at(record, oriented, kept, inertial, inertial_status);
    for (std::size_t k = 0; k < kept; ++k) {
        const std::size_t i = where[k];
        if (inertial_status[k] != EvaluationStatus::kSuccess) {
            states[i] = failed_state();
            statuses[i] = inertial_status[k];
            continue;
        }
        // orientations is indexed by the round index i, but inertial by the compacted index k.
        states[i] = to_frame(orientations[i], inertial[k].position, inertial[k].velocity);
        statuses[i] = states[i].success ? EvaluationStatus::kSuccess : EvaluationStatus::kNotFinite;
    }
}

}  // namespace

// The status from the date conversion is returned as it is; any failure of orient becomes
// kNoEarthOrientationData.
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
    // The direct path never reads earth_orientation or orientation.
    if (const FrameVariant& variant = frame_variant(frame); variant.direct_state != nullptr) {
        return variant.direct_state(record, instant, status);
    }
    InstantOrientation own{};
    // Without a given orientation, one is computed into own, which outlives every use of the
    // pointer within this call.
    if (orientation == nullptr) {
        status = orient_instant(frame, instant, earth_orientation, own);
        if (status != EvaluationStatus::kSuccess) {
            return failed_state();
        }
        orientation = &own;
    }
    InertialState inertial{};
    // On failure, status is what inertial_state_at wrote.
    if (!inertial_state_at(record, instant, inertial, status)) {
        return failed_state();
    }
    const EarthFixedState state = to_frame(*orientation, inertial.position, inertial.velocity);
    status = state.success ? EvaluationStatus::kSuccess : EvaluationStatus::kNotFinite;
    return state;
}

void states_in_frame(SatelliteRecord& record, const Instant* instants, std::size_t count,
                     Frame frame, const EarthOrientationInput& earth_orientation,
                     const InstantOrientation* orientations,
                     const EvaluationStatus* orientation_statuses, EarthFixedState* states,
                     EvaluationStatus* statuses) {
    // The direct path writes all count states and statuses and ignores the orientation arguments.
    if (const FrameVariant& variant = frame_variant(frame); variant.direct_states != nullptr) {
        variant.direct_states(record, instants, count, states, statuses);
        return;
    }
    // Both arrays must be given, each parallel to instants with count entries; if either is null,
    // orientations are computed here.
    if (orientations != nullptr && orientation_statuses != nullptr) {
        for (std::size_t first = 0; first < count; first += kFrameBlock) {
            // The last round is the remainder: a count of 300 runs rounds of 128, 128 and 44.
            states_by_orientations(record, instants + first, std::min(kFrameBlock, count - first),
                                   orientations + first, orientation_statuses + first,
                                   states + first, statuses + first);
        }
        return;
    }
    // These arrays are reused by each round, so stack use stays fixed whatever the count.
    InstantOrientation own[kFrameBlock];
    EvaluationStatus own_status[kFrameBlock];
    for (std::size_t first = 0; first < count; first += kFrameBlock) {
        const std::size_t n = std::min(kFrameBlock, count - first);
        for (std::size_t k = 0; k < n; ++k) {
            own_status[k] = orient_instant(frame, instants[first + k], earth_orientation, own[k]);
        }
        states_by_orientations(record, instants + first, n, own, own_status, states + first,
                               statuses + first);
    }
}

}  // namespace sgp4ecef::frames
