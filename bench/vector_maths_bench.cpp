// Cost per element of the vector maths (maths/vector_maths-inl.h) on each
// instruction set compiled that this processor runs, beside the scalar
// functions on the same arguments: sin_cos of the theory's angles (a few
// radians) and of the unreduced sidereal angle (about 5e4 rad, the longer
// reduction), pow to the theory's exponents 2/3 and 1.5, atan2 in all four
// quadrants, and the remainder by 2 pi of angles up to 1e6 rad. Arrays of
// 4096 independent arguments, results stored: throughput. The counter
// ns_per_element is what the ratios compare ("vector_maths/<function>/
// <target>", the target "scalar_function" being the scalar loop).
//
// Compiled once per instruction set (hwy/foreach_target.h).

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this file again once per instruction set named here, so the
// HWY_NAMESPACE section below is compiled once for each target, while the HWY_ONCE section further
// down is compiled only once.
#define HWY_TARGET_INCLUDE "bench/vector_maths_bench.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include <cstddef>

#include "hwy/highway.h"
#include "maths/vector_maths-inl.h"

// Opens the per-target code and must stay paired with HWY_AFTER_NAMESPACE below, so the kernels in
// between are compiled for the target of the current pass.
HWY_BEFORE_NAMESPACE();
namespace sgp4ecef_bench {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
namespace vm = sgp4ecef::maths::HWY_NAMESPACE;

// Each over n arguments, n a multiple of 8; the second output of the
// one-result functions is unused.
void SinCosOver(const double* x, const double*, double* s, double* c, std::size_t n) {
    const hn::ScalableTag<double> d;
    // The loop steps a whole vector at a time and has no tail, so n must be a multiple of
    // Lanes(d); kElements, 4096, meets this for every target in targets().
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        hn::Vec<decltype(d)> vs, vc;
        // SinCos gives both results of one argument through its output references, and each is
        // stored to its own array.
        vm::SinCos(d, hn::LoadU(d, x + i), vs, vc);
        hn::StoreU(vs, d, s + i);
        hn::StoreU(vc, d, c + i);
    }
}

// The exponent is read per lane from y; the pow cases fill y with one constant, such as 1.5 in
// every element.
void PowOver(const double* x, const double* y, double* out, double*, std::size_t n) {
    const hn::ScalableTag<double> d;
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        hn::StoreU(vm::Pow(d, hn::LoadU(d, x + i), hn::LoadU(d, y + i)), d, out + i);
    }
}

void Atan2Over(const double* y, const double* x, double* out, double*, std::size_t n) {
    const hn::ScalableTag<double> d;
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        hn::StoreU(vm::Atan2(d, hn::LoadU(d, y + i), hn::LoadU(d, x + i)), d, out + i);
    }
}

