#pragma once
// A digest of sin, cos, pow and atan2 over a fixed set of arguments (the
// theory's ranges and the whole double range, drawn by a 64-bit xorshift
// generator): the FNV-1a hash of the results' bits. Correctly rounded
// results are unique, so every correct implementation, on every platform,
// gives the same digest; tests/maths checks it against MPFR's, and the
// Windows build (tests/windows) must give it too.
//
// maths_hard_digest does the same over a short list of arguments that the
// double-double paths cannot decide, so that it covers the last level
// (maths/wide_paths.h) as well.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "maths/correctly_rounded.h"
#include "maths/wide_paths.h"

namespace sgp4ecef::testing {

template <class Sin, class Cos, class Pow, class Atan2>
std::uint64_t maths_digest(long count, Sin sin, Cos cos, Pow pow, Atan2 atan2) {
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    // A double in [low, high) from 53 random bits.
    auto uniform = [&next](double low, double high) {
        return low + (high - low) * static_cast<double>(next() >> 11) * 0x1p-53;
    };
    // Any finite double of either sign (random bits, NaN and infinity skipped).
    auto any = [&next]() {
        std::uint64_t bits;
        do {
            bits = next();
        } while (((bits >> 52) & 0x7ff) == 0x7ff);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    };
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    auto fold = [&hash](double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        if (std::isnan(v)) {
            bits = 0x7ff8000000000000ULL;  // any NaN
        }
        for (int i = 0; i < 8; ++i) {
            hash = (hash ^ ((bits >> (8 * i)) & 0xff)) * 0x100000001b3ULL;
        }
    };
    const double exponents[4] = {2.0 / 3.0, -2.0 / 3.0, 1.5, 3.5};
    for (long i = 0; i < count; ++i) {
        const double angle = uniform(-30.0, 30.0);
        const double sidereal = uniform(1.0e4, 1.2e5);
        const double a = any();
        fold(sin(angle));
        fold(cos(angle));
        fold(sin(sidereal));
        fold(cos(sidereal));
        fold(sin(a));
        fold(cos(a));
        // One draw a statement: the order of a call's arguments is unspecified.
        const double base1 = uniform(0.01, 100.0);
        const double base2 = uniform(0.01, 100.0);
        const double exponent2 = uniform(-60.0, 60.0);
        const double base3 = std::fabs(any());
        const double exponent3 = uniform(-2.0, 2.0);
        const double y1 = uniform(-8.0e6, 8.0e6);
        const double x1 = uniform(-8.0e6, 8.0e6);
        const double y2 = any();
        const double x2 = any();
        fold(pow(base1, exponents[i & 3]));
        fold(pow(base2, exponent2));
        fold(pow(base3, exponent3));
        fold(atan2(y1, x1));
        fold(atan2(y2, x2));
    }
    return hash;
}

// Published worst cases and the faults of former versions: each takes the
// 256-bit level (a huge angle and the double closest to a multiple of pi/2
// too, for its 448-bit Payne-Hanek reduction).
inline constexpr double kHardSines[] = {0x1.1c63df63d59dp-2, 0x1.514e2bafe01d2p+10, 0x1.1fa4f6c3eb138p+10,
                                        0x1.6ac5b262ca1ffp+849, 0x1.6ac5b262ca1ffp+850, 0x1.fffffffffffffp+1023};
inline constexpr double kHardCosines[] = {0x1.26851b567579fp-19, 0x1.34ec2f9fc9cp+1, 0x1.6b8a6273d7c21p+0,
                                          0x1.6ac5b262ca1ffp+849, -0x1.6ac5b262ca1ffp+850};
inline constexpr double kHardPowers[][2] = {
    {0x1.fffffffffffffp-1, 1.5},        {0x1.0000000000001p+20, 1.5},
    {0x1.fffffffffffffp-44, -5.0},      {0x1.c4269c893fd34p+50, 0x1.4p-2},
    {0x1.2496bd5b62093p-1, 0x1.a79f3e4b39f6dp-1}, {0x1.4ba4f3e72c6c1p-326, 0x1.921fb54442d18p+1},
    {0x1.0000000000001p-120, 2.5}};
inline constexpr double kHardArcTangents[][2] = {  // y, x
    {1.0, 0x1.fffffffffffffp+52},
    {0x1.f871863ea2343p+53, 0x1.b3a489e67fd3ap+53},
    {0x1.49343d4e26bb6p+53, -0x1.d786165a1b544p+51},
    {-0x1.3778457fea971p+72, 0x1.ddfb42dfc8edp+52},
    {0x1.fffffffffffffp-962, 0x1p+61},
    {-0x0.0000000000001p-1022, 0x1.fffffffffffffp-1021}};

template <class Sin, class Cos, class Pow, class Atan2>
std::uint64_t maths_hard_digest(Sin sin, Cos cos, Pow pow, Atan2 atan2) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    auto fold = [&hash](double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            hash = (hash ^ ((bits >> (8 * i)) & 0xff)) * 0x100000001b3ULL;
        }
    };
    for (const double x : kHardSines) {
        fold(sin(x));
        fold(sin(-x));
    }
    for (const double x : kHardCosines) {
        fold(cos(x));
    }
    for (const auto& c : kHardPowers) {
        fold(pow(c[0], c[1]));
    }
    for (const auto& c : kHardArcTangents) {
        fold(atan2(c[0], c[1]));
        fold(atan2(-c[0], -c[1]));
    }
    return hash;
}

// The last level alone, as a function of (y, x) like atan2 (a tiny ratio
// goes to the layer, which settles it exactly before any level).
inline double wide_atan2_of(double y, double x) {
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    const double num = ay < ax ? ay : ax;
    const double den = ay < ax ? ax : ay;
    if (std::ilogb(num) - std::ilogb(den) < -60) {
        return sgp4ecef::maths::atan2(y, x);
    }
    const double v = sgp4ecef::maths::detail::wide_atan2(num, den, ay > ax, x < 0.0);
    return y < 0.0 ? -v : v;
}

// The hard digest of the last level called directly.
inline std::uint64_t wide_hard_digest() {
    namespace detail = sgp4ecef::maths::detail;
    return maths_hard_digest([](double x) { return detail::wide_sin(x); },
                             [](double x) { return detail::wide_cos(x); },
                             [](double x, double y) { return detail::wide_pow(x, y); }, wide_atan2_of);
}

}  // namespace sgp4ecef::testing
