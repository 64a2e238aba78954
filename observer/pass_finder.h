#pragma once
// Passes of one satellite over one station: the intervals in which its
// elevation is at or above a threshold, with rise (AOS), culmination and set
// (LOS), every local maximum, the satellite's illumination and the station's
// darkness.
//
// The search. Between two instants the elevation can change no faster than
// the line of sight turns, |de/dt| <= V / rho, with V a bound on the
// satellite's Earth-fixed speed (the station is at rest in that frame) and
// rho the range. Since rho(t) >= rho0 - V |t - t0|, the elevation that starts
// at e0 with range rho0 changes by at most
//     |e(t0 + tau) - e0| <= ln(rho0 / (rho0 - V tau))   (rad)
// and needs at least tau = rho0 (1 - exp(-D)) / V to change by D, with D the
// distance from the current elevation to threshold + margin (below the
// threshold) or to threshold - margin (in a pass). Two more bounds give
// longer steps where they apply, and the search takes the longest of the
// three: near a crossing, the elevation's rate at the sample and a bound on
// its second derivative (taylor_step_s); outside a pass, the satellite's
// geocentric direction, which turns no faster than V / r_low and must come
// within reach of the station's (geocentric_reach_rad). So no instant
// between two samples below the threshold can reach threshold + margin, and
// no pass whose highest elevation exceeds the threshold by the margin
// (0.01°) can lie between them, however short. V comes from the orbit
// (pass_speed_bound_km_s); it is checked against every state the search
// sees and raised, with a count, if ever exceeded.
//
// Crossings are then refined on sub-second instants (a bracketing secant
// with bisection, to 1 ms), and maxima as the zeros of the elevation's rate.
// Within a pass the step is also kept to at most a fortieth of the period
// (600 s at most), so that the maxima of eccentric and high orbits are
// bracketed by a change of the rate's sign.

#include <cstdint>
#include <vector>

#include "earth_fixed/earth_fixed_state.h"
#include "observer/shadow.h"
#include "observer/station.h"
#include "observer/sun.h"
#include "propagation/mean_elements.h"

