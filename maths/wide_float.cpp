// 256-bit floating point: the operations and their error bounds.
//
// Working buffers are little-endian arrays of 64-bit words (word 0 least
// significant); a Wide's significand is big-endian (m[0] most significant).

#include "maths/wide_float.h"

#include <cstring>

namespace sgp4ecef::maths::detail {

namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr Wide kZero = {{0, 0, 0, 0}, 0, false};

int leading_zeros(const std::uint64_t* le, int words) {  // of a little-endian number
    for (int i = words - 1; i >= 0; --i) {
        if (le[i] != 0) {
            return (words - 1 - i) * 64 + __builtin_clzll(le[i]);
        }
    }
    return words * 64;
}

void shift_left(std::uint64_t* le, int words, int bits) {  // 0 <= bits < 64 * words
    const int ws = bits / 64;
    const int bs = bits % 64;
    for (int i = words - 1; i >= 0; --i) {
        std::uint64_t v = i - ws >= 0 ? le[i - ws] << bs : 0;
        if (bs != 0 && i - ws - 1 >= 0) {
            v |= le[i - ws - 1] >> (64 - bs);
        }
        le[i] = v;
    }
}

void shift_right(std::uint64_t* le, int words, int bits) {  // bits beyond the end are dropped
    if (bits >= 64 * words) {
        std::memset(le, 0, sizeof(std::uint64_t) * static_cast<unsigned>(words));
        return;
    }
    const int ws = bits / 64;
    const int bs = bits % 64;
    for (int i = 0; i < words; ++i) {
        std::uint64_t v = i + ws < words ? le[i + ws] >> bs : 0;
        if (bs != 0 && i + ws + 1 < words) {
            v |= le[i + ws + 1] << (64 - bs);
        }
        le[i] = v;
    }
}

// The Wide whose significand is the top 256 bits of the little-endian
// number `le` of `words` words (>= 4) once its top bit is set (`le` is
// shifted in place), with value le x 2^scale; truncated.
Wide normalised(std::uint64_t* le, int words, int scale, bool negative) {
    const int zeros = leading_zeros(le, words);
    if (zeros == 64 * words) {
        Wide z = kZero;
        z.negative = negative;
        return z;
    }
    shift_left(le, words, zeros);
    Wide r;
    for (int i = 0; i < 4; ++i) {
        r.m[i] = le[words - 1 - i];
    }
    // le (before the shift) = 0.(shifted le) x 2^(64 words - zeros).
    r.exponent = 64 * words - zeros + scale;
    r.negative = negative;
    return r;
}

// |a| >= |b|?
bool magnitude_not_below(const Wide& a, const Wide& b) {
    if (wide_is_zero(b)) {
        return true;
    }
    if (wide_is_zero(a)) {
        return false;
    }
    if (a.exponent != b.exponent) {
        return a.exponent > b.exponent;
    }
    for (int i = 0; i < 4; ++i) {
        if (a.m[i] != b.m[i]) {
            return a.m[i] > b.m[i];
        }
    }
    return true;
}

}  // namespace

Wide wide_from_double(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int field = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int scale = -1074;  // subnormal: significand x 2^-1074
    if (field != 0) {
        significand |= std::uint64_t{1} << 52;
        scale = field - 1075;
    }
    std::uint64_t le[4] = {0, 0, 0, significand};
    // le = significand x 2^192: value = le x 2^(scale - 192).
    return normalised(le, 4, scale - 192, negative);
}

Wide wide_from_integer(std::uint64_t n) {
    std::uint64_t le[4] = {0, 0, 0, n};
    return normalised(le, 4, -192, false);
}

Wide wide_from_words(const unsigned long long (&words)[4], int exponent) {
    return {{words[0], words[1], words[2], words[3]}, exponent, false};
}

