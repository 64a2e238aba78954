// Correctly rounded two-argument arc tangent over the lanes of a Highway
// vector: the fast path of maths/atan2.cpp operation by operation in its
// order (the quotient of the smaller by the larger magnitude in
// double-double, the table point i/64 and the reduced argument u, the
// series, the table value folded into the octant), the table row by vector_table_rows-inl.h,
// its rounding test lane by lane. A lane it does not decide (the test
// fails, x or y is zero or not finite, or their magnitudes are extreme:
// beyond 2^+-500 or 2^60 apart) gets the scalar function's result.
//
// Included once per instruction set by code compiled with
// hwy/foreach_target.h; hence the toggling include guard.

#if defined(SGP4ECEF_MATHS_VECTOR_ATAN2_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SGP4ECEF_MATHS_VECTOR_ATAN2_INL_H_
#undef SGP4ECEF_MATHS_VECTOR_ATAN2_INL_H_
#else
#define SGP4ECEF_MATHS_VECTOR_ATAN2_INL_H_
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

namespace vector_atan2 {

constexpr double kFastBound = 0x1p-63;  // atan2.cpp's, argued there

}  // namespace vector_atan2

// atan2(y, x) of each lane: the bits of maths::atan2.
template <class D, class V = hn::Vec<D>>
HWY_INLINE V Atan2(D d, V y, V x) {
    namespace va = vector_atan2;
    const hn::RebindToUnsigned<D> du;
    const hn::RebindToSigned<D> di;
    using VU = hn::Vec<decltype(du)>;
    using VI = hn::Vec<decltype(di)>;
    const V ay = hn::Abs(y);
    const V ax = hn::Abs(x);
    const V inf = hn::Set(d, kInfinity);
    const auto finite_nonzero = hn::And(hn::And(hn::Gt(ay, hn::Zero(d)), hn::Lt(ay, inf)),
                                        hn::And(hn::Gt(ax, hn::Zero(d)), hn::Lt(ax, inf)));
    const auto swapped = hn::Gt(ay, ax);
    const auto y_smaller = hn::Lt(ay, ax);
    const V num = hn::IfThenElse(y_smaller, ay, ax);
    const V den = hn::IfThenElse(y_smaller, ax, ay);
    const auto x_negative = hn::Lt(x, hn::Zero(d));
    // The extreme magnitudes (extreme() in atan2.cpp): exponent fields.
    const VI en = hn::BitCast(di, hn::ShiftRight<52>(hn::BitCast(du, num)));
    const VI ed = hn::BitCast(di, hn::ShiftRight<52>(hn::BitCast(du, den)));
    const auto extreme = hn::Or(hn::Or(hn::Lt(en, hn::Set(di, 1023 - 500)), hn::Gt(ed, hn::Set(di, 1023 + 500))),
                                hn::Lt(en - ed, hn::Set(di, -60)));
    const auto in_domain = hn::AndNot(hn::RebindMask(d, extreme), finite_nonzero);
    // z = num / den = zh + zl from the reciprocal.
    const V inv_den = hn::Set(d, 1.0) / den;
    const V zh = num * inv_den;
    const VecDoubleDouble<V> pz = VecTwoProduct(d, zh, den);
    const V zl = ((num - pz.hi) - pz.lo) * inv_den;
    // c = i/64 nearest to zh; i = 0 .. 64 in the domain (0 elsewhere, so
    // that the loads stay in the table).
    const V magic = hn::Set(d, 0x1.8p52);
    const V shifted = zh * hn::Set(d, 64.0) + magic;
    const V c = (shifted - magic) * hn::Set(d, 0x1p-6);
    const VU i = hn::IfThenElseZero(hn::RebindMask(du, in_domain), hn::And(hn::BitCast(du, shifted), hn::Set(du, 127)));
    // u = (z - c) / (1 + z c) = uh + ul, or z itself when i = 0.
    const VecDoubleDouble<V> n = VecTwoSum(zh - c, zl);
    const VecDoubleDouble<V> q = VecTwoProduct(d, zh, c);
    const VecDoubleDouble<V> dd = VecFastTwoSum(hn::Set(d, 1.0), q.hi);
    const V d2 = dd.lo + (q.lo + zl * c);
    const V inv_d = hn::Set(d, 1.0) / dd.hi;
    const V uh_reduced = n.hi * inv_d;
    const VecDoubleDouble<V> e = VecTwoProduct(d, uh_reduced, dd.hi);
    const V ul_reduced = ((((n.hi - e.hi) - e.lo) + n.lo) - uh_reduced * d2) * inv_d;
    const auto i_zero = hn::RebindMask(d, hn::Eq(i, hn::Zero(du)));
    const V uh = hn::IfThenElse(i_zero, zh, uh_reduced);
    const V ul = hn::IfThenElse(i_zero, zl, ul_reduced);
    // The octant (swapped + 2 x_negative) and sigma = -1 where the fold
    // subtracts (octants 1 and 2): a product by sigma is the sign flipped.
    const VU octant = hn::Or(hn::IfThenElseZero(hn::RebindMask(du, swapped), hn::Set(du, 1)),
                             hn::IfThenElseZero(hn::RebindMask(du, x_negative), hn::Set(du, 2)));
    const VU sigma_sign = hn::ShiftLeft<62>(hn::And(octant + hn::Set(du, 1), hn::Set(du, 2)));
    const V su = hn::BitCast(d, hn::Xor(hn::BitCast(du, uh), sigma_sign));
    const V sul = hn::BitCast(d, hn::Xor(hn::BitCast(du, ul), sigma_sign));
    const V u2 = su * su;
    const V u4 = u2 * u2;
    namespace co = coefficients;
    const V pu = (su * u2) * ((hn::Set(d, co::kAtan3) + u2 * hn::Set(d, co::kAtan5)) +
                              u4 * ((hn::Set(d, co::kAtan7) + u2 * hn::Set(d, co::kAtan9)) +
                                    u4 * hn::Set(d, co::kAtan11)));
    // Row (octant, i) of the folded table: 2 (65 octant + i).
    const VU row = hn::ShiftLeft<7>(octant) + hn::ShiftLeft<1>(octant) + hn::ShiftLeft<1>(i);
    V fold_hi, fold_lo;
    LoadColumnPair(d, &tables::kAtanOctant[0][0][0], RowsAt(d, hn::BitCast(di, row)), 0, fold_hi, fold_lo);
    const VecDoubleDouble<V> v = VecFastTwoSum(fold_hi, su);
    const V lo = ((v.lo + fold_lo) + pu) + sul;
    V result;
    const auto rounds = VecRoundsSurely(d, v.hi, lo, hn::Set(d, va::kFastBound), result);
    const VU sign_y = hn::And(hn::BitCast(du, y), hn::Set(du, 0x8000000000000000ULL));
    result = hn::BitCast(d, hn::Xor(hn::BitCast(du, result), sign_y));
    const auto sure = hn::And(in_domain, rounds);
    if (HWY_UNLIKELY(!hn::AllTrue(d, sure))) {
        result = VecScalarWhereUnsure(d, sure, result, y, x,
                                      [](double a, double b) { return ::sgp4ecef::maths::atan2(a, b); });
    }
    return result;
}

}  // namespace sgp4ecef::maths::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
