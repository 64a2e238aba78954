#pragma once
// The elementary functions whose last bits decide the theory's printed
// digits: sine, cosine, power and two-argument arc tangent. Every source of
// the theory and of the Earth-fixed state calls them through here, so that
// one place chooses their implementation: the project's correctly rounded
// layer (maths/), which gives the same bits on every platform and with
// every C library, or, with SGP4ECEF_SYSTEM_MATH, the C library's. sqrt,
// fmod, floor and fabs are exact in IEEE arithmetic on every platform and
// are called from <cmath> directly.

#if defined(SGP4ECEF_SYSTEM_MATH)
#include <cmath>
#elif defined(SGP4ECEF_MATH_RECORDER)
// Test builds only (tests/maths): every call goes to a checker first.
namespace sgp4ecef::math {
double recorded_sin(double x);
double recorded_cos(double x);
double recorded_pow(double x, double y);
double recorded_atan2(double y, double x);
}  // namespace sgp4ecef::math
#else
#include "maths/correctly_rounded.h"
#endif

namespace sgp4ecef::math {

// The sine and the cosine of one angle: where the theory needs both, it asks
// for both at once, so that the layer reduces the angle once.
struct SineCosine {
    double sin;
    double cos;
};

#if defined(SGP4ECEF_SYSTEM_MATH)
inline SineCosine sin_cos(double x) { return {std::sin(x), std::cos(x)}; }
inline double sin(double x) { return std::sin(x); }
inline double cos(double x) { return std::cos(x); }
inline double pow(double x, double y) { return std::pow(x, y); }
inline double atan2(double y, double x) { return std::atan2(y, x); }
#elif defined(SGP4ECEF_MATH_RECORDER)
inline SineCosine sin_cos(double x) { return {recorded_sin(x), recorded_cos(x)}; }
inline double sin(double x) { return recorded_sin(x); }
inline double cos(double x) { return recorded_cos(x); }
inline double pow(double x, double y) { return recorded_pow(x, y); }
inline double atan2(double y, double x) { return recorded_atan2(y, x); }
#else
inline SineCosine sin_cos(double x) {
    const maths::SinCosPair v = maths::sin_cos(x);
    return {maths::sine_of(v), maths::cosine_of(v)};
}
inline double sin(double x) { return maths::sin(x); }
inline double cos(double x) { return maths::cos(x); }
inline double pow(double x, double y) { return maths::pow(x, y); }
inline double atan2(double y, double x) { return maths::atan2(y, x); }
#endif

}  // namespace sgp4ecef::math
