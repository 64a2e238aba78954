#pragma once
// Small helpers of the Earth orientation readers: lines, fields, numbers and
// calendar dates. Locale-independent (std::from_chars).

#include <cstdint>
#include <string>
#include <string_view>

namespace sgp4ecef::frames::text {

// Splits off the next line of `text` at `pos` (LF or CRLF; the last line may
// lack its end). Returns false at the end of the text.
bool next_line(std::string_view text, std::size_t& pos, std::string_view& line);

// Columns first..last (1-based, inclusive) of a line; the part that lies
// past the line's end is missing (a short line has blank trailing fields).
std::string_view columns(std::string_view line, std::size_t first, std::size_t last);

// The field without its leading and trailing blanks.
std::string_view trim(std::string_view field);

// The whole field, blanks trimmed, as a decimal number ("-0.0262", "1.5e-3").
// Returns false for an empty field, trailing characters or a non-finite value.
bool parse_double(std::string_view field, double& value);

// The whole field, blanks trimmed, as a decimal integer.
bool parse_int(std::string_view field, std::int64_t& value);

// Modified Julian Date of a Gregorian calendar date (0h), by integer
// arithmetic; valid for every date of the proleptic Gregorian calendar.
std::int64_t modified_julian_date(std::int64_t year, int month, int day);

// The field as the messages quote it: "\"abc\"", or "blank".
std::string quoted(std::string_view field);

}  // namespace sgp4ecef::frames::text
