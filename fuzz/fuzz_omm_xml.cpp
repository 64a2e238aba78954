// Fuzz target: the OMM XML reader on arbitrary bytes, with the invariants
// of element_source_checks.h, and its two paths held to one reading: the
// scanner (where it takes the text) gives what pugixml's tree alone gives.

#include <cstdint>
#include <cstring>

#include "fuzz/element_source_checks.h"

namespace {

// Compares the bit patterns rather than using ==, so a NaN matches only a NaN with the same bits,
// and 0.0 and -0.0 count as different.
bool same_double(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Field by field (the struct's padding is no value).
bool same_elements(const sgp4ecef::MeanElements& a, const sgp4ecef::MeanElements& b) {
    // The character arrays are compared over their whole size, so bytes after a terminating NUL
    // must agree too.
    return a.catalog_number == b.catalog_number && a.epoch_year == b.epoch_year &&
           a.element_set_number == b.element_set_number &&
           a.revolution_number == b.revolution_number && a.classification == b.classification &&
           same_double(a.epoch_day_of_year, b.epoch_day_of_year) &&
           same_double(a.mean_motion_rev_per_day, b.mean_motion_rev_per_day) &&
           same_double(a.eccentricity, b.eccentricity) &&
           same_double(a.inclination_deg, b.inclination_deg) && same_double(a.raan_deg, b.raan_deg) &&
           same_double(a.arg_perigee_deg, b.arg_perigee_deg) &&
           same_double(a.mean_anomaly_deg, b.mean_anomaly_deg) &&
           same_double(a.bstar_per_earth_radius, b.bstar_per_earth_radius) &&
           same_double(a.mean_motion_dot_rev_per_day2, b.mean_motion_dot_rev_per_day2) &&
           same_double(a.mean_motion_ddot_rev_per_day3, b.mean_motion_ddot_rev_per_day3) &&
           std::memcmp(a.international_designator, b.international_designator,
                       sizeof a.international_designator) == 0 &&
           std::memcmp(a.name, b.name, sizeof a.name) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sgp4ecef::element_sources;
    const std::string_view text = sgp4ecef_fuzz::as_text(data, size);
    sgp4ecef_fuzz::read_and_check(text, InputFormat::xml);

    // Each reader fills a fresh SourceReading of its own, so nothing left by one path can hide a
    // difference in the other.
    SourceReading scanned;
    read_omm_xml(text, scanned);
    SourceReading tree;
    read_omm_xml_tree(text, tree);
    // The counts must match before the loop, which indexes scanned.sets by positions taken from
    // tree.sets and would otherwise read out of range.
    FUZZ_CHECK(scanned.sets.size() == tree.sets.size());
    for (std::size_t k = 0; k < tree.sets.size(); ++k) {
        const SourcedElements& a = scanned.sets[k];
        const SourcedElements& b = tree.sets[k];
        FUZZ_CHECK(same_elements(a.elements, b.elements));
        // Besides the values, both paths must place each set at the same line and record of the
        // input.
        FUZZ_CHECK(a.name == b.name && a.object_id == b.object_id && a.line == b.line &&
                   a.record == b.record);
    }
    // Findings are held to the same order, text and position; the count check again keeps the
    // indexed loop in range.
    FUZZ_CHECK(scanned.findings.size() == tree.findings.size());
    for (std::size_t k = 0; k < tree.findings.size(); ++k) {
        FUZZ_CHECK(scanned.findings[k].message == tree.findings[k].message &&
                   scanned.findings[k].line == tree.findings[k].line &&
                   scanned.findings[k].record == tree.findings[k].record);
    }
    return 0;
}
