// The screener against the brute-force reference on pairs that exercise
// each filter's edge, the paddings shown necessary, the result the same for
// any thread count.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "screening/conjunction_screen.h"
#include "screening/tests/brute_force_reference.h"

namespace sgp4ecef::screening {
namespace {

constexpr std::int64_t kEpochUnix = 1710504000;  // 2024-03-15T12:00:00Z, day 75.5
constexpr double kMu = 398600.5;                 // km^3/s^2
constexpr double kEarthRadius = 6378.137;        // km

// Revolutions a day of a circular orbit at an altitude (km).
double motion_at(double altitude_km) {
    const double a = kEarthRadius + altitude_km;
    return 86400.0 / (2.0 * M_PI * std::sqrt(a * a * a / kMu));
}

MeanElements set(std::int64_t number, double motion, double e, double i, double raan, double w,
                 double m, double bstar = 0.0) {
    MeanElements s{};
    s.catalog_number = number;
    s.epoch_year = 2024;
    s.epoch_day_of_year = 75.5;
    s.mean_motion_rev_per_day = motion;
    s.eccentricity = e;
    s.inclination_deg = i;
    s.raan_deg = raan;
    s.arg_perigee_deg = w;
    s.mean_anomaly_deg = m;
    s.bstar_per_earth_radius = bstar;
    s.classification = 'U';
    std::snprintf(s.name, sizeof s.name, "OBJECT %lld", static_cast<long long>(number));
    return s;
}

struct PairCase {
    const char* what;
    std::vector<MeanElements> sets;
    std::int64_t from;  // s after the epoch
    std::int64_t to;
    double threshold_m;
};

// The altitude (km) of a set at its epoch, as the theory puts it.
double altitude_at_epoch(const MeanElements& elements) {
    SatelliteRecord record{};
    initialise_from_mean_elements(elements, record);
    InertialState state{};
    EvaluationStatus status{};
    inertial_state_at(record, Instant{kEpochUnix, 0.0}, state, status);
    const Vector3& r = state.position;
    return std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z) - kEarthRadius;
}

std::vector<PairCase> pair_cases() {
    const double low = motion_at(550.0);
    // The transfer orbit's perigee radius is the low shell's radius.
    const double gto_a = (2.0 * kEarthRadius + 550.0 + 35786.0) / 2.0;
    const double gto_e = (35786.0 - 550.0) / (2.0 * gto_a);
    const double gto_n = 86400.0 / (2.0 * M_PI * std::sqrt(gto_a * gto_a * gto_a / kMu));
    return {
        {"crossing planes at the ascending node",
         {set(1, low, 0.0001, 53.0, 10.0, 0.0, 0.0), set(2, low, 0.0001, 97.6, 10.0, 0.0, 0.02)},
         -615, 6000, 5000.0},
        {"co-planar at different phases, the lower one overtaking",
         {set(3, motion_at(548.0), 0.0001, 53.0, 40.0, 0.0, 0.0),
          set(4, motion_at(551.0), 0.0001, 53.0, 40.0, 0.0, 1.0)},
         0, 86400, 5000.0},
        {"geostationary pair drifting past each other",
         {set(5, 1.00273, 0.0002, 0.05, 0.0, 0.0, 10.0),
          set(6, 1.00373, 0.0002, 0.02, 0.0, 0.0, 9.8)},
         0, 86400, 40000.0},
        {"eccentric transfer orbit through the low shell at perigee",
         {set(7, gto_n, gto_e, 27.0, 30.0, 0.0, 0.0),
          set(8, motion_at(altitude_at_epoch(set(7, gto_n, gto_e, 27.0, 30.0, 0.0, 0.0))), 0.0001,
              53.0, 30.0, 0.0, 0.05)},
         -900, 3600, 150000.0},
        {"decaying object crossing a low orbit until it fails",
         {set(9, motion_at(180.0), 0.0001, 51.6, 0.0, 0.0, 0.0, 0.5),
          set(10, motion_at(180.0), 0.0001, 80.0, 0.0, 0.0, 0.01)},
         0, 86400, 20000.0},
        {"formation: one event per local minimum",
         {set(11, low, 0.0010, 53.0, 70.0, 0.0, 0.0), set(12, low, 0.0011, 53.0, 70.0, 0.0, 0.01)},
         0, 3 * 5760, 5000.0},
        {"head-on in nearly one plane: 15 km/s, two encounters an orbit",
         {set(15, low, 0.0001, 53.0, 10.0, 0.0, 0.0), set(16, low, 0.0001, 127.0, 190.0, 0.0, 40.0)},
         -610, 12000, 30000.0},  // the first encounter 15 s from the nearest sample
        {"minima at both window ends",
         {set(13, low, 0.0001, 53.0, 10.0, 0.0, 0.0), set(14, low, 0.0001, 97.6, 10.0, 0.0, 0.02)},
         20, 2855, 500000.0},
    };
}

std::vector<reference::ReferenceEvent> reference_of(const PairCase& c) {
    return reference::brute_force_events(c.sets, kEpochUnix + c.from, kEpochUnix + c.to,
                                         c.threshold_m, 2);
}

ScreeningResult screen(const PairCase& c, unsigned threads = 1, double grid_scale = 1.0,
                       double motion_scale = 1.0) {
    ScreeningSettings settings;
    settings.from = kEpochUnix + c.from;
    settings.to = kEpochUnix + c.to;
    settings.threshold_m = c.threshold_m;
    settings.threads = threads;
    settings.grid_padding_scale = grid_scale;
    settings.motion_padding_scale = motion_scale;
    return screen_conjunctions(c.sets, settings);
}

// Every reference event found once (TCA within 1 ms, miss distance within
// 1 cm, the same edge flags) and nothing else.
::testing::AssertionResult agrees(const std::vector<ConjunctionEvent>& found,
                                  const std::vector<reference::ReferenceEvent>& expected) {
    if (found.size() != expected.size()) {
        return ::testing::AssertionFailure()
               << found.size() << " events found, the reference has " << expected.size();
    }
    std::vector<bool> used(found.size(), false);
    for (const auto& r : expected) {
        bool matched = false;
        for (std::size_t f = 0; f < found.size() && !matched; ++f) {
            const ConjunctionEvent& e = found[f];
            const double dt = static_cast<double>(e.tca.seconds - r.seconds) + (e.tca.fraction - r.fraction);
            // Where the pair moves slowly the distance is flat: over τ about
            // TCA it grows by v² τ² / 2d, and the positions resolve about
            // 10 µm, so the TCA is defined only to sqrt(2 d 1e-5 m) / v.
            const double flat = std::sqrt(2.0 * r.miss_distance_m * 1.0e-5) / e.relative_speed_m_s;
            if (used[f] || std::min(e.first, e.second) != r.first || std::max(e.first, e.second) != r.second ||
                std::fabs(dt) > std::max(1.0e-3, flat)) {
                continue;
            }
            if (std::fabs(e.miss_distance_m - r.miss_distance_m) > 0.01) {
                return ::testing::AssertionFailure()
                       << "miss distance " << e.miss_distance_m << " m, reference " << r.miss_distance_m;
            }
            if (e.at_window_start != r.at_window_start || e.at_window_end != r.at_window_end) {
                return ::testing::AssertionFailure() << "window-edge flags differ at " << r.seconds;
            }
            used[f] = matched = true;
        }
        if (!matched) {
            return ::testing::AssertionFailure() << "reference event at " << r.seconds << "."
                                                 << r.fraction << " (" << r.miss_distance_m
                                                 << " m) not found";
        }
    }
    return ::testing::AssertionSuccess();
}

class PairCaseTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PairCaseTest, FindsEveryReferenceEventAndNothingElse) {
    const PairCase c = pair_cases()[GetParam()];
    SCOPED_TRACE(c.what);
    const auto expected = reference_of(c);
    ASSERT_FALSE(expected.empty()) << "the case has no event to find";
    EXPECT_TRUE(agrees(screen(c).events, expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, PairCaseTest, ::testing::Range<std::size_t>(0, 8));

TEST(Screening, FormationGivesOneEventPerLocalMinimum) {
    const PairCase c = pair_cases()[5];
    const ScreeningResult result = screen(c);
    // Two objects a few hundred metres apart for three orbits: the distance
    // swings once an orbit (the eccentricities differ), and falls from the
    // window's start.
    ASSERT_EQ(result.events.size(), 4u);
    EXPECT_TRUE(result.events[0].at_window_start);
    for (std::size_t e = 1; e < 4; ++e) EXPECT_LT(result.events[e].miss_distance_m, 200.0);
}

TEST(Screening, FlagsMinimaAtTheWindowEnds) {
    const ScreeningResult result = screen(pair_cases()[7]);
    ASSERT_GE(result.events.size(), 2u);
    EXPECT_TRUE(result.events.front().at_window_start);
    EXPECT_EQ(result.events.front().tca.seconds, kEpochUnix + 20);
    EXPECT_TRUE(result.events.back().at_window_end);
    EXPECT_EQ(result.events.back().tca.seconds, kEpochUnix + 2855);
}

TEST(Screening, NamesTheSetThatFailsAndScreensItUpToTheFailure) {
    const PairCase c = pair_cases()[4];
    const ScreeningResult result = screen(c);
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].set, 0u);
    EXPECT_NE(result.findings[0].status, EvaluationStatus::kSuccess);
    EXPECT_LT(result.findings[0].last_valid, kEpochUnix + c.to);
    for (const ConjunctionEvent& e : result.events) {
        EXPECT_LE(e.tca.seconds, result.findings[0].last_valid);
    }
}

