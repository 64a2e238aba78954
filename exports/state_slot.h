#pragma once
// One slot of an exported function's output array: the six numbers of an
// evaluation, x, y, z in m then vx, vy, vz in m/s, as sgp4ecef_state_slot
// lays them out.

#include <cstddef>
#include <cstdint>
#include <limits>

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

// Writes one evaluation of the functions that explain themselves: the state
// into slot `index`, or six NaN when it failed, and its status code. A failed
// slot never carries the success code, whatever the core reports: NaN and
// success together would contradict. Returns whether it succeeded.
inline bool write_slot_and_status(const EarthFixedState& state, EvaluationStatus reason,
                                  double* output, std::int32_t* status, std::size_t index) {
    if (state.success) {
        write_slot(state, output, index);
    } else {
        double* slot = output + kSlotDoubles * index;
        for (std::size_t k = 0; k < kSlotDoubles; ++k) {
            slot[k] = std::numeric_limits<double>::quiet_NaN();
        }
    }
    std::int32_t code = static_cast<std::int32_t>(reason);
    const std::int32_t success = static_cast<std::int32_t>(EvaluationStatus::kSuccess);
    if (state.success != (code == success)) {
        code = state.success ? success : static_cast<std::int32_t>(EvaluationStatus::kNotFinite);
    }
    status[index] = code;
    return state.success;
}

}  // namespace sgp4ecef
