// The pass search against an independent reference: every second of the
// window is evaluated with the per-instant Earth-fixed state and the
// station's look angles, the runs at or above the threshold are the passes,
// their ends are bisected on sub-second instants and their peaks narrowed by
// golden sections. The table covers a low orbit, circular and highly
// eccentric 12-hour orbits, a geostationary and a drifting geosynchronous
// object, thresholds of 0, 10, 45 and 80°, and stations at the poles, on the
// antimeridian, 8 km up and 400 m below the ellipsoid.
//
// Besides the events, the table checks the search's own promise step by
// step: no coarse step that starts below the threshold passes over a second
// at which the elevation reaches threshold + 0.01°, no step that starts in a
// pass passes over a second below threshold - 0.01°, and the orbit's speed
// bound is never exceeded.

#include "observer/pass_finder.h"

#include <GeographicLib/Geocentric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "earth_fixed/earth_fixed_state.h"
#include "propagation/mean_elements.h"
#include "propagation/propagator.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef::observer {
namespace {

using sgp4ecef::testing::ElementSet;
using sgp4ecef::testing::LineBuffers;

// Slack in both step checks and in deciding which reference passes must be found: elevations
// within 0.01° of the threshold may be stepped over or missed without a failure.
constexpr double kMarginDeg = 0.01;
// Allowed gap, in seconds, between the search's rise and set times and the reference's, which
// bisects to 1e-5 s; this tolerance is therefore set by the search's accuracy alone.
constexpr double kEventToleranceS = 0.1;
// Allowed gap in degrees between the search's culmination elevation and the reference peak from
// the golden sections.
constexpr double kCulminationToleranceDeg = 0.001;

// Drifting geosynchronous: 1.01 turns a day (3.6°/day eastward drift
// against the Earth), 5° inclined. Epoch 2024-03-15 12:00 UTC.
constexpr ElementSet kDriftingGeosynchronous = {
    "drifting geosynchronous",
    "1 99030U 24030A   24075.50000000  .00000000  00000-0  00000-0 0  9990",
    "2 99030   5.0000  60.0000 0002000 100.0000 200.0000  1.01000000    10", 1710504000};

// Reads the set's two lines into a value-initialised MeanElements through the shared line buffers;
// every test below builds its record from the result.
MeanElements elements_of(const ElementSet& set) {
    LineBuffers lines(set);
    MeanElements elements{};
    read_mean_elements(lines.line1, lines.line2, elements);
    return elements;
}

// Joins whole seconds and fraction into one double; near 1.7e9 Unix seconds a double resolves
// about 2.4e-7 s, far below the 0.1 s event tolerance.
double absolute(const PassEvent& e) { return static_cast<double>(e.seconds) + e.fraction; }

// The per-instant reference: elevation by earth_fixed_state_at and look_at.
class DenseScan {
public:
    // Initialises the record first, since at() propagates it, then samples every whole second from
    // 0 to seconds inclusive, so a one-day scan holds 86401 elevations; the reserve avoids
    // regrowth during the fill.
    DenseScan(const MeanElements& elements, const Observer& station, std::int64_t start, int seconds)
        : station_(station), start_(start) {
        initialise_from_mean_elements(elements, record_);
        elevation_.reserve(static_cast<std::size_t>(seconds) + 1);
        for (int k = 0; k <= seconds; ++k) elevation_.push_back(at(k));
    }

    // Splits a fractional offset so the instant keeps whole Unix seconds exact: 12.75 becomes
    // Instant{start + 12, 0.75}.
    double at(double offset) {
        const double whole = std::floor(offset);
        EvaluationStatus status{};
        const EarthFixedState state = earth_fixed_state_at(
            record_, Instant{start_ + static_cast<std::int64_t>(whole), offset - whole}, status);
        // A failed evaluation is recorded as a non-fatal test failure with its offset, and the
        // elevation is still returned, so the scan goes on.
        EXPECT_TRUE(state.success) << offset;
        return station_.look_at(state).elevation_deg;
    }

