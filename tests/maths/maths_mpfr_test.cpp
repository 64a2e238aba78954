// The correctly rounded maths layer against GNU MPFR, bit for bit
// (tests/maths/mpfr_reference.h).
//
// The number of random arguments per function is about SGP4ECEF_MATHS_SAMPLES
// (default 1 000 000, shared among the ranges), drawn with the seed
// SGP4ECEF_MATHS_SEED (default 1): scripts/maths-long-run runs many seeds.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "earth_fixed/earth_fixed_state.h"
#include "maths/correctly_rounded.h"
#include "propagation/math_functions.h"
#include "tests/maths/maths_digest.h"
#include "tests/maths/mpfr_reference.h"
#include "propagation/propagator.h"

namespace {

long samples_per_function() {
    const char* text = std::getenv("SGP4ECEF_MATHS_SAMPLES");
    return text != nullptr ? std::atol(text) : 1000000;
}

std::uint64_t seed() {
    const char* text = std::getenv("SGP4ECEF_MATHS_SEED");
    return text != nullptr ? std::strtoull(text, nullptr, 10) : 1;
}

// A double with a uniformly random exponent in [low, high] and sign.
double random_magnitude(std::mt19937_64& g, int low, int high, bool any_sign) {
    std::uniform_int_distribution<int> e(low, high);
    std::uniform_real_distribution<double> m(1.0, 2.0);
    const double v = std::ldexp(m(g), e(g));
    return any_sign && (g() & 1) != 0 ? -v : v;
}

// ---- special values (C99 Annex F) ----------------------------------------

struct SpecialCase {
    Function f;
    double a;
    double b;
    double expected;
};

const double kPi = 0x1.921fb54442d18p+1;
const double kHalfPi = 0x1.921fb54442d18p+0;

const SpecialCase kSpecialCases[] = {
    {Function::kSin, 0.0, 0, 0.0},
    {Function::kSin, -0.0, 0, -0.0},  // odd: the zero keeps its sign
    {Function::kSin, kInf, 0, kNaN},
    {Function::kSin, kNaN, 0, kNaN},
    {Function::kSin, 0x1p-1074, 0, 0x1p-1074},
    {Function::kCos, -0.0, 0, 1.0},
    {Function::kCos, -kInf, 0, kNaN},
    {Function::kPow, kNaN, 0.0, 1.0},    // x^0 = 1 even for NaN
    {Function::kPow, 1.0, kNaN, 1.0},    // 1^y = 1 even for NaN
    {Function::kPow, -1.0, kInf, 1.0},
    {Function::kPow, -0.0, -3.0, -kInf},  // odd negative power of -0
    {Function::kPow, -0.0, -2.0, kInf},
    {Function::kPow, -0.0, 3.0, -0.0},
    {Function::kPow, -0.0, 0.5, 0.0},
    {Function::kPow, 0.5, kInf, 0.0},
    {Function::kPow, 0.5, -kInf, kInf},
    {Function::kPow, -kInf, 3.0, -kInf},
    {Function::kPow, -kInf, -3.0, -0.0},
    {Function::kPow, -kInf, 2.5, kInf},
    {Function::kPow, -2.0, 0.5, kNaN},   // negative base, non-integer power
    {Function::kPow, -2.0, 3.0, -8.0},
    {Function::kPow, 10.0, -5.0, 1.0e-5},  // the drag term's exponent field
    {Function::kPow, 2.0, -1074.0, 0x1p-1074},
    {Function::kPow, 2.0, 1024.0, kInf},
    {Function::kAtan2, 0.0, -0.0, kPi},
    {Function::kAtan2, -0.0, -0.0, -kPi},
    {Function::kAtan2, -0.0, 0.0, -0.0},
    {Function::kAtan2, 0.0, -5.0, kPi},
    {Function::kAtan2, -5.0, 0.0, -kHalfPi},
    {Function::kAtan2, kInf, -kInf, 0x1.2d97c7f3321d2p+1},
    {Function::kAtan2, -kInf, kInf, -0x1.921fb54442d18p-1},
    {Function::kAtan2, 3.0, kInf, 0.0},
    {Function::kAtan2, -3.0, -kInf, -kPi},
    {Function::kAtan2, kNaN, 1.0, kNaN},
    // The rest of Annex F (F.9.1.4 atan2, F.9.1.5 cos, F.9.1.6 sin, F.9.4.4 pow).
    {Function::kSin, -kInf, 0, kNaN},
    {Function::kCos, 0.0, 0, 1.0},
    {Function::kCos, kInf, 0, kNaN},
    {Function::kCos, kNaN, 0, kNaN},
    {Function::kPow, 0.0, -3.0, kInf},     // odd negative power of +0
    {Function::kPow, 0.0, -kInf, kInf},
    {Function::kPow, -0.0, -kInf, kInf},
    {Function::kPow, 0.0, -2.0, kInf},     // negative, not an odd integer
    {Function::kPow, -0.0, -2.5, kInf},
    {Function::kPow, 0.0, 3.0, 0.0},       // odd positive power
    {Function::kPow, 0.0, 4.0, 0.0},       // positive, not an odd integer
    {Function::kPow, -0.0, 4.0, 0.0},
    {Function::kPow, 0.0, kInf, 0.0},
    {Function::kPow, -0.0, kInf, 0.0},
    {Function::kPow, -1.0, -kInf, 1.0},
    {Function::kPow, 1.0, kInf, 1.0},
    {Function::kPow, 1.0, -kInf, 1.0},
    {Function::kPow, 1.0, -0x1.8p+1023, 1.0},
    {Function::kPow, kNaN, -0.0, 1.0},
    {Function::kPow, -kInf, 0.0, 1.0},
    {Function::kPow, -3.0, -0.0, 1.0},
    {Function::kPow, -0x1p-1074, 0.5, kNaN},
    {Function::kPow, -3.0, -0x1.0000000000001p+0, kNaN},
    {Function::kPow, -0.5, -kInf, kInf},   // |x| < 1
    {Function::kPow, 2.0, -kInf, 0.0},     // |x| > 1
    {Function::kPow, -2.0, -kInf, 0.0},
    {Function::kPow, -0.5, kInf, 0.0},
    {Function::kPow, 2.0, kInf, kInf},
    {Function::kPow, -2.0, kInf, kInf},
    {Function::kPow, -kInf, -2.0, 0.0},    // negative, not an odd integer
    {Function::kPow, -kInf, -2.5, 0.0},
    {Function::kPow, -kInf, 2.0, kInf},    // positive, not an odd integer
    {Function::kPow, kInf, -1.0, 0.0},
    {Function::kPow, kInf, 0.5, kInf},
    {Function::kPow, kNaN, 1.0, kNaN},
    {Function::kPow, 2.0, kNaN, kNaN},
    {Function::kPow, -0x1.fffffffffffffp+1023, 0x1p+53, kInf},  // a huge even integer
    {Function::kAtan2, 0.0, 0.0, 0.0},
    {Function::kAtan2, -0.0, -5.0, -kPi},
    {Function::kAtan2, 0.0, 5.0, 0.0},
    {Function::kAtan2, -0.0, 5.0, -0.0},
    {Function::kAtan2, -5.0, -0.0, -kHalfPi},
    {Function::kAtan2, 5.0, 0.0, kHalfPi},
    {Function::kAtan2, 5.0, -0.0, kHalfPi},
    {Function::kAtan2, 3.0, -kInf, kPi},
    {Function::kAtan2, -3.0, kInf, -0.0},
    {Function::kAtan2, kInf, 1.0, kHalfPi},
    {Function::kAtan2, -kInf, -1.0, -kHalfPi},
    {Function::kAtan2, kInf, 0.0, kHalfPi},
    {Function::kAtan2, -kInf, -kInf, -0x1.2d97c7f3321d2p+1},
    {Function::kAtan2, kInf, kInf, 0x1.921fb54442d18p-1},
    {Function::kAtan2, 1.0, kNaN, kNaN},
};

TEST(MathsSpecialCases, FollowC99AnnexFAndAgreeWithMpfr) {
    for (const SpecialCase& c : kSpecialCases) {
        const double got = layer(c.f, c.a, c.b);
        EXPECT_TRUE(same_bits(got, c.expected))
            << name_of(c.f) << "(" << Tally::hex(c.a) << ", " << Tally::hex(c.b) << ") = "
            << Tally::hex(got) << ", expected " << Tally::hex(c.expected);
        EXPECT_TRUE(same_bits(got, exact(c.f, c.a, c.b))) << name_of(c.f) << " " << Tally::hex(c.a);
    }
}

// ---- random arguments ------------------------------------------------------

TEST(MathsAgainstMpfr, SineAndCosineOverTheTheorysAnglesAndBeyond) {
    std::mt19937_64 g(seed());
    const long n = samples_per_function() / 5;
    std::uniform_real_distribution<double> angle(-30.0, 30.0);
    std::uniform_real_distribution<double> sidereal(1.0e4, 1.2e5);
    std::uniform_real_distribution<double> far(1.2e5, 3.0e6);  // across the change of reduction at 2^20
    Tally tally;
    for (long i = 0; i < n; ++i) {
        const double a = angle(g);
        const double s = sidereal(g);
        const double f = (g() & 1) != 0 ? far(g) : -far(g);
        const double any = random_magnitude(g, -1074, 1023, true);
        const double small = random_magnitude(g, -40, 0, true);
        for (double x : {a, s, f, any, small}) {
            tally.check(Function::kSin, x);
            tally.check(Function::kCos, x);
        }
    }
    report(tally);
}

TEST(MathsAgainstMpfr, PowerOverTheTheorysBasesAndExponentsAndTheWholeRange) {
    std::mt19937_64 g(seed() + 1);
    const long n = samples_per_function() / 4;
    std::uniform_real_distribution<double> base(0.01, 100.0);
    std::uniform_real_distribution<double> exponent(-60.0, 60.0);
    const double theory_exponents[] = {1.5, 2.0 / 3.0, -2.0 / 3.0, 3.5, -1.5, 4.0, 2.0, 0.5};
    Tally tally;
    for (long i = 0; i < n; ++i) {
        tally.check(Function::kPow, base(g), theory_exponents[i & 7]);
        tally.check(Function::kPow, base(g), exponent(g));
        // The whole range: any positive base, exponents from tiny to huge;
        // results overflow, underflow and become subnormal.
        tally.check(Function::kPow, random_magnitude(g, -1074, 1023, false),
                    random_magnitude(g, -30, 12, true));
        // Negative bases with integer exponents.
        tally.check(Function::kPow, -random_magnitude(g, -20, 20, false),
                    static_cast<double>(static_cast<int>(g() % 81) - 40));
    }
    report(tally);
}

TEST(MathsAgainstMpfr, PowerOfShortNumbersWhoseExactResultMayBeHalfwayBetweenDoubles) {
    // X^n and (X^2)^(n/2) of short odd X are exact and often need 54 bits:
    // exactly halfway between two doubles, where only an exact computation
    // rounds right (to even).
    std::mt19937_64 g(seed() + 2);
    const long n = samples_per_function() / 20;
    Tally tally;
    for (long i = 0; i < n; ++i) {
        const int power = 2 + static_cast<int>(g() % 5);  // 2 .. 6
        const int bits = 54 / power + 1;
        const double odd = static_cast<double>((g() >> (64 - bits)) | 1);
        const int shift = static_cast<int>(g() % 200) - 100;
        tally.check(Function::kPow, std::ldexp(odd, shift), power);
        tally.check(Function::kPow, std::ldexp(odd * odd, 2 * shift), power + 0.5);
        tally.check(Function::kPow, std::ldexp(odd, -1050 / power), power);  // subnormal results
        // (X^2)^1.5 = X^3 with an odd X of 18 bits: 54 bits, halfway.
        const double odd18 = static_cast<double>((g() >> 46) | 1);
        tally.check(Function::kPow, std::ldexp(odd18 * odd18, 2 * shift), 1.5);
    }
    report(tally);
}

TEST(MathsAgainstMpfr, ArcTangentInAllQuadrantsWithTinyAndHugeRatios) {
    std::mt19937_64 g(seed() + 3);
    const long n = samples_per_function() / 4;
    std::uniform_real_distribution<double> coordinate(-8.0e6, 8.0e6);
    Tally tally;
    for (long i = 0; i < n; ++i) {
        tally.check(Function::kAtan2, coordinate(g), coordinate(g));
        tally.check(Function::kAtan2, random_magnitude(g, -70, 70, true),
                    random_magnitude(g, -70, 70, true));
        tally.check(Function::kAtan2, random_magnitude(g, -1074, 1023, true),
                    random_magnitude(g, -1074, 1023, true));
        tally.check(Function::kAtan2, random_magnitude(g, -1074, -1000, true),
                    random_magnitude(g, -10, 60, true));  // subnormal angles
    }
    report(tally);
}

// ---- the digest that the Windows build must reproduce ---------------------

// maths_digest(100000, ...) of the correctly rounded values; the Windows
// test (tests/windows, maths_digest.cpp under Wine) requires the same.
constexpr std::uint64_t kDigestOf100000 = 0x9922e9ed2824752cULL;

TEST(MathsDigest, LayerAndMpfrGiveTheDigestThatWindowsMustReproduce) {
    const std::uint64_t layer = sgp4ecef::testing::maths_digest(
        100000, [](double x) { return maths::sin(x); }, [](double x) { return maths::cos(x); },
        [](double x, double y) { return maths::pow(x, y); },
        [](double y, double x) { return maths::atan2(y, x); });
    const std::uint64_t mpfr = sgp4ecef::testing::maths_digest(
        100000, [](double x) { return reference().sin(x); },
        [](double x) { return reference().cos(x); },
        [](double x, double y) { return reference().pow(x, y); },
        [](double y, double x) { return reference().atan2(y, x); });
    EXPECT_EQ(layer, mpfr);
    EXPECT_EQ(mpfr, kDigestOf100000) << std::hex << "digest 0x" << mpfr;
}

// maths_hard_digest of the correctly rounded values: the layer, MPFR and
// the last level called directly agree, and the Windows test requires it.
constexpr std::uint64_t kHardDigest = 0x96e70479998e5f1eULL;

TEST(MathsDigest, HardArgumentsOfTheLastLevelGiveTheDigestThatWindowsMustReproduce) {
    const std::uint64_t layer = sgp4ecef::testing::maths_hard_digest(
        [](double x) { return maths::sin(x); }, [](double x) { return maths::cos(x); },
        [](double x, double y) { return maths::pow(x, y); },
        [](double y, double x) { return maths::atan2(y, x); });
    const std::uint64_t mpfr = sgp4ecef::testing::maths_hard_digest(
        [](double x) { return reference().sin(x); }, [](double x) { return reference().cos(x); },
        [](double x, double y) { return reference().pow(x, y); },
        [](double y, double x) { return reference().atan2(y, x); });
    EXPECT_EQ(layer, mpfr);
    EXPECT_EQ(sgp4ecef::testing::wide_hard_digest(), mpfr);
    EXPECT_EQ(mpfr, kHardDigest) << std::hex << "digest 0x" << mpfr;
}

// ---- arguments near rounding boundaries ----------------------------------

// Arguments whose exact result lies within 2^-72 .. 2^-82 (relative) of a
// midpoint between two doubles: the closest among 10^8 random arguments of
// the theory's ranges whose fast-path rounding test failed (MPFR measured
// the distance; it is in the comment). Each is checked with 2000 neighbours.
struct HardCase {
    Function f;
    double a;
    double b;
};

const HardCase kHardCases[] = {
    {Function::kSin, 0x1.897ae418482aap+15, 0},   // 2^-81.0
    {Function::kSin, -0x1.74d297c0545f7p+4, 0},   // 2^-80.1
    {Function::kSin, 0x1.de6d377f45373p+15, 0},   // 2^-79.9
    {Function::kSin, 0x1.fc944d63347cp-1, 0},     // 2^-78.6
    {Function::kSin, 0x1.a65ac324c937cp-1, 0},    // 2^-71
    {Function::kCos, 0x1.b86a91b28451dp+13, 0},   // 2^-78.1
    {Function::kCos, 0x1.88889e2b1de94p+16, 0},   // 2^-77.8
    {Function::kCos, 0x1.412917b2c5b24p+4, 0},    // 2^-77.4
    {Function::kCos, -0x1.3c0b75820bda1p+4, 0},   // 2^-77.1
    {Function::kCos, 0x1.d28a6822a8c78p-1, 0},    // 2^-71
    {Function::kCos, 0x1.09a1905107aa8p+15, 0},   // 2^-71
    {Function::kPow, 0x1.3d1825122527ap+3, -0x1.b19cc90ed11bp+2},  // 2^-82.0
    {Function::kPow, 0x1.d5c020c3d1134p+5, 0x1.37ad98ecc194ep+5},  // 2^-81.8
    {Function::kPow, 0x1.288ac8af1b2p+6, 3.5},                     // 2^-81.1
    {Function::kPow, 0x1.d89a647ee6d89p+4, 0x1.379cce03b9aap+2},   // 2^-79.5
    {Function::kPow, 0x1.5fec2507d72d7p+6, 3.5},                   // 2^-74.0
    {Function::kPow, 0x1.8d660137b0a2ap+5, 4.0},                   // 2^-72.1
    {Function::kAtan2, 0x1.4bb1e2511b238p+21, -0x1.13a8bfe27a4dp+22},  // 2^-77.5
    {Function::kAtan2, 0x1.9377efbaf6cep+20, 0x1.c596078af8a58p+22},   // 2^-77.1
    {Function::kAtan2, 0x1.061d85064d76cp+22, -0x1.25125420c402p+20},  // 2^-77.1
    {Function::kAtan2, -0x1.985782ad4d32bp+22, 0x1.26a6ddcc90cdcp+22}, // 2^-76.0
};

TEST(MathsNearRoundingBoundaries, HardCasesAndTheirNeighbours) {
    Tally tally;
    for (const HardCase& c : kHardCases) {
        double up = c.a;
        double down = c.a;
        tally.check(c.f, c.a, c.b);
        for (int i = 0; i < 1000; ++i) {
            up = std::nextafter(up, kInf);
            down = std::nextafter(down, -kInf);
            tally.check(c.f, up, c.b);
            tally.check(c.f, down, c.b);
        }
    }
    report(tally);
}

}  // namespace

