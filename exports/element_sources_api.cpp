// The exported functions on element sources: one message from keyword and
// value texts, a whole text in any format, the format of a text; catalogues
// (entries with identity, place and findings) and the selection rule.

#ifndef SGP4ECEF_BUILDING
#define SGP4ECEF_BUILDING 1
#endif
#include "sgp4ecef.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "element_sources/catalogue.h"
#include "element_sources/element_source.h"
#include "element_sources/omm_record.h"
#include "exports/mean_elements_copy.h"

namespace {

using sgp4ecef::element_sources::InputFormat;

// The formats by their public codes (SGP4ECEF_FORMAT_*), in code order.
constexpr InputFormat kFormatOfCode[] = {InputFormat::automatic, InputFormat::two_line,
                                         InputFormat::csv,       InputFormat::json,
                                         InputFormat::xml,       InputFormat::kvn};

std::int32_t code_of(InputFormat format) {
    for (std::int32_t code = 0; code < 6; ++code) {
        if (kFormatOfCode[code] == format) return code;
    }
    return SGP4ECEF_FORMAT_AUTOMATIC;
}

// Copies text into room characters, NUL-terminated, cut when longer.
void copy_message(const std::string& text, char* to, std::size_t room) {
    if (room == 0) return;
    const std::size_t n = std::min(text.size(), room - 1);
    std::memcpy(to, text.data(), n);
    std::memset(to + n, 0, room - n);
}

int clamp_to_int32(std::size_t value) {
    return value > 2147483647u ? 2147483647 : static_cast<int>(value);
}

void copy_identity(const sgp4ecef::element_sources::CatalogueIdentity& from, sgp4ecef_identity& to) {
    std::memset(&to, 0, sizeof to);
    to.catalog_number = from.catalog_number;
    copy_message(from.catalogue_number, to.catalogue_number, sizeof to.catalogue_number);
    copy_message(from.object_id, to.object_id, sizeof to.object_id);
}

}  // namespace

// A catalogue as the exported functions hand it out: the reading, and each
// finding's entry (the warnings follow what was left out).
struct sgp4ecef_catalogue {
    sgp4ecef::element_sources::CatalogueReading reading;
    std::vector<const sgp4ecef::element_sources::CatalogueFinding*> findings;
    std::vector<std::int32_t> finding_entry;  // -1: left out
    std::vector<std::int32_t> first_finding;  // of each entry
};

namespace {

}  // namespace

extern "C" {

// Refuses before any work when a count or size is negative, when a buffer it must read or write is
// NULL, or when any key is NULL. On success it returns 0 with the elements filled; when the reader
// reports a problem it returns 1.
SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_elements_from_omm(
    const char* const* keys, const char* const* values, std::int32_t count,
    sgp4ecef_mean_elements* elements, char* message, std::int32_t message_size) {
    if (count < 0 || elements == nullptr || message_size < 0 ||
        (message_size > 0 && message == nullptr) ||
        (count > 0 && (keys == nullptr || values == nullptr))) {
        return SGP4ECEF_REFUSED;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (keys[i] == nullptr) return SGP4ECEF_REFUSED;
    }
    std::vector<sgp4ecef::element_sources::OmmKeyValue> fields;
    fields.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        // A NULL value is passed as an empty text, with the third member set to record that the
        // caller gave NULL.
        fields.push_back({keys[i], values[i] == nullptr ? "" : values[i], values[i] == nullptr});
    }
    const sgp4ecef::element_sources::OmmOutcome outcome =
        sgp4ecef::element_sources::read_omm_fields(fields);
    // The message is written on success too: an empty problem leaves an empty, NUL-filled buffer.
    // A message_size of 0 writes nothing.
    if (message != nullptr) copy_message(outcome.problem, message, static_cast<std::size_t>(message_size));
    if (!outcome.problem.empty()) {
        // On a problem the caller gets an all-zero set rather than a partly read one.
        std::memset(elements, 0, sizeof *elements);
        return 1;
    }
    sgp4ecef::copy_mean_elements(outcome.elements, *elements);
    return 0;
}

