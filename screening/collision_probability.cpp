/*
 * Estimates the probability that two objects in a conjunction pass within a hard-body radius of
 * each other. Each object's position sigmas, given along its own radial, transverse and normal
 * axes, become a 3×3 inertial covariance, and the two are summed. The combined covariance and the
 * miss vector are projected onto the plane perpendicular to the relative velocity. The 2D Gaussian
 * of that plane is then integrated over a disc of the hard-body radius around the miss point,
 * using a 64-point Gauss-Legendre rule whose nodes are built on the first call.
 */
#include "screening/collision_probability.h"

#include <cmath>

namespace sgp4ecef::screening {

namespace {

// Scales by the Euclidean norm; a zero vector gives non-finite components.
void unit(const double* v, double* out) {
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int c = 0; c < 3; ++c) out[c] = v[c] / n;
}

void cross(const double* a, const double* b, double* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Adds σ² along an object's R, T, N axes (from its TEME state) to the 3×3
// covariance (m²).
void add_covariance(const InertialState& state, const PositionSigmas& s, double (&c)[3][3]) {
    // R is the unit position and N the unit of r × v; T = N × R is already unit length because N
    // is perpendicular to R.
    const double r[3] = {state.position.x, state.position.y, state.position.z};
    const double v[3] = {state.velocity.x, state.velocity.y, state.velocity.z};
    double axes[3][3];
    unit(r, axes[0]);
    double h[3];
    cross(r, v, h);
    unit(h, axes[2]);
    cross(axes[2], axes[0], axes[1]);
    const double variance[3] = {s.radial_m * s.radial_m, s.transverse_m * s.transverse_m,
                                s.normal_m * s.normal_m};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Adds Σ_k σ_k² a_k a_kᵀ, so each axis contributes its variance only along itself.
            for (int k = 0; k < 3; ++k) c[i][j] += axes[k][i] * variance[k] * axes[k][j];
        }
    }
}

// Nodes and weights of the 64-point Gauss-Legendre rule on [-1, 1], by
// Newton's method on the Legendre polynomial (computed once).
struct GaussLegendre {
    static constexpr int kPoints = 64;
    double x[kPoints];
    double w[kPoints];
    GaussLegendre() {
        const double pi = 3.14159265358979323846;
        for (int i = 0; i < kPoints; ++i) {
            // Starting guess near the i-th root of P_64, counted from +1 downward; Newton stops
            // once a step falls below 1e-15 or after 100 iterations.
            double z = std::cos(pi * (i + 0.75) / (kPoints + 0.5));
            double derivative = 0.0;
            for (int iteration = 0; iteration < 100; ++iteration) {
                double p0 = 1.0;
                double p1 = 0.0;
                for (int n = 1; n <= kPoints; ++n) {
                    const double p2 = p1;
                    p1 = p0;
                    p0 = ((2.0 * n - 1.0) * z * p1 - (n - 1.0) * p2) / n;
                }
                // Afterwards p0 holds P_64(z) and p1 holds P_63(z); this is the standard
                // recurrence for P'_64.
                derivative = kPoints * (z * p0 - p1) / (z * z - 1.0);
                const double step = p0 / derivative;
                z -= step;
                if (std::fabs(step) < 1e-15) break;
            }
            x[i] = z;
            w[i] = 2.0 / ((1.0 - z * z) * derivative * derivative);
        }
    }
};

}  // namespace

