// The exported reader of instants written as text: the one parser of the
// command line (text/instant_text.h), for the faces that are not C++.

#ifndef SGP4ECEF_BUILDING
#define SGP4ECEF_BUILDING 1
#endif
#include "sgp4ecef.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/instant_text.h"

namespace {

// The reason, cut to fit capacity with its NUL.
void write_reason(const std::string& text, char* reason, std::int32_t capacity) {
    if (reason == nullptr || capacity <= 0) {
        return;
    }
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(capacity) - 1);
    std::memcpy(reason, text.data(), length);
    reason[length] = '\0';
}

}  // namespace

extern "C" SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_instant_from_text(
    const char* text, int32_t length, int64_t* seconds, int32_t* nanoseconds, char* reason,
    int32_t capacity) {
    if ((text == nullptr && length > 0) || length < 0 || seconds == nullptr ||
        nanoseconds == nullptr || capacity < 0 || (reason == nullptr && capacity > 0)) {
        return SGP4ECEF_REFUSED;
    }
    const std::string_view view(text == nullptr ? "" : text, static_cast<std::size_t>(length));
    const sgp4ecef::ParsedSeconds parsed = sgp4ecef::parse_instant(view);
    write_reason(parsed.error, reason, capacity);
    if (!parsed.ok) {
        return SGP4ECEF_REFUSED;
    }
    *seconds = parsed.seconds;
    *nanoseconds = static_cast<int32_t>(parsed.nanoseconds);
    return SGP4ECEF_SUCCESS;
}