// Returns the number of sets found, not the number written. Sets and findings beyond their
// capacities are dropped. For example, 5 sets read with capacity 2 writes sets[0] and sets[1] and
// returns 5.
SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_read_elements(
    const char* text, std::int64_t length, std::int32_t format, sgp4ecef_mean_elements* sets,
    std::int32_t capacity, sgp4ecef_source_finding* findings, std::int32_t findings_capacity,
    std::int32_t* findings_count) {
    if (length < 0 || (length > 0 && text == nullptr) || format < SGP4ECEF_FORMAT_AUTOMATIC ||
        format > SGP4ECEF_FORMAT_KVN || capacity < 0 || (capacity > 0 && sets == nullptr) ||
        findings_capacity < 0 || (findings_capacity > 0 && findings == nullptr)) {
        return SGP4ECEF_REFUSED;
    }
    // A NULL text is accepted only with length 0 and then reads as an empty view.
    const std::string_view view(text == nullptr ? "" : text, static_cast<std::size_t>(length));
    // The table is indexed by the public code, which the check above holds within the automatic to
    // KVN range.
    const sgp4ecef::element_sources::SourceReading reading =
        sgp4ecef::element_sources::read_element_source(view, kFormatOfCode[format]);

    const std::size_t sets_written = std::min(reading.sets.size(), static_cast<std::size_t>(capacity));
    for (std::size_t i = 0; i < sets_written; ++i) {
        sgp4ecef::copy_mean_elements(reading.sets[i].elements, sets[i]);
    }
    const std::size_t findings_written =
        std::min(reading.findings.size(), static_cast<std::size_t>(findings_capacity));
    for (std::size_t i = 0; i < findings_written; ++i) {
        const sgp4ecef::element_sources::SourceFinding& finding = reading.findings[i];
        sgp4ecef_source_finding& out = findings[i];
        // Each finding is zeroed first, so padding and the unused tail of the message are zero.
        std::memset(&out, 0, sizeof out);
        out.line = clamp_to_int32(finding.line);
        out.record = clamp_to_int32(finding.record);
        copy_message(finding.message, out.message, sizeof out.message);
    }
    // findings_count is optional; it gets the full count, even when that exceeds
    // findings_capacity.
    if (findings_count != nullptr) *findings_count = clamp_to_int32(reading.findings.size());
    return clamp_to_int32(reading.sets.size());
}

SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_detect_format(const char* text,
                                                              std::int64_t length) {
    if (length < 0 || (length > 0 && text == nullptr)) return SGP4ECEF_REFUSED;
    const std::string_view view(text == nullptr ? "" : text, static_cast<std::size_t>(length));
    return code_of(sgp4ecef::element_sources::detect_input_format(view));
}

// The public set is copied into the core structure because identity_of works on MeanElements.
SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_identity_of(const sgp4ecef_mean_elements* elements,
                                                             sgp4ecef_identity* identity) {
    if (elements == nullptr || identity == nullptr) return SGP4ECEF_REFUSED;
    sgp4ecef::MeanElements core;
    sgp4ecef::copy_mean_elements(*elements, core);
    copy_identity(sgp4ecef::element_sources::identity_of(core), *identity);
    return 0;
}