TEST(Screening, RelativeVectorsAreInTheFirstObjectsFrame) {
    const ScreeningResult result = screen(pair_cases()[0]);
    ASSERT_FALSE(result.events.empty());
    for (const ConjunctionEvent& e : result.events) {
        const double* r = e.relative_position_rtn_m;
        const double* v = e.relative_velocity_rtn_m_s;
        EXPECT_NEAR(std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]), e.miss_distance_m, 1e-6);
        EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), e.relative_speed_m_s, 1e-6);
        // At a minimum the relative velocity is perpendicular to the
        // relative position.
        EXPECT_LT(std::fabs(r[0] * v[0] + r[1] * v[1] + r[2] * v[2]) /
                      (e.miss_distance_m * e.relative_speed_m_s),
                  1e-3);
        // The RTN components put back on axes made here from the first
        // state give the TEME difference of the two states.
        const Vector3& p = e.first_state.position;
        const Vector3& q = e.first_state.velocity;
        const double pn = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        const double radial[3] = {p.x / pn, p.y / pn, p.z / pn};
        double normal[3] = {p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
        const double nn = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        for (double& c : normal) c /= nn;
        const double transverse[3] = {normal[1] * radial[2] - normal[2] * radial[1],
                                      normal[2] * radial[0] - normal[0] * radial[2],
                                      normal[0] * radial[1] - normal[1] * radial[0]};
        const double teme[3] = {(e.second_state.position.x - p.x) * 1000.0,
                                (e.second_state.position.y - p.y) * 1000.0,
                                (e.second_state.position.z - p.z) * 1000.0};
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(r[0] * radial[c] + r[1] * transverse[c] + r[2] * normal[c], teme[c], 1e-6);
        }
        // Planes crossing at 44.6°: the relative velocity lies mostly along
        // the first object's normal and transverse axes, hardly radial.
        EXPECT_LT(std::fabs(v[0]), 0.05 * e.relative_speed_m_s);
        EXPECT_GT(std::fabs(v[2]), 0.5 * e.relative_speed_m_s);
    }
}

