#pragma once
// The invariants every element-source reader keeps on arbitrary bytes: it
// returns; every finding is printable ASCII on one line of bounded length;
// every set it keeps holds what the value rule allows (finite numbers, an
// eccentricity in [0, 1), a positive mean motion, a catalogue number of at
// most nine digits, a day of the year inside a year) and initialises and
// evaluates at its epoch without fault. The catalogue layer on the same
// text keeps the same sets but those whose number is no number, gives each
// an identity printed in digits, and codes every finding.

#include <cmath>

#include "earth_fixed/earth_fixed_state.h"
#include "element_sources/catalogue.h"
#include "element_sources/element_source.h"
#include "fuzz/fuzz_support.h"

namespace sgp4ecef_fuzz {

inline void read_and_check(std::string_view text, sgp4ecef::element_sources::InputFormat format) {
    using namespace sgp4ecef::element_sources;
    const SourceReading reading = read_element_source(text, format);
    for (const SourceFinding& finding : reading.findings) {
        FUZZ_CHECK(!finding.message.empty() && finding.message.size() < 1024);
        for (const char c : finding.message) {
            FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f);
        }
    }
    for (const SourcedElements& set : reading.sets) {
        const sgp4ecef::MeanElements& e = set.elements;
        FUZZ_CHECK(e.name[sizeof e.name - 1] == '\0');
        FUZZ_CHECK(e.international_designator[sizeof e.international_designator - 1] == '\0');
        if (set.line1.empty()) {
            // Messages: what the value rule and the checks let through.
            FUZZ_CHECK(e.catalog_number >= 0 && e.catalog_number <= sgp4ecef::kLargestCatalogNumber);
            FUZZ_CHECK(e.eccentricity >= 0.0 && e.eccentricity < 1.0);
            FUZZ_CHECK(e.mean_motion_rev_per_day > 0.0 && std::isfinite(e.mean_motion_rev_per_day));
            FUZZ_CHECK(e.epoch_day_of_year >= 1.0 && e.epoch_day_of_year < 368.0);
            FUZZ_CHECK(std::isfinite(e.inclination_deg) && std::isfinite(e.raan_deg) &&
                       std::isfinite(e.arg_perigee_deg) && std::isfinite(e.mean_anomaly_deg) &&
                       std::isfinite(e.bstar_per_earth_radius) &&
                       std::isfinite(e.mean_motion_dot_rev_per_day2) &&
                       std::isfinite(e.mean_motion_ddot_rev_per_day3));
            FUZZ_CHECK(set.record >= 1);
        }
        sgp4ecef::SatelliteRecord record;
        sgp4ecef::initialise_from_mean_elements(e, record);
        sgp4ecef::EvaluationStatus status{};
        sgp4ecef::earth_fixed_state_at(record, sgp4ecef::Instant{record.epoch_unix, 0.0}, status);
    }

    CatalogueOptions options;
    options.format = format;
    const CatalogueReading catalogue = read_catalogue_entries(text, options);
    std::size_t refused = 0;
    for (const CatalogueFinding& finding : catalogue.findings) {
        const int code = static_cast<int>(finding.code);
        FUZZ_CHECK(finding.skipped && code >= 1 && code <= 11);
        refused += finding.code == FindingCode::catalogue_number_i_or_o ||
                   finding.code == FindingCode::catalogue_number_unreadable;
    }
    FUZZ_CHECK(catalogue.format == reading.format);
    FUZZ_CHECK(catalogue.sets.size() + refused == reading.sets.size());
    FUZZ_CHECK(catalogue.findings.size() == reading.findings.size() + refused);
    for (const CatalogueSet& set : catalogue.sets) {
        const std::string& printed = set.identity.catalogue_number;
        FUZZ_CHECK(set.identity.catalog_number >= 0 && printed.size() >= 5 &&
                   printed.find_first_not_of("0123456789") == std::string::npos);
        FUZZ_CHECK(selects({printed}, set.identity.catalog_number, set.identity.name));
    }
}

}  // namespace sgp4ecef_fuzz
