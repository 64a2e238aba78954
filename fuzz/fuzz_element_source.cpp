// Fuzz target: the format detection and whichever reader it picks (the
// two-line one included) on arbitrary bytes, with the invariants of
// element_source_checks.h; then the exported catalogue functions on the same
// bytes: they hand out what the catalogue layer reads, entry for entry and
// finding for finding, each entry's warnings where it says they are.

#include <cstdint>
#include <cstring>

#include "element_sources/catalogue.h"
#include "fuzz/element_source_checks.h"
#include "sgp4ecef.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace sources = sgp4ecef::element_sources;
    const std::string_view text = sgp4ecef_fuzz::as_text(data, size);
    sgp4ecef_fuzz::read_and_check(text, sources::InputFormat::automatic);

    const sources::CatalogueReading reading = sources::read_catalogue_entries(text, {});
    sgp4ecef_catalogue_counts counts{};
    sgp4ecef_catalogue* catalogue = sgp4ecef_read_catalogue(
        text.data(), static_cast<std::int64_t>(text.size()), SGP4ECEF_FORMAT_AUTOMATIC, 1, &counts);
    FUZZ_CHECK(catalogue != nullptr);
    FUZZ_CHECK(counts.entries == static_cast<std::int32_t>(reading.sets.size()));
    std::int32_t warnings = 0;
    for (std::int32_t i = 0; i < counts.entries; ++i) {
        sgp4ecef_catalogue_entry entry;
        FUZZ_CHECK(sgp4ecef_catalogue_entry_at(catalogue, i, &entry) == 0);
        const sources::CatalogueSet& set = reading.sets[static_cast<std::size_t>(i)];
        FUZZ_CHECK(entry.identity.catalog_number == set.identity.catalog_number);
        FUZZ_CHECK(set.identity.catalogue_number.rfind(entry.identity.catalogue_number, 0) == 0);
        FUZZ_CHECK(std::strcmp(entry.name, set.identity.name.c_str()) == 0);
        FUZZ_CHECK(std::strcmp(entry.line1, set.line1.c_str()) == 0);
        FUZZ_CHECK(entry.finding_count == static_cast<std::int32_t>(set.findings.size()));
        for (std::int32_t k = 0; k < entry.finding_count; ++k) {
            sgp4ecef_catalogue_finding finding;
            FUZZ_CHECK(sgp4ecef_catalogue_finding_at(catalogue, entry.first_finding + k, &finding) == 0);
            FUZZ_CHECK(finding.entry == i && finding.skipped == 0 && finding.code > 100);
        }
        warnings += entry.finding_count;
    }
    FUZZ_CHECK(counts.findings == static_cast<std::int32_t>(reading.findings.size()) + warnings);
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(reading.findings.size()); ++k) {
        sgp4ecef_catalogue_finding finding;
        FUZZ_CHECK(sgp4ecef_catalogue_finding_at(catalogue, k, &finding) == 0);
        FUZZ_CHECK(finding.entry == -1 && finding.skipped == 1);
        FUZZ_CHECK(finding.text == reading.findings[static_cast<std::size_t>(k)].text);
    }
    sgp4ecef_catalogue_free(catalogue);
    return 0;
}
