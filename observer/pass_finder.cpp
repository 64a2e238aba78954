#include "observer/pass_finder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "earth_fixed/earth_fixed_states.h"
#include "propagation/math_functions.h"
#include "propagation/theory_constants.h"

namespace sgp4ecef::observer {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kMaxStepInPass = 600.0;       // s
constexpr double kStepsPerPeriodInPass = 40.0;
constexpr double kFailureTolerance = 0.01;     // s, the first failing instant
// Sampling of the shadow and twilight edges, s: a shadow lasts half an hour
// or more in any orbit the theory serves, the Sun's elevation moves 0.25°
// a minute, so no interval of either falls between two samples; the edges
// are then narrowed by the secant with the Illinois halving.
constexpr double kShadowGrid = 60.0;
constexpr double kShadowTolerance = 0.05;      // s
constexpr double kNearMissRad = 1.0 * 0.017453292519943295;  // maxima this far below are checked
constexpr double kHighOrbitPerigeeKm = 2000.0; // height above which drag and decay are left out of r_low
// Margins of the speed bound over the mean elements: the theory's short-
// period terms move the radius by a few 1e-3 of a, drag lowers a decaying
// orbit until the theory reports decay below one Earth radius, and the
// luni-solar terms turn the eccentricity and inclination of high orbits by
// some 1e-2 and a degree or two a year.
constexpr double kLowRadiusFactor = 0.95;     // of the equatorial radius, orbits that may decay
constexpr double kLowPerigeeFactor = 0.9;     // of the mean perigee radius, the others
constexpr double kLowAxisFactor = 0.95;
constexpr double kHighAxisFactor = 1.05;
constexpr double kEccentricityMargin = 0.05;
constexpr double kApogeeMarginKm = 100.0;
constexpr double kInclinationMarginRad = 2.0 * 0.017453292519943295;
// The acceleration bound: gravity at the lowest radius with 10 % for J2 and
// drag, Coriolis and centrifugal terms of the Earth-fixed frame.
constexpr double kGravityMargin = 1.1;
// The Taylor step: within a fifth of the range's travel time, below 75° of
// elevation (the bound on e'' grows as 1 / cos^3 e), and with the rate at
// the sample allowed an error of 0.2 % of the line of sight's turn rate
// (the theory's velocity against the derivative of its position).
constexpr double kTaylorRangeFraction = 0.2;
constexpr double kTaylorElevationLimit = 75.0 * 0.017453292519943295;
constexpr double kRateAllowance = 2e-3;
// The largest angle between the ellipsoid's normal and the geocentric
// direction (at 45° of latitude, 0.1924°), rounded up: the geocentric
// elevation is within it of the geodetic one.
constexpr double kVerticalDeflectionRad = 0.2 * 0.017453292519943295;

Instant instant_at(std::int64_t start, double offset) {
    const double whole = std::floor(offset);
    Instant instant{start + static_cast<std::int64_t>(whole), offset - whole};
    if (!(instant.fraction < 1.0)) {  // offset just below a whole second rounding up
        instant.seconds += 1;
        instant.fraction = 0.0;
    }
    return instant;
}

struct Sample {
    double t = 0.0;  // s from the window's start
    bool ok = false;
    EvaluationStatus status = EvaluationStatus::kSuccess;
    LookAnglesWithRate look{};
    Vector3 teme_km{};  // for the shadow
    double theta = 0.0; // sidereal angle, rad
    double geocentric_angle = 0.0;  // between station and satellite, seen from the Earth's centre, rad
    double speed_km_s = 0.0;  // Earth-fixed, against the speed bound

    double elevation() const { return look.elevation_rad; }
    double rate() const { return look.elevation_rate_rad_s; }
};

// The instants at which [from, to] is sampled for its shadow and twilight
// edges: both ends and every kShadowGrid seconds or less between them.
class SamplingGrid {
public:
    SamplingGrid(double from, double to)
        : from_(from), to_(to),
          pieces_(std::max(1, static_cast<int>(std::ceil((to - from) / kShadowGrid)))) {}

