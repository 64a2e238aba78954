#pragma once
// Doubles as fixed-point decimal text, exactly as C's "%.Nf" writes them in
// the C locale: the exact binary value rounded to N decimals, a halfway case
// to the even neighbour, "-" kept on negative values that round to zero
// ("-0.000000"). The one writer of every face's numbers: the console
// program's entries and the companion program's rows print the same text for
// the same number.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "text/exact_decimal_units.h"

namespace sgp4ecef {

// Longest text of one fixed number: sign, 309 integer digits, point, 9
// decimals.
inline constexpr std::size_t kFixedTextCapacity = 400;

// Writes "%.{decimals}f" of value at text (room for kFixedTextCapacity
// characters) and returns the end; decimals 0 to 9; any double, NaN and
// infinity as to_chars writes them.
char* write_fixed(char* text, double value, int decimals);

// The same, appended to a string.
void append_fixed(std::string& out, double value, int decimals);

namespace fixed_decimal_detail {

// "00" to "99": two digits at a time.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

template <int Decimals>
inline char* write_fixed_of(char* text, double value) {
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

}  // namespace fixed_decimal_detail

// write_fixed with six and nine decimals, inline: the numbers of every row.
inline char* write_fixed6(char* text, double value) {
    return fixed_decimal_detail::write_fixed_of<6>(text, value);
}
inline char* write_fixed9(char* text, double value) {
    return fixed_decimal_detail::write_fixed_of<9>(text, value);
}

}  // namespace sgp4ecef
