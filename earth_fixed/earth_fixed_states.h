#pragma once
// States of one satellite at many instants: the evaluation of
// earth_fixed_state_at and inertial_state_at over an array, several instants
// per vector instruction where the processor has vectors (maths/vector_target.h).
//
// Every result is the one the single-instant function gives, bit for bit,
// status for status: the instants of one element set share its
// initialisation and its branches (near-Earth or deep space, the drag model,
// the resonance), and what differs between instants (Kepler's iterations,
// the resonance integrator's steps, the failure checks) is followed lane by
// lane, each lane stopping where its own scalar evaluation would stop. (The
// numbers of a state that fails as not finite may hold another NaN than the
// single-instant function's: which NaN an operation on two NaN returns
// depends on the compiler's order of operands.)

#include <cstddef>
#include <cstdint>

#include "earth_fixed/earth_fixed_state.h"

namespace sgp4ecef {

// Earth-fixed states at instants[0 .. count-1].
//
// record    initialised; afterwards its working fields are those the last
//           single-instant evaluation would have left
// states    room for count states; statuses room for count codes; states[i]
//           and statuses[i] are those of earth_fixed_state_at(record,
//           instants[i], statuses[i])
void earth_fixed_states_at(SatelliteRecord& record, const Instant* instants, std::size_t count,
                           EarthFixedState* states, EvaluationStatus* statuses);

// The same at whole Unix seconds.
void earth_fixed_states_at(SatelliteRecord& record, const std::int64_t* unix_times,
                           std::size_t count, EarthFixedState* states,
                           EvaluationStatus* statuses);

// The theory's inertial states at instants[0 .. count-1], as
// inertial_state_at gives them one by one (the state is written where the
// status is kSuccess).
void inertial_states_at(SatelliteRecord& record, const Instant* instants, std::size_t count,
                        InertialState* states, EvaluationStatus* statuses);

}  // namespace sgp4ecef
