/*
 * Uses gtest expectations to check that two MeanElements agree. The counting fields and the
 * classification are compared with EXPECT_EQ, and ten double fields with same_bits. Because these
 * are expectations and not assertions, every mismatching field is reported and the test goes on.
 */
#pragma once
// Two readings of one set compared: the numbers of the mean elements
// equal, the doubles to the bit.

#include <gtest/gtest.h>

#include <iterator>

#include "propagation/mean_elements.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef::testing {

inline void expect_same_elements(const MeanElements& got, const MeanElements& want) {
    EXPECT_EQ(got.catalog_number, want.catalog_number);
    EXPECT_EQ(got.epoch_year, want.epoch_year);
    EXPECT_EQ(got.element_set_number, want.element_set_number);
    EXPECT_EQ(got.revolution_number, want.revolution_number);
    EXPECT_EQ(got.classification, want.classification);
    // Each row pairs got with want for one double. The row's index is the number printed on a
    // failure: field 0 is the epoch day and field 9 the second derivative of mean motion.
    const double pairs[][2] = {
        {got.epoch_day_of_year, want.epoch_day_of_year},
        {got.mean_motion_rev_per_day, want.mean_motion_rev_per_day},
        {got.eccentricity, want.eccentricity},
        {got.inclination_deg, want.inclination_deg},
        {got.raan_deg, want.raan_deg},
        {got.arg_perigee_deg, want.arg_perigee_deg},
        {got.mean_anomaly_deg, want.mean_anomaly_deg},
        {got.bstar_per_earth_radius, want.bstar_per_earth_radius},
        {got.mean_motion_dot_rev_per_day2, want.mean_motion_dot_rev_per_day2},
        {got.mean_motion_ddot_rev_per_day3, want.mean_motion_ddot_rev_per_day3},
    };
    for (std::size_t k = 0; k < std::size(pairs); ++k) {
        // The streamed values use the stream's default precision of six digits, so two doubles
        // that differ only in low bits can print alike.
        EXPECT_TRUE(same_bits(pairs[k][0], pairs[k][1]))
            << "field " << k << ": " << pairs[k][0] << " vs " << pairs[k][1];
    }
}

}  // namespace sgp4ecef::testing
