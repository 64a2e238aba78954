/*
 * Holds the run's instants as a sorted, deduplicated list plus an evenly spaced series kept only
 * as its start, step and count. The constructor works out the merged size by counting the listed
 * instants that fall on the series. A Cursor merges both ascending sequences lazily and keeps its
 * place in each across calls. It points at the schedule, which must outlive it.
 */
#include "batch/instant_schedule.h"

#include <algorithm>

namespace sgp4ecef::batch {

// A series is kept only when the step is positive and from <= to; otherwise range_count_ stays 0
// and the schedule is the list alone.
InstantSchedule::InstantSchedule(std::vector<UnixTime> listed, bool has_range, UnixTime from,
                                 UnixTime to, std::int64_t step)
    : listed_(std::move(listed)), has_range_(has_range && step > 0 && from <= to),
      from_(from), step_(step) {
    std::sort(listed_.begin(), listed_.end());
    listed_.erase(std::unique(listed_.begin(), listed_.end()), listed_.end());
    if (has_range_) {
        // Whole seconds from `from` to `to`, a partial second not counted.
        // Both ends are in the evaluable range, so the difference fits.
        const std::int64_t span =
            (to.seconds - from.seconds) - (to.nanoseconds < from.nanoseconds ? 1 : 0);
        // Example: from 100.5 s, to 130.2 s, step 10: span 29, so 3 instants, the last 120.5.
        range_count_ = static_cast<std::uint64_t>(span) / static_cast<std::uint64_t>(step) + 1;
    }
    std::uint64_t on_series = 0;
    for (const UnixTime& t : listed_) {
        // Counts listed instants equal to some series instant, so each shared one adds to size_
        // once: listed {110, 115} with series 100..130 step 10 gives 2 - 1 + 4 = 5.
        if (has_range_ && t >= from_ && t.nanoseconds == from_.nanoseconds &&
            (t.seconds - from_.seconds) % step_ == 0 &&
            static_cast<std::uint64_t>((t.seconds - from_.seconds) / step_) < range_count_) {
            ++on_series;
        }
    }
    size_ = listed_.size() - on_series + range_count_;
}

UnixTime InstantSchedule::series_at(std::uint64_t index) const {
    return UnixTime{from_.seconds + static_cast<std::int64_t>(index) * step_, from_.nanoseconds};
}

UnixTime InstantSchedule::first() const {
    if (listed_.empty()) {
        return from_;
    }
    return range_count_ == 0 ? listed_.front() : std::min(listed_.front(), from_);
}

UnixTime InstantSchedule::last() const {
    const UnixTime series_last = series_at(range_count_ == 0 ? 0 : range_count_ - 1);
    if (listed_.empty()) {
        return series_last;
    }
    return range_count_ == 0 ? listed_.back() : std::max(listed_.back(), series_last);
}

bool InstantSchedule::Cursor::next_chunk(std::size_t count, std::vector<UnixTime>& out) {
    out.clear();
    const InstantSchedule& s = *schedule_;
    while (out.size() < count) {
        const bool listed_left = listed_at_ < s.listed_.size();
        const bool range_left = range_at_ < s.range_count_;
        if (!listed_left && !range_left) {
            break;
        }
        const UnixTime series_next = range_left ? s.series_at(range_at_) : UnixTime{};
        // Takes the smaller head of the two sequences. On a tie the series instant is written and
        // the listed one skipped, which keeps repeats out of the chunks.
        if (listed_left && (!range_left || s.listed_[listed_at_] < series_next)) {
            out.push_back(s.listed_[listed_at_++]);
        } else {
            if (listed_left && s.listed_[listed_at_] == series_next) {
                ++listed_at_;  // on the series: once only
            }
            out.push_back(series_next);
            ++range_at_;
        }
    }
    return !out.empty();
}

}  // namespace sgp4ecef::batch
