#pragma once
// The accurate paths of the correctly rounded layer: double-double
// evaluations, taken only when the fast path's rounding test fails (a few
// arguments in ten thousand), and the argument reduction for huge angles.
// Slow (a few hundred ns) but simple. Each result comes with the bound of
// its own rounding test (twice its error bound, argued in
// accurate_paths.cpp); when that test fails too, the last level
// (wide_paths.h) decides.

#include <cstdint>

#include "maths/double_double.h"

namespace sgp4ecef::maths::detail {

// An angle reduced by quarter turns: x = r + quadrant * pi/2 (mod 2 pi).
struct Reduced {
    int quadrant;    // 0..3
    DoubleDouble r;  // |r| <= pi/4 (plus rounding), relative error < 2^-75.3
};

// 64 bits of 2/pi from bit `offset` after the binary point (offset >= 0,
// offset + 64 within the table of maths/tables.h).
std::uint64_t two_over_pi_bits(int offset);

// Payne-Hanek reduction of a finite ax > pi/4, with 192 bits of 2/pi: the
// error is below 2^-137 quarter turns (the bits of 2/pi left out) plus
// 2^-102.5 of r (the 106 bits kept, the product by pi/2; see
// accurate_paths.cpp), 2^-75.3 of r on the double closest to a multiple of
// pi/2.
Reduced reduce_payne_hanek(double ax);

// sin x and cos x of a finite x in double-double, within 2^-75.2 (the
// rounding test's bound is twice that, with room to spare).
DoubleDouble accurate_sin(double x);
DoubleDouble accurate_cos(double x);
constexpr double kAccurateTrigBound = 0x1p-74;

// x^y for finite x > 0 and finite y (|y| < 2^64) into `out`, correctly
// rounded, or false when the value (within 2^-88) is too close to a
// midpoint between two doubles to decide (the exact cases are settled
// before: see pow.cpp); overflow gives +inf, underflow 0 or a subnormal.
bool accurate_pow(double x, double y, double& out);

// atan z for a double-double 0 <= z <= 1 (z within 6 2^-106 of its own
// value, as atan2.cpp makes it): within 2^-97.5, and the angles that
// atan2.cpp unfolds from it too.
DoubleDouble accurate_atan(DoubleDouble z);
constexpr double kAccurateAtanBound = 0x1p-94;

}  // namespace sgp4ecef::maths::detail
