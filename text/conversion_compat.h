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

// std::from_chars for a double in the general or hex form.
inline std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                         std::chars_format format = std::chars_format::general) {
    const std::from_chars_result refused{first, std::errc::invalid_argument};
    const char* body = first;
    if (body < last && *body == '-') ++body;
    // strtod would skip blanks and take a '+': the standard form takes neither.
    if (body == last || is_blank(*body) || *body == '+' || *body == '-') return refused;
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
