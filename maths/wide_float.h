#pragma once
// Binary floating-point numbers with a 256-bit significand, for the last
// level of the correctly rounded layer: slow (tens of nanoseconds an
// operation) but with an error bound per operation that makes the bound of
// a whole evaluation a matter of counting.
//
// A Wide is (-1)^negative x 0.M x 2^exponent, M the integer of the four
// words m[0] (most significant) .. m[3], with the top bit of m[0] set, so
// that 2^(exponent-1) <= |value| < 2^exponent; zero has M = 0. Every
// operation truncates its exact result toward zero, and its error bound is
// stated beside it: with the unit u = 2^-255 (a truncation to 256 bits
// loses less than one unit in the last place, which is below 2^-255 of a
// number whose top bit is set), products and quotients are within u (or
// 2u) of their exact value, relatively; sums within u of theirs plus an
// alignment error below 2^-318 of the larger operand.

#include <cstdint>

namespace sgp4ecef::maths::detail {

struct Wide {
    std::uint64_t m[4];
    int exponent;
    bool negative;
};

// Exact conversions.
Wide wide_from_double(double x);  // any finite x, subnormals included
Wide wide_from_integer(std::uint64_t n);
Wide wide_from_words(const unsigned long long (&words)[4], int exponent);  // a positive table constant

inline bool wide_is_zero(const Wide& a) { return (a.m[0] | a.m[1] | a.m[2] | a.m[3]) == 0; }
inline Wide wide_negate(Wide a) {
    a.negative = !a.negative;
    return a;
}
// a 2^k, exact.
inline Wide wide_scale(Wide a, int k) {
    a.exponent += k;
    return a;
}

// a b: relative error below 2^-255.
Wide wide_multiply(const Wide& a, const Wide& b);
// a + b: error below 2^-255 |a + b| + 2^-318 max(|a|, |b|).
Wide wide_add(const Wide& a, const Wide& b);
// a / d for an integer 1 <= d < 2^64: relative error below 2^-254.
Wide wide_divide(const Wide& a, std::uint64_t d);
// 1 / d for a nonzero d: relative error below 2^-253.
Wide wide_reciprocal(const Wide& d);

// The double nearest to a (ties to even), subnormals, overflow and
// underflow included, for an `a` whose relative error is below 2^-k
// (53 < k < 300): `sure` is false when a lies so close to a midpoint between
// two doubles (within 2^(53-k) units in the last place) that the exact value
// might be on the other side.
struct WideRounded {
    double value;
    bool sure;
};
WideRounded wide_round(const Wide& a, int k);

}  // namespace sgp4ecef::maths::detail
