#include "cli/run_request.h"

#include <exception>

#include "cli/option_parser.h"
#include "propagation/propagator.h"

namespace sgp4ecef {

namespace {

// White space as the C locale classifies it; fixed so that the conversion
// does not change with the process locale.
bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::int32_t decimal_to_int32(std::string_view text) {
    // The magnitude is accumulated in 64 bits and held at a cap just past the
    // 32-bit range, so arbitrarily long digit strings cannot overflow.
    constexpr std::int64_t kMagnitudeCap = std::int64_t{1} << 32;
    std::size_t i = 0;
    while (i < text.size() && is_c_space(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kMagnitudeCap) {
            magnitude = kMagnitudeCap;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

bool parse_run_request(int argc, const char* const* argv, RunRequest& request) {
    OptionParser parser;
    parser.add_option("a", "aa");
    parser.add_option("b", "bb");
    parser.add_option("t", "tt");
    parser.add_option("p", "pp");
    parser.add_option("c", "cc");
    try {
        parser.parse(argc, argv);
    } catch (const std::exception&) {
        // A malformed command line is rejected silently; the text is not shown.
        return false;
    }

    if (!parser.has_value("aa")) {
        return false;
    }
    request.line1 = parser.get_value("aa");
    if (!parser.has_value("bb")) {
        return false;
    }
    request.line2 = parser.get_value("bb");
    if (!parser.has_value("tt")) {
        return false;
    }
    const std::int32_t start = decimal_to_int32(parser.get_value("tt"));
    if (request.line1.size() != kElementLineLength ||
        request.line2.size() != kElementLineLength || start <= 0) {
        return false;
    }
    request.start_time = start;

    if (!parser.has_value("pp")) {
        request.step = 0;  // one instant; any -c is ignored
        return true;
    }
    request.step = decimal_to_int32(parser.get_value("pp"));
    if (request.step < 1) {
        return false;
    }
    if (!parser.has_value("cc")) {
        return false;
    }
    request.count = decimal_to_int32(parser.get_value("cc"));
    return request.count >= 1;
}

std::int64_t series_instant(const RunRequest& request, std::int32_t index) {
    return request.start_time + std::int64_t{index} * std::int64_t{request.step};
}

}  // namespace sgp4ecef
