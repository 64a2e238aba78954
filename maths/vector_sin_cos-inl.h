// Correctly rounded sine and cosine over the lanes of a Highway vector: the
// fast path of maths/sin_cos.cpp, operation by operation in its order, the
// table rows loaded lane by lane, and its rounding test per lane. A lane the fast
// path does not decide (the test fails, the remainder is too small for its
// bound, or |x| >= 2^20, which needs the Payne-Hanek reduction) gets the
// scalar function's result; so does every lane of a vector that has one,
// since the scalar call is the rare case. Tiny and non-finite arguments are
// answered here as the scalar functions answer them.
//
// Both reductions of the fast path are here: |x| < 2^10 (the theory's
// angles) and 2^10 <= |x| < 2^20 (the unreduced sidereal angle, tens of
// thousands of radians); a vector with both kinds computes both and takes
// each lane's own.
//
// Included once per instruction set by code compiled with
// hwy/foreach_target.h; hence the toggling include guard.

#if defined(SGP4ECEF_MATHS_VECTOR_SIN_COS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SGP4ECEF_MATHS_VECTOR_SIN_COS_INL_H_
#undef SGP4ECEF_MATHS_VECTOR_SIN_COS_INL_H_
#else
#define SGP4ECEF_MATHS_VECTOR_SIN_COS_INL_H_
#endif

#include <cstddef>
#include <cstdint>

#include "hwy/highway.h"
#include "maths/correctly_rounded.h"
#include "maths/fast_path_coefficients.h"
#include "maths/tables.h"
#include "maths/vector_double_double-inl.h"
#include "maths/vector_table_rows-inl.h"

HWY_BEFORE_NAMESPACE();
namespace sgp4ecef::maths::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

