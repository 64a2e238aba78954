// The truncated remainder of x by a positive constant y over the lanes of a
// Highway vector: exactly std::fmod(x, y), the remainder with the sign of
// x, |fmod| < y. Exact for |x| < 2^20 y by the argument below; other lanes
// (and every lane when y is outside the range the argument covers) take
// std::fmod.
//
// With E the exponent of y (2^E <= y < 2^(E+1)) and G = 2^(E-52) its last
// place, for y <= 1.99 2^E within 2^-960 .. 2^960 (2 pi: E = 2,
// significand 1.57) and y <= |x| < 2^20 y:
//   n = trunc(|x| fl(1/y)): the computed quotient is within 2^-32 of
//     |x|/y (two roundings of a number below 2^20), so n is the integer
//     part of |x|/y, or one less when |x|/y is within 2^-32 above an
//     integer, or one more when within 2^-32 below one; n <= 2^20.
//   y = y1 + y2 with y1 the top 32 bits of y (the low 21 bits of the
//     significand cleared) and y2 = y - y1 < 2^(E-31), 21 bits: n y1 (at
//     most 21 + 32 bits) and n y2 (21 + 21) are exact.
//   Every number in play is a multiple of G: |x| >= y >= 2^E, so its last
//     place is at least G; n y1 and n y2 are multiples of y's last place.
//     A multiple of G below 2^53 G = 2^(E+1) in magnitude is a double, so
//     a sum or difference of such numbers is exact when its exact value
//     stays below 2^(E+1).
//   r = |x| - n y lies in (-2^-32 y, y (1 + 2^-32)) by the bound on n;
//     t = |x| - n y1 = r + n y2 lies below y (1 + 2^-32) + 2^20 2^(E-31),
//     less than 2^E (1.99 (1 + 2^-32) + 2^-11) < 2^(E+1): exact, and so is
//     r = t - n y2.
//   One correction: r < 0 (then r > -2^-32 y): r + y in (0, y), exact by
//     the same grid argument; r >= y: r - y exact (Sterbenz: y <= r < 2y).
//     Then 0 <= r < y, and r with x's sign is fmod(x, y) (its zero takes
//     x's sign too, as fmod's does).
// For |x| < y, fmod(x, y) is x itself.
//
// Included once per instruction set by code compiled with
// hwy/foreach_target.h; hence the toggling include guard.

#if defined(SGP4ECEF_MATHS_VECTOR_FMOD_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SGP4ECEF_MATHS_VECTOR_FMOD_INL_H_
#undef SGP4ECEF_MATHS_VECTOR_FMOD_INL_H_
#else
#define SGP4ECEF_MATHS_VECTOR_FMOD_INL_H_
#endif

#include <cmath>
#include <cstdint>
#include <cstring>

#include "hwy/highway.h"
#include "maths/vector_double_double-inl.h"

HWY_BEFORE_NAMESPACE();
namespace sgp4ecef::maths::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

namespace vector_fmod {

// Whether y is a divisor the exact argument above covers.
HWY_INLINE bool CoveredDivisor(double y) {
    if (!(y >= 0x1p-960 && y <= 0x1p960)) return false;
    std::uint64_t bits;
    std::memcpy(&bits, &y, sizeof bits);
    const std::uint64_t significand = bits & 0x000fffffffffffffULL;
    return significand <= 0x000fd70a3d70a3d7ULL;  // 1.99 (rounded down), less 1
}

// y with the low 21 bits of its significand cleared.
HWY_INLINE double TopThirtyTwoBits(double y) {
    std::uint64_t bits;
    std::memcpy(&bits, &y, sizeof bits);
    bits &= ~((std::uint64_t{1} << 21) - 1);
    double top;
    std::memcpy(&top, &bits, sizeof top);
    return top;
}

}  // namespace vector_fmod

// The truncated remainder of each lane's x by a positive constant y:
// the bits of std::fmod(x, y).
template <class D, class V = hn::Vec<D>>
HWY_INLINE V Fmod(D d, V x, double y) {
    namespace vf = vector_fmod;
    const auto fallback = [y](double a) { return std::fmod(a, y); };
    if (!vf::CoveredDivisor(y)) {
        return VecScalarWhereUnsure(d, hn::FirstN(d, 0), x, x, fallback);
    }
    const hn::RebindToUnsigned<D> du;
    const double y1 = vf::TopThirtyTwoBits(y);
    const double y2 = y - y1;  // exact
    const V ax = hn::Abs(x);
    const V vy = hn::Set(d, y);
    const V n = hn::Trunc(ax * hn::Set(d, 1.0 / y));
    const V t = ax - n * hn::Set(d, y1);
    V r = t - n * hn::Set(d, y2);
    r = hn::IfThenElse(hn::Lt(r, hn::Zero(d)), r + vy, r);
    r = hn::IfThenElse(hn::Ge(r, vy), r - vy, r);
    const auto sign_x = hn::And(hn::BitCast(du, x), hn::Set(du, 0x8000000000000000ULL));
    V result = hn::BitCast(d, hn::Or(hn::BitCast(du, r), sign_x));
    result = hn::IfThenElse(hn::Lt(ax, vy), x, result);
    const auto sure = hn::Lt(ax, hn::Set(d, y * 0x1p20));  // NaN: false
    if (HWY_UNLIKELY(!hn::AllTrue(d, sure))) {
        result = VecScalarWhereUnsure(d, sure, result, x, fallback);
    }
    return result;
}

}  // namespace sgp4ecef::maths::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
