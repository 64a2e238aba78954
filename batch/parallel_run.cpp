#include "batch/parallel_run.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "batch/progress.h"
#include "frames/frame_state.h"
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

// Epochs beyond this many seconds from 1970 are shown as the bound; the
// reader refuses such epochs, so this only keeps the conversion defined.
constexpr double kLargestEpochSeconds = 9.0e18;

// The element epoch in Unix seconds, rounded to the second.
std::int64_t epoch_seconds(const SatelliteRecord& record) {
    const double days = (record.epoch_jd - kUnixEpochJulianDate) + record.epoch_jd_fraction;
    const double seconds = days * kSecondsPerDay;
    if (!(std::fabs(seconds) < kLargestEpochSeconds)) {
        return seconds < 0.0 ? -static_cast<std::int64_t>(kLargestEpochSeconds)
                             : static_cast<std::int64_t>(kLargestEpochSeconds);
    }
    return static_cast<std::int64_t>(std::llround(seconds));
}

// The one warning of a set evaluated far from its epoch, or nothing.
void warn_about_epoch_distance(const SetToRun& set, std::int64_t epoch, const UnixTime& first,
                               const UnixTime& last, std::string& messages) {
    // Both distances stay far inside 64 bits: the instants lie in the
    // evaluable range and the epoch within kLargestEpochSeconds.
    const double before = static_cast<double>(epoch) - static_cast<double>(first.seconds);
    const double after = static_cast<double>(last.seconds) - static_cast<double>(epoch);
    const double farthest = std::max(before, after);
    if (farthest <= static_cast<double>(kAgeWarningSeconds)) {
        return;
    }
    char days[48];
    std::snprintf(days, sizeof days, "%.1f", farthest / kSecondsPerDay);
    messages += set.where + ": warning: " + set.label + " is evaluated up to " + days +
                " days from its epoch " + instant_text(epoch) +
                "; the elements lose accuracy beyond about 30 days\n";
}

// One unit of work: some sets at some instants, and what it produced.
struct Unit {
    std::size_t first_set = 0;
    std::size_t end_set = 0;
    std::vector<UnixTime> own_instants;  // when it covers one chunk of a long schedule
    const std::vector<UnixTime>* instants = nullptr;
    InstantOrientations own_orientations;  // of own_instants, frames other than pef
    const InstantOrientations* orientations = nullptr;
    bool first_chunk = true;
    std::string rows;
    std::string messages;
    RunTotals totals;
    std::uint64_t evaluations = 0;
    bool done = false;
};

// Cuts the run into units in output order: groups of sets at every instant
// of a short schedule, or one set at a chunk of a long one.
class UnitPlanner {
public:
    UnitPlanner(std::size_t set_count, const InstantSchedule& schedule,
                const RunSettings& settings)
        : set_count_(set_count), schedule_(schedule),
          short_schedule_(schedule.size() <= kRowsPerUnit), last_instant_(schedule.last()) {
        if (short_schedule_) {
            InstantSchedule::Cursor cursor(schedule);
            cursor.next_chunk(kRowsPerUnit, all_instants_);
            sets_per_unit_ = std::max<std::size_t>(1, kRowsPerUnit / all_instants_.size());
            // Every set is evaluated at these instants: their orientations
            // (a nutation series each for gcrs) are computed once for all.
            if (settings.frame != frames::Frame::kPef) {
                all_orientations_ =
                    orient_instants(settings, all_instants_.data(), all_instants_.size());
            }
        }
    }

    bool short_schedule() const { return short_schedule_; }
    bool finished() const { return next_set_ >= set_count_; }

    // The next unit, with a row buffer of a written unit when one is spare,
    // so that a long run does not map and fault in fresh memory every time.
    std::unique_ptr<Unit> next(std::vector<std::string>& spare_buffers) {
        auto unit = std::make_unique<Unit>();
        if (!spare_buffers.empty()) {
            unit->rows = std::move(spare_buffers.back());
            spare_buffers.pop_back();
            unit->rows.clear();
        }
        unit->first_set = next_set_;
        if (short_schedule_) {
            unit->end_set = std::min(set_count_, next_set_ + sets_per_unit_);
            unit->instants = &all_instants_;
            unit->orientations = &all_orientations_;
            next_set_ = unit->end_set;
            return unit;
        }
        if (!chunk_cursor_) {
            chunk_cursor_.emplace(schedule_);
            first_chunk_ = true;
        }
        unit->end_set = next_set_ + 1;
        chunk_cursor_->next_chunk(kRowsPerUnit, unit->own_instants);
        unit->instants = &unit->own_instants;
        unit->first_chunk = first_chunk_;
        first_chunk_ = false;
        // The chunk that ends the schedule ends the set.
        if (unit->own_instants.back() == last_instant_) {
            chunk_cursor_.reset();
            ++next_set_;
        }
        return unit;
    }

private:
    std::size_t set_count_;
    const InstantSchedule& schedule_;
    bool short_schedule_;
    UnixTime last_instant_;
    std::vector<UnixTime> all_instants_;
    InstantOrientations all_orientations_;
    std::size_t sets_per_unit_ = 1;
    std::size_t next_set_ = 0;
    std::optional<InstantSchedule::Cursor> chunk_cursor_;
    bool first_chunk_ = true;
};

