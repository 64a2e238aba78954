// strtod for the JSON reader of the WebAssembly build: the same correctly
// rounded result as the C library's, by one exact multiplication or
// division where the decimal allows it (text/conversion_compat.h), else the
// C library's own strtod.
#include "wasm/fast_strtod.h"

#include <cstdlib>
#include <cstring>

#include "text/conversion_compat.h"

extern "C" double sgp4ecef_wasm_strtod(const char* text, char** end) {
    const char* body = text;
    if (*body == '-') ++body;
    if (*body >= '0' && *body <= '9') {
        double magnitude = 0.0;
        const char* last = body + std::strlen(body);
        if (const char* stop = sgp4ecef::compat::replacement::exact_short_decimal(body, last, magnitude)) {
            if (end != nullptr) *end = const_cast<char*>(stop);
            return body != text ? -magnitude : magnitude;
        }
    }
    return std::strtod(text, end);
}
