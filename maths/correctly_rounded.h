#pragma once
// Correctly rounded sine, cosine, power and two-argument arc tangent: each
// returns the double nearest to the exact value (ties to even), on every
// platform and with every compiler that keeps IEEE arithmetic
// (-ffp-contract=off, no -ffast-math), so that the theory's printed digits
// do not depend on the C library.
//
// Ziv's strategy in three levels, each ending in a rounding test that
// shows, given its error bound, that its result rounds to the correct double,
// or passes the argument on:
// a fast evaluation accurate to about 2^-66 relative (tables and short
// polynomials with double-double corrections), which decides all but about
// one argument in a thousand; a double-double path (accurate_paths.h,
// within 2^-75 to 2^-97 by function), which decides all but a few in a
// thousand of those; and a last level in 256-bit floating point
// (wide_paths.h, within 2^-236), which decides every argument whose exact
// result is not within 2^-182 units in the last place of a midpoint
// between two doubles, far closer than any published worst case comes.
// Results that are exactly doubles or midpoints (powers of short numbers,
// arc tangents of tiny ratios) are computed exactly. Each level's error
// bound is argued beside its code; tests/maths checks them against MPFR,
// on the published worst cases too.
//
// Special values follow C99 Annex F (signed zeros, infinities, NaN).
// Radians throughout.

// On 64-bit Windows the functions take the System V calling convention of
// every other x86-64 platform: the Windows one makes each callee save and
// restore ten vector registers and return sin_cos's pair through memory,
// which cost the theory about a fifth of its time in calls of a few
// dozen nanoseconds. Only the project's own code calls them.
#if defined(_WIN32) && defined(__x86_64__) && defined(__GNUC__)
#define SGP4ECEF_MATHS_ABI __attribute__((sysv_abi))
#else
#define SGP4ECEF_MATHS_ABI
#endif

namespace sgp4ecef::maths {

SGP4ECEF_MATHS_ABI double sin(double x);
SGP4ECEF_MATHS_ABI double cos(double x);

// sin x and cos x from one argument reduction, about 1.5 times the cost of
// one of them, as the real and imaginary parts of a GNU complex value: a
// register value to the compiler, so that with the const attribute (the
// value depends on x alone) it merges the sin_cos(x) of a sine and of a
// cosine of one x into one call (it does not do so for a struct).
__extension__ typedef __complex__ double SinCosPair;
[[gnu::const]] SGP4ECEF_MATHS_ABI SinCosPair sin_cos(double x);
inline double sine_of(SinCosPair p) { return __extension__ __real__ p; }
inline double cosine_of(SinCosPair p) { return __extension__ __imag__ p; }
// x^y; for x < 0 only an integer y gives a number.
SGP4ECEF_MATHS_ABI double pow(double x, double y);
// The angle of the point (x, y) from the +x axis, in [-pi, pi].
SGP4ECEF_MATHS_ABI double atan2(double y, double x);

}  // namespace sgp4ecef::maths
