// The exported functions on element sources: one message from keyword and
// value texts, a whole text in any format, the format of a text.

#ifndef SGP4ECEF_BUILDING
#define SGP4ECEF_BUILDING 1
#endif
#include "sgp4ecef.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace

extern "C" {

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
        fields.push_back({keys[i], values[i] == nullptr ? "" : values[i], values[i] == nullptr});
    }
    const sgp4ecef::element_sources::OmmOutcome outcome =
        sgp4ecef::element_sources::read_omm_fields(fields);
    if (message != nullptr) copy_message(outcome.problem, message, static_cast<std::size_t>(message_size));
    if (!outcome.problem.empty()) {
        std::memset(elements, 0, sizeof *elements);
        return 1;
    }
    sgp4ecef::copy_mean_elements(outcome.elements, *elements);
    return 0;
}

SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_read_elements(
    const char* text, std::int64_t length, std::int32_t format, sgp4ecef_mean_elements* sets,
    std::int32_t capacity, sgp4ecef_source_finding* findings, std::int32_t findings_capacity,
    std::int32_t* findings_count) {
    if (length < 0 || (length > 0 && text == nullptr) || format < SGP4ECEF_FORMAT_AUTOMATIC ||
        format > SGP4ECEF_FORMAT_KVN || capacity < 0 || (capacity > 0 && sets == nullptr) ||
        findings_capacity < 0 || (findings_capacity > 0 && findings == nullptr)) {
        return SGP4ECEF_REFUSED;
    }
    const std::string_view view(text == nullptr ? "" : text, static_cast<std::size_t>(length));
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
        std::memset(&out, 0, sizeof out);
        out.line = clamp_to_int32(finding.line);
        out.record = clamp_to_int32(finding.record);
        copy_message(finding.message, out.message, sizeof out.message);
    }
    if (findings_count != nullptr) *findings_count = clamp_to_int32(reading.findings.size());
    return clamp_to_int32(reading.sets.size());
}

SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_detect_format(const char* text,
                                                              std::int64_t length) {
    if (length < 0 || (length > 0 && text == nullptr)) return SGP4ECEF_REFUSED;
    const std::string_view view(text == nullptr ? "" : text, static_cast<std::size_t>(length));
    return code_of(sgp4ecef::element_sources::detect_input_format(view));
}

}  // extern "C"
