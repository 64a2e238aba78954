// Correctly rounded power x^y over the lanes of a Highway vector: the paths
// of maths/pow.cpp that need no loop, operation by operation in their order
// (the cases that are one IEEE operation, x^1.5 as x sqrt x, and the fast
// path: the logarithm from a table row, y log x in double-double, the
// exponential from a table row), the rows loaded lane by lane, the tests lane
// by lane. A lane none of them decides (the test fails, x is zero,
// negative, subnormal or not finite, y is zero or not finite, |y| >= 2^64,
// or the result leaves the normal range) gets the scalar function's result.
//
// Included once per instruction set by code compiled with
// hwy/foreach_target.h; hence the toggling include guard.

#if defined(SGP4ECEF_MATHS_VECTOR_POW_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SGP4ECEF_MATHS_VECTOR_POW_INL_H_
#undef SGP4ECEF_MATHS_VECTOR_POW_INL_H_
#else
#define SGP4ECEF_MATHS_VECTOR_POW_INL_H_
#endif

#include <cstdint>
#include <limits>

#include "hwy/highway.h"
#include "maths/correctly_rounded.h"
#include "maths/fast_path_coefficients.h"
#include "maths/tables.h"
#include "maths/vector_double_double-inl.h"
#include "maths/vector_table_rows-inl.h"

HWY_BEFORE_NAMESPACE();
namespace sgp4ecef::maths::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