    const std::vector<double>& elevation() const { return elevation_; }
    std::int64_t start() const { return start_; }

private:
    SatelliteRecord record_{};
    // Held by reference: the Observer passed in must outlive the scan.
    const Observer& station_;
    std::int64_t start_;
    std::vector<double> elevation_;  // deg, at whole seconds from the start
};

// Times are offsets from the window's start, so they index the whole-second elevations directly.
struct ReferencePass {
    double aos;  // s from the window's start
    double los;
    double peak_deg;
    bool starts_in_progress;
    bool ends_in_progress;
};

// Bisection between a (below) and b (at or above) to 1e-5 s.
double reference_crossing(DenseScan& scan, double a, double b, double threshold) {
    // The side of a is read rather than assumed, so the same loop also finds a setting crossing
    // when a is above and b below, as reference_passes does for the set time. From a one-second
    // bracket it takes 17 halvings to reach 1e-5 s.
    const bool a_above = scan.at(a) >= threshold;
    while (b - a > 1e-5) {
        const double mid = 0.5 * (a + b);
        if ((scan.at(mid) >= threshold) == a_above) {
            a = mid;
        } else {
            b = mid;
        }
    }
    // The midpoint of the last bracket lies within 5e-6 s of the crossing.
    return 0.5 * (a + b);
}

// Golden sections on [a, b] around the highest whole second.
double reference_peak(DenseScan& scan, double a, double b) {
    // The inverse golden ratio: c and d sit at 0.382 and 0.618 of the bracket, and each shrink
    // reuses one interior sample, so a 2 s bracket needs about 26 evaluations to reach 1e-5 s.
    const double g = 0.6180339887498949;
    double c = b - g * (b - a);
    double d = a + g * (b - a);
    double fc = scan.at(c);
    double fd = scan.at(d);
    while (b - a > 1e-5) {
        // The higher value at c means the peak lies in [a, d]: the old c becomes the new d and
        // only the new c is evaluated.
        if (fc > fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = scan.at(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = scan.at(d);
        }
    }
    // Returns the better of the last two samples; the caller also compares this with the best
    // whole-second sample.
    return std::max(fc, fd);
}

// Each maximal run of whole seconds at or above the threshold is one pass, with rise and set
// refined by bisection and the peak by golden sections.
std::vector<ReferencePass> reference_passes(DenseScan& scan, double threshold) {
    const std::vector<double>& e = scan.elevation();
    // Index of the last sample; it equals the window length in seconds.
    const int last = static_cast<int>(e.size()) - 1;
    std::vector<ReferencePass> passes;
    for (int k = 0; k <= last; ++k) {
        if (e[k] < threshold) continue;
        int end = k;
        while (end < last && e[end + 1] >= threshold) ++end;
        ReferencePass p{};
        // A run that touches either end of the window is cut there: its rise is 0 or its set is
        // last, rather than a bisected crossing.
        p.starts_in_progress = k == 0;
        p.ends_in_progress = end == last;
        // Bisects between the last second below and the first at or above the threshold: a run
        // starting at second 120 rises somewhere in (119, 120].
        p.aos = k == 0 ? 0.0 : reference_crossing(scan, k - 1, k, threshold);
        // For the set, end is at or above and end + 1 below; reference_crossing handles the
        // reversed order.
        p.los = end == last ? last : reference_crossing(scan, end, end + 1, threshold);
        // The highest whole-second sample; the strict comparison keeps the earliest of equal
        // values.
        int top = k;
        for (int j = k; j <= end; ++j) {
            if (e[j] > e[top]) top = j;
        }
        // The search bracket spans one second either side of the best sample, clipped to the pass:
        // with top = 300 and a rise at 299.4 it is [299.4, 301].
        p.peak_deg = reference_peak(scan, std::max(p.aos, top - 1.0), std::min(p.los, top + 1.0));
        // Keeps the whole-second value whenever the golden sections settle lower, for example in a
        // bracket clipped short at a window edge.
        p.peak_deg = std::max(p.peak_deg, e[top]);
        passes.push_back(p);
        // Resumes after the run; the loop's increment lands on end + 1, which is below the
        // threshold or past the end.
        k = end;
    }
    return passes;
}

// The sub-satellite point of a set some seconds after a start.
Observer station_under(const MeanElements& elements, std::int64_t t, double dlat = 0.0,
                       double height = 0.0) {
    SatelliteRecord record{};
    initialise_from_mean_elements(elements, record);
    const EarthFixedState s = earth_fixed_state_at(record, t);
    double lat = 0.0;
    double lon = 0.0;
    double h = 0.0;
    GeographicLib::Geocentric::WGS84().Reverse(s.x, s.y, s.z, lat, lon, h);
    // The clamp keeps a large northward shift, such as 60° from a high latitude, at the pole.
    return Observer(std::clamp(lat + dlat, -90.0, 90.0), lon, height);
}

struct OrbitCase {
    const char* what;
    ElementSet set;
    // Seconds after the set's epoch; the window itself always starts at the epoch.
    std::int64_t station_time_offset;  // station under the satellite at start + this
    double station_dlat;               // ... moved north by this much
    double station_height;
    // Window length in days, starting at the set's epoch.
    int days;
};

void expect_search_matches_reference(const std::string& what, const MeanElements& elements,
                                     const Observer& station, std::int64_t start, int seconds,
                                     const std::vector<double>& thresholds,
                                     int* passes_seen = nullptr) {
    // One dense scan serves every threshold, since the elevation profile does not depend on it.
    DenseScan scan(elements, station, start, seconds);
    for (const double threshold : thresholds) {
        const std::string label = what + " at " + std::to_string(threshold) + " deg";
        std::vector<std::pair<double, double>> steps;
        PassOptions options;
        options.min_elevation_deg = threshold;
        // No Sun ephemeris is given, and the search records each coarse step as a pair of offsets
        // from the window's start.
        const PassList found = find_passes_traced(elements, station, start, start + seconds,
                                                  options, nullptr, &steps);
        EXPECT_EQ(found.status, EvaluationStatus::kSuccess) << label;
        // The orbit's speed bound never had to be raised during the search.
        EXPECT_EQ(found.bound_raised, 0) << label;

        // The search's promise, step by step, at every whole second.
        const std::vector<double>& e = scan.elevation();
        for (const auto& [from, to] : steps) {
            // The elevation at the step's start decides which promise applies to the seconds it
            // jumps over.
            const bool below = scan.at(from) < threshold;
            // Only whole seconds strictly inside the step are checked: a step from 12.3 to 15
            // covers seconds 13 and 14.
            for (int k = static_cast<int>(std::floor(from)) + 1; k < to; ++k) {
                if (below) {
                    ASSERT_LT(e[k], threshold + kMarginDeg) << label << ": stepped over " << k;
                } else {
                    ASSERT_GT(e[k], threshold - kMarginDeg) << label << ": stepped over " << k;
                }
            }
        }

        // Every reference pass that is clearly above the threshold is found
        // with its events; nothing is found that is not there.
        const std::vector<ReferencePass> reference = reference_passes(scan, threshold);
        std::size_t matched = 0;
        for (const ReferencePass& r : reference) {
            // Only passes peaking at least 0.01° above the threshold and lasting at least a second
            // are required; a grazing or shorter pass may be missed, but if one is found it is
            // still checked.
            const bool must = r.peak_deg >= threshold + kMarginDeg && r.los - r.aos >= 1.0;
            const Pass* match = nullptr;
            for (const Pass& p : found.passes) {
                const double aos = absolute(p.aos) - static_cast<double>(start);
                const double los = absolute(p.los) - static_cast<double>(start);
                // Overlap with one second of slack on each side; when several found passes
                // overlap, the last one is kept.
                if (aos <= r.los + 1.0 && los >= r.aos - 1.0) match = &p;
            }
            if (match == nullptr) {
                EXPECT_FALSE(must) << label << ": missed the pass rising at " << r.aos
                                   << " s, peak " << r.peak_deg;
                continue;
            }
            ++matched;
            const Pass& p = *match;
            EXPECT_EQ(p.starts_in_progress, r.starts_in_progress) << label << " " << r.aos;
            EXPECT_EQ(p.ends_in_progress, r.ends_in_progress) << label << " " << r.aos;
            EXPECT_NEAR(absolute(p.aos) - start, r.aos, kEventToleranceS) << label;
            EXPECT_NEAR(absolute(p.los) - start, r.los, kEventToleranceS) << label;
            EXPECT_NEAR(p.culmination.look.elevation_deg, r.peak_deg, kCulminationToleranceDeg)
                << label << " " << r.aos;
            // Order: rise, culmination, set; the maxima in time order within.
            EXPECT_LE(absolute(p.aos), absolute(p.culmination)) << label;
            EXPECT_LE(absolute(p.culmination), absolute(p.los)) << label;
            ASSERT_FALSE(p.maxima.empty()) << label;
            for (std::size_t i = 0; i < p.maxima.size(); ++i) {
                EXPECT_GE(absolute(p.maxima[i]), absolute(p.aos)) << label;
                EXPECT_LE(absolute(p.maxima[i]), absolute(p.los)) << label;
                EXPECT_LE(p.maxima[i].look.elevation_deg, p.culmination.look.elevation_deg) << label;
                if (i > 0) {
                    EXPECT_LT(absolute(p.maxima[i - 1]), absolute(p.maxima[i])) << label;
                }
            }
        }
        // The number of reference passes that found a partner must equal the number listed.
        EXPECT_EQ(matched, found.passes.size()) << label << ": a pass listed that is not there";
        // Summed over all thresholds, so a case passes its final check if any threshold shows a
        // pass.
        if (passes_seen != nullptr) *passes_seen += static_cast<int>(matched);
    }
}

const std::vector<double> kThresholds = {0.0, 10.0, 45.0, 80.0};

// Lets GoogleTest print each parameter by its description rather than as raw bytes.
void PrintTo(const OrbitCase& c, std::ostream* os) { *os << c.what; }

class PassAccuracy : public ::testing::TestWithParam<OrbitCase> {};

// The station sits under (or beside) the track at epoch plus the case's offset, and the passes are
// searched from the epoch at thresholds of 0, 10, 45 and 80°.
TEST_P(PassAccuracy, FindsEveryPassOfTheDenseScanWithItsEventsAndNeverStepsOverOne) {
    const OrbitCase& c = GetParam();
    const MeanElements elements = elements_of(c.set);
    const Observer station = station_under(elements, c.set.epoch + c.station_time_offset,
                                           c.station_dlat, c.station_height);
    int passes = 0;
    expect_search_matches_reference(c.what, elements, station, c.set.epoch, c.days * 86400,
                                    kThresholds, &passes);
    EXPECT_GT(passes, 0) << c.what << ": the case should show passes";
}

// Stations under the track see the high passes that 45° and 80° need.
const OrbitCase kOrbitCases[] = {
    {"low orbit, station under the track", sgp4ecef::testing::kLowOrbit, 3000, 0.0, 0.0, 1},
    {"low orbit, 8 km up, beside the track", sgp4ecef::testing::kLowOrbit, 9000, 3.0, 8000.0, 1},
    {"low orbit, 400 m below the ellipsoid", sgp4ecef::testing::kLowOrbit, 20000, -1.0, -400.0, 1},
    {"12-hour circular", sgp4ecef::testing::kNavigation12Hour, 7200, 0.0, 0.0, 2},
    {"12-hour eccentric, under the perigee", sgp4ecef::testing::kEccentric12Hour, 0, 0.0, 0.0, 2},
    {"12-hour eccentric, under the apogee", sgp4ecef::testing::kEccentric12Hour, 21600, 0.0, 0.0, 2},
    {"geostationary, beneath", sgp4ecef::testing::kGeostationary, 0, 0.0, 0.0, 1},
    {"geostationary, from 60° north", sgp4ecef::testing::kGeostationary, 0, 60.0, 0.0, 1},
    {"drifting geosynchronous", kDriftingGeosynchronous, 43200, 35.0, 0.0, 2},
};

INSTANTIATE_TEST_SUITE_P(Orbits, PassAccuracy, ::testing::ValuesIn(kOrbitCases));

struct StationCase {
    const char* what;
    double lat, lon, height;
};

TEST(PassSearch, StationsAtThePolesOnTheAntimeridianHighAndLowAgreeWithTheDenseScan) {
    // A polar low orbit: every station below sees passes.
    constexpr ElementSet kPolar = {
        "polar",
        "1 99031U 24031A   24075.50000000  .00001000  00000-0  50000-4 0  9990",
        "2 99031  97.5000 120.0000 0010000  90.0000 270.0000 15.20000000    10", 1710504000};
    // The west-side station lies 0.001° short of the antimeridian, so the two stations lie on
    // opposite sides of it.
    const StationCase stations[] = {
        {"north pole", 90.0, 0.0, 0.0},
        {"south pole, 2 800 m", -90.0, 0.0, 2800.0},
        {"antimeridian, east side", 10.0, 180.0, 0.0},
        {"antimeridian, west side", 10.0, -179.999, 0.0},
        {"8 km up", 45.0, 7.0, 8000.0},
        {"400 m below the ellipsoid", 31.5, 35.5, -400.0},
    };
    const MeanElements elements = elements_of(kPolar);
    for (const StationCase& s : stations) {
        const Observer station(s.lat, s.lon, s.height);
        int passes = 0;
        // Half a day of the polar orbit at 0° and 30°; each station must see at least one pass.
        expect_search_matches_reference(s.what, elements, station, kPolar.epoch, 43200, {0.0, 30.0},
                                        &passes);
        EXPECT_GT(passes, 0) << s.what;
    }
}

TEST(PassSearch, GeostationaryAboveTheThresholdIsOnePassCoveringTheWindowFlaggedAtBothEnds) {
    const MeanElements elements = elements_of(sgp4ecef::testing::kGeostationary);
    // 30° north of the sub-satellite point, the object stays above 10° for the whole window, so
    // the list holds a single pass.
    const Observer station = station_under(elements, sgp4ecef::testing::kGeostationary.epoch, 30.0);
    const std::int64_t start = sgp4ecef::testing::kGeostationary.epoch;
    // Windows of a day, a month and a year must each give that one pass.
    for (const std::int64_t days : {1, 30, 365}) {
        PassOptions options;
        options.min_elevation_deg = 10.0;
        const PassList list = find_passes(elements, station, start, start + days * 86400, options, nullptr);
        ASSERT_EQ(list.passes.size(), 1u) << days;
        const Pass& p = list.passes.front();
        EXPECT_TRUE(p.starts_in_progress && p.ends_in_progress) << days;
        EXPECT_EQ(p.aos.seconds, start);
        // A pass cut at both ends rises at the window's start and sets exactly at its end, so its
        // duration equals the window length.
        EXPECT_EQ(p.los.seconds, start + days * 86400);
        EXPECT_DOUBLE_EQ(p.duration_s, days * 86400.0);
        EXPECT_EQ(list.status, EvaluationStatus::kSuccess);
    }
}

TEST(PassSearch, ADecayingSetEndsTheListWithItsStatusAtTheFirstFailingInstant) {
    for (const ElementSet& set : {sgp4ecef::testing::kDecaying, sgp4ecef::testing::kDecayingLowPerigee}) {
        const MeanElements elements = elements_of(set);
        const Observer station = station_under(elements, set.epoch + 600);
        const PassList list = find_passes(elements, station, set.epoch, set.epoch + 7 * 86400, PassOptions{}, nullptr);
        ASSERT_NE(list.status, EvaluationStatus::kSuccess) << set.name;
        // Each decaying set must fail within its first day after the epoch.
        EXPECT_GT(list.failure_seconds, set.epoch) << set.name;
        EXPECT_LT(list.failure_seconds, set.epoch + 86400) << set.name;
        // The instant named fails, and 0.02 s before it the theory still answers.
        SatelliteRecord record{};
        initialise_from_mean_elements(elements, record);
        EvaluationStatus status{};
        // Re-evaluating at the reported instant must fail with the same status.
        earth_fixed_state_at(record, Instant{list.failure_seconds, list.failure_fraction}, status);
        EXPECT_EQ(status, list.status) << set.name;
        // Because the theory still answers 0.02 s earlier, the search located the failure to
        // within 0.02 s.
        const double before = static_cast<double>(list.failure_seconds) + list.failure_fraction - 0.02;
        const double whole = std::floor(before);
        EXPECT_TRUE(earth_fixed_state_at(record, Instant{static_cast<std::int64_t>(whole), before - whole}, status).success)
            << set.name;
        // The station under the satellite 600 s after the epoch sees a pass before the failure.
        ASSERT_FALSE(list.passes.empty()) << set.name << ": the station under it sees it first";
        for (const Pass& p : list.passes) {
            // No pass may run past the failing instant.
            EXPECT_LE(absolute(p.los), static_cast<double>(list.failure_seconds) + list.failure_fraction);
        }
    }
}

TEST(PassSearch, AWindowThatStartsAndEndsInsidePassesFlagsThemAndKeepsThem) {
    const MeanElements elements = elements_of(sgp4ecef::testing::kLowOrbit);
    const std::int64_t epoch = sgp4ecef::testing::kLowOrbit.epoch;
    // 3000 s after the epoch, the station under the track must see at least three passes at 0°
    // within the day.
    const Observer station = station_under(elements, epoch + 3000);
    const PassList day = find_passes(elements, station, epoch, epoch + 86400, PassOptions{}, nullptr);
    ASSERT_GE(day.passes.size(), 3u);
    const Pass& first = day.passes[0];
    const Pass& third = day.passes[2];
    // Starting at the first pass's culmination and ending at the third's puts both window edges
    // inside passes.
    const std::int64_t start = first.culmination.seconds;
    const std::int64_t end = third.culmination.seconds;
    expect_search_matches_reference("window inside passes", elements, station, start,
                                    static_cast<int>(end - start), {0.0});
    const PassList cut = find_passes(elements, station, start, end, PassOptions{}, nullptr);
    ASSERT_GE(cut.passes.size(), 2u);
    EXPECT_TRUE(cut.passes.front().starts_in_progress);
    // The cut first pass rises at the window's start.
    EXPECT_EQ(cut.passes.front().aos.seconds, start);
    EXPECT_TRUE(cut.passes.back().ends_in_progress);
    EXPECT_EQ(cut.passes.back().los.seconds, end);
    // The first pass still sets inside the window.
    EXPECT_FALSE(cut.passes.front().ends_in_progress);
}

TEST(PassSearch, SunlitAndVisibleSecondsAgreeWithASecondBySecondCount) {
    const MeanElements elements = elements_of(sgp4ecef::testing::kLowOrbit);
    const std::int64_t start = sgp4ecef::testing::kLowOrbit.epoch;
    const std::int64_t end = start + 3 * 86400;
    // A mid-latitude station 200 m up, where some passes of three days meet twilight.
    const Observer station(48.21, 16.37, 200.0);
    const SunEphemeris sun(start, end);
    PassOptions options;
    const PassList list = find_passes(elements, station, start, end, options, &sun);
    SatelliteRecord record{};
    initialise_from_mean_elements(elements, record);
    int with_both = 0;
    for (const Pass& p : list.passes) {
        int lit = 0;
        int visible = 0;
        int steps = 0;
        // Samples the midpoint of each whole second from the rise, so every edge can be miscounted
        // by up to one second.
        for (double t = absolute(p.aos) + 0.5; t < absolute(p.los); t += 1.0, ++steps) {
            const double whole = std::floor(t);
            const Instant instant{static_cast<std::int64_t>(whole), t - whole};
            InertialState s{};
            EvaluationStatus status{};
            ASSERT_TRUE(inertial_state_at(record, instant, s, status));
            // The Sun is taken at the state's own Julian date.
            const Vector3 sun_teme = sun_position_teme_km(s.jd_day, s.jd_fraction);
            const bool sunlit = illumination_of(s.position, sun_teme) == Illumination::kSunlit;
            const double theta = earth_fixed_rotation_angle(s.jd_day, s.jd_fraction);
            // Rotates the Sun by Rz(theta) from TEME to the Earth-fixed frame; z is unchanged by a
            // turn about the pole.
            const double x = std::cos(theta) * sun_teme.x + std::sin(theta) * sun_teme.y;
            const double y = -std::sin(theta) * sun_teme.x + std::cos(theta) * sun_teme.y;
            // Converts km to metres; the station counts as dark once the Sun is more than 6° below
            // its horizon.
            const bool dark = station.elevation_of(x * 1000.0, y * 1000.0, sun_teme.z * 1000.0) < -6.0;
            lit += sunlit;
            visible += sunlit && dark;
        }
        // The 2 s tolerance allows one second of sampling error at each of two edges.
        EXPECT_NEAR(p.sunlit_s, lit, 2.0) << p.aos.seconds;
        EXPECT_NEAR(p.visible_s, visible, 2.0) << p.aos.seconds;
        // Counts passes that are only partly sunlit, or visible for only part of their sunlit
        // time, so that the comparison covers at least one edge.
        with_both += (lit > 0 && lit < steps) || (visible > 0 && visible < lit);
    }
    EXPECT_GT(with_both, 0) << "no pass in the window shows a shadow edge or a twilight edge";
}

TEST(PassSearch, SpeedBoundCoversTheFastestStateOfEveryOrbitClass) {
    // The bound against the fastest Earth-fixed state of a minute-by-minute
    // scan over 30 days (or until the theory gives up).
    for (const ElementSet& set :
         {sgp4ecef::testing::kLowOrbit, sgp4ecef::testing::kNavigation12Hour,
          sgp4ecef::testing::kEccentric12Hour, sgp4ecef::testing::kGeostationary,
          sgp4ecef::testing::kDecaying, sgp4ecef::testing::kDecayingLowPerigee,
          kDriftingGeosynchronous}) {
        const MeanElements elements = elements_of(set);
        // The search's speed bound for these elements, in km/s.
        const double bound = pass_speed_bound_km_s(elements);
        SatelliteRecord record{};
        initialise_from_mean_elements(elements, record);
        double fastest = 0.0;
        // Minute steps over 30 days; the loop stops at the first instant the theory rejects.
        for (std::int64_t t = set.epoch; t < set.epoch + 30 * 86400; t += 60) {
            const EarthFixedState s = earth_fixed_state_at(record, t);
            if (!s.success) break;
            // Earth-fixed velocity in m/s becomes km/s for comparison with the bound.
            fastest = std::max(fastest, std::sqrt(s.vx * s.vx + s.vy * s.vy + s.vz * s.vz) / 1000.0);
        }
        EXPECT_LT(fastest, bound) << set.name;
        // A fastest speed of 7.5 km/s allows bounds up to 11.25 km/s.
        EXPECT_LT(bound, 1.3 * fastest + 1.5) << set.name << ": a loose bound slows the search";
        std::printf("%-24s fastest %.3f km/s, bound %.3f km/s\n", set.name, fastest, bound);
    }
}

}  // namespace
}  // namespace sgp4ecef::observer

