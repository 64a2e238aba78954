#include "batch/parallel_run.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "batch/progress.h"
#include "batch/row_record.h"
#include "batch/worker_pool.h"
#include "frames/frame_state.h"
#include "propagation/propagator.h"
#include "propagation/theory_constants.h"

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

// One unit of work: some sets at some instants, and what it produced. A set
// is written in one pass, or two for a track format with --points; units
// walk items, item = set * passes + pass, in output order.
struct Unit {
    std::size_t first_item = 0;
    std::size_t end_item = 0;
    int passes = 1;
    std::vector<UnixTime> own_instants;  // when it covers one chunk of a long schedule
    const std::vector<UnixTime>* instants = nullptr;
    InstantOrientations own_orientations;  // of own_instants, frames other than pef
    const InstantOrientations* orientations = nullptr;
    bool first_chunk = true;
    bool last_chunk = true;
    std::optional<UnixTime> before;      // of a chunk: the instants around it
    std::optional<UnixTime> after;
    std::string rows;
    std::string messages;
    StretchOutcome stretch;              // of a chunk: what the writer finishes
    RunTotals totals;
    std::uint64_t evaluations = 0;
    bool done = false;

    std::size_t first_set() const { return first_item / static_cast<std::size_t>(passes); }
};

// Cuts the run into units in output order: groups of items at every instant
// of a short schedule, or one item at a chunk of a long one. A chunk knows
// the instants just before and after it, so that a track runs on across it.
class UnitPlanner {
public:
    UnitPlanner(std::size_t set_count, int passes, const InstantSchedule& schedule,
                const RunSettings& settings)
        : item_count_(set_count * static_cast<std::size_t>(passes)), passes_(passes),
          schedule_(schedule), short_schedule_(schedule.size() <= kRowsPerUnit) {
        if (short_schedule_) {
            InstantSchedule::Cursor cursor(schedule);
            cursor.next_chunk(kRowsPerUnit, all_instants_);
            items_per_unit_ = std::max<std::size_t>(1, kRowsPerUnit / all_instants_.size());
            // Every set is evaluated at these instants: their orientations
            // (a nutation series each for gcrs) are computed once for all.
            if (frames::orients_per_instant(settings.frame)) {
                all_orientations_ =
                    orient_instants(settings, all_instants_.data(), all_instants_.size());
            }
        }
    }

    bool short_schedule() const { return short_schedule_; }
    bool finished() const { return next_item_ >= item_count_; }

    // The next unit, with a row buffer of a written unit when one is spare,
    // so that a long run does not map and fault in fresh memory every time.
    std::unique_ptr<Unit> next(std::vector<std::string>& spare_buffers) {
        auto unit = std::make_unique<Unit>();
        if (!spare_buffers.empty()) {
            unit->rows = std::move(spare_buffers.back());
            spare_buffers.pop_back();
            unit->rows.clear();
        }
        unit->first_item = next_item_;
        unit->passes = passes_;
        if (short_schedule_) {
            unit->end_item = std::min(item_count_, next_item_ + items_per_unit_);
            unit->instants = &all_instants_;
            unit->orientations = &all_orientations_;
            next_item_ = unit->end_item;
            return unit;
        }
        if (!chunk_cursor_) {
            chunk_cursor_.emplace(schedule_);
            chunk_cursor_->next_chunk(kRowsPerUnit, ahead_);
            previous_last_.reset();
        }
        unit->end_item = next_item_ + 1;
        unit->own_instants.swap(ahead_);
        chunk_cursor_->next_chunk(kRowsPerUnit, ahead_);
        unit->instants = &unit->own_instants;
        unit->first_chunk = !previous_last_.has_value();
        unit->before = previous_last_;
        previous_last_ = unit->own_instants.back();
        // The chunk that ends the schedule ends the item.
        unit->last_chunk = ahead_.empty();
        if (unit->last_chunk) {
            chunk_cursor_.reset();
            ++next_item_;
        } else {
            unit->after = ahead_.front();
        }
        return unit;
    }

private:
    std::size_t item_count_;
    int passes_;
    const InstantSchedule& schedule_;
    bool short_schedule_;
    std::vector<UnixTime> all_instants_;
    InstantOrientations all_orientations_;
    std::size_t items_per_unit_ = 1;
    std::size_t next_item_ = 0;
    std::optional<InstantSchedule::Cursor> chunk_cursor_;
    std::vector<UnixTime> ahead_;             // the chunk after the one handed out
    std::optional<UnixTime> previous_last_;   // last instant of the chunk handed out
};

