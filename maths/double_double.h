#pragma once
// Double-double arithmetic (Dekker 1971, Knuth TAOCP vol. 2 4.2.2): a value
// hi + lo with |lo| <= half an ulp of hi, about 106 bits. Every operation
// must be rounded exactly as written: the build forbids contraction into
// fused multiply-add (-ffp-contract=off) and any reassociation. The products
// use Veltkamp's split, not FMA instructions, so that the x86-64 baseline
// (SSE2) and every compiler give the same bits.

#include <cstdint>
#include <cstring>

namespace sgp4ecef::maths::detail {

struct DoubleDouble {
    double hi;
    double lo;
};

// s + e = a + b exactly, for any a, b (Knuth).
inline DoubleDouble two_sum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// s + e = a + b exactly, for |a| >= |b| or a = 0 (Dekker).
inline DoubleDouble fast_two_sum(double a, double b) {
    const double s = a + b;
    const double e = b - (s - a);
    return {s, e};
}

// Veltkamp's split: a = hi + lo, hi with the top 26 bits; |a| < 2^996.
inline DoubleDouble split(double a) {
    const double t = 134217729.0 * a;  // 2^27 + 1
    const double hi = t - (t - a);
    return {hi, a - hi};
}

// p + e = a * b exactly (Dekker), unless the product over- or underflows.
inline DoubleDouble two_product(double a, double b) {
    const double p = a * b;
    const DoubleDouble as = split(a);
    const DoubleDouble bs = split(b);
    const double e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, e};
}

inline DoubleDouble add(DoubleDouble a, DoubleDouble b) {
    DoubleDouble s = two_sum(a.hi, b.hi);
    const DoubleDouble t = two_sum(a.lo, b.lo);
    s = fast_two_sum(s.hi, s.lo + t.hi);
    return fast_two_sum(s.hi, s.lo + t.lo);
}

inline DoubleDouble multiply(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble p = two_product(a.hi, b.hi);
    return fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline DoubleDouble divide(DoubleDouble a, DoubleDouble b) {
    const double q1 = a.hi / b.hi;
    const DoubleDouble p = two_product(q1, b.hi);
    const double remainder = (((a.hi - p.hi) - p.lo) + a.lo) - q1 * b.lo;
    return fast_two_sum(q1, remainder / b.hi);
}

inline DoubleDouble negate(DoubleDouble a) { return {-a.hi, -a.lo}; }

inline std::uint64_t bits_of(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline double from_bits(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// 2^k for -1022 <= k <= 1023.
inline double power_of_two(int k) {
    return from_bits(static_cast<std::uint64_t>(k + 1023) << 52);
}

// Ziv's rounding test, for a tail |lo| <= 2^-15 |hi| whose relative error
// is below `bound` / 2: hi + lo plus and minus |hi| bound
// round to the same double exactly when every value in between does
// (rounding is monotonic), the exact one included; the bound's other half
// covers the rounding of lo +- err (below 2^-68 |hi|) with room to spare.
// Three operations after lo.
inline bool rounds_surely_small_tail(double hi, double lo, double bound, double& out) {
    const double err = (hi < 0.0 ? -hi : hi) * bound;
    const double up = hi + (lo + err);
    out = up;
    return up == hi + (lo - err);
}

// (hi + lo) * 2^n rounded once to the nearest double (ties to even), for
// hi in [1/2, 2), any n: the subnormal and overflow ranges included.
double scale_round(double hi, double lo, int n);

}  // namespace sgp4ecef::maths::detail