// The divisor is the same literal that ScalarFmod uses, so both rows give the same remainders; the
// second input is ignored.
void FmodOver(const double* x, const double*, double* out, double*, std::size_t n) {
    const hn::ScalableTag<double> d;
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        hn::StoreU(vm::Fmod(d, hn::LoadU(d, x + i), 0x1.921fb54442d18p+2), d, out + i);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace sgp4ecef_bench
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "maths/correctly_rounded.h"
#include "maths/vector_target.h"

namespace sgp4ecef_bench {
namespace {

namespace maths = sgp4ecef::maths;
using sgp4ecef::VectorTarget;

// Each argument array and each output array holds 4096 doubles, 32 KiB.
constexpr std::size_t kElements = 4096;

using Kernel = void (*)(const double*, const double*, double*, double*, std::size_t);

// The scalar baseline runs the same four functions one element at a time, under the target name
// "scalar_function".
void ScalarSinCos(const double* x, const double*, double* s, double* c, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const maths::SinCosPair p = maths::sin_cos(x[i]);
        s[i] = maths::sine_of(p);
        c[i] = maths::cosine_of(p);
    }
}

void ScalarPow(const double* x, const double* y, double* out, double*, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = maths::pow(x[i], y[i]);
}

void ScalarAtan2(const double* y, const double* x, double* out, double*, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = maths::atan2(y[i], x[i]);
}

void ScalarFmod(const double* x, const double*, double* out, double*, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = std::fmod(x[i], 0x1.921fb54442d18p+2);
}

// One row per instruction set compiled into this build; rows with runnable false are never
// registered.
struct Target {
    const char* name;
    bool runnable;
    Kernel sin_cos, pow, atan2, fmod;
};

// Relies on VectorTarget's numeric order as the order of capability: a target counts as present
// when the best one found, capped at AVX-512, is at or above it. [[maybe_unused]] covers builds
// where every #if that calls it is compiled out.
[[maybe_unused]] bool processor_has(VectorTarget target) {
    return static_cast<int>(sgp4ecef::best_vector_target_up_to(VectorTarget::kAvx512)) >= static_cast<int>(target);
}

// NS is the per-target namespace that Highway generates, such as N_AVX2.
#define SGP4ECEF_BENCH_TARGET(NS, NAME, RUNNABLE) \
    Target{NAME, RUNNABLE, &NS::SinCosOver, &NS::PowOver, &NS::Atan2Over, &NS::FmodOver}

// The scalar baseline comes first; each target follows only if this build compiled it, and emu128
// and one_lane are marked runnable without asking the processor.
std::vector<Target> targets() {
    std::vector<Target> list{{"scalar_function", true, &ScalarSinCos, &ScalarPow, &ScalarAtan2, &ScalarFmod}};
#if HWY_TARGETS & HWY_AVX3
    list.push_back(SGP4ECEF_BENCH_TARGET(N_AVX3, "avx512", processor_has(VectorTarget::kAvx512)));
#endif
#if HWY_TARGETS & HWY_AVX2
    list.push_back(SGP4ECEF_BENCH_TARGET(N_AVX2, "avx2", processor_has(VectorTarget::kAvx2)));
#endif
#if HWY_TARGETS & HWY_SSE4
    list.push_back(SGP4ECEF_BENCH_TARGET(N_SSE4, "sse4", processor_has(VectorTarget::kSse4)));
#endif
#if HWY_TARGETS & HWY_EMU128
    list.push_back(SGP4ECEF_BENCH_TARGET(N_EMU128, "emu128", true));
#endif
#if HWY_TARGETS & HWY_SCALAR
    list.push_back(SGP4ECEF_BENCH_TARGET(N_SCALAR, "one_lane", true));
#endif
    return list;
}

// A fixed seed draws the same arguments on every run, and each case passes its own seed.
std::vector<double> uniform(double low, double high, unsigned seed) {
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> distribution(low, high);
    std::vector<double> values(kElements);
    for (double& v : values) v = distribution(generator);
    return values;
}

// out2 is written only by the sin_cos kernels; the other kernels ignore it.
void run(benchmark::State& state, Kernel kernel, const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> out(kElements), out2(kElements);
    for (auto _ : state) {
        kernel(a.data(), b.data(), out.data(), out2.data(), kElements);
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(out2.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kElements));
    // kIsRate makes this elements per second, and kInvert turns it into seconds per element: 4096
    // elements times 1000 iterations in 0.004 s is about 1.0e9 per second, so about 1 ns per
    // element.
    state.counters["ns_per_element"] = benchmark::Counter(static_cast<double>(state.iterations()) * kElements,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// kernel picks one of Target's four pointers, so one case works across all targets; an empty b
// means the function takes a single input.
struct Case {
    const char* name;
    Kernel Target::*kernel;
    std::vector<double> a;
    std::vector<double> b;
};

// Registers every case and target pair during static initialization, before BENCHMARK_MAIN runs;
// the bool is never read.
[[maybe_unused]] const bool registered = [] {
    // Static, so the Case that each registered lambda holds by reference outlives this
    // initializer.
    static const std::vector<Case> cases = {
        {"sin_cos_angle", &Target::sin_cos, uniform(-7.0, 7.0, 1), {}},
        {"sin_cos_sidereal", &Target::sin_cos, uniform(4.0e4, 6.0e4, 2), {}},
        {"pow_two_thirds", &Target::pow, uniform(0.5, 20.0, 3), std::vector<double>(kElements, 2.0 / 3.0)},
        {"pow_three_halves", &Target::pow, uniform(0.5, 20.0, 4), std::vector<double>(kElements, 1.5)},
        {"atan2_quadrants", &Target::atan2, uniform(-8.0e6, 8.0e6, 5), uniform(-8.0e6, 8.0e6, 6)},
        {"fmod_two_pi", &Target::fmod, uniform(-1.0e6, 1.0e6, 7), {}},
    };
    for (const Case& c : cases) {
        for (const Target& t : targets()) {
            if (!t.runnable) continue;
            const std::string name = std::string("vector_maths/") + c.name + "/" + t.name;
            const Kernel kernel = t.*(c.kernel);
            // Functions with one input still get a valid array of kElements for their unused
            // second argument.
            const std::vector<double>* b = c.b.empty() ? &c.a : &c.b;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [kernel, &c, b](benchmark::State& state) { run(state, kernel, c.a, *b); });
        }
    }
    return true;
}();

}  // namespace
}  // namespace sgp4ecef_bench

#endif  // HWY_ONCE
