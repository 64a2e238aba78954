#pragma once
// The public and the core structure of mean elements, one into the other.

#include <cstring>

#include "propagation/mean_elements.h"
#include "sgp4ecef.h"

namespace sgp4ecef {

static_assert(sizeof(sgp4ecef_mean_elements) == sizeof(MeanElements));

// The two structures have the same fields under the same names; copied
// field by field all the same, so that neither depends on the other's
// padding. Texts are cut to their room and always NUL-terminated.
template <typename From, typename To>
inline void copy_mean_elements(const From& from, To& to) {
    std::memset(&to, 0, sizeof to);
    to.catalog_number = from.catalog_number;
    to.epoch_year = from.epoch_year;
    to.ephemeris_type = from.ephemeris_type;
    to.element_set_number = from.element_set_number;
    to.revolution_number = from.revolution_number;
    to.epoch_day_of_year = from.epoch_day_of_year;
    to.mean_motion_rev_per_day = from.mean_motion_rev_per_day;
    to.eccentricity = from.eccentricity;
    to.inclination_deg = from.inclination_deg;
    to.raan_deg = from.raan_deg;
    to.arg_perigee_deg = from.arg_perigee_deg;
    to.mean_anomaly_deg = from.mean_anomaly_deg;
    to.bstar_per_earth_radius = from.bstar_per_earth_radius;
    to.mean_motion_dot_rev_per_day2 = from.mean_motion_dot_rev_per_day2;
    to.mean_motion_ddot_rev_per_day3 = from.mean_motion_ddot_rev_per_day3;
    to.classification = from.classification;
    static_assert(sizeof to.international_designator == sizeof from.international_designator);
    static_assert(sizeof to.name == sizeof from.name);
    std::memcpy(to.international_designator, from.international_designator,
                sizeof to.international_designator - 1);
    std::memcpy(to.name, from.name, sizeof to.name - 1);
}

}  // namespace sgp4ecef