namespace vector_pow {

constexpr double kSmallestNormal = 0x1p-1022;

// log x for a positive normal x as (hi, lo): fast_log of pow.cpp.
template <class D, class V = hn::Vec<D>>
HWY_INLINE VecDoubleDouble<V> FastLog(D d, V x) {
    const hn::RebindToUnsigned<D> du;
    const hn::RebindToSigned<D> di;
    using VU = hn::Vec<decltype(du)>;
    const VU bits = hn::BitCast(du, x);
    const VU i = hn::And(hn::ShiftRight<44>(bits), hn::Set(du, 0xff));
    // k = exponent - 1023 + (i >= 106), as an exact double: 2^52 + (biased
    // exponent + the carry) from the bits, less 2^52 + 1023.
    const auto carry = hn::RebindMask(du, hn::Gt(hn::BitCast(di, i), hn::Set(di, 105)));
    const VU biased = hn::ShiftRight<52>(bits) + hn::IfThenElseZero(carry, hn::Set(du, 1));
    const V kd = hn::BitCast(d, hn::Or(biased, hn::Set(du, 0x4330000000000000ULL))) - hn::Set(d, 0x1p52 + 1023.0);
    const VU one = hn::Set(du, 0x3ff0000000000000ULL);
    const V m = hn::BitCast(d, hn::Or(hn::And(bits, hn::Set(du, 0x000fffffffffffffULL)), one));
    const auto row = hn::BitCast(di, hn::ShiftLeft<1>(i) + i);  // 3 i
    const TableRows<D> rows = RowsAt(d, row);
    V e0, e1, e1_again, e2;
    LoadColumnPair(d, &tables::kLog[0][0], rows, 0, e0, e1);
    LoadColumnPair(d, &tables::kLog[0][0], rows, 1, e1_again, e2);
    (void)e1_again;
    const V m_hi = hn::BitCast(d, hn::Or(hn::And(bits, hn::Set(du, 0x000ffffffffffe00ULL)), one));
    const V zh = (m_hi * e0 - hn::Set(d, 1.0)) + (m - m_hi) * e0;
    const V zt = (zh + hn::Set(d, 0x1.8p18)) - hn::Set(d, 0x1.8p18);
    const V sq_hi = zt * zt;
    const V sq_lo = (zh - zt) * (zh + zt);
    const V z2 = zh * zh;
    const V z4 = z2 * z2;
    namespace co = coefficients;
    const V poly = (zh * z2) * (((hn::Set(d, co::kLog3) + zh * hn::Set(d, co::kLog4)) +
                                 z2 * (hn::Set(d, co::kLog5) + zh * hn::Set(d, co::kLog6))) +
                                z4 * ((hn::Set(d, co::kLog7) + zh * hn::Set(d, co::kLog8)) +
                                      z2 * hn::Set(d, co::kLog9)));
    const V a = kd * hn::Set(d, tables::kLn2Hi) + e1;
    const VecDoubleDouble<V> b = VecFastTwoSum(a, zh);
    const VecDoubleDouble<V> c = VecFastTwoSum(b.hi, hn::Set(d, -0.5) * sq_hi);
    const V rest = ((b.lo + c.lo) + (e2 + kd * hn::Set(d, tables::kLn2Lo))) - hn::Set(d, 0.5) * sq_lo;
    return {c.hi, rest + poly};
}

// x^y for a positive normal x and |y| < 2^64 where the mask is true:
// fast_pow of pow.cpp (its error analysis is there).
template <class D, class V = hn::Vec<D>>
HWY_INLINE hn::Mask<D> FastPow(D d, V x, V y, V& out) {
    const hn::RebindToUnsigned<D> du;
    const hn::RebindToSigned<D> di;
    using VI = hn::Vec<decltype(di)>;
    const VecDoubleDouble<V> l = FastLog(d, x);
    const VecDoubleDouble<V> p = VecTwoProduct(d, y, l.hi);
    const V th = p.hi;
    const V tl = p.lo + y * l.lo;
    const auto in_range = hn::Lt(hn::Abs(th), hn::Set(d, 708.0));
    const V magic = hn::Set(d, 0x1.8p52);
    const V shifted = th * hn::Set(d, tables::k128OverLn2) + magic;
    const V nd = shifted - magic;
    // n = nd from the low 32 bits of the sum, sign extended.
    const VI n = hn::ShiftRight<32>(hn::ShiftLeft<32>(hn::BitCast(di, shifted)));
    const VI j = hn::And(n, hn::Set(di, 127));
    const VI m = hn::ShiftRight<7>(n);  // (n - j) / 128
    const V r1 = th - nd * hn::Set(d, tables::kLn2Over128_1);
    const VecDoubleDouble<V> r2 = VecTwoSum(r1, hn::Neg(nd * hn::Set(d, tables::kLn2Over128_2)));
    const V rh = r2.hi;
    const V rh2 = rh * rh;
    namespace co = coefficients;
    const V q = rh2 * ((hn::Set(d, co::kExp2) + rh * hn::Set(d, co::kExp3)) +
                       rh2 * ((hn::Set(d, co::kExp4) + rh * hn::Set(d, co::kExp5)) +
                              rh2 * (hn::Set(d, co::kExp6) + rh * hn::Set(d, co::kExp7))));
    const V delta = r2.lo + (tl - nd * hn::Set(d, tables::kLn2Over128_3));
    const auto delta_small = hn::Le(hn::Abs(delta), hn::Set(d, 0x1p-17));
    const V ed = delta + (delta * delta) * (hn::Set(d, co::kExp2) + delta * hn::Set(d, co::kExp3));
    const V rest = q + (ed + ed * (rh + q));
    const VI row = hn::ShiftLeft<2>(j);  // 4 j
    const TableRows<D> rows = RowsAt(d, row);
    V th2, tl2, tt2, trest;
    LoadColumnPair(d, &tables::kExp2[0][0], rows, 0, th2, tl2);
    LoadColumnPair(d, &tables::kExp2[0][0], rows, 2, tt2, trest);
    const V rt = (rh + hn::Set(d, 0x1.8p17)) - hn::Set(d, 0x1.8p17);
    const VecDoubleDouble<V> s = VecFastTwoSum(th2, tt2 * rt);
    const V lo = (s.lo + ((tt2 * (rh - rt) + trest * rh) + (tl2 + tl2 * rh))) + th2 * rest;
    const V bound = hn::Set(d, 0x1.01p-65) + hn::Abs(y) * hn::Set(d, 0x1p-73);
    V v;
    const auto rounds = VecRoundsSurely(d, s.hi, lo, bound, v);
    // 2^m from the bits (a normal power wherever the path succeeds).
    const V scale = hn::BitCast(d, hn::ShiftLeft<52>(hn::BitCast(du, m + hn::Set(di, 1023))));
    out = v * scale;
    return hn::And(hn::And(in_range, delta_small), rounds);
}

// x^1.5 = x sqrt x in double-double for 2^-600 <= x <= 2^600, where the
// mask is true (pow_positive in pow.cpp).
template <class D, class V = hn::Vec<D>>
HWY_INLINE hn::Mask<D> ThreeHalves(D d, V x, V& out) {
    const V half_reciprocal = hn::Set(d, 0.5) / x;
    const V s = hn::Sqrt(x);
    const VecDoubleDouble<V> s2 = VecTwoProduct(d, s, s);
    const V s_lo = ((x - s2.hi) - s2.lo) * (s * half_reciprocal);
    const VecDoubleDouble<V> p = VecTwoProduct(d, x, s);
    return VecRoundsSurely(d, p.hi, p.lo + x * s_lo, hn::Set(d, 0x1p-96), out);
}

}  // namespace vector_pow

