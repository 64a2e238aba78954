#pragma once
// One block of instants of one record, as the vector evaluation of
// earth_fixed_states.cpp hands it to the code of one instruction set: the
// instants' minutes and Julian dates in, the states and the theory's
// statuses out, one array element per lane.

#include <cstddef>

namespace sgp4ecef {

// The most lanes any compiled instruction set evaluates at once (AVX-512:
// eight doubles).
inline constexpr std::size_t kMaxStateLanes = 8;

// Every array is aligned for whole-vector loads and stores.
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

}  // namespace sgp4ecef
