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
//      double-double (cos a d as an exact product of cos a's top 26 bits,
//      from the table, and d's top 27, plus two small products), the
//      brackets by short polynomials in d (terms to d^7) whose rounding
//      errors are below 2^-67 of the result.
//   3. Ziv's test with a bound of 2^-64; if it fails (about one argument in
//      a thousand), the accurate path of accurate_paths.cpp.

#include <cmath>
#include <cstdint>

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

// Reduction of a finite ax >= 0 (ax < 2^20 by Cody and Waite, beyond by
// Payne-Hanek); false when r is too close to 0 for the fast path's bound.
[[gnu::always_inline]] inline bool reduce(double ax, Quadrant& out) {
    if (ax < 0x1p20) {
        // k = nearest integer to ax 2/pi (the magic constant keeps the
        // integer in the low bits of the sum); k = 0 leaves r = ax.
        const double shifted = ax * t::kTwoOverPi + 0x1.8p52;
        const double k = shifted - 0x1.8p52;
        const int q = static_cast<int>(detail::bits_of(shifted) & 3);
        // ax - k C1 is exact (k C1 exact, Sterbenz); k C2, k C3 are exact.
        const double t1 = ax - k * t::kHalfPi1;
        const DoubleDouble s1 = detail::two_sum(t1, -(k * t::kHalfPi2));
        // |k C3| < 2^-49: whenever r passes the test below (|r| >= 2^-30),
        // |s1.hi| > |k C3| and the cheaper sum is exact; otherwise only its
        // error term is off, and r is refused all the same.
        const DoubleDouble s2 = detail::fast_two_sum(s1.hi, -(k * t::kHalfPi3));
        const double lo = (s1.lo + s2.lo) - k * t::kHalfPi4;
        const DoubleDouble r = detail::fast_two_sum(s2.hi, lo);
        out = {q, r};
        return std::fabs(r.hi) >= 0x1p-30;
    }
    const detail::Reduced red = detail::reduce_payne_hanek(ax);
    out = {red.quadrant, red.r};
    return true;
}

// Signs of the two table values by quadrant (see kernel).
constexpr double kSignA[4] = {1.0, 1.0, -1.0, -1.0};
constexpr double kSignB[4] = {1.0, -1.0, -1.0, 1.0};

// The parts of the kernel that depend on r alone.
struct KernelArgument {
    const double* entry;  // sin a, cos a in double-double, a = i/128, and their tops
    double d;             // r.hi - a, exact, |d| <= 2^-8
    double d_hi;          // d to a multiple of 2^-35: 27 bits at most
    double d_lo;          // d - d_hi, exact, |d_lo| <= 2^-36
    double lo;            // r.lo
    double ps;            // sin d - d
    double pc;            // cos(d + r.lo) - 1
};

[[gnu::always_inline]] inline KernelArgument kernel_argument(DoubleDouble r) {
    // a = r.hi to the nearest multiple of 1/128 (the sum's last place is
    // 2^-7), i = 128 a in -101 .. 101; d = r.hi - a exactly.
    const double a = (r.hi + 0x1.8p45) - 0x1.8p45;
    const int id = static_cast<int>(a * 128.0);
    const double d = r.hi - a;
    // |d| <= 2^-8 < 2^17: the sum's last place is 2^-35, so d_hi is d
    // rounded to a multiple of 2^-35, |d_hi| <= 2^-8: 27 bits at most.
    const double d_hi = (d + 0x1.8p17) - 0x1.8p17;
    const double d2 = d * d;
    // sin d - d and cos(d + r.lo) - 1 = (cos d - 1) - r.lo sin d (Taylor;
    // the omitted terms are below 2^-79).
    const double ps = d * d2 * (-0x1.5555555555555p-3 + d2 * (0x1.1111111111111p-7 + d2 * -0x1.a01a01a01a01ap-13));
    const double pc = d2 * (-0.5 + d2 * (0x1.5555555555555p-5 + d2 * -0x1.6c16c16c16c17p-10)) - d * r.lo;
    return {t::kSinCos[id + 101], d, d_hi, d - d_hi, r.lo, ps, pc};
}

