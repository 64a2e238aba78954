// Correctly rounded two-argument arc tangent.
//
// With a = |y|, b = |x| and z = min(a, b) / max(a, b) in [0, 1] as a
// double-double (the quotient and its exact remainder), atan z is taken as
// atan(i/64) + atan u, u = (z - i/64) / (1 + z i/64), |u| <= 2^-7, with
// atan u = u - u^3/3 + ... to u^11 (the terms after u in double). The
// angle is then pi/2 - atan z when a > b, pi minus that when x < 0, and
// takes the sign of y: atan(i/64) comes from a table already folded into
// the octant (atan c, pi/2 - atan c, pi - atan c, pi/2 + atan c, in
// double-double), so that one sum makes the angle. Ziv's test with a bound
// of 2^-63 (see kFastBound); the accurate path repeats the same steps
// with the series of atan u to u^31 in double-double (within 2^-97.5, its
// own test with 2^-94), and the last level (wide_paths.cpp, 256 bits,
// within 2^-246.5) decides the rest.
//
// When z < 2^-60, the angle is settled exactly (tiny_ratio).
//
// Special cases as C99 Annex F (F.9.1.4).

#include <cmath>
#include <cstdint>
#include <limits>

#include "maths/accurate_paths.h"
#include "maths/correctly_rounded.h"
#include "maths/fast_path_coefficients.h"
#include "maths/tables.h"
#include "maths/wide_paths.h"

