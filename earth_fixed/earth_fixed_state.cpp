// Placeholder until the Earth-fixed evaluation lands.
#include "earth_fixed/earth_fixed_state.h"
namespace sgp4ecef {
double sidereal_time_iau2006(double) { return 0.0; }
EarthFixedState earth_fixed_state_at(SatelliteRecord&, std::int64_t) { return EarthFixedState{}; }
}  // namespace sgp4ecef
