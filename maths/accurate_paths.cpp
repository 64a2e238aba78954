// The accurate paths: double-double series.
//
// sin and cos: Payne-Hanek reduction (|x| times 192 bits of 2/pi in integer
// arithmetic) to |r| <= pi/4, then the Taylor series up to r^29 and r^30 by
// Horner's rule in double-double; the first omitted term is below 2^-123.
//
// pow: exp(y log x), log x = k ln 2 + 2 atanh((m-1)/(m+1)) with m in
// [sqrt(1/2), sqrt(2)) (21 terms), exp t = 2^n e^r with |r| <= 0.35 (24
// terms), then one rounding, to the subnormal range too.
//
// atan: atan z = atan(i/64) + atan u, u = (z - i/64) / (1 + z i/64), |u| <=
// 2^-7, the series of atan u to u^31.
//
// Error bounds. With u = 2^-53, the double-double operations of
// double_double.h are within (Joldes, Muller and Popescu, "Tight and
// rigorous error bounds for basic building blocks of double-word
// arithmetic", 2017) 3u^2 (add, their AccurateDWPlusDW), 7u^2 (multiply,
// DWTimesDW1) and, for divide (Dekker's: q1 = a.hi/b.hi, the remainder a -
// q1 b from an exact product, an exact difference by Sterbenz and three
// roundings of numbers below 2u |a|, then its quotient by b.hi), below
// 16u^2 of their results; the tables' double-doubles within u^2. Horner's
// rule over n coefficients whose partial sums are dominated by the constant
// term (each product below 0.11 of the sum it joins for sin and cos, 0.03
// for atanh, 0.35 for exp, 2^-14 for atan) adds at most about 10 n u^2 times
// the ratio of the largest partial sum to the result.
//   sin, cos: the reduction's error, below 2^-137 quarter turns (the window
//   of 2/pi stops 191 bits after the first bit that matters, and m < 2^53),
//   is below 2^-75.3 of r, since the closest double to a multiple of pi/2
//   is 2^-61.6 quarter turns from it (Muller, Elementary Functions, the
//   table of worst cases of reduction); the remainder's 106 bits and its
//   product by pi/2 add 2^-102.5. The series: r^2 (7u^2), 16 steps (160u^2 x
//   1.2), the product by r (7u^2): 2^-98.3. Total below 2^-75.2; the
//   rounding test takes 2^-74.
//   pow: s (16u^2), the atanh series (21 steps, 220u^2), 2 s (7u^2): log m
//   within 250u^2; k ln 2 within 8u^2 and at most twice |log x|, the sum
//   3u^2: log x within 290u^2 = 2^-97.8, t = y log x within 2^-97.7, and
//   |t| <= 745.2: 2^-88.2 absolutely. n ln 2 (|n| <= 1076) within 2^-93.5;
//   r within 2^-88.1; e^r's series within 24 x 10u^2 x 2.01 = 2^-97.1. So
//   e^t within 2^-88.0; the test perturbs by 2^-86.
//   atan: z within 6u^2 (atan2.cpp), u within 26u^2 of itself plus z's
//   error, the series 160u^2 of atan u, with |atan u| <= atan(i/64) <= 2
//   atan z: atan z within 365u^2; pi/2 - atan z and pi - that add 3u^2 each
//   and are larger: below 2^-97.5; the test takes 2^-94.

#include "maths/accurate_paths.h"

#include "maths/tables.h"

