// Fixed-point decimal text of doubles: a fast path by one multiplication
// where it provably rounds as the exact value does, exact integer rounding on
// the double's bits otherwise.

#include "text/fixed_decimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "text/exact_decimal_units.h"

namespace sgp4ecef {

namespace {

// "00" to "99": two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

template <int Decimals>
char* write_fixed_of(char* text, double value) {
    constexpr std::uint64_t kScale = kDecimalPowersOfTen[Decimals];
    constexpr double kLimit = 1.0e18 / static_cast<double>(kScale);  // units below 10^18
    const double magnitude = std::fabs(value);
    if (!(magnitude < kLimit)) {
        return std::to_chars(text, text + kFixedTextCapacity, value, std::chars_format::fixed,
                             Decimals)
            .ptr;
    }
    // Units by one multiplication when that is provably the exact rounding:
    // the product is within half an ulp (at most p * 2^-53) of the exact
    // value, so unless its fraction lies within p * 2^-52 of one half, the
    // exact value rounds to the same integer. Otherwise, and for products of
    // 2^52 and more, the rounding is done exactly in integers.
    std::uint64_t units = 0;
    const double product = magnitude * static_cast<double>(kScale);
    bool rounded = false;
    if (product < 0x1p52) {
        const auto whole = static_cast<std::uint64_t>(product);       // floor: product >= 0
        const double fraction = product - static_cast<double>(whole);  // exact
        if (std::fabs(fraction - 0.5) > product * 0x1p-52) {
            units = whole + (fraction > 0.5 ? 1u : 0u);
            rounded = true;
        }
    }
    if (!rounded) {
        units = exact_decimal_units(magnitude, Decimals);
    }

    // Digits from the right, two at a time, straight into place.
    std::uint64_t integer = units / kScale;
    std::uint64_t fraction = units % kScale;
    std::size_t integer_digits = 1;
    for (std::uint64_t bound = 10; integer >= bound && integer_digits < 19; bound *= 10) {
        ++integer_digits;
    }
    const bool negative = std::signbit(value);  // "%f" keeps the sign of values that round to zero
    char* const end = text + (negative ? 1 : 0) + integer_digits + 1 + Decimals;
    char* p = end;
    for (int i = 0; i < Decimals / 2; ++i) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (fraction % 100u), 2);
        fraction /= 100u;
    }
    if (Decimals % 2 != 0) {
        *--p = static_cast<char>('0' + fraction);
    }
    *--p = '.';
    while (integer >= 100u) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (integer % 100u), 2);
        integer /= 100u;
    }
    if (integer >= 10u) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * integer, 2);
    } else {
        *--p = static_cast<char>('0' + integer);
    }
    if (negative) {
        *--p = '-';
    }
    return end;
}

}  // namespace

char* write_fixed(char* text, double value, int decimals) {
    switch (decimals) {
        case 6:
            return write_fixed_of<6>(text, value);
        case 9:
            return write_fixed_of<9>(text, value);
        default:
            break;
    }
    // Other precisions: the same exact rounding without the fast path.
    if (!(std::fabs(value) < 1.0e18 / static_cast<double>(kDecimalPowersOfTen[decimals]))) {
        return std::to_chars(text, text + kFixedTextCapacity, value, std::chars_format::fixed,
                             decimals)
            .ptr;
    }
    const std::uint64_t units = exact_decimal_units(std::fabs(value), decimals);
    char* cursor = text;
    if (std::signbit(value)) {
        *cursor++ = '-';
    }
    cursor = std::to_chars(cursor, text + kFixedTextCapacity, units / kDecimalPowersOfTen[decimals]).ptr;
    if (decimals > 0) {
        *cursor++ = '.';
        std::uint64_t fraction = units % kDecimalPowersOfTen[decimals];
        for (int digit = decimals - 1; digit >= 0; --digit) {
            cursor[digit] = static_cast<char>('0' + fraction % 10u);
            fraction /= 10u;
        }
        cursor += decimals;
    }
    return cursor;
}

void append_fixed(std::string& out, double value, int decimals) {
    char text[kFixedTextCapacity];
    out.append(text, static_cast<std::size_t>(write_fixed(text, value, decimals) - text));
}

}  // namespace sgp4ecef