// sin(r + q pi/2) to about 2^-67 relative, as an unnormalised
// double-double. With r = a + D, a = i/128, D = d + r.lo:
//   sin(a + D + q pi/2) = A cos D + B sin D,
//   (A, B) = (sin a, cos a), (cos a, -sin a), (-sin a, -cos a), (-cos a, sin a)
// for q = 0, 1, 2, 3; so one formula, no branch on the quadrant:
//   A + B d + (A (cos D - 1) + B (sin d - d)) + B r.lo.
// B d is taken as Bt d_hi, exact (Bt, B's top 26 bits from the table, times
// 27 bits), plus (B - Bt) d + Bt d_lo, each below 2^-35 and so rounded
// with an error below 2^-88: no Dekker product on the way.
[[gnu::always_inline]] inline DoubleDouble kernel(const KernelArgument& k, int q) {
    const int a_column = 2 * (q & 1);
    const double ah = kSignA[q] * k.entry[a_column];
    const double al = kSignA[q] * k.entry[a_column + 1];
    const double bh = kSignB[q] * k.entry[2 - a_column];
    const double bl = kSignB[q] * k.entry[3 - a_column];
    const double bt = kSignB[q] * k.entry[5 - (q & 1)];
    const double m = bt * k.d_hi;  // exact
    // |A| >= |Bt d_hi| unless A = sin 0 = 0: fast_two_sum applies.
    const DoubleDouble s = detail::fast_two_sum(ah, m);
    const double small = (ah * k.pc + bh * k.ps) + (((((bl + (bh - bt)) * k.d + bt * k.d_lo) + bh * k.lo) + al));
    return {s.hi, s.lo + small};
}

[[gnu::always_inline]] inline DoubleDouble kernel(DoubleDouble r, int q) {
    return kernel(kernel_argument(r), q);
}

}  // namespace

double sin(double x) {
    const double ax = std::fabs(x);
    if (ax < 0x1p-26) {
        return x;  // sin x = x (1 - x^2/6): x^2/6 < 2^-54.5, below half an ulp
    }
    if (!(ax <= 0x1.fffffffffffffp+1023)) {
        return x - x;  // NaN for infinities, NaN kept
    }
    Quadrant red;
    if (reduce(ax, red)) {
        const DoubleDouble v = kernel(red.r, red.q);
        double result;
        if (detail::rounds_surely(v.hi, v.lo, kFastBound, result)) {
            // sin is odd: the sign of x flips the result's (no branch).
            return detail::from_bits(detail::bits_of(result) ^ (detail::bits_of(x) & 0x8000000000000000ULL));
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
    if (!(ax <= 0x1.fffffffffffffp+1023)) {
        return x - x;
    }
    Quadrant red;
    if (reduce(ax, red)) {
        // cos x = sin(x + pi/2): one quadrant on.
        const DoubleDouble v = kernel(red.r, (red.q + 1) & 3);
        double result;
        if (detail::rounds_surely(v.hi, v.lo, kFastBound, result)) {
            return result;
        }
    }
    const DoubleDouble v = detail::accurate_cos(x);
    return v.hi + v.lo;
}

SinCosPair sin_cos(double x) {
    double s = 0.0;
    double c = 0.0;
    const double ax = std::fabs(x);
    bool sure = false;
    Quadrant red;
    if (ax >= 0x1p-27 && ax <= 0x1.fffffffffffffp+1023 && reduce(ax, red)) {
        // One reduction and one table row for both: sin r and cos r (the
        // kernel's quadrants 0 and 1, written out without the signs), then
        // sin x, cos x = (sin r, cos r), (cos r, -sin r), (-sin r, -cos r),
        // (-cos r, sin r) for q = 0 .. 3, chosen and signed on the bits
        // (the rounding test is symmetric: the same outcome as the
        // quadrant's own kernel).
        const KernelArgument k = kernel_argument(red.r);
        const double* e = k.entry;
        const double sh = e[0];
        const double sl = e[1];
        const double ch = e[2];
        const double cl = e[3];
        const double st = e[4];
        const double ct = e[5];
        const DoubleDouble ms = detail::fast_two_sum(sh, ct * k.d_hi);
        const double small_s = (sh * k.pc + ch * k.ps) + (((((cl + (ch - ct)) * k.d + ct * k.d_lo) + ch * k.lo) + sl));
        const DoubleDouble mc = detail::fast_two_sum(ch, -(st * k.d_hi));
        const double small_c =
            (ch * k.pc - sh * k.ps) + (((((-sl - (sh - st)) * k.d - st * k.d_lo) - sh * k.lo) + cl));
        double sr = 0.0;
        double cr = 0.0;
        const bool s_sure = detail::rounds_surely(ms.hi, ms.lo + small_s, kFastBound, sr);
        const bool c_sure = detail::rounds_surely(mc.hi, mc.lo + small_c, kFastBound, cr);
        sure = s_sure && c_sure;
        const std::uint64_t odd = 0 - static_cast<std::uint64_t>(red.q & 1);
        const std::uint64_t sb = detail::bits_of(sr);
        const std::uint64_t cb = detail::bits_of(cr);
        const std::uint64_t sign_s = (static_cast<std::uint64_t>(red.q & 2) << 62) ^ (detail::bits_of(x) & 0x8000000000000000ULL);
        const std::uint64_t sign_c = static_cast<std::uint64_t>((red.q + 1) & 2) << 62;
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
