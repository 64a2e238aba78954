// Fuzz target: the catalogue reader of sgp4ecef-batch and the element check
// of every set it keeps, on arbitrary bytes.
//
// Invariants: reading returns normally; every set kept has two lines of
// exactly 69 characters starting "1 " and "2 "; names are valid UTF-8 with
// no control characters and no blanks at either end; problems are numbered
// with lines that exist, in ascending order, and their messages are
// printable ASCII on one line.

#include <cstdint>
#include <string>

#include "element_sources/two_line_catalogue.h"
#include "fuzz/fuzz_support.h"
#include "propagation/element_check.h"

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
    const std::string_view text = sgp4ecef_fuzz::as_text(data, size);
    const sgp4ecef::element_sources::Catalogue catalogue = sgp4ecef::element_sources::read_catalogue_text(text);

    std::size_t lines = 1;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    for (const sgp4ecef::element_sources::CatalogueEntry& entry : catalogue.entries) {
        FUZZ_CHECK(entry.line1.size() == 69 && entry.line2.size() == 69);
        FUZZ_CHECK(entry.line1.compare(0, 2, "1 ") == 0 && entry.line2.compare(0, 2, "2 ") == 0);
        FUZZ_CHECK(clean_utf8(entry.name));
        FUZZ_CHECK(entry.name.empty() || (entry.name.front() != ' ' && entry.name.back() != ' '));
        FUZZ_CHECK(entry.line_number >= 1 && entry.line_number <= entry.line1_number &&
                   entry.line1_number < entry.line2_number && entry.line2_number <= lines);
        for (const sgp4ecef::ElementFinding& finding :
             sgp4ecef::check_element_set(entry.line1, entry.line2)) {
            FUZZ_CHECK(finding.line >= 0 && finding.line <= 2);
        }
        const std::string label = sgp4ecef::element_sources::set_label(entry.name, entry.line1);
        FUZZ_CHECK(printable_ascii(label));
    }
    std::size_t previous = 0;
    for (const sgp4ecef::element_sources::CatalogueProblem& problem : catalogue.problems) {
        FUZZ_CHECK(problem.line_number >= 1 && problem.line_number <= lines);
        FUZZ_CHECK(problem.line_number >= previous);
        FUZZ_CHECK(!problem.message.empty() && printable_ascii(problem.message));
        previous = problem.line_number;
    }
    return 0;
}
