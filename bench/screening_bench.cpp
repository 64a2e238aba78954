// Cost of conjunction screening on the realistic 30 000-object catalogue
// (scripts/make-synthetic-catalogue --population realistic, made at build
// time), 5 km threshold, on 8 threads:
//
//   BM_ScreenAllVsAll/1    all-vs-all, 24 hours   (goal <= 5 s, <= 1 GB)
//   BM_ScreenAllVsAll/7    all-vs-all, 7 days     (goal <= 30 s)
//   BM_ScreenOneVsAll/7    one object (the first constellation set) against
//                          all, 7 days            (goal <= 0.5 s)
//
// Counters: events found, the pair-steps left after the grid and after the
// motion filter, the whole-second minima refined, the seconds of each stage,
// and the peak resident memory of the process (MB).

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "element_sources/element_source.h"
#include "screening/conjunction_screen.h"

namespace sgp4ecef::bench {
namespace {

constexpr std::int64_t kFrom = 1710504000;  // 2024-03-15T12:00:00Z, the catalogue's epoch

const std::vector<MeanElements>& catalogue() {
    static const std::vector<MeanElements> sets = [] {
        std::ifstream in(SGP4ECEF_REALISTIC_CATALOGUE);
        std::stringstream text;
        text << in.rdbuf();
        const auto reading = element_sources::read_element_source(
            text.str(), element_sources::InputFormat::automatic);
        std::vector<MeanElements> all;
        for (const auto& set : reading.sets) all.push_back(set.elements);
        return all;
    }();
    return sets;
}

void report(benchmark::State& state, const screening::ScreeningResult& result) {
    const screening::ScreeningStatistics& s = result.statistics;
    state.counters["events"] = static_cast<double>(s.events);
    state.counters["grid_pairs"] = static_cast<double>(s.grid_pairs);
    state.counters["motion_pairs"] = static_cast<double>(s.motion_pairs);
    state.counters["refined"] = static_cast<double>(s.minima_refined);
    state.counters["sampling_s"] = s.sampling_s;
    state.counters["filtering_s"] = s.filtering_s;
    state.counters["refining_s"] = s.refining_s;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void run(benchmark::State& state, bool one_vs_all) {
    const std::vector<MeanElements>& sets = catalogue();
    screening::ScreeningSettings settings;
    settings.from = kFrom;
    settings.to = kFrom + state.range(0) * 86400;
    settings.threshold_m = 5000.0;
    settings.threads = 8;
    if (one_vs_all) settings.primaries = {0};
    screening::ScreeningResult result;
    for (auto _ : state) {
        result = screening::screen_conjunctions(sets, settings);
        benchmark::DoNotOptimize(result.events.data());
    }
    report(state, result);
}

void BM_ScreenAllVsAll(benchmark::State& state) { run(state, false); }
void BM_ScreenOneVsAll(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_ScreenAllVsAll)->Arg(1)->Arg(7)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ScreenOneVsAll)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace sgp4ecef::bench

BENCHMARK_MAIN();