    std::size_t size() const { return static_cast<std::size_t>(pieces_) + 1; }
    double front() const { return from_; }
    double back() const { return to_; }
    // Instant k, s from the window's start.
    double at(std::size_t k) const {
        const int piece = static_cast<int>(k);
        return piece == 0 ? from_ : piece == pieces_ ? to_ : from_ + (to_ - from_) * piece / pieces_;
    }

private:
    double from_;
    double to_;
    int pieces_;
};

// Grid instants whose states are evaluated together.
constexpr std::size_t kGridBlock = 256;

struct Interval {
    double from;
    double to;
};

double total_length(const std::vector<Interval>& intervals) {
    double total = 0.0;
    for (const Interval& i : intervals) total += i.to - i.from;
    return total;
}

std::vector<Interval> intersection(const std::vector<Interval>& a, const std::vector<Interval>& b) {
    std::vector<Interval> out;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const double from = std::max(a[i].from, b[j].from);
        const double to = std::min(a[i].to, b[j].to);
        if (to > from) out.push_back({from, to});
        if (a[i].to < b[j].to) {
            ++i;
        } else {
            ++j;
        }
    }
    return out;
}

class PassSearch {
public:
    PassSearch(const MeanElements& elements, const Observer& station, std::int64_t start,
               std::int64_t end, const PassOptions& options, const SunEphemeris* sun,
               std::vector<std::pair<double, double>>* steps)
        : station_(station),
          start_(start),
          length_(static_cast<double>(end - start)),
          threshold_(options.min_elevation_deg / kDegreesPerRadian),
          twilight_deg_(options.twilight_sun_elevation_deg),
          sun_(sun),
          steps_(steps),
          speed_bound_(pass_speed_bound_km_s(elements)),
          acceleration_bound_(pass_acceleration_bound_km_s2(elements, speed_bound_)),
          radius_(pass_radius_range(elements)),
          reach_(geocentric_reach_rad(station.geocentric_radius_m() / 1000.0, radius_.high_km,
                                      threshold_ + kGuaranteedMarginRad)),
          in_pass_cap_(std::min(kMaxStepInPass, orbital_period_s(elements) / kStepsPerPeriodInPass)) {
        initialise_from_mean_elements(elements, record_);
        if (!(in_pass_cap_ > 0.0)) in_pass_cap_ = kMaxStepInPass;
    }

    PassList run();

private:
    double coarse_step(const Sample& s) const;
    Sample evaluate(double t);
    Sample sample_of(double t, const InertialState& inertial, EvaluationStatus status) const;
    void note(const Sample& s);
    std::vector<Sample> samples_at(const SamplingGrid& grid, std::size_t first, std::size_t n);
    template <class Value>
    std::pair<Sample, Sample> bracket(Sample lo, Sample hi, Value value, double tolerance);
    Sample crossing(const Sample& a, const Sample& b);
    Sample maximum(const Sample& a, const Sample& b);
    PassEvent event_of(const Sample& s) const;
    void open_pass(const Sample& aos, bool in_progress);
    void close_pass(const Sample& los);
    void add_maximum(const Sample& m) { maxima_.push_back(m); }
    void advance(const Sample& a, const Sample& b);
    double sun_elevation_deg(double t) const;
    void add_sunlight(Pass& pass, const Sample& aos, const Sample& los);
    template <class GridValue, class Value>
    std::vector<Interval> positive_intervals(const SamplingGrid& grid, GridValue value_at_grid,
                                             Value value);

    SatelliteRecord record_{};
    const Observer& station_;
    std::int64_t start_;
    double length_;
    double threshold_;  // rad
    double twilight_deg_;
    const SunEphemeris* sun_;
    std::vector<std::pair<double, double>>* steps_;
    double speed_bound_;  // km/s
    double acceleration_bound_;  // km/s^2
    RadiusRange radius_;          // km
    double reach_;                // geocentric angle within which the goal may be reached, rad
    double in_pass_cap_;  // s
    PassList list_;
    bool in_pass_ = false;
    Pass current_;
    Sample current_aos_;
    std::vector<Sample> maxima_;
};

