#pragma once
// The accurate paths of the correctly rounded layer: double-double
// evaluations with an error below about 2^-100 relative, taken only when the
// fast path's rounding test fails (a few arguments in ten thousand), and the
// argument reduction for huge angles. Slow (a few hundred ns) but simple.

#include "maths/double_double.h"

namespace sgp4ecef::maths::detail {

// An angle reduced by quarter turns: x = r + quadrant * pi/2 (mod 2 pi).
struct Reduced {
    int quadrant;    // 0..3
    DoubleDouble r;  // |r| <= pi/4 (plus rounding), relative error < 2^-103
};

// Payne-Hanek reduction of a finite ax > pi/4, with 192 bits of 2/pi.
Reduced reduce_payne_hanek(double ax);

// sin x and cos x of a finite x in double-double.
DoubleDouble accurate_sin(double x);
DoubleDouble accurate_cos(double x);

// x^y for finite x > 0 and finite y, correctly rounded except within about
// 2^-94 of a midpoint between two doubles (the exact cases are settled
// before: see pow.cpp); overflow gives +inf, underflow 0 or a subnormal.
double accurate_pow(double x, double y);

// atan z for a double-double 0 <= z <= 1.
DoubleDouble accurate_atan(DoubleDouble z);

}  // namespace sgp4ecef::maths::detail
