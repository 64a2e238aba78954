// Correctly rounded sine and cosine, power, two-argument arc tangent and the
// truncated remainder over the lanes of a Highway vector: each lane gets the
// bits the scalar function (maths/correctly_rounded.h, std::fmod) gives for
// its arguments, on every instruction set.
//
//   SinCos(d, x, s, c), Sin(d, x), Cos(d, x)   vector_sin_cos-inl.h
//   Pow(d, x, y)                                vector_pow-inl.h
//   Atan2(d, y, x)                              vector_atan2-inl.h
//   Fmod(d, x, y), y a positive double          vector_fmod-inl.h
//
// Each vectorises the scalar function's fast path operation by operation,
// in the scalar order and grouping and without fused multiply-add, so that
// a lane's fast result is the scalar fast result; the lanes whose rounding
// test fails, or whose arguments the fast path does not take, are
// recomputed by the scalar function (only when a vector has such a lane).
//
// A scalar call costs about as much as a whole vector: lanes that carry no
// instant (past the end of a series, a lane whose instant has stopped)
// should hold ordinary arguments, a copy of a live lane's, rather than
// values outside the fast paths' domains (|x| >= 2^20 for the sine and
// cosine; zero, negative or subnormal bases and zero exponents for the
// power; zero or extreme arguments of the arc tangent). NaN and infinite
// angles cost nothing extra.
//
// Included once per instruction set by code compiled with
// hwy/foreach_target.h; hence the toggling include guard.

#if defined(SGP4ECEF_MATHS_VECTOR_MATHS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SGP4ECEF_MATHS_VECTOR_MATHS_INL_H_
#undef SGP4ECEF_MATHS_VECTOR_MATHS_INL_H_
#else
#define SGP4ECEF_MATHS_VECTOR_MATHS_INL_H_
#endif

#include "maths/vector_atan2-inl.h"
#include "maths/vector_fmod-inl.h"
#include "maths/vector_pow-inl.h"
#include "maths/vector_sin_cos-inl.h"

#endif
