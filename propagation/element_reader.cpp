// Placeholder until the element reader lands.
#include "propagation/propagator.h"
namespace sgp4ecef {
bool read_elements(char*, char*, SatelliteRecord& record) {
    record = SatelliteRecord{};
    return true;
}
}  // namespace sgp4ecef
