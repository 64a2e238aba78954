// The two exported batch functions: one element set, many instants, one
// Earth-fixed state slot per instant.
//
// Each call owns one SatelliteRecord on its stack, reads the caller's lines
// into it (the reader edits them in place, and the edits stay), then evaluates
// the instants strictly in index order on that record, because the propagator
// keeps working state in it between evaluations: a block of instants at a
// time, with the results of one instant at a time. A failed evaluation leaves
// its slot as the caller had it.

#ifndef SGP4ECEF_BUILDING
#define SGP4ECEF_BUILDING 1
#endif
#include "sgp4ecef.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "earth_fixed/earth_fixed_states.h"
#include "exports/period_instant.h"
#include "exports/slot_blocks.h"
#include "exports/state_slot.h"
#include "propagation/propagator.h"

static_assert(sizeof(sgp4ecef_state_slot) == 48, "a state slot is six doubles, 48 bytes");
static_assert(offsetof(sgp4ecef_state_slot, vz) == 40, "slot fields lie contiguously");
static_assert(offsetof(sgp4ecef::EarthFixedState, x) == 0 &&
                  offsetof(sgp4ecef::EarthFixedState, vz) == 40,
              "the six numbers of an evaluation lie first and contiguously, as in a slot");

namespace {

using sgp4ecef::kElementLineLength;  // the reader edits columns up to the last of these

// True when the buffer holds a full element line: no NUL among its first
// 69 characters. Reads no further than those 69 bytes.
bool holds_element_line(const char* line) {
    return line != nullptr && std::memchr(line, '\0', kElementLineLength) == nullptr;
}

}  // namespace

extern "C" {

SGP4ECEF_API void SGP4ECEF_CALL GenerateXYZByPeriod(char* line1, char* line2, std::int64_t start,
                                                    std::int32_t step, std::int32_t count,
                                                    double* output) {
    // Refuse before the reader writes anything into buffers that cannot hold
    // its edits, or before reading for an array that cannot be written.
    if (!holds_element_line(line1) || !holds_element_line(line2)) {
        return;
    }
    if (count > 0 && output == nullptr) {
        return;
    }

    sgp4ecef::SatelliteRecord record;
    // The reader's result is not consulted: each evaluation's own flag
    // decides what is written.
    sgp4ecef::read_elements(line1, line2, record);

    // The instants of a block that exist, and the slots they go to.
    std::int64_t instants[sgp4ecef::kSlotBlock];
    std::size_t slots[sgp4ecef::kSlotBlock];
    sgp4ecef::EarthFixedState states[sgp4ecef::kSlotBlock];
    sgp4ecef::EvaluationStatus reasons[sgp4ecef::kSlotBlock];
    const auto total = static_cast<std::size_t>(count > 0 ? count : 0);
    for (std::size_t first = 0; first < total; first += sgp4ecef::kSlotBlock) {
        const std::size_t end = std::min(total, first + sgp4ecef::kSlotBlock);
        std::size_t n = 0;
        for (std::size_t i = first; i < end; ++i) {
            // No such instant: the slot keeps what the caller put there.
            if (sgp4ecef::period_instant(start, step, static_cast<std::int32_t>(i), instants[n])) {
                slots[n] = i;
                ++n;
            }
        }
        sgp4ecef::earth_fixed_states_at(record, instants, n, states, reasons);
        for (std::size_t k = 0; k < n; ++k) {
            if (states[k].success) {
                sgp4ecef::write_slot(states[k], output, slots[k]);
            }
        }
    }
}

SGP4ECEF_API void SGP4ECEF_CALL GenerateXYZByTimes(char* line1, char* line2,
                                                   const std::int64_t* times, std::int32_t count,
                                                   double* output) {
    if (!holds_element_line(line1) || !holds_element_line(line2)) {
        return;
    }
    if (count > 0 && (times == nullptr || output == nullptr)) {
        return;
    }

    sgp4ecef::SatelliteRecord record;
    sgp4ecef::read_elements(line1, line2, record);

    sgp4ecef::EarthFixedState states[sgp4ecef::kSlotBlock];
    sgp4ecef::EvaluationStatus reasons[sgp4ecef::kSlotBlock];
    const auto total = static_cast<std::size_t>(count > 0 ? count : 0);
    for (std::size_t first = 0; first < total; first += sgp4ecef::kSlotBlock) {
        const std::size_t n = std::min(sgp4ecef::kSlotBlock, total - first);
        sgp4ecef::earth_fixed_states_at(record, times + first, n, states, reasons);
        for (std::size_t k = 0; k < n; ++k) {
            if (states[k].success) {
                sgp4ecef::write_slot(states[k], output, first + k);
            }
        }
    }
}

}  // extern "C"
