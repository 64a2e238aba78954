#pragma once
// Instants as people write them: ISO 8601 UTC calendar text and Unix seconds
// with '@', both ways; step lengths such as 30s, 10m, 1h, 1d.
//
// UTC is taken as Unix time (no leap seconds). An instant may carry a
// fraction of a second, to the nanosecond.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "earth_fixed/earth_fixed_state.h"
#include "earth_fixed/utc_calendar.h"

namespace sgp4ecef {

// An instant as written: Unix seconds and the nanoseconds of the following
// second, exact, ordered in time.
struct UnixTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;  // 0 .. 999 999 999

    auto operator<=>(const UnixTime&) const = default;

    // The instant to evaluate: the fraction is the double nearest to
    // nanoseconds / 10^9 (one rounding: both are exact), 0 for a whole second.
    Instant instant() const {
        return Instant{seconds, static_cast<double>(nanoseconds) / 1.0e9};
    }
};

// Result of reading an instant or a step: the value, or why there is none.
struct ParsedSeconds {
    bool ok = false;
    std::int64_t seconds = 0;       // Unix s (an instant) or s (a step)
    std::uint32_t nanoseconds = 0;  // an instant's fraction of a second, ns
    std::string error;              // English, without the text read; empty when ok
};

// Reads an instant:
//   2026-12-14T12:00:00Z   2026-12-14T12:00:00   2026-12-14T12:00Z   2026-12-14T12:00
//   2026-12-14T12:00:00.25Z (a fraction of the second, up to nine decimals)
//   (a blank may stand for the T; a date alone is its midnight)
//   @1700000000  @1700000000.25   Unix seconds, as `date -d @...` reads them;
//                                 may be negative (the fraction still counts forward)
// Refuses other time zones, fields out of their range (a leap second too:
// Unix time has none), more than nine decimals and instants outside
// kEarliestUnixTime..kLatestUnixTime.
ParsedSeconds parse_instant(std::string_view text);

// Reads a step: a whole number of seconds, optionally followed by one unit
// s, m, h or d (30s, 10m, 1h, 1d); at least 1 s, at most 1 000 000 days.
ParsedSeconds parse_step(std::string_view text);

// Longest text format_instant writes: "-292277022657-01-27T08:29:52.123456789Z".
inline constexpr std::size_t kInstantTextCapacity = 48;

// Writes an instant as "2026-12-14T12:00:00Z" (four-digit year inside
// 0000..9999; any 64-bit value gives a text) at buffer, which has room for
// kInstantTextCapacity characters, with the fraction of a second in as many
// decimals as it has ("12:00:00.25Z"; none for a whole second). Returns the
// number written (no NUL).
std::size_t format_instant(std::int64_t unix_seconds, std::uint32_t nanoseconds, char* buffer);
std::size_t format_instant(std::int64_t unix_seconds, char* buffer);

std::string instant_text(std::int64_t unix_seconds, std::uint32_t nanoseconds = 0);
inline std::string instant_text(const UnixTime& time) {
    return instant_text(time.seconds, time.nanoseconds);
}

// Unix seconds with their fraction as "1700000000" or "1700000000.25" (as
// many decimals as the fraction has), at buffer (room for 32 characters).
std::size_t format_unix_seconds(std::int64_t unix_seconds, std::uint32_t nanoseconds,
                                char* buffer);

// Decimals of a fraction of a second given in nanoseconds, trailing zeros
// dropped: 250000000 ns -> "25", written at buffer; returns how many (0 for 0).
std::size_t format_fraction_digits(std::uint32_t nanoseconds, char* buffer);

}  // namespace sgp4ecef
