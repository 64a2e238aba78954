#pragma once
// One block of instants of one record, as the vector evaluation of
// earth_fixed_states.cpp hands it to the code of one instruction set: the
// instants' minutes and Julian dates in, the states and the theory's
// statuses out, one array element per lane.

#include <cstddef>

#include "propagation/math_functions.h"
#include "propagation/satellite_record.h"
#include "propagation/theory_constants.h"

namespace sgp4ecef {

// The most lanes any compiled instruction set evaluates at once (AVX-512:
// eight doubles).
inline constexpr std::size_t kMaxStateLanes = 8;

// The arrays are aligned to whole vectors where the compiler honours it (the
// code loads and stores them unaligned all the same: 64-bit Windows
// compilers align the stack to 16 bytes at most).
struct StateBlock {
    // In, per lane: minutes since the epoch and the UTC Julian date (day part
    // and fraction) of the instant. Lanes without an instant carry another
    // lane's (or 0 min at the epoch's date); their results are not used.
    alignas(64) double minutes[kMaxStateLanes];
    alignas(64) double jd_day[kMaxStateLanes];
    alignas(64) double jd_fraction[kMaxStateLanes];

    // In: the record's resonance integrator step point (min, rad, rad/min)
    // from which a lane may start by the scalar rule.
    double atime;
    double xli;
    double xni;

    // In: what the propagation step computes from the record alone where
    // the record has no resonance and is near-Earth: the power
    // (xke / xnodp)^(2/3) (Earth radii), and the sine and cosine of the
    // inclination; the same on every lane, so evaluated once by the scalar
    // functions (shared_record_values).
    double mean_motion_power;
    double sin_inclination;
    double cos_inclination;

    // In: true for Earth-fixed states, false for the theory's inertial ones.
    bool earth_fixed;

    // Out, per lane: x, y, z, vx, vy, vz: m and m/s in the Earth-fixed frame,
    // or km and km/s in the inertial one, as far as the evaluation wrote them.
    alignas(64) double state[6][kMaxStateLanes];
    // Out, per lane: kSuccess, a PropagationError code, or kNotFinite (as a
    // double).
    alignas(64) double status[kMaxStateLanes];
    // Out, per lane: the integrator step point the lane ended at.
    alignas(64) double end_atime[kMaxStateLanes];
    alignas(64) double end_xli[kMaxStateLanes];
    alignas(64) double end_xni[kMaxStateLanes];
};

// Fills the block's values shared by all lanes from the record, by the
// scalar functions, as propagate computes them.
inline void shared_record_values(const SatelliteRecord& record, StateBlock& block) {
    block.mean_motion_power = math::pow(record.gravity.xke / record.xnodp, kTwoThirds);
    const math::SineCosine inclination = math::sin_cos(record.inclination);
    block.sin_inclination = inclination.sin;
    block.cos_inclination = inclination.cos;
}

}  // namespace sgp4ecef
