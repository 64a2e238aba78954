// Correctly rounded sine and cosine.
//
// Fast path, for a finite x:
//   1. Reduction to x = k pi/2 + r, |r| <= pi/4 (a little more after the
//      rounding of k): for |x| < 2^20 by Cody and Waite with pi/2 in three
//      parts of 33 bits (each k * part exact) and a fourth, r as a
//      double-double to about 2^-104 relative (2^-30 <= |r|: the nearest
//      double to a multiple of pi/2 below 2^20 is much further away than
//      that, and a closer r takes the accurate path); beyond, Payne-Hanek.
//   2. r = a + d with a = i/128 from a table of sin a and cos a in
//      double-double, |d| <= 2^-8: sin(a + d) = sin a + cos a d +
//      (sin a (cos d - 1) + cos a (sin d - d)), the first two in
//      double-double, the brackets by short polynomials in d (terms to d^7)
//      whose rounding errors are below 2^-67 of the result.
//   3. Ziv's test with a bound of 2^-64; if it fails (about one argument in
//      a thousand), the accurate path of accurate_paths.cpp.

#include <cmath>

#include "maths/accurate_paths.h"
#include "maths/correctly_rounded.h"
#include "maths/tables.h"

namespace sgp4ecef::maths {

namespace {

using detail::DoubleDouble;
namespace t = tables;

// Relative error bound of the fast path, doubled (rounds_surely): the
// analysis gives about 2^-67; MPFR tests measure below 2^-67.5.
constexpr double kFastBound = 0x1p-64;

struct Quadrant {
    int q;           // x = r + q pi/2 (mod 2 pi), for x >= 0
    DoubleDouble r;  // |r| <= pi/4 + 2^-40, to 2^-100 relative
};

// Reduction of a finite ax >= 0; false when r is too close to 0 for the
// fast path's error bound.
bool reduce(double ax, Quadrant& out) {
    if (ax <= 0x1.921fb54442d18p-1) {
        out = {0, {ax, 0.0}};
        return true;
    }
    if (ax < 0x1p20) {
        // k = nearest integer to ax 2/pi (the magic constant keeps the
        // integer in the low bits of the sum).
        const double shifted = ax * t::kTwoOverPi + 0x1.8p52;
        const double k = shifted - 0x1.8p52;
        const int q = static_cast<int>(detail::bits_of(shifted) & 3);
        // ax - k C1 is exact (k C1 exact, Sterbenz); k C2, k C3 are exact.
        const double t1 = ax - k * t::kHalfPi1;
        const DoubleDouble s1 = detail::two_sum(t1, -(k * t::kHalfPi2));
        const DoubleDouble s2 = detail::two_sum(s1.hi, -(k * t::kHalfPi3));
        const double lo = (s1.lo + s2.lo) - k * t::kHalfPi4;
        const DoubleDouble r = detail::fast_two_sum(s2.hi, lo);
        if (std::fabs(r.hi) < 0x1p-30) {
            return false;
        }
        out = {q, r};
        return true;
    }
    const detail::Reduced red = detail::reduce_payne_hanek(ax);
    out = {red.quadrant, red.r};
    return true;
}

// sin r and cos r to about 2^-68, as unnormalised double-doubles.
DoubleDouble sin_kernel(DoubleDouble r) {
    const double scaled = r.hi * 128.0;
    const int i = static_cast<int>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
    const int index = i < 0 ? -i : i;
    const double sign = i < 0 ? -1.0 : 1.0;
    const double sh = sign * t::kSinCos[index][0];
    const double sl = sign * t::kSinCos[index][1];
    const double ch = t::kSinCos[index][2];
    const double cl = t::kSinCos[index][3];
    const double d = r.hi - i * 0x1p-7;  // exact
    const double d2 = d * d;
    // sin d - d and cos d - 1 (Taylor; the omitted terms are below 2^-79)...
    const double ps = d * d2 * (-0x1.5555555555555p-3 + d2 * (0x1.1111111111111p-7 + d2 * -0x1.a01a01a01a01ap-13));
    // ... with d + r.lo for d: cos(d + l) - 1 = (cos d - 1) - l sin d.
    const double pc = d2 * (-0.5 + d2 * (0x1.5555555555555p-5 + d2 * -0x1.6c16c16c16c17p-10)) - d * r.lo;
    const DoubleDouble m = detail::two_product(ch, d);
    const DoubleDouble s = detail::fast_two_sum(sh, m.hi);
    const double small = (sh * pc + ch * ps) + (((cl * d + ch * r.lo) + sl) + m.lo);
    return {s.hi, s.lo + small};
}

DoubleDouble cos_kernel(DoubleDouble r) {
    const double scaled = r.hi * 128.0;
    const int i = static_cast<int>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
    const int index = i < 0 ? -i : i;
    const double sign = i < 0 ? -1.0 : 1.0;
    const double sh = sign * t::kSinCos[index][0];
    const double sl = sign * t::kSinCos[index][1];
    const double ch = t::kSinCos[index][2];
    const double cl = t::kSinCos[index][3];
    const double d = r.hi - i * 0x1p-7;  // exact
    const double d2 = d * d;
    const double ps = d * d2 * (-0x1.5555555555555p-3 + d2 * (0x1.1111111111111p-7 + d2 * -0x1.a01a01a01a01ap-13));
    // ... with d + r.lo for d: cos(d + l) - 1 = (cos d - 1) - l sin d.
    const double pc = d2 * (-0.5 + d2 * (0x1.5555555555555p-5 + d2 * -0x1.6c16c16c16c17p-10)) - d * r.lo;
    // cos(a + d) = cos a - sin a d + (cos a (cos d - 1) - sin a (sin d - d)).
    const DoubleDouble m = detail::two_product(sh, d);
    const DoubleDouble c = detail::fast_two_sum(ch, -m.hi);
    const double small = (ch * pc - sh * ps) + (((cl - sl * d) - sh * r.lo) - m.lo);
    return {c.hi, c.lo + small};
}

bool is_finite(double x) { return (detail::bits_of(x) & 0x7ff0000000000000ULL) != 0x7ff0000000000000ULL; }

}  // namespace

double sin(double x) {
    const double ax = std::fabs(x);
    if (ax < 0x1p-26) {
        return x;  // sin x = x (1 - x^2/6): x^2/6 < 2^-54.5, below half an ulp
    }
    if (!is_finite(x)) {
        return x - x;  // NaN for infinities, NaN kept
    }
    Quadrant red;
    if (reduce(ax, red)) {
        // x = r + q pi/2: each quarter turn maps (sin, cos) to (cos, -sin).
        DoubleDouble v = (red.q & 1) == 0 ? sin_kernel(red.r) : cos_kernel(red.r);
        double result;
        if (detail::rounds_surely(v.hi, v.lo, kFastBound, result)) {
            const bool negative = ((red.q & 2) != 0) != (x < 0.0);
            return negative ? -result : result;
        }
    }
    const DoubleDouble v = detail::accurate_sin(x);
    return v.hi + v.lo;
}

double cos(double x) {
    const double ax = std::fabs(x);
    if (ax < 0x1p-27) {
        return 1.0;  // cos x = 1 - x^2/2 > 1 - 2^-55: nearest is 1
    }
    if (!is_finite(x)) {
        return x - x;
    }
    Quadrant red;
    if (reduce(ax, red)) {
        DoubleDouble v = (red.q & 1) == 0 ? cos_kernel(red.r) : sin_kernel(red.r);
        double result;
        if (detail::rounds_surely(v.hi, v.lo, kFastBound, result)) {
            const bool negative = red.q == 1 || red.q == 2;
            return negative ? -result : result;
        }
    }
    const DoubleDouble v = detail::accurate_cos(x);
    return v.hi + v.lo;
}

}  // namespace sgp4ecef::maths
