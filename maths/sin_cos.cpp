// Correctly rounded sine and cosine.
//
// Fast path, for a finite 2^-27 <= |x| < 2^20:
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
//   3. Ziv's test with a bound of 2^-64 (the measured error of step 2 is
//      below 2^-67 of the result); if it fails (about one argument in a
//      thousand), the accurate path of accurate_paths.cpp.
// Beyond 2^20 (sidereal angles of dates past the 25th century and the
// tests' huge arguments) the accurate path with Payne-Hanek reduction.

#include <cmath>
#include <cstdint>

#include "maths/accurate_paths.h"
#include "maths/correctly_rounded.h"
#include "maths/sin_cos_kernel.h"

namespace sgp4ecef::maths {

namespace {

using detail::DoubleDouble;
using detail::GridReduced;
using detail::KernelArgument;
using detail::kernel_argument;
using detail::kernel_rounds_surely;
using detail::sign_bit;
using detail::sine_in_quadrant;
using detail::kernel_value;
using detail::reduce_to_grid;

}  // namespace

double sin(double x) {
    const double ax = std::fabs(x);
    if (ax < 0x1p-26) {
        return x;  // sin x = x (1 - x^2/6): x^2/6 < 2^-54.5, below half an ulp
    }
    GridReduced g;
    if (ax < 0x1p20 && reduce_to_grid(ax, g)) {
        double result;
        if (kernel_rounds_surely(sine_in_quadrant(kernel_argument(g), (g.k >> 8) & 3), result)) {
            // sin is odd: the sign of x flips the result's.
            return detail::from_bits(detail::bits_of(result) ^ sign_bit(x));
        }
    }
    if (!(ax <= 0x1.fffffffffffffp+1023)) {
        return x - x;  // NaN for infinities, NaN kept
    }
    const DoubleDouble v = detail::accurate_sin(x);
    return v.hi + v.lo;
}

double cos(double x) {
    const double ax = std::fabs(x);
    if (ax < 0x1p-27) {
        return 1.0;  // cos x = 1 - x^2/2 > 1 - 2^-55: nearest is 1
    }
    GridReduced g;
    if (ax < 0x1p20 && reduce_to_grid(ax, g)) {
        // cos x = sin(x + pi/2): one quadrant on.
        double result;
        if (kernel_rounds_surely(sine_in_quadrant(kernel_argument(g), ((g.k >> 8) + 1) & 3), result)) {
            return result;
        }
    }
    if (!(ax <= 0x1.fffffffffffffp+1023)) {
        return x - x;
    }
    const DoubleDouble v = detail::accurate_cos(x);
    return v.hi + v.lo;
}

SinCosPair sin_cos(double x) {
    double s = 0.0;
    double c = 0.0;
    const double ax = std::fabs(x);
    bool sure = false;
    GridReduced g;
    if (ax >= 0x1p-27 && ax < 0x1p20 && reduce_to_grid(ax, g)) {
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