namespace vector_sin_cos {

// sin_cos.cpp's constants: the rounding test's bound (2^-64, argued there)
// and the arguments the fast path takes.
constexpr double kFastBound = 0x1p-64;
constexpr double kSmallestForSinCos = 0x1p-27;  // below: sin x = x, cos x = 1
constexpr double kSmallestForCos = 0x1p-27;     // below: cos x = 1
constexpr double kSmallestForSin = 0x1p-26;     // below: sin x = x
constexpr double kLargest = 0x1p20;             // from here: Payne-Hanek
constexpr double kLongFrom = 0x1p10;            // from here: pi/512 in three parts
constexpr double kSmallestRemainder = 0x1p-23;  // of a nonzero k
constexpr double kLargestFinite = 0x1.fffffffffffffp+1023;

// |x| = k pi/512 + hi + lo for the lanes with |x| < 2^20, and whether the
// remainder is large enough for the fast path's bound (k = 0 or |hi| >=
// 2^-23). k modulo 2^32 is in the low bits of `bits`.
template <class D>
struct Reduced {
    hn::Vec<hn::RebindToUnsigned<D>> bits;
    hn::Vec<D> hi;
    hn::Vec<D> lo;
    hn::Mask<D> sure;
};

// Below 2^10: pi/512 in two parts of 35 bits and a rest (sin_cos.cpp).
template <class D, class V = hn::Vec<D>>
HWY_INLINE void ReduceShort(D d, V ax, V k, V& hi, V& lo) {
    const double* h = tables::kPiOver512Short;
    const VecDoubleDouble<V> s = VecTwoSum(ax - k * hn::Set(d, h[0]), hn::Neg(k * hn::Set(d, h[1])));
    hi = s.hi;
    lo = s.lo - k * hn::Set(d, h[2]);
}

// 2^10 .. 2^20: three parts of 25 bits and a rest.
template <class D, class V = hn::Vec<D>>
HWY_INLINE void ReduceLong(D d, V ax, V k, V& hi, V& lo) {
    const double* h = tables::kPiOver512Long;
    const V t1 = ax - k * hn::Set(d, h[0]);
    const VecDoubleDouble<V> s1 = VecTwoSum(t1, hn::Neg(k * hn::Set(d, h[1])));
    const VecDoubleDouble<V> s2 = VecFastTwoSum(s1.hi, hn::Neg(k * hn::Set(d, h[2])));
    const VecDoubleDouble<V> r = VecFastTwoSum(s2.hi, (s1.lo + s2.lo) - k * hn::Set(d, h[3]));
    hi = r.hi;
    lo = r.lo;
}

template <class D, class V = hn::Vec<D>>
HWY_INLINE Reduced<D> ReduceToGrid(D d, V ax) {
    const hn::RebindToUnsigned<D> du;
    const V magic = hn::Set(d, 0x1.8p52);
    const V shifted = ax * hn::Set(d, tables::k512OverPi) + magic;
    const V k = shifted - magic;
    Reduced<D> out;
    out.bits = hn::BitCast(du, shifted);
    const auto is_long = hn::Ge(ax, hn::Set(d, kLongFrom));
    if (hn::AllFalse(d, is_long)) {
        ReduceShort(d, ax, k, out.hi, out.lo);
    } else if (hn::AllTrue(d, is_long)) {
        ReduceLong(d, ax, k, out.hi, out.lo);
    } else {
        V short_hi, short_lo, long_hi, long_lo;
        ReduceShort(d, ax, k, short_hi, short_lo);
        ReduceLong(d, ax, k, long_hi, long_lo);
        out.hi = hn::IfThenElse(is_long, long_hi, short_hi);
        out.lo = hn::IfThenElse(is_long, long_lo, short_lo);
    }
    out.sure = hn::Or(hn::Eq(k, hn::Zero(d)), hn::Ge(hn::Abs(out.hi), hn::Set(d, kSmallestRemainder)));
    return out;
}

// The kernel's remainder d = hi in pieces and the Taylor tails sin d - d and
// cos(d + lo) - 1, as kernel_argument in sin_cos.cpp.
template <class V>
struct KernelArgument {
    V d;
    V d_hi;
    V d_lo;
    V lo;
    V ps;
    V pc;
};

template <class D, class V = hn::Vec<D>>
HWY_INLINE KernelArgument<V> MakeKernelArgument(D d, V hi, V lo) {
    const VecDoubleDouble<V> parts = VecSplit(d, hi);
    const V d2 = hi * hi;
    const V d4 = d2 * d2;
    namespace co = coefficients;
    const V ps = (hi * d2) * ((hn::Set(d, co::kSin3) + d2 * hn::Set(d, co::kSin5)) + d4 * hn::Set(d, co::kSin7));
    const V pc = d2 * ((hn::Set(d, co::kCos2) + d2 * hn::Set(d, co::kCos4)) + d4 * hn::Set(d, co::kCos6)) - hi * lo;
    return {hi, parts.hi, parts.lo, lo, ps, pc};
}

// A + B (d + lo) + A pc + B ps as hi + lo (kernel_value in sin_cos.cpp).
template <class V>
HWY_INLINE VecDoubleDouble<V> KernelValue(const KernelArgument<V>& k, V ah, V al, V bh, V bl, V bt) {
    const V m = bt * k.d_hi;
    const VecDoubleDouble<V> s = VecFastTwoSum(ah, m);
    const V small = (ah * k.pc + bh * k.ps) + ((((bl + (bh - bt)) * k.d + bt * k.d_lo) + bh * k.lo) + al);
    return {s.hi, s.lo + small};
}

// Row j = k mod 256 of the table, as indices of its first double.
template <class D>
HWY_INLINE hn::Vec<hn::RebindToSigned<D>> RowIndex(D d, hn::Vec<hn::RebindToUnsigned<D>> bits) {
    const hn::RebindToUnsigned<D> du;
    const auto j = hn::And(bits, hn::Set(du, 255));
    (void)d;
    return hn::BitCast(hn::RebindToSigned<D>(), hn::ShiftLeft<2>(j) + hn::ShiftLeft<1>(j));  // 6 j
}

// sin x (kCosine false) or cos x, as maths::sin and maths::cos.
template <bool kCosine, class D, class V = hn::Vec<D>>
HWY_INLINE V SinOrCos(D d, V x) {
    const hn::RebindToUnsigned<D> du;
    using VU = hn::Vec<decltype(du)>;
    const V ax = hn::Abs(x);
    const Reduced<D> g = ReduceToGrid(d, ax);
    const KernelArgument<V> k = MakeKernelArgument(d, g.hi, g.lo);
    // The quadrant of the kernel: q for the sine, q + 1 for the cosine, and
    // (A, B) = +-(S, C) or +-(C, -S) of the row (sine_in_quadrant).
    VU q = hn::ShiftRight<8>(g.bits);
    if constexpr (kCosine) q = q + hn::Set(du, 1);
    q = hn::And(q, hn::Set(du, 3));
    const VU odd = hn::And(q, hn::Set(du, 1));
    const VU sign_a = hn::ShiftLeft<62>(hn::And(q, hn::Set(du, 2)));
    const VU sign_b = hn::ShiftLeft<62>(hn::And(q + hn::Set(du, 1), hn::Set(du, 2)));
    // The row's six columns, then (A, B) by the parity and the signs (a
    // product by -1 is the sign bit flipped).
    const double* table = &tables::kSinCos[0][0];
    const TableRows<D> rows = RowsAt(d, RowIndex(d, g.bits));
    V e0, e1, e2, e3, e4, e5;
    LoadColumnPair(d, table, rows, 0, e0, e1);
    LoadColumnPair(d, table, rows, 2, e2, e3);
    LoadColumnPair(d, table, rows, 4, e4, e5);
    const auto is_odd = hn::RebindMask(d, hn::Ne(odd, hn::Zero(du)));
    const auto signed_by = [&](V v, VU sign) { return hn::BitCast(d, hn::Xor(hn::BitCast(du, v), sign)); };
    const V ah = signed_by(hn::IfThenElse(is_odd, e2, e0), sign_a);
    const V al = signed_by(hn::IfThenElse(is_odd, e3, e1), sign_a);
    const V bh = signed_by(hn::IfThenElse(is_odd, e0, e2), sign_b);
    const V bl = signed_by(hn::IfThenElse(is_odd, e1, e3), sign_b);
    const V bt = signed_by(hn::IfThenElse(is_odd, e4, e5), sign_b);
    const VecDoubleDouble<V> v = KernelValue(k, ah, al, bh, bl, bt);
    V result;
    const auto rounds = VecRoundsSurely(d, v.hi, v.lo, hn::Set(d, kFastBound), result);
    if constexpr (!kCosine) {
        // sin is odd: the sign of x flips the result's.
        const VU sign_x = hn::And(hn::BitCast(du, x), hn::Set(du, 0x8000000000000000ULL));
        result = hn::BitCast(d, hn::Xor(hn::BitCast(du, result), sign_x));
    }
    // Tiny arguments: sin x = x, cos x = 1; infinities and NaN: x - x.
    const auto tiny = hn::Lt(ax, hn::Set(d, kCosine ? kSmallestForCos : kSmallestForSin));
    const auto finite = hn::Le(ax, hn::Set(d, kLargestFinite));
    result = hn::IfThenElse(tiny, kCosine ? hn::Set(d, 1.0) : x, result);
    result = hn::IfThenElse(finite, result, x - x);
    const auto fast = hn::And(hn::And(hn::Lt(ax, hn::Set(d, kLargest)), g.sure), rounds);
    const auto sure = hn::Or(hn::Or(fast, tiny), hn::Not(finite));
    if (HWY_UNLIKELY(!hn::AllTrue(d, sure))) {
        result = VecScalarWhereUnsure(d, sure, result, x, [](double a) {
            return kCosine ? ::sgp4ecef::maths::cos(a) : ::sgp4ecef::maths::sin(a);
        });
    }
    return result;
}

// The lanes of s and c where `sure` is false, from the scalar sin_cos.
template <class D, class V = hn::Vec<D>>
HWY_NOINLINE void ScalarSinCosWhereUnsure(D d, hn::Mask<D> sure, V x, V& s, V& c) {
    constexpr std::size_t kMax = hn::MaxLanes(D());
    double xs[kMax];
    double ss[kMax];
    double cs[kMax];
    std::uint64_t ok[kMax];
    const hn::RebindToUnsigned<D> du;
    hn::StoreU(x, d, xs);
    hn::StoreU(s, d, ss);
    hn::StoreU(c, d, cs);
    hn::StoreU(hn::BitCast(du, hn::VecFromMask(d, sure)), du, ok);
    for (std::size_t i = 0; i < hn::Lanes(d); ++i) {
        if (ok[i] == 0) {
            SGP4ECEF_VECTOR_MATHS_SCALAR_LANE();
            const SinCosPair p = ::sgp4ecef::maths::sin_cos(xs[i]);
            ss[i] = sine_of(p);
            cs[i] = cosine_of(p);
        }
    }
    s = hn::LoadU(d, ss);
    c = hn::LoadU(d, cs);
}

}  // namespace vector_sin_cos

