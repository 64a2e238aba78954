// The vector maths (maths/vector_maths-inl.h) against the scalar functions,
// bit for bit, on every instruction set the build compiles and this
// processor runs (a set the processor lacks is reported as skipped), and on
// AVX-512's vectors of 4 lanes (a partial vector of that target): random
// arguments over the theory's ranges and over all doubles, the published
// worst cases (whose lanes take the scalar fallback), and special values
// (zeros, infinities, NaN, subnormals, the bounds between the paths,
// multiples of pi/2 and 2 pi). Every list is checked as it is and mixed
// into vectors of easy arguments, one hard argument a vector, at each lane
// position: the fallback then runs with the other lanes live.
//
// Compiled once per instruction set (hwy/foreach_target.h).

// The lanes that the scalar functions recompute, counted (the hook of
// maths/vector_double_double-inl.h).
#ifndef SGP4ECEF_TESTS_MATHS_VECTOR_MATHS_TEST_COUNTER
#define SGP4ECEF_TESTS_MATHS_VECTOR_MATHS_TEST_COUNTER
#include <cstddef>
namespace sgp4ecef_test {
inline std::size_t scalar_lanes = 0;
}
#define SGP4ECEF_VECTOR_MATHS_SCALAR_LANE() (++::sgp4ecef_test::scalar_lanes)
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tests/maths/vector_maths_test.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "hwy/highway.h"
#include "maths/vector_maths-inl.h"

HWY_BEFORE_NAMESPACE();
namespace sgp4ecef_test {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
namespace vm = sgp4ecef::maths::HWY_NAMESPACE;

// Each over n arguments, n a multiple of 8 (of every target's lanes), on
// vectors of the tag D: the target's full vectors, or at most 4 lanes
// (AVX-512's half vectors).
template <class D>
void SinCosOver(const double* x, double* s, double* c, std::size_t n) {
    const D d;
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        hn::Vec<D> vs, vc;
        vm::SinCos(d, hn::LoadU(d, x + i), vs, vc);
        hn::StoreU(vs, d, s + i);
        hn::StoreU(vc, d, c + i);
    }
}

template <class D>
void SinOver(const double* x, double* out, std::size_t n) {
    const D d;
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) hn::StoreU(vm::Sin(d, hn::LoadU(d, x + i)), d, out + i);
}

template <class D>
void CosOver(const double* x, double* out, std::size_t n) {
    const D d;
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) hn::StoreU(vm::Cos(d, hn::LoadU(d, x + i)), d, out + i);
}

template <class D>
void PowOver(const double* x, const double* y, double* out, std::size_t n) {
    const D d;
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        hn::StoreU(vm::Pow(d, hn::LoadU(d, x + i), hn::LoadU(d, y + i)), d, out + i);
    }
}

template <class D>
void Atan2Over(const double* y, const double* x, double* out, std::size_t n) {
    const D d;
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        hn::StoreU(vm::Atan2(d, hn::LoadU(d, y + i), hn::LoadU(d, x + i)), d, out + i);
    }
}

template <class D>
void FmodOver(const double* x, double y, double* out, std::size_t n) {
    const D d;
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) hn::StoreU(vm::Fmod(d, hn::LoadU(d, x + i), y), d, out + i);
}

using Full = hn::ScalableTag<double>;
using UpToFour = hn::CappedTag<double, 4>;

}  // namespace HWY_NAMESPACE
}  // namespace sgp4ecef_test
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "maths/correctly_rounded.h"
#include "maths/vector_target.h"
#include "tests/maths/hard_case_lists.h"

