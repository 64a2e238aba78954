// The exported functions on mean elements: filled from two lines, evaluated at
// instants with a fraction of a second.

#ifndef SGP4ECEF_BUILDING
#define SGP4ECEF_BUILDING 1
#endif
#include "sgp4ecef.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "earth_fixed/earth_fixed_state.h"
#include "exports/element_line_copy.h"
#include "exports/state_slot.h"
#include "propagation/mean_elements.h"
#include "propagation/propagator.h"

namespace {

static_assert(sizeof(sgp4ecef_mean_elements) == sizeof(sgp4ecef::MeanElements));

// The two structures have the same fields in the same order; copied field by
// field all the same, so that neither depends on the other's padding.
void to_core(const sgp4ecef_mean_elements& c, sgp4ecef::MeanElements& e) {
    e.catalog_number = c.catalog_number;
    e.epoch_year = c.epoch_year;
    e.ephemeris_type = c.ephemeris_type;
    e.element_set_number = c.element_set_number;
    e.revolution_number = c.revolution_number;
    e.epoch_day_of_year = c.epoch_day_of_year;
    e.mean_motion_rev_per_day = c.mean_motion_rev_per_day;
    e.eccentricity = c.eccentricity;
    e.inclination_deg = c.inclination_deg;
    e.raan_deg = c.raan_deg;
    e.arg_perigee_deg = c.arg_perigee_deg;
    e.mean_anomaly_deg = c.mean_anomaly_deg;
    e.bstar_per_earth_radius = c.bstar_per_earth_radius;
    e.mean_motion_dot_rev_per_day2 = c.mean_motion_dot_rev_per_day2;
    e.mean_motion_ddot_rev_per_day3 = c.mean_motion_ddot_rev_per_day3;
    e.classification = c.classification;
    std::memcpy(e.international_designator, c.international_designator,
                sizeof e.international_designator);
    e.international_designator[sizeof e.international_designator - 1] = '\0';
    std::memcpy(e.name, c.name, sizeof e.name);
    e.name[sizeof e.name - 1] = '\0';
}

void to_public(const sgp4ecef::MeanElements& e, sgp4ecef_mean_elements& c) {
    std::memset(&c, 0, sizeof c);
    c.catalog_number = e.catalog_number;
    c.epoch_year = e.epoch_year;
    c.ephemeris_type = e.ephemeris_type;
    c.element_set_number = e.element_set_number;
    c.revolution_number = e.revolution_number;
    c.epoch_day_of_year = e.epoch_day_of_year;
    c.mean_motion_rev_per_day = e.mean_motion_rev_per_day;
    c.eccentricity = e.eccentricity;
    c.inclination_deg = e.inclination_deg;
    c.raan_deg = e.raan_deg;
    c.arg_perigee_deg = e.arg_perigee_deg;
    c.mean_anomaly_deg = e.mean_anomaly_deg;
    c.bstar_per_earth_radius = e.bstar_per_earth_radius;
    c.mean_motion_dot_rev_per_day2 = e.mean_motion_dot_rev_per_day2;
    c.mean_motion_ddot_rev_per_day3 = e.mean_motion_ddot_rev_per_day3;
    c.classification = e.classification;
    std::memcpy(c.international_designator, e.international_designator,
                sizeof c.international_designator);
    std::memcpy(c.name, e.name, sizeof c.name);
}

}  // namespace

extern "C" {

SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_elements_from_lines(
    const char* line1, const char* line2, sgp4ecef_mean_elements* elements,
    sgp4ecef_check_finding* findings, std::int32_t capacity) {
    using sgp4ecef::kElementLineLength;
    char copy1[kElementLineLength + 1];
    char copy2[kElementLineLength + 1];
    if (!sgp4ecef::copy_element_line(line1, copy1) ||
        !sgp4ecef::copy_element_line(line2, copy2) || elements == nullptr || capacity < 0 ||
        (capacity > 0 && findings == nullptr)) {
        return SGP4ECEF_REFUSED;
    }
    // The check reads the lines as given; the reader its repaired copies.
    const std::int32_t found = sgp4ecef_check_elements(line1, line2, findings, capacity);
    sgp4ecef::MeanElements e;
    sgp4ecef::read_mean_elements(copy1, copy2, e);
    to_public(e, *elements);
    return found;
}

SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_elements_states_at(
    const sgp4ecef_mean_elements* elements, const std::int64_t* seconds, const double* fractions,
    std::int32_t count, double* output, std::int32_t* status) {
    if (elements == nullptr || count < 0 ||
        (count > 0 && (seconds == nullptr || output == nullptr || status == nullptr))) {
        return SGP4ECEF_REFUSED;
    }
    sgp4ecef::MeanElements e;
    to_core(*elements, e);
    sgp4ecef::SatelliteRecord record;
    sgp4ecef::initialise_from_mean_elements(e, record);

    std::int32_t succeeded = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const sgp4ecef::Instant instant{seconds[i], fractions == nullptr ? 0.0 : fractions[i]};
        sgp4ecef::EvaluationStatus reason{};
        const sgp4ecef::EarthFixedState state =
            sgp4ecef::earth_fixed_state_at(record, instant, reason);
        if (sgp4ecef::write_slot_and_status(state, reason, output, status,
                                            static_cast<std::size_t>(i))) {
            ++succeeded;
        }
    }
    return succeeded;
}

}  // extern "C"
