#pragma once
// A digest of sin, cos, pow and atan2 over a fixed set of arguments (the
// theory's ranges and the whole double range, drawn by a 64-bit xorshift
// generator): the FNV-1a hash of the results' bits. Correctly rounded
// results are unique, so every correct implementation, on every platform,
// gives the same digest; tests/maths checks it against MPFR's, and the
// Windows build (tests/windows) must give it too.

#include <cmath>
#include <cstdint>
#include <cstring>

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

}  // namespace sgp4ecef::testing