// sin x and cos x of each lane: the bits of maths::sin_cos. One reduction
// and one table row for both, as the scalar function.
template <class D, class V = hn::Vec<D>>
HWY_INLINE void SinCos(D d, V x, V& s, V& c) {
    namespace vs = vector_sin_cos;
    const hn::RebindToUnsigned<D> du;
    using VU = hn::Vec<decltype(du)>;
    const V ax = hn::Abs(x);
    const vs::Reduced<D> g = vs::ReduceToGrid(d, ax);
    const vs::KernelArgument<V> k = vs::MakeKernelArgument(d, g.hi, g.lo);
    const double* table = &tables::kSinCos[0][0];
    const TableRows<D> rows = RowsAt(d, vs::RowIndex(d, g.bits));
    V e0, e1, e2, e3, e4, e5;
    LoadColumnPair(d, table, rows, 0, e0, e1);
    LoadColumnPair(d, table, rows, 2, e2, e3);
    LoadColumnPair(d, table, rows, 4, e4, e5);
    // sin y and cos y of y = j h + r (the kernel's quadrants 0 and 1).
    V sy, cy;
    const V bound = hn::Set(d, vs::kFastBound);
    const VecDoubleDouble<V> sv = vs::KernelValue(k, e0, e1, e2, e3, e5);
    const VecDoubleDouble<V> cv = vs::KernelValue(k, e2, e3, hn::Neg(e0), hn::Neg(e1), hn::Neg(e4));
    const auto s_sure = VecRoundsSurely(d, sv.hi, sv.lo, bound, sy);
    const auto c_sure = VecRoundsSurely(d, cv.hi, cv.lo, bound, cy);
    // sin x, cos x = (sin y, cos y), (cos y, -sin y), (-sin y, -cos y),
    // (-cos y, sin y) for q = 0 .. 3, chosen and signed on the bits.
    const VU q = hn::And(hn::ShiftRight<8>(g.bits), hn::Set(du, 3));
    const auto odd = hn::Ne(hn::And(q, hn::Set(du, 1)), hn::Zero(du));
    const VU sb = hn::BitCast(du, sy);
    const VU cb = hn::BitCast(du, cy);
    const VU sign_x = hn::And(hn::BitCast(du, x), hn::Set(du, 0x8000000000000000ULL));
    const VU sign_s = hn::Xor(hn::ShiftLeft<62>(hn::And(q, hn::Set(du, 2))), sign_x);
    const VU sign_c = hn::ShiftLeft<62>(hn::And(q + hn::Set(du, 1), hn::Set(du, 2)));
    V sx = hn::BitCast(d, hn::Xor(hn::IfThenElse(odd, cb, sb), sign_s));
    V cx = hn::BitCast(d, hn::Xor(hn::IfThenElse(odd, sb, cb), sign_c));
    // Tiny arguments: sin x = x, cos x = 1; infinities and NaN: x - x.
    const auto tiny = hn::Lt(ax, hn::Set(d, vs::kSmallestForSinCos));
    const auto finite = hn::Le(ax, hn::Set(d, vs::kLargestFinite));
    sx = hn::IfThenElse(tiny, x, sx);
    cx = hn::IfThenElse(tiny, hn::Set(d, 1.0), cx);
    sx = hn::IfThenElse(finite, sx, x - x);
    cx = hn::IfThenElse(finite, cx, x - x);
    const auto fast = hn::And(hn::And(hn::Lt(ax, hn::Set(d, vs::kLargest)), g.sure), hn::And(s_sure, c_sure));
    const auto sure = hn::Or(hn::Or(fast, tiny), hn::Not(finite));
    if (HWY_UNLIKELY(!hn::AllTrue(d, sure))) {
        vs::ScalarSinCosWhereUnsure(d, sure, x, sx, cx);
    }
    s = sx;
    c = cx;
}

// sin x of each lane: the bits of maths::sin.
template <class D, class V = hn::Vec<D>>
HWY_INLINE V Sin(D d, V x) {
    return vector_sin_cos::SinOrCos<false>(d, x);
}

// cos x of each lane: the bits of maths::cos.
template <class D, class V = hn::Vec<D>>
HWY_INLINE V Cos(D d, V x) {
    return vector_sin_cos::SinOrCos<true>(d, x);
}

}  // namespace sgp4ecef::maths::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
