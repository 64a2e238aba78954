// States of one satellite at many instants.

#include "earth_fixed/earth_fixed_states.h"

namespace sgp4ecef {

void earth_fixed_states_at(SatelliteRecord& record, const Instant* instants, std::size_t count,
                           EarthFixedState* states, EvaluationStatus* statuses) {
    for (std::size_t i = 0; i < count; ++i) {
        states[i] = earth_fixed_state_at(record, instants[i], statuses[i]);
    }
}

void earth_fixed_states_at(SatelliteRecord& record, const std::int64_t* unix_times,
                           std::size_t count, EarthFixedState* states,
                           EvaluationStatus* statuses) {
    for (std::size_t i = 0; i < count; ++i) {
        states[i] = earth_fixed_state_at(record, Instant{unix_times[i], 0.0}, statuses[i]);
    }
}

void inertial_states_at(SatelliteRecord& record, const Instant* instants, std::size_t count,
                        InertialState* states, EvaluationStatus* statuses) {
    for (std::size_t i = 0; i < count; ++i) {
        inertial_state_at(record, instants[i], states[i], statuses[i]);
    }
}

}  // namespace sgp4ecef