double collision_probability(const ConjunctionEvent& event, const PositionSigmas& first,
                             const PositionSigmas& second, double hard_body_radius_m) {
    // Both objects' covariances are added into one matrix, giving the covariance of their relative
    // position.
    double c[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    add_covariance(event.first_state, first, c);
    add_covariance(event.second_state, second, c);
    // The encounter plane in TEME: e1 along the miss vector, e2 = v̂ × e1.
    const InertialState& a = event.first_state;
    const InertialState& b = event.second_state;
    // Positions are in km, so the miss vector becomes metres to match the sigmas; the velocity
    // needs no scaling because only its direction is used.
    const double miss[3] = {(b.position.x - a.position.x) * 1000.0,
                            (b.position.y - a.position.y) * 1000.0,
                            (b.position.z - a.position.z) * 1000.0};
    const double relative_velocity[3] = {b.velocity.x - a.velocity.x, b.velocity.y - a.velocity.y,
                                         b.velocity.z - a.velocity.z};
    double v_hat[3];
    unit(relative_velocity, v_hat);
    // The miss vector without its (tiny, at a minimum) part along v.
    const double along = miss[0] * v_hat[0] + miss[1] * v_hat[1] + miss[2] * v_hat[2];
    const double in_plane[3] = {miss[0] - along * v_hat[0], miss[1] - along * v_hat[1],
                                miss[2] - along * v_hat[2]};
    const double d = std::sqrt(in_plane[0] * in_plane[0] + in_plane[1] * in_plane[1] +
                               in_plane[2] * in_plane[2]);
    double e1[3];
    if (d > 0.0) {
        unit(in_plane, e1);
    } else {  // a hit: any direction of the plane
        // Both candidates are perpendicular to v̂. The first is used only when |v̂z| < 0.9, so vx²
        // + vy² > 0.19 and it cannot vanish.
        const double any[3] = {v_hat[1], -v_hat[0], 0.0};
        const double other[3] = {0.0, v_hat[2], -v_hat[1]};
        unit(std::fabs(v_hat[2]) < 0.9 ? any : other, e1);
    }
    double e2[3];
    cross(v_hat, e1, e2);
    const double* basis[2] = {e1, e2};
    // p is the combined covariance in the e1, e2 plane, where the miss lies at (d, 0).
    double p[2][2];
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) {
                for (int l = 0; l < 3; ++l) sum += basis[i][k] * c[k][l] * basis[j][l];
            }
            p[i][j] = sum;
        }
    }
    const double determinant = p[0][0] * p[1][1] - p[0][1] * p[1][0];
    // A singular or NaN determinant gives probability 0 rather than an inverse.
    if (!(determinant > 0.0)) return 0.0;
    const double inverse[2][2] = {{p[1][1] / determinant, -p[0][1] / determinant},
                                  {-p[1][0] / determinant, p[0][0] / determinant}};
    const double normalisation = 1.0 / (2.0 * 3.14159265358979323846 * std::sqrt(determinant));
    // ∫∫ over the disc |(x, y) - (d, 0)| < R of the Gaussian at the origin:
    // polar coordinates about the disc's centre, Gauss-Legendre in radius
    // (ρ from 0 to R) and angle (0 to 2π).
    static const GaussLegendre rule;
    const double radius = hard_body_radius_m;
    const double pi = 3.14159265358979323846;
    double total = 0.0;
    for (int i = 0; i < GaussLegendre::kPoints; ++i) {
        // Maps each node from [-1, 1] to [0, R]; for example R = 20 m and a node at 0.5 give ρ =
        // 15 m.
        const double rho = 0.5 * radius * (rule.x[i] + 1.0);
        double ring = 0.0;
        for (int half = 0; half < 2; ++half) {
            for (int j = 0; j < GaussLegendre::kPoints; ++j) {
                // The circle is split into [0, π] and [π, 2π], each with 64 nodes; the factor 0.5π
                // is that half's Jacobian.
                const double angle = pi * (rule.x[j] + 1.0) * 0.5 + pi * half;
                const double x = d + rho * std::cos(angle);
                const double y = rho * std::sin(angle);
                const double q = x * (inverse[0][0] * x + inverse[0][1] * y) +
                                 y * (inverse[1][0] * x + inverse[1][1] * y);
                ring += rule.w[j] * 0.5 * pi * std::exp(-0.5 * q);
            }
        }
        // 0.5·R is the radial Jacobian and ρ the polar area element.
        total += rule.w[i] * 0.5 * radius * rho * ring;
    }
    // Quadrature error can push the sum slightly above 1, so the result is capped at 1.
    return std::fmin(1.0, total * normalisation);
}

}  // namespace sgp4ecef::screening
