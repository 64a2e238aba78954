// The exported element-set check: the findings of check_element_set copied
// into the caller's fixed-size records.

#ifndef SGP4ECEF_BUILDING
#define SGP4ECEF_BUILDING 1
#endif
#include "sgp4ecef.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "propagation/element_check.h"

extern "C" {

// Returns the total number of findings, which can exceed capacity; only the first capacity
// findings are written. A caller can pass capacity 0 with no array to learn the count, then call
// again with room.
SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_check_elements(const char* line1,
                                                                const char* line2,
                                                                sgp4ecef_check_finding* findings,
                                                                std::int32_t capacity) {
    if (line1 == nullptr || line2 == nullptr || capacity < 0 ||
        (capacity > 0 && findings == nullptr)) {
        return SGP4ECEF_REFUSED;
    }
    const auto found = sgp4ecef::check_element_set(line1, line2);
    const std::size_t written =
        found.size() < static_cast<std::size_t>(capacity) ? found.size() : capacity;
    for (std::size_t i = 0; i < written; ++i) {
        sgp4ecef_check_finding& out = findings[i];
        out.code = static_cast<std::int32_t>(found[i].code);
        out.line = found[i].line;
        out.column = found[i].column;
        // copy writes no terminator, so the message is cut one byte short of the field to leave
        // room for the '\0'.
        const std::size_t n = found[i].message.copy(out.message, sizeof out.message - 1);
        out.message[n] = '\0';
    }
    // The count is clamped so that it fits the int32 return value.
    return found.size() > 0x7fffffff ? 0x7fffffff : static_cast<std::int32_t>(found.size());
}

}  // extern "C"
