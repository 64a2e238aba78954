#pragma once
// Probability of collision of one event by the two-dimensional method in the
// encounter plane: the relative motion taken as a straight line at TCA, the
// two position covariances summed and projected on the plane perpendicular
// to the relative velocity, the Gaussian integrated over the disc of the
// combined hard-body radius centred on the miss vector.

#include "screening/conjunction_screen.h"

namespace sgp4ecef::screening {

// The covariance of each object's position, as standard deviations along
// its own radial, transverse and normal axes (m), uncorrelated.
struct PositionSigmas {
    double radial_m = 0.0;
    double transverse_m = 0.0;
    double normal_m = 0.0;
};

// Pc of an event (0 .. 1).
//
// hard_body_radius_m  the radius of the sphere enclosing both objects, m
//
// The integral is evaluated by Gauss-Legendre quadrature over the disc in
// polar coordinates about its centre (64 radii × 128 angles), accurate to
// about 1e-10 of the disc's probability for discs up to a few standard
// deviations across.
double collision_probability(const ConjunctionEvent& event, const PositionSigmas& first,
                             const PositionSigmas& second, double hard_body_radius_m);

}  // namespace sgp4ecef::screening
