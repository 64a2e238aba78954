// Per-call cost of the correctly rounded sin, cos, pow and atan2 (maths/)
// beside the C library's, on the argument ranges of the theory: angles of a
// few radians and the unreduced sidereal angle (about 5e4 rad), powers of
// bases 0.01 .. 100 to the exponents the theory uses (2/3, -2/3, 1.5, 3.5)
// and the arc tangent in all four quadrants. The calls of one batch are
// independent, as most of the theory's are not: the figures are throughput.
// Then the cost of one call of the last level (maths/wide_paths.h), which
// about one sine or cosine in 5 10^5 takes, on published worst cases.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "maths/correctly_rounded.h"
#include "maths/wide_paths.h"

namespace {

constexpr int kArguments = 4096;

std::vector<double> uniform(double low, double high, unsigned seed) {
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> distribution(low, high);
    std::vector<double> values(kArguments);
    for (double& v : values) {
        v = distribution(generator);
    }
    return values;
}

double c_sin(double x) { return std::sin(x); }
double c_cos(double x) { return std::cos(x); }
// A sine and a cosine of one angle: GCC makes one sincos call of glibc's;
// the layer's sin_cos is one call by construction (the theory's pairs).
double c_sin_plus_cos(double x) { return std::sin(x) + std::cos(x); }
double layer_sin_plus_cos(double x) {
    const sgp4ecef::maths::SinCosPair p = sgp4ecef::maths::sin_cos(x);
    return sgp4ecef::maths::sine_of(p) + sgp4ecef::maths::cosine_of(p);
}
double c_pow(double x, double y) { return std::pow(x, y); }
double c_atan2(double y, double x) { return std::atan2(y, x); }

void one_argument(benchmark::State& state, double (*f)(double), double low, double high) {
    const std::vector<double> x = uniform(low, high, 1);
    for (auto _ : state) {
        for (double v : x) {
            benchmark::DoNotOptimize(f(v));
        }
    }
    state.SetItemsProcessed(state.iterations() * kArguments);
    state.counters["ns_per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kArguments,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <double (*F)(double, double)>
void power(benchmark::State& state) {
    const std::vector<double> base = uniform(0.01, 100.0, 2);
    const double exponents[4] = {2.0 / 3.0, -2.0 / 3.0, 1.5, 3.5};
    for (auto _ : state) {
        for (int i = 0; i < kArguments; ++i) {
            benchmark::DoNotOptimize(F(base[i], exponents[i & 3]));
        }
    }
    state.counters["ns_per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kArguments,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <double (*F)(double, double)>
void arc_tangent(benchmark::State& state) {
    const std::vector<double> y = uniform(-8.0e6, 8.0e6, 3);
    const std::vector<double> x = uniform(-8.0e6, 8.0e6, 4);
    for (auto _ : state) {
        for (int i = 0; i < kArguments; ++i) {
            benchmark::DoNotOptimize(F(y[i], x[i]));
        }
    }
    state.counters["ns_per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kArguments,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(one_argument, sin_glibc_angle, c_sin, -7.0, 7.0);
BENCHMARK_CAPTURE(one_argument, sin_layer_angle, sgp4ecef::maths::sin, -7.0, 7.0);
BENCHMARK_CAPTURE(one_argument, sin_glibc_sidereal, c_sin, 4.0e4, 6.0e4);
BENCHMARK_CAPTURE(one_argument, sin_layer_sidereal, sgp4ecef::maths::sin, 4.0e4, 6.0e4);
BENCHMARK_CAPTURE(one_argument, cos_glibc_angle, c_cos, -7.0, 7.0);
BENCHMARK_CAPTURE(one_argument, cos_layer_angle, sgp4ecef::maths::cos, -7.0, 7.0);
BENCHMARK_CAPTURE(one_argument, cos_glibc_sidereal, c_cos, 4.0e4, 6.0e4);
BENCHMARK_CAPTURE(one_argument, cos_layer_sidereal, sgp4ecef::maths::cos, 4.0e4, 6.0e4);
BENCHMARK_CAPTURE(one_argument, sincos_glibc_angle, c_sin_plus_cos, -7.0, 7.0);
BENCHMARK_CAPTURE(one_argument, sincos_layer_angle, layer_sin_plus_cos, -7.0, 7.0);
BENCHMARK_CAPTURE(one_argument, sincos_glibc_sidereal, c_sin_plus_cos, 4.0e4, 6.0e4);
BENCHMARK_CAPTURE(one_argument, sincos_layer_sidereal, layer_sin_plus_cos, 4.0e4, 6.0e4);
BENCHMARK_TEMPLATE(power, c_pow)->Name("pow_glibc_theory");
BENCHMARK_TEMPLATE(power, sgp4ecef::maths::pow)->Name("pow_layer_theory");
BENCHMARK_TEMPLATE(arc_tangent, c_atan2)->Name("atan2_glibc_quadrants");
BENCHMARK_TEMPLATE(arc_tangent, sgp4ecef::maths::atan2)->Name("atan2_layer_quadrants");

namespace {

// The last level called directly, one published worst case a function.
void last_level(benchmark::State& state, int function) {
    namespace detail = sgp4ecef::maths::detail;
    for (auto _ : state) {
        switch (function) {
            case 0: benchmark::DoNotOptimize(detail::wide_sin(0x1.1c63df63d59dp-2)); break;
            case 1: benchmark::DoNotOptimize(detail::wide_cos(0x1.34ec2f9fc9cp+1)); break;
            case 2: benchmark::DoNotOptimize(detail::wide_sin(0x1.6ac5b262ca1ffp+849)); break;
            case 3: benchmark::DoNotOptimize(detail::wide_pow(0x1.c4269c893fd34p+50, 0x1.4p-2)); break;
            default: benchmark::DoNotOptimize(detail::wide_atan2(0x1.b3a489e67fd3ap+53, 0x1.f871863ea2343p+53, true, false));
        }
    }
}

}  // namespace

BENCHMARK_CAPTURE(last_level, sin_last_level, 0);
BENCHMARK_CAPTURE(last_level, cos_last_level, 1);
BENCHMARK_CAPTURE(last_level, sin_last_level_huge, 2);
BENCHMARK_CAPTURE(last_level, pow_last_level, 3);
BENCHMARK_CAPTURE(last_level, atan2_last_level, 4);
