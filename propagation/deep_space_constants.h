#pragma once
// Constants shared by the deep-space (SDP4) routines. Private to propagation/.
//
// Values as published with the deep-space theory (Spacetrack Report No. 3;
// "Revisiting Spacetrack Report #3", AIAA 2006-6753). They are the exact
// doubles of these literals; none is derived at run time, so results do not
// depend on how a compiler would fold an expression.

#include "propagation/theory_constants.h"

namespace sgp4ecef::deep_space {

using ::sgp4ecef::kPi;
using ::sgp4ecef::kTwoPi;

// Mean motions of the perturbing bodies, rad/min.
inline constexpr double kZns = 1.19459e-5;    // Sun
inline constexpr double kZnl = 1.5835218e-4;  // Moon

// Earth rotation rate, rad/min (sidereal, 1.0027379093 rev/day): the
// theory's own value, used in its resonance terms. The Earth-fixed rotation
// uses the IERS value, kEarthRotationRate in earth_fixed/earth_fixed_state.h.
inline constexpr double kRptim = 4.37526908801129966e-3;

}  // namespace sgp4ecef::deep_space
