// Cost of the pass search.
//
//   BM_PassesLowOrbit30Days       one low orbit over one station for 30 days,
//                                 threshold 0°, with the Sun (illumination,
//                                 sunlit and visible seconds): one core
//   BM_PassesCatalogueOneDay/8    the 30 000-object synthetic catalogue
//                                 (scripts/make-synthetic-catalogue, made at
//                                 build time), one station, one day, 10°, on
//                                 8 threads sharing one Sun table
//
// Counters: passes found, and the states the search evaluated per pass.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "observer/pass_finder.h"
#include "propagation/propagator.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef::bench {
namespace {

// Parses the set's two lines, through a LineBuffers copy, into mean elements, the input the pass
// search takes.
MeanElements elements_of(const testing::ElementSet& set) {
    testing::LineBuffers lines(set);
    MeanElements elements{};
    read_mean_elements(lines.line1, lines.line2, elements);
    return elements;
}

// The Sun table is built inside the loop, so its cost is part of each timed search; the counters
// report the last iteration's totals.
void BM_PassesLowOrbit30Days(benchmark::State& state) {
    const MeanElements elements = elements_of(testing::kLowOrbit);
    const observer::Observer station(48.21, 16.37, 200.0);
    const std::int64_t start = testing::kLowOrbit.epoch;
    // 30 days are 2 592 000 s after the element epoch.
    const std::int64_t end = start + 30 * 86400;
    std::int64_t passes = 0;
    std::int64_t states = 0;
    for (auto _ : state) {
        const observer::SunEphemeris sun(start, end);
        const observer::PassList list =
            observer::find_passes(elements, station, start, end, observer::PassOptions{}, &sun);
        passes = static_cast<std::int64_t>(list.passes.size());
        states = list.states;
        benchmark::DoNotOptimize(list.passes.data());
    }
    state.counters["passes"] = static_cast<double>(passes);
    state.counters["states_per_pass"] = static_cast<double>(states) / static_cast<double>(passes);
}
BENCHMARK(BM_PassesLowOrbit30Days)->Unit(benchmark::kMillisecond);

// Reads a name line, a first line and a second line per object and stops at the first incomplete
// triple; a path that cannot be opened fails the first getline and yields an empty vector. The
// name line is discarded.
std::vector<MeanElements> read_catalogue(const char* path) {
    std::vector<MeanElements> out;
    std::ifstream in(path);
    std::string name;
    std::string a;
    std::string b;
    while (std::getline(in, name) && std::getline(in, a) && std::getline(in, b)) {
        testing::LineBuffers lines(a, b);
        MeanElements elements{};
        read_mean_elements(lines.line1, lines.line2, elements);
        out.push_back(elements);
    }
    return out;
}

void BM_PassesCatalogueOneDay(benchmark::State& state) {
    // Read once for all runs of this benchmark through a function-local static; the path comes
    // from a compile definition.
    static const std::vector<MeanElements> catalogue = read_catalogue(SGP4ECEF_SYNTHETIC_CATALOGUE);
    if (catalogue.empty()) {
        state.SkipWithError("no catalogue");
        return;
    }
    const unsigned threads = static_cast<unsigned>(state.range(0));
    const observer::Observer station(48.21, 16.37, 200.0);
    const std::int64_t start = 1710504000;  // the catalogue's epoch
    const std::int64_t end = start + 86400;
    observer::PassOptions options;
    options.min_elevation_deg = 10.0;
    std::int64_t passes = 0;
    std::int64_t states = 0;
    for (auto _ : state) {
        const observer::SunEphemeris sun(start, end);
        std::atomic<std::size_t> next{0};
        std::atomic<std::int64_t> found{0};
        std::atomic<std::int64_t> evaluated{0};
        std::vector<std::thread> pool;
        // Each worker claims the next object with an atomic increment until the index passes the
        // end, so faster threads take more objects; totals are kept locally and added to the
        // atomics once per thread.
        for (unsigned t = 0; t < threads; ++t) {
            // The lambda captures by reference; every object it uses outlives the threads because
            // all of them are joined before the iteration ends. The Sun table is const and shared
            // by all workers.
            pool.emplace_back([&] {
                std::int64_t my_found = 0;
                std::int64_t my_states = 0;
                for (std::size_t i = next++; i < catalogue.size(); i = next++) {
                    const observer::PassList list =
                        observer::find_passes(catalogue[i], station, start, end, options, &sun);
                    my_found += static_cast<std::int64_t>(list.passes.size());
                    my_states += list.states;
                }
                found += my_found;
                evaluated += my_states;
            });
        }
        // Joining before reading found and evaluated makes the totals complete.
        for (std::thread& t : pool) t.join();
        passes = found;
        states = evaluated;
    }
    state.counters["objects"] = static_cast<double>(catalogue.size());
    state.counters["passes"] = static_cast<double>(passes);
    state.counters["states_per_pass"] = static_cast<double>(states) / static_cast<double>(passes);
}
// Runs a single iteration each for 1 and 8 threads and measures wall time, since the work runs on
// spawned threads whose CPU time the main thread's clock would not count.
BENCHMARK(BM_PassesCatalogueOneDay)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace sgp4ecef::bench
