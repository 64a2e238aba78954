#pragma once
// The element sources' tests' three messages: a low orbit "LOW", a
// decaying orbit named as the test wants it (a test that spoils it calls it
// "BAD"), and a geostationary one "GEO".

#include <string>
#include <vector>

#include "tests/support/element_sets.h"
#include "tests/support/omm_writer.h"

namespace sgp4ecef::element_sources {

inline std::vector<testing::OmmFields> three_messages(const std::string& second_name) {
    return {
        testing::omm_fields_from_lines(testing::kLowOrbit.line1, testing::kLowOrbit.line2, "LOW", 0),
        testing::omm_fields_from_lines(testing::kDecaying.line1, testing::kDecaying.line2,
                                       second_name, 0),
        testing::omm_fields_from_lines(testing::kGeostationary.line1, testing::kGeostationary.line2,
                                       "GEO", 0),
    };
}

}  // namespace sgp4ecef::element_sources
