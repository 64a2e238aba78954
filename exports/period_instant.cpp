// The instants of an evenly spaced series, computed without overflow.
#include "exports/period_instant.h"

namespace sgp4ecef {

bool period_instant(std::int64_t start, std::int32_t step, std::int32_t index,
                    std::int64_t& instant) {
    std::int64_t offset = 0;
    std::int64_t sum = 0;
    // Both operands are widened to 64 bits first; the checked builtins report
    // what plain signed arithmetic would leave undefined.
    if (__builtin_mul_overflow(static_cast<std::int64_t>(index), static_cast<std::int64_t>(step),
                               &offset) ||
        __builtin_add_overflow(start, offset, &sum)) {
        return false;
    }
    instant = sum;
    return true;
}

}  // namespace sgp4ecef