// Evaluates the sets of a unit at its instants.
void work_on(Unit& unit, const std::vector<SetToRun>& sets, const RunSettings& settings,
             const UnixTime& first_instant, const UnixTime& last_instant) {
    // Room for the unit's rows at once (a CSV row with every column is
    // about 260 bytes), so the buffer does not grow step by step.
    unit.rows.reserve(unit.instants->size() * (unit.end_set - unit.first_set) * 192);
    if (unit.orientations == nullptr && settings.frame != frames::Frame::kPef) {
        unit.own_orientations =
            orient_instants(settings, unit.instants->data(), unit.instants->size());
        unit.orientations = &unit.own_orientations;
    }
    for (std::size_t s = unit.first_set; s < unit.end_set; ++s) {
        const std::uint64_t failed_before = unit.totals.failed_instants;
        evaluate_set(sets[s], unit.instants->data(), unit.instants->size(), settings,
                     unit.first_chunk, first_instant, last_instant, unit.rows, unit.messages,
                     unit.totals, unit.orientations);
        if (unit.totals.failed_instants != failed_before) {
            ++unit.totals.sets_with_failures;  // counted once per set when written
        }
        unit.evaluations += unit.instants->size();
    }
}

// Writes finished units in order: rows to the output, messages between the
// progress bar's redraws, and the totals.
class UnitWriter {
public:
    UnitWriter(std::FILE* out, std::FILE* err, Progress& progress, bool short_schedule,
               std::size_t set_count)
        : out_(out), err_(err), progress_(progress), short_schedule_(short_schedule),
          last_failed_set_(set_count) {}

    void write(Unit& unit, std::vector<std::string>& spare_buffers) {
        if (!unit.messages.empty()) {
            progress_.clear();
            std::fwrite(unit.messages.data(), 1, unit.messages.size(), err_);
            std::fflush(err_);
        }
        std::fwrite(unit.rows.data(), 1, unit.rows.size(), out_);
        totals_.rows += unit.totals.rows;
        totals_.failed_instants += unit.totals.failed_instants;
        if (unit.totals.sets_with_failures != 0) {
            if (short_schedule_) {
                totals_.sets_with_failures += unit.totals.sets_with_failures;
            } else if (last_failed_set_ != unit.first_set) {  // a set split into chunks counts once
                ++totals_.sets_with_failures;
                last_failed_set_ = unit.first_set;
            }
        }
        evaluations_ += unit.evaluations;
        progress_.update(evaluations_);
        spare_buffers.push_back(std::move(unit.rows));
    }

    const RunTotals& totals() const { return totals_; }

private:
    std::FILE* out_;
    std::FILE* err_;
    Progress& progress_;
    bool short_schedule_;
    std::size_t last_failed_set_;
    std::uint64_t evaluations_ = 0;
    RunTotals totals_;
};

// Worker threads that evaluate queued units; the caller waits for each unit
// in order and writes it.
class WorkerPool {
public:
    template <typename Work>
    WorkerPool(unsigned threads, Work work) {
        workers_.reserve(threads);
        for (unsigned i = 0; i < threads; ++i) {
            workers_.emplace_back([this, work] {
                while (Unit* unit = take()) {
                    work(*unit);
                    {
                        const std::lock_guard<std::mutex> lock(mutex_);
                        unit->done = true;
                    }
                    unit_done_.notify_all();
                }
            });
        }
    }

    ~WorkerPool() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
        }
        work_ready_.notify_all();
        for (std::thread& worker : workers_) {
            worker.join();
        }
    }

    void submit(Unit& unit) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(&unit);
        }
        work_ready_.notify_one();
    }

    void wait_for(const Unit& unit) {
        std::unique_lock<std::mutex> lock(mutex_);
        unit_done_.wait(lock, [&] { return unit.done; });
    }

private:
    // The next queued unit, or nullptr when the pool closes.
    Unit* take() {
        std::unique_lock<std::mutex> lock(mutex_);
        work_ready_.wait(lock, [&] { return closing_ || !queue_.empty(); });
        if (queue_.empty()) {
            return nullptr;
        }
        Unit* unit = queue_.front();
        queue_.pop_front();
        return unit;
    }

    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable unit_done_;
    std::deque<Unit*> queue_;
    bool closing_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace

