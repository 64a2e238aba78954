// Correctly rounded power x^y.
//
// Fast path, for a positive normal x and a finite y (|y| < 2^64):
//   log x = k ln 2 - log r + log1p(z), z = m r - 1 with m the significand,
//      r from a table of 256 (|z| <= 2^-8.4) and -log r in double-double;
//      z exactly in one double (r has 9 bits), z^2/2 to 2^-95, the terms
//      z^3 .. z^9 in double: an absolute error below 2^-75 + 2^-100 |log x|.
//   t = y log x in double-double.
//   exp t = 2^m 2^(j/128) e^r, n = 128 m + j nearest to t 128/ln 2, r = t -
//      n ln2/128 by Cody and Waite (|r| <= 2^-8.5), 2^(j/128) from a table in
//      double-double, e^r = e^rh e^delta with rh from t's high part alone and
//      e^rh - 1 - rh by its Taylor terms to rh^7: relative error below 2^-68.
//   Ziv's test with a bound of 2^-65 (1 + 2^-8) + |y| 2^-73 (the error
//   analysis beside it, with room).
// The test fails for about one argument in two thousand, and always for a
// result exactly halfway between two doubles (x^n, x^(n/2) of short x):
// exact results are computed exactly, the rest take the accurate path
// (accurate_paths.cpp, double-double, within 2^-88), and those too close to
// a midpoint for it the last level (wide_paths.cpp, 256 bits, within
// 2^-236.8).
// Results beyond the normal range (|t| >= 708) go there as well. x^1.5,
// the propagation step's, is x sqrt x in double-double instead.
//
// Special cases as C99 Annex F (F.9.4.4).

#include <cmath>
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


