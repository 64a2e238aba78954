#pragma once
// The instants of a run in ascending order without repeats: the listed ones
// (--at, --times) merged with an evenly spaced series (--from/--to/--step),
// which is never held in memory as a whole.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/instant_text.h"

namespace sgp4ecef::batch {

class InstantSchedule {
public:
    // listed         instants in any order, repeats allowed
    // has_range      whether the series from, from + step, ... <= to is part of it
    // step           s, whole seconds
    InstantSchedule(std::vector<UnixTime> listed, bool has_range, UnixTime from, UnixTime to,
                    std::int64_t step);

    std::uint64_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    UnixTime first() const;  // needs !empty()
    UnixTime last() const;   // needs !empty()

    // Walks the schedule in ascending order, chunk by chunk.
    class Cursor {
    public:
        explicit Cursor(const InstantSchedule& schedule) : schedule_(&schedule) {}
        // Replaces `out` with the next at most `count` instants; false at the end.
        bool next_chunk(std::size_t count, std::vector<UnixTime>& out);

    private:
        const InstantSchedule* schedule_;
        std::size_t listed_at_ = 0;     // next listed instant
        std::uint64_t range_at_ = 0;    // index of the next series instant
    };

private:
    UnixTime series_at(std::uint64_t index) const;

    std::vector<UnixTime> listed_;      // ascending, unique
    bool has_range_;
    UnixTime from_;
    std::int64_t step_;
    std::uint64_t range_count_ = 0;     // instants of the series
    std::uint64_t size_ = 0;            // instants of the merged schedule
};

}  // namespace sgp4ecef::batch
