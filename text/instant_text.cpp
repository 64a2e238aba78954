/*
 * Reads and writes instants and step lengths as text. parse_instant takes either a fixed-position
 * ISO 8601 UTC date and time or '@' with Unix seconds, and parse_step takes a count with an
 * optional unit. Both report through ParsedSeconds, whose error is set only when ok stays false.
 * Parsing checks syntax first and field ranges after, then converts to Unix seconds and rejects
 * anything outside kEarliestUnixTime..kLatestUnixTime. The formatters go the other way and share
 * format_fraction_digits, so a fraction is always written with its trailing zeros dropped.
 */
#include "text/instant_text.h"

#include <charconv>
#include <limits>

namespace sgp4ecef {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Upper bound on a step, in days; parse_step compares against it in the chosen unit, so value *
// unit never exceeds 86 400 000 000 s.
constexpr std::int64_t kLongestStepDays = 1000000;

// Leaves ok false and seconds and nanoseconds at zero, so callers must test ok before reading the
// value.
ParsedSeconds refused(std::string error) {
    ParsedSeconds result;
    result.error = std::move(error);
    return result;
}

ParsedSeconds accepted(std::int64_t seconds) {
    ParsedSeconds result;
    result.ok = true;
    result.seconds = seconds;
    return result;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Exactly `width` digits at text[at..]; false otherwise.
bool read_fixed_digits(std::string_view text, std::size_t at, std::size_t width, unsigned& value) {
    // The length is checked first so the loop below never reads past the end of text.
    if (text.size() < at + width) {
        return false;
    }
    value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (!is_digit(text[i])) {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return true;
}

// The decimals after a '.' or ',' at text[at]: up to nine digits as
// nanoseconds. Returns the position after them, or npos with `error` set.
std::size_t read_fraction(std::string_view text, std::size_t at, std::uint32_t& nanoseconds,
                          std::string& error) {
    // end starts just past the separator at text[at]; scale is divided before each digit, so the
    // first digit counts in units of 10^8 ns: ".25" gives 2*10^8 + 5*10^7 = 250 000 000.
    std::size_t end = at + 1;
    std::uint32_t value = 0;
    std::uint32_t scale = 1000000000;
    while (end < text.size() && is_digit(text[end])) {
        // Tested before a digit is taken, so the tenth decimal (end = at + 10) is refused while
        // nine are accepted, with scale reaching 1 at the ninth.
        if (end - at > 9) {
            error = "at most nine decimals of a second (nanoseconds) are accepted";
            return std::string_view::npos;
        }
        scale /= 10;
        value += static_cast<std::uint32_t>(text[end] - '0') * scale;
        ++end;
    }
    // A lone separator, as in "12:00:00." or "@5.", is refused.
    if (end == at + 1) {
        error = "expected digits after the decimal point of the seconds";
        return std::string_view::npos;
    }
    nanoseconds = value;
    return end;
}

bool is_leap_year(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned days_in_month(std::int64_t year, unsigned month) {
    static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Needs month in 1..12, which parse_instant checks just before calling, since month indexes
    // kDays.
    return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

// Builds its message from the bounds themselves through instant_text, so the text follows the
// constants.
std::string range_error() {
    return "outside the instants that can be evaluated, " + instant_text(kEarliestUnixTime) +
           " .. " + instant_text(kLatestUnixTime);
}

ParsedSeconds parse_unix_form(std::string_view digits) {
    std::int64_t value = 0;
    const char* const first = digits.data();
    const char* const last = digits.data() + digits.size();
    const char* start = first;
    if (start != last && *start == '+') {
        ++start;  // from_chars takes '-' only
    }
    const auto [end, ec] = std::from_chars(start, last, value);
    // A digit string too long for int64 is reported as out of range rather than as bad syntax.
    if (ec == std::errc::result_out_of_range) {
        return refused(range_error());
    }
    // ec is set for "@", "@-" or "@x"; start == last also catches "@+", where nothing follows the
    // skipped sign.
    if (ec != std::errc{} || start == last) {
        return refused("expected Unix seconds after '@', such as @1700000000");
    }
    std::uint32_t nanoseconds = 0;
    if (end != last) {
        if (*end != '.' && *end != ',') {
            return refused("expected only digits after '@'");
        }
        std::string error;
        // read_fraction takes an offset into digits, so the pointer left by from_chars is turned
        // back into one; the separator sits at that offset.
        const std::size_t at = static_cast<std::size_t>(end - first);
        const std::size_t after = read_fraction(digits, at, nanoseconds, error);
        if (after == std::string_view::npos) {
            return refused(error);
        }
        // Anything after the decimals, such as "@5.2s", is refused.
        if (after != digits.size()) {
            return refused("expected only digits after '@'");
        }
    }
    // Before 1970 the fraction still counts forward from the whole second
    // written: @-1.25 is 1.25 s before 1970, i.e. -2 s plus 0.75 s.
    if (nanoseconds != 0 && (*first == '-')) {
        // The sign is taken from the text, not from value: "@-0.5" parses value as 0 and becomes
        // -1 s plus 0.5 s.
        value -= 1;
        nanoseconds = 1000000000u - nanoseconds;
    }
    // At the latest whole second any fraction would lie past the bound, so only the bound itself
    // is accepted there.
    if (value < kEarliestUnixTime || value > kLatestUnixTime ||
        (value == kLatestUnixTime && nanoseconds != 0)) {
        return refused(range_error());
    }
    ParsedSeconds result = accepted(value);
    result.nanoseconds = nanoseconds;
    return result;
}

}  // namespace

ParsedSeconds parse_instant(std::string_view text) {
    if (text.empty()) {
        return refused("empty instant; expected e.g. 2026-12-14T12:00:00Z or @1700000000");
    }
    // '@' selects the Unix form; any other text must start with the four-digit year.
    if (text.front() == '@') {
        return parse_unix_form(text.substr(1));
    }

    // YYYY-MM-DD
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // Positions are fixed: year at 0..3, month at 5..6, day at 8..9; the size test comes before
    // text[4] and text[7] are read, keeping those reads inside the text.
    if (!read_fixed_digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' ||
        !read_fixed_digits(text, 5, 2, month) || text[7] != '-' ||
        !read_fixed_digits(text, 8, 2, day)) {
        return refused("expected an ISO 8601 UTC time such as 2026-12-14T12:00:00Z, or @ and Unix seconds");
    }
    if (month < 1 || month > 12) {
        return refused("month " + std::to_string(month) + " is not 1 to 12");
    }
    // Gregorian leap rule: 1900-02-29 is refused, 2000-02-29 accepted.
    if (day < 1 || day > days_in_month(year, month)) {
        return refused("day " + std::to_string(day) + " is not in the month");
    }

    // Thh:mm[:ss][Z]
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    std::uint32_t nanoseconds = 0;
    std::size_t at = 10;
    // A date alone skips this block and keeps hour, minute and second at 0, which gives its
    // midnight.
    if (at < text.size()) {
        // The time starts at offset 10 (T or blank), with the hour at 11, ':' at 13 and the minute
        // at 14; reading the hour already proves size >= 13, and the size test covers text[13].
        if ((text[at] != 'T' && text[at] != ' ') || !read_fixed_digits(text, at + 1, 2, hour) ||
            text.size() < at + 4 || text[at + 3] != ':' ||
            !read_fixed_digits(text, at + 4, 2, minute)) {
            return refused("expected the time of day as THH:MM or THH:MM:SS after the date");
        }
        // at now points just past the minutes (16), where ":SS", a fraction, "Z" or the end may
        // follow.
        at += 6;
        bool has_seconds = false;
        if (at < text.size() && text[at] == ':') {
            if (!read_fixed_digits(text, at + 1, 2, second)) {
                return refused("expected two digits of seconds after HH:MM:");
            }
            at += 3;
            has_seconds = true;
        }
        if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
            if (!has_seconds) {
                return refused("a fraction of a second needs the seconds: THH:MM:SS.sss");
            }
            std::string error;
            at = read_fraction(text, at, nanoseconds, error);
            if (at == std::string_view::npos) {
                return refused(error);
            }
        }
        if (at < text.size() && text[at] == 'Z') {
            ++at;
        }
        // Syntax is checked in full before any field range, so "12:00+01:00" reports the time zone
        // rather than a value.
        if (at != text.size()) {
            if (text[at] == '+' || text[at] == '-') {
                return refused("only UTC is accepted: write the time in UTC, with Z or nothing after it");
            }
            return refused("unexpected text after the time of day");
        }
        // The two-digit fields can hold up to 99, so their ranges are tested here, after the
        // syntax.
        if (hour > 23) {
            return refused("hour " + std::to_string(hour) + " is not 0 to 23");
        }
        if (minute > 59) {
            return refused("minute " + std::to_string(minute) + " is not 0 to 59");
        }
        if (second > 59) {
            return refused("second " + std::to_string(second) +
                           " is not 0 to 59 (Unix time has no leap seconds)");
        }
    }

    // The day number from days_from_civil times 86 400, plus the time of day, all in 64-bit
    // arithmetic.
    const std::int64_t seconds = days_from_civil(year, month, day) * kSecondsPerDay +
                                 std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
    if (seconds < kEarliestUnixTime || seconds > kLatestUnixTime ||
        (seconds == kLatestUnixTime && nanoseconds != 0)) {
        return refused(range_error());
    }
    ParsedSeconds result = accepted(seconds);
    result.nanoseconds = nanoseconds;
    return result;
}

ParsedSeconds parse_step(std::string_view text) {
    std::int64_t value = 0;
    const char* const last = text.data() + text.size();
    // from_chars accepts a leading '-' but not '+' or blanks; "-5" passes here and is refused by
    // the test for at least 1.
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    if (ec == std::errc::result_out_of_range) {
        return refused("step too long (at most 1000000 days)");
    }
    if (ec != std::errc{}) {
        return refused("expected a whole number of seconds, or a number and s, m, h or d (30s, 10m, 1h, 1d)");
    }
    std::int64_t unit = 1;
    const std::string_view rest(end, static_cast<std::size_t>(last - end));
    // A decimal point gets its own message: "1.5h" reads 1 and stops at '.'.
    if (!rest.empty() && (rest.front() == '.' || rest.front() == ',')) {
        return refused("a step is a whole number of seconds");
    }
    if (rest == "s") {
        unit = 1;
    } else if (rest == "m") {
        unit = 60;
    } else if (rest == "h") {
        unit = 3600;
    } else if (rest == "d") {
        unit = kSecondsPerDay;
    } else if (!rest.empty()) {
        return refused("expected a whole number of seconds, or a number and s, m, h or d (30s, 10m, 1h, 1d)");
    }
    if (value < 1) {
        return refused("step must be at least 1 s");
    }
    // Compared in the given unit so that value * unit cannot overflow: for "m" the limit is 86 400
    // 000 000 / 60 = 1 440 000 000 minutes.
    if (value > kLongestStepDays * kSecondsPerDay / unit) {
        return refused("step too long (at most 1000000 days)");
    }
    return accepted(value * unit);
}

std::size_t format_fraction_digits(std::uint32_t nanoseconds, char* buffer) {
    // Zero must return early, because the loop that strips trailing zeros would never end on it.
    if (nanoseconds == 0) {
        return 0;
    }
    // Counting down from nine places keeps leading zeros: 5 000 000 ns loses six zeros, leaving 5
    // written in three places as "005".
    std::size_t count = 9;
    while (nanoseconds % 10 == 0) {
        nanoseconds /= 10;
        --count;
    }
    for (std::size_t k = count; k > 0; --k) {
        buffer[k - 1] = static_cast<char>('0' + nanoseconds % 10);
        nanoseconds /= 10;
    }
    return count;
}

std::size_t format_unix_seconds(std::int64_t unix_seconds, std::uint32_t nanoseconds,
                                char* buffer) {
    char* cursor = buffer;
    if (nanoseconds != 0 && unix_seconds < 0) {
        // -2 s plus 0.75 s is written as -1.25.
        if (unix_seconds == -1) *cursor++ = '-';
        // For -1 s plus 0.25 s the whole part unix_seconds + 1 is 0, which to_chars writes without
        // a sign; the '-' added above covers exactly that case, giving "-0.25".
        cursor = std::to_chars(cursor, buffer + 32, unix_seconds + 1).ptr;
        nanoseconds = 1000000000u - nanoseconds;
    } else {
        cursor = std::to_chars(cursor, buffer + 32, unix_seconds).ptr;
    }
    if (nanoseconds != 0) {
        *cursor++ = '.';
        cursor += format_fraction_digits(nanoseconds, cursor);
    }
    return static_cast<std::size_t>(cursor - buffer);
}

std::size_t format_instant(std::int64_t unix_seconds, char* buffer) {
    return format_instant(unix_seconds, 0, buffer);
}

std::size_t format_instant(std::int64_t unix_seconds, std::uint32_t nanoseconds, char* buffer) {
    // Floor division, so that instants before 1970 fall on the right day.
    std::int64_t days = unix_seconds / kSecondsPerDay;
    std::int64_t of_day = unix_seconds % kSecondsPerDay;
    // For -1, C++ division truncates to days 0 and of_day -1; this corrects them to days -1 and
    // of_day 86 399, giving 1969-12-31T23:59:59Z.
    if (of_day < 0) {
        of_day += kSecondsPerDay;
        --days;
    }
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civil_from_days(days, year, month, day);

    char* cursor = buffer;
    // Years 0..9999 are padded to four digits (year 5 becomes "0005"); negative or longer years go
    // through to_chars with their sign.
    if (year >= 0 && year <= 9999) {
        for (int place = 1000; place >= 1; place /= 10) {
            *cursor++ = static_cast<char>('0' + (year / place) % 10);
        }
    } else {
        cursor = std::to_chars(cursor, buffer + kInstantTextCapacity, year).ptr;
    }
    // Writes a separator and exactly two digits, so each value must be below 100: month, day, hour
    // 0..23, minute and second 0..59.
    const auto two = [&cursor](char separator, unsigned value) {
        *cursor++ = separator;
        *cursor++ = static_cast<char>('0' + value / 10);
        *cursor++ = static_cast<char>('0' + value % 10);
    };
    const auto hms = static_cast<unsigned>(of_day);
    two('-', month);
    two('-', day);
    two('T', hms / 3600);
    two(':', hms / 60 % 60);
    two(':', hms % 60);
    if (nanoseconds != 0) {
        *cursor++ = '.';
        cursor += format_fraction_digits(nanoseconds, cursor);
    }
    *cursor++ = 'Z';
    return static_cast<std::size_t>(cursor - buffer);
}

std::string instant_text(std::int64_t unix_seconds, std::uint32_t nanoseconds) {
    // Sized by kInstantTextCapacity, the room format_instant expects; the string copies only the
    // count it returns, since no NUL is written.
    char buffer[kInstantTextCapacity];
    return std::string(buffer, format_instant(unix_seconds, nanoseconds, buffer));
}

}  // namespace sgp4ecef