// log x for a positive normal x: (hi, lo), absolute error below 2^-75 +
// 2^-100 |log x|.
DoubleDouble fast_log(double x) {
    const std::uint64_t bits = detail::bits_of(x);
    const int i = static_cast<int>((bits >> 44) & 0xff);
    const int k = static_cast<int>(bits >> 52) - 1023 + (i >= 106 ? 1 : 0);
    const double m = detail::from_bits((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
    const double* e = t::kLog[i];
    // z = m r - 1 exactly in one double: r = R/512 (9 bits), so m's top 44
    // bits (m_hi, cut on the bits) times r is exact, so is the rest's product,
    // and m_hi r - 1 (Sterbenz: m r is within 2^-8.4 of 1); their sum is a
    // multiple of 2^-61 below 2^-8 (53 bits), so its rounding is exact too.
    const double m_hi = detail::from_bits((bits & 0x000ffffffffffe00ULL) | 0x3ff0000000000000ULL);
    const double zh = (m_hi * e[0] - 1.0) + (m - m_hi) * e[0];
    // z.hi^2 = zt^2 + zr (z.hi + zt) with zt = z.hi to a multiple of 2^-34
    // (|z.hi| < 2^-8, so zt <= 2^26 2^-34 has 26 bits and zt^2 is exact) and
    // zr = z.hi - zt (exact, below 2^-35): the second term to 2^-95, no
    // Dekker product.
    const double zt = (zh + 0x1.8p18) - 0x1.8p18;
    const DoubleDouble sq = {zt * zt, (zh - zt) * (zh + zt)};
    // z^3/3 - z^4/4 + ... + z^9/9, two terms at a time (Estrin): a short
    // dependency chain.
    const double z2 = zh * zh;
    const double z4 = z2 * z2;
    const double poly =
        (zh * z2) *
        (((co::kLog3 + zh * co::kLog4) + z2 * (co::kLog5 + zh * co::kLog6)) +
         z4 * ((co::kLog7 + zh * co::kLog8) + z2 * co::kLog9));
    const double kd = static_cast<double>(k);
    // Each sum is exact; the magnitudes fall in order (|k ln 2| = 0 or >= 0.69
    // > |-log r|; |-log r| = 0 or > |z| for every z of its row, which the
    // tables' generator checks; |z| >> z^2/2), so the cheaper fast_two_sum
    // suffices.
    // k ln2_hi (42 bits by at most 11) and e[1] are multiples of 2^-42 below
    // 2^10: their sum is exact.
    const double a = kd * t::kLn2Hi + e[1];
    const DoubleDouble b = fast_two_sum(a, zh);
    const DoubleDouble c = fast_two_sum(b.hi, -0.5 * sq.hi);
    // The series last: it is the longest chain.
    const double rest = ((b.lo + c.lo) + (e[2] + kd * t::kLn2Lo)) - 0.5 * sq.lo;
    return {c.hi, rest + poly};
}

// x^y for a positive normal x, finite |y| < 2^64, or false when Ziv's test
// fails or the result leaves the normal range.
bool fast_pow(double x, double y, double& out) {
    const DoubleDouble l = fast_log(x);
    const DoubleDouble p = two_product(y, l.hi);
    const double th = p.hi;
    const double tl = p.lo + y * l.lo;
    if (!(std::fabs(th) < 708.0)) {
        return false;
    }
    const double shifted = th * t::k128OverLn2 + 0x1.8p52;
    const double nd = shifted - 0x1.8p52;
    const auto n = static_cast<std::int32_t>(detail::bits_of(shifted));  // nd, from the bits
    const int j = n & 127;
    const int m = n >> 7;  // (n - j) / 128
    // r = t - n ln2/128 = rh + delta: rh from th alone, so that e^rh's
    // series does not wait for the low parts of log x and of y log x, which
    // join it through e^delta. |delta| <= |y| 2^-25.5 + 2^-43 (the log's
    // series is its low part); beyond 2^-17 (|y| > 256) the fast path gives
    // up rather than carry more terms.
    const double r1 = th - nd * t::kLn2Over128_1;  // exact (Sterbenz)
    const DoubleDouble r2 = two_sum(r1, -(nd * t::kLn2Over128_2));
    const double rh = r2.hi;  // |rh| <= 2^-8.5
    // e^rh - 1 - rh (Taylor to rh^7, two terms at a time; the rest is below 2^-83)
    const double rh2 = rh * rh;
    const double q = rh2 * ((co::kExp2 + rh * co::kExp3) +
                            rh2 * ((co::kExp4 + rh * co::kExp5) + rh2 * (co::kExp6 + rh * co::kExp7)));
    const double delta = r2.lo + (tl - nd * t::kLn2Over128_3);
    if (!(std::fabs(delta) <= 0x1p-17)) {
        return false;
    }
    // e^delta - 1 to delta^3 (the rest below 2^-72.5), and
    // e^r - 1 - rh = q + (e^delta - 1)(1 + rh + q).
    const double ed = delta + (delta * delta) * (co::kExp2 + delta * co::kExp3);
    const double rest = q + (ed + ed * (rh + q));
    const double th2 = t::kExp2[j][0];
    const double tl2 = t::kExp2[j][1];
    const double tt2 = t::kExp2[j][2];    // th2's top 26 bits
    const double trest = t::kExp2[j][3];  // th2 - tt2
    // 2^(j/128) e^r = T + T r + (T (e^r - 1 - r) + ...), T r as the exact
    // tt2 rt (rt = rh to a multiple of 2^-35: 27 bits) plus tt2 (rh - rt)
    // and (th2 - tt2) rh, each below 2^-34 (an error below 2^-87).
    const double rt = (rh + 0x1.8p17) - 0x1.8p17;
    const DoubleDouble s = fast_two_sum(th2, tt2 * rt);
    // e^r's series last: it is the longest chain. |lo| <= 2^-17 |s.hi|.
    const double lo = (s.lo + ((tt2 * (rh - rt) + trest * rh) + (tl2 + tl2 * rh))) + th2 * rest;
    // The error, with u = 2^-53, relative to the result:
    //   log x within 2^-75 + 2^-100 |log x| absolutely (fast_log: the
    //     series' roundings, 5u of z^3/3 <= 2^-77.2, its sum with the rest
    //     2^-79.8, the cut z^10/10 2^-87.3, the table's 2^-96, k ln2_lo
    //     2^-100 |log x|), so t within |y| 2^-75 + 2^-100 |t|, and the
    //     product's and tl's roundings add 2u^2 |t|;
    //   exp: delta's rounding, u |delta| <= 2^-70; e^delta cut after
    //     delta^3, 2^-72.6; q's roundings, 3u rh^2/2 <= 2^-69.4, its cut
    //     2^-83.3; ed, rest, T rest and lo, one rounding each of numbers
    //     below 2^-17, 4 x 2^-70; the products of T r's split, 2^-87; the
    //     table, u^2: below 2^-67.2.
    // In all below 2^-67.2 + |y| 2^-75 + |t| 2^-99.9, and |t| < 708 bounds
    // the last by 2^-90.4: the test takes four times the rest and 2^-73 of
    // |y|.
    const double bound = 0x1.01p-65 + std::fabs(y) * 0x1p-73;
    double v;
    if (!detail::rounds_surely_small_tail(s.hi, lo, bound, v)) {
        return false;
    }
    out = v * detail::power_of_two(m);  // exact: normal range
    return true;
}

// x^y when it is a dyadic rational (x = X 2^e, X odd, y = n / 2^k with
// k <= 10 and X a 2^k-th power), computed exactly and rounded once; false
// otherwise. Every result that is a double or a midpoint between two is
// among them: such a result is dyadic with at most 54 significant bits; for
// y = n / 2^k (n odd, k >= 1) that needs X = Z^(2^k) with an odd Z, so Z =
// 1 or 3^(2^k) <= X < 2^53, k <= 5; and for Z = 1 (x a power of two) e y =
// e n / 2^k must be an integer, |e| <= 1074 < 2^11, k <= 10; a negative
// n gives 2^E / Z^|n|, dyadic only for Z = 1; and a positive n needs Z^n
// below 2^54. The midpoint 2^-1075 (x = 1/2, y = 1075) needs |y| up to
// 1075 (2048 is taken); a larger |y| puts any power of two beyond the range
// of doubles and their midpoints, and an odd Z > 1 beyond 54 bits. x > 0
// finite, |y| <= 2048.
// Out of line and cold: its registers would otherwise be saved on every call.
[[gnu::noinline, gnu::cold]] bool exact_power(double x, double y, double& out) {
    int k = 0;
    double yk = y;
    while (std::floor(yk) != yk) {
        if (++k > 10) {
            return false;
        }
        yk *= 2.0;
    }
    const std::int64_t n = static_cast<std::int64_t>(yk);
    // x = X 2^e with X odd.
    int e = 0;
    double xs = x;
    if (xs < 0x1p-1022) {
        xs *= 0x1p64;
        e = -64;
    }
    const std::uint64_t bits = detail::bits_of(xs);
    std::uint64_t big = (bits & 0x000fffffffffffffULL) | 0x0010000000000000ULL;
    e += static_cast<int>(bits >> 52) - 1075;
    const int tz = __builtin_ctzll(big);
    big >>= tz;
    e += tz;
    // The 2^k-th root of X, and e divisible by 2^k (n is odd when k > 0).
    for (int i = 0; i < k; ++i) {
        if (e % 2 != 0) {
            return false;
        }
        e /= 2;
        const auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(big)) + 0.5);
        if (root * root != big) {
            return false;
        }
        big = root;
    }
    const std::int64_t exponent = static_cast<std::int64_t>(e) * n;
    if (big == 1) {
        if (exponent > 2000) {
            out = kInfinity;
        } else if (exponent < -2000) {
            out = 0.0;
        } else {
            out = detail::scale_round(1.0, 0.0, static_cast<int>(exponent));
        }
        return true;
    }
    if (n < 0) {
        return false;  // 2^E / Z^|n| with an odd Z > 1: not dyadic
    }
    std::uint64_t power = 1;
    for (std::int64_t i = 0; i < n; ++i) {
        if (power > ~std::uint64_t{0} / big) {
            return false;  // more than 64 bits: neither a double nor a midpoint
        }
        power *= big;
    }
    // power 2^exponent, power as an exact double-double scaled into [1, 2).
    const int length = 64 - __builtin_clzll(power);
    const double hi = static_cast<double>(power & ~std::uint64_t{0x7ff});
    const double lo = static_cast<double>(power & 0x7ff);
    const double scale = detail::power_of_two(1 - length);
    out = detail::scale_round(hi * scale, lo * scale, static_cast<int>(exponent) + length - 1);
    return true;
}