namespace sgp4ecef::maths::detail {

namespace {

namespace t = tables;

DoubleDouble dd(const double (&c)[2]) { return {c[0], c[1]}; }

// sum of c[k] z^k for k < n, by Horner's rule in double-double.
DoubleDouble series(const double (*c)[2], int n, DoubleDouble z) {
    DoubleDouble sum = dd(c[n - 1]);
    for (int k = n - 2; k >= 0; --k) {
        sum = add(multiply(sum, z), dd(c[k]));
    }
    return sum;
}

__extension__ typedef unsigned __int128 Uint128;

struct Wide {  // 256 bits, word 0 most significant
    std::uint64_t w[4];
};

int bit_of(const Wide& a, int position) {  // position 0 is the least significant
    return static_cast<int>((a.w[3 - position / 64] >> (position % 64)) & 1);
}

Wide shift_left(const Wide& a, int shift) {  // 0 <= shift < 256
    Wide r = {{0, 0, 0, 0}};
    const int words = shift / 64;
    const int bits = shift % 64;
    for (int i = 0; i + words < 4; ++i) {
        std::uint64_t v = a.w[i + words] << bits;
        if (bits != 0 && i + words + 1 < 4) {
            v |= a.w[i + words + 1] >> (64 - bits);
        }
        r.w[i] = v;
    }
    return r;
}

Wide negate_wide(const Wide& a) {  // two's complement, mod 2^256
    Wide r;
    unsigned carry = 1;
    for (int i = 3; i >= 0; --i) {
        const std::uint64_t v = ~a.w[i] + carry;
        carry = (carry != 0 && v == 0) ? 1 : 0;
        r.w[i] = v;
    }
    return r;
}

int leading_zeros(const Wide& a) {
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if (a.w[i] == 0) {
            count += 64;
            continue;
        }
        return count + __builtin_clzll(a.w[i]);
    }
    return 256;
}

// A double-double r with |r| <= pi/4: quadrant and sign already applied by
// the caller.
DoubleDouble sin_series(DoubleDouble r) {
    return multiply(r, series(t::kSinSeries, 15, multiply(r, r)));
}

DoubleDouble cos_series(DoubleDouble r) { return series(t::kCosSeries, 16, multiply(r, r)); }

Reduced reduce_any(double ax) {
    if (ax <= 0x1.921fb54442d18p-1) {  // pi/4 rounded down
        return {0, {ax, 0.0}};
    }
    return reduce_payne_hanek(ax);
}

// Natural logarithm of a finite x > 0 (subnormals too) in double-double.
DoubleDouble log_series(double x) {
    int k = 0;
    if (x < 0x1p-1022) {
        x *= 0x1p54;
        k = -54;
    }
    const std::uint64_t bits = bits_of(x);
    k += static_cast<int>(bits >> 52) - 1023;
    double m = from_bits((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1023} << 52));
    if (m > 0x1.6a09e667f3bcdp+0) {  // sqrt 2
        m *= 0.5;
        k += 1;
    }
    // m - 1 is exact for m in [1/2, 2]; m + 1 is kept exactly as a sum.
    const DoubleDouble s = divide({m - 1.0, 0.0}, two_sum(m, 1.0));
    const DoubleDouble sum = series(t::kAtanhSeries, 21, multiply(s, s));
    const DoubleDouble log_m = multiply({2.0 * s.hi, 2.0 * s.lo}, sum);
    return add(multiply({static_cast<double>(k), 0.0}, dd(t::kLn2DD)), log_m);
}

}  // namespace

std::uint64_t two_over_pi_bits(int offset) {
    const int word = offset / 64;
    const int shift = offset % 64;
    if (shift == 0) {
        return t::kTwoOverPiBits[word];
    }
    return (t::kTwoOverPiBits[word] << shift) | (t::kTwoOverPiBits[word + 1] >> (64 - shift));
}

Reduced reduce_payne_hanek(double ax) {
    const std::uint64_t bits = bits_of(ax);
    const int exponent = static_cast<int>(bits >> 52);  // ax > 0.78: normal
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e = exponent - 1075;  // ax = m * 2^e

    // Bits t_j of 2/pi (j = 1, 2, ... after the point) with e - j >= 2 add
    // multiples of 4 to ax * 2/pi and are skipped; the window holds
    // t_first .. t_(first+191).
    const int first = e - 1 > 1 ? e - 1 : 1;
    const std::uint64_t window[3] = {two_over_pi_bits(first - 1), two_over_pi_bits(first + 63),
                                     two_over_pi_bits(first + 127)};
    Wide product;
    Uint128 carry = 0;
    for (int i = 2; i >= 0; --i) {
        const Uint128 p = static_cast<Uint128>(m) * window[i] + carry;
        product.w[i + 1] = static_cast<std::uint64_t>(p);
        carry = p >> 64;
    }
    product.w[0] = static_cast<std::uint64_t>(carry);

    // ax * 2/pi = product * 2^(e - first - 191) (mod 4): `fraction_bits`
    // bits of the product lie after the binary point.
    const int fraction_bits = first + 191 - e;
    int quadrant = bit_of(product, fraction_bits) | (bit_of(product, fraction_bits + 1) << 1);
    Wide fraction = shift_left(product, 256 - fraction_bits);

    // Round to the nearest quadrant: a fraction of 1/2 or more counts from
    // the next one, as a negative remainder.
    bool negative = false;
    if ((fraction.w[0] >> 63) != 0) {
        quadrant = (quadrant + 1) & 3;
        fraction = negate_wide(fraction);
        negative = true;
    }
    const int zeros = leading_zeros(fraction);
    if (zeros >= 150) {
        // Cannot happen for a double (the closest one to a multiple of pi/2
        // is about 2^-62 away relative); kept so that the shifts stay valid.
        return {quadrant, {0.0, 0.0}};
    }
    const Wide normal = shift_left(fraction, zeros);
    const std::uint64_t top = normal.w[0] >> 11;                                     // 53 bits
    const std::uint64_t next = ((normal.w[0] & 0x7ff) << 42) | (normal.w[1] >> 22);  // 53 bits
    DoubleDouble f = fast_two_sum(static_cast<double>(top) * power_of_two(-53 - zeros),
                                  static_cast<double>(next) * power_of_two(-106 - zeros));
    if (negative) {
        f = negate(f);
    }
    return {quadrant, multiply(f, dd(t::kHalfPiDD))};
}

