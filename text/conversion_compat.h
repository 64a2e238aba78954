// Doubles to and from text, and bit casts, where the C++ library lacks them.
//
// The code calls sgp4ecef::compat::from_chars, to_chars and bit_cast. On
// every native build these are std::from_chars, std::to_chars and
// std::bit_cast themselves. The WebAssembly build's C++ library (libc++ 13
// of Debian's emscripten) has the integer conversions only: there the
// floating-point ones are the replacements below, which keep the standard
// functions' contract, exactly:
//
//   from_chars  correctly rounded (the C library's strtod, which musl
//               computes exactly, in the "C" form whatever the locale: musl
//               has no other decimal point); no leading blank or '+'; the
//               general form reads no "0x" prefix and the hex form takes
//               none; a result that overflows, or underflows to zero, is
//               result_out_of_range with the value left untouched
//   to_chars    the fixed form with a precision: "%.*f", correctly rounded
//               (musl prints the exact binary value's digits), "inf", "nan"
//               and their '-' as the standard writes them
//   bit_cast    the compiler's own __builtin_bit_cast
//
// The replacements are compiled on native builds too, where a test compares
// them with the standard functions (tests/conversion_compat_test.cpp).
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if !defined(__EMSCRIPTEN__)
#include <bit>
#endif

namespace sgp4ecef::compat {

namespace replacement {

inline bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Decimal text of at most 19 significant digits whose value is m * 10^e with
// m < 2^53 and |e| <= 22: m and 10^|e| are exact doubles, so one
// multiplication or division rounds the exact value correctly. Returns the
// end of the number, or nullptr when the text needs the general path.
inline const char* exact_short_decimal(const char* body, const char* last, double& magnitude) {
    constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t mantissa = 0;
    int digits = 0;
    int exponent = 0;
    const char* p = body;
    bool any = false;
    for (; p < last && *p >= '0' && *p <= '9'; ++p, any = true) {
        if (mantissa == 0 && *p == '0') continue;  // leading zeros
        if (++digits > 19) return nullptr;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    if (p < last && *p == '.') {
        for (++p; p < last && *p >= '0' && *p <= '9'; ++p, any = true) {
            --exponent;
            if (mantissa == 0 && *p == '0') continue;
            if (++digits > 19) return nullptr;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
        }
    }
    if (!any) return nullptr;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool negative = false;
        if (q < last && (*q == '+' || *q == '-')) negative = *q++ == '-';
        if (q < last && *q >= '0' && *q <= '9') {
            int written = 0;
            for (; q < last && *q >= '0' && *q <= '9'; ++q) {
                if (written > 10000) return nullptr;
                written = written * 10 + (*q - '0');
            }
            exponent += negative ? -written : written;
            p = q;
        }  // else "1e" is 1 followed by text, as the standard reads it
    }
    if (mantissa > (std::uint64_t{1} << 53) || exponent < -22 || exponent > 22) {
        return mantissa == 0 ? (magnitude = 0.0, p) : nullptr;
    }
    const double m = static_cast<double>(mantissa);
    magnitude = exponent < 0 ? m / kPowers[-exponent] : m * kPowers[exponent];
    return p;
}

// std::from_chars for a double in the general or hex form.
inline std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                         std::chars_format format = std::chars_format::general) {
    const std::from_chars_result refused{first, std::errc::invalid_argument};
    const char* body = first;
    if (body < last && *body == '-') ++body;
    // strtod would skip blanks and take a '+': the standard form takes neither.
    if (body == last || is_blank(*body) || *body == '+' || *body == '-') return refused;
    if (format == std::chars_format::general &&
        !(last - body >= 2 && body[0] == '0' && lower(body[1]) == 'x')) {
        double magnitude = 0.0;
        if (const char* end = exact_short_decimal(body, last, magnitude)) {
            value = body != first ? -magnitude : magnitude;
            return {end, std::errc{}};
        }
    }
    const bool hex = format == std::chars_format::hex && lower(*body) != 'i' && lower(*body) != 'n';
    std::string text(first, body);  // the sign
    std::size_t prefix = 0;
    if (hex) {
        text += "0x";  // strtod's hex form wants it; from_chars' does not
        prefix = 2;
    }
    text.append(body, last);
    if (!hex && last - body >= 2 && body[0] == '0' && lower(body[1]) == 'x') {
        text.resize(static_cast<std::size_t>(body - first) + 1);  // "0x..." reads as 0
    }
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    const std::size_t consumed = static_cast<std::size_t>(end - text.c_str());
    if (consumed <= static_cast<std::size_t>(body - first) + prefix) return refused;
    const char* stop = first + (consumed - prefix);
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0.0)) {
        return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc{}};
}

// std::to_chars for a double in the fixed form with a precision.
inline std::to_chars_result to_chars(char* first, char* last, double value,
                                     std::chars_format format, int precision) {
    (void)format;  // the project writes the fixed form only
    const int length = std::snprintf(nullptr, 0, "%.*f", precision, value);
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", precision, value);
    std::memcpy(first, text.data(), static_cast<std::size_t>(length));
    return {first + length, std::errc{}};
}

}  // namespace replacement

#if defined(__EMSCRIPTEN__)
using std::from_chars;  // the integer forms
using std::to_chars;
using replacement::from_chars;
using replacement::to_chars;

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}
#else
using std::bit_cast;
using std::from_chars;
using std::to_chars;
#endif

}  // namespace sgp4ecef::compat