// x^y for a finite x > 0 and a finite, nonzero y.
double pow_positive(double x, double y) {
    if (x == 1.0) {
        return 1.0;
    }
    // Cases whose correct rounding is one IEEE operation.
    if (y == 2.0) {
        return x * x;
    }
    if (y == 0.5) {
        return std::sqrt(x);
    }
    if (y == 1.0) {
        return x;
    }
    if (y == -1.0) {
        return 1.0 / x;
    }
    if (y == 1.5 && x >= 0x1p-600 && x <= 0x1p600) {
        // x sqrt x: the propagation step's power. sqrt x = s + (x - s^2)/(2s)
        // to 2^-103 (s^2 exactly by Dekker's product; 1/(2s) as s (1/2x),
        // whose division runs beside the square root), times x in
        // double-double: about 2^-100 before the one rounding.
        const double half_reciprocal = 0.5 / x;
        const double s = std::sqrt(x);
        const DoubleDouble s2 = two_product(s, s);
        const double s_lo = ((x - s2.hi) - s2.lo) * (s * half_reciprocal);
        const DoubleDouble p = two_product(x, s);
        double v;
        if (detail::rounds_surely_small_tail(p.hi, p.lo + x * s_lo, 0x1p-96, v)) {
            return v;
        }
    }
    if (!(std::fabs(y) < 0x1p64)) {
        // |y log x| >= 2^64 2^-53: far beyond the range of doubles.
        return (x > 1.0) == (y > 0.0) ? kInfinity : 0.0;
    }
    double result;
    if (x >= 0x1p-1022 && fast_pow(x, y, result)) {
        return result;
    }
    if (std::fabs(y) <= 2048.0 && exact_power(x, y, result)) {
        return result;
    }
    if (detail::accurate_pow(x, y, result)) {
        return result;
    }
    return detail::wide_pow(x, y);
}

