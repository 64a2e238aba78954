// The exported conjunction screening (screening layer).

#ifndef SGP4ECEF_BUILDING
#define SGP4ECEF_BUILDING 1
#endif
#include "sgp4ecef.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "exports/mean_elements_copy.h"
#include "screening/conjunction_screen.h"

namespace {

// The longest accepted window is 3660 days of 86400 seconds each, compared with end minus start.
constexpr std::int64_t kLongestWindow = 3660LL * 86400LL;

// Writes the position's x, y and z, then the velocity's.
void copy_state(const sgp4ecef::InertialState& state, double (&out)[6]) {
    out[0] = state.position.x;
    out[1] = state.position.y;
    out[2] = state.position.z;
    out[3] = state.velocity.x;
    out[4] = state.velocity.y;
    out[5] = state.velocity.z;
}

}  // namespace

extern "C" {

SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_conjunctions(
    const sgp4ecef_mean_elements* sets, std::int32_t count, std::int64_t start, std::int64_t end,
    double threshold_m, const std::int32_t* primaries, std::int32_t primary_count,
    std::int32_t threads, sgp4ecef_conjunction* events, std::int32_t capacity,
    sgp4ecef_conjunction_summary* summary) {
    // Every argument is checked before any output is touched, so a refused call leaves events and
    // summary unchanged. Writing the threshold test as !(threshold_m > 0.0) refuses zero and
    // negative values.
    if (summary == nullptr || count < 0 || (count > 0 && sets == nullptr) || capacity < 0 ||
        (capacity > 0 && events == nullptr) || primary_count < 0 ||
        (primary_count > 0 && primaries == nullptr) || end < start || end - start > kLongestWindow ||
        threads < 1 || !std::isfinite(threshold_m) || !(threshold_m > 0.0)) {
        return SGP4ECEF_REFUSED;
    }
    // Each primary must index one of the count sets. This is checked before any copying or
    // screening.
    for (std::int32_t p = 0; p < primary_count; ++p) {
        if (primaries[p] < 0 || primaries[p] >= count) return SGP4ECEF_REFUSED;
    }
    std::vector<sgp4ecef::MeanElements> elements(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) sgp4ecef::copy_mean_elements(sets[i], elements[i]);
    sgp4ecef::screening::ScreeningSettings settings;
    settings.from = start;
    settings.to = end;
    settings.threshold_m = threshold_m;
    settings.threads = static_cast<unsigned>(threads);
    for (std::int32_t p = 0; p < primary_count; ++p) {
        settings.primaries.push_back(static_cast<std::size_t>(primaries[p]));
    }
    const sgp4ecef::screening::ScreeningResult result =
        sgp4ecef::screening::screen_conjunctions(elements, settings);
    const std::size_t found = result.events.size();
    // Events past capacity are dropped; summary->events still reports how many were found.
    const std::size_t written = std::min(found, static_cast<std::size_t>(capacity));
    for (std::size_t e = 0; e < written; ++e) {
        const sgp4ecef::screening::ConjunctionEvent& from = result.events[e];
        sgp4ecef_conjunction& to = events[e];
        // Each record is zeroed before it is filled.
        to = sgp4ecef_conjunction{};
        to.first = static_cast<std::int32_t>(from.first);
        to.second = static_cast<std::int32_t>(from.second);
        to.tca_seconds = from.tca.seconds;
        to.tca_fraction = from.tca.fraction;
        to.tca_unix_ms = from.tca_unix_ms;
        to.miss_distance_m = from.miss_distance_m;
        to.relative_speed_m_s = from.relative_speed_m_s;
        for (int c = 0; c < 3; ++c) {
            to.relative_position_rtn_m[c] = from.relative_position_rtn_m[c];
            to.relative_velocity_rtn_m_s[c] = from.relative_velocity_rtn_m_s[c];
        }
        copy_state(from.first_state, to.first_state);
        copy_state(from.second_state, to.second_state);
        // 1 marks an event at the window's start and 2 one at its end; when both flags are set,
        // the start wins.
        to.window_edge = from.at_window_start ? 1 : from.at_window_end ? 2 : 0;
    }
    *summary = sgp4ecef_conjunction_summary{};
    // The total found is clamped to the int32 range and may exceed the number returned.
    summary->events = static_cast<std::int32_t>(std::min<std::size_t>(found, INT32_MAX));
    summary->failed_sets = static_cast<std::int32_t>(result.findings.size());
    // Returns the number of events written, which is at most capacity and so fits in int32.
    return static_cast<std::int32_t>(written);
}

}  // extern "C"
