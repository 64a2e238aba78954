#pragma once
// Records and instants shared by the benchmarks.

#include <cstdint>

#include "propagation/propagator.h"
#include "propagation/satellite_record.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef::bench {

// One year of minutes: the length of every forward series here, min.
inline constexpr std::int64_t kMinutesPerYear = 525600;

// A record read from one of the test suite's element sets.
inline SatelliteRecord read_record(const testing::ElementSet& set) {
    testing::LineBuffers lines(set);
    SatelliteRecord record;
    read_elements(lines.line1, lines.line2, record);
    return record;
}

}  // namespace sgp4ecef::bench
