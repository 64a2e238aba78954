// The last level: sin, cos, pow and atan in 256-bit floating point.
//
// Error bounds. Write u = 2^-255. By maths/wide_float.h, a product is
// within u of its exact value (relatively), a quotient by an integer within
// 2u, a reciprocal within 2^-253, a sum within u of its own value plus
// 2^-318 of its larger operand; the tables' constants (pi/2, pi, ln 2,
// atan(i/64)) are within u of theirs. Each series below stops at a term
// whose size bounds what is left out, and builds each term from the
// previous one by a product with a common factor (r^2, s^2, u^2 or r, itself
// within u) and a quotient by an integer: the j-th term carries at most j
// (u + u + 2u) = 4 j u of relative error, so n terms at most 4 n u times
// the sum of their magnitudes, and the n sums at most n (u + 2^-318) times
// the largest partial sum. The bounds are first-order sums, rounded up; the
// second-order terms are below 2^-400.
//
// sin, cos (|x| >= 2^-27). Reduction x = r + q pi/2 (Payne-Hanek, below):
// r within 2^-253 relative, |r| <= 0.786. sin r = r - r^3/3! + ..., cos r =
// 1 - r^2/2! + ...: the terms alternate and fall (by r^2/((2j)(2j+1)) <
// 1/9 and r^2/((2j-1)(2j)) < 1/3), so what is left out is below the last
// term taken, under 2^-271 |r| or 2^-271 (at most 30 terms). The magnitudes and the partial sums are
// below 1.12 |r| or 1.4, while sin r >= 0.89 |r| and cos r >= 0.7: chains
// 4 x 30 u x 2 = 240 u, sums 30 u x 2 = 60 u, 2^-246.8 of the result. An
// error rho of r moves sin r and cos r by at most rho |r cos r| and rho |r
// sin r|, relatively rho |r| / |tan r| <= rho and rho |r tan r| <= 0.8 rho:
// 2^-253. Total below 2^-246.5: rounded with k = 245.
//
// pow (x > 0; |y log x| <= 746 once the out-of-range results are settled).
// log x = k ln 2 + 2 atanh s, s = (m - 1) / (m + 1), m in [1/sqrt 2, sqrt 2]:
// m - 1 exact, the quotient by the integer (m + 1) 2^53 within 2u. |s| <=
// 0.1716: the terms s^(2j+1)/(2j+1) all have s's sign, what is left out is
// below 2^-278 |s| (at most 55 terms); chains 4 x 55 u x 1.01, sums 55 u:
// atanh s within 2^-246.9, and s's own 2u moves it by 2u (1 + s^2) at most.
// k ln 2 within 2u; |k ln 2| >= 0.69 >= 2 |2 atanh s| for k != 0, so |log
// x| >= |k ln 2| / 2 and the sum stays within 2^-246.6 of log x; t = y log
// x within 2^-246.5 of itself, 746 2^-246.5 = 2^-236.96 absolutely. r = t -
// n ln 2 (n nearest to t / ln 2, |n| <= 1077, |r| <= 0.3467): n ln 2 within
// 746.6 x 2u = 2^-244.5, the difference within u |r| + 2^-308: r within
// 2^-236.9 absolutely. e^r = 1 + r + r^2/2! + ..., stopped at a term below
// 2^-273 (at most 48 terms; what is left out is below that term), magnitudes
// and partial sums below e^|r| <= 1.42 while e^r >= 0.707: chains 4 x 48 u x
// 2.01, sums 48 u x 2.01: e^r within 2^-246.1 of itself. e^t = e^r 2^n, and
// the absolute error of r is the relative error of e^t: total below
// 2^-236.8, rounded with k = 235.
//
// atan2 (num <= den, num / den >= 2^-62). c = i/64 nearest to z = num/den.
// i = 0: u = z, the quotient by den's integer significand, within 2u. i >
// 0: u = (z - c) / (1 + z c) = (64 num - i den) / (64 den + i num); i den
// has at most 60 bits and z >= 1/128, so both sums are exact in 256 bits,
// and u = A (1/B) is within 2^-253 + u. |u| <= 1/128 + 2^-45: the terms
// u^(2j+1)/(2j+1) alternate and fall by u^2 < 2^-13.9, what is left out is
// below 2^-286 |u| (at most 21 terms); chains 4 x 21 u, sums 21 u, u's own
// error: atan u within 2^-248.2 of itself. atan z = atan c + atan u with
// |atan u| <= atan c <= atan(2.0001 z) <= 2.0001 atan z (c <= 2 z (1 +
// 2^-52) for i >= 1): within 2.0001 (2^-248.2 + u) + u < 2^-247.1. pi/2 -
// that (>= pi/4 >= atan z) and pi - that (>= pi/2) add u of pi/2 or pi
// (below 2 u of the result) and u: below 2^-246.5. Rounded with k = 245.
//
// The rounding (wide_round) is then decided unless the computed value lies
// within 2^(53-k) units in the last place of a midpoint between two doubles.
// For sin and cos, the searches for the worst cases (V. Lefevre and J.-M.
// Muller's, as collected by the CORE-MATH project) report nothing closer
// than 59 identical bits after the round bit, about 2^-60 units, far from
// 2^-192 (sin x = x - ... for |x| below 2^-26 is settled by sin_cos.cpp
// before). pow and atan2 have no complete search (two arguments); the
// exact and midpoint results are settled before (pow.cpp, atan2.cpp), the
// closest published case of pow has 153 identical bits (2^-154 units), and
// an undecided rounding here would need an argument within 2^-182 units of
// a midpoint. The result is then the nearest double to the 256-bit value,
// and tests/maths would show it.

