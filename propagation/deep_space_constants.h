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

// Twice the solar and lunar eccentricities (0.01675, 0.0549), each held as
// one constant so that no doubling is rounded separately.
inline constexpr double kZesTwice = 0.0335;
inline constexpr double kZelTwice = 0.1098;

// Inclination below which Lyddane's small-inclination form of the
// lunar-solar periodics is used, rad (11.459 deg); the direct form divides
// by sin i.
inline constexpr double kSmallInclination = 0.2;

// Phases of the one-day resonance terms, rad.
inline constexpr double kFasx2 = 0.13130908;
inline constexpr double kFasx4 = 2.8843198;
inline constexpr double kFasx6 = 0.37448087;
// Phases of the half-day resonance terms, rad.
inline constexpr double kG22 = 5.7686396;
inline constexpr double kG32 = 0.95240898;
inline constexpr double kG44 = 1.8014998;
inline constexpr double kG52 = 1.050833;
inline constexpr double kG54 = 4.4108898;

// Resonance integration steps, min, and the second-order factor step^2/2,
// min^2. The factor is the same positive number in both directions.
inline constexpr double kStepp = 720.0;
inline constexpr double kStepn = -720.0;
inline constexpr double kStep2 = 259200.0;

}  // namespace sgp4ecef::deep_space
