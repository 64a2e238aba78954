// Correctly rounded sine and cosine, power, two-argument arc tangent and the
// truncated remainder over the lanes of a Highway vector: each lane gets the
// bits the scalar function (maths/correctly_rounded.h, std::fmod) gives for
// its arguments.
//
// Included once per instruction set by code compiled with
// hwy/foreach_target.h; hence the toggling include guard.

#if defined(SGP4ECEF_MATHS_VECTOR_MATHS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SGP4ECEF_MATHS_VECTOR_MATHS_INL_H_
#undef SGP4ECEF_MATHS_VECTOR_MATHS_INL_H_
#else
#define SGP4ECEF_MATHS_VECTOR_MATHS_INL_H_
#endif

#include <cmath>
#include <cstddef>

#include "hwy/highway.h"
#include "maths/correctly_rounded.h"

HWY_BEFORE_NAMESPACE();
namespace sgp4ecef::maths::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Lane by lane through the scalar functions (a first version: the bits are
// the scalar ones by construction).
template <class D, class V = hn::Vec<D>>
HWY_INLINE void SinCos(D d, V x, V& s, V& c) {
    HWY_ALIGN double xs[hn::MaxLanes(d)];
    HWY_ALIGN double ss[hn::MaxLanes(d)];
    HWY_ALIGN double cs[hn::MaxLanes(d)];
    hn::Store(x, d, xs);
    for (std::size_t i = 0; i < hn::Lanes(d); ++i) {
        const SinCosPair p = maths::sin_cos(xs[i]);
        ss[i] = sine_of(p);
        cs[i] = cosine_of(p);
    }
    s = hn::Load(d, ss);
    c = hn::Load(d, cs);
}

template <class D, class V = hn::Vec<D>>
HWY_INLINE V Sin(D d, V x) {
    V s, c;
    SinCos(d, x, s, c);
    return s;
}

template <class D, class V = hn::Vec<D>>
HWY_INLINE V Cos(D d, V x) {
    V s, c;
    SinCos(d, x, s, c);
    return c;
}

template <class D, class V = hn::Vec<D>>
HWY_INLINE V Pow(D d, V x, V y) {
    HWY_ALIGN double xs[hn::MaxLanes(d)];
    HWY_ALIGN double ys[hn::MaxLanes(d)];
    hn::Store(x, d, xs);
    hn::Store(y, d, ys);
    for (std::size_t i = 0; i < hn::Lanes(d); ++i) xs[i] = maths::pow(xs[i], ys[i]);
    return hn::Load(d, xs);
}

template <class D, class V = hn::Vec<D>>
HWY_INLINE V Atan2(D d, V y, V x) {
    HWY_ALIGN double xs[hn::MaxLanes(d)];
    HWY_ALIGN double ys[hn::MaxLanes(d)];
    hn::Store(x, d, xs);
    hn::Store(y, d, ys);
    for (std::size_t i = 0; i < hn::Lanes(d); ++i) xs[i] = maths::atan2(ys[i], xs[i]);
    return hn::Load(d, xs);
}

// The truncated remainder of x by a positive constant (the sign of x, exact).
template <class D, class V = hn::Vec<D>>
HWY_INLINE V Fmod(D d, V x, double y) {
    HWY_ALIGN double xs[hn::MaxLanes(d)];
    hn::Store(x, d, xs);
    for (std::size_t i = 0; i < hn::Lanes(d); ++i) xs[i] = std::fmod(xs[i], y);
    return hn::Load(d, xs);
}

}  // namespace sgp4ecef::maths::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
