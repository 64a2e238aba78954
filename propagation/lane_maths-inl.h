// The vector maths (maths/vector_maths-inl.h) as the lane-wise theory calls
// them: each function compiled once per instruction set and called, not
// inlined at each of the theory's twenty-odd calls, which would multiply
// the compile time (tenfold with the sanitizers) for little speed.
//
// Included once per instruction set by code compiled with
// hwy/foreach_target.h; hence the toggling include guard.

#if defined(SGP4ECEF_PROPAGATION_LANE_MATHS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SGP4ECEF_PROPAGATION_LANE_MATHS_INL_H_
#undef SGP4ECEF_PROPAGATION_LANE_MATHS_INL_H_
#else
#define SGP4ECEF_PROPAGATION_LANE_MATHS_INL_H_
#endif

#include "hwy/highway.h"
#include "maths/vector_maths-inl.h"
#include "propagation/theory_constants.h"

HWY_BEFORE_NAMESPACE();
namespace sgp4ecef::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The sine and cosine of each lane's angle (rad).
template <class D>
HWY_NOINLINE void SinCosLanes(D d, hn::Vec<D> x, hn::Vec<D>& s, hn::Vec<D>& c) {
    maths::HWY_NAMESPACE::SinCos(d, x, s, c);
}

template <class D>
HWY_NOINLINE hn::Vec<D> SinLanes(D d, hn::Vec<D> x) {
    return maths::HWY_NAMESPACE::Sin(d, x);
}

template <class D>
HWY_NOINLINE hn::Vec<D> CosLanes(D d, hn::Vec<D> x) {
    return maths::HWY_NAMESPACE::Cos(d, x);
}

// x^y on each lane.
template <class D>
HWY_NOINLINE hn::Vec<D> PowLanes(D d, hn::Vec<D> x, hn::Vec<D> y) {
    return maths::HWY_NAMESPACE::Pow(d, x, y);
}

// The angle of (x, y) on each lane (rad).
template <class D>
HWY_NOINLINE hn::Vec<D> Atan2Lanes(D d, hn::Vec<D> y, hn::Vec<D> x) {
    return maths::HWY_NAMESPACE::Atan2(d, y, x);
}

// The truncated remainder of each lane by 2π (the sign of x, exact).
template <class D>
HWY_NOINLINE hn::Vec<D> FmodTwoPiLanes(D d, hn::Vec<D> x) {
    return maths::HWY_NAMESPACE::Fmod(d, x, kTwoPi);
}

}  // namespace sgp4ecef::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
