#pragma once
// A double rounded to a number of decimals exactly, as printf's "%.Nf" rounds
// it in the default rounding mode: the exact binary value, to the nearest
// unit of 10^-decimals, a halfway case to the even neighbour. Integer
// arithmetic on the double's own bits, no floating-point operation at all.
// The rounding of text/fixed_decimal.h.

#include <cstdint>

#include "text/conversion_compat.h"

namespace sgp4ecef {

// 10^0 .. 10^19, every power of ten of 64 bits.
inline constexpr std::uint64_t kDecimalPowersOfTen[20] = {
    1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u, 1000000000u,
    10000000000u, 100000000000u, 1000000000000u, 10000000000000u, 100000000000000u,
    1000000000000000u, 10000000000000000u, 100000000000000000u, 1000000000000000000u,
    10000000000000000000u};

// value     finite, with |value| * 10^decimals below 2^63
// decimals  0 to 9
// returns |value| in units of 10^-decimals, rounded; the sign is the
// caller's to write (a negative value that rounds to 0 keeps its '-')
inline std::uint64_t exact_decimal_units(double value, int decimals) {
    __extension__ typedef unsigned __int128 Wide;  // the compilers built with have it
    const std::uint64_t bits = compat::bit_cast<std::uint64_t>(value);
    const int biased_exponent = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;  // |value| = mantissa * 2^exponent
    if (biased_exponent != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased_exponent - 1075;
    }
    const Wide scaled = static_cast<Wide>(mantissa) * kDecimalPowersOfTen[decimals];  // below 2^83
    if (exponent >= 0) {
        return static_cast<std::uint64_t>(scaled << exponent);
    }
    if (exponent <= -120) {
        return 0;  // below 2^-119 * 2^83: rounds to 0
    }
    const int shift = -exponent;
    Wide quotient = scaled >> shift;
    const Wide remainder = scaled - (quotient << shift);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1u) != 0)) {
        quotient = quotient + 1u;
    }
    return static_cast<std::uint64_t>(quotient);
}

}  // namespace sgp4ecef