#include "maths/wide_paths.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "maths/accurate_paths.h"
#include "maths/tables.h"
#include "maths/wide_float.h"

namespace sgp4ecef::maths::detail {

namespace {

namespace t = tables;

struct WideReduced {
    int quadrant;  // 0 .. 3
    Wide r;        // x = r + quadrant pi/2 (mod 2 pi), |r| <= pi/4 (1 + 2^-250)
};

// Payne-Hanek reduction of a finite ax > 0 with a window of 448 bits of
// 2/pi. ax = m 2^e (m < 2^53); the bits t_j of 2/pi with e - j >= 2 add
// multiples of 4 to ax 2/pi and are skipped, the window holds t_first ..
// t_(first+447) with first = max(e - 1, 1), and the bits after it add below
// m 2^e 2^-(first+447) <= 2^(53 + 1 - 447) = 2^-393 quarter turns. The
// product m x window is exact (512 bits); its fraction f (in quarter turns,
// |f| <= 1/2 once rounded to the nearest quadrant) is then within 2^-393
// absolutely, and truncated to 256 bits, within u relatively. The closest
// double to a multiple of pi/2 is 6381956970095103 2^797, about 2^-60.9 rad
// (2^-61.6 quarter turns) away (Muller, Elementary Functions, the table of
// worst cases of reduction): so |f| >= 2^-61.6, and 2^-393 is below
// 2^-331 of f (any |f| above 2^-137 would keep it below u). r = f pi/2:
// within 2^-331 + 3u < 2^-253 of itself.
WideReduced reduce(double ax) {
    if (ax <= 0.5 * t::kHalfPiDD[0]) {  // pi/4 rounded down
        return {0, wide_from_double(ax)};
    }
    std::uint64_t bits;
    std::memcpy(&bits, &ax, sizeof bits);
    const int exponent = static_cast<int>(bits >> 52);  // ax > 0.78: normal
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e = exponent - 1075;
    const int first = e - 1 > 1 ? e - 1 : 1;
    __extension__ typedef unsigned __int128 Uint128;
    std::uint64_t p[8];  // m x window, little-endian
    std::uint64_t carry = 0;
    for (int i = 0; i < 7; ++i) {
        const Uint128 v = static_cast<Uint128>(m) * two_over_pi_bits(first - 1 + 64 * (6 - i)) + carry;
        p[i] = static_cast<std::uint64_t>(v);
        carry = static_cast<std::uint64_t>(v >> 64);
    }
    p[7] = carry;
    // ax 2/pi = p 2^-fraction_bits (mod 4): 446 .. 501 bits after the point.
    const int fraction_bits = first + 447 - e;
    auto bit = [&p](int position) { return static_cast<int>((p[position / 64] >> (position % 64)) & 1); };
    int quadrant = bit(fraction_bits) | (bit(fraction_bits + 1) << 1);
    const int top_word = fraction_bits / 64;
    for (int i = top_word + 1; i < 8; ++i) {
        p[i] = 0;
    }
    p[top_word] &= (std::uint64_t{1} << (fraction_bits % 64)) - 1;
    // A fraction of 1/2 or more counts from the next quadrant, negative:
    // 2^fraction_bits - p, the two's complement cut to the fraction's bits.
    const bool negative = bit(fraction_bits - 1) != 0;
    if (negative) {
        quadrant = (quadrant + 1) & 3;
        unsigned c = 1;
        for (int i = 0; i < 8; ++i) {
            const std::uint64_t v = ~p[i] + c;
            c = (c != 0 && v == 0) ? 1 : 0;
            p[i] = v;
        }
        for (int i = top_word + 1; i < 8; ++i) {
            p[i] = 0;
        }
        p[top_word] &= (std::uint64_t{1} << (fraction_bits % 64)) - 1;
    }
    // f = p 2^-fraction_bits as a Wide: the top 256 of its bits.
    Wide f = wide_from_integer(0);
    {
        int zeros = 0;
        int top = 7;
        while (top >= 0 && p[top] == 0) {
            --top;
        }
        // p != 0: pi is irrational.
        zeros = __builtin_clzll(p[top]);
        const int high_bit = 64 * top + 63 - zeros;  // position of p's top bit
        for (int k = 0; k < 4; ++k) {
            // 64 bits ending at high_bit - 64 k, zeros below bit 0.
            const int low = high_bit - 64 * k - 63;
            std::uint64_t w = 0;
            if (low >= 0) {
                const int word = low / 64;
                const int shift = low % 64;
                w = p[word] >> shift;
                if (shift != 0 && word + 1 < 8) {
                    w |= p[word + 1] << (64 - shift);
                }
            } else if (low > -64) {
                w = p[0] << (-low);
            }
            f.m[k] = w;
        }
        f.exponent = high_bit + 1 - fraction_bits;
        f.negative = negative;
    }
    return {quadrant, wide_multiply(f, wide_from_words(t::kWideHalfPi, t::kWideHalfPiExponent))};
}

Wide sin_series(const Wide& r) {
    const Wide r2 = wide_multiply(r, r);
    Wide term = r;
    Wide sum = r;
    for (std::uint64_t j = 1; j < 40; ++j) {
        term = wide_negate(wide_divide(wide_multiply(term, r2), (2 * j) * (2 * j + 1)));
        sum = wide_add(sum, term);
        if (wide_is_zero(term) || term.exponent <= r.exponent - 272) {
            break;  // |term| < 2^-271 |r|
        }
    }
    return sum;
}

Wide cos_series(const Wide& r) {
    const Wide r2 = wide_multiply(r, r);
    Wide term = wide_from_integer(1);
    Wide sum = term;
    for (std::uint64_t j = 1; j < 40; ++j) {
        term = wide_negate(wide_divide(wide_multiply(term, r2), (2 * j - 1) * (2 * j)));
        sum = wide_add(sum, term);
        if (wide_is_zero(term) || term.exponent <= -271) {
            break;  // |term| < 2^-271
        }
    }
    return sum;
}

constexpr int kTrigBits = 245;
constexpr int kPowBits = 235;
constexpr int kAtanBits = 245;

// log x for a finite x > 0.
Wide wide_log(double x) {
    int k = 0;
    if (x < 0x1p-1022) {
        x *= 0x1p54;
        k = -54;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    k += static_cast<int>(bits >> 52) - 1023;
    bits = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1023} << 52);
    double m;
    std::memcpy(&m, &bits, sizeof m);
    if (m > 0x1.6a09e667f3bcdp+0) {  // sqrt 2
        m *= 0.5;
        k += 1;
    }
    Wide log_m = wide_from_integer(0);
    if (m != 1.0) {
        // m = M 2^-53 with an integer M < 2^54, so m + 1 = (M + 2^53) 2^-53.
        const auto big_m = static_cast<std::uint64_t>(m * 0x1p53);
        const Wide s = wide_scale(wide_divide(wide_from_double(m - 1.0), big_m + (std::uint64_t{1} << 53)), 53);
        const Wide s2 = wide_multiply(s, s);
        Wide power = s;
        Wide sum = s;
        for (std::uint64_t j = 1; j < 70; ++j) {
            power = wide_multiply(power, s2);
            sum = wide_add(sum, wide_divide(power, 2 * j + 1));
            if (power.exponent <= s.exponent - 274) {
                break;  // |power| < 2^-273 |s|
            }
        }
        log_m = wide_scale(sum, 1);
    }
    if (k == 0) {
        return log_m;
    }
    Wide k_ln2 = wide_multiply(wide_from_integer(static_cast<std::uint64_t>(k < 0 ? -k : k)),
                               wide_from_words(t::kWideLn2, t::kWideLn2Exponent));
    k_ln2.negative = k < 0;
    return wide_add(k_ln2, log_m);
}

// The top 53 bits of a, as a double (a truncation: for estimates only).
double estimate(const Wide& a) {
    const double v = std::ldexp(static_cast<double>(a.m[0] >> 11), a.exponent - 53);
    return a.negative ? -v : v;
}

Wide atan_series(const Wide& u) {
    if (wide_is_zero(u)) {
        return u;
    }
    const Wide u2 = wide_multiply(u, u);
    Wide power = u;
    Wide sum = u;
    for (std::uint64_t j = 1; j < 40; ++j) {
        power = wide_negate(wide_multiply(power, u2));
        sum = wide_add(sum, wide_divide(power, 2 * j + 1));
        if (power.exponent <= u.exponent - 274) {
            break;  // |power| < 2^-273 |u|
        }
    }
    return sum;
}

}  // namespace

