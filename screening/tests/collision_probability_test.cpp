// Pc by quadrature in the encounter plane against a Monte Carlo of the
// linearised encounter in three dimensions (fixed seed): both objects'
// positions drawn from their RTN covariances, the relative motion a straight
// line, a hit when the line passes within the hard-body radius.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "screening/collision_probability.h"

namespace sgp4ecef::screening {
namespace {

// Positions are in km and velocities in km/s; monte_carlo scales position differences by 1000 to
// metres, to match sigmas and radius given in metres.
InertialState state(double x, double y, double z, double vx, double vy, double vz) {
    InertialState s{};
    s.position = {x, y, z};
    s.velocity = {vx, vy, vz};
    return s;
}

// The fraction of draws whose relative straight line passes within radius.
double monte_carlo(const ConjunctionEvent& e, const PositionSigmas& s1, const PositionSigmas& s2,
                   double radius, int draws) {
    // A fixed seed makes the estimate, and so the test's outcome, the same on every run.
    std::mt19937_64 random(20261215);
    std::normal_distribution<double> normal(0.0, 1.0);
    // Fills the rows of a with unit axes in the inertial frame: row 0 along the position (radial),
    // row 2 along r × v (normal), and row 1 = normal × radial (transverse), which completes a
    // right-handed RTN frame. So a[k][c] is component c of axis k.
    auto axes = [](const InertialState& s, double (&a)[3][3]) {
        const double r[3] = {s.position.x, s.position.y, s.position.z};
        const double v[3] = {s.velocity.x, s.velocity.y, s.velocity.z};
        const double rn = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        const double h[3] = {r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2], r[0] * v[1] - r[1] * v[0]};
        const double hn = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
        for (int c = 0; c < 3; ++c) {
            a[0][c] = r[c] / rn;
            a[2][c] = h[c] / hn;
        }
        a[1][0] = a[2][1] * a[0][2] - a[2][2] * a[0][1];
        a[1][1] = a[2][2] * a[0][0] - a[2][0] * a[0][2];
        a[1][2] = a[2][0] * a[0][1] - a[2][1] * a[0][0];
    };
    double a1[3][3], a2[3][3];
    axes(e.first_state, a1);
    axes(e.second_state, a2);
    const double miss[3] = {(e.second_state.position.x - e.first_state.position.x) * 1000.0,
                            (e.second_state.position.y - e.first_state.position.y) * 1000.0,
                            (e.second_state.position.z - e.first_state.position.z) * 1000.0};
    // Only the direction of the relative velocity is used: the hit test below removes the offset's
    // component along it.
    double v[3] = {e.second_state.velocity.x - e.first_state.velocity.x,
                   e.second_state.velocity.y - e.first_state.velocity.y,
                   e.second_state.velocity.z - e.first_state.velocity.z};
    const double vn = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (double& c : v) c /= vn;
    long hits = 0;
    for (int n = 0; n < draws; ++n) {
        // Each RTN component is an independent normal draw scaled by its sigma, so each object's
        // covariance is diagonal in its own RTN frame.
        const double d1[3] = {s1.radial_m * normal(random), s1.transverse_m * normal(random), s1.normal_m * normal(random)};
        const double d2[3] = {s2.radial_m * normal(random), s2.transverse_m * normal(random), s2.normal_m * normal(random)};
        double r[3];
        for (int c = 0; c < 3; ++c) {
            r[c] = miss[c];
            // An RTN offset d maps to the inertial frame as the sum over k of a[k][c]·d[k]. The
            // second object's offset adds to the miss vector and the first's subtracts, since the
            // miss is second minus first.
            for (int k = 0; k < 3; ++k) r[c] += a2[k][c] * d2[k] - a1[k][c] * d1[k];
        }
        // Removing the component along the unit relative velocity leaves the closest approach of
        // the straight relative line. That perpendicular part is compared against the hard-body
        // radius, squared on both sides.
        const double along = r[0] * v[0] + r[1] * v[1] + r[2] * v[2];
        const double p[3] = {r[0] - along * v[0], r[1] - along * v[1], r[2] - along * v[2]};
        if (p[0] * p[0] + p[1] * p[1] + p[2] * p[2] < radius * radius) ++hits;
    }
    return static_cast<double>(hits) / draws;
}

struct PcCase {
    const char* what;
    InertialState first;
    // Case one: the relative velocity is (0, −2.2, 5.3) km/s and the miss is (0.1, 0, 0) km, a dot
    // product of zero. Case two: the relative velocity is (0, −7.5, 7.5) and the miss is (0,
    // 0.212132, 0.212132) km, also a dot product of zero. The latter's norm is 0.212132·√2 ≈ 0.3
    // km.
    InertialState second;  // at TCA: the relative position perpendicular to the relative velocity
    PositionSigmas s1, s2;
    double radius_m;
};

const PcCase kCases[] = {
    {"radial miss of 100 m, crossing at 45 degrees",
     state(7000.0, 0.0, 0.0, 0.0, 7.5, 0.0), state(7000.1, 0.0, 0.0, 0.0, 5.3, 5.3),
     {100.0, 300.0, 50.0}, {100.0, 300.0, 50.0}, 20.0},
    {"miss of 300 m across the track, unequal covariances, large body",
     state(7000.0, 0.0, 0.0, 0.0, 7.5, 0.0), state(7000.0, 0.212132, 0.212132, 0.0, 0.0, 7.5),
     {50.0, 500.0, 200.0}, {200.0, 1000.0, 400.0}, 60.0},
};

TEST(CollisionProbability, AgreesWithAMonteCarloOfTheLinearEncounter) {
    for (const PcCase& c : kCases) {
        SCOPED_TRACE(c.what);
        ConjunctionEvent event;
        event.first_state = c.first;
        event.second_state = c.second;
        const double pc = collision_probability(event, c.s1, c.s2, c.radius_m);
        const int draws = 2000000;
        const double mc = monte_carlo(event, c.s1, c.s2, c.radius_m, draws);
        // Four standard errors of the Monte Carlo estimate.
        const double tolerance = 4.0 * std::sqrt(mc * (1.0 - mc) / draws);
        // Requires at least about 2000 hits, so the binomial tolerance is meaningful. With no hits
        // the tolerance would be zero.
        EXPECT_GT(mc, 1e-3);
        EXPECT_NEAR(pc, mc, tolerance) << "Pc " << pc << ", Monte Carlo " << mc;
    }
}

TEST(CollisionProbability, FarMissesAndTinyBodiesGiveLittle) {
    ConjunctionEvent event;
    event.first_state = kCases[0].first;
    event.second_state = kCases[0].second;
    const PositionSigmas s{100.0, 300.0, 50.0};
    const double near = collision_probability(event, s, s, 20.0);
    // The disc's area falls by 100 while the density over it stays nearly constant. Bounding by
    // near/50 leaves a factor of two of margin.
    EXPECT_LT(collision_probability(event, s, s, 2.0), near / 50.0);  // area 1/100
    // Each object's radial sigma is 100 m, so the combined radial sigma is about 141 m, and 5000 /
    // 141 ≈ 35.
    event.second_state.position.x = 7005.0;  // 5 km radially: 35 sigma
    EXPECT_LT(collision_probability(event, s, s, 20.0), 1e-100);
}

}  // namespace
}  // namespace sgp4ecef::screening
