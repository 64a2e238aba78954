// Cost of a row of sgp4ecef-batch on one thread, beside the Earth-fixed
// state it is made from: the CSV row (state + formatting), the row with
// geodetic columns, and the row with look angles. Each benchmark evaluates
// the low orbit over one day at 60 s (1 440 rows a set, as the program's
// units do); the baseline makes the same states and formats nothing.
//
// The row text alone (BM_BatchRowText*): the format's row() for states made
// beforehand, a set of 1 440 instants written again and again as the sets of
// a catalogue are (every set has the same instants); npy's binary record
// beside the texts.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "batch/formats/row_format.h"
#include "batch/parallel_run.h"
#include "bench/bench_element_sets.h"
#include "earth_fixed/earth_fixed_state.h"

namespace sgp4ecef::bench {
namespace {

constexpr std::int64_t kStart = 1710504000;  // the low orbit's epoch
constexpr std::size_t kRowsPerSet = 1440;    // one day at 60 s

std::vector<std::int64_t> day_of_minutes() {
    std::vector<std::int64_t> instants(kRowsPerSet);
    for (std::size_t i = 0; i < kRowsPerSet; ++i) {
        instants[i] = kStart + static_cast<std::int64_t>(i) * 60;
    }
    return instants;
}

// The states alone, on a record read once per set as the program does.
void BM_BatchBaselineStates(benchmark::State& state) {
    const std::vector<std::int64_t> instants = day_of_minutes();
    double sum = 0.0;
    for (auto _ : state) {
        SatelliteRecord record = read_record(testing::kLowOrbit);
        for (const std::int64_t t : instants) {
            EvaluationStatus status{};
            const EarthFixedState s = earth_fixed_state_at(record, t, status);
            sum += s.x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRowsPerSet));
}
BENCHMARK(BM_BatchBaselineStates);

void run_rows(benchmark::State& state, bool geodetic, bool observer) {
    std::vector<UnixTime> instants;
    for (const std::int64_t t : day_of_minutes()) {
        instants.push_back(UnixTime{t, 0});
    }
    batch::SetToRun set{{}, "99001", "LOW ORBIT", "bench:1", "\"LOW ORBIT\"", ""};
    std::string line1 = testing::kLowOrbit.line1;
    std::string line2 = testing::kLowOrbit.line2;
    read_mean_elements(line1.data(), line2.data(), set.elements);
    batch::RunSettings settings;
    settings.format = batch::find_row_format("csv");
    settings.columns.geodetic = geodetic;
    settings.columns.observer = observer;
    if (observer) {
        settings.observer.emplace(48.21, 16.37, 200.0);
    }
    std::string rows;
    std::string messages;
    for (auto _ : state) {
        rows.clear();
        batch::RunTotals totals;
        batch::evaluate_set(set, instants.data(), instants.size(), settings, false,
                            instants.front(), instants.back(), rows, messages, totals);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRowsPerSet));
    state.counters["bytes_per_row"] = static_cast<double>(rows.size()) / kRowsPerSet;
}

void BM_BatchRowsCsv(benchmark::State& state) { run_rows(state, false, false); }
void BM_BatchRowsCsvGeodetic(benchmark::State& state) { run_rows(state, true, false); }
void BM_BatchRowsCsvObserver(benchmark::State& state) { run_rows(state, false, true); }
BENCHMARK(BM_BatchRowsCsv);
BENCHMARK(BM_BatchRowsCsvGeodetic);
BENCHMARK(BM_BatchRowsCsvObserver);

// The rows of one set from states made beforehand: the text without the
// evaluation.
void run_row_text(benchmark::State& state, const char* format_name) {
    const std::vector<std::int64_t> minutes = day_of_minutes();
    SatelliteRecord record = read_record(testing::kLowOrbit);
    std::vector<UnixTime> instants;
    std::vector<EarthFixedState> states;
    for (const std::int64_t t : minutes) {
        EvaluationStatus status{};
        instants.push_back(UnixTime{t, 0});
        states.push_back(earth_fixed_state_at(record, t, status));
    }
    const batch::RowFormat& format = *batch::find_row_format(format_name);
    const batch::RowColumns columns;
    const std::string prefix = format.set_prefix(columns, {"99001", "LOW ORBIT", kStart, ""});
    std::string rows;
    rows.reserve(kRowsPerSet * 256);
    for (auto _ : state) {
        rows.clear();
        for (std::size_t i = 0; i < kRowsPerSet; ++i) {
            format.row(rows, columns, prefix, batch::RowRecord{instants[i], &states[i]});
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRowsPerSet));
    state.counters["bytes_per_row"] = static_cast<double>(rows.size()) / kRowsPerSet;
}

void BM_BatchRowTextCsv(benchmark::State& state) { run_row_text(state, "csv"); }
void BM_BatchRowTextJsonl(benchmark::State& state) { run_row_text(state, "jsonl"); }
void BM_BatchRowTextNpy(benchmark::State& state) { run_row_text(state, "npy"); }
BENCHMARK(BM_BatchRowTextCsv);
BENCHMARK(BM_BatchRowTextJsonl);
BENCHMARK(BM_BatchRowTextNpy);

}  // namespace
}  // namespace sgp4ecef::bench