TEST(Screening, SameEventsForAnyThreadCount) {
    std::vector<MeanElements> sets;
    for (const PairCase& c : pair_cases()) sets.insert(sets.end(), c.sets.begin(), c.sets.end());
    PairCase all{"all", sets, 0, 86400, 30000.0};
    const ScreeningResult one = screen(all, 1);
    const ScreeningResult many = screen(all, 7);
    ASSERT_EQ(one.events.size(), many.events.size());
    ASSERT_FALSE(one.events.empty());
    for (std::size_t e = 0; e < one.events.size(); ++e) {
        EXPECT_EQ(std::memcmp(&one.events[e], &many.events[e], sizeof(ConjunctionEvent)), 0);
    }
}

TEST(Screening, OneVersusAllKeepsThePrimaryFirst) {
    std::vector<MeanElements> sets;
    for (const PairCase& c : pair_cases()) sets.insert(sets.end(), c.sets.begin(), c.sets.end());
    ScreeningSettings settings;
    settings.from = kEpochUnix - 600;
    settings.to = kEpochUnix + 6000;
    settings.threshold_m = 5000.0;
    settings.primaries = {1};
    const ScreeningResult result = screen_conjunctions(sets, settings);
    ASSERT_FALSE(result.events.empty());
    for (const ConjunctionEvent& e : result.events) EXPECT_EQ(e.first, 1u);
}

// A padding tighter than the argued one misses events: the grid's (the
// distance may fall by twice the largest speed over the reach of a sample)
// and the motion filter's (the curvature of the relative path over the
// reach).
TEST(Screening, TighterGridPaddingMissesACrossing) {
    // The crossing lies 13 s from the nearest sample at 5.8 km/s.
    const PairCase c = pair_cases()[0];
    const auto expected = reference_of(c);
    EXPECT_TRUE(agrees(screen(c, 1, 1.0, 1.0).events, expected));
    EXPECT_FALSE(agrees(screen(c, 1, 0.1, 1.0).events, expected));
    // Head-on at 15 km/s the distance falls by nearly twice the largest
    // speed: half the padding misses encounters far from a sample.
    const PairCase head_on = pair_cases()[6];
    const auto head_on_expected = reference_of(head_on);
    EXPECT_TRUE(agrees(screen(head_on, 1, 1.0, 1.0).events, head_on_expected));
    EXPECT_FALSE(agrees(screen(head_on, 1, 0.5, 1.0).events, head_on_expected));
}

TEST(Screening, MotionFilterWithoutItsPaddingMissesACrossing) {
    // Samples ten minutes apart: over five minutes the relative path of a
    // crossing bends by tens of kilometres away from the straight line.
    PairCase c = pair_cases()[0];
    c.from = -300;  // the crossing halfway between two samples
    const auto expected = reference_of(c);
    ScreeningSettings settings;
    settings.from = kEpochUnix + c.from;
    settings.to = kEpochUnix + c.to;
    settings.threshold_m = c.threshold_m;
    settings.sample_step_s = 600;
    EXPECT_TRUE(agrees(screen_conjunctions(c.sets, settings).events, expected));
    settings.motion_padding_scale = 0.0;
    EXPECT_FALSE(agrees(screen_conjunctions(c.sets, settings).events, expected));
}

}  // namespace
}  // namespace sgp4ecef::screening
