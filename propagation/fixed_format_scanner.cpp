// Locale-independent fixed-format scanning of the element lines.

#include "propagation/fixed_format_scanner.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "text/conversion_compat.h"

namespace sgp4ecef {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the longest prefix of `text` (at most `limit` characters) that
// matches `word` case-insensitively.
int matching_prefix(const char* text, int limit, const char* word) {
    int n = 0;
    while (n < limit && word[n] != '\0' && text[n] != '\0' && lower(text[n]) == word[n]) {
        ++n;
    }
    return n;
}

// Length of the floating-point text at the start of `s` (no sign), reading at
// most `limit` characters; 0 when the longest readable prefix is not a
// complete number (as "1e", ".", "0x" or "in"), which is a matching failure.
int float_body_length(const char* s, int limit) {
    if (limit <= 0) {
        return 0;
    }
    const char first = lower(s[0]);
    if (first == 'i') {
        // "inf" or "infinity"; a started but unfinished "infinity" fails.
        const int n = matching_prefix(s, limit, "infinity");
        return (n == 3 || n == 8) ? n : 0;
    }
    if (first == 'n') {
        return matching_prefix(s, limit, "nan") == 3 ? 3 : 0;
    }
    int n = 0;
    bool hex = false;
    if (limit >= 2 && s[0] == '0' && lower(s[1]) == 'x') {
        hex = true;
        n = 2;
    }
    auto digit = [&](char c) { return hex ? is_hex_digit(c) : is_digit(c); };
    int digits = 0;
    while (n < limit && digit(s[n])) {
        ++n;
        ++digits;
    }
    if (n < limit && s[n] == '.') {
        ++n;
        while (n < limit && digit(s[n])) {
            ++n;
            ++digits;
        }
    }
    if (digits == 0) {
        // "0x" alone reads as far as the x and is incomplete, as is ".".
        return 0;
    }
    const char exponent_mark = hex ? 'p' : 'e';
    if (n < limit && lower(s[n]) == exponent_mark) {
        int m = n + 1;
        if (m < limit && (s[m] == '+' || s[m] == '-')) {
            ++m;
        }
        int exponent_digits = 0;
        while (m < limit && is_digit(s[m])) {
            ++m;
            ++exponent_digits;
        }
        // The exponent mark was read, so without digits the text is
        // incomplete and the conversion fails.
        if (exponent_digits == 0) {
            return 0;
        }
        n = m;
    }
    return n;
}

// Length (0 or 1) of an optional sign at the start of a field of `width`.
int optional_sign(const char* s, int width, bool& negative) {
    if (width > 0 && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        return 1;
    }
    return 0;
}

}  // namespace

void FixedFormatScanner::skip_space() {
    while (is_space(*cursor_)) {
        ++cursor_;
    }
}

bool FixedFormatScanner::integer(int width, std::int64_t& value) {
    if (failed_) return false;
    skip_space();
    const char* s = cursor_;
    bool negative = false;
    int n = optional_sign(s, width, negative);
    const int digits_start = n;
    std::int64_t magnitude = 0;
    while (n < width && is_digit(s[n])) {
        // Widths here are at most 6 digits: no overflow.
        magnitude = magnitude * 10 + (s[n] - '0');
        ++n;
    }
    if (n == digits_start) {
        failed_ = true;
        return false;
    }
    value = negative ? -magnitude : magnitude;
    cursor_ = s + n;
    return true;
}

bool FixedFormatScanner::word(int width, char* destination) {
    if (failed_) return false;
    skip_space();
    int n = 0;
    while (n < width && cursor_[n] != '\0' && !is_space(cursor_[n])) {
        ++n;
    }
    if (n == 0) {
        failed_ = true;
        return false;
    }
    std::memcpy(destination, cursor_, static_cast<std::size_t>(n));
    destination[n] = '\0';
    cursor_ += n;
    return true;
}

bool FixedFormatScanner::character(char& value) {
    if (failed_ || *cursor_ == '\0') {
        failed_ = true;
        return false;
    }
    value = *cursor_++;
    return true;
}

bool FixedFormatScanner::real(int width, double& value) {
    if (failed_) return false;
    skip_space();
    const char* s = cursor_;
    bool negative = false;
    int n = optional_sign(s, width, negative);
    const int body = float_body_length(s + n, width - n);
    if (body == 0) {
        failed_ = true;
        return false;
    }
    const char* first = s + n;
    const char* last = first + body;
    double parsed = 0.0;
    std::from_chars_result result{};
    if (body >= 2 && first[0] == '0' && lower(first[1]) == 'x') {
        result = compat::from_chars(first + 2, last, parsed, std::chars_format::hex);
    } else {
        result = compat::from_chars(first, last, parsed, std::chars_format::general);
    }
    // Out of range: the C library gives ±HUGE_VAL for overflow and the
    // correctly rounded tiny value or zero for underflow.
    if (result.ec == std::errc::result_out_of_range) {
        parsed = 0.0;
        // Decide by the exponent's sign whether it overflowed.
        const char* mark = first;
        while (mark < last && lower(*mark) != 'e' && lower(*mark) != 'p') ++mark;
        const bool big = mark < last && mark[1] != '-';
        if (big) parsed = std::numeric_limits<double>::infinity();
    }
    value = negative ? -parsed : parsed;
    cursor_ = last;
    return true;
}

}  // namespace sgp4ecef
