// Two-line and three-line catalogues as element sources: the catalogue's sets
// (two_line_catalogue.h) read by the two-line reader into mean elements.

#include "element_sources/element_source.h"
#include "element_sources/two_line_catalogue.h"
#include "propagation/propagator.h"

namespace sgp4ecef::element_sources {

void read_two_line_text(std::string_view text, SourceReading& reading) {
    Catalogue catalogue = read_catalogue_text(text);
    for (const CatalogueProblem& problem : catalogue.problems) {
        reading.findings.push_back({problem.line_number, problem.message, 0, problem.code});
    }
    reading.sets.reserve(reading.sets.size() + catalogue.entries.size());
    for (CatalogueEntry& entry : catalogue.entries) {
        SourcedElements set;
        // The reader repairs columns in place: it reads copies of the lines.
        std::string line1 = entry.line1;
        std::string line2 = entry.line2;
        read_mean_elements(line1.data(), line2.data(), set.elements);
        set.object_id = set.elements.international_designator;
        const std::size_t room = sizeof set.elements.name - 1;
        std::size_t n = entry.name.size() < room ? entry.name.size() : room;
        // Cut at a character boundary of UTF-8.
        while (n > 0 && n < entry.name.size() &&
               (static_cast<unsigned char>(entry.name[n]) & 0xc0u) == 0x80u) {
            --n;
        }
        entry.name.copy(set.elements.name, n);
        set.name = std::move(entry.name);
        set.line = entry.line_number;
        set.line1 = std::move(entry.line1);
        set.line2 = std::move(entry.line2);
        set.line1_number = entry.line1_number;
        set.line2_number = entry.line2_number;
        reading.sets.push_back(std::move(set));
    }
}

}  // namespace sgp4ecef::element_sources