double wide_sin(double x) {
    const bool negative = x < 0.0;
    const WideReduced red = reduce(negative ? -x : x);
    Wide v = (red.quadrant & 1) == 0 ? sin_series(red.r) : cos_series(red.r);
    if (((red.quadrant & 2) != 0) != negative) {
        v = wide_negate(v);
    }
    return wide_round(v, kTrigBits).value;
}

double wide_cos(double x) {
    const WideReduced red = reduce(x < 0.0 ? -x : x);
    Wide v = (red.quadrant & 1) == 0 ? cos_series(red.r) : sin_series(red.r);
    if (red.quadrant == 1 || red.quadrant == 2) {
        v = wide_negate(v);
    }
    return wide_round(v, kTrigBits).value;
}

double wide_pow(double x, double y) {
    const Wide t = wide_multiply(wide_from_double(y), wide_log(x));
    const double estimate_t = estimate(t);
    if (estimate_t > 710.0) {
        return 0x1p1023 * 2.0;  // e^710 > 2^1024: overflows
    }
    if (estimate_t < -746.0) {
        return 0.0;  // e^-746 < 2^-1076: under half the smallest subnormal
    }
    const double n = (estimate_t / t::kLn2DD[0] + 0x1.8p52) - 0x1.8p52;  // nearest integer
    Wide r = t;
    if (n != 0.0) {
        Wide n_ln2 = wide_multiply(wide_from_integer(static_cast<std::uint64_t>(std::fabs(n))),
                                   wide_from_words(t::kWideLn2, t::kWideLn2Exponent));
        n_ln2.negative = n > 0.0;  // subtracted
        r = wide_add(t, n_ln2);
    }
    Wide term = wide_from_integer(1);
    Wide sum = term;
    for (std::uint64_t j = 1; j < 70 && !wide_is_zero(r); ++j) {
        term = wide_divide(wide_multiply(term, r), j);
        sum = wide_add(sum, term);
        if (term.exponent <= -273) {
            break;  // |term| < 2^-273
        }
    }
    return wide_round(wide_scale(sum, static_cast<int>(n)), kPowBits).value;
}

