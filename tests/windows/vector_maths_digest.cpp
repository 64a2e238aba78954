// The vector maths (maths/vector_maths-inl.h) as built for Windows, on every
// instruction set the build compiles and the processor has: the digest of
// their sin, cos, pow and atan2 over the arguments of tests/maths/maths_digest.h
// must be the correctly rounded one (the figure tests/maths takes from MPFR
// on Linux), and so must the digest over the hard arguments.
//
// The arguments are drawn as the scalar digest draws them, gathered into
// arrays, evaluated a vector at a time (the last vector filled up with copies
// of its first argument) and folded in the order of the draws; sine and
// cosine once by Sin and Cos, once both by SinCos. An instruction set the
// processor lacks is reported and left out (the states' identity test,
// states_identity.cpp, counts as skipped for it).
//
//   vector_maths_digest COUNT EXPECTED_HEX HARD_EXPECTED_HEX
//
// This is also the Windows check of wide vectors in stack arrays: the Windows
// x64 convention aligns the stack to 16 bytes only, so 32- and 64-byte vectors
// spilled or stored there must be placed by the compiler's own realignment.

// Compiled for the instruction sets of the vector evaluation: Highway's
// portable target, SSE4, AVX2 and AVX-512 (not SSSE3).
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS HWY_SSSE3
#endif

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "maths/vector_target.h"
#include "tests/maths/maths_digest.h"

#ifndef SGP4ECEF_TESTS_WINDOWS_VECTOR_MATHS_DIGEST_ONCE  // not again per target
#define SGP4ECEF_TESTS_WINDOWS_VECTOR_MATHS_DIGEST_ONCE
namespace {

// The arguments of one digest run, function by function, in the order drawn.
struct DrawnArguments {
    std::vector<double> sines, cosines;
    std::vector<double> power_bases, power_exponents;
    std::vector<double> tangent_ys, tangent_xs;
};

// Their results, in the same order.
struct Results {
    std::vector<double> sines, cosines, powers, tangents;
};

}  // namespace
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tests/windows/vector_maths_digest.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "hwy/highway.h"
#include "maths/vector_maths-inl.h"

HWY_BEFORE_NAMESPACE();
namespace sgp4ecef::testing::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Applies `evaluate` (vector in, vector out) to x[0 .. n-1] a vector at a
// time into out.
template <class D, class F>
HWY_INLINE void over_lanes(D d, const double* x, const double* y, std::size_t n, double* out,
                           F evaluate) {
    const std::size_t lanes = hn::Lanes(d);
    HWY_ALIGN double xs[hn::MaxLanes(d)];
    HWY_ALIGN double ys[hn::MaxLanes(d)];
    HWY_ALIGN double rs[hn::MaxLanes(d)];
    for (std::size_t i = 0; i < n; i += lanes) {
        const std::size_t m = n - i < lanes ? n - i : lanes;
        for (std::size_t k = 0; k < lanes; ++k) {
            xs[k] = x[i + (k < m ? k : 0)];
            ys[k] = y == nullptr ? 0.0 : y[i + (k < m ? k : 0)];
        }
        hn::Store(evaluate(hn::Load(d, xs), hn::Load(d, ys)), d, rs);
        std::memcpy(out + i, rs, m * sizeof(double));
    }
}

// sin and cos by Sin and Cos, or (paired) both from SinCos.
void evaluate_all(const DrawnArguments& a, bool paired, Results& r) {
    const hn::ScalableTag<double> d;
    using V = hn::Vec<decltype(d)>;
    r.sines.resize(a.sines.size());
    r.cosines.resize(a.cosines.size());
    r.powers.resize(a.power_bases.size());
    r.tangents.resize(a.tangent_ys.size());
    over_lanes(d, a.sines.data(), nullptr, a.sines.size(), r.sines.data(), [d, paired](V x, V) {
        if (!paired) return maths::HWY_NAMESPACE::Sin(d, x);
        V s, c;
        maths::HWY_NAMESPACE::SinCos(d, x, s, c);
        return s;
    });
    over_lanes(d, a.cosines.data(), nullptr, a.cosines.size(), r.cosines.data(), [d, paired](V x, V) {
        if (!paired) return maths::HWY_NAMESPACE::Cos(d, x);
        V s, c;
        maths::HWY_NAMESPACE::SinCos(d, x, s, c);
        return c;
    });
    over_lanes(d, a.power_bases.data(), a.power_exponents.data(), a.power_bases.size(),
               r.powers.data(), [d](V x, V y) { return maths::HWY_NAMESPACE::Pow(d, x, y); });
    over_lanes(d, a.tangent_ys.data(), a.tangent_xs.data(), a.tangent_ys.size(), r.tangents.data(),
               [d](V y, V x) { return maths::HWY_NAMESPACE::Atan2(d, y, x); });
}

}  // namespace sgp4ecef::testing::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