namespace sgp4ecef::observer {

// Margin above the threshold within which a pass is guaranteed to be found:
// 0.01°, in rad.
inline constexpr double kGuaranteedMarginRad = 0.01 * 0.017453292519943295;
// Precision of the refined event times, s.
inline constexpr double kEventTolerance = 1e-3;

// Longest window of a pass search: ten years and a bit (the Sun table is a
// node a day). SGP4ECEF_LONGEST_PASS_WINDOW_DAYS of the public header.
inline constexpr std::int64_t kLongestPassWindowDays = 3660;

struct PassOptions {
    double min_elevation_deg = 0.0;     // the threshold
    double twilight_sun_elevation_deg = -6.0;  // the station is dark below this
};

// One instant of a pass and what the station sees there.
struct PassEvent {
    std::int64_t seconds = 0;  // Unix s
    double fraction = 0.0;     // s, [0, 1)
    LookAngles look{};
    Illumination illumination = Illumination::kSunlit;  // when the Sun is asked for
};

struct Pass {
    PassEvent aos;          // rise, or the window's start (starts_in_progress)
    PassEvent culmination;  // the highest elevation
    PassEvent los;          // set, or the window's end / the last instant evaluated
    std::vector<PassEvent> maxima;  // every local maximum in time order, the culmination among them
    bool starts_in_progress = false;  // above the threshold at the window's start
    bool ends_in_progress = false;    // above the threshold at the window's end
    bool ends_at_failure = false;     // the theory failed during the pass (see PassList)
    double duration_s = 0.0;
    double sunlit_s = 0.0;   // time in full sunlight (not umbra, not penumbra), s
    double visible_s = 0.0;  // sunlit while the station is dark, s
    double sun_elevation_deg = 0.0;  // the Sun seen from the station at culmination, deg
};

struct PassList {
    std::vector<Pass> passes;
    // kSuccess when the whole window was searched; otherwise why the search
    // stopped, at failure_seconds + failure_fraction (the first failing
    // instant found, to 0.01 s): no pass after it is listed.
    EvaluationStatus status = EvaluationStatus::kSuccess;
    std::int64_t failure_seconds = 0;
    double failure_fraction = 0.0;
    std::int64_t states = 0;          // states evaluated, for the benchmarks
    std::int64_t bound_raised = 0;    // samples faster than the speed bound (0 when the bound holds)
};

// Bound on the satellite's Earth-fixed speed, km/s, from its mean elements.
// With h the angular momentum and i the inclination, |v - w x r|^2 =
// v^2 - 2 w h cos i + w^2 (x^2 + y^2), and vis-viva v^2 <= mu (2/r - 1/a);
// the bound takes the largest a, the smallest h cos i and the ends of the
// radius range, with margins: r from 0.95 of the equatorial radius when the
// mean perigee lies below 2 000 km of height (drag may lower it until the
// theory reports decay), from 0.9 of the mean perigee otherwise, up to
// 1.05 a (1 + e + 0.05) + 100 km; a within 5 %, e + 0.05, i within 2°.
double pass_speed_bound_km_s(const MeanElements& elements);

// Range of the satellite's geocentric distance that the bounds assume, km:
// from 0.95 of the equatorial radius (mean perigee below 2 000 km of height:
// drag may lower it until the theory reports decay) or 0.9 of the mean
// perigee radius, up to 1.05 a (1 + e + 0.05) + 100 km.
struct RadiusRange {
    double low_km;
    double high_km;
};
RadiusRange pass_radius_range(const MeanElements& elements);

// The geocentric angle between station and satellite beyond which the
// satellite, at most satellite_radius_km from the centre, is below the
// elevation elevation_rad for a station at station_radius_km: on a sphere
// tan(elevation) = (cos g - R_s / r) / sin g, so g <= acos(R_s cos(el) / r)
// - el; the elevation is lowered by 0.2° first, the largest angle between
// the ellipsoid's normal and the geocentric vertical. 0 when it cannot be
// reached at all.
double geocentric_reach_rad(double station_radius_km, double satellite_radius_km,
                            double elevation_rad);

// Orbital period from the mean motion, s (for the in-pass step).
double orbital_period_s(const MeanElements& elements);

// The step the search may take from an elevation e0 (rad) at range rho0 (km)
// without the elevation changing by more than distance_rad (rad), with the
// speed bound v_km_s.
double safe_step_s(double range_km, double distance_rad, double v_km_s);

// Bound on the satellite's acceleration in the Earth-fixed frame, km/s^2:
// gravity at the lowest radius of pass_speed_bound_km_s (+10 % for J2 and
// drag), Coriolis 2 w V and centrifugal w^2 r_high.
double pass_acceleration_bound_km_s2(const MeanElements& elements, double speed_bound_km_s);

// The second bound on the step, from the elevation's rate at the sample:
// e(t0 + tau) moves towards the goal by at most (rate + allowance) tau +
// A tau^2 / 2, with A a bound on |e''| from the line of sight's turn
// (|u'| <= V / rho, |u''| <= 2 |a| / rho + 3 V^2 / rho^2) over a fifth of
// the range's travel time and below 75° of elevation (0 elsewhere). Near a
// crossing it steps almost to it, where the first bound only creeps.
//
// e0, goal        elevation at the sample and the level not to reach, rad
// rate_toward     the elevation's rate towards the goal, rad/s
// distance_rad    |goal - e0|
double taylor_step_s(double range_km, double e0, double goal, double rate_toward,
                     double distance_rad, double v_km_s, double a_km_s2);

// Lists the passes in [start, end] (Unix s). With `sun` (covering the window)
// the events get their illumination and the pass its sunlit and visible
// seconds; without it they stay kSunlit and 0.
PassList find_passes(const MeanElements& elements, const Observer& station, std::int64_t start,
                     std::int64_t end, const PassOptions& options, const SunEphemeris* sun);

// For the tests: every coarse step the search takes, as [from, to] offsets in
// seconds from the window's start, when a vector is given.
PassList find_passes_traced(const MeanElements& elements, const Observer& station,
                            std::int64_t start, std::int64_t end, const PassOptions& options,
                            const SunEphemeris* sun, std::vector<std::pair<double, double>>* steps);

}  // namespace sgp4ecef::observer
