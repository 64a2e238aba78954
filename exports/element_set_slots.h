#pragma once
// The slots of one set of mean elements at the caller's instants: the
// arguments checked, the record set up once, the instants evaluated a block
// at a time by `evaluate(record, instants, n, states, reasons)`. The
// exported functions of many instants of mean elements share it; each
// brings its own frame.

#include <cstddef>
#include <cstdint>

#include "exports/mean_elements_copy.h"
#include "exports/slot_blocks.h"
#include "propagation/mean_elements.h"
#include "propagation/propagator.h"
#include "sgp4ecef.h"

namespace sgp4ecef {

template <typename Evaluate>
std::int32_t write_element_set_slots(const sgp4ecef_mean_elements* elements,
                                     const std::int64_t* seconds, const double* fractions,
                                     std::int32_t count, double* output, std::int32_t* status,
                                     Evaluate evaluate) {
    if (elements == nullptr || count < 0 ||
        (count > 0 && (seconds == nullptr || output == nullptr || status == nullptr))) {
        return SGP4ECEF_REFUSED;
    }
    MeanElements e;
    copy_mean_elements(*elements, e);
    SatelliteRecord record;
    initialise_from_mean_elements(e, record);

    return write_slots_in_blocks(
        static_cast<std::size_t>(count),
        [&](std::size_t first, std::size_t n, EarthFixedState* states, EvaluationStatus* reasons) {
            Instant instants[kSlotBlock];
            instants_of_block(seconds, fractions, first, n, instants);
            evaluate(record, instants, n, states, reasons);
        },
        output, status);
}

}  // namespace sgp4ecef