// Evaluates the items of a unit at its instants.
void work_on(Unit& unit, const std::vector<SetToRun>& sets, const RunSettings& settings,
             const UnixTime& first_instant, const UnixTime& last_instant) {
    // Room for the unit's rows at once (a CSV row with every column is
    // about 260 bytes), so the buffer does not grow step by step.
    unit.rows.reserve(unit.instants->size() * (unit.end_item - unit.first_item) * 192);
    if (unit.orientations == nullptr && frames::orients_per_instant(settings.frame)) {
        unit.own_orientations =
            orient_instants(settings, unit.instants->data(), unit.instants->size());
        unit.orientations = &unit.own_orientations;
    }
    const auto passes = static_cast<std::size_t>(unit.passes);
    for (std::size_t item = unit.first_item; item < unit.end_item; ++item) {
        const std::size_t s = item / passes;
        const int pass = static_cast<int>(item % passes);
        const StretchPlace place{s, pass, unit.first_chunk, unit.last_chunk, unit.before,
                                 unit.after};
        // A second pass repeats the first's evaluations: it counts nothing.
        RunTotals repeated;
        std::string repeated_messages;
        RunTotals& totals = pass == 0 ? unit.totals : repeated;
        const std::uint64_t failed_before = totals.failed_instants;
        StretchOutcome outcome =
            evaluate_set(sets[s], unit.instants->data(), unit.instants->size(), settings,
                         unit.first_chunk, first_instant, last_instant, unit.rows,
                         pass == 0 ? unit.messages : repeated_messages, totals,
                         unit.orientations, place);
        if (totals.failed_instants != failed_before) {
            ++totals.sets_with_failures;  // counted once per set when written
        }
        if (pass != 0) {
            outcome.track_warning.clear();  // said in the first pass
        }
        if (place.begins_set && place.ends_set) {
            unit.messages += outcome.track_warning;  // the set's only stretch
        } else {
            unit.stretch = std::move(outcome);  // one item per chunk
        }
        unit.evaluations += unit.instants->size();
    }
}

// Writes finished units in order: rows to the output, messages between the
// progress bar's redraws, and the totals. Across the chunks of a set it
// finishes what a track format left open: the one warning of the set, and
// the separator before a chunk's first element when the set has none before.
class UnitWriter {
public:
    UnitWriter(std::FILE* out, std::FILE* err, Progress& progress, bool short_schedule,
               std::size_t set_count)
        : out_(out), err_(err), progress_(progress), short_schedule_(short_schedule),
          last_failed_set_(set_count), last_warned_set_(set_count) {}

    void write(Unit& unit, std::vector<std::string>& spare_buffers) {
        const StretchOutcome& stretch = unit.stretch;
        std::string messages = std::move(unit.messages);
        if (!stretch.track_warning.empty() && last_warned_set_ != unit.first_set()) {
            messages += stretch.track_warning;
            last_warned_set_ = unit.first_set();
        }
        if (!messages.empty()) {
            progress_.clear();
            std::fwrite(messages.data(), 1, messages.size(), err_);
            std::fflush(err_);
        }
        write_rows(unit);
        totals_.rows += unit.totals.rows;
        totals_.failed_instants += unit.totals.failed_instants;
        if (unit.totals.sets_with_failures != 0) {
            if (short_schedule_) {
                totals_.sets_with_failures += unit.totals.sets_with_failures;
            } else if (last_failed_set_ != unit.first_set()) {  // a set split into chunks counts once
                ++totals_.sets_with_failures;
                last_failed_set_ = unit.first_set();
            }
        }
        evaluations_ += unit.evaluations;
        progress_.update(evaluations_);
        spare_buffers.push_back(std::move(unit.rows));
    }

