#pragma once
// The slot loop of the exported functions that explain themselves: the
// instants evaluated a block at a time by the many-instants evaluation, each
// block's states then written into their slots and statuses.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "earth_fixed/earth_fixed_state.h"
#include "exports/state_slot.h"

namespace sgp4ecef {

// Instants per block: the block's states lie on the stack (256 × 56 bytes),
// so a call allocates nothing however many instants it is given.
inline constexpr std::size_t kSlotBlock = 256;

// Evaluates instants 0 .. count-1 in index order, block by block, and writes
// each with write_slot_and_status; returns how many succeeded.
//
// evaluate  called as evaluate(first, n, states, statuses): evaluates
//           instants first .. first+n-1 (n <= kSlotBlock) in order into
//           states[0 .. n-1] and statuses[0 .. n-1]
template <typename Evaluate>
std::int32_t write_slots_in_blocks(std::size_t count, Evaluate evaluate, double* output,
                                   std::int32_t* status) {
    EarthFixedState states[kSlotBlock];
    EvaluationStatus reasons[kSlotBlock];
    std::int32_t succeeded = 0;
    for (std::size_t first = 0; first < count; first += kSlotBlock) {
        const std::size_t n = std::min(kSlotBlock, count - first);
        evaluate(first, n, states, reasons);
        for (std::size_t k = 0; k < n; ++k) {
            if (write_slot_and_status(states[k], reasons[k], output, status, first + k)) {
                ++succeeded;
            }
        }
    }
    return succeeded;
}

// The caller's instants first .. first+n-1 as Instants:
// whole seconds, and the fractions when the caller gave them.
inline void instants_of_block(const std::int64_t* seconds, const double* fractions,
                              std::size_t first, std::size_t n, Instant* instants) {
    for (std::size_t k = 0; k < n; ++k) {
        instants[k] = {seconds[first + k], fractions == nullptr ? 0.0 : fractions[first + k]};
    }
}

}  // namespace sgp4ecef
