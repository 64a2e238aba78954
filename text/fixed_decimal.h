#pragma once
// Doubles as fixed-point decimal text, exactly as C's "%.Nf" writes them in
// the C locale: the exact binary value rounded to N decimals, a halfway case
// to the even neighbour, "-" kept on negative values that round to zero
// ("-0.000000"). The one writer of every face's numbers: the console
// program's entries and the companion program's rows print the same text for
// the same number.

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "text/conversion_compat.h"
#include "text/exact_decimal_units.h"

namespace sgp4ecef {

// Longest text of one fixed number: sign, 309 integer digits, point, 9
// decimals.
inline constexpr std::size_t kFixedTextCapacity = 400;

// Writes "%.{decimals}f" of value at text (room for kFixedTextCapacity
// characters) and returns the end; decimals 0 to 9; any double, NaN and
// infinity as to_chars writes them. With 6 and 9 decimals the bytes after
// the end may be overwritten as scratch, never beyond text + 17 or the end,
// whichever is farther.
char* write_fixed(char* text, double value, int decimals);

// The same, appended to a string.
void append_fixed(std::string& out, double value, int decimals);

namespace fixed_decimal_detail {

// "00" to "99": two digits at a time.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Decimal digits of n, at least 1. bit_width * 1233 / 4096 is floor(log10)
// of the largest number of that width or one less (1233 / 4096 is log10(2)
// from above, close enough for 64 bits); the table settles which. n | 1 has
// the digits of n (n + 1 gains one only for n = 10^k - 1, which is odd).
inline int decimal_digits(std::uint64_t n) {
    const std::uint64_t odd = n | 1u;
    const int guess = (std::bit_width(odd) * 1233) >> 12;
    return guess + 1 - (odd < kDecimalPowersOfTen[guess] ? 1 : 0);
}

// The eight decimal digits of v < 10^8, one per byte, the most significant
// in the lowest byte (first in memory on a little-endian machine), by
// splitting in lanes of one 64-bit word: two lanes of four digits, four of
// two, eight of one. Each split divides every lane at once by multiplying
// with a reciprocal that is exact for the lane's range (x * 5243 >> 19 is
// x / 100 for x < 43 699; x * 103 >> 10 is x / 10 for x < 179) and keeps the
// lanes apart by a mask; no lane's product reaches the next lane.
inline std::uint64_t eight_digit_lanes(std::uint32_t v) {
    const std::uint64_t upper = v / 10000u;
    const std::uint64_t lower = v % 10000u;
    std::uint64_t x = upper | (lower << 32);                                // 0000abcd 0000efgh
    const std::uint64_t hundreds = ((x * 5243u) >> 19) & 0x0000007F0000007Fu;
    x = hundreds | ((x - hundreds * 100u) << 16);                           // ab cd ef gh
    const std::uint64_t tens = ((x * 103u) >> 10) & 0x000F000F000F000Fu;
    return tens | ((x - tens * 10u) << 8);                                  // a b c d e f g h
}

// The sixteen decimal digits of units < 10^16, one per byte (0 to 9), the
// most significant in the lowest byte of `first`.
struct SixteenDigits {
    std::uint64_t first;   // digits 1 to 8
    std::uint64_t second;  // digits 9 to 16
};

inline SixteenDigits sixteen_digits_in_lanes(std::uint64_t units) {
    return {eight_digit_lanes(static_cast<std::uint32_t>(units / 100000000u)),
            eight_digit_lanes(static_cast<std::uint32_t>(units % 100000000u))};
}

#if defined(__SSE2__) && defined(__x86_64__)
// The same in SSE2 (every x86-64 processor has it): both halves at once,
// four digits of each in 32-bit lanes by one multiply, then each group of
// four spread over four 16-bit lanes and divided by 1000, 100, 10 and 1 at
// once: x * 4 * c >> 16, then * 2^k >> 16, with c / 2^(16 + 16 - k) just
// above 10^-n (8389 / 2^23, 5243 / 2^19, 13108 / 2^17, 2^15 / 2^15), exact
// for x < 10^4; a lane less ten times the lane before it is its digit.
inline SixteenDigits sixteen_digits_sse2(std::uint64_t units) {
    const __m128i halves = _mm_set_epi64x(static_cast<long long>(units % 100000000u),
                                          static_cast<long long>(units / 100000000u));
    // x * 0xd1b71759 >> 45 is x / 10^4 for x < 2^32.
    const __m128i upper = _mm_srli_epi64(
        _mm_mul_epu32(halves, _mm_set1_epi32(static_cast<int>(0xd1b71759u))), 45);
    const __m128i lower = _mm_sub_epi32(halves, _mm_mul_epu32(upper, _mm_set1_epi32(10000)));
    const __m128i quotients = _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768);
    const __m128i shifts = _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, -32768, 1 << 7, 1 << 11,
                                          1 << 13, -32768);
    const auto digits_of = [&](__m128i groups) {  // 16-bit lanes abcd, efgh: their 8 digits
        const __m128i times_four = _mm_slli_epi64(groups, 2);
        const __m128i doubled = _mm_unpacklo_epi16(times_four, times_four);
        const __m128i spread = _mm_unpacklo_epi32(doubled, doubled);  // abcd x4, efgh x4
        const __m128i prefixes = _mm_mulhi_epu16(_mm_mulhi_epu16(spread, quotients), shifts);
        return _mm_sub_epi16(prefixes,
                             _mm_slli_epi64(_mm_mullo_epi16(prefixes, _mm_set1_epi16(10)), 16));
    };
    const __m128i digits = _mm_packus_epi16(digits_of(_mm_unpacklo_epi16(upper, lower)),
                                            digits_of(_mm_unpackhi_epi16(upper, lower)));
    return {static_cast<std::uint64_t>(_mm_cvtsi128_si64(digits)),
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(digits, digits)))};
}
#endif