// The exact product of the significands has 511 or 512 bits; its top 256
// are kept. What is cut is below one unit of the kept 256 bits, whose top
// bit is set: below 2^-255 of the result.
Wide wide_multiply(const Wide& a, const Wide& b) {
    const bool negative = a.negative != b.negative;
    if (wide_is_zero(a) || wide_is_zero(b)) {
        Wide z = kZero;
        z.negative = negative;
        return z;
    }
    std::uint64_t p[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t ai = a.m[3 - i];
        std::uint64_t carry = 0;
        for (int j = 0; j < 4; ++j) {
            // At most (2^64-1)^2 + 2 (2^64-1) = 2^128 - 1: no overflow.
            const Uint128 t = static_cast<Uint128>(ai) * b.m[3 - j] + p[i + j] + carry;
            p[i + j] = static_cast<std::uint64_t>(t);
            carry = static_cast<std::uint64_t>(t >> 64);
        }
        p[i + 4] = carry;
    }
    // value = p 2^(ea + eb - 512)
    return normalised(p, 8, a.exponent + b.exponent - 512, negative);
}

// The smaller operand is aligned with the larger in a buffer of 320 bits
// (256 and a guard word); what is shifted out of it is below one unit of
// the buffer's last place, 2^(e - 320) for the larger operand's exponent e,
// so below 2^-319 of the larger operand. The buffer's sum or difference is
// then exact, and its truncation to 256 bits loses below 2^-255 of the
// result.
Wide wide_add(const Wide& a, const Wide& b) {
    if (wide_is_zero(b)) {
        return a;
    }
    if (wide_is_zero(a)) {
        return b;
    }
    const bool a_larger = magnitude_not_below(a, b);
    const Wide& big = a_larger ? a : b;
    const Wide& small = a_larger ? b : a;
    std::uint64_t x[5] = {0, big.m[3], big.m[2], big.m[1], big.m[0]};
    std::uint64_t y[5] = {0, small.m[3], small.m[2], small.m[1], small.m[0]};
    shift_right(y, 5, big.exponent - small.exponent);
    // value = buffer x 2^(e - 320)
    const int scale = big.exponent - 320;
    if (big.negative == small.negative) {
        std::uint64_t s[6];
        unsigned carry = 0;
        for (int i = 0; i < 5; ++i) {
            const Uint128 t = static_cast<Uint128>(x[i]) + y[i] + carry;
            s[i] = static_cast<std::uint64_t>(t);
            carry = static_cast<unsigned>(t >> 64);
        }
        s[5] = carry;
        return normalised(s, 6, scale, big.negative);
    }
    std::uint64_t d[5];
    unsigned borrow = 0;
    for (int i = 0; i < 5; ++i) {
        const std::uint64_t t = x[i] - y[i] - borrow;
        borrow = (x[i] < y[i] || (x[i] == y[i] && borrow != 0)) ? 1 : 0;
        d[i] = t;
    }
    // |big| >= |small| >= aligned small: no borrow out of the top.
    return normalised(d, 5, scale, big.negative);
}

// Long division of the significand with a zero word appended (320 bits) by
// d < 2^64: the quotient is at least 2^319 / 2^64, so it has more than 256
// bits, and the division's floor and the truncation to 256 bits each lose
// below 2^-255 of it.
Wide wide_divide(const Wide& a, std::uint64_t d) {
    if (wide_is_zero(a)) {
        return a;
    }
    const std::uint64_t n[5] = {a.m[0], a.m[1], a.m[2], a.m[3], 0};  // big-endian
    std::uint64_t q[5];                                                // little-endian
    Uint128 remainder = 0;
    for (int i = 0; i < 5; ++i) {
        const Uint128 current = (remainder << 64) | n[i];
        q[4 - i] = static_cast<std::uint64_t>(current / d);
        remainder = current % d;
    }
    // a = n 2^(ea - 320), a / d = q 2^(ea - 320) (plus the floor's rest)
    return normalised(q, 5, a.exponent - 320, a.negative);
}

