// Cost of a state in each frame for a catalogue sharing its instants: the
// orientation is computed once per instant (for gcrs, ERFA's IAU 2006/2000A
// precession-nutation) and applied to every set, each propagated first.
// Per state; compare itrf and gcrs with pef (targets: itrf <= 1.3 x pef,
// gcrs <= 2 x pef when the orientation is shared across sets).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_element_sets.h"
#include "earth_fixed/utc_calendar.h"
#include "frames/frame.h"

namespace sgp4ecef::bench {
namespace {

using frames::EarthOrientationEntry;
using frames::EarthOrientationTable;
using frames::Frame;

// Made-up daily values with a pole off the axis (so that itrf applies W)
// over 400 days from 2024-03-01 (MJD 60370), past a year of the low orbit.
EarthOrientationTable bench_table() {
    std::vector<EarthOrientationEntry> entries;
    for (int i = 0; i < 400; ++i) {
        entries.push_back({60370 + i, -0.1 - 1e-4 * i, 0.1 + 1e-4 * i, 0.3 - 1e-4 * i, false,
                           frames::EarthOrientationSource::kC04, i + 1});
    }
    return EarthOrientationTable(std::move(entries));
}

struct Instant {
    double jd, jf;
};

Instant instant_of(std::int64_t unix_time) {
    UtcCalendarTime utc{};
    unix_to_utc_calendar(unix_time, utc);
    Instant i{};
    utc_julian_date(utc, i.jd, i.jf);
    return i;
}

// One iteration: one instant (60 s after the last, over a year), its
// orientation, and the states of `sets` low-orbit records in the frame.
void frame_catalogue(benchmark::State& state, Frame frame) {
    const auto sets = static_cast<std::size_t>(state.range(0));
    std::vector<SatelliteRecord> records(sets, read_record(testing::kLowOrbit));
    const EarthOrientationTable table = bench_table();
    const frames::EarthOrientationInput eop{&table, {}};
    const std::int64_t epoch = records.front().epoch_unix;
    const double epoch_jd = records.front().epoch_jd + records.front().epoch_jd_fraction;
    std::int64_t minute = 0;
    for (auto _ : state) {
        const Instant t = instant_of(epoch + 60 * minute);
        minute = minute + 1 == kMinutesPerYear ? 0 : minute + 1;
        frames::InstantOrientation o;
        frames::orient(frame, t.jd, t.jf, eop, o);
        const double minutes = ((t.jd + t.jf) - epoch_jd) * 1440.0;
        for (SatelliteRecord& r : records) {
            Vector3 position{};
            Vector3 velocity{};
            propagate(r, minutes, position, velocity);
            const frames::FrameState s = frames::to_frame(o, position, velocity);
            benchmark::DoNotOptimize(s);
        }
    }
    state.counters["ns_per_state"] = benchmark::Counter(
        static_cast<double>(state.iterations() * sets) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(frame_catalogue, pef, Frame::kPef)->Arg(1)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(frame_catalogue, teme, Frame::kTeme)->Arg(1)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(frame_catalogue, itrf, Frame::kItrf)->Arg(1)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(frame_catalogue, gcrs, Frame::kGcrs)->Arg(1)->Arg(100)->Arg(1000);

// The orientation alone, one instant after another.
void frame_orientation(benchmark::State& state, Frame frame) {
    const EarthOrientationTable table = bench_table();
    const frames::EarthOrientationInput eop{&table, {}};
    const std::int64_t start = testing::kLowOrbit.epoch;
    std::int64_t minute = 0;
    for (auto _ : state) {
        const Instant t = instant_of(start + 60 * minute);
        minute = minute + 1 == kMinutesPerYear ? 0 : minute + 1;
        frames::InstantOrientation o;
        benchmark::DoNotOptimize(frames::orient(frame, t.jd, t.jf, eop, o));
        benchmark::DoNotOptimize(o);
    }
}
BENCHMARK_CAPTURE(frame_orientation, pef, Frame::kPef);
BENCHMARK_CAPTURE(frame_orientation, itrf, Frame::kItrf);
BENCHMARK_CAPTURE(frame_orientation, gcrs, Frame::kGcrs);

// The transform alone: one orientation, applied to state after state.
void frame_transform(benchmark::State& state, Frame frame) {
    const EarthOrientationTable table = bench_table();
    const Instant t = instant_of(testing::kLowOrbit.epoch + 3600);
    frames::InstantOrientation o;
    frames::orient(frame, t.jd, t.jf, {&table, {}}, o);
    Vector3 position{6778.0, 120.0, -300.0};
    const Vector3 velocity{0.5, 4.7, 6.0};
    for (auto _ : state) {
        position.x += 1e-6;
        const frames::FrameState s = frames::to_frame(o, position, velocity);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK_CAPTURE(frame_transform, pef, Frame::kPef);
BENCHMARK_CAPTURE(frame_transform, teme, Frame::kTeme);
BENCHMARK_CAPTURE(frame_transform, itrf, Frame::kItrf);
BENCHMARK_CAPTURE(frame_transform, gcrs, Frame::kGcrs);

}  // namespace
}  // namespace sgp4ecef::bench