DoubleDouble accurate_sin(double x) {
    const bool negative = x < 0.0;
    const Reduced red = reduce_any(negative ? -x : x);
    // x = r + quadrant * pi/2: each quarter turn maps (sin, cos) to (cos, -sin).
    DoubleDouble v = (red.quadrant & 1) == 0 ? sin_series(red.r) : cos_series(red.r);
    if (((red.quadrant & 2) != 0) != negative) {
        v = negate(v);
    }
    return v;
}

DoubleDouble accurate_cos(double x) {
    const Reduced red = reduce_any(x < 0.0 ? -x : x);
    DoubleDouble v = (red.quadrant & 1) == 0 ? cos_series(red.r) : sin_series(red.r);
    if (red.quadrant == 1 || red.quadrant == 2) {
        v = negate(v);
    }
    return v;
}

bool accurate_pow(double x, double y, double& out) {
    const DoubleDouble l = log_series(x);
    const DoubleDouble p = two_product(l.hi, y);
    const DoubleDouble tt = fast_two_sum(p.hi, p.lo + l.lo * y);
    if (tt.hi > 709.8) {  // above log(DBL_MAX) = 709.78...: overflows
        out = 0x1p1023 * 2.0;
        return true;
    }
    if (tt.hi < -745.2) {  // below log(2^-1075) = -745.13...: rounds to 0
        out = 0.0;
        return true;
    }
    // exp t = 2^n e^r, t = n ln 2 + r, |r| <= 0.35.
    const double nearest = tt.hi / t::kLn2DD[0];
    const int n = static_cast<int>(nearest < 0.0 ? nearest - 0.5 : nearest + 0.5);
    const DoubleDouble r =
        add(tt, negate(multiply({static_cast<double>(n), 0.0}, dd(t::kLn2DD))));
    const DoubleDouble e = series(t::kExpSeries, 24, r);
    // Ziv's test through the one rounding: e^r in [0.7, 1.42], so 2^-86 e.hi
    // is twice the error bound with room for the rounding of lo +- err.
    const double err = e.hi * 0x1p-86;
    out = scale_round(e.hi, e.lo + err, n);
    return out == scale_round(e.hi, e.lo - err, n);
}

DoubleDouble accurate_atan(DoubleDouble z) {
    // i nearest to 64 z.hi, rounded once (the magic constant keeps it in
    // the low bits of the sum; z.hi 64 + 0.5 could round up a second time),
    // so that |z.hi - c| <= 1/128 and z.hi - c is exact (Sterbenz).
    const double shifted = z.hi * 64.0 + 0x1.8p52;
    const int i = static_cast<int>(bits_of(shifted) & 127);
    const double c = i / 64.0;
    // u = (z - c) / (1 + z c); z - c is exact in its high part (Sterbenz).
    const DoubleDouble num = two_sum(z.hi - c, z.lo);
    const DoubleDouble zc = multiply(z, {c, 0.0});
    const DoubleDouble den = add({1.0, 0.0}, zc);
    const DoubleDouble u = divide(num, den);
    const DoubleDouble atan_u = multiply(u, series(t::kAtanSeries, 16, multiply(u, u)));
    return add(dd(t::kAtan[i]), atan_u);
}

double scale_round(double hi, double lo, int n) {
    if (n < -1076) {
        return 0.0;  // below 2^-1076: less than half the smallest subnormal
    }
    const DoubleDouble v = fast_two_sum(hi, lo);
    if (n >= -1021) {
        // Normal range: the rounding commutes with the scaling; a result of
        // 2^1024 or more overflows to +inf in the last product.
        const double s = v.hi + v.lo;
        return n > 1000 ? (s * power_of_two(n - 1000)) * 0x1p1000 : s * power_of_two(n);
    }
    // Subnormal range: a = hi 2^n rounds once onto the grid of 2^-1074
    // (the hardware rounds the exact product); the rest, hi - a 2^-n (exact)
    // plus lo, decides whether a moves by one step.
    const double down = n < -1000 ? power_of_two(n + 600) : power_of_two(n);
    const double a = n < -1000 ? (v.hi * down) * 0x1p-600 : v.hi * down;
    const double a_unscaled = n < -1000 ? (a * 0x1p600) * power_of_two(-n - 600) : a * power_of_two(-n);
    const DoubleDouble rest = two_sum(v.hi - a_unscaled, v.lo);
    // Half a step of the grid, unscaled: 2^(-1075 - n).
    const int half_exponent = -1075 - n;  // >= 54 - 2: representable
    const double half = half_exponent <= 1023 ? power_of_two(half_exponent) : 0x1p1023;
    const double step = 0x1p-1074;
    const bool above = rest.hi > half || (rest.hi == half && rest.lo > 0.0);
    const bool below = rest.hi < -half || (rest.hi == -half && rest.lo < 0.0);
    const bool tie_up = rest.hi == half && rest.lo == 0.0;
    const bool tie_down = rest.hi == -half && rest.lo == 0.0;
    const bool a_even = (bits_of(a) & 1) == 0;
    if (above || (tie_up && !a_even)) {
        return a + step;
    }
    if (below || (tie_down && !a_even)) {
        return a - step;
    }
    return a;
}

}  // namespace sgp4ecef::maths::detail
