#include "batch/formats/instant_columns.h"

#include <algorithm>
#include <vector>

namespace sgp4ecef::batch {

namespace {

// Instants remembered at most per thread: beyond a unit's chunk of a long
// schedule (4 096), small beside the rows of a unit (about 100 bytes each).
constexpr std::size_t kMostRemembered = 8192;

class InstantMemo {
public:
    const InstantColumnTexts& find(const UnixTime& time) {
        if (next_ < texts_.size() && texts_[next_].time == time) {
            return texts_[next_++];
        }
        return find_elsewhere(time);
    }

private:
    const InstantColumnTexts& find_elsewhere(const UnixTime& time) {
        const auto at = std::lower_bound(
            texts_.begin(), texts_.end(), time,
            [](const InstantColumnTexts& texts, const UnixTime& t) { return texts.time < t; });
        if (at != texts_.end() && at->time == time) {
            next_ = static_cast<std::size_t>(at - texts_.begin()) + 1;
            return *at;
        }
        if (at != texts_.end() || texts_.size() == kMostRemembered) {
            texts_.clear();  // not after the last one remembered: a new run of instants
        }
        if (texts_.capacity() == 0) {
            texts_.reserve(kMostRemembered);  // never moves while remembered
        }
        InstantColumnTexts& made = texts_.emplace_back();
        made.time = time;
        made.iso_size = static_cast<std::uint8_t>(format_instant(time.seconds, time.nanoseconds, made.iso));
        made.seconds_size =
            static_cast<std::uint8_t>(format_unix_seconds(time.seconds, time.nanoseconds, made.seconds));
        next_ = texts_.size();
        return made;
    }

    std::vector<InstantColumnTexts> texts_;  // ascending instants
    std::size_t next_ = 0;                   // where the next row's instant is looked for first
};

}  // namespace

const InstantColumnTexts& instant_column_texts(const UnixTime& time) {
    thread_local InstantMemo memo;
    return memo.find(time);
}

}  // namespace sgp4ecef::batch