double wide_atan2(double num, double den, bool swapped, bool x_negative) {
    // i nearest to 64 z (z rounded), rounded once: |z - i/64| <= 1/128 + 2^-53 z.
    const double shifted = num / den * 64.0 + 0x1.8p52;
    std::uint64_t shifted_bits;
    std::memcpy(&shifted_bits, &shifted, sizeof shifted_bits);
    const int i = static_cast<int>(shifted_bits & 127);
    const Wide wide_num = wide_from_double(num);
    const Wide wide_den = wide_from_double(den);
    Wide v;
    if (i == 0) {
        // den = D 2^(e - 53) with the integer D of its top 53 bits (all of them).
        const Wide u = wide_scale(wide_divide(wide_num, wide_den.m[0] >> 11), 53 - wide_den.exponent);
        v = atan_series(u);
    } else {
        const Wide wide_i = wide_from_integer(static_cast<std::uint64_t>(i));
        const Wide a = wide_add(wide_scale(wide_num, 6), wide_negate(wide_multiply(wide_i, wide_den)));
        const Wide b = wide_add(wide_scale(wide_den, 6), wide_multiply(wide_i, wide_num));
        const Wide u = wide_multiply(a, wide_reciprocal(b));
        v = wide_add(wide_from_words(t::kWideAtan[i], t::kWideAtanExponents[i]), atan_series(u));
    }
    if (swapped) {
        v = wide_add(wide_from_words(t::kWideHalfPi, t::kWideHalfPiExponent), wide_negate(v));
    }
    if (x_negative) {
        v = wide_add(wide_from_words(t::kWidePi, t::kWidePiExponent), wide_negate(v));
    }
    return wide_round(v, kAtanBits).value;
}

}  // namespace sgp4ecef::maths::detail
