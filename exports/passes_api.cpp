// The exported functions on passes: the pass search over a station, and the
// Sun and the shadow at instants (observer layer).

#ifndef SGP4ECEF_BUILDING
#define SGP4ECEF_BUILDING 1
#endif
#include "sgp4ecef.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "earth_fixed/earth_fixed_states.h"
#include "exports/mean_elements_copy.h"
#include "exports/slot_blocks.h"
#include "observer/pass_finder.h"
#include "observer/shadow.h"
#include "observer/station.h"
#include "observer/sun.h"
#include "propagation/math_functions.h"

namespace {

// The longest window sgp4ecef_passes accepts between start and end, in whole seconds: the observer
// layer's limit in days times 86400 s a day.
constexpr std::int64_t kLongestWindow = sgp4ecef::observer::kLongestPassWindowDays * 86400LL;
// The build fails if the public header's window limit and the observer layer's limit differ, so
// both describe the same refusal.
static_assert(sgp4ecef::observer::kLongestPassWindowDays == SGP4ECEF_LONGEST_PASS_WINDOW_DAYS);

// Instants whose states sgp4ecef_elements_sunlight_at evaluates together,
// on the stack (256 × 64 bytes of states).
constexpr std::size_t kSunlightBlock = 256;

// Copies one pass event into the public layout field by field; the illumination enum is passed as
// its integer value, and the reserved field is zeroed so the caller's struct holds no leftover
// bytes.
void to_public(const sgp4ecef::observer::PassEvent& e, sgp4ecef_pass_event& out) {
    out.seconds = e.seconds;
    out.fraction = e.fraction;
    out.azimuth_deg = e.look.azimuth_deg;
    out.elevation_deg = e.look.elevation_deg;
    out.range_m = e.look.range_m;
    out.range_rate_m_s = e.look.range_rate_m_s;
    out.illumination = static_cast<std::int32_t>(e.illumination);
    out.reserved = 0;
}

// A station is accepted when all three coordinates are finite and the latitude lies in [-90, 90]
// degrees; longitude and height take any finite value, so a longitude of 370 passes.
bool station_usable(const sgp4ecef_station& s) {
    return std::isfinite(s.latitude_deg) && std::isfinite(s.longitude_deg) &&
           std::isfinite(s.height_m) && s.latitude_deg >= -90.0 && s.latitude_deg <= 90.0;
}

}  // namespace

