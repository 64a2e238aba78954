#include "batch/parallel_run.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "batch/instant_text.h"
#include "batch/progress.h"
#include "propagation/propagator.h"

namespace sgp4ecef::batch {

namespace {

// Rows per unit of work: large enough that a record's initialisation is
// small beside the unit, small enough that the buffers in flight stay a few
// megabytes.
constexpr std::size_t kRowsPerUnit = 4096;

// Units in flight per thread (being evaluated or waiting to be written).
constexpr std::size_t kUnitsPerThread = 3;

// Beyond this distance from the epoch the elements lose accuracy fast.
constexpr std::int64_t kAgeWarningSeconds = 30 * 86400;

constexpr double kSecondsPerDay = 86400.0;
constexpr double kUnixEpochJulianDate = 2440587.5;  // 1970-01-01T00:00:00Z

// The element epoch in Unix seconds, rounded to the second.
std::int64_t epoch_seconds(const SatelliteRecord& record) {
    const double days = (record.epoch_jd - kUnixEpochJulianDate) + record.epoch_jd_fraction;
    return static_cast<std::int64_t>(std::llround(days * kSecondsPerDay));
}

struct Unit {
    std::size_t first_set = 0;
    std::size_t end_set = 0;
    std::vector<std::int64_t> own_instants;  // when it covers one chunk of a long schedule
    const std::vector<std::int64_t>* instants = nullptr;
    bool first_chunk = true;
    std::string rows;
    std::string messages;
    RunTotals totals;
    std::uint64_t evaluations = 0;
    bool done = false;
};

}  // namespace

void evaluate_set(const SetToRun& set, const std::int64_t* instants, std::size_t count,
                  const RunSettings& settings, bool warn_about_age, std::int64_t first_instant,
                  std::int64_t last_instant, std::string& rows, std::string& messages,
                  RunTotals& totals) {
    SatelliteRecord record;
    initialise_from_mean_elements(set.elements, record);
    const std::int64_t epoch = epoch_seconds(record);

    if (warn_about_age) {
        const std::int64_t before = epoch - first_instant;
        const std::int64_t after = last_instant - epoch;
        const std::int64_t farthest = std::max(before, after);
        if (farthest > kAgeWarningSeconds) {
            char days[32];
            std::snprintf(days, sizeof days, "%.1f", static_cast<double>(farthest) / kSecondsPerDay);
            messages += set.where + ": warning: " + set.label + " is evaluated up to " + days +
                        " days from its epoch " + instant_text(epoch) +
                        "; the elements lose accuracy beyond about 30 days\n";
        }
    }

    const SetColumns columns = set_columns(settings.layout, set.catalog, set.name, epoch);
    const bool geodetic = settings.layout.geodetic;
    const Observer* const observer = settings.observer ? &*settings.observer : nullptr;
    std::uint64_t failed = 0;
    GeodeticPosition position{};
    LookAngles look{};
    for (std::size_t i = 0; i < count; ++i) {
        EvaluationStatus status{};
        const EarthFixedState state = earth_fixed_state_at(record, instants[i], status);
        if (!state.success) {
            ++failed;
            if (!settings.skip_failed) {
                append_failed_row(rows, settings.layout, columns, instants[i], status_text(status));
                ++totals.rows;
            }
            continue;
        }
        if (observer != nullptr) {
            look = observer->look_at(state);
            if (settings.min_elevation_deg && look.elevation_deg < *settings.min_elevation_deg) {
                continue;
            }
        }
        if (geodetic) {
            position = geodetic_position(state.x, state.y, state.z);
        }
        append_state_row(rows, settings.layout, columns, instants[i], state, position, look);
        ++totals.rows;
    }
    totals.failed_instants += failed;
}

RunTotals run_sets(const std::vector<SetToRun>& sets, const InstantSchedule& schedule,
                   const RunSettings& settings, std::FILE* out, std::FILE* err,
                   bool show_progress) {
    RunTotals totals;
    if (sets.empty() || schedule.empty()) {
        return totals;
    }
    const std::int64_t first_instant = schedule.first();
    const std::int64_t last_instant = schedule.last();
    const bool short_schedule = schedule.size() <= kRowsPerUnit;
    std::vector<std::int64_t> all_instants;
    if (short_schedule) {
        InstantSchedule::Cursor cursor(schedule);
        cursor.next_chunk(kRowsPerUnit, all_instants);
    }
    const std::size_t sets_per_unit =
        short_schedule ? std::max<std::size_t>(1, kRowsPerUnit / all_instants.size()) : 1;

    // The units in order: set by set (or group by group), chunk by chunk.
    std::size_t next_set = 0;
    std::optional<InstantSchedule::Cursor> chunk_cursor;
    bool first_chunk = true;
    // Row buffers of written units are used again, so that a long run does
    // not map and fault in fresh memory for every unit.
    std::vector<std::string> spare_buffers;
    const auto make_unit = [&]() -> std::unique_ptr<Unit> {
        auto unit = std::make_unique<Unit>();
        if (!spare_buffers.empty()) {
            unit->rows = std::move(spare_buffers.back());
            spare_buffers.pop_back();
            unit->rows.clear();
        }
        unit->first_set = next_set;
        if (short_schedule) {
            unit->end_set = std::min(sets.size(), next_set + sets_per_unit);
            unit->instants = &all_instants;
            next_set = unit->end_set;
            return unit;
        }
        if (!chunk_cursor) {
            chunk_cursor.emplace(schedule);
            first_chunk = true;
        }
        unit->end_set = next_set + 1;
        chunk_cursor->next_chunk(kRowsPerUnit, unit->own_instants);
        unit->instants = &unit->own_instants;
        unit->first_chunk = first_chunk;
        first_chunk = false;
        // The chunk that ends the schedule ends the set.
        if (unit->own_instants.back() == last_instant) {
            chunk_cursor.reset();
            ++next_set;
        }
        return unit;
    };
    const auto work = [&](Unit& unit) {
        // Room for the unit's rows at once (a CSV row with every column is
        // about 260 bytes), so the buffer does not grow step by step.
        unit.rows.reserve(unit.instants->size() * (unit.end_set - unit.first_set) * 192);
        for (std::size_t s = unit.first_set; s < unit.end_set; ++s) {
            const std::uint64_t failed_before = unit.totals.failed_instants;
            evaluate_set(sets[s], unit.instants->data(), unit.instants->size(), settings,
                         unit.first_chunk, first_instant, last_instant, unit.rows,
                         unit.messages, unit.totals);
            if (unit.totals.failed_instants != failed_before) {
                ++unit.totals.sets_with_failures;  // counted once per set below
            }
            unit.evaluations += unit.instants->size();
        }
    };

    Progress progress(err, show_progress, static_cast<std::uint64_t>(sets.size()) * schedule.size());
    std::uint64_t evaluations = 0;
    std::size_t last_failed_set = sets.size();  // a set split into chunks counts once
    const auto write = [&](Unit& unit) {
        if (!unit.messages.empty()) {
            progress.clear();
            std::fwrite(unit.messages.data(), 1, unit.messages.size(), err);
            std::fflush(err);
        }
        std::fwrite(unit.rows.data(), 1, unit.rows.size(), out);
        totals.rows += unit.totals.rows;
        totals.failed_instants += unit.totals.failed_instants;
        if (unit.totals.sets_with_failures != 0) {
            if (short_schedule) {
                totals.sets_with_failures += unit.totals.sets_with_failures;
            } else if (last_failed_set != unit.first_set) {
                ++totals.sets_with_failures;
                last_failed_set = unit.first_set;
            }
        }
        evaluations += unit.evaluations;
        progress.update(evaluations);
        spare_buffers.push_back(std::move(unit.rows));
    };

    if (settings.threads <= 1) {
        while (next_set < sets.size()) {
            std::unique_ptr<Unit> unit = make_unit();
            work(*unit);
            write(*unit);
        }
        return totals;
    }

    std::mutex mutex;
    std::condition_variable work_ready;
    std::condition_variable unit_done;
    std::deque<Unit*> queue;
    bool closing = false;
    std::vector<std::thread> workers;
    workers.reserve(settings.threads);
    for (unsigned i = 0; i < settings.threads; ++i) {
        workers.emplace_back([&] {
            for (;;) {
                Unit* unit = nullptr;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    work_ready.wait(lock, [&] { return closing || !queue.empty(); });
                    if (queue.empty()) {
                        return;
                    }
                    unit = queue.front();
                    queue.pop_front();
                }
                work(*unit);
                {
                    const std::lock_guard<std::mutex> lock(mutex);
                    unit->done = true;
                }
                unit_done.notify_all();
            }
        });
    }

    const std::size_t window = settings.threads * kUnitsPerThread;
    std::deque<std::unique_ptr<Unit>> in_flight;
    while (next_set < sets.size() || !in_flight.empty()) {
        while (next_set < sets.size() && in_flight.size() < window) {
            in_flight.push_back(make_unit());
            {
                const std::lock_guard<std::mutex> lock(mutex);
                queue.push_back(in_flight.back().get());
            }
            work_ready.notify_one();
        }
        Unit& oldest = *in_flight.front();
        {
            std::unique_lock<std::mutex> lock(mutex);
            unit_done.wait(lock, [&] { return oldest.done; });
        }
        write(oldest);
        in_flight.pop_front();
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        closing = true;
    }
    work_ready.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
    return totals;
}

}  // namespace sgp4ecef::batch
