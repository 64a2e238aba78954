#pragma once
// earth_fixed_states_at and inertial_states_at on a vector target that the
// caller names, for the identity tests and the benchmarks, which compare the
// targets in one process. Nothing else calls these: the faces use
// earth_fixed_states.h, which takes chosen_vector_target().

#include <cstddef>
#include <cstdint>

#include "earth_fixed/earth_fixed_states.h"
#include "maths/vector_target.h"

namespace sgp4ecef::detail {

// The target that evaluates when `wanted` is asked for: `wanted` when this
// build compiled it, else the next lower one that it compiled, down to
// kScalarLoop. The caller makes sure that the processor has `wanted`
// (best_vector_target_up_to).
VectorTarget compiled_vector_target(VectorTarget wanted);

// Instants evaluated at once by that target (1 for kScalarLoop).
std::size_t vector_lanes(VectorTarget wanted);

// As earth_fixed_states_at and inertial_states_at, on `target` whatever the
// count (the public functions take the scalar loop for very few instants).
void earth_fixed_states_at_on(VectorTarget target, SatelliteRecord& record,
                              const Instant* instants, std::size_t count,
                              EarthFixedState* states, EvaluationStatus* statuses);
void earth_fixed_states_at_on(VectorTarget target, SatelliteRecord& record,
                              const std::int64_t* unix_times, std::size_t count,
                              EarthFixedState* states, EvaluationStatus* statuses);
void inertial_states_at_on(VectorTarget target, SatelliteRecord& record, const Instant* instants,
                           std::size_t count, InertialState* states, EvaluationStatus* statuses);

}  // namespace sgp4ecef::detail
