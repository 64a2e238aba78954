#pragma once
// CCSDS Conjunction Data Messages (CDM 1.0, CCSDS 508.0-B-1), keyword-value
// form: one message per screening event, every mandatory keyword and the
// optional ones the theory gives, in the standard's units.

#include <string>

#include "batch/parallel_run.h"
#include "frames/frame.h"
#include "screening/conjunction_screen.h"

namespace sgp4ecef::batch {

struct CdmSettings {
    std::string creation_date;             // UTC, "2026-12-15T11:00:00"
    std::int64_t from = 0;                 // the screening window, Unix s
    std::int64_t to = 0;
    double threshold_m = 0.0;              // the screen volume: a sphere of this radius
    double sigma_m[3] = {0.0, 0.0, 0.0};   // assumed R, T, N standard deviations of every set
    frames::EarthOrientationInput earth_orientation;  // for the GCRF states
};

// Appends the message of one event; false (nothing appended) when a state
// cannot be taken to GCRF at TCA (no Earth orientation for the instant).
// probability, when not null, is written as COLLISION_PROBABILITY.
bool append_cdm(std::string& out, const screening::ConjunctionEvent& event,
                const SetToRun& first, const SetToRun& second, const CdmSettings& settings,
                const double* probability = nullptr);

}  // namespace sgp4ecef::batch