namespace {

using sgp4ecef::VectorTarget;

// The digest's draws, recorded (the results returned meanwhile are not used
// by the draws).
template <class Digest>
DrawnArguments draw(Digest digest) {
    DrawnArguments a;
    digest([&a](double x) { a.sines.push_back(x); return 0.0; },
           [&a](double x) { a.cosines.push_back(x); return 0.0; },
           [&a](double x, double y) {
               a.power_bases.push_back(x);
               a.power_exponents.push_back(y);
               return 0.0;
           },
           [&a](double y, double x) {
               a.tangent_ys.push_back(y);
               a.tangent_xs.push_back(x);
               return 0.0;
           });
    return a;
}

// The digest folded from results computed beforehand, in the order drawn.
template <class Digest>
std::uint64_t replay(Digest digest, const Results& r) {
    std::size_t s = 0, c = 0, p = 0, t = 0;
    return digest([&](double) { return r.sines[s++]; }, [&](double) { return r.cosines[c++]; },
                  [&](double, double) { return r.powers[p++]; },
                  [&](double, double) { return r.tangents[t++]; });
}

// The compiled instruction sets by the choice that selects them (the emulated
// choice is Highway's portable one-lane target).
struct CompiledTarget {
    VectorTarget target;
    void (*evaluate_all)(const DrawnArguments&, bool, Results&);
};

const CompiledTarget kCompiledTargets[] = {
#if HWY_TARGETS & HWY_EMU128
    {VectorTarget::kEmulated, &sgp4ecef::testing::N_EMU128::evaluate_all},
#elif HWY_TARGETS & HWY_SCALAR
    {VectorTarget::kEmulated, &sgp4ecef::testing::N_SCALAR::evaluate_all},
#endif
#if HWY_TARGETS & HWY_SSE4
    {VectorTarget::kSse4, &sgp4ecef::testing::N_SSE4::evaluate_all},
#endif
#if HWY_TARGETS & HWY_AVX2
    {VectorTarget::kAvx2, &sgp4ecef::testing::N_AVX2::evaluate_all},
#endif
#if HWY_TARGETS & HWY_AVX3
    {VectorTarget::kAvx512, &sgp4ecef::testing::N_AVX3::evaluate_all},
#endif
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::printf("usage: vector_maths_digest COUNT EXPECTED_HEX HARD_EXPECTED_HEX\n");
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    const std::uint64_t expected = std::strtoull(argv[2], nullptr, 16);
    const std::uint64_t hard_expected = std::strtoull(argv[3], nullptr, 16);
    auto digest = [count](auto sin, auto cos, auto pow, auto atan2) {
        return sgp4ecef::testing::maths_digest(count, sin, cos, pow, atan2);
    };
    auto hard_digest = [](auto sin, auto cos, auto pow, auto atan2) {
        return sgp4ecef::testing::maths_hard_digest(sin, cos, pow, atan2);
    };
    const DrawnArguments drawn = draw(digest);
    const DrawnArguments hard_drawn = draw(hard_digest);

    bool all_agree = true;
    for (const CompiledTarget& compiled : kCompiledTargets) {
        const char* name = sgp4ecef::vector_target_name(compiled.target);
        if (sgp4ecef::best_vector_target_up_to(compiled.target) != compiled.target) {
            std::printf("%-6s not on this processor\n", name);
            continue;
        }
        for (const bool paired : {false, true}) {
            Results results, hard_results;
            compiled.evaluate_all(drawn, paired, results);
            compiled.evaluate_all(hard_drawn, paired, hard_results);
            const std::uint64_t got = replay(digest, results);
            const std::uint64_t hard = replay(hard_digest, hard_results);
            const bool agree = got == expected && hard == hard_expected;
            std::printf("%-6s %s digest of %ld argument sets %016" PRIx64 ", of the hard arguments %016" PRIx64
                        ": %s\n",
                        name, paired ? "SinCos " : "Sin/Cos", count, got, hard,
                        agree ? "correctly rounded" : "WRONG");
            all_agree = all_agree && agree;
        }
    }
    std::printf("correctly rounded: %016" PRIx64 ", %016" PRIx64 "\n", expected, hard_expected);
    return all_agree ? 0 : 1;
}

#endif  // HWY_ONCE
