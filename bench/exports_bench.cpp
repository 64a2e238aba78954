// Cost of GenerateXYZByPeriod per slot: one call of 100 000 slots at 60 s
// from the element epoch, reading the element set included.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/bench_element_sets.h"
#include "sgp4ecef.h"

namespace sgp4ecef::bench {
namespace {

constexpr std::int32_t kSlots = 100000;

void generate_by_period(benchmark::State& state, const testing::ElementSet& set) {
    const std::int64_t epoch = read_record(set).epoch_unix;
    std::vector<double> output(6 * static_cast<std::size_t>(kSlots), 0.0);
    for (auto _ : state) {
        testing::LineBuffers lines(set);  // the reader edits them: fresh every call
        GenerateXYZByPeriod(lines.line1, lines.line2, epoch, 60, kSlots, output.data());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    // Seconds per slot, shown beside the time per call.
    state.counters["per_slot"] = benchmark::Counter(
        kSlots, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(generate_by_period, low_orbit, testing::kLowOrbit)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generate_by_period, geostationary, testing::kGeostationary)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sgp4ecef::bench