bool is_odd_integer(double y) {  // y finite
    return std::fabs(y) < 0x1p53 && std::floor(y) == y && std::fmod(y, 2.0) != 0.0;
}

}  // namespace

SGP4ECEF_MATHS_ABI double pow(double x, double y) {
    // The common case first: x positive and finite, y finite and nonzero.
    if (x > 0.0 && x < kInfinity && std::fabs(y) < kInfinity && y != 0.0) {
        return pow_positive(x, y);
    }
    if (y == 0.0 || x == 1.0) {
        return 1.0;  // even for a NaN x or y
    }
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    if (std::isinf(y)) {
        const double ax = std::fabs(x);
        if (ax == 1.0) {
            return 1.0;  // (-1)^(+-inf)
        }
        return (ax < 1.0) == (y < 0.0) ? kInfinity : 0.0;
    }
    const bool odd = is_odd_integer(y);
    if (x == 0.0) {
        if (y < 0.0) {
            return odd ? 1.0 / x : kInfinity;  // 1 / +-0 = +-inf
        }
        return odd ? x : 0.0;
    }
    if (std::isinf(x)) {
        if (x > 0.0) {
            return y < 0.0 ? 0.0 : kInfinity;
        }
        if (y < 0.0) {
            return odd ? -0.0 : 0.0;
        }
        return odd ? -kInfinity : kInfinity;
    }
    // x < 0, finite: a number only for an integer y.
    if (std::floor(y) != y) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double magnitude = pow_positive(-x, y);
    return odd ? -magnitude : magnitude;
}

}  // namespace sgp4ecef::maths
