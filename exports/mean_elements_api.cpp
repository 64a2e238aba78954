// The exported functions on mean elements: filled from two lines, evaluated at
// instants with a fraction of a second.

#ifndef SGP4ECEF_BUILDING
#define SGP4ECEF_BUILDING 1
#endif
#include "sgp4ecef.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "earth_fixed/earth_fixed_states.h"
#include "exports/element_line_copy.h"
#include "exports/element_set_slots.h"
#include "exports/mean_elements_copy.h"
#include "exports/slot_blocks.h"
#include "propagation/mean_elements.h"
#include "propagation/propagator.h"

extern "C" {

// Both lines are copied first, so a NULL line or one shorter than 69 characters is refused.
// Returns the finding count from sgp4ecef_check_elements.
SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_elements_from_lines(
    const char* line1, const char* line2, sgp4ecef_mean_elements* elements,
    sgp4ecef_check_finding* findings, std::int32_t capacity) {
    using sgp4ecef::kElementLineLength;
    char copy1[kElementLineLength + 1];
    char copy2[kElementLineLength + 1];
    if (!sgp4ecef::copy_element_line(line1, copy1) ||
        !sgp4ecef::copy_element_line(line2, copy2) || elements == nullptr || capacity < 0 ||
        (capacity > 0 && findings == nullptr)) {
        return SGP4ECEF_REFUSED;
    }
    // The check reads the lines as given; the reader its repaired copies.
    const std::int32_t found = sgp4ecef_check_elements(line1, line2, findings, capacity);
    sgp4ecef::MeanElements e;
    // The reader's result is not consulted; the elements are written whatever the check found.
    sgp4ecef::read_mean_elements(copy1, copy2, e);
    sgp4ecef::copy_mean_elements(e, *elements);
    return found;
}

// Evaluates Earth-fixed states through the shared slot writer, which checks the arguments and
// writes one slot and status per instant.
SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_elements_states_at(
    const sgp4ecef_mean_elements* elements, const std::int64_t* seconds, const double* fractions,
    std::int32_t count, double* output, std::int32_t* status) {
    return sgp4ecef::write_element_set_slots(
        elements, seconds, fractions, count, output, status,
        [](sgp4ecef::SatelliteRecord& record, const sgp4ecef::Instant* instants, std::size_t n,
           sgp4ecef::EarthFixedState* states, sgp4ecef::EvaluationStatus* reasons) {
            sgp4ecef::earth_fixed_states_at(record, instants, n, states, reasons);
        });
}

}  // extern "C"