// ---- every call of the theory on the sample orbits -------------------------

namespace sgp4ecef::math {

Tally& orbit_tally() {
    static Tally t;
    return t;
}

double recorded_sin(double x) {
    orbit_tally().check(Function::kSin, x);
    return maths::sin(x);
}
double recorded_cos(double x) {
    orbit_tally().check(Function::kCos, x);
    return maths::cos(x);
}
double recorded_pow(double x, double y) {
    orbit_tally().check(Function::kPow, x, y);
    return maths::pow(x, y);
}
double recorded_atan2(double y, double x) {
    orbit_tally().check(Function::kAtan2, y, x);
    return maths::atan2(y, x);
}

}  // namespace sgp4ecef::math

namespace {

struct Orbit {
    const char* name;
    const char* line1;
    const char* line2;
};

// The element sets of the Windows agreement corpus and of the benchmarks.
const Orbit kOrbits[] = {
    {"low orbit", "1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992",
     "2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459"},
    {"geostationary", "1 99002U 24002A   24075.00000000 -.00000100  00000-0  00000-0 0  9998",
     "2 99002   0.0500  90.0000 0001000 180.0000 180.0000  1.00270000 12345"},
    {"12-hour eccentric", "1 99005U 24005A   24075.50000000  .00000100  00000-0  10000-3 0  9992",
     "2 99005  63.4000 280.0000 7200000 270.0000  10.0000  2.00600000 12345"},
    {"decaying", "1 99003U 24003A   24075.50000000  .05000000  00000-0  50000-1 0  9994",
     "2 99003  51.6400 120.0000 0005000  90.0000 270.0000 16.30000000  1231"},
    {"epoch 1965", "1 99007U 65001A   65001.00000000  .00000023  00000-0  28098-4 0  4754",
     "2 99007  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667"},
    {"6-hour eccentric", "1 99006U 24006A   24075.50000000  .00000000  00000-0  00000-0 0  9999",
     "2 99006  28.5000  45.0000 6000000 180.0000  90.0000  4.00000000 12348"},
};

TEST(MathsOnTheOrbits, EveryCallOfTheTheoryOnTheSampleOrbitsIsCorrectlyRounded) {
    for (const Orbit& orbit : kOrbits) {
        char line1[70] = {};
        char line2[70] = {};
        std::memcpy(line1, orbit.line1, 69);
        std::memcpy(line2, orbit.line2, 69);
        sgp4ecef::SatelliteRecord record{};
        ASSERT_TRUE(sgp4ecef::read_elements(line1, line2, record)) << orbit.name;
        // A year at 61 s steps around the epoch, and a century further out.
        for (std::int64_t k = -2000; k < 518400; k += 37) {
            (void)sgp4ecef::earth_fixed_state_at(record, record.epoch_unix + 61 * k);
        }
        for (std::int64_t k = 0; k < 2000; ++k) {
            (void)sgp4ecef::earth_fixed_state_at(record, record.epoch_unix + 1577836 * k);
        }
    }
    const Tally& t = sgp4ecef::math::orbit_tally();
    EXPECT_GT(t.checked, 1000000);
    report(t);
}

}  // namespace