[[gnu::always_inline]] inline SixteenDigits sixteen_digits(std::uint64_t units) {
#if defined(__SSE2__) && defined(__x86_64__)
    return sixteen_digits_sse2(units);
#else
    return sixteen_digits_in_lanes(units);
#endif
}

// Units below this take the sixteen-digit path of write_fixed_of.
inline constexpr std::uint64_t kSixteenDigitUnits = kDecimalPowersOfTen[16];

// The text of units < 10^16 of 10^-Decimals (a little-endian machine): the
// sixteen digits, zeros in front, made and placed in registers without a
// branch. The integer part is the last 16 - Decimals of them without the
// leading zeros (at least one stays), then the point and the decimals. The
// integer part is stored as a 16-byte block whatever its length: the bytes
// after it are overwritten by the point and the decimals or left as scratch,
// at most 17 bytes from text.
template <int Decimals>
[[gnu::always_inline]] inline char* write_sixteen_digit_units(char* text, std::uint64_t units,
                                                             bool negative) {
    __extension__ typedef unsigned __int128 Wide;  // the compilers built with have it
    constexpr int kIntegerPlaces = 16 - Decimals;
    const SixteenDigits digits = sixteen_digits(units);
    // Leading zero digits are the zero bytes at the low end.
    const int zero_digits = digits.first != 0 ? std::countr_zero(digits.first) / 8
                                              : 8 + std::countr_zero(digits.second) / 8;
    const int skipped = std::min(zero_digits, kIntegerPlaces - 1);
    constexpr std::uint64_t kZeros = 0x3030303030303030u;  // '0' in every byte
    const Wide ascii =
        (static_cast<Wide>(digits.second | kZeros) << 64) | (digits.first | kZeros);

    *text = '-';
    char* p = text + (negative ? 1 : 0);
    const Wide integer = ascii >> (8 * skipped);
    const auto integer_first = static_cast<std::uint64_t>(integer);
    const auto integer_second = static_cast<std::uint64_t>(integer >> 64);
    std::memcpy(p, &integer_first, 8);
    std::memcpy(p + 8, &integer_second, 8);
    p += kIntegerPlaces - skipped;
    *p++ = '.';
    const Wide decimals = ascii >> (8 * kIntegerPlaces);
    const auto decimals_first = static_cast<std::uint64_t>(decimals);
    if constexpr (Decimals <= 8) {
        std::memcpy(p, &decimals_first, Decimals);
    } else {
        const auto decimals_second = static_cast<std::uint64_t>(decimals >> 64);
        std::memcpy(p, &decimals_first, 8);
        std::memcpy(p + 8, &decimals_second, Decimals - 8);
    }
    return p + Decimals;
}

template <int Decimals>
[[gnu::always_inline]] inline char* write_fixed_of(char* text, double value) {
    constexpr std::uint64_t kScale = kDecimalPowersOfTen[Decimals];
    constexpr double kLimit = 1.0e18 / static_cast<double>(kScale);  // units below 10^18
    const double magnitude = std::fabs(value);
    if (!(magnitude < kLimit)) {
        return compat::to_chars(text, text + kFixedTextCapacity, value, std::chars_format::fixed,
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
        // Signed conversions (one instruction each; unsigned ones take several
        // on x86-64), exact below 2^52.
        const auto whole = static_cast<std::int64_t>(product);        // floor: product >= 0
        const double fraction = product - static_cast<double>(whole);  // exact
        if (std::fabs(fraction - 0.5) > product * 0x1p-52) {
            units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1u : 0u);
            rounded = true;
        }
    }
    if (!rounded) {
        units = exact_decimal_units(magnitude, Decimals);
    }
    const bool negative = std::signbit(value);  // "%f" keeps the sign of values that round to zero

    if constexpr (std::endian::native == std::endian::little) {
        if (units < kSixteenDigitUnits) {  // every number of a row
            return write_sixteen_digit_units<Decimals>(text, units, negative);
        }
    }

    // Digits from the right, two at a time, straight into place.
    std::uint64_t integer = units / kScale;
    std::uint64_t fraction = units % kScale;
    const auto integer_digits = static_cast<std::size_t>(decimal_digits(integer));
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
[[gnu::always_inline]] inline char* write_fixed6(char* text, double value) {
    return fixed_decimal_detail::write_fixed_of<6>(text, value);
}
[[gnu::always_inline]] inline char* write_fixed9(char* text, double value) {
    return fixed_decimal_detail::write_fixed_of<9>(text, value);
}

}  // namespace sgp4ecef
