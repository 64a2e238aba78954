// Double-double steps, Ziv's rounding test and the scalar fallback over the
// lanes of a Highway vector: the operations of maths/double_double.h, one
// vector operation for each scalar one, in the same order, so that every
// lane holds the bits the scalar code computes for it. No fused
// multiply-add: a product is rounded before it is added (the build has
// -ffp-contract=off, and MulAdd is never called).
//
// Included once per instruction set by code compiled with
// hwy/foreach_target.h; hence the toggling include guard.

// Evaluated once for each lane that a scalar function recomputes: nothing,
// unless a test that counts them defines it first.
#ifndef SGP4ECEF_VECTOR_MATHS_SCALAR_LANE
#define SGP4ECEF_VECTOR_MATHS_SCALAR_LANE() ((void)0)
#endif

#if defined(SGP4ECEF_MATHS_VECTOR_DOUBLE_DOUBLE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SGP4ECEF_MATHS_VECTOR_DOUBLE_DOUBLE_INL_H_
#undef SGP4ECEF_MATHS_VECTOR_DOUBLE_DOUBLE_INL_H_
#else
#define SGP4ECEF_MATHS_VECTOR_DOUBLE_DOUBLE_INL_H_
#endif

#include <cstddef>
#include <cstdint>

#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace sgp4ecef::maths::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

template <class V>
struct VecDoubleDouble {
    V hi;
    V lo;
};

// s + e = a + b exactly, for any a, b (Knuth).
template <class V>
HWY_INLINE VecDoubleDouble<V> VecTwoSum(V a, V b) {
    const V s = a + b;
    const V bb = s - a;
    const V e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// s + e = a + b exactly, for |a| >= |b| or a = 0 (Dekker).
template <class V>
HWY_INLINE VecDoubleDouble<V> VecFastTwoSum(V a, V b) {
    const V s = a + b;
    const V e = b - (s - a);
    return {s, e};
}

// Veltkamp's split: a = hi + lo, hi with the top 26 bits.
template <class D, class V = hn::Vec<D>>
HWY_INLINE VecDoubleDouble<V> VecSplit(D d, V a) {
    const V t = hn::Set(d, 134217729.0) * a;  // 2^27 + 1
    const V hi = t - (t - a);
    return {hi, a - hi};
}

// p + e = a * b exactly (Dekker), unless the product over- or underflows.
template <class D, class V = hn::Vec<D>>
HWY_INLINE VecDoubleDouble<V> VecTwoProduct(D d, V a, V b) {
    const V p = a * b;
    const VecDoubleDouble<V> as = VecSplit(d, a);
    const VecDoubleDouble<V> bs = VecSplit(d, b);
    const V e = (((as.hi * bs.hi - p) + as.hi * bs.lo) + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, e};
}

// Ziv's test of double_double.h (rounds_surely_small_tail), lane by lane:
// `out` gets hi + (lo + err), and the mask is true where hi + (lo - err)
// rounds to the same double. |hi| is written as the scalar code writes it
// (-hi below zero), so that even a negative zero gives the same bits.
template <class D, class V = hn::Vec<D>>
HWY_INLINE hn::Mask<D> VecRoundsSurely(D d, V hi, V lo, V bound, V& out) {
    const V magnitude = hn::IfThenElse(hn::Lt(hi, hn::Zero(d)), hn::Neg(hi), hi);
    const V err = magnitude * bound;
    const V up = hi + (lo + err);
    out = up;
    return hn::Eq(up, hi + (lo - err));
}

// The lanes of `result` where `sure` is false, replaced by the scalar
// function of their arguments: f(a[i]) or f(a[i], b[i]). Called when some
// lane needs it (the caller checks AllTrue first): 0.2 % of the lanes of
// sin_cos on the theory's arguments, fewer for the other functions. The lanes go through the stack with
// unaligned loads and stores, here and wherever the vector maths store
// lanes: 64-bit Windows compilers do not align the stack beyond 16 bytes.
template <class D, class F, class V = hn::Vec<D>>
HWY_NOINLINE V VecScalarWhereUnsure(D d, hn::Mask<D> sure, V result, V a, F f) {
    constexpr std::size_t kMax = hn::MaxLanes(D());
    double as[kMax];
    double rs[kMax];
    std::uint64_t ok[kMax];
    hn::StoreU(a, d, as);
    hn::StoreU(result, d, rs);
    hn::StoreU(hn::BitCast(hn::RebindToUnsigned<D>(), hn::VecFromMask(d, sure)), hn::RebindToUnsigned<D>(), ok);
    for (std::size_t i = 0; i < hn::Lanes(d); ++i) {
        if (ok[i] == 0) {
            SGP4ECEF_VECTOR_MATHS_SCALAR_LANE();
            rs[i] = f(as[i]);
        }
    }
    return hn::LoadU(d, rs);
}

template <class D, class F, class V = hn::Vec<D>>
HWY_NOINLINE V VecScalarWhereUnsure(D d, hn::Mask<D> sure, V result, V a, V b, F f) {
    constexpr std::size_t kMax = hn::MaxLanes(D());
    double as[kMax];
    double bs[kMax];
    double rs[kMax];
    std::uint64_t ok[kMax];
    hn::StoreU(a, d, as);
    hn::StoreU(b, d, bs);
    hn::StoreU(result, d, rs);
    hn::StoreU(hn::BitCast(hn::RebindToUnsigned<D>(), hn::VecFromMask(d, sure)), hn::RebindToUnsigned<D>(), ok);
    for (std::size_t i = 0; i < hn::Lanes(d); ++i) {
        if (ok[i] == 0) {
            SGP4ECEF_VECTOR_MATHS_SCALAR_LANE();
            rs[i] = f(as[i], bs[i]);
        }
    }
    return hn::LoadU(d, rs);
}

}  // namespace sgp4ecef::maths::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
