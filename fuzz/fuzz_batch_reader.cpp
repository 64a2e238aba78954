// Fuzz target: the catalogue layer as sgp4ecef-batch reads two-line text,
// the element check of every set it keeps included, on arbitrary bytes.
//
// Invariants: reading returns normally; every set kept has two lines of
// exactly 69 characters starting "1 " and "2 "; names are valid UTF-8 with
// no control characters and no blanks at either end; the identity is a
// number printed in digits that selects its own set; findings are coded,
// numbered with lines that exist, in ascending order, and their texts are
// printable ASCII on one line.

#include <cstdint>
#include <string>

#include "element_sources/catalogue.h"
#include "fuzz/fuzz_support.h"

namespace {

bool printable_ascii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            return false;
        }
    }
    return true;
}

// Well-formed UTF-8 without C0 controls or DEL.
bool clean_utf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = byte < 0x80 ? 1 : byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc2 ? 2 : 0;
        if (length == 0 || i + length > text.size() || byte < 0x20 || byte == 0x7f) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0u) != 0x80u) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace sources = sgp4ecef::element_sources;
    const std::string_view text = sgp4ecef_fuzz::as_text(data, size);
    sources::CatalogueOptions options;
    options.format = sources::InputFormat::two_line;
    const sources::CatalogueReading reading = sources::read_catalogue_entries(text, options);

    std::size_t lines = 1;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    for (const sources::CatalogueSet& set : reading.sets) {
        FUZZ_CHECK(set.line1.size() == 69 && set.line2.size() == 69);
        FUZZ_CHECK(set.line1.compare(0, 2, "1 ") == 0 && set.line2.compare(0, 2, "2 ") == 0);
        FUZZ_CHECK(clean_utf8(set.identity.name));
        FUZZ_CHECK(set.identity.name.empty() ||
                   (set.identity.name.front() != ' ' && set.identity.name.back() != ' '));
        FUZZ_CHECK(set.line >= 1 && set.line <= set.line1_number &&
                   set.line1_number < set.line2_number && set.line2_number <= lines);
        // The identity: a number, printed in five digits or more; the set
        // is selected by its own printed number and by its number's range.
        FUZZ_CHECK(set.identity.catalog_number >= 0 && set.identity.catalog_number <= 339999);
        const std::string& printed = set.identity.catalogue_number;
        FUZZ_CHECK(printed.size() >= 5 && printed.find_first_not_of("0123456789") == std::string::npos);
        FUZZ_CHECK(sources::selects({printed}, set.identity.catalog_number, set.identity.name));
        FUZZ_CHECK(sources::selects({printed + "-" + printed}, set.identity.catalog_number, ""));
        FUZZ_CHECK(printable_ascii(set.label));
        for (const sources::CatalogueFinding& finding : set.findings) {
            FUZZ_CHECK(!finding.skipped && static_cast<int>(finding.code) > 100);
            FUZZ_CHECK(finding.element_line >= 0 && finding.element_line <= 2);
            FUZZ_CHECK(finding.line == set.line1_number || finding.line == set.line2_number);
            FUZZ_CHECK(printable_ascii(finding.text));
        }
    }
    std::size_t previous = 0;
    for (const sources::CatalogueFinding& finding : reading.findings) {
        FUZZ_CHECK(finding.skipped);
        FUZZ_CHECK(static_cast<int>(finding.code) >= 1 && static_cast<int>(finding.code) <= 11);
        FUZZ_CHECK(finding.line <= lines);
        FUZZ_CHECK(finding.line >= previous);
        FUZZ_CHECK(!finding.text.empty() && printable_ascii(finding.text));
        previous = finding.line;
    }
    return 0;
}
