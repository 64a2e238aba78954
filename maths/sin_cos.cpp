// Correctly rounded sine and cosine.
//
// Fast path, for a finite |x| >= 2^-27:
//   1. Reduction to the table's grid: |x| = k h + r with h = pi/512, k the
//      nearest integer to |x| / h and |r| <= h/2 (a hair more after the
//      rounding of k), by Cody and Waite: h in parts whose products with k
//      are exact, r = hi + lo with |lo| <= 2^-59.6.
//        |x| < 2^10: two parts of 35 bits and a rest. |x| - k h1 is exact,
//          its difference with k h2 is taken exactly (Knuth's two-sum), and
//          the rest k h3 is below 2^-67: hi is ready after four operations,
//          which is what the latency of the theory's chains of sines and
//          cosines of small angles waits for.
//        2^10 <= |x| < 2^20 (the unreduced sidereal angle): three parts of
//          25 bits and a rest, summed exactly and renormalised.
//      A remainder |hi| < 2^-23 of a nonzero k takes the accurate path: the
//      relative error of such a small r is not bounded well enough (one
//      argument in 2^15).
//   2. k = 256 q + j, j = 0 .. 255: |x| = q pi/2 + j h + r, and with
//      (S, C) = (sin j h, cos j h) from the table in double-double,
//        sin y = S cos r + C sin r,   cos y = C cos r - S sin r,  y = j h + r,
//      taken as A + B d + (A (cos r - 1) + B (sin d - d)) + B lo with
//      d = hi: B d is Bt d_hi, exact (Bt and d_hi, the top 26 bits of B,
//      from the table, and of d), plus (B - Bt) d + Bt d_lo, each below
//      2^-26 |d| and so rounded with an error below 2^-79 |d|; sin d - d
//      and cos d - 1 by their Taylor terms to d^7 and d^6 (|d| <= 2^-8.35:
//      the next terms are below 2^-90 and 2^-82), evaluated two terms at a
//      time (Estrin) for a short dependency chain. The quadrant q maps
//      (sin y, cos y) to sin x, cos x by exchanges and signs.
//   3. Ziv's test with a bound of 2^-64 (twice the error bound of step 2,
//      argued at kFastBound; MPFR measures below 2^-67); if it fails (about one argument in a
//      thousand), the accurate path of accurate_paths.cpp (double-double,
//      within 2^-75.2, its own test with 2^-73), and if that fails too
//      (about one in 2^9 of those), the last level of wide_paths.cpp
//      (256 bits, within 2^-246.5).
// Beyond 2^20 (sidereal angles of dates past the 25th century, far instants,
// the tests' huge arguments) Payne-Hanek reduction to a quarter turn, then
// onto the same grid and kernel.

#include <cmath>
#include <cstdint>

#include "maths/accurate_paths.h"
#include "maths/correctly_rounded.h"
#include "maths/fast_path_coefficients.h"
#include "maths/tables.h"
#include "maths/wide_paths.h"

