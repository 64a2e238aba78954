#pragma once
// Instants as people write them: ISO 8601 UTC calendar text and Unix seconds
// with '@', both ways; step lengths such as 30s, 10m, 1h, 1d.
//
// The theory is evaluated at whole seconds of UTC taken as Unix time (no leap
// seconds), so every instant here is a whole number of Unix seconds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sgp4ecef::batch {

// The instants the Earth-fixed service can evaluate, s since 1970-01-01 UTC:
// 1969-12-31T12:00:00Z and 3001-01-01T20:59:59Z.
inline constexpr std::int64_t kFirstInstant = -43200;
inline constexpr std::int64_t kLastInstant = 32535291599;

// Result of reading an instant or a step: the value, or why there is none.
struct ParsedSeconds {
    bool ok = false;
    std::int64_t seconds = 0;  // Unix s (an instant) or s (a step)
    std::string error;         // English, without the text read; empty when ok
};

// Reads an instant:
//   2026-12-14T12:00:00Z   2026-12-14T12:00:00   2026-12-14T12:00Z   2026-12-14T12:00
//   (a blank may stand for the T; a date alone is its midnight)
//   @1700000000            Unix seconds, as `date -d @...` reads them; may be negative
// Refuses fractions of a second, other time zones, fields out of their range
// (a leap second too: Unix time has none) and instants outside
// kFirstInstant..kLastInstant.
ParsedSeconds parse_instant(std::string_view text);

// Reads a step: a whole number of seconds, optionally followed by one unit
// s, m, h or d (30s, 10m, 1h, 1d); at least 1 s, at most 1 000 000 days.
ParsedSeconds parse_step(std::string_view text);

// Longest text format_instant writes: "-292277022657-01-27T08:29:52Z".
inline constexpr std::size_t kInstantTextCapacity = 32;

// Writes an instant as "2026-12-14T12:00:00Z" (four-digit year inside
// 0000..9999; any 64-bit value gives a text) at buffer, which has room for
// kInstantTextCapacity characters. Returns the number written (no NUL).
std::size_t format_instant(std::int64_t unix_seconds, char* buffer);

std::string instant_text(std::int64_t unix_seconds);

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back (the civil-calendar algorithms of H. Hinnant, exact for all 64-bit
// day counts used here).
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day);
void civil_from_days(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day);

}  // namespace sgp4ecef::batch
