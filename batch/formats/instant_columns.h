#pragma once
// The time columns of a row, time_utc's ISO 8601 text and time_unix's
// seconds, remembered per instant on each thread. Every set of a run is
// written at the same instants, so the text of an instant is made once per
// thread and copied into the rows of every other set.

#include <cstddef>
#include <cstdint>

#include "text/instant_text.h"

namespace sgp4ecef::batch {

// Room of the Unix seconds text ("-12345678901.123456789" and more).
inline constexpr std::size_t kUnixSecondsTextCapacity = 32;

struct InstantColumnTexts {
    UnixTime time;
    std::uint8_t iso_size = 0;
    std::uint8_t seconds_size = 0;
    char iso[kInstantTextCapacity];                 // "2024-03-15T00:00:00Z", iso_size bytes
    char seconds[kUnixSecondsTextCapacity];         // "1710460800", seconds_size bytes
};

// The texts of an instant, from this thread's memo: made when the instant is
// not remembered. The reference holds until the thread's next call.
//
// The memo keeps a run of ascending instants (a set's schedule, or the
// chunks of a long one) up to a bound and finds the next row's instant right
// after the last one's, so a set written after another at the same instants
// finds each one at once; an instant before the run's last that is not in
// it starts a new run.
const InstantColumnTexts& instant_column_texts(const UnixTime& time);

}  // namespace sgp4ecef::batch