// x^y of each lane: the bits of maths::pow.
template <class D, class V = hn::Vec<D>>
HWY_INLINE V Pow(D d, V x, V y) {
    namespace vp = vector_pow;
    const V inf = hn::Set(d, kInfinity);
    // pow_positive's domain: x positive and finite, y finite and nonzero.
    const auto positive = hn::And(hn::And(hn::Gt(x, hn::Zero(d)), hn::Lt(x, inf)),
                                  hn::And(hn::Lt(hn::Abs(y), inf), hn::Ne(y, hn::Zero(d))));
    // Its cases in its order, the first that applies deciding: x = 1, then y
    // = 2, 1/2, 1, -1 (one IEEE operation each), then y = 1.5.
    const auto x_one = hn::Eq(x, hn::Set(d, 1.0));
    const auto y_two = hn::Eq(y, hn::Set(d, 2.0));
    const auto y_half = hn::Eq(y, hn::Set(d, 0.5));
    const auto y_one = hn::Eq(y, hn::Set(d, 1.0));
    const auto y_minus_one = hn::Eq(y, hn::Set(d, -1.0));
    const auto one_operation = hn::Or(hn::Or(x_one, y_two), hn::Or(hn::Or(y_half, y_one), y_minus_one));
    V result = hn::Zero(d);
    auto decided = hn::And(positive, one_operation);
    if (!hn::AllFalse(d, decided)) {
        V v = hn::Set(d, 1.0) / x;
        v = hn::IfThenElse(y_one, x, v);
        v = hn::IfThenElse(y_half, hn::Sqrt(x), v);
        v = hn::IfThenElse(y_two, x * x, v);
        result = hn::IfThenElse(x_one, hn::Set(d, 1.0), v);
    }
    const auto x_moderate = hn::And(hn::Ge(x, hn::Set(d, 0x1p-600)), hn::Le(x, hn::Set(d, 0x1p600)));
    const auto three_halves =
        hn::AndNot(one_operation, hn::And(hn::And(positive, hn::Eq(y, hn::Set(d, 1.5))), x_moderate));
    if (!hn::AllFalse(d, three_halves)) {
        V v;
        const auto sure = hn::And(three_halves, vp::ThreeHalves(d, x, v));
        result = hn::IfThenElse(sure, v, result);
        decided = hn::Or(decided, sure);
    }
    if (hn::AllTrue(d, decided)) {
        return result;
    }
    // The fast path, for a normal x and |y| < 2^64.
    const auto general = hn::AndNot(decided, hn::And(hn::And(positive, hn::Lt(hn::Abs(y), hn::Set(d, 0x1p64))),
                                                      hn::Ge(x, hn::Set(d, vp::kSmallestNormal))));
    V v;
    const auto fast = hn::And(general, vp::FastPow(d, x, y, v));
    result = hn::IfThenElse(fast, v, result);
    decided = hn::Or(decided, fast);
    if (HWY_UNLIKELY(!hn::AllTrue(d, decided))) {
        result = VecScalarWhereUnsure(d, decided, result, x, y,
                                      [](double a, double b) { return ::sgp4ecef::maths::pow(a, b); });
    }
    return result;
}

}  // namespace sgp4ecef::maths::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
