#pragma once
// The last level of the correctly rounded layer: sin, cos, pow and atan z
// evaluated with 256-bit floating point (maths/wide_float.h) to an argued
// relative error below 2^-236, far below what the hardest published
// arguments need (about 2^-113 relative for sin and cos, 2^-207 for the
// closest case of pow), then rounded once. Taken only when the
// double-double path's rounding test fails (about one sine or cosine in
// 5 10^5, far fewer powers and arc tangents); a few microseconds each. The error bound of each function is
// argued in wide_paths.cpp.

namespace sgp4ecef::maths::detail {

// sin x, cos x of a finite x with |x| >= 2^-27.
double wide_sin(double x);
double wide_cos(double x);

// x^y for a finite x > 0 and a finite y with 0 < |y| < 2^64 whose result is
// not exactly a double or a midpoint between two (pow.cpp settles those).
double wide_pow(double x, double y);

// The angle of atan2 for positive doubles num <= den with num / den >=
// 2^-62: atan(num/den), then pi/2 minus that if `swapped`, then pi minus
// that if `x_negative`; positive.
double wide_atan2(double num, double den, bool swapped, bool x_negative);

}  // namespace sgp4ecef::maths::detail
