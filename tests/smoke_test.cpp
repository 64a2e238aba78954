/*
 * Checks that SatelliteRecord stays trivial and standard-layout, so copying it byte for byte is
 * valid.
 */
#include <gtest/gtest.h>

#include "propagation/satellite_record.h"

TEST(SatelliteRecord, IsPlainData) {
    EXPECT_TRUE(std::is_trivial_v<sgp4ecef::SatelliteRecord>);
    EXPECT_TRUE(std::is_standard_layout_v<sgp4ecef::SatelliteRecord>);
}