InstantOrientations orient_instants(const RunSettings& settings, const UnixTime* instants,
                                    std::size_t count) {
    InstantOrientations result;
    result.orientation.resize(count);
    result.status.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        result.status[i] = frames::orient_instant(settings.frame, instants[i].instant(),
                                                  settings.earth_orientation,
                                                  result.orientation[i]);
    }
    return result;
}

namespace {

// The state at one instant in the settings' frame, with the instant's shared
// orientation when there is one.
EarthFixedState state_in_frame(SatelliteRecord& record, const UnixTime& instant,
                               const RunSettings& settings,
                               const InstantOrientations* orientations, std::size_t index,
                               EvaluationStatus& status) {
    if (orientations != nullptr && settings.frame != frames::Frame::kPef) {
        if (orientations->status[index] != EvaluationStatus::kSuccess) {
            status = orientations->status[index];
            EarthFixedState failed{};
            failed.success = false;
            return failed;
        }
        return frames::state_in_frame(record, instant.instant(), settings.frame,
                                      settings.earth_orientation,
                                      &orientations->orientation[index], status);
    }
    return frames::state_in_frame(record, instant.instant(), settings.frame,
                                  settings.earth_orientation, nullptr, status);
}

}  // namespace

void evaluate_set(const SetToRun& set, const UnixTime* instants, std::size_t count,
                  const RunSettings& settings, bool warn_about_age, const UnixTime& first_instant,
                  const UnixTime& last_instant, std::string& rows, std::string& messages,
                  RunTotals& totals, const InstantOrientations* orientations) {
    SatelliteRecord record;
    initialise_from_mean_elements(set.elements, record);
    const std::int64_t epoch = epoch_seconds(record);
    if (warn_about_age) {
        warn_about_epoch_distance(set, epoch, first_instant, last_instant, messages);
    }

    const RowFormat& format = *settings.format;
    const RowColumns& columns = settings.columns;
    const std::string prefix = format.set_prefix(columns, {set.catalog, set.name, epoch});
    const Observer* const observer = settings.observer ? &*settings.observer : nullptr;
    std::uint64_t failed = 0;
    GeodeticPosition position{};
    LookAngles look{};
    for (std::size_t i = 0; i < count; ++i) {
        EvaluationStatus status{};
        const EarthFixedState state =
            state_in_frame(record, instants[i], settings, orientations, i, status);
        if (!state.success) {
            ++failed;
            if (!settings.skip_failed) {
                format.failed_row(rows, columns, prefix, instants[i], row_status_text(status));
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
        if (columns.geodetic) {
            position = geodetic_position(state.x, state.y, state.z);
        }
        format.row(rows, columns, prefix, RowValues{instants[i], &state, &position, &look});
        ++totals.rows;
    }
    totals.failed_instants += failed;
}

RunTotals run_sets(const std::vector<SetToRun>& sets, const InstantSchedule& schedule,
                   const RunSettings& settings, std::FILE* out, std::FILE* err,
                   bool show_progress) {
    if (sets.empty() || schedule.empty()) {
        return {};
    }
    const UnixTime first_instant = schedule.first();
    const UnixTime last_instant = schedule.last();
    UnitPlanner planner(sets.size(), schedule, settings);
    Progress progress(err, show_progress, static_cast<std::uint64_t>(sets.size()) * schedule.size());
    UnitWriter writer(out, err, progress, planner.short_schedule(), sets.size());
    std::vector<std::string> spare_buffers;
    const auto work = [&](Unit& unit) {
        work_on(unit, sets, settings, first_instant, last_instant);
    };

    if (settings.threads <= 1) {
        while (!planner.finished()) {
            std::unique_ptr<Unit> unit = planner.next(spare_buffers);
            work(*unit);
            writer.write(*unit, spare_buffers);
        }
        return writer.totals();
    }

    // A bounded window of units in flight, written in order as each finishes.
    WorkerPool pool(settings.threads, work);
    const std::size_t window = settings.threads * kUnitsPerThread;
    std::deque<std::unique_ptr<Unit>> in_flight;
    while (!planner.finished() || !in_flight.empty()) {
        while (!planner.finished() && in_flight.size() < window) {
            in_flight.push_back(planner.next(spare_buffers));
            pool.submit(*in_flight.back());
        }
        pool.wait_for(*in_flight.front());
        writer.write(*in_flight.front(), spare_buffers);
        in_flight.pop_front();
    }
    return writer.totals();
}

}  // namespace sgp4ecef::batch