namespace sgp4ecef::observer {
namespace {

TEST(PassSearch, EveryLocalMaximumOfALongPassIsListedInOrder) {
    // The drifting, 5°-inclined geosynchronous object stays up from a
    // station near its track for days; its elevation rises and falls with
    // the inclination once a day.
    const MeanElements elements = elements_of(kDriftingGeosynchronous);
    const std::int64_t start = kDriftingGeosynchronous.epoch;
    // 35° north of the point beneath the object half a day after the epoch.
    const Observer station = station_under(elements, start + 43200, 35.0);
    const PassList list = find_passes(elements, station, start, start + 3 * 86400, PassOptions{}, nullptr);
    ASSERT_EQ(list.passes.size(), 1u);
    const Pass& p = list.passes.front();
    ASSERT_GE(p.maxima.size(), 2u);
    SatelliteRecord record{};
    initialise_from_mean_elements(elements, record);
    // The evaluation status is not checked, since the times tested lie inside a listed pass.
    const auto elevation = [&](double t) {
        const double whole = std::floor(t);
        EvaluationStatus status{};
        return station.look_at(earth_fixed_state_at(record, Instant{static_cast<std::int64_t>(whole), t - whole}, status))
            .elevation_deg;
    };
    for (std::size_t i = 0; i < p.maxima.size(); ++i) {
        const double t = absolute(p.maxima[i]);
        if (i > 0) {
            // The daily swing makes neighbouring maxima lie more than an hour apart.
            EXPECT_GT(t - absolute(p.maxima[i - 1]), 3600.0);
        }
        // Only maxima at least a minute from both ends of the pass are checked on both sides.
        if (t > absolute(p.aos) + 60.0 && t < absolute(p.los) - 60.0) {
            // The elevation a minute earlier and a minute later must both be lower than the listed
            // maximum.
            EXPECT_LT(elevation(t - 60.0), p.maxima[i].look.elevation_deg) << i;
            EXPECT_LT(elevation(t + 60.0), p.maxima[i].look.elevation_deg) << i;
        }
    }
}

}  // namespace
}  // namespace sgp4ecef::observer

