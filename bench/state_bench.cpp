// Cost of one state: the floor of library calls, propagate and
// earth_fixed_state_at in forward series over one year at 60 s, and
// earth_fixed_states_at over a day at 60 s on each vector target.

#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/bench_element_sets.h"
#include "earth_fixed/earth_fixed_state.h"
#include "earth_fixed/earth_fixed_states_detail.h"
#include "maths/vector_target.h"
#include "propagation/math_functions.h"
#include "propagation/theory_constants.h"

namespace sgp4ecef::bench {
namespace {

// A sine and a cosine of one angle, asked for together as the theory does
// (one reduction in the maths layer, one sincos with glibc's functions).
double sine_plus_cosine(double x) {
    const math::SineCosine v = math::sin_cos(x);
    return v.sin + v.cos;
}

// The library calls that one near-Earth Earth-fixed state of the low orbit
// makes, and nothing else: sin and cos of the secular mean anomaly (full drag
// model), two pow for the semi-major axis and the mean motion, five fmod,
// sin and cos of the inclination and of the argument of perigee, three
// Kepler passes (the low orbit needs 2.9 on average over a year), three sqrt
// and one atan2 for the short-period terms, sin and cos of the argument of
// latitude, node and inclination, and sin and cos of the sidereal angle.
// Sines and cosines of one argument are asked for together, as in the code
// measured; the functions are the theory's own (propagation/math_functions.h:
// the maths layer, or glibc's with SGP4ECEF_SYSTEM_MATH).
//
// The arguments follow the low orbit's rates over the minutes of a year, so
// their magnitudes (and so the library's paths) match the real ones.
void BM_Floor(benchmark::State& state) {
    const SatelliteRecord r = read_record(testing::kLowOrbit);
    const double xke = r.gravity.xke;
    std::int64_t minute = 0;
    double sum = 0.0;
    for (auto _ : state) {
        const double t = static_cast<double>(minute);
        minute = minute + 1 == kMinutesPerYear ? 0 : minute + 1;
        const double tiny = t * 1.0e-12;  // keeps every argument varying

        const double xmdf = r.mean_anomaly + r.xmdot * t;
        const double argpm = r.arg_perigee + r.omgdot * t;
        const double nodem = r.raan + r.xnodot * t;
        double acc = math::cos(xmdf) + math::sin(xmdf + 1.0e-4);
        acc += math::pow(xke / r.xnodp + tiny, kTwoThirds);
        acc += math::pow(1.06 + tiny, 1.5);
        const double node = std::fmod(nodem, kTwoPi);
        const double argp = std::fmod(argpm, kTwoPi);
        const double xlm = std::fmod(xmdf + argpm + nodem, kTwoPi);
        const double mm = std::fmod(xlm - argp - node, kTwoPi);
        acc += node + mm;
        acc += sine_plus_cosine(r.inclination + tiny);
        acc += sine_plus_cosine(argp);
        const double u = std::fmod(xlm - node, kTwoPi);
        double eo1 = u;
        for (int pass = 0; pass < 3; ++pass) {
            acc += sine_plus_cosine(eo1);
            eo1 = eo1 + 1.0e-4;
        }
        acc += std::sqrt(1.06 + tiny) + std::sqrt(1.05 + tiny) + std::sqrt(0.99 + tiny);
        const double su = math::atan2(math::sin(u), 0.5 + tiny);
        acc += su;
        acc += sine_plus_cosine(su);
        acc += sine_plus_cosine(node);
        acc += sine_plus_cosine(r.inclination - tiny);
        const double theta = 53400.0 + 4.3752690880113e-3 * t;  // rad, unreduced
        acc += sine_plus_cosine(theta);
        sum += acc;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Floor);

// Returns base, but only once `previous` is known: ORs base with previous
// masked by `zero`, which is all zero bits at run time but unknown to the
// compiler. The link costs two bitwise operations.
double after(double base, double previous, __m128d zero) {
    return _mm_cvtsd_f64(_mm_or_pd(_mm_set_sd(base), _mm_and_pd(_mm_set_sd(previous), zero)));
}

// For comparison only, not a target: the calls of BM_Floor, each made to
// wait for the results that its argument depends on in the theory for a
// near-Earth orbit, and for nothing else:
//   cos(mean anomaly) -> sin(mean anomaly + drag term);
//   pow(a) -> pow(am) (the first depends on the record only);
//   fmod(argument of perigee) and fmod(mean longitude) wait for the drag
//   term (the cosine), fmod(mean anomaly) for both, fmod(u) for the sine and
//   cosine of the argument of perigee, which wait for its fmod;
//   Kepler pass k waits for pass k - 1 (and the first for fmod(u));
//   sqrt(am) waits for pow(am), the other two for the periodics (the sine
//   and cosine of the argument of perigee);
//   atan2 waits for the last Kepler pass; the sine and cosine of the
//   argument of latitude for atan2, those of the node and inclination for
//   the last Kepler pass;
//   sin and cos of the inclination and of the sidereal angle wait for
//   nothing.
// The gap between BM_Floor and this one is what the theory's own data flow
// costs, before any of its other arithmetic.
void BM_FloorChained(benchmark::State& state) {
    const SatelliteRecord r = read_record(testing::kLowOrbit);
    const double xke = r.gravity.xke;
    volatile double zero_bits = 0.0;
    const __m128d zero = _mm_set_sd(zero_bits);
    std::int64_t minute = 0;
    double sum = 0.0;
    for (auto _ : state) {
        const double t = static_cast<double>(minute);
        minute = minute + 1 == kMinutesPerYear ? 0 : minute + 1;
        const double tiny = t * 1.0e-12;

        const double xmdf = r.mean_anomaly + r.xmdot * t;
        const double argpm = r.arg_perigee + r.omgdot * t;
        const double nodem = r.raan + r.xnodot * t;
        const double cos_m = math::cos(xmdf);
        const double sin_m = math::sin(after(xmdf + 1.0e-4, cos_m, zero));
        const double a = math::pow(xke / r.xnodp + tiny, kTwoThirds);
        const double am = math::pow(after(1.06 + tiny, a, zero), 1.5);
        const double node = std::fmod(nodem, kTwoPi);
        const double argp = std::fmod(after(argpm, cos_m, zero), kTwoPi);
        const double xlm = std::fmod(after(xmdf + argpm + nodem, cos_m, zero), kTwoPi);
        const double mm = std::fmod(after(after(xlm - argp - node, sin_m, zero), am, zero), kTwoPi);
        double acc = mm;
        acc += sine_plus_cosine(r.inclination + tiny);
        const double periodics = sine_plus_cosine(argp);
        double eo1 = std::fmod(after(xlm - node, periodics, zero), kTwoPi);
        for (int pass = 0; pass < 3; ++pass) {
            eo1 = after(eo1 + 1.0e-4, sine_plus_cosine(eo1), zero);
        }
        acc += std::sqrt(after(1.06 + tiny, am, zero));
        acc += std::sqrt(after(1.05 + tiny, periodics, zero));
        acc += std::sqrt(after(0.99 + tiny, periodics, zero));
        const double su = math::atan2(after(0.3 + tiny, eo1, zero), 0.5 + tiny);
        acc += sine_plus_cosine(su);
        const double xnode = after(node, eo1, zero);
        acc += sine_plus_cosine(xnode);
        const double xinc = after(r.inclination - tiny, eo1, zero);
        acc += sine_plus_cosine(xinc);
        const double theta = 53400.0 + 4.3752690880113e-3 * t;  // rad, unreduced
        acc += sine_plus_cosine(theta);
        sum += acc;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FloorChained);

// propagate on one record, minute after minute over a year from its epoch.
void propagate_series(benchmark::State& state, const testing::ElementSet& set) {
    SatelliteRecord record = read_record(set);
    std::int64_t minute = 0;
    Vector3 position{};
    Vector3 velocity{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            propagate(record, static_cast<double>(minute), position, velocity));
        benchmark::DoNotOptimize(position);
        benchmark::DoNotOptimize(velocity);
        minute = minute + 1 == kMinutesPerYear ? 0 : minute + 1;
    }
}
BENCHMARK_CAPTURE(propagate_series, low_orbit, testing::kLowOrbit);
BENCHMARK_CAPTURE(propagate_series, deep_space_no_resonance, testing::kNavigation12Hour);
BENCHMARK_CAPTURE(propagate_series, geostationary, testing::kGeostationary);
BENCHMARK_CAPTURE(propagate_series, half_day_resonance, testing::kEccentric12Hour);

// earth_fixed_state_at on one record, every 60 s over a year from its epoch.
void earth_fixed_series(benchmark::State& state, const testing::ElementSet& set) {
    SatelliteRecord record = read_record(set);
    std::int64_t minute = 0;
    for (auto _ : state) {
        const EarthFixedState result = earth_fixed_state_at(record, record.epoch_unix + 60 * minute);
        benchmark::DoNotOptimize(result);
        minute = minute + 1 == kMinutesPerYear ? 0 : minute + 1;
    }
}
BENCHMARK_CAPTURE(earth_fixed_series, low_orbit, testing::kLowOrbit);
BENCHMARK_CAPTURE(earth_fixed_series, deep_space_no_resonance, testing::kNavigation12Hour);
BENCHMARK_CAPTURE(earth_fixed_series, geostationary, testing::kGeostationary);
BENCHMARK_CAPTURE(earth_fixed_series, half_day_resonance, testing::kEccentric12Hour);

// earth_fixed_states_at on one record at the 1 440 instants of the day from
// its epoch at 60 s, on one target (scalar-loop: one instant at a time
// through earth_fixed_state_at); time per day, per_state (s) per state. A
// target this processor lacks is skipped.
void states_day(benchmark::State& state, const testing::ElementSet& set, VectorTarget target) {
    if (target != VectorTarget::kScalarLoop &&
        (best_vector_target_up_to(target) != target ||
         detail::compiled_vector_target(target) != target)) {
        state.SkipWithError("target not on this processor or in this build");
        return;
    }
    SatelliteRecord record = read_record(set);
    constexpr std::size_t kInstants = 1440;
    std::vector<std::int64_t> times(kInstants);
    for (std::size_t i = 0; i < kInstants; ++i) {
        times[i] = record.epoch_unix + 60 * static_cast<std::int64_t>(i);
    }
    std::vector<EarthFixedState> states(kInstants);
    std::vector<EvaluationStatus> statuses(kInstants);
    for (auto _ : state) {
        detail::earth_fixed_states_at_on(target, record, times.data(), kInstants, states.data(),
                                         statuses.data());
        benchmark::DoNotOptimize(states.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_state"] = benchmark::Counter(
        static_cast<double>(kInstants) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
#define SGP4ECEF_STATES_DAY(name, set)                                                   \
    BENCHMARK_CAPTURE(states_day, name/scalar-loop, set, VectorTarget::kScalarLoop);     \
    BENCHMARK_CAPTURE(states_day, name/emu, set, VectorTarget::kEmulated);               \
    BENCHMARK_CAPTURE(states_day, name/sse4, set, VectorTarget::kSse4);                  \
    BENCHMARK_CAPTURE(states_day, name/avx2, set, VectorTarget::kAvx2);                  \
    BENCHMARK_CAPTURE(states_day, name/avx512, set, VectorTarget::kAvx512)
SGP4ECEF_STATES_DAY(low_orbit, testing::kLowOrbit);
SGP4ECEF_STATES_DAY(deep_space_no_resonance, testing::kNavigation12Hour);
SGP4ECEF_STATES_DAY(half_day_resonance, testing::kEccentric12Hour);
SGP4ECEF_STATES_DAY(one_day_resonance, testing::kGeostationary);
#undef SGP4ECEF_STATES_DAY

}  // namespace
}  // namespace sgp4ecef::bench
