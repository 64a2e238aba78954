#pragma once
// Conjunction screening: every local minimum in time of the distance between
// two element sets' positions that lies below a threshold within a window.
//
// The positions are the theory's own inertial ones (true equator, mean
// equinox: TEME), in which a relative velocity is the physical one. Each
// object is sampled every few tens of seconds on vector lanes; two filters
// whose padding is measured from those samples (never from an osculating
// Kepler orbit, which the theory does not follow) keep the pairs that may
// come within the threshold; those are evaluated at every whole second and
// each discrete minimum is refined on sub-second instants.
//
// The results do not depend on the number of threads: every pair is decided
// from the same samples, and the events are sorted at the end.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "earth_fixed/earth_fixed_state.h"
#include "propagation/mean_elements.h"

namespace sgp4ecef::screening {

struct ScreeningSettings {
    std::int64_t from = 0;        // Unix s, first instant of the window
    std::int64_t to = 0;          // Unix s, last instant of the window (not before from)
    double threshold_m = 5000.0;  // m, events are minima below this
    // Indices into the element sets: one-vs-all against these; empty: all-vs-all.
    std::vector<std::size_t> primaries;
    unsigned threads = 1;          // at least 1; the results are the same for any count
    std::int64_t sample_step_s = 30;  // s, spacing of the filter's samples, at least 2
    // Tests only: factors on the two paddings (1 is the argued padding; less
    // shows which cases a tighter one misses).
    double grid_padding_scale = 1.0;
    double motion_padding_scale = 1.0;
};

// One close approach. "first" and "second" are indices into the element
// sets: the primary first in one-vs-all, else the earlier set in the array.
struct ConjunctionEvent {
    std::size_t first = 0;
    std::size_t second = 0;
    Instant tca{};               // the instant of the minimum found (to about a microsecond)
    std::int64_t tca_unix_ms = 0;  // ms since 1970, tca rounded to the millisecond
    double miss_distance_m = 0.0;
    double relative_speed_m_s = 0.0;
    // The second object's position and velocity minus the first's, projected
    // on the first's R (along its position), T (N × R) and N (along r × v)
    // axes at TCA: m and m/s.
    double relative_position_rtn_m[3] = {0.0, 0.0, 0.0};
    double relative_velocity_rtn_m_s[3] = {0.0, 0.0, 0.0};
    // Both theory states at TCA: km and km/s, TEME.
    InertialState first_state{};
    InertialState second_state{};
    // The minimum lies at the start or the end of the window (or of the
    // time for which both sets could be evaluated): the distance may go on
    // falling beyond it.
    bool at_window_start = false;
    bool at_window_end = false;
};

// A set that could not be evaluated over the whole window: it takes part up
// to the last whole second before its first failure.
struct ScreeningFinding {
    std::size_t set = 0;
    std::int64_t last_valid = 0;  // Unix s, last whole second evaluated; from - 1 when none
    EvaluationStatus status = EvaluationStatus::kSuccess;  // the failure's reason
};

// How many pairs each stage left, for the benchmark and the docs.
struct ScreeningStatistics {
    std::uint64_t samples = 0;          // states evaluated for the filters
    std::uint64_t grid_pairs = 0;       // pair-steps within the grid's padded distance
    std::uint64_t motion_pairs = 0;     // pair-steps left by the motion bound
    std::uint64_t minima_refined = 0;   // discrete whole-second minima refined
    std::uint64_t events = 0;
    // Wall time of the stages, s (for the benchmark; not part of the result).
    double sampling_s = 0.0;
    double filtering_s = 0.0;
    double refining_s = 0.0;
};

struct ScreeningResult {
    std::vector<ConjunctionEvent> events;    // sorted by TCA, then the catalogue numbers
    std::vector<ScreeningFinding> findings;  // by set index
    ScreeningStatistics statistics;
};

// Screens `sets` over settings.from .. settings.to.
//
// sets  any values; a set that cannot be initialised is a finding from the
//       window's start
ScreeningResult screen_conjunctions(const std::vector<MeanElements>& sets,
                                    const ScreeningSettings& settings);

// The distance minimum between two sets near a whole second, refined on
// sub-second instants by golden-section search on the distance of the
// positions within [lo, hi] (Unix s, lo < hi): the theory's clock resolves
// about 20 µs, so the search stops at 2 µs.
//
// returns false when an evaluation fails; else `at` and the squared
// distance (km²) of the best instant found
bool refine_minimum(SatelliteRecord& a, SatelliteRecord& b, std::int64_t lo, std::int64_t hi,
                    Instant& at, double& distance_squared_km2);

// Fills the event's relative vectors, speed, miss distance and TCA in ms from
// the two states.
void describe_event(const InertialState& first, const InertialState& second, const Instant& tca,
                    ConjunctionEvent& event);

}  // namespace sgp4ecef::screening