namespace sgp4ecef::observer {
namespace {

TEST(PassSearch, AYearOfALowOrbitGivesOrderedSeparatePasses) {
    const MeanElements elements = elements_of(sgp4ecef::testing::kLowOrbit);
    const std::int64_t start = sgp4ecef::testing::kLowOrbit.epoch;
    // A station at 34° south, 40 m up.
    const Observer station(-33.9, 151.2, 40.0);
    PassOptions options;
    options.min_elevation_deg = 10.0;
    const PassList list = find_passes(elements, station, start, start + 365 * 86400, options, nullptr);
    EXPECT_EQ(list.status, EvaluationStatus::kSuccess);
    EXPECT_EQ(list.bound_raised, 0);
    // Some four passes above 10° a day at 34° S for a 51.6° orbit.
    EXPECT_GT(list.passes.size(), 365u * 2);
    EXPECT_LT(list.passes.size(), 365u * 8);
    for (std::size_t i = 0; i < list.passes.size(); ++i) {
        const Pass& p = list.passes[i];
        EXPECT_LT(absolute(p.aos), absolute(p.culmination));
        EXPECT_LT(absolute(p.culmination), absolute(p.los));
        EXPECT_GE(p.culmination.look.elevation_deg, 10.0);
        // Rise and set lie on the 10° threshold to within 0.01°.
        EXPECT_NEAR(p.aos.look.elevation_deg, 10.0, 0.01);
        EXPECT_NEAR(p.los.look.elevation_deg, 10.0, 0.01);
        if (i > 0) {
            // Consecutive passes are separate and in order, at least a minute apart.
            EXPECT_GT(absolute(p.aos), absolute(list.passes[i - 1].los) + 60.0) << i;
        }
    }
}

}  // namespace
}  // namespace sgp4ecef::observer