// The sample at t from its inertial state (status kSuccess) or its failure.
Sample PassSearch::sample_of(double t, const InertialState& inertial,
                             EvaluationStatus status) const {
    Sample s;
    s.t = t;
    s.status = status;
    if (status != EvaluationStatus::kSuccess) return s;
    s.theta = earth_fixed_rotation_angle(inertial.jd_day, inertial.jd_fraction);
    const EarthFixedState state = rotate_to_earth_fixed(inertial.position, inertial.velocity, s.theta);
    if (!state.success) {
        s.status = EvaluationStatus::kNotFinite;
        return s;
    }
    s.ok = true;
    s.teme_km = inertial.position;
    s.look = station_.look_with_rate(state);
    s.geocentric_angle = station_.geocentric_angle_to(state);
    s.speed_km_s =
        std::sqrt(state.vx * state.vx + state.vy * state.vy + state.vz * state.vz) / 1000.0;
    return s;
}

// What the search learns from a sample it uses: one more state, and a speed
// beyond the bound.
void PassSearch::note(const Sample& s) {
    ++list_.states;
    if (s.ok && s.speed_km_s > speed_bound_) {  // never seen in the tests; kept honest if it happens
        ++list_.bound_raised;
        speed_bound_ = s.speed_km_s * 1.1;
    }
}

Sample PassSearch::evaluate(double t) {
    InertialState inertial{};
    EvaluationStatus status{};
    inertial_state_at(record_, instant_at(start_, t), inertial, status);
    const Sample s = sample_of(t, inertial, status);
    note(s);
    return s;
}

// The samples at grid instants first .. first+n-1, the states of all of them
// at once (inertial_states_at); each is to be noted where it is used.
std::vector<Sample> PassSearch::samples_at(const SamplingGrid& grid, std::size_t first,
                                           std::size_t n) {
    std::vector<Instant> instants(n);
    for (std::size_t k = 0; k < n; ++k) instants[k] = instant_at(start_, grid.at(first + k));
    std::vector<InertialState> inertial(n);
    std::vector<EvaluationStatus> status(n);
    inertial_states_at(record_, instants.data(), n, inertial.data(), status.data());
    std::vector<Sample> samples(n);
    for (std::size_t k = 0; k < n; ++k) {
        samples[k] = sample_of(grid.at(first + k), inertial[k], status[k]);
    }
    return samples;
}

// Narrows [lo, hi], across which value() changes sign, to `tolerance`:
// regula falsi with the Illinois halving, a bisection every third step, and
// a point close to an end moved to half the tolerance from it so that the
// bracket closes once the estimate has converged.
template <class Value>
std::pair<Sample, Sample> PassSearch::bracket(Sample lo, Sample hi, Value value, double tolerance) {
    double f_lo = value(lo);
    double f_hi = value(hi);
    int side = 0;
    for (int iteration = 0; iteration < 200 && hi.t - lo.t > tolerance; ++iteration) {
        const double width = hi.t - lo.t;
        double t = (iteration % 3 == 2 || f_hi == f_lo) ? lo.t + 0.5 * width
                                                        : (lo.t * f_hi - hi.t * f_lo) / (f_hi - f_lo);
        const double edge = 0.5 * tolerance;
        if (!(t > lo.t + edge)) t = lo.t + edge;
        if (!(t < hi.t - edge)) t = hi.t - edge;
        const Sample m = evaluate(t);
        if (!m.ok) {  // failing inside a bracket: keep the good end
            return {lo, lo};
        }
        const double f_m = value(m);
        if ((f_m < 0.0) == (f_lo < 0.0)) {
            lo = m;
            f_lo = f_m;
            if (side == -1) f_hi *= 0.5;
            side = -1;
        } else {
            hi = m;
            f_hi = f_m;
            if (side == 1) f_lo *= 0.5;
            side = 1;
        }
    }
    return {lo, hi};
}

// The threshold crossing between a and b (one below, one at or above): the
// refined sample with the elevation nearer the threshold.
Sample PassSearch::crossing(const Sample& a, const Sample& b) {
    const double threshold = threshold_;
    auto [lo, hi] = bracket(a, b, [threshold](const Sample& s) { return s.elevation() - threshold; },
                            kEventTolerance);
    return std::fabs(lo.elevation() - threshold) <= std::fabs(hi.elevation() - threshold) ? lo : hi;
}