namespace sgp4ecef::maths {

namespace {

using detail::DoubleDouble;
using detail::fast_two_sum;
using detail::two_product;
using detail::two_sum;
namespace t = tables;
namespace co = coefficients;

// The fast path's rounding test: more than twice its error bound, which,
// with u = 2^-53, relative to the angle Theta = T + sigma atan u (T the
// folded table value; |u| <= 2^-7 (1 + 2^-45) <= 1.0001 |Theta| and |T| <=
// 2 |Theta| in every octant: Theta >= atan(1/128) when i > 0, Theta =
// atan u when i = 0, Theta >= pi/4 off the first octant) is the sum of:
//   z = zh + zl within 6 u^2 (quotient), so Theta within 8 u^2;
//   u = uh + ul within 14 u^2 of (z - c)/(1 + z c): the two exact sums and
//     products, then three roundings of numbers below 3u |u| and the
//     reciprocal's u on ul;
//   the series: cut after u^11 (u^13/13: 2^-87.7); taken on uh alone, which
//     leaves out u^2 ul (|ul| <= 2^-52 |u|: 2^-66); its five roundings and
//     rounded coefficients, 5u of u^3/3 (2^-66.3);
//   the last three sums, below 2 u^2 |Theta| + 2u |u|^3/3 (2^-67.6);
//   the table's double-double, u^2 of T.
// In all below 2^-64.7 (first order; the rest below 2^-100).
constexpr double kFastBound = 0x1p-63;
// pi, pi/2, pi/4 and 3 pi/4 rounded to nearest.
constexpr double kPiRounded = 0x1.921fb54442d18p+1;
constexpr double kHalfPiRounded = 0x1.921fb54442d18p+0;
constexpr double kQuarterPiRounded = 0x1.921fb54442d18p-1;
constexpr double kThreeQuarterPiRounded = 0x1.2d97c7f3321d2p+1;

// The angle from atan z: pi/2 - atan z if swapped, pi - that if x < 0.
[[gnu::always_inline]] inline DoubleDouble unfold(DoubleDouble v, bool swapped, bool x_negative) {
    if (swapped) {
        const DoubleDouble d = two_sum(t::kHalfPiDD[0], -v.hi);
        v = {d.hi, d.lo + (t::kHalfPiDD[1] - v.lo)};
    }
    if (x_negative) {
        const DoubleDouble d = two_sum(t::kPi[0], -v.hi);
        v = {d.hi, d.lo + (t::kPi[1] - v.lo)};
    }
    return v;
}

// The angle when z, the smaller over the larger of |x|, |y|, is below 2^-60.
// pi - z, pi/2 +- z round to pi and pi/2 (their nearest doubles are 0.28
// units in the last place from them, 0.22 from a midpoint; z is below 2^-8
// units). Else the angle is atan z = z - z^3/3 + ..., below z by less than
// z 2^-121. If z > 2^-1022 (a normal quotient), no midpoint between two normal
// doubles lies in [atan z, z]: z = y/x is none (a midpoint has 54
// significant bits and y = x mid would need 54 bits too), and any other
// quotient of doubles is at least 2^-107 z from one. So atan z rounds as z
// does, and the division rounds z. Below that, the grid is 2^-1074, and a
// quotient can be a midpoint, or a point of the grid: z 2^1074 = A 2^s / B
// with the integer significands A, B of num and den is computed exactly,
// and rounded to the nearest integer with an exact half rounded down (atan
// z is slightly below z, and far closer to it than 1/(2B) of a step).
[[gnu::noinline, gnu::cold]] double tiny_ratio(double num, double den, bool swapped, bool x_negative) {
    if (x_negative) {
        return swapped ? kHalfPiRounded : kPiRounded;
    }
    if (swapped) {
        return kHalfPiRounded;
    }
    const double q = num / den;
    if (q > 0x1p-1022) {
        return q;  // then z > 2^-1022 too (2^-1022 and its upper neighbour are doubles)
    }
    // num = A 2^(ea - 53), den = B 2^(eb - 53) with A, B in [2^52, 2^53).
    int ea = 0;
    int eb = 0;
    const auto a = static_cast<std::uint64_t>(std::ldexp(std::frexp(num, &ea), 53));
    const auto b = static_cast<std::uint64_t>(std::ldexp(std::frexp(den, &eb), 53));
    // z 2^1074 = (A / B) 2^s; z < 2^-1021 and A / B > 1/2, so s <= 53; for
    // s < -2, z 2^1074 < 1/2 rounds to 0.
    const int s = ea - eb + 1074;
    if (s < -2) {
        return 0.0;
    }
    __extension__ typedef unsigned __int128 Uint128;
    const Uint128 scaled_a = s >= 0 ? static_cast<Uint128>(a) << s : static_cast<Uint128>(a);
    const Uint128 scaled_b = s >= 0 ? static_cast<Uint128>(b) : static_cast<Uint128>(b) << -s;
    std::uint64_t steps = static_cast<std::uint64_t>(scaled_a / scaled_b);
    const Uint128 rest = scaled_a % scaled_b;
    if (2 * rest > scaled_b) {
        steps += 1;  // above the midpoint; an exact half stays below
    }
    return detail::from_bits(steps);  // steps x 2^-1074, 2^-1022 included
}

// Whether num and den (0 < num <= den) have exponents so far from 1 or
// from each other that the quotient's steps could leave the normal range.
[[gnu::always_inline]] inline bool extreme(double num, double den) {
    const int en = static_cast<int>(detail::bits_of(num) >> 52);
    const int ed = static_cast<int>(detail::bits_of(den) >> 52);
    return en < 1023 - 500 || ed > 1023 + 500 || en - ed < -60;
}

// z = num / den as a double-double from one division, the reciprocal: zh =
// num (1/den) is within two units of the last place of the quotient, num -
// zh den is computed exactly to the last few bits (Dekker's product; num -
// its high part by Sterbenz), and the remainder's quotient by the
// reciprocal gives z to 6 2^-106. The divider is slow and the theory's own
// divisions queue for it.
[[gnu::always_inline]] inline DoubleDouble quotient(double num, double den) {
    const double inv_den = 1.0 / den;
    const double zh = num * inv_den;
    const DoubleDouble p = two_product(zh, den);
    return {zh, ((num - p.hi) - p.lo) * inv_den};
}

// atan2 of finite, nonzero x and y whose ratio is not tiny, when the fast
// path's rounding test fails: the accurate path if its own test passes,
// else the last level. Out of line, from (y, x) alone: the fast path keeps
// nothing else for it.
[[gnu::noinline, gnu::cold]] double accurate_or_wide(double y, double x) {
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    const bool swapped = ay > ax;
    double num = ay < ax ? ay : ax;
    double den = ay < ax ? ax : ay;
    const bool x_negative = x < 0.0;
    if (extreme(num, den)) {
        const int true_ed = std::ilogb(den);
        num = std::ldexp(num, -true_ed);  // exact: both stay normal
        den = std::ldexp(den, -true_ed);
    }
    const DoubleDouble z = quotient(num, den);
    const DoubleDouble a = unfold(detail::accurate_atan(fast_two_sum(z.hi, z.lo)), swapped, x_negative);
    double result;
    if (!detail::rounds_surely_small_tail(a.hi, a.lo, detail::kAccurateAtanBound, result)) {
        result = detail::wide_atan2(num, den, swapped, x_negative);
    }
    return y < 0.0 ? -result : result;
}

// atan2 for finite, nonzero x and y whose magnitudes are extreme (beyond
// 2^+-500, or 2^60 apart): a tiny ratio settled exactly, the others by the
// accurate path (its operands brought near 1 together, exactly). Out of
// line: the fast path keeps nothing for it.
[[gnu::noinline, gnu::cold]] double extreme_ratio(double y, double x) {
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    const double num = ay < ax ? ay : ax;
    const double den = ay < ax ? ax : ay;
    if (std::ilogb(num) - std::ilogb(den) < -60) {
        const double v = tiny_ratio(num, den, ay > ax, x < 0.0);
        return y < 0.0 ? -v : v;
    }
    return accurate_or_wide(y, x);
}

// atan2 for finite, nonzero x and y.
double atan2_finite(double y, double x) {
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    const bool swapped = ay > ax;
    const double num = ay < ax ? ay : ax;  // min and max: no branch
    const double den = ay < ax ? ax : ay;
    const bool x_negative = x < 0.0;
    if (extreme(num, den)) {
        return extreme_ratio(y, x);
    }
    const DoubleDouble z = quotient(num, den);
    const double zh = z.hi;
    const double zl = z.lo;
    // c = i/64 nearest to zh (the magic constant keeps i in the low bits of
    // the sum: no conversion to an integer and back on the way to c).
    const double shifted = zh * 64.0 + 0x1.8p52;
    const double c = (shifted - 0x1.8p52) * 0x1p-6;
    const auto i = static_cast<int>(detail::bits_of(shifted) & 127);
    double uh;
    double ul;
    if (i == 0) {
        uh = zh;
        ul = zl;
    } else {
        const DoubleDouble n = two_sum(zh - c, zl);  // zh - c exact (Sterbenz)
        const DoubleDouble q = two_product(zh, c);
        const DoubleDouble d = fast_two_sum(1.0, q.hi);
        const double d2 = d.lo + (q.lo + zl * c);
        // u = n / d by the reciprocal of d.hi, as z.
        const double inv_d = 1.0 / d.hi;
        uh = n.hi * inv_d;
        const DoubleDouble e = two_product(uh, d.hi);
        ul = ((((n.hi - e.hi) - e.lo) + n.lo) - uh * d2) * inv_d;
    }
    // The angle T + sigma atan u, with T = atan c folded into the octant
    // (atan c, pi/2 - atan c, pi - atan c, pi/2 + atan c) from the table and
    // sigma = -1 where the fold subtracts. |T| > |u| unless T = 0.
    const int octant = static_cast<int>(swapped) + 2 * static_cast<int>(x_negative);
    const double sigma = ((octant + 1) & 2) != 0 ? -1.0 : 1.0;
    const double su = sigma * uh;
    // atan(su) - su = -su^3/3 + ... - su^11/11 (odd: sigma atan u - sigma u),
    // two terms at a time (Estrin).
    const double u2 = su * su;
    const double u4 = u2 * u2;
    const double pu = (su * u2) * ((co::kAtan3 + u2 * co::kAtan5) +
                                   u4 * ((co::kAtan7 + u2 * co::kAtan9) + u4 * co::kAtan11));
    const double* fold = t::kAtanOctant[octant][i];
    const DoubleDouble v = fast_two_sum(fold[0], su);
    // The latest terms last: the series, then the quotient's low part.
    const double lo = ((v.lo + fold[1]) + pu) + sigma * ul;
    double result;
    if (!detail::rounds_surely_small_tail(v.hi, lo, kFastBound, result)) {
        return accurate_or_wide(y, x);
    }
    return detail::from_bits(detail::bits_of(result) ^ (detail::bits_of(y) & 0x8000000000000000ULL));
}

}  // namespace

SGP4ECEF_MATHS_ABI double atan2(double y, double x) {
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    if (ay > 0.0 && ay < kInfinity && ax > 0.0 && ax < kInfinity) {
        return atan2_finite(y, x);
    }
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    const bool x_negative = std::signbit(x);
    if (y == 0.0) {
        return x_negative ? std::copysign(kPiRounded, y) : y;  // +-0 or +-pi
    }
    if (ay == kInfinity) {
        if (ax == kInfinity) {
            return std::copysign(x_negative ? kThreeQuarterPiRounded : kQuarterPiRounded, y);
        }
        return std::copysign(kHalfPiRounded, y);
    }
    if (x == 0.0) {
        return std::copysign(kHalfPiRounded, y);
    }
    // y finite and nonzero, x infinite.
    return x_negative ? std::copysign(kPiRounded, y) : std::copysign(0.0, y);
}

}  // namespace sgp4ecef::maths
