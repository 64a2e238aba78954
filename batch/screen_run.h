#pragma once
// sgp4ecef-batch --screen: the close approaches of the selected sets in a
// window (screening/conjunction_screen.h), one row per event, sorted by TCA
// then the catalogue numbers; the same bytes for any thread count.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "batch/parallel_run.h"
#include "batch/screen_cdm.h"

namespace sgp4ecef::batch {

struct ScreenRunSettings {
    std::int64_t from = 0;             // Unix s
    std::int64_t to = 0;               // Unix s, not before from
    double threshold_m = 5000.0;
    std::vector<std::string> primary;  // --primary items; empty: all-vs-all
    bool jsonl = false;                // JSON Lines, else CSV
    bool cdm = false;                  // conjunction data messages instead of rows
    CdmSettings cdm_settings;          // with cdm
    double hard_body_radius_m = 0.0;   // > 0: Pc of each event with cdm_settings.sigma_m
    unsigned threads = 1;
};

struct ScreenRunTotals {
    std::uint64_t events = 0;
    std::uint64_t sets_failed = 0;     // sets that could not be evaluated over the whole window
    bool primary_matched = true;       // false when --primary selected no set
    std::uint64_t messages_refused = 0;  // events whose states could not be taken to GCRF
};

// Writes the rows to `out` and each failing set's finding to standard error.
ScreenRunTotals run_screen(const std::vector<SetToRun>& sets, const ScreenRunSettings& settings,
                           std::FILE* out);

}  // namespace sgp4ecef::batch