// The local maximum between a (rising) and b (falling): the zero of the rate.
Sample PassSearch::maximum(const Sample& a, const Sample& b) {
    auto [lo, hi] = bracket(a, b, [](const Sample& s) { return s.rate(); }, kEventTolerance);
    return lo.elevation() >= hi.elevation() ? lo : hi;
}

PassEvent PassSearch::event_of(const Sample& s) const {
    PassEvent e;
    const Instant instant = instant_at(start_, s.t);
    e.seconds = instant.seconds;
    e.fraction = instant.fraction;
    e.look = s.look.look;
    if (sun_ != nullptr) {
        e.illumination = illumination_of(s.teme_km, sun_->teme_km(instant.seconds, instant.fraction));
    }
    return e;
}

void PassSearch::open_pass(const Sample& aos, bool in_progress) {
    in_pass_ = true;
    current_ = Pass{};
    current_.starts_in_progress = in_progress;
    current_aos_ = aos;
    maxima_.clear();
}

double PassSearch::sun_elevation_deg(double t) const {
    const Instant instant = instant_at(start_, t);
    const Vector3 s = sun_->teme_km(instant.seconds, instant.fraction);
    double day = 0.0;
    double fraction = 0.0;
    unix_julian_date(instant.seconds, instant.fraction, day, fraction);
    const double theta = earth_fixed_rotation_angle(day, fraction);
    const math::SineCosine turn = math::sin_cos(theta);
    const double c = turn.cos;
    const double sn = turn.sin;
    // Rz(theta) as the states are turned: x' = c x + s y, y' = -s x + c y.
    return station_.elevation_of((c * s.x + sn * s.y) * 1000.0, (-sn * s.x + c * s.y) * 1000.0,
                                 s.z * 1000.0);
}

// The parts of [grid.front(), grid.back()] where the value is > 0: sampled at
// the grid (value_at_grid(k), asked once for each k in turn) and each change
// of sign narrowed to kShadowTolerance (value(t)).
template <class GridValue, class Value>
std::vector<Interval> PassSearch::positive_intervals(const SamplingGrid& grid,
                                                     GridValue value_at_grid, Value value) {
    std::vector<Interval> out;
    const double from = grid.front();
    const double to = grid.back();
    double t0 = from;
    double v0 = value_at_grid(std::size_t{0});
    double open = v0 > 0.0 ? from : -1.0;
    for (std::size_t k = 1; k < grid.size(); ++k) {
        const double t1 = grid.at(k);
        const double v1 = value_at_grid(k);
        if ((v0 > 0.0) != (v1 > 0.0)) {
            double lo = t0;
            double hi = t1;
            double f_lo = v0;
            double f_hi = v1;
            int side = 0;
            for (int iteration = 0; iteration < 100 && hi - lo > kShadowTolerance; ++iteration) {
                double t = (iteration % 3 == 2 || f_hi == f_lo)
                               ? 0.5 * (lo + hi)
                               : (lo * f_hi - hi * f_lo) / (f_hi - f_lo);
                t = std::clamp(t, lo + 0.5 * kShadowTolerance, hi - 0.5 * kShadowTolerance);
                const double f = value(t);
                if ((f > 0.0) == (f_lo > 0.0)) {
                    lo = t;
                    f_lo = f;
                    if (side == -1) f_hi *= 0.5;
                    side = -1;
                } else {
                    hi = t;
                    f_hi = f;
                    if (side == 1) f_lo *= 0.5;
                    side = 1;
                }
            }
            const double edge = 0.5 * (lo + hi);
            if (v0 > 0.0) {
                out.push_back({open, edge});
                open = -1.0;
            } else {
                open = edge;
            }
        }
        t0 = t1;
        v0 = v1;
    }
    if (open >= 0.0 && to > open) out.push_back({open, to});
    return out;
}

