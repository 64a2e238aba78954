// Cost per slot of the exported functions over many instants: one call of
// 100 000 slots at 60 s from the element epoch, reading the element set
// included.
//
//   generate_by_period          GenerateXYZByPeriod
//   states_at                   sgp4ecef_states_at (instants given, statuses)
//   elements_states_in_frame    sgp4ecef_elements_states_in_frame in teme
//                               (the theory's own frame; mean elements read
//                               once), where the library has frames

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/bench_element_sets.h"
#include "sgp4ecef.h"

namespace sgp4ecef::bench {
namespace {

// Slots per call; each output holds six doubles per slot, 600 000 at this count, and the per-slot
// counters divide by it.
constexpr std::int32_t kSlots = 100000;

// The epoch is read once outside the loop so that the series starts at the element epoch; each
// timed call then reads the lines itself and fills every slot at a 60 s step.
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
// Registers generate_by_period/low_orbit and generate_by_period/geostationary, the captured
// element set becoming the second argument.
BENCHMARK_CAPTURE(generate_by_period, low_orbit, testing::kLowOrbit)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generate_by_period, geostationary, testing::kGeostationary)
    ->Unit(benchmark::kMillisecond);

// Instant i is epoch + 60·i, so the last of 100 000 lies 5 999 940 s, about 69.4 days, after the
// epoch.
std::vector<std::int64_t> minutes_from(std::int64_t epoch) {
    std::vector<std::int64_t> times(static_cast<std::size_t>(kSlots));
    for (std::size_t i = 0; i < times.size(); ++i) {
        times[i] = epoch + 60 * static_cast<std::int64_t>(i);
    }
    return times;
}

// Multiplied by iterations, divided by elapsed time and then inverted, the counter shows time per
// slot: a 10 ms call gives 100 ns.
void per_slot_counter(benchmark::State& state) {
    state.counters["per_slot"] = benchmark::Counter(
        kSlots, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Instants are given one by one instead of as a period, and one status per slot is written beside
// the six-value state; the lines are passed straight from the set on every call.
void states_at(benchmark::State& state, const testing::ElementSet& set) {
    const std::vector<std::int64_t> times = minutes_from(read_record(set).epoch_unix);
    std::vector<double> output(6 * static_cast<std::size_t>(kSlots), 0.0);
    std::vector<std::int32_t> status(static_cast<std::size_t>(kSlots), 0);
    for (auto _ : state) {
        sgp4ecef_states_at(set.line1, set.line2, times.data(), kSlots, output.data(),
                           status.data());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    per_slot_counter(state);
}
BENCHMARK_CAPTURE(states_at, low_orbit, testing::kLowOrbit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(states_at, geostationary, testing::kGeostationary)
    ->Unit(benchmark::kMillisecond);

#ifdef SGP4ECEF_BENCH_FRAME_EXPORTS
// Compiled only when SGP4ECEF_BENCH_FRAME_EXPORTS is defined; the mean elements are read once
// before the loop, so unlike the two benchmarks above the timed call does not include reading the
// lines.
void elements_states_in_frame(benchmark::State& state, const testing::ElementSet& set) {
    const std::vector<std::int64_t> times = minutes_from(read_record(set).epoch_unix);
    sgp4ecef_mean_elements elements{};
    sgp4ecef_elements_from_lines(set.line1, set.line2, &elements, nullptr, 0);
    std::vector<double> output(6 * static_cast<std::size_t>(kSlots), 0.0);
    std::vector<std::int32_t> status(static_cast<std::size_t>(kSlots), 0);
    for (auto _ : state) {
        sgp4ecef_elements_states_in_frame(&elements, times.data(), nullptr, kSlots,
                                          SGP4ECEF_FRAME_TEME, nullptr, 0, output.data(),
                                          status.data());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    per_slot_counter(state);
}
BENCHMARK_CAPTURE(elements_states_in_frame, low_orbit_teme, testing::kLowOrbit)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace sgp4ecef::bench
