// The instants of an evenly spaced series at the ends of the 64-bit range.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "exports/period_instant.h"

namespace {

// kMax and kMin as starts put the series one or two steps away from the ends of the 64-bit range.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
// Step and index are 32-bit, so their product always fits in 64 bits: its size is at most 2^31
// times 2^31-1, below 2^63. Only adding the start can overflow.
constexpr std::int32_t kStepMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kStepMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIndexMax = std::numeric_limits<std::int32_t>::max();

struct InstantCase {
    const char* what;
    std::int64_t start;
    std::int32_t step;
    std::int32_t index;
    // Whether start + index * step can be held as a 64-bit instant; period_instant must return
    // exactly this.
    bool fits;
    std::int64_t instant;  // meaningful when fits
};

// Traced: kMax - 120 + 2 * 60 is kMax and fits, while 3 * 60 goes 60 past it and is refused. kMax
// plus kStepMin * kIndexMax fits because that product is negative.
const InstantCase kInstantCases[] = {
    {"first slot is the start", 1710504000, 60, 0, true, 1710504000},
    {"index times step is added", 1710504000, 60, 3, true, 1710504180},
    {"step 0 stays at the start", 1710504000, 0, kIndexMax, true, 1710504000},
    {"negative step goes back", 1710504000, -60, 2, true, 1710503880},
    {"past 2^31 seconds in 64 bits", 2147483000, 1000, 1, true, 2147484000},
    {"largest product of index and step", 0, kStepMax, kIndexMax,
     true, std::int64_t{kStepMax} * kIndexMax},
    {"most negative product of index and step", 0, kStepMin, kIndexMax,
     true, std::int64_t{kStepMin} * kIndexMax},
    {"ends exactly on the largest instant", kMax - 120, 60, 2, true, kMax},
    {"one step past the largest instant", kMax - 120, 60, 3, false, 0},
    {"ends exactly on the smallest instant", kMin + 120, -60, 2, true, kMin},
    {"one step past the smallest instant", kMin + 120, -60, 3, false, 0},
    {"largest start, largest step", kMax, kStepMax, 1, false, 0},
    {"smallest start, smallest step", kMin, kStepMin, 1, false, 0},
    {"largest start, any negative step", kMax, kStepMin, kIndexMax,
     true, kMax + std::int64_t{kStepMin} * kIndexMax},
};

TEST(PeriodInstant, FitsOrIsRefusedAtTheEndsOfTheRange) {
    for (const InstantCase& c : kInstantCases) {
        SCOPED_TRACE(c.what);
        // A refused call must leave the output exactly as it was, so the output starts out as this
        // marker.
        constexpr std::int64_t kUntouched = 0x5A5A5A5A5A5A5A5A;
        std::int64_t instant = kUntouched;
        EXPECT_EQ(sgp4ecef::period_instant(c.start, c.step, c.index, instant), c.fits);
        EXPECT_EQ(instant, c.fits ? c.instant : kUntouched);
    }
}

}  // namespace