void PassSearch::add_sunlight(Pass& pass, const Sample& aos, const Sample& los) {
    if (sun_ == nullptr || !(los.t > aos.t)) return;
    const SamplingGrid grid(aos.t, los.t);
    const auto lit_margin = [this](const Sample& s) {
        if (!s.ok) return -1.0;
        const Instant instant = instant_at(start_, s.t);
        return sunlit_margin_rad(s.teme_km, sun_->teme_km(instant.seconds, instant.fraction));
    };
    // The grid's states a block at a time; the edges between them one at a time.
    std::vector<Sample> block;
    std::size_t block_first = 0;
    const auto lit_at_grid = [&](std::size_t k) {
        if (k >= block_first + block.size()) {
            block_first = k;
            block = samples_at(grid, k, std::min(kGridBlock, grid.size() - k));
        }
        const Sample& s = block[k - block_first];
        note(s);
        return lit_margin(s);
    };
    const std::vector<Interval> lit =
        positive_intervals(grid, lit_at_grid, [&](double t) { return lit_margin(evaluate(t)); });
    const double twilight = twilight_deg_;
    const auto dark_margin = [this, twilight](double t) { return twilight - sun_elevation_deg(t); };
    const std::vector<Interval> dark = positive_intervals(
        grid, [&](std::size_t k) { return dark_margin(grid.at(k)); }, dark_margin);
    pass.sunlit_s = total_length(lit);
    pass.visible_s = total_length(intersection(lit, dark));
}

void PassSearch::close_pass(const Sample& los) {
    in_pass_ = false;
    Pass& pass = current_;
    if (maxima_.empty()) {  // grazing or numerically flat: the higher end
        maxima_.push_back(current_aos_.elevation() >= los.elevation() ? current_aos_ : los);
    }
    std::sort(maxima_.begin(), maxima_.end(),
              [](const Sample& a, const Sample& b) { return a.t < b.t; });
    const Sample* highest = &maxima_.front();
    for (const Sample& m : maxima_) {
        if (m.elevation() > highest->elevation()) highest = &m;
    }
    pass.aos = event_of(current_aos_);
    pass.los = event_of(los);
    pass.culmination = event_of(*highest);
    for (const Sample& m : maxima_) pass.maxima.push_back(event_of(m));
    pass.duration_s = los.t - current_aos_.t;
    if (sun_ != nullptr) {
        pass.sun_elevation_deg = sun_elevation_deg(highest->t);
        add_sunlight(pass, current_aos_, los);
    }
    list_.passes.push_back(std::move(pass));
}

// The longest step from s over which the elevation provably stays below
// threshold + margin (outside a pass) or above threshold - margin (in one).
double PassSearch::coarse_step(const Sample& s) const {
    const double range = s.look.look.range_m / 1000.0;  // km
    const double e0 = s.elevation();
    const double goal = in_pass_ ? threshold_ - kGuaranteedMarginRad : threshold_ + kGuaranteedMarginRad;
    const double distance = std::fabs(e0 - goal);
    const double toward = in_pass_ ? -s.rate() : s.rate();  // rad/s, the rate towards the goal
    double step = std::max(safe_step_s(range, distance, speed_bound_),
                           taylor_step_s(range, e0, goal, toward, distance, speed_bound_,
                                         acceleration_bound_));
    if (!in_pass_ && s.geocentric_angle > reach_) {
        // The third bound: the satellite's direction from the Earth's centre
        // turns no faster than V / r_low, and it must come within reach_ of
        // the station's before the elevation can reach the goal.
        step = std::max(step, (s.geocentric_angle - reach_) * radius_.low_km / speed_bound_);
    }
    return step;
}

// One coarse step from a to b, both evaluated.
void PassSearch::advance(const Sample& a, const Sample& b) {
    if (!in_pass_) {
        if (b.elevation() >= threshold_) {
            const Sample aos = crossing(a, b);
            open_pass(aos, false);
            if (aos.rate() > 0.0 && b.rate() < 0.0) {
                add_maximum(maximum(aos, b));
            } else if (aos.rate() <= 0.0 && b.rate() < 0.0) {
                add_maximum(aos);
            }
        } else if (a.rate() > 0.0 && b.rate() < 0.0 &&
                   std::max(a.elevation(), b.elevation()) > threshold_ - kNearMissRad) {
            // A maximum between two samples below the threshold: a pass that
            // peaks less than the margin above it, listed when it does.
            const Sample top = maximum(a, b);
            if (top.ok && top.elevation() >= threshold_) {
                open_pass(crossing(a, top), false);
                add_maximum(top);
                close_pass(crossing(top, b));
            }
        }
        return;
    }
    if (b.elevation() >= threshold_) {
        if (a.rate() > 0.0 && b.rate() < 0.0) add_maximum(maximum(a, b));
        return;
    }
    const Sample los = crossing(a, b);
    if (a.rate() > 0.0 && los.rate() < 0.0 && los.t > a.t) add_maximum(maximum(a, los));
    close_pass(los);
}