    const RunTotals& totals() const { return totals_; }

private:
    void write_rows(const Unit& unit) {
        const StretchOutcome& stretch = unit.stretch;
        if (unit.first_chunk) {
            set_has_element_ = false;
        }
        std::string_view rows(unit.rows);
        if (stretch.separator_at != std::string::npos && !set_has_element_) {
            std::fwrite(rows.data(), 1, stretch.separator_at, out_);
            rows.remove_prefix(stretch.separator_at + stretch.separator_size);
        }
        std::fwrite(rows.data(), 1, rows.size(), out_);
        set_has_element_ = set_has_element_ || stretch.wrote_element;
    }

    std::FILE* out_;
    std::FILE* err_;
    Progress& progress_;
    bool short_schedule_;
    std::size_t last_failed_set_;
    std::size_t last_warned_set_;
    bool set_has_element_ = false;  // the chunked set being written has a track element
    std::uint64_t evaluations_ = 0;
    RunTotals totals_;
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

// The state at one instant in the settings' frame.
EarthFixedState state_in_frame(SatelliteRecord& record, const UnixTime& instant,
                               const RunSettings& settings, EvaluationStatus& status) {
    return frames::state_in_frame(record, instant.instant(), settings.frame,
                                  settings.earth_orientation, nullptr, status);
}

// The states of a stretch's instants in the settings' frame, handed out in
// order: evaluated a block at a time (frames::states_in_frame, several
// instants per vector instruction), with the results of one at a time.
class StretchStates {
public:
    StretchStates(SatelliteRecord& record, const UnixTime* instants, std::size_t count,
                  const RunSettings& settings, const InstantOrientations* orientations)
        : record_(record), instants_(instants), count_(count), settings_(settings),
          orientations_(frames::orients_per_instant(settings.frame) ? orientations : nullptr) {}

    // The state at instant i of the stretch; i = 0, 1, ... in turn.
    const EarthFixedState& at(std::size_t i, EvaluationStatus& status) {
        if (i >= end_) {
            evaluate_from(i);
        }
        status = statuses_[i - first_];
        return states_[i - first_];
    }

private:
    static constexpr std::size_t kBlock = 256;

    void evaluate_from(std::size_t first) {
        first_ = first;
        end_ = std::min(count_, first + kBlock);
        Instant instants[kBlock];
        for (std::size_t i = first_; i < end_; ++i) {
            instants[i - first_] = instants_[i].instant();
        }
        frames::states_in_frame(
            record_, instants, end_ - first_, settings_.frame, settings_.earth_orientation,
            orientations_ != nullptr ? orientations_->orientation.data() + first_ : nullptr,
            orientations_ != nullptr ? orientations_->status.data() + first_ : nullptr,
            states_, statuses_);
    }

    SatelliteRecord& record_;
    const UnixTime* instants_;
    std::size_t count_;
    const RunSettings& settings_;
    const InstantOrientations* orientations_;
    std::size_t first_ = 0;
    std::size_t end_ = 0;
    EarthFixedState states_[kBlock];
    EvaluationStatus statuses_[kBlock];
};

// The position of an instant of a track: drawn when it evaluates and is not
// below --min-elevation. Evaluated on a copy of the record, so that the
// stretch's own evaluations start from the same record as without it.
std::optional<GeodeticPosition> drawn_position(SatelliteRecord record, const UnixTime& time,
                                               const RunSettings& settings,
                                               const RowRecordContent& content) {
    EvaluationStatus status{};
    const EarthFixedState state = state_in_frame(record, time, settings, status);
    RowRecord row{time, &state, status};
    if (!state.success || !complete_row_record(row, content)) {
        return std::nullopt;
    }
    return row.geodetic;
}

}  // namespace