extern "C" {

// Writes up to capacity passes in list order, their maxima into maxima when they fit, and the
// totals and status into summary; returns the number of passes written, or SGP4ECEF_REFUSED.
SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_passes(
    const sgp4ecef_mean_elements* elements, const sgp4ecef_station* station, std::int64_t start,
    std::int64_t end, const sgp4ecef_pass_options* options, sgp4ecef_pass* passes,
    std::int32_t capacity, sgp4ecef_pass_event* maxima, std::int32_t maxima_capacity,
    sgp4ecef_pass_summary* summary) {
    // Everything is refused before any work: null required pointers, negative capacities, a
    // nonzero capacity with a null array, a reversed window or one longer than kLongestWindow, an
    // unusable station, or non-finite option angles. Zero capacities with null arrays are
    // accepted, and the call then only fills summary.
    if (elements == nullptr || station == nullptr || summary == nullptr || capacity < 0 ||
        maxima_capacity < 0 || (capacity > 0 && passes == nullptr) ||
        (maxima_capacity > 0 && maxima == nullptr) || end < start || end - start > kLongestWindow ||
        !station_usable(*station) ||
        (options != nullptr && !(std::isfinite(options->min_elevation_deg) &&
                                 std::isfinite(options->twilight_sun_elevation_deg)))) {
        return SGP4ECEF_REFUSED;
    }
    sgp4ecef::MeanElements e;
    sgp4ecef::copy_mean_elements(*elements, e);
    const sgp4ecef::observer::Observer observer(station->latitude_deg, station->longitude_deg,
                                               station->height_m);
    // With options null, the search keeps PassOptions' own defaults and sunlight stays off.
    sgp4ecef::observer::PassOptions search;
    bool sunlight = false;
    if (options != nullptr) {
        search.min_elevation_deg = options->min_elevation_deg;
        search.twilight_sun_elevation_deg = options->twilight_sun_elevation_deg;
        sunlight = options->sunlight != 0;
    }
    // The Sun ephemeris is built over the window only when sunlight was asked for; otherwise
    // find_passes receives null.
    std::optional<sgp4ecef::observer::SunEphemeris> sun;
    if (sunlight) sun.emplace(start, end);
    const sgp4ecef::observer::PassList list = sgp4ecef::observer::find_passes(
        e, observer, start, end, search, sun ? &*sun : nullptr);

    std::int32_t written = 0;
    std::int32_t maxima_written = 0;
    std::int32_t maxima_found = 0;
    // Every pass adds to the totals even after the passes array is full, so summary->passes and
    // summary->maxima give the sizes a caller needs for a second call.
    for (const sgp4ecef::observer::Pass& p : list.passes) {
        maxima_found += static_cast<std::int32_t>(p.maxima.size());
        if (written >= capacity) continue;
        sgp4ecef_pass& out = passes[written++];
        to_public(p.aos, out.aos);
        to_public(p.culmination, out.culmination);
        to_public(p.los, out.los);
        out.duration_s = p.duration_s;
        out.sunlit_s = p.sunlit_s;
        out.visible_s = p.visible_s;
        // Without the ephemeris, the Sun elevation is reported as NaN instead of the pass's own
        // field.
        out.sun_elevation_deg = sun ? p.sun_elevation_deg : std::numeric_limits<double>::quiet_NaN();
        out.flags = (p.starts_in_progress ? SGP4ECEF_PASS_STARTS_IN_PROGRESS : 0) |
                    (p.ends_in_progress ? SGP4ECEF_PASS_ENDS_IN_PROGRESS : 0) |
                    (p.ends_at_failure ? SGP4ECEF_PASS_ENDS_AT_FAILURE : 0);
        out.maxima_count = static_cast<std::int32_t>(p.maxima.size());
        out.reserved = 0;
        // A pass's maxima are written all or none. When they would overflow maxima_capacity,
        // first_maximum is -1, yet a later pass with fewer maxima may still fit. With capacity 3
        // and passes of 2, 2 and 1 maxima, first_maximum is 0, -1 and 2.
        if (maxima_written + out.maxima_count <= maxima_capacity) {
            out.first_maximum = maxima_written;
            for (const sgp4ecef::observer::PassEvent& m : p.maxima) {
                to_public(m, maxima[maxima_written++]);
            }
        } else {
            out.first_maximum = -1;
        }
    }
    summary->passes = static_cast<std::int32_t>(list.passes.size());
    summary->maxima = maxima_found;
    summary->status = static_cast<std::int32_t>(list.status);
    summary->reserved = 0;
    // On success both failure fields are zero, whatever the list holds.
    summary->failure_seconds = list.status == sgp4ecef::EvaluationStatus::kSuccess ? 0 : list.failure_seconds;
    summary->failure_fraction = list.status == sgp4ecef::EvaluationStatus::kSuccess ? 0.0 : list.failure_fraction;
    summary->states = list.states;
    // This is min(passes found, capacity); summary->passes may be larger.
    return written;
}

// For each instant, gives the Sun in Earth-fixed metres, its elevation from the station, and the
// satellite's sunlit margin and illumination. Returns how many instants the satellite evaluated
// successfully, or SGP4ECEF_REFUSED.
SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_elements_sunlight_at(
    const sgp4ecef_mean_elements* elements, const sgp4ecef_station* station,
    const std::int64_t* seconds, const double* fractions, std::int32_t count,
    sgp4ecef_sunlight* output) {
    // station may be null, which leaves the Sun elevation NaN. fractions may be null, and
    // instants_of_block then uses 0.
    if (elements == nullptr || count < 0 || (count > 0 && (seconds == nullptr || output == nullptr)) ||
        (station != nullptr && !station_usable(*station))) {
        return SGP4ECEF_REFUSED;
    }
    sgp4ecef::MeanElements e;
    sgp4ecef::copy_mean_elements(*elements, e);
    sgp4ecef::SatelliteRecord record;
    // The record is initialised once and reused for every block, in index order.
    sgp4ecef::initialise_from_mean_elements(e, record);
    std::optional<sgp4ecef::observer::Observer> observer;
    if (station != nullptr) {
        observer.emplace(station->latitude_deg, station->longitude_deg, station->height_m);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::int32_t succeeded = 0;
    // The satellite's states a block of instants at a time.
    sgp4ecef::Instant instants[kSunlightBlock];
    sgp4ecef::InertialState states[kSunlightBlock];
    sgp4ecef::EvaluationStatus statuses[kSunlightBlock];
    const auto total = static_cast<std::size_t>(count);
    // Instants are taken in blocks of kSunlightBlock; a count of 600 gives blocks of 256, 256 and
    // 88.
    for (std::size_t first = 0; first < total; first += kSunlightBlock) {
        const std::size_t n = std::min(kSunlightBlock, total - first);
        sgp4ecef::instants_of_block(seconds, fractions, first, n, instants);
        sgp4ecef::inertial_states_at(record, instants, n, states, statuses);
        for (std::size_t k = 0; k < n; ++k) {
            const double fraction = instants[k].fraction;
            sgp4ecef_sunlight& out = output[first + k];
            // The Sun at the instant by the series itself (a table pays only
            // over many instants of one window).
            double day = 0.0;
            double day_fraction = 0.0;
            // A non-finite fraction is replaced by 0 here, so the Sun is computed at the whole
            // second.
            sgp4ecef::observer::unix_julian_date(instants[k].seconds,
                                                 std::isfinite(fraction) ? fraction : 0.0, day,
                                                 day_fraction);
            const sgp4ecef::Vector3 sun = sgp4ecef::observer::sun_position_teme_km(day, day_fraction);
            const sgp4ecef::math::SineCosine turn =
                sgp4ecef::math::sin_cos(sgp4ecef::earth_fixed_rotation_angle(day, day_fraction));
            // The Sun's TEME vector is turned about z by the Earth rotation angle, x' = cos·x +
            // sin·y and y' = −sin·x + cos·y with z unchanged, and the factor 1000 turns km into m.
            out.sun_x_m = (turn.cos * sun.x + turn.sin * sun.y) * 1000.0;
            out.sun_y_m = (-turn.sin * sun.x + turn.cos * sun.y) * 1000.0;
            out.sun_z_m = sun.z * 1000.0;
            out.sun_elevation_deg =
                observer ? observer->elevation_of(out.sun_x_m, out.sun_y_m, out.sun_z_m) : nan;

            // The Sun fields are written for every instant. The satellite fields are computed only
            // when its state succeeded; a failed instant gets a NaN margin and umbra.
            if (statuses[k] == sgp4ecef::EvaluationStatus::kSuccess) {
                out.sunlit_margin_rad = sgp4ecef::observer::sunlit_margin_rad(states[k].position, sun);
                out.illumination = static_cast<std::int32_t>(
                    sgp4ecef::observer::illumination_of(states[k].position, sun));
                ++succeeded;
            } else {
                out.sunlit_margin_rad = nan;
                out.illumination = SGP4ECEF_UMBRA;
            }
            out.status = static_cast<std::int32_t>(statuses[k]);
        }
    }
    return succeeded;
}

}  // extern "C"