// Returns NULL on bad arguments or when allocation fails. Unlike sgp4ecef_read_elements, the
// length is capped at 2147483647. Any non-zero check turns checking on. The caller owns the result
// and releases it with sgp4ecef_catalogue_free.
SGP4ECEF_API sgp4ecef_catalogue* SGP4ECEF_CALL sgp4ecef_read_catalogue(
    const char* text, std::int64_t length, std::int32_t format, std::int32_t check,
    sgp4ecef_catalogue_counts* counts) {
    if (length < 0 || length > 2147483647 || (length > 0 && text == nullptr) ||
        format < SGP4ECEF_FORMAT_AUTOMATIC || format > SGP4ECEF_FORMAT_KVN) {
        return nullptr;
    }
    namespace sources = sgp4ecef::element_sources;
    try {
        auto* catalogue = new sgp4ecef_catalogue;
        sources::CatalogueOptions options;
        options.format = kFormatOfCode[format];
        options.check = check != 0;
        const std::string_view view(text == nullptr ? "" : text, static_cast<std::size_t>(length));
        // The reading is stored in the heap object before any pointer is taken, so the pointers in
        // findings point into the catalogue's own vectors. Those vectors must not change
        // afterwards.
        catalogue->reading = sources::read_catalogue_entries(view, options);
        for (const sources::CatalogueFinding& finding : catalogue->reading.findings) {
            catalogue->findings.push_back(&finding);
            catalogue->finding_entry.push_back(-1);
        }
        // The reading's own findings come first with entry -1, then each entry's findings in entry
        // order. For example, with 2 reading findings, entry 0 with 1 and entry 1 with 3,
        // first_finding is {2, 3} and finding_entry is {-1, -1, 0, 1, 1, 1}.
        std::int32_t index = 0;
        for (const sources::CatalogueSet& set : catalogue->reading.sets) {
            catalogue->first_finding.push_back(static_cast<std::int32_t>(catalogue->findings.size()));
            for (const sources::CatalogueFinding& finding : set.findings) {
                catalogue->findings.push_back(&finding);
                catalogue->finding_entry.push_back(index);
            }
            ++index;
        }
        if (counts != nullptr) {
            counts->format = code_of(catalogue->reading.format);
            counts->entries = clamp_to_int32(catalogue->reading.sets.size());
            // This count covers both the reading's findings and those of every entry, matching the
            // index range of sgp4ecef_catalogue_finding_at.
            counts->findings = clamp_to_int32(catalogue->findings.size());
        }
        return catalogue;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_catalogue_entry_at(
    const sgp4ecef_catalogue* catalogue, std::int32_t index, sgp4ecef_catalogue_entry* entry) {
    if (catalogue == nullptr || entry == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= catalogue->reading.sets.size()) {
        return SGP4ECEF_REFUSED;
    }
    const sgp4ecef::element_sources::CatalogueSet& set =
        catalogue->reading.sets[static_cast<std::size_t>(index)];
    std::memset(entry, 0, sizeof *entry);
    sgp4ecef::copy_mean_elements(set.elements, entry->elements);
    copy_identity(set.identity, entry->identity);
    // These pointers borrow the catalogue's strings and stay valid until sgp4ecef_catalogue_free.
    entry->name = set.identity.name.c_str();
    entry->label = set.label.c_str();
    entry->line1 = set.line1.c_str();
    entry->line2 = set.line2.c_str();
    entry->line = clamp_to_int32(set.line);
    entry->record = clamp_to_int32(set.record);
    entry->line1_number = clamp_to_int32(set.line1_number);
    entry->line2_number = clamp_to_int32(set.line2_number);
    // first_finding and finding_count give the entry's run of indices for
    // sgp4ecef_catalogue_finding_at.
    entry->first_finding = catalogue->first_finding[static_cast<std::size_t>(index)];
    entry->finding_count = clamp_to_int32(set.findings.size());
    return 0;
}

// The index runs over all findings together; entry is -1 for a finding not tied to an entry. The
// text pointer borrows the catalogue's storage.
SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_catalogue_finding_at(
    const sgp4ecef_catalogue* catalogue, std::int32_t index, sgp4ecef_catalogue_finding* finding) {
    if (catalogue == nullptr || finding == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= catalogue->findings.size()) {
        return SGP4ECEF_REFUSED;
    }
    const sgp4ecef::element_sources::CatalogueFinding& found =
        *catalogue->findings[static_cast<std::size_t>(index)];
    std::memset(finding, 0, sizeof *finding);
    finding->code = static_cast<std::int32_t>(found.code);
    finding->skipped = found.skipped ? 1 : 0;
    finding->line = clamp_to_int32(found.line);
    finding->record = clamp_to_int32(found.record);
    finding->entry = catalogue->finding_entry[static_cast<std::size_t>(index)];
    finding->element_line = found.element_line;
    finding->column = found.column;
    finding->text = found.text.c_str();
    return 0;
}

// Deleting NULL does nothing, so freeing a failed read's result is harmless.
SGP4ECEF_API void SGP4ECEF_CALL sgp4ecef_catalogue_free(sgp4ecef_catalogue* catalogue) {
    delete catalogue;
}

// Returns 1 or 0 from the selection rule, or refuses when items is missing or any item is NULL. A
// NULL name is passed as an empty text.
SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_selects(const char* const* items,
                                                        std::int32_t count,
                                                        std::int64_t catalog_number,
                                                        const char* name) {
    if (count < 0 || (count > 0 && items == nullptr)) return SGP4ECEF_REFUSED;
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        if (items[i] == nullptr) return SGP4ECEF_REFUSED;
        list.emplace_back(items[i]);
    }
    return sgp4ecef::element_sources::selects(list, catalog_number, name == nullptr ? "" : name)
               ? 1
               : 0;
}

}  // extern "C"
