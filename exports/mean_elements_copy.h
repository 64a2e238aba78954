#pragma once
// Mean elements between the public C structure and the core value.

#include <cstring>

#include "propagation/mean_elements.h"
#include "sgp4ecef.h"

namespace sgp4ecef {

static_assert(sizeof(sgp4ecef_mean_elements) == sizeof(sgp4ecef::MeanElements));

// The two structures have the same fields in the same order; copied field by
// field all the same, so that neither depends on the other's padding.
inline void to_core(const sgp4ecef_mean_elements& c, sgp4ecef::MeanElements& e) {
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

inline void to_public(const sgp4ecef::MeanElements& e, sgp4ecef_mean_elements& c) {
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

}  // namespace sgp4ecef