PassList PassSearch::run() {
    Sample s = evaluate(0.0);
    if (!s.ok) {
        list_.status = s.status;
        list_.failure_seconds = start_;
        return std::move(list_);
    }
    if (s.elevation() >= threshold_) {
        open_pass(s, true);
        if (s.rate() <= 0.0) add_maximum(s);
    }
    while (s.t < length_) {
        const double step = in_pass_ ? std::min(coarse_step(s), in_pass_cap_) : coarse_step(s);
        const double t1 = std::min(s.t + step, length_);
        if (steps_ != nullptr) steps_->push_back({s.t, t1});
        Sample next = evaluate(t1);
        if (!next.ok) {
            // The first failing instant, to kFailureTolerance; what comes
            // before it is searched as usual and an open pass ends there.
            Sample good = s;
            Sample bad = next;
            while (bad.t - good.t > kFailureTolerance) {
                const Sample mid = evaluate(0.5 * (good.t + bad.t));
                if (mid.ok) {
                    good = mid;
                } else {
                    bad = mid;
                }
            }
            if (good.t > s.t) advance(s, good);
            if (in_pass_) {
                current_.ends_at_failure = true;
                if (good.rate() >= 0.0) add_maximum(good);
                close_pass(good);
            }
            const Instant failed = instant_at(start_, bad.t);
            list_.status = bad.status;
            list_.failure_seconds = failed.seconds;
            list_.failure_fraction = failed.fraction;
            return std::move(list_);
        }
        advance(s, next);
        s = next;
    }
    if (in_pass_) {
        current_.ends_in_progress = true;
        if (s.rate() >= 0.0) add_maximum(s);
        close_pass(s);
    }
    return std::move(list_);
}

}  // namespace

double orbital_period_s(const MeanElements& elements) {
    return elements.mean_motion_rev_per_day > 0.0 ? kSecondsPerDay / elements.mean_motion_rev_per_day
                                                  : kSecondsPerDay;
}

RadiusRange pass_radius_range(const MeanElements& elements) {
    const double n = elements.mean_motion_rev_per_day * kTwoPi / kSecondsPerDay;  // rad/s
    const double a = n > 0.0 ? std::cbrt(kWgs84Mu / (n * n)) : kWgs84EarthRadiusKm;
    const double e = std::clamp(elements.eccentricity, 0.0, 0.999);
    const double perigee = a * (1.0 - e);
    const bool may_decay = perigee - kWgs84EarthRadiusKm < kHighOrbitPerigeeKm;
    RadiusRange range{};
    range.low_km = may_decay ? kLowRadiusFactor * kWgs84EarthRadiusKm : kLowPerigeeFactor * perigee;
    range.high_km = kHighAxisFactor * a * (1.0 + std::min(e + kEccentricityMargin, 0.999)) +
                    kApogeeMarginKm;
    return range;
}

