#pragma once
// The coefficients of the fast paths' short series, each the double nearest
// to the Taylor coefficient its name gives. One definition for the scalar
// functions (sin_cos.cpp, pow.cpp, atan2.cpp) and their vector versions
// (vector_*-inl.h), which evaluate the same expressions in the same order
// and must see the same numbers. Each series' cut and error bound are
// argued beside the code that evaluates it.

#include <limits>

namespace sgp4ecef::maths {

// Positive infinity, for the special cases of every function.
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace sgp4ecef::maths

namespace sgp4ecef::maths::coefficients {

// sin d - d = d^3 (kSin3 + d^2 kSin5 + d^4 kSin7): -1/3!, 1/5!, -1/7!.
constexpr double kSin3 = -0x1.5555555555555p-3;
constexpr double kSin5 = 0x1.1111111111111p-7;
constexpr double kSin7 = -0x1.a01a01a01a01ap-13;
// cos d - 1 = d^2 (kCos2 + d^2 kCos4 + d^4 kCos6): -1/2!, 1/4!, -1/6!.
constexpr double kCos2 = -0.5;
constexpr double kCos4 = 0x1.5555555555555p-5;
constexpr double kCos6 = -0x1.6c16c16c16c17p-10;

// log1p(z) - z + z^2/2 = z^3/3 - z^4/4 + ... + z^9/9.
constexpr double kLog3 = 0x1.5555555555555p-2;
constexpr double kLog4 = -0.25;
constexpr double kLog5 = 0x1.999999999999ap-3;
constexpr double kLog6 = -0x1.5555555555555p-3;
constexpr double kLog7 = 0x1.2492492492492p-3;
constexpr double kLog8 = -0.125;
constexpr double kLog9 = 0x1.c71c71c71c71cp-4;

// e^r - 1 - r = r^2/2! + r^3/3! + ... + r^7/7!.
constexpr double kExp2 = 0.5;
constexpr double kExp3 = 0x1.5555555555555p-3;
constexpr double kExp4 = 0x1.5555555555555p-5;
constexpr double kExp5 = 0x1.1111111111111p-7;
constexpr double kExp6 = 0x1.6c16c16c16c17p-10;
constexpr double kExp7 = 0x1.a01a01a01a01ap-13;

// atan u - u = -u^3/3 + u^5/5 - ... - u^11/11.
constexpr double kAtan3 = -0x1.5555555555555p-2;
constexpr double kAtan5 = 0x1.999999999999ap-3;
constexpr double kAtan7 = -0x1.2492492492492p-3;
constexpr double kAtan9 = 0x1.c71c71c71c71cp-4;
constexpr double kAtan11 = -0x1.745d1745d1746p-4;

}  // namespace sgp4ecef::maths::coefficients
