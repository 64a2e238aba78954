#pragma once
// One slot of an exported function's output array: the six numbers of an
// evaluation, x, y, z in m then vx, vy, vz in m/s, as sgp4ecef_state_slot
// lays them out.

#include <cstddef>

#include "earth_fixed/earth_fixed_state.h"

namespace sgp4ecef {

// Doubles in one output slot.
inline constexpr std::size_t kSlotDoubles = 6;

// Copies the six numbers of an evaluation into slot `index` of `output`.
inline void write_slot(const EarthFixedState& state, double* output, std::size_t index) {
    double* slot = output + kSlotDoubles * index;
    slot[0] = state.x;
    slot[1] = state.y;
    slot[2] = state.z;
    slot[3] = state.vx;
    slot[4] = state.vy;
    slot[5] = state.vz;
}

}  // namespace sgp4ecef