StretchOutcome evaluate_set(const SetToRun& set, const UnixTime* instants, std::size_t count,
                            const RunSettings& settings, bool warn_about_age,
                            const UnixTime& first_instant, const UnixTime& last_instant,
                            std::string& rows, std::string& messages, RunTotals& totals,
                            const InstantOrientations* orientations, const StretchPlace& place) {
    SatelliteRecord record;
    initialise_from_mean_elements(set.elements, record);
    const std::int64_t epoch = epoch_seconds(record);
    if (warn_about_age) {
        warn_about_epoch_distance(set, epoch, first_instant, last_instant, messages);
    }

    const RowFormat& format = *settings.format;
    const RowColumns& columns = settings.columns;
    const SetIdentity identity{set.catalog, set.name, epoch, set.object_id};
    // A track format writes through its stretch writer; a row format through
    // the set's leading columns.
    // Tracks are drawn in geodetic coordinates whatever the columns.
    const RowRecordContent content{columns, settings.observer ? &*settings.observer : nullptr,
                                   columns.geodetic || format.draws_tracks(),
                                   settings.min_elevation_deg};
    std::unique_ptr<SetRows> track;
    std::string prefix;
    if (format.draws_tracks()) {
        SetStretch stretch{place.set_index, place.pass, place.begins_set, place.ends_set,
                           first_instant, last_instant, std::nullopt, false};
        if (place.before) {
            stretch.before = drawn_position(record, *place.before, settings, content);
        }
        if (place.after) {
            stretch.after_drawn =
                drawn_position(record, *place.after, settings, content).has_value();
        }
        track = format.set_rows(columns, identity, stretch);
        track->begin(rows);
    } else {
        prefix = format.set_prefix(columns, identity);
    }
    std::uint64_t failed = 0;
    std::string first_failure;
    StretchStates states(record, instants, count, settings, orientations);
    for (std::size_t i = 0; i < count; ++i) {
        RowRecord row{instants[i]};
        const EarthFixedState& state = states.at(i, row.status);
        row.state = &state;
        if (!state.success) {
            ++failed;
            if (track) {
                if (first_failure.empty()) {
                    first_failure = instant_text(instants[i]) + " (" +
                                    std::string(row_status_text(row.status)) + ")";
                }
                track->gap(rows);
            } else if (!settings.skip_failed) {
                format.failed_row(rows, columns, prefix, row);
                ++totals.rows;
            }
            continue;
        }
        if (!complete_row_record(row, content)) {  // below --min-elevation
            if (track) {
                track->gap(rows);
            }
            continue;
        }
        if (track) {
            track->row(rows, row);
        } else {
            format.row(rows, columns, prefix, row);
        }
        ++totals.rows;
    }
    totals.failed_instants += failed;

    StretchOutcome outcome;
    if (track) {
        track->finish(rows);
        outcome.separator_at = track->separator_at;
        outcome.separator_size = track->separator_size;
        outcome.wrote_element = track->wrote_element;
        if (!first_failure.empty()) {
            outcome.track_warning = set.where + ": warning: " + set.label +
                                    ": instants that fail are left out of the track, the first at " +
                                    first_failure + "\n";
        }
    }
    return outcome;
}

RunTotals run_sets(const std::vector<SetToRun>& sets, const InstantSchedule& schedule,
                   const RunSettings& settings, std::FILE* out, std::FILE* err,
                   bool show_progress) {
    if (sets.empty() || schedule.empty()) {
        return {};
    }
    const UnixTime first_instant = schedule.first();
    const UnixTime last_instant = schedule.last();
    UnitPlanner planner(sets.size(), settings.format->passes(settings.columns), schedule,
                        settings);
    Progress progress(err, show_progress,
                      static_cast<std::uint64_t>(sets.size()) * schedule.size() *
                          static_cast<std::uint64_t>(settings.format->passes(settings.columns)));
    UnitWriter writer(out, err, progress, planner.short_schedule(), sets.size());
    std::vector<std::string> spare_buffers;
    const auto work = [&](Unit& unit) {
        work_on(unit, sets, settings, first_instant, last_instant);
    };

    // A bounded window of units in flight, written in order as each finishes.
    run_in_order<Unit>(
        settings.threads, settings.threads * kUnitsPerThread,
        [&]() -> std::unique_ptr<Unit> {
            return planner.finished() ? nullptr : planner.next(spare_buffers);
        },
        work, [&](Unit& unit) { writer.write(unit, spare_buffers); });
    return writer.totals();
}

}  // namespace sgp4ecef::batch
