// The correctly rounded maths layer on the hardest known arguments, against
// GNU MPFR (tests/maths/mpfr_reference.h): the published worst cases of
// sin, cos, pow and atan2 (whose exact results lie within about 2^-60 units
// in the last place of a midpoint between two doubles, beyond what a
// double-double evaluation can decide), each with its negations and both
// neighbouring doubles, and families of arguments built to be hard.
//
// The worst-case lists are read by tests/maths/hard_case_lists.h.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "maths/accurate_paths.h"
#include "maths/wide_paths.h"
#include "tests/maths/hard_case_lists.h"
#include "tests/maths/mpfr_reference.h"

namespace {

double up(double v) { return std::nextafter(v, kInf); }
double down(double v) { return std::nextafter(v, -kInf); }

long environment_number(const char* name, long otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::atol(text) : otherwise;
}

// How many neighbouring doubles on each side of every listed argument are
// checked: 1 (SGP4ECEF_MATHS_NEIGHBOURS; scripts/maths-long-run takes more).
long neighbours() { return environment_number("SGP4ECEF_MATHS_NEIGHBOURS", 1); }

// x, -x and the neighbours of each.
void check_unary(Tally& tally, Function f, double x) {
    const long n = neighbours();
    for (const double v : {x, -x}) {
        tally.check(f, v);
        double above = v;
        double below = v;
        for (long i = 0; i < n; ++i) {
            above = up(above);
            below = down(below);
            tally.check(f, above);
            tally.check(f, below);
        }
    }
}

// Every sign of each argument, and the neighbours of each argument.
void check_binary(Tally& tally, Function f, double a, double b) {
    for (const double sa : {a, -a}) {
        for (const double sb : {b, -b}) {
            tally.check(f, sa, sb);
        }
    }
    const long n = neighbours();
    double a_above = a;
    double a_below = a;
    double b_above = b;
    double b_below = b;
    for (long i = 0; i < n; ++i) {
        a_above = up(a_above);
        a_below = down(a_below);
        b_above = up(b_above);
        b_below = down(b_below);
        tally.check(f, a_above, b);
        tally.check(f, a_below, b);
        tally.check(f, a, b_above);
        tally.check(f, a, b_below);
    }
}

// ---- the published worst cases ----------------------------------------------

TEST(MathsWorstCases, SineAndCosineWithNegationsAndNeighbours) {
    // The sin_cos list is the union of the other two: each argument is
    // checked for sin and cos (and sin_cos, within Tally::check) once.
    std::set<double> arguments;
    for (const char* name : {"coremath_sin.wc", "coremath_cos.wc", "coremath_sincos.wc"}) {
        const auto cases = read_cases(name, false);
        EXPECT_GT(cases.size(), 1000U) << name;
        for (const auto& c : cases) {
            arguments.insert(c.first);
        }
    }
    Tally tally;
    for (const double x : arguments) {
        check_unary(tally, Function::kSin, x);
        check_unary(tally, Function::kCos, x);
    }
    report(tally);
}

TEST(MathsWorstCases, PowerWithNegationsAndNeighbours) {
    const auto cases = read_cases("coremath_pow_56443927.wc", true);
    EXPECT_GT(cases.size(), 1000U);
    Tally tally;
    for (const auto& c : cases) {
        check_binary(tally, Function::kPow, c.first, c.second);
    }
    report(tally);
}

TEST(MathsWorstCases, ArcTangentWithNegationsAndNeighbours) {
    const auto cases = read_cases("coremath_atan2.wc", true);
    EXPECT_GT(cases.size(), 1000U);
    Tally tally;
    for (const auto& c : cases) {
        check_binary(tally, Function::kAtan2, c.first, c.second);  // y, x
    }
    report(tally);
}

// ---- families of hard arguments ---------------------------------------------

TEST(MathsHardFamilies, ArcTangentOfAPowerOfTwoOverJustBelowALargerOne) {
    // atan2(2^a, 2^(a+d) (1 - 2^-53)): z = 2^-d (1 + 2^-53 + ...) lies just
    // above the midpoint 2^-d (1 + 2^-53) while atan z lies just below it
    // by z^3/3, 2^-106 to 2^-120 relatively; and the same with x and y
    // exchanged (near pi/2), in every quadrant.
    Tally tally;
    for (int d = 53; d <= 60; ++d) {
        for (int a = -1074; a + d <= 1023; a += 7) {
            const double y = std::ldexp(1.0, a);
            const double x = std::ldexp(0x1.fffffffffffffp-1, a + d + 1);
            for (const double sy : {y, -y}) {
                for (const double sx : {x, -x}) {
                    tally.check(Function::kAtan2, sy, sx);
                    tally.check(Function::kAtan2, sx, sy);
                }
            }
        }
    }
    report(tally);
}

TEST(MathsHardFamilies, ArcTangentOfQuotientsHalfwayBetweenSubnormals) {
    // y / x = M 2^-1075 with an odd M: exactly halfway between two
    // subnormals (or between 0 and the smallest); atan z < z, so the result
    // rounds down, whatever the parity. The worst case of the old
    // tiny-ratio path first: its quotient rounded up to 2^-1022.
    EXPECT_EQ(maths::atan2(0x1.fffffffffffffp-962, 0x1p+61), 0x0.fffffffffffffp-1022);
    std::mt19937_64 g(20);
    Tally tally;
    tally.check(Function::kAtan2, 0x1.fffffffffffffp-962, 0x1p+61);
    for (int bits = 1; bits <= 53; ++bits) {
        for (int i = 0; i < 8; ++i) {
            const std::uint64_t m = bits == 1 ? 1 : ((g() >> (65 - bits)) | (std::uint64_t{1} << (bits - 1)) | 1);
            for (const int j : {1, 61, 500, 1023}) {
                const double y = std::ldexp(static_cast<double>(m), j - 1075);
                const double x = std::ldexp(1.0, j);
                for (const double sy : {y, -y}) {
                    tally.check(Function::kAtan2, sy, x);
                    tally.check(Function::kAtan2, up(sy), x);
                    tally.check(Function::kAtan2, down(sy), x);
                    tally.check(Function::kAtan2, sy, up(x));
                    tally.check(Function::kAtan2, sy, -x);
                }
            }
        }
    }
    report(tally);
}

TEST(MathsHardFamilies, PowersOfNumbersNextToPowersOfTwo) {
    // (1 + k 2^-52)^y = 1 + y k 2^-52 + y (y - 1)/2 k^2 2^-104 + ...: for y
    // k 2^-52 an odd multiple of half an ulp, the result lies 2^-104 to
    // 2^-106 from a midpoint (pow(0x1.fffffffffffffp-1, 1.5),
    // pow(0x1.0000000000001p+20, 1.5), pow(0x1.fffffffffffffp-44, -5)).
    const double exponents[] = {1.5, -1.5, 2.5, -2.5, 3.0, -3.0, 5.0, -5.0, 7.0, -7.0,
                                0.75, -0.75, 1.25, 0.25, 3.5, -0.5, 1.0 / 3.0, 9.0};
    Tally tally;
    for (int k = 1; k <= 4; ++k) {
        for (const double m : {1.0 + k * 0x1p-52, 1.0 - k * 0x1p-53, 2.0 - k * 0x1p-52}) {
            for (const int e : {-120, -60, -44, -2, 0, 2, 20, 40, 100}) {
                const double x = std::ldexp(m, e);
                for (const double y : exponents) {
                    tally.check(Function::kPow, x, y);
                    tally.check(Function::kPow, -x, y);
                }
            }
        }
    }
    report(tally);
}

TEST(MathsHardFamilies, PowersExactlyHalfwayBelowTheSmallestSubnormal) {
    // x^y = 2^-1075, the midpoint between 0 and 2^-1074: 0 (ties to even),
    // also when y is not an integer; and the neighbours of each.
    const double cases[][2] = {{0.5, 1075.0},      {0x1p+215, -5.0},       {0x1p+43, -25.0},
                               {0x1p+860, -1.25},  {0x1p+640, -0x1.aep+0}, {0x1p+512, -0x1.0ccp+1},
                               {0x1p-512, 0x1.0ccp+1}, {0x1p-860, 1.25}};
    Tally tally;
    for (const auto& c : cases) {
        tally.check(Function::kPow, c[0], c[1]);
        tally.check(Function::kPow, c[0], up(c[1]));
        tally.check(Function::kPow, c[0], down(c[1]));
        tally.check(Function::kPow, up(c[0]), c[1]);
        tally.check(Function::kPow, down(c[0]), c[1]);
    }
    EXPECT_EQ(maths::pow(0.5, 1075.0), 0.0);
    EXPECT_EQ(maths::pow(0x1p+512, -0x1.0ccp+1), 0.0);
    report(tally);
}

// ---- the accurate path alone --------------------------------------------------

// The double-double level, called directly: whenever its own rounding test
// passes, its result must be the correctly rounded one (its error bound
// holds); the arguments include ratios just below the boundaries between
// the rows of atan's table, where a second rounding of the row's index once
// broke the bound.
TEST(MathsAccuratePath, AloneIsCorrectWheneverItsRoundingTestPasses) {
    namespace detail = sgp4ecef::maths::detail;
    std::mt19937_64 g(static_cast<std::uint64_t>(environment_number("SGP4ECEF_MATHS_SEED", 100)));
    const long rounds = environment_number("SGP4ECEF_MATHS_LAST_LEVEL", 16000);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto any = [&g](int low, int high) {
        std::uniform_int_distribution<int> e(low, high);
        std::uniform_real_distribution<double> m(1.0, 2.0);
        return std::ldexp(m(g), e(g));
    };
    long checked = 0;
    long decided = 0;
    long wrong = 0;
    auto expect = [&](const char* what, double a, bool sure, double got, double want) {
        ++checked;
        if (!sure) {
            return;
        }
        ++decided;
        if (!same_bits(got, want) && ++wrong <= 10) {
            ADD_FAILURE() << what << "(" << Tally::hex(a) << ") = " << Tally::hex(got) << " passed its test, correctly rounded "
                          << Tally::hex(want);
        }
    };
    for (long i = 0; i < rounds; ++i) {
        const double x = (g() & 1) != 0 ? any(-27, 3) : any(-27, 1023);
        // One statement a result: the test writes r, which is then passed.
        double r = 0.0;
        detail::DoubleDouble v = detail::accurate_sin(x);
        bool sure = detail::rounds_surely_small_tail(v.hi, v.lo, detail::kAccurateTrigBound, r);
        expect("accurate_sin", x, sure, r, reference().sin(x));
        v = detail::accurate_cos(x);
        sure = detail::rounds_surely_small_tail(v.hi, v.lo, detail::kAccurateTrigBound, r);
        expect("accurate_cos", x, sure, r, reference().cos(x));
        const double base = any(-1074, 1023);
        const double y = (g() & 1) != 0 ? any(-40, 8) : -any(-40, 8);
        sure = detail::accurate_pow(base, y, r);
        expect("accurate_pow", base, sure, r, reference().pow(base, y));
        // z in [0, 1], half of them within a few units of (k + 1/2) / 64.
        double z = unit(g);
        if ((i & 1) != 0) {
            const double row = std::floor(z * 64.0) + 0.5;
            z = std::nextafter(row / 64.0, (g() & 1) != 0 ? 0.0 : 1.0);
        }
        v = detail::accurate_atan({z, 0.0});
        sure = detail::rounds_surely_small_tail(v.hi, v.lo, detail::kAccurateAtanBound, r);
        expect("accurate_atan", z, sure, r, reference().atan2(z, 1.0));
    }
    std::printf("checked %ld arguments, %ld differ from MPFR (%ld decided by the accurate path)\n", checked, wrong,
                decided);
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(decided, checked * 9 / 10);
}

// ---- the last level alone ---------------------------------------------------

// The 256-bit level is taken by few arguments; called directly, on random
// arguments over the whole range, it must give the correctly rounded
// result every time (SGP4ECEF_MATHS_LAST_LEVEL rounds, default 16000, of
// four calls; seed SGP4ECEF_MATHS_SEED).
TEST(MathsLastLevel, AloneGivesTheCorrectlyRoundedResultOverTheWholeRange) {
    namespace detail = sgp4ecef::maths::detail;
    std::mt19937_64 g(static_cast<std::uint64_t>(environment_number("SGP4ECEF_MATHS_SEED", 256)));
    const long rounds = environment_number("SGP4ECEF_MATHS_LAST_LEVEL", 16000);
    auto any = [&g](int low, int high) {
        std::uniform_int_distribution<int> e(low, high);
        std::uniform_real_distribution<double> m(1.0, 2.0);
        const double v = std::ldexp(m(g), e(g));
        return (g() & 1) != 0 ? -v : v;
    };
    long checked = 0;
    long wrong = 0;
    auto expect = [&checked, &wrong](const char* what, double a, double b, double got, double want) {
        ++checked;
        if (!same_bits(got, want) && ++wrong <= 10) {
            ADD_FAILURE() << what << "(" << Tally::hex(a) << ", " << Tally::hex(b) << ") = " << Tally::hex(got)
                          << ", correctly rounded " << Tally::hex(want);
        }
    };
    for (long i = 0; i < rounds; ++i) {
        const double x = i % 2 == 0 ? any(-27, 3) : any(-27, 1023);
        expect("wide_sin", x, 0, detail::wide_sin(x), reference().sin(x));
        expect("wide_cos", x, 0, detail::wide_cos(x), reference().cos(x));
        // Bases over the whole range, subnormals included; exponents that
        // take the result from overflow to the subnormals.
        const double base = std::fabs(i % 4 == 0 ? any(-1074, -1023) : any(-1022, 1023));
        const double y = i % 3 == 0 ? any(-60, 10) : any(-3, 0) * 745.0 / std::fabs(std::log(base));
        if (std::fabs(y) < 0x1p64 && y != 0.0 && base != 1.0) {
            expect("wide_pow", base, y, detail::wide_pow(base, y), reference().pow(base, y));
        }
        double num = std::fabs(any(-1074, 1023));
        double den = std::fabs(any(-1074, 1023));
        if (num > den) {
            std::swap(num, den);
        }
        if (std::ilogb(num) - std::ilogb(den) >= -60) {
            const bool swapped = (g() & 1) != 0;
            const bool x_negative = (g() & 1) != 0;
            const double yy = swapped ? den : num;
            const double xx = x_negative ? -(swapped ? num : den) : (swapped ? num : den);
            expect("wide_atan2", yy, xx, detail::wide_atan2(num, den, swapped, x_negative), reference().atan2(yy, xx));
        }
    }
    std::printf("checked %ld arguments, %ld differ from MPFR\n", checked, wrong);
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(checked, rounds * 2);
}

}  // namespace
