#pragma once
// The fast path of the correctly rounded sine and cosine (sin_cos.cpp
// explains it), inline so that hot callers expand it in place: a sine and a
// cosine of one angle then share its reduction and table row, a lone sine
// or cosine computes only itself, and no call spills the caller's
// registers. Only the rare failures of the rounding test call out.

#include <cmath>
#include <cstdint>

#include "maths/correctly_rounded.h"
#include "maths/double_double.h"
#include "maths/tables.h"

namespace sgp4ecef::maths::detail {


namespace t = tables;

// Relative error bound of the fast path's result, with a margin of 8 over
// what MPFR measures, and over the test's own roundings.
constexpr double kFastBound = 0x1p-64;

// |x| = (256 q + j) pi/512 + hi + lo.
struct GridReduced {
    unsigned k;  // 256 q + j, modulo 1024
    double hi;   // |hi| <= pi/1024 (1 + 2^-40)
    double lo;   // |lo| <= 2^-59.6
};

// Reduction of 2^-27 <= ax < 2^20 to the grid; false when the remainder is
// too small for the fast path's bound.
[[gnu::always_inline]] inline bool reduce_to_grid(double ax, GridReduced& out) {
    // k = nearest integer to ax 512/pi (the magic constant keeps the integer
    // in the low bits of the sum).
    const double shifted = ax * t::k512OverPi + 0x1.8p52;
    const double k = shifted - 0x1.8p52;
    const auto bits = static_cast<unsigned>(bits_of(shifted));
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
    const DoubleDouble parts = split(d);  // Veltkamp: d_hi has 26 bits, |d_lo| <= 2^-27 |d|
    const double d2 = d * d;
    const double d4 = d2 * d2;
    const double ps = (d * d2) * ((-0x1.5555555555555p-3 + d2 * 0x1.1111111111111p-7) + d4 * -0x1.a01a01a01a01ap-13);
    const double pc = d2 * ((-0.5 + d2 * 0x1.5555555555555p-5) + d4 * -0x1.6c16c16c16c17p-10) - d * g.lo;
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

// Ziv's test for a kernel result hi + lo (|lo| < 2^-16 |hi|): when hi + lo
// plus and minus the error bound round to the same double, every value in
// between does (rounding is monotonic), the exact one included. The bound
// exceeds the kernel's error by more than the rounding of lo +- err.
[[gnu::always_inline]] inline bool kernel_rounds_surely(DoubleDouble v, double& out) {
    const double err = std::fabs(v.hi) * kFastBound;
    const double up = v.hi + (v.lo + err);
    const double down = v.hi + (v.lo - err);
    out = up;
    return up == down;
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

[[gnu::always_inline]] inline std::uint64_t sign_bit(double x) {
    return bits_of(x) & 0x8000000000000000ULL;
}

}  // namespace sgp4ecef::maths::detail

namespace sgp4ecef::maths {

// sin x and cos x, correctly rounded: the fast path in place, the rest (tiny,
// huge and non-finite arguments, failed rounding tests) by the out-of-line
// functions.
[[gnu::always_inline]] inline double sin_inline(double x) {
    const double ax = std::fabs(x);
    detail::GridReduced g;
    double result;
    if (ax >= 0x1p-27 && ax < 0x1p20 && detail::reduce_to_grid(ax, g) &&
        detail::kernel_rounds_surely(detail::sine_in_quadrant(detail::kernel_argument(g), (g.k >> 8) & 3), result)) {
        return detail::from_bits(detail::bits_of(result) ^ detail::sign_bit(x));
    }
    return sin(x);
}

[[gnu::always_inline]] inline double cos_inline(double x) {
    const double ax = std::fabs(x);
    detail::GridReduced g;
    double result;
    if (ax >= 0x1p-27 && ax < 0x1p20 && detail::reduce_to_grid(ax, g) &&
        detail::kernel_rounds_surely(detail::sine_in_quadrant(detail::kernel_argument(g), ((g.k >> 8) + 1) & 3),
                                     result)) {
        return result;
    }
    return cos(x);
}

// sin x and cos x of one angle from one reduction and one table row.
struct SineAndCosine {
    double sin;
    double cos;
};

[[gnu::always_inline]] inline SineAndCosine sin_cos_inline(double x) {
    const double ax = std::fabs(x);
    detail::GridReduced g;
    if (ax >= 0x1p-27 && ax < 0x1p20 && detail::reduce_to_grid(ax, g)) {
        // sin y and cos y of y = j h + r, then sin x, cos x = (sin y, cos y),
        // (cos y, -sin y), (-sin y, -cos y), (-cos y, sin y) for the quadrant
        // q = 0 .. 3, chosen and signed on the bits (the rounding test is
        // symmetric: the same outcome as the quadrant's own kernel).
        const detail::KernelArgument k = detail::kernel_argument(g);
        const double* e = k.entry;
        double sy = 0.0;
        double cy = 0.0;
        const bool s_sure = detail::kernel_rounds_surely(detail::kernel_value(k, e[0], e[1], e[2], e[3], e[5]), sy);
        const bool c_sure = detail::kernel_rounds_surely(detail::kernel_value(k, e[2], e[3], -e[0], -e[1], -e[4]), cy);
        if (s_sure && c_sure) {
            const unsigned q = (g.k >> 8) & 3;
            const std::uint64_t odd = 0 - static_cast<std::uint64_t>(q & 1);
            const std::uint64_t sb = detail::bits_of(sy);
            const std::uint64_t cb = detail::bits_of(cy);
            const std::uint64_t sign_s = (static_cast<std::uint64_t>(q & 2) << 62) ^ detail::sign_bit(x);
            const std::uint64_t sign_c = static_cast<std::uint64_t>((q + 1) & 2) << 62;
            return {detail::from_bits(((sb & ~odd) | (cb & odd)) ^ sign_s),
                    detail::from_bits(((cb & ~odd) | (sb & odd)) ^ sign_c)};
        }
    }
    return {sin(x), cos(x)};
}

}  // namespace sgp4ecef::maths
