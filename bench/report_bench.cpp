// Cost of the console output: one report entry alone, and the console run's
// loop (evaluate, write the entry into the buffered sink) over a series
// written to /dev/null.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "bench/bench_element_sets.h"
#include "cli/report_writer.h"
#include "earth_fixed/earth_fixed_state.h"

namespace sgp4ecef::bench {
namespace {

// A state of the low orbit, m and m/s, as an entry would print it.
EarthFixedState low_orbit_state() {
    SatelliteRecord record = read_record(testing::kLowOrbit);
    return earth_fixed_state_at(record, record.epoch_unix + 3600);
}

void BM_ReportEntryFormat(benchmark::State& state) {
    const EarthFixedState result = low_orbit_state();
    char buffer[kReportEntryCapacity];
    std::int64_t instant = 1710507600;
    for (auto _ : state) {
        benchmark::DoNotOptimize(format_report_entry(buffer, sizeof buffer, "99001", 1710504000,
                                                     instant, result, EntryForm::series));
        benchmark::ClobberMemory();
        instant += 60;
    }
}
BENCHMARK(BM_ReportEntryFormat);

// The sink on /dev/null: formatting plus the amortised large writes.
void BM_ReportSinkEntry(benchmark::State& state) {
    const EarthFixedState result = low_orbit_state();
    std::FILE* const null_stream = std::fopen("/dev/null", "wb");
    if (null_stream == nullptr) {
        state.SkipWithError("cannot open /dev/null");
        return;
    }
    {
        ReportSink sink(null_stream);
        std::int64_t instant = 1710507600;
        for (auto _ : state) {
            sink.write_entry("99001", 1710504000, instant, result, EntryForm::series);
            instant += 60;
        }
    }
    std::fclose(null_stream);
}
BENCHMARK(BM_ReportSinkEntry);

// The console program's series loop with its sink on /dev/null: for each
// instant, evaluate and write the entry. One iteration is one printed entry.
void console_series(benchmark::State& state, const testing::ElementSet& set) {
    SatelliteRecord record = read_record(set);
    std::FILE* const null_stream = std::fopen("/dev/null", "wb");
    if (null_stream == nullptr) {
        state.SkipWithError("cannot open /dev/null");
        return;
    }
    {
        ReportSink sink(null_stream);
        const std::string_view catalog = "99001";
        std::int64_t minute = 0;
        for (auto _ : state) {
            const std::int64_t instant = record.epoch_unix + 60 * minute;
            const EarthFixedState result = earth_fixed_state_at(record, instant);
            if (result.success) {
                sink.write_entry(catalog, record.epoch_unix, instant, result, EntryForm::series);
            }
            minute = minute + 1 == kMinutesPerYear ? 0 : minute + 1;
        }
    }
    std::fclose(null_stream);
}
BENCHMARK_CAPTURE(console_series, low_orbit, testing::kLowOrbit);
BENCHMARK_CAPTURE(console_series, geostationary, testing::kGeostationary);

}  // namespace
}  // namespace sgp4ecef::bench
