#pragma once
// The instants of an evenly spaced series, computed without overflow.

#include <cstdint>

namespace sgp4ecef {

// Instant of slot `index` of a series: start + index * step.
//
// start    first instant, s since 1970-01-01 00:00:00 UTC
// step     s between instants, any sign
// index    slot number, 0 for start
// instant  receives the sum, s, when it fits
// returns false, leaving `instant` as it was, when the product or the sum
// does not fit in a signed 64-bit integer
//
// The sum is formed from the index on every slot rather than by adding step
// to a running instant, so one slot that does not fit cannot disturb the next.
bool period_instant(std::int64_t start, std::int32_t step, std::int32_t index,
                    std::int64_t& instant);

}  // namespace sgp4ecef
