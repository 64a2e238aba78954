#pragma once
// The elementary functions whose last bits decide the theory's printed
// digits: sine, cosine, power and two-argument arc tangent. Every source of
// the theory and of the Earth-fixed state calls them through here, so that
// one place chooses their implementation. sqrt, fmod, floor and fabs are
// exact in IEEE arithmetic on every platform and are called from <cmath>
// directly.

#include <cmath>

namespace sgp4ecef::math {

inline double sin(double x) { return std::sin(x); }
inline double cos(double x) { return std::cos(x); }
inline double pow(double x, double y) { return std::pow(x, y); }
inline double atan2(double y, double x) { return std::atan2(y, x); }

}  // namespace sgp4ecef::math