namespace sgp4ecef::maths {

namespace {

using detail::DoubleDouble;
using detail::fast_two_sum;
using detail::two_sum;
namespace t = tables;
namespace co = coefficients;

// The rounding test's bound: twice the fast path's error bound, 2^-65.
//
// The error, relative to the result R = A cos r + B sin r (the kernel's
// (A, B) = +-(S, C) or +-(C, -S), S, C = sin jh, cos jh, h = pi/512, r =
// d + lo, |d| <= h/2 = 2^-8.35, |lo| <= 2^-59.6). First, R is not much
// smaller than the terms that carry the errors: the angle j h + r stays
// h/2 away from the zeros of the sine or cosine taken unless j = 0 and the
// sine of r is taken (then R = +-sin r, |d| >= 2^-23 by the reduction's
// test, or r = x exactly), which gives |A| <= 2 |R| and |B d| <= 1.01 |R|.
// With u = 2^-53, the terms, each bounded by a multiple of |R|:
//   reduction: r within 2^-112.5 absolutely below 2^20 (the parts of
//     pi/512 and the last products' roundings), so 2^-89.5 of R; beyond,
//     2^-137 quarter turns and 2^-102.5 of r (accurate_paths.h), so
//     2^-75.3 of R on the double closest to a multiple of pi/2;
//   what the kernel leaves out: A (cos d - 1) and B (sin d - d) beyond d^6
//     and d^7 (d^8/8!, d^9/9!: 2^-81), A lo (d - sin d) (2^-86), B lo (1 -
//     cos d) <= |B d| |lo d| / 2: 2^-68.9, and the tables' u^2;
//   the roundings: pc (cos d - 1 - d lo) within 2 u d^2 and its product by
//     A.hi 0.5 u d^2 more, |A| 2.5 u d^2 <= 2^-67.4; ps (sin d - d) within
//     2 u |d|^3 with its product, |B d| 2u d^2: 2^-68.7; the three sums
//     that gather them (each below 2^-16.7 |R| before rounding), 3 x
//     2^-69.7; the low parts' products and sums (A.lo, B.lo, B - Bt, d_lo,
//     lo), below 2^-78.
// In all below 2^-65.8 (first-order sum; the rest is below 2^-100), and
// 2^-64 leaves the test's own roundings their room.
constexpr double kFastBound = 0x1p-64;

// |x| = (256 q + j) pi/512 + hi + lo.
struct GridReduced {
    unsigned k;  // 256 q + j, modulo 1024
    double hi;   // |hi| <= pi/1024 (1 + 2^-40)
    double lo;   // |lo| <= 2^-59.6
};

// Reduction of a finite ax >= 2^20 (far dates and far instants, and the
// tests' huge arguments): Payne-Hanek to the nearest quarter turn, x = q
// pi/2 + r with |r| <= pi/4, within 2^-137 quarter turns and 2^-102.5 of r
// (accurate_paths.h), then r onto the grid, r = j h + d with |j| <= 128: h
// in parts of 44 bits, j h1 and j h2 exact, r.hi - j h1 exact (both are
// multiples of ulp(r.hi), the difference below 2^53 of them), and the sum
// renormalised with r's low part so that |lo| stays below half an ulp of
// hi. False as for the shorter reductions.
[[gnu::noinline]] bool reduce_huge_to_grid(double ax, GridReduced& out) {
    const detail::Reduced red = detail::reduce_payne_hanek(ax);
    const double* h = t::kPiOver512Huge;
    const double shifted = red.r.hi * t::k512OverPi + 0x1.8p52;
    const double j = shifted - 0x1.8p52;
    // 256 q + j modulo 2^32, a negative j included (two's complement bits).
    const unsigned k = static_cast<unsigned>(detail::bits_of(shifted)) + 256U * static_cast<unsigned>(red.quadrant);
    const DoubleDouble s = two_sum(red.r.hi - j * h[0], -(j * h[1]));
    const DoubleDouble r = fast_two_sum(s.hi, (s.lo + red.r.lo) - j * h[2]);
    out = {k, r.hi, r.lo};
    return std::fabs(r.hi) >= 0x1p-23;
}

// Reduction of a finite ax >= 2^-27 to the grid; false when the remainder is
// too small for the fast path's bound.
[[gnu::always_inline]] inline bool reduce_to_grid(double ax, GridReduced& out) {
    if (!(ax < 0x1p20)) {
        // Through a copy: `out` itself never has its address taken, so that
        // the common path keeps it in registers.
        GridReduced huge;
        const bool sure = reduce_huge_to_grid(ax, huge);
        out = huge;
        return sure;
    }
    // k = nearest integer to ax 512/pi (the magic constant keeps the integer
    // in the low bits of the sum).
    const double shifted = ax * t::k512OverPi + 0x1.8p52;
    const double k = shifted - 0x1.8p52;
    const auto bits = static_cast<unsigned>(detail::bits_of(shifted));
    if (ax < 0x1p10) {
        const double* h = t::kPiOver512Short;
        // k < 2^18: k h1, k h2 exact; ax - k h1 exact (both are multiples of
        // ulp(ax) and the difference is below 2^53 of them); k h3 < 2^-67.
        const DoubleDouble s = two_sum(ax - k * h[0], -(k * h[1]));
        out = {bits, s.hi, s.lo - k * h[2]};
    } else {
        const double* h = t::kPiOver512Long;
        // k < 2^28: k h1 .. k h3 exact; k h3 up to 2^-34.7, so r is summed
        // exactly and renormalised. The sums after the first are fast ones:
        // whenever the remainder passes the test below, the running sum is
        // larger than what is added to it; otherwise only error terms are
        // off and the remainder is refused all the same.
        const double t1 = ax - k * h[0];  // exact
        const DoubleDouble s1 = two_sum(t1, -(k * h[1]));
        const DoubleDouble s2 = fast_two_sum(s1.hi, -(k * h[2]));
        const DoubleDouble r = fast_two_sum(s2.hi, (s1.lo + s2.lo) - k * h[3]);
        out = {bits, r.hi, r.lo};
    }
    return k == 0.0 || std::fabs(out.hi) >= 0x1p-23;
}

// What the kernel needs of the remainder: d = hi and its pieces, the table
// row, and the two Taylor tails.
struct KernelArgument {
    const double* entry;  // sin jh, cos jh in double-double, then their tops
    double d;             // hi
    double d_hi;          // d's top 26 bits
    double d_lo;          // d - d_hi, exact, |d_lo| <= 2^-27 |d|
    double lo;
    double ps;  // sin d - d
    double pc;  // cos(d + lo) - 1 = (cos d - 1) - d lo (the rest below 2^-110)
};

[[gnu::always_inline]] inline KernelArgument kernel_argument(const GridReduced& g) {
    const double d = g.hi;
    const DoubleDouble parts = detail::split(d);  // Veltkamp: d_hi has 26 bits, |d_lo| <= 2^-27 |d|
    const double d2 = d * d;
    const double d4 = d2 * d2;
    const double ps = (d * d2) * ((co::kSin3 + d2 * co::kSin5) + d4 * co::kSin7);
    const double pc = d2 * ((co::kCos2 + d2 * co::kCos4) + d4 * co::kCos6) - d * g.lo;
    return {t::kSinCos[g.k & 255], d, parts.hi, parts.lo, g.lo, ps, pc};
}

// A + B (d + lo) + A pc + B ps as hi + lo, for (A, B) in double-double with
// B's top bt: the value of A cos(r) + B sin(r).
[[gnu::always_inline]] inline DoubleDouble kernel_value(const KernelArgument& k, double ah, double al, double bh,
                                                   double bl, double bt) {
    const double m = bt * k.d_hi;  // exact
    // |A| >= |Bt d_hi| unless A = 0: fast_two_sum applies.
    const DoubleDouble s = fast_two_sum(ah, m);
    const double small = (ah * k.pc + bh * k.ps) + ((((bl + (bh - bt)) * k.d + bt * k.d_lo) + bh * k.lo) + al);
    return {s.hi, s.lo + small};
}

// Ziv's test for a kernel result hi + lo: |lo| < 2^-16 |hi|, so the short
// form of double_double.h applies.
[[gnu::always_inline]] inline bool kernel_rounds_surely(DoubleDouble v, double& out) {
    return detail::rounds_surely_small_tail(v.hi, v.lo, kFastBound, out);
}

// sin(j h + r + q pi/2) for the quadrant q: with (S, C) the table's,
// (A, B) = (S, C), (C, -S), (-S, -C), (-C, S) for q = 0 .. 3.
[[gnu::always_inline]] inline DoubleDouble sine_in_quadrant(const KernelArgument& k, unsigned q) {
    const double* e = k.entry;
    const unsigned odd = q & 1;
    const double sign_a = (q & 2) != 0 ? -1.0 : 1.0;
    const double sign_b = ((q + 1) & 2) != 0 ? -1.0 : 1.0;
    return kernel_value(k, sign_a * e[2 * odd], sign_a * e[2 * odd + 1], sign_b * e[2 - 2 * odd], sign_b * e[3 - 2 * odd],
                   sign_b * e[5 - odd]);
}

// sin x (cosine false) or cos x of a finite x when the fast path cannot
// decide: the accurate path's result if its rounding test passes, else the
// last level's. Out of line, from x alone: the fast path keeps nothing
// for it.
template <bool cosine>
[[gnu::noinline, gnu::cold]] double accurate_or_wide(double x) {
    const DoubleDouble v = cosine ? detail::accurate_cos(x) : detail::accurate_sin(x);
    double result;
    if (detail::rounds_surely_small_tail(v.hi, v.lo, detail::kAccurateTrigBound, result)) {
        return result;
    }
    return cosine ? detail::wide_cos(x) : detail::wide_sin(x);
}

[[gnu::always_inline]] inline std::uint64_t sign_bit(double x) {
    return detail::bits_of(x) & 0x8000000000000000ULL;
}

}  // namespace

SGP4ECEF_MATHS_ABI double sin(double x) {
    const double ax = std::fabs(x);
    if (ax < 0x1p-26) {
        return x;  // sin x = x (1 - x^2/6): x^2/6 < 2^-54.5, below half an ulp
    }
    GridReduced g;
    if (ax <= 0x1.fffffffffffffp+1023 && reduce_to_grid(ax, g)) {
        double result;
        if (kernel_rounds_surely(sine_in_quadrant(kernel_argument(g), (g.k >> 8) & 3), result)) {
            // sin is odd: the sign of x flips the result's.
            return detail::from_bits(detail::bits_of(result) ^ sign_bit(x));
        }
    }
    if (!(ax <= 0x1.fffffffffffffp+1023)) {
        return x - x;  // NaN for infinities, NaN kept
    }
    return accurate_or_wide<false>(x);
}

SGP4ECEF_MATHS_ABI double cos(double x) {
    const double ax = std::fabs(x);
    if (ax < 0x1p-27) {
        return 1.0;  // cos x = 1 - x^2/2 > 1 - 2^-55: nearest is 1
    }
    GridReduced g;
    if (ax <= 0x1.fffffffffffffp+1023 && reduce_to_grid(ax, g)) {
        // cos x = sin(x + pi/2): one quadrant on.
        double result;
        if (kernel_rounds_surely(sine_in_quadrant(kernel_argument(g), ((g.k >> 8) + 1) & 3), result)) {
            return result;
        }
    }
    if (!(ax <= 0x1.fffffffffffffp+1023)) {
        return x - x;
    }
    return accurate_or_wide<true>(x);
}

SGP4ECEF_MATHS_ABI SinCosPair sin_cos(double x) {
    double s = 0.0;
    double c = 0.0;
    const double ax = std::fabs(x);
    bool sure = false;
    GridReduced g;
    if (ax >= 0x1p-27 && ax <= 0x1.fffffffffffffp+1023 && reduce_to_grid(ax, g)) {
        // One reduction and one table row for both: sin y and cos y of
        // y = j h + r (quadrants 0 and 1 of the kernel, without the signs),
        // then sin x, cos x = (sin y, cos y), (cos y, -sin y),
        // (-sin y, -cos y), (-cos y, sin y) for q = 0 .. 3, chosen and signed
        // on the bits (the rounding test is symmetric: the same outcome as
        // the quadrant's own kernel).
        const KernelArgument k = kernel_argument(g);
        const double* e = k.entry;
        double sy = 0.0;
        double cy = 0.0;
        const bool s_sure = kernel_rounds_surely(kernel_value(k, e[0], e[1], e[2], e[3], e[5]), sy);
        const bool c_sure = kernel_rounds_surely(kernel_value(k, e[2], e[3], -e[0], -e[1], -e[4]), cy);
        sure = s_sure && c_sure;
        const unsigned q = (g.k >> 8) & 3;
        const std::uint64_t odd = 0 - static_cast<std::uint64_t>(q & 1);
        const std::uint64_t sb = detail::bits_of(sy);
        const std::uint64_t cb = detail::bits_of(cy);
        const std::uint64_t sign_s = (static_cast<std::uint64_t>(q & 2) << 62) ^ sign_bit(x);
        const std::uint64_t sign_c = static_cast<std::uint64_t>((q + 1) & 2) << 62;
        s = detail::from_bits(((sb & ~odd) | (cb & odd)) ^ sign_s);
        c = detail::from_bits(((cb & ~odd) | (sb & odd)) ^ sign_c);
    }
    if (!sure) {
        s = sin(x);
        c = cos(x);
    }
    SinCosPair pair;
    __extension__ __real__ pair = s;
    __extension__ __imag__ pair = c;
    return pair;
}

}  // namespace sgp4ecef::maths
