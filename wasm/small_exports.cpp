// The small module's one function of its own (wasm/CMakeLists.txt): states
// in teme of mean elements without the frames layer, whose table of frames
// draws in ERFA (the Earth ephemeris and the nutation series, 27 KB of the
// full module gzipped). The states are those of sgp4ecef_elements_states_in_frame with
// SGP4ECEF_FRAME_TEME: the instant's checks, the theory's inertial state,
// kilometres to metres, finite or failed (js/test/identity.test.js compares
// the bits with the native library's).

#ifndef SGP4ECEF_BUILDING
#define SGP4ECEF_BUILDING 1
#endif
#include "sgp4ecef.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "earth_fixed/earth_fixed_state.h"
#include "exports/mean_elements_copy.h"
#include "exports/element_set_slots.h"
#include "propagation/mean_elements.h"
#include "propagation/propagator.h"

namespace {

sgp4ecef::EarthFixedState teme_state(sgp4ecef::SatelliteRecord& record, const sgp4ecef::Instant& instant,
                                     sgp4ecef::EvaluationStatus& status) {
    sgp4ecef::EarthFixedState s{};
    sgp4ecef::InertialState inertial{};
    // The instant's checks (the fraction, the calendar) are the theory's own,
    // in the order in which the frames layer makes them.
    if (!sgp4ecef::inertial_state_at(record, instant, inertial, status)) return s;
    s.x = inertial.position.x * 1000.0;
    s.y = inertial.position.y * 1000.0;
    s.z = inertial.position.z * 1000.0;
    s.vx = inertial.velocity.x * 1000.0;
    s.vy = inertial.velocity.y * 1000.0;
    s.vz = inertial.velocity.z * 1000.0;
    s.success = std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z) && std::isfinite(s.vx) &&
                std::isfinite(s.vy) && std::isfinite(s.vz);
    status = s.success ? sgp4ecef::EvaluationStatus::kSuccess : sgp4ecef::EvaluationStatus::kNotFinite;
    return s;
}

}  // namespace

extern "C" {

// As sgp4ecef_elements_states_at, in teme.
SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_wasm_elements_teme_at(
    const sgp4ecef_mean_elements* elements, const std::int64_t* seconds, const double* fractions,
    std::int32_t count, double* output, std::int32_t* status) {
    return sgp4ecef::write_element_set_slots(
        elements, seconds, fractions, count, output, status,
        [](sgp4ecef::SatelliteRecord& record, const sgp4ecef::Instant* instants, std::size_t n,
           sgp4ecef::EarthFixedState* states, sgp4ecef::EvaluationStatus* reasons) {
            for (std::size_t k = 0; k < n; ++k) states[k] = teme_state(record, instants[k], reasons[k]);
        });
}

}  // extern "C"