double pass_speed_bound_km_s(const MeanElements& elements) {
    const double n = elements.mean_motion_rev_per_day * kTwoPi / kSecondsPerDay;  // rad/s
    if (!(n > 0.0)) return 12.0;  // no orbit: the evaluation fails anyway
    const double a = std::cbrt(kWgs84Mu / (n * n));  // km
    const double e = std::clamp(elements.eccentricity, 0.0, 0.999);
    const double perigee = a * (1.0 - e);
    const bool may_decay = perigee - kWgs84EarthRadiusKm < kHighOrbitPerigeeKm;
    const RadiusRange radius = pass_radius_range(elements);
    const double a_low = may_decay ? std::min(kLowAxisFactor * a, kWgs84EarthRadiusKm) : kLowAxisFactor * a;
    const double a_high = kHighAxisFactor * a;
    const double e_high = std::min(e + kEccentricityMargin, 0.999);

    // The smallest h cos i over the margins (the term that the Earth's
    // turning takes off a prograde orbit's speed).
    const double i = elements.inclination_deg * kDegreesToRadians;
    const double cos_low = std::cos(std::min(i + kInclinationMarginRad, kPi));
    const double h_low = std::sqrt(kWgs84Mu * a_low * (1.0 - e_high * e_high));
    const double h_high = std::sqrt(kWgs84Mu * a_high);
    const double hz_low = cos_low >= 0.0 ? h_low * cos_low : h_high * cos_low;

    // |v - w x r|^2 = v^2 - 2 w h_z + w^2 (x^2 + y^2) with v^2 <= mu (2/r - 1/a):
    // convex in r, so largest at r_low or r_high.
    const double w = kEarthRotationRate;  // rad/s
    const auto squared = [&](double r) {
        return kWgs84Mu * (2.0 / r - 1.0 / a_high) - 2.0 * w * hz_low + w * w * r * r;
    };
    return std::sqrt(std::max({squared(radius.low_km), squared(radius.high_km), 0.0}));
}

double pass_acceleration_bound_km_s2(const MeanElements& elements, double speed_bound_km_s) {
    const RadiusRange radius = pass_radius_range(elements);
    const double w = kEarthRotationRate;  // rad/s
    return kGravityMargin * kWgs84Mu / (radius.low_km * radius.low_km) +
           2.0 * w * speed_bound_km_s + w * w * radius.high_km;
}

double geocentric_reach_rad(double station_radius_km, double satellite_radius_km,
                            double elevation_rad) {
    const double level = elevation_rad - kVerticalDeflectionRad;
    const double c = station_radius_km * std::cos(level) / satellite_radius_km;
    if (!(c < 1.0)) return 0.0;
    return std::acos(c) - level;
}

double safe_step_s(double range_km, double distance_rad, double v_km_s) {
    return -range_km * std::expm1(-distance_rad) / v_km_s;
}

double taylor_step_s(double range_km, double e0, double goal, double rate_toward,
                     double distance_rad, double v_km_s, double a_km_s2) {
    // Over [0, cap] the range stays above 0.8 rho0 and the elevation moves by
    // at most ln(1 / 0.8) rad (the range bound) before it reaches the goal.
    const double cap = kTaylorRangeFraction * range_km / v_km_s;
    const double range_low = range_km - v_km_s * cap;
    const double drift = std::log(range_km / range_low);
    const double low = std::min(e0, goal) - drift;
    const double high = std::max(e0, goal) + drift;
    if (!(low > -kTaylorElevationLimit && high < kTaylorElevationLimit)) return 0.0;
    const double c = std::min(std::cos(low), std::cos(high));
    const double s = std::max(std::fabs(std::sin(low)), std::fabs(std::sin(high)));
    // Line of sight u = d / rho: |u'| <= V / rho, |u''| <= 2 |a| / rho + 3 V^2 / rho^2;
    // e = asin(u . up): |e''| <= |u''| / cos e + |u'|^2 |sin e| / cos^3 e.
    const double turn = v_km_s / range_low;
    const double turn_rate = 2.0 * a_km_s2 / range_low + 3.0 * turn * turn;
    const double bound = turn_rate / c + turn * turn * s / (c * c * c);
    const double b = rate_toward + kRateAllowance * turn;
    const double root = std::sqrt(b * b + 2.0 * bound * distance_rad);
    const double t = b >= 0.0 ? 2.0 * distance_rad / (b + root) : (root - b) / bound;
    return std::min(t, cap);
}

PassList find_passes(const MeanElements& elements, const Observer& station, std::int64_t start,
                     std::int64_t end, const PassOptions& options, const SunEphemeris* sun) {
    return find_passes_traced(elements, station, start, end, options, sun, nullptr);
}

PassList find_passes_traced(const MeanElements& elements, const Observer& station,
                            std::int64_t start, std::int64_t end, const PassOptions& options,
                            const SunEphemeris* sun, std::vector<std::pair<double, double>>* steps) {
    PassSearch search(elements, station, start, std::max(start, end), options, sun, steps);
    return search.run();
}

}  // namespace sgp4ecef::observer
