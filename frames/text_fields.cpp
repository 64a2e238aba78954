// Lines, fields, numbers and dates for the Earth orientation readers.

#include "frames/text_fields.h"

#include "earth_fixed/utc_calendar.h"
#include "text/conversion_compat.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace sgp4ecef::frames::text {

// At the end of the text this returns false and leaves `line` untouched. A text ending in a line
// feed yields no empty last line, since `pos` lands on its size: "a\r\nb\n" gives "a", then "b",
// then false.
bool next_line(std::string_view text, std::size_t& pos, std::string_view& line) {
    if (pos >= text.size()) {
        return false;
    }
    const std::size_t end = text.find('\n', pos);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    line = text.substr(pos, stop - pos);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    pos = end == std::string_view::npos ? text.size() : end + 1;
    return true;
}

// For "abcdef", columns 3..5 give "cde"; substr shortens the count, so on "abcd" they give "cd",
// and a first column past the end gives an empty field.
std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
    if (first > line.size()) {
        return {};
    }
    const std::size_t count = last - first + 1;
    return line.substr(first - 1, count);
}

// Only blanks and tabs count; a field of nothing else comes back empty.
std::string_view trim(std::string_view field) {
    const std::size_t begin = field.find_first_not_of(" \t");
    if (begin == std::string_view::npos) {
        return {};
    }
    const std::size_t end = field.find_last_not_of(" \t");
    return field.substr(begin, end - begin + 1);
}

bool parse_double(std::string_view field, double& value) {
    field = trim(field);
    if (field.empty()) {
        return false;
    }
    // from_chars takes no leading '+'; the files write none, but accept it.
    if (field.front() == '+') {
        field.remove_prefix(1);
    }
    double parsed = 0.0;
    const auto [end, ec] = compat::from_chars(field.data(), field.data() + field.size(), parsed);
    // The whole field must be consumed, so "1.5x" fails, and a range error or a parsed infinity or
    // NaN is refused; `value` changes only on success.
    if (ec != std::errc{} || end != field.data() + field.size() || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

// No '+' is stripped here, so "+5" fails; a value outside int64 gives a range error and leaves
// `value` as it was.
bool parse_int(std::string_view field, std::int64_t& value) {
    field = trim(field);
    if (field.empty()) {
        return false;
    }
    std::int64_t parsed = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), parsed);
    if (ec != std::errc{} || end != field.data() + field.size()) {
        return false;
    }
    value = parsed;
    return true;
}

std::int64_t modified_julian_date(std::int64_t year, int month, int day) {
    // MJD 40587 is 1970-01-01, day 0 of the civil calendar's count.
    return days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + 40587;
}

std::string quoted(std::string_view field) {
    const std::string_view t = trim(field);
    if (t.empty()) {
        return "blank";
    }
    // The file's bytes as they are, but a message stays printable text on
    // one line: other bytes are shown as '?'.
    std::string shown(t);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        // DEL and every byte of 0x80 or above count, so each byte of a multibyte UTF-8 character
        // becomes its own '?'.
        if (byte < 0x20 || byte >= 0x7f) c = '?';
    }
    return "\"" + shown + "\"";
}

}  // namespace sgp4ecef::frames::text
