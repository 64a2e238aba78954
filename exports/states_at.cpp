// The exported functions that explain themselves: states with a status per
// instant on const lines, the status texts and the version.
//
// One call owns one SatelliteRecord and one copy of the two lines (the reader
// repairs columns of the copy, never the caller's text) and evaluates the
// instants in index order on that record, as the propagator keeps working
// state in it between evaluations: a block of instants at a time, several
// per vector instruction, with the results of one instant at a time.

#ifndef SGP4ECEF_BUILDING
#define SGP4ECEF_BUILDING 1
#endif
#include "sgp4ecef.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "earth_fixed/earth_fixed_states.h"
#include "exports/element_line_copy.h"
#include "exports/slot_blocks.h"
#include "propagation/propagator.h"

extern "C" {

SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_states_at(const char* line1, const char* line2,
                                                           const std::int64_t* times,
                                                           std::int32_t count, double* output,
                                                           std::int32_t* status) {
    using sgp4ecef::copy_element_line;
    using sgp4ecef::kElementLineLength;
    char copy1[kElementLineLength + 1];
    char copy2[kElementLineLength + 1];
    if (!copy_element_line(line1, copy1) || !copy_element_line(line2, copy2) || count < 0) {
        return SGP4ECEF_REFUSED;
    }
    if (count > 0 && (times == nullptr || output == nullptr || status == nullptr)) {
        return SGP4ECEF_REFUSED;
    }

    sgp4ecef::SatelliteRecord record;
    sgp4ecef::read_elements(copy1, copy2, record);

    return sgp4ecef::write_slots_in_blocks(
        static_cast<std::size_t>(count),
        [&](std::size_t first, std::size_t n, sgp4ecef::EarthFixedState* states,
            sgp4ecef::EvaluationStatus* reasons) {
            sgp4ecef::earth_fixed_states_at(record, times + first, n, states, reasons);
        },
        output, status);
}

SGP4ECEF_API const char* SGP4ECEF_CALL sgp4ecef_status_text(std::int32_t status) {
    return sgp4ecef::evaluation_status_text(status);
}

SGP4ECEF_API const char* SGP4ECEF_CALL sgp4ecef_version(void) {
    return SGP4ECEF_VERSION_STRING;
}

}  // extern "C"