// Newton's iteration y' = y + y (1 - d y), from the double reciprocal of d's
// top 53 bits. With e = 1 - d y, exactly 1 - d y' = e^2. The start: d's top
// 53 bits are d (1 - tau), 0 <= tau < 2^-52, their reciprocal is rounded
// within 2^-53, so |e| < 2^-51. In each step d y (error below 2^-255 of
// it, and d y < 1.01) and 1 - d y (exact: both operands are multiples of
// 2^-256 or 2^-255 and the difference is below 2^-50, well within 256 bits),
// y e (2^-255 relative) and the sum (2^-255 of y' plus 2^-318 of y) add
// below 2^-253.8 to the new e: |e| < 2^-51, then 2^-102 + 2^-253.8,
// 2^-204 + 2^-253.8, 2^-253.7 after three steps. The result is (1 - e)/d:
// relative error below 2^-253.
Wide wide_reciprocal(const Wide& d) {
    const std::uint64_t top = d.m[0] >> 11;  // 53 bits: d = top 2^(ed - 53) (1 + ...)
    const double start = 1.0 / static_cast<double>(top);
    Wide y = wide_scale(wide_from_double(d.negative ? -start : start), 53 - d.exponent);
    const Wide one = wide_from_integer(1);
    for (int step = 0; step < 3; ++step) {
        const Wide e = wide_add(one, wide_negate(wide_multiply(d, y)));
        y = wide_add(y, wide_multiply(y, e));
    }
    return y;
}

// |a| in [2^L, 2^(L+1)), L = exponent - 1, keeps p = 53 bits in the normal
// range and p = L + 1075 below it (the grid of 2^-1074). With q the kept
// bits and f in [0, 1) the rest in units of the last kept place, the
// nearest double is q or q + 1; the error of a is below |a| 2^-k <
// 2^(L + 1 - k) = 2^(53 - k) units of 2^(L - 52), the last place of a
// normal result (a subnormal result's last place is larger): the exact
// value's rest is on the same side of 1/2 unless |f - 1/2| < 2^(53 - k). A
// rest near 0 or 1 only moves the value past a double, which rounds the
// same from either side.
WideRounded wide_round(const Wide& a, int k) {
    const std::uint64_t sign = a.negative ? 0x8000000000000000ULL : 0;
    auto with_sign = [sign](std::uint64_t magnitude_bits) {
        const std::uint64_t bits = magnitude_bits | sign;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    };
    if (wide_is_zero(a)) {
        return {with_sign(0), true};
    }
    const int l = a.exponent - 1;
    if (l > 1023) {
        return {with_sign(0x7ff0000000000000ULL), true};  // at least 2^1024: infinity
    }
    const int p = l >= -1022 ? 53 : l + 1075;
    if (p < -1) {
        return {with_sign(0), true};  // below 2^-1076: under a quarter of 2^-1074
    }
    // rest: f x 2^256, little-endian
    std::uint64_t rest[4] = {a.m[3], a.m[2], a.m[1], a.m[0]};
    std::uint64_t q = 0;
    if (p >= 1) {
        q = a.m[0] >> (64 - p);
        shift_left(rest, 4, p);
    } else if (p == -1) {
        shift_right(rest, 4, 1);
    }
    // rest - 2^255 in two's complement, and its magnitude.
    std::uint64_t distance[4] = {rest[0], rest[1], rest[2], rest[3] - 0x8000000000000000ULL};
    const bool above = rest[3] >= 0x8000000000000000ULL;
    if (!above) {  // negate: 2^255 - rest
        unsigned carry = 1;
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t v = ~distance[i] + carry;
            carry = (carry != 0 && v == 0) ? 1 : 0;
            distance[i] = v;
        }
    }
    // |f - 1/2| < 2^(53 - k) <=> distance < 2^(309 - k) <=> at least k - 53 leading zeros.
    const bool sure = leading_zeros(distance, 4) < k - 53;
    const bool tie = (distance[0] | distance[1] | distance[2] | distance[3]) == 0;
    if (above && (!tie || (q & 1) != 0)) {
        q += 1;
    }
    if (p == 53) {
        // q in [2^52, 2^53]: the exponent field plus q carries into the next
        // binade, up to infinity (field 2047, significand 0).
        return {with_sign((static_cast<std::uint64_t>(l + 1022) << 52) + q), sure};
    }
    return {with_sign(q), sure};  // q 2^-1074, 2^-1022 after a carry
}

}  // namespace sgp4ecef::maths::detail
