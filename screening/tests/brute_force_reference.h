#pragma once
// The brute-force reference of the conjunction screener: every set's theory
// position at every whole second of the window, every pair's distance at
// every second, each discrete minimum refined on sub-second instants by a
// shrinking grid of instants. Nothing of the screener's filters or of its
// refinement is used: what it finds is what the screener must find.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "propagation/mean_elements.h"

namespace sgp4ecef::screening::reference {

struct ReferenceEvent {
    std::size_t first = 0;   // the earlier set of the pair
    std::size_t second = 0;
    std::int64_t seconds = 0;  // Unix s of the minimum
    double fraction = 0.0;     // s
    double miss_distance_m = 0.0;
    bool at_window_start = false;
    bool at_window_end = false;  // also the last second before either set fails
};

// Events of every pair over from .. to (Unix s) below threshold_m; a set
// takes part up to the last whole second before its first failure. The
// positions are held an hour at a time; `threads` share the pairs.
std::vector<ReferenceEvent> brute_force_events(const std::vector<MeanElements>& sets,
                                               std::int64_t from, std::int64_t to,
                                               double threshold_m, unsigned threads);

}  // namespace sgp4ecef::screening::reference
