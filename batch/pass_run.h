#pragma once
// sgp4ecef-batch --passes: the passes of every selected set over one station
// in a window, on several threads, written in set order (the same bytes for
// any thread count). Each set is a unit of the worker pool the rows' runs
// use (worker_pool.h): its rows go to its own buffer, written in set order;
// a bounded window of sets is in flight. A long run draws a progress bar of
// the sets written, as the rows' runs do.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "batch/parallel_run.h"
#include "batch/formats/row_format.h"
#include "observer/pass_finder.h"
#include "observer/station.h"

namespace sgp4ecef::batch {

struct PassRunSettings {
    const RowFormat* format = nullptr;  // never null in a run; writes_passes()
    PassColumns columns;
    observer::Observer station{0.0, 0.0, 0.0};
    std::int64_t from = 0;               // Unix s
    std::int64_t to = 0;                 // Unix s, not before from
    observer::PassOptions search;
    bool visible_only = false;           // passes with visible_s > 0 only
    unsigned threads = 1;
    std::FILE* progress = nullptr;       // where a progress bar of the sets is drawn; null: none
};

struct PassRunTotals {
    std::uint64_t passes = 0;             // rows of passes written
    std::uint64_t sets_stopped_early = 0; // sets whose evaluation failed in the window
};

PassRunTotals run_passes(const std::vector<SetToRun>& sets, const PassRunSettings& settings,
                         std::FILE* out);

}  // namespace sgp4ecef::batch