namespace sgp4ecef_test {
namespace {

namespace maths = sgp4ecef::maths;
using sgp4ecef::VectorTarget;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTwoPi = 0x1.921fb54442d18p+2;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
// Every how many of the sine and cosine worst cases are checked: all of
// them, a quarter in unoptimised (sanitizer) builds.
#ifndef SGP4ECEF_VECTOR_MATHS_HARD_CASE_STRIDE
#define SGP4ECEF_VECTOR_MATHS_HARD_CASE_STRIDE 1
#endif
constexpr std::size_t kHardCaseStride = SGP4ECEF_VECTOR_MATHS_HARD_CASE_STRIDE;

struct CompiledTarget {
    const char* name;
    bool runnable;
    void (*sin_cos)(const double*, double*, double*, std::size_t);
    void (*sin)(const double*, double*, std::size_t);
    void (*cos)(const double*, double*, std::size_t);
    void (*pow)(const double*, const double*, double*, std::size_t);
    void (*atan2)(const double*, const double*, double*, std::size_t);
    void (*fmod)(const double*, double, double*, std::size_t);
};

[[maybe_unused]] bool processor_has(VectorTarget target) {
    return static_cast<int>(sgp4ecef::best_vector_target_up_to(VectorTarget::kAvx512)) >= static_cast<int>(target);
}

#define SGP4ECEF_COMPILED_TARGET_TAG(NS, NAME, RUNNABLE, TAG)                                                     \
    CompiledTarget{NAME, RUNNABLE, &NS::SinCosOver<NS::TAG>, &NS::SinOver<NS::TAG>, &NS::CosOver<NS::TAG>, \
                   &NS::PowOver<NS::TAG>, &NS::Atan2Over<NS::TAG>, &NS::FmodOver<NS::TAG>}
#define SGP4ECEF_COMPILED_TARGET(NS, NAME, RUNNABLE) SGP4ECEF_COMPILED_TARGET_TAG(NS, NAME, RUNNABLE, Full)

// Every instruction set compiled here, and whether this processor runs it.
std::vector<CompiledTarget> compiled_targets() {
    std::vector<CompiledTarget> targets;
#if HWY_TARGETS & HWY_AVX3
    targets.push_back(SGP4ECEF_COMPILED_TARGET(N_AVX3, "avx512", processor_has(VectorTarget::kAvx512)));
    targets.push_back(SGP4ECEF_COMPILED_TARGET_TAG(N_AVX3, "avx512 (4 lanes)", processor_has(VectorTarget::kAvx512),
                                                   UpToFour));
#endif
#if HWY_TARGETS & HWY_AVX2
    targets.push_back(SGP4ECEF_COMPILED_TARGET(N_AVX2, "avx2", processor_has(VectorTarget::kAvx2)));
#endif
#if HWY_TARGETS & HWY_SSE4
    targets.push_back(SGP4ECEF_COMPILED_TARGET(N_SSE4, "sse4", processor_has(VectorTarget::kSse4)));
#endif
#if HWY_TARGETS & HWY_SSSE3
    targets.push_back(SGP4ECEF_COMPILED_TARGET(N_SSSE3, "ssse3", __builtin_cpu_supports("ssse3") != 0));
#endif
#if HWY_TARGETS & HWY_EMU128
    targets.push_back(SGP4ECEF_COMPILED_TARGET(N_EMU128, "emu128", true));
#endif
#if HWY_TARGETS & HWY_SCALAR
    targets.push_back(SGP4ECEF_COMPILED_TARGET(N_SCALAR, "scalar", true));
#endif
    return targets;
}

// The targets to test; the others are named once on standard error.
const std::vector<CompiledTarget>& targets_to_test() {
    static const std::vector<CompiledTarget> runnable = [] {
        std::vector<CompiledTarget> list;
        for (const CompiledTarget& t : compiled_targets()) {
            if (t.runnable) {
                list.push_back(t);
            } else {
                std::fprintf(stderr, "vector target %s compiled but skipped: this processor lacks it\n", t.name);
            }
        }
        return list;
    }();
    return runnable;
}

std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

double from_bits(std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// Arguments padded with easy ones to a multiple of 8; and the same list
// spread one argument a vector of 8 among easy ones, at lane i mod 8.
std::vector<double> padded(std::vector<double> v, double easy) {
    while (v.size() % 8 != 0) v.push_back(easy);
    return v;
}

std::vector<double> spread(const std::vector<double>& v, const std::vector<double>& easy) {
    std::vector<double> out;
    out.reserve(8 * v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        for (std::size_t lane = 0; lane < 8; ++lane) {
            out.push_back(lane == i % 8 ? v[i] : easy[(8 * i + lane) % easy.size()]);
        }
    }
    return out;
}

// Counts the lanes whose bits differ and names the first few.
class BitComparison {
public:
    BitComparison(std::string target, std::string function)
        : target_(std::move(target)), function_(std::move(function)) {}
    void check(double expected, double got, double a, double b = 0.0) {
        ++checked_;
        if (bits(expected) == bits(got)) return;
        if (++differing_ <= 5) {
            ADD_FAILURE() << target_ << " " << function_ << "(" << hex(a) << ", " << hex(b) << "): vector " << hex(got)
                          << ", scalar " << hex(expected);
        }
    }
    ~BitComparison() {
        EXPECT_EQ(differing_, 0U) << target_ << " " << function_ << ": lanes differing from the scalar function, of "
                                  << checked_;
    }

private:
    static std::string hex(double v) {
        char text[64];
        std::snprintf(text, sizeof text, "%a [0x%016" PRIx64 "]", v, bits(v));
        return text;
    }
    std::string target_;
    std::string function_;
    std::size_t checked_ = 0;
    std::size_t differing_ = 0;
};

// sin_cos, sin and cos of every argument on every target.
void check_sine_and_cosine(const std::vector<double>& arguments) {
    const std::vector<double> x = padded(arguments, 1.0);
    std::vector<double> s_ref(x.size()), c_ref(x.size()), sin_ref(x.size()), cos_ref(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const maths::SinCosPair p = maths::sin_cos(x[i]);
        s_ref[i] = maths::sine_of(p);
        c_ref[i] = maths::cosine_of(p);
        sin_ref[i] = maths::sin(x[i]);
        cos_ref[i] = maths::cos(x[i]);
    }
    std::vector<double> s(x.size()), c(x.size()), only_s(x.size()), only_c(x.size());
    for (const CompiledTarget& t : targets_to_test()) {
        t.sin_cos(x.data(), s.data(), c.data(), x.size());
        t.sin(x.data(), only_s.data(), x.size());
        t.cos(x.data(), only_c.data(), x.size());
        BitComparison sine(t.name, "SinCos (sine)"), cosine(t.name, "SinCos (cosine)");
        BitComparison sin_alone(t.name, "Sin"), cos_alone(t.name, "Cos");
        for (std::size_t i = 0; i < x.size(); ++i) {
            sine.check(s_ref[i], s[i], x[i]);
            cosine.check(c_ref[i], c[i], x[i]);
            sin_alone.check(sin_ref[i], only_s[i], x[i]);
            cos_alone.check(cos_ref[i], only_c[i], x[i]);
        }
    }
}

void check_power(const std::vector<double>& xs, const std::vector<double>& ys) {
    const std::vector<double> x = padded(xs, 2.0);
    const std::vector<double> y = padded(ys, 2.0 / 3.0);
    std::vector<double> expected(x.size()), got(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) expected[i] = maths::pow(x[i], y[i]);
    for (const CompiledTarget& t : targets_to_test()) {
        t.pow(x.data(), y.data(), got.data(), x.size());
        BitComparison power(t.name, "Pow");
        for (std::size_t i = 0; i < x.size(); ++i) power.check(expected[i], got[i], x[i], y[i]);
    }
}

void check_arc_tangent(const std::vector<double>& ys, const std::vector<double>& xs) {
    const std::vector<double> y = padded(ys, 1.0);
    const std::vector<double> x = padded(xs, 3.0);
    std::vector<double> expected(x.size()), got(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) expected[i] = maths::atan2(y[i], x[i]);
    for (const CompiledTarget& t : targets_to_test()) {
        t.atan2(y.data(), x.data(), got.data(), x.size());
        BitComparison angle(t.name, "Atan2");
        for (std::size_t i = 0; i < x.size(); ++i) angle.check(expected[i], got[i], y[i], x[i]);
    }
}

void check_remainder(const std::vector<double>& xs, double y) {
    const std::vector<double> x = padded(xs, 7.0);
    std::vector<double> expected(x.size()), got(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) expected[i] = std::fmod(x[i], y);
    for (const CompiledTarget& t : targets_to_test()) {
        t.fmod(x.data(), y, got.data(), x.size());
        BitComparison remainder(t.name, "Fmod");
        for (std::size_t i = 0; i < x.size(); ++i) remainder.check(expected[i], got[i], x[i], y);
    }
}

// Each list as it is and spread among easy arguments.
void check_sine_and_cosine_mixed(const std::vector<double>& x) {
    check_sine_and_cosine(x);
    check_sine_and_cosine(spread(x, {0.5, -2.0, 3.0, 1.0e4, -5.0e4, 1.25, 100.0, -0.75}));
}

void check_power_mixed(const std::vector<double>& x, const std::vector<double>& y) {
    check_power(x, y);
    check_power(spread(x, {1.5, 7.0, 0.75, 12.0, 3.0, 0.6, 19.0, 2.5}),
                spread(y, {2.0 / 3.0, 1.5, 2.0 / 3.0, 1.5, -2.0 / 3.0, 3.5, 1.5, 2.0 / 3.0}));
}

void check_arc_tangent_mixed(const std::vector<double>& y, const std::vector<double>& x) {
    check_arc_tangent(y, x);
    check_arc_tangent(spread(y, {1.0, -2.0e6, 3.0, -4.0, 5.0e3, 0.25, -7.0, 8.0e5}),
                      spread(x, {3.0, 1.0e6, -2.0, -9.0, 1.0, 6.0e6, 2.0, -1.0e3}));
}

void check_remainder_mixed(const std::vector<double>& x, double y) {
    check_remainder(x, y);
    check_remainder(spread(x, {0.5, -20.0, 3.0e4, -1.0e6, 7.0, 1.0e5, -6.0, 13.0}), y);
}

std::vector<double> uniform(std::size_t n, double low, double high, std::mt19937_64& g) {
    std::uniform_real_distribution<double> u(low, high);
    std::vector<double> v(n);
    for (double& x : v) x = u(g);
    return v;
}

// |x| = 2^e, e uniform in [low, high), with a random sign.
std::vector<double> log_uniform(std::size_t n, double low, double high, std::mt19937_64& g) {
    std::uniform_real_distribution<double> u(low, high);
    std::vector<double> v(n);
    for (double& x : v) x = std::exp2(u(g)) * ((g() & 1) != 0 ? -1.0 : 1.0);
    return v;
}

// Doubles with uniformly random bits: every class of double.
std::vector<double> any_bits(std::size_t n, std::mt19937_64& g) {
    std::vector<double> v(n);
    for (double& x : v) x = from_bits(g());
    return v;
}

// Every `step`-th element of a list.
std::vector<double> every(std::size_t step, const std::vector<double>& list) {
    std::vector<double> out;
    for (std::size_t i = 0; i < list.size(); i += step) out.push_back(list[i]);
    return out;
}

std::vector<double> with_negations_and_neighbours(const std::vector<double>& list) {
    std::vector<double> out;
    for (const double x : list) {
        for (const double v : {x, -x}) {
            out.push_back(v);
            out.push_back(std::nextafter(v, kInf));
            out.push_back(std::nextafter(v, -kInf));
        }
    }
    return out;
}

// Zeros, subnormals, infinities, NaN (quiet and signalling, either sign,
// with a payload) and the largest double.
std::vector<double> special_values() {
    return {0.0,
            -0.0,
            0x1p-1074,
            -0x1p-1074,
            0x1.ffffffffffffep-1023,
            -0x0.8p-1022,
            0x1p-1022,
            -0x1p-1022,
            kInf,
            -kInf,
            std::numeric_limits<double>::quiet_NaN(),
            -std::numeric_limits<double>::quiet_NaN(),
            from_bits(0x7ff8000000000123ULL),
            from_bits(0x7ff4000000000000ULL),
            from_bits(0xfff0000000000001ULL),
            std::numeric_limits<double>::max(),
            -std::numeric_limits<double>::max()};
}

// The random tests draw their arguments SGP4ECEF_VECTOR_MATHS_ROUNDS times
// (1; scripts/maths-long-run takes more) from a generator seeded with
// SGP4ECEF_MATHS_SEED (0) plus the test's own number.
long random_rounds() {
    const char* text = std::getenv("SGP4ECEF_VECTOR_MATHS_ROUNDS");
    return text != nullptr ? std::atol(text) : 1;
}

std::mt19937_64 generator(std::uint64_t test) {
    const char* text = std::getenv("SGP4ECEF_MATHS_SEED");
    return std::mt19937_64((text != nullptr ? std::strtoull(text, nullptr, 10) : 0) + test);
}

TEST(VectorMaths, EveryCompiledTargetIsTestedOrNamedAsSkipped) {
    ASSERT_FALSE(compiled_targets().empty());
    ASSERT_FALSE(targets_to_test().empty());
    for (const CompiledTarget& t : compiled_targets()) {
        std::printf("vector target %s: %s\n", t.name, t.runnable ? "tested" : "skipped (not on this processor)");
    }
}

// The fast paths decide nearly every lane on the theory's arguments (the
// scalar functions' rounding tests fail for about one argument in a
// thousand): a vector version that passed everything to the scalar
// functions would pass the comparisons too, and be slow.
TEST(VectorMaths, FastPathsDecideAlmostEveryLaneOfTheTheorysArguments) {
    std::mt19937_64 g = generator(5);
    const std::size_t n = 40000;
    const std::vector<double> angles = uniform(n, -1.0e4, 1.0e4, g);
    const std::vector<double> sidereal = log_uniform(n, 13.28, 19.94, g);
    const std::vector<double> bases = uniform(n, 0.5, 20.0, g);
    const std::vector<double> two_thirds(n, 2.0 / 3.0), three_halves(n, 1.5);
    const std::vector<double> ys = uniform(n, -8.0e6, 8.0e6, g), xs = uniform(n, -8.0e6, 8.0e6, g);
    const std::vector<double> long_angles = uniform(n, -1.0e6, 1.0e6, g);
    std::vector<double> out(n), out2(n);
    for (const CompiledTarget& t : targets_to_test()) {
        const auto scalar_share = [&](auto&& evaluate) {
            scalar_lanes = 0;
            evaluate();
            return static_cast<double>(scalar_lanes) / static_cast<double>(n);
        };
        EXPECT_LT(scalar_share([&] { t.sin_cos(angles.data(), out.data(), out2.data(), n); }), 0.01) << t.name;
        EXPECT_LT(scalar_share([&] { t.sin_cos(sidereal.data(), out.data(), out2.data(), n); }), 0.01) << t.name;
        EXPECT_LT(scalar_share([&] { t.sin(angles.data(), out.data(), n); }), 0.01) << t.name;
        EXPECT_LT(scalar_share([&] { t.cos(sidereal.data(), out.data(), n); }), 0.01) << t.name;
        EXPECT_LT(scalar_share([&] { t.pow(bases.data(), two_thirds.data(), out.data(), n); }), 0.01) << t.name;
        EXPECT_LT(scalar_share([&] { t.pow(bases.data(), three_halves.data(), out.data(), n); }), 0.01) << t.name;
        EXPECT_LT(scalar_share([&] { t.atan2(ys.data(), xs.data(), out.data(), n); }), 0.01) << t.name;
        EXPECT_EQ(scalar_share([&] { t.fmod(long_angles.data(), kTwoPi, out.data(), n); }), 0.0) << t.name;
    }
}

TEST(VectorMaths, SineAndCosineOfRandomAngles) {
    std::mt19937_64 g = generator(1);
    for (long round = 0; round < random_rounds(); ++round) {
        check_sine_and_cosine(uniform(100000, -1.0e4, 1.0e4, g));    // the theory's angles
        check_sine_and_cosine(log_uniform(60000, 13.28, 19.94, g));  // 1e4 .. 1e6: sidereal angles
        check_sine_and_cosine(uniform(8000, -0x1p11, 0x1p11, g));     // both reductions in one vector
        check_sine_and_cosine(log_uniform(40000, -30.0, 22.0, g));   // tiny to beyond 2^20
        check_sine_and_cosine(any_bits(20000, g));
    }
}

TEST(VectorMaths, SineAndCosineAtTheBoundsOfTheirPaths) {
    std::vector<double> x = special_values();
    // The bounds between the tiny arguments, the two reductions and the
    // Payne-Hanek one, with neighbours.
    for (const double bound : {0x1p-27, 0x1p-26, 0x1p10, 0x1p20, 0x1p-23}) {
        for (double v = bound, i = 0; i < 3; ++i, v = std::nextafter(v, kInf)) x.push_back(v);
        for (double v = bound, i = 0; i < 3; ++i, v = std::nextafter(v, 0.0)) x.push_back(-v);
    }
    // The doubles nearest to multiples of pi/2, 2 pi and pi/512 (remainders
    // too small for the fast path's bound: the fallback), and neighbours.
    for (int k = 1; k <= 3000; k += 7) x.push_back(k * kHalfPi);
    for (double k = 1; k < 2.0e5; k = k * 1.37 + 1) x.push_back(std::nearbyint(k) * kTwoPi);
    for (int k = 1; k <= 2000; k += 3) x.push_back(k * 0x1.921fb54442d18p-8);
    check_sine_and_cosine_mixed(with_negations_and_neighbours(x));
}

TEST(VectorMaths, SineAndCosineOfThePublishedWorstCases) {
    std::set<double> cases;
    for (const char* name : {"coremath_sin.wc", "coremath_cos.wc"}) {
        for (const auto& c : read_cases(name, false)) cases.insert(c.first);
    }
    const std::vector<double> x(cases.begin(), cases.end());
    EXPECT_GT(x.size(), 1000U);
    // Each case among easy lanes; a sample as it is (all lanes hard), with
    // negations and neighbours (most of those easy): the scalar functions
    // take about a microsecond for each of the hardest.
    check_sine_and_cosine(spread(every(kHardCaseStride, x), {0.5, -2.0, 3.0, 1.0e4, -5.0e4, 1.25, 100.0, -0.75}));
    check_sine_and_cosine(with_negations_and_neighbours(every(8 * kHardCaseStride, x)));
}

TEST(VectorMaths, PowersOverTheTheorysRangesAndAtRandom) {
    std::mt19937_64 g = generator(2);
    for (long round = 0; round < random_rounds(); ++round) {
        for (const double exponent : {2.0 / 3.0, 1.5, -2.0 / 3.0, 3.5}) {
            const std::vector<double> x = uniform(30000, 0.5, 20.0, g);
            check_power(x, std::vector<double>(x.size(), exponent));
        }
        const std::vector<double> x = log_uniform(60000, -40.0, 40.0, g);
        std::vector<double> y = uniform(60000, -40.0, 40.0, g);
        std::vector<double> positive(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) positive[i] = std::fabs(x[i]);
        check_power(positive, y);
        check_power(x, y);  // negative x: NaN or, for an integer y, a number
        const std::vector<double> y_wide = log_uniform(60000, -10.0, 12.0, g);
        check_power(positive, y_wide);  // results beyond the normal range too
        check_power(any_bits(20000, g), any_bits(20000, g));
    }
}

TEST(VectorMaths, PowersOfSpecialValuesAndExponents) {
    std::vector<double> bases = special_values();
    for (const double v : {1.0, -1.0, 2.0, -2.0, 0.5, 3.0, 10.0, 0x1p-600, 0x1p600, 0x1.0000000000001p-600,
                           0x1.fffffffffffffp599, 0x1.fffffffffffffp-1, 0x1.0000000000001p0, 4.0, 9.0, 0x1p-1000}) {
        bases.push_back(v);
    }
    std::vector<double> exponents = special_values();
    for (const double v : {1.0, -1.0, 2.0, -2.0, 0.5, -0.5, 1.5, -1.5, 2.0 / 3.0, 3.0, -3.0, 0x1p64, 0x1p63,
                           -0x1p64, 1.0e300, 0.1, 1075.0, 2048.0, 2049.0, 709.0, 1.0 / 3.0}) {
        exponents.push_back(v);
    }
    std::vector<double> x, y;
    for (const double a : bases) {
        for (const double b : exponents) {
            x.push_back(a);
            y.push_back(b);
        }
    }
    check_power_mixed(x, y);
}

TEST(VectorMaths, PowersOfThePublishedWorstCases) {
    std::vector<double> x, y;
    for (const auto& c : read_cases("coremath_pow_56443927.wc", true)) {
        for (const double a : {c.first, std::nextafter(c.first, kInf), std::nextafter(c.first, -kInf)}) {
            x.push_back(a);
            y.push_back(c.second);
        }
        x.push_back(c.first);
        y.push_back(-c.second);
    }
    EXPECT_GT(x.size(), 1000U);
    check_power_mixed(x, y);
}

TEST(VectorMaths, ArcTangentInEveryQuadrantAndAtRandom) {
    std::mt19937_64 g = generator(3);
    for (long round = 0; round < random_rounds(); ++round) {
        check_arc_tangent(uniform(100000, -8.0e6, 8.0e6, g), uniform(100000, -8.0e6, 8.0e6, g));
        check_arc_tangent(log_uniform(60000, -30.0, 30.0, g), log_uniform(60000, -30.0, 30.0, g));
        check_arc_tangent(log_uniform(20000, -1074.0, 1024.0, g), log_uniform(20000, -1074.0, 1024.0, g));
        check_arc_tangent(any_bits(20000, g), any_bits(20000, g));
    }
}

TEST(VectorMaths, ArcTangentOfSpecialValues) {
    std::vector<double> values = special_values();
    for (const double v : {1.0, -1.0, 3.0, -0.5, 0x1p-500, 0x1p500, 0x1p-501, 0x1p501, 0x1p60, 0x1p-60, 0x1p61,
                           1.0 / 64.0, 1.0 / 128.0, 0x1.fffffffffffffp-1}) {
        values.push_back(v);
    }
    std::vector<double> y, x;
    for (const double a : values) {
        for (const double b : values) {
            y.push_back(a);
            x.push_back(b);
        }
    }
    check_arc_tangent_mixed(y, x);
}

TEST(VectorMaths, ArcTangentOfThePublishedWorstCases) {
    // Each case in one quadrant (the octant's fold is exact) among easy
    // lanes; a sample in every quadrant and with neighbours, as it is.
    const auto cases = read_cases("coremath_atan2.wc", true);
    EXPECT_GT(cases.size(), 1000U);
    std::vector<double> y, x;
    for (const auto& c : cases) {
        y.push_back(c.first);
        x.push_back(c.second);
    }
    check_arc_tangent(spread(y, {1.0, -2.0e6, 3.0, -4.0, 5.0e3, 0.25, -7.0, 8.0e5}),
                      spread(x, {3.0, 1.0e6, -2.0, -9.0, 1.0, 6.0e6, 2.0, -1.0e3}));
    y.clear();
    x.clear();
    for (std::size_t i = 0; i < cases.size(); i += 4) {
        const auto& c = cases[i];
        for (const double sy : {c.first, -c.first}) {
            for (const double sx : {c.second, -c.second}) {
                y.push_back(sy);
                x.push_back(sx);
            }
        }
        y.push_back(std::nextafter(c.first, kInf));
        x.push_back(c.second);
        y.push_back(c.first);
        x.push_back(std::nextafter(c.second, -kInf));
    }
    check_arc_tangent(y, x);
}

TEST(VectorMaths, RemainderByTwoPiAndOtherDivisors) {
    std::mt19937_64 g = generator(4);
    for (long round = 0; round < random_rounds(); ++round) {
        check_remainder(uniform(100000, -1.0e6, 1.0e6, g), kTwoPi);
        check_remainder(log_uniform(40000, -30.0, 40.0, g), kTwoPi);
    }
    // The doubles nearest to multiples of 2 pi (the quotient then lies
    // within a rounding of an integer) and their neighbours, the bound
    // 2^20 y, and the special values.
    std::vector<double> x = special_values();
    for (double k = 1; k < 1.2e6; k = k * 1.11 + 1) x.push_back(std::nearbyint(k) * kTwoPi);
    for (const double v : {kTwoPi, 0x1p20 * kTwoPi, 0x1p21 * kTwoPi, 1.0e300}) x.push_back(v);
    check_remainder_mixed(with_negations_and_neighbours(x), kTwoPi);
    // Other divisors: degrees, seconds of a day, a tenth; and divisors whose
    // significand is too close to 2 for the exact argument (all lanes by
    // std::fmod).
    for (const double y : {1.0, 360.0, 86400.0, 0.1, kHalfPi, 1.995, 0x1.fffffffffffffp+0, 0x1p-1000, 0x1p1000}) {
        check_remainder(uniform(20000, -1.0e6, 1.0e6, g), y);
        check_remainder_mixed(with_negations_and_neighbours({y, 2 * y, 3 * y, 1000 * y, 0x1p20 * y}), y);
    }
}

}  // namespace
}  // namespace sgp4ecef_test

#endif  // HWY_ONCE
