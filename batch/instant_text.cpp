/*
 * Parses instants given as ISO 8601 UTC calendar text or as '@' and Unix seconds, parses step
 * lengths, and formats Unix seconds back into calendar text. Both directions rest on the
 * civil-calendar conversions, which count days from 1970-01-01. Each parser returns a
 * ParsedSeconds made by refused or accepted. It checks the shape of the text first, then the field
 * ranges, then the span kFirstInstant..kLastInstant.
 */
#include "batch/instant_text.h"

#include <charconv>
#include <limits>

namespace sgp4ecef::batch {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// The upper bound of a step in days; parse_step compares against it in seconds.
constexpr std::int64_t kLongestStepDays = 1000000;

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
    if (text.size() < at + width) {
        return false;
    }
    value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (!is_digit(text[i])) {
            return false;
        }
        // Example: "07" gives 0, then 7; widths of 2 and 4 are used, so the value stays small.
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return true;
}

bool is_leap_year(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned days_in_month(std::int64_t year, unsigned month) {
    static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1..12, since kDays[month - 1] is read; parse_instant checks the month before
    // calling this.
    return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

std::string range_error() {
    return "outside the instants that can be evaluated, " + instant_text(kFirstInstant) +
           " .. " + instant_text(kLastInstant);
}

ParsedSeconds parse_unix_form(std::string_view digits) {
    std::int64_t value = 0;
    const char* const first = digits.data();
    const char* const last = digits.data() + digits.size();
    const char* start = first;
    // A leading '+' is skipped, so "@+1700000000" reads as "@1700000000".
    if (start != last && *start == '+') {
        ++start;  // from_chars takes '-' only
    }
    const auto [end, ec] = std::from_chars(start, last, value);
    if (ec == std::errc::result_out_of_range) {
        return refused(range_error());
    }
    if (ec != std::errc{} || start == last) {
        return refused("expected Unix seconds after '@', such as @1700000000");
    }
    if (end != last) {
        if (*end == '.' || *end == ',') {
            return refused("fractions of a second are not accepted (the theory is evaluated at whole seconds)");
        }
        return refused("expected only digits after '@'");
    }
    if (value < kFirstInstant || value > kLastInstant) {
        return refused(range_error());
    }
    return accepted(value);
}

}  // namespace

std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, so the leap day falls last, and January and February belong to
    // the year before.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);                  // [0, 399]
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // Example: 1970-03-01 gives era 4, year of era 370, day of era 135139, and 4 * 146097 + 135139
    // - 719468 = 59.
    return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

void civil_from_days(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
    // Moves day 0 to 0000-03-01, the start of an era, and splits off eras of 146097 days with
    // floor division, so negative counts work.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto day_of_era = static_cast<unsigned>(days - era * 146097);  // [0, 146096]
    const unsigned year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const unsigned shifted_month = (5 * day_of_year + 2) / 153;  // March = 0
    day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
    month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    year = static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2 ? 1 : 0);
}

ParsedSeconds parse_instant(std::string_view text) {
    if (text.empty()) {
        return refused("empty instant; expected e.g. 2026-12-14T12:00:00Z or @1700000000");
    }
    if (text.front() == '@') {
        return parse_unix_form(text.substr(1));
    }

    // YYYY-MM-DD
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // The short-circuit order matters: four digits must exist before the size check, and a size of
    // at least 10 must hold before text[4] and text[7] are read.
    if (!read_fixed_digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' ||
        !read_fixed_digits(text, 5, 2, month) || text[7] != '-' ||
        !read_fixed_digits(text, 8, 2, day)) {
        return refused("expected an ISO 8601 UTC time such as 2026-12-14T12:00:00Z, or @ and Unix seconds");
    }
    if (month < 1 || month > 12) {
        return refused("month " + std::to_string(month) + " is not 1 to 12");
    }
    // Days are checked against the month's true length, so 2026-02-29 is refused but 2024-02-29 is
    // accepted.
    if (day < 1 || day > days_in_month(year, month)) {
        return refused("day " + std::to_string(day) + " is not in the month");
    }

    // Thh:mm[:ss][Z]
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    std::size_t at = 10;
    if (at < text.size()) {
        // text.size() < at + 4 guards the read of the colon at text[at + 3]; the digit reads check
        // their own bounds.
        if ((text[at] != 'T' && text[at] != ' ') || !read_fixed_digits(text, at + 1, 2, hour) ||
            text.size() < at + 4 || text[at + 3] != ':' ||
            !read_fixed_digits(text, at + 4, 2, minute)) {
            return refused("expected the time of day as THH:MM or THH:MM:SS after the date");
        }
        at += 6;
        if (at < text.size() && text[at] == ':') {
            if (!read_fixed_digits(text, at + 1, 2, second)) {
                return refused("expected two digits of seconds after HH:MM:");
            }
            at += 3;
        }
        if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
            return refused("fractions of a second are not accepted (the theory is evaluated at whole seconds)");
        }
        if (at < text.size() && text[at] == 'Z') {
            ++at;
        }
        // Leftover text is refused before the fields are range-checked, so
        // "2026-12-14T25:00+01:00" is reported as a time zone, not as an hour.
        if (at != text.size()) {
            if (text[at] == '+' || text[at] == '-') {
                return refused("only UTC is accepted: write the time in UTC, with Z or nothing after it");
            }
            return refused("unexpected text after the time of day");
        }
        if (hour > 23) {
            return refused("hour " + std::to_string(hour) + " is not 0 to 23");
        }
        if (minute > 59) {
            return refused("minute " + std::to_string(minute) + " is not 0 to 59");
        }
        // Two digits allow values up to 99, so hour, minute and second are bounded here; a second
        // of 60 is refused.
        if (second > 59) {
            return refused("second " + std::to_string(second) +
                           " is not 0 to 59 (Unix time has no leap seconds)");
        }
    }

    // Years are at most 9999, so this sum stays far inside 64 bits. The span check that follows
    // also refuses years such as 0000.
    const std::int64_t seconds = days_from_civil(year, month, day) * kSecondsPerDay +
                                 std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
    if (seconds < kFirstInstant || seconds > kLastInstant) {
        return refused(range_error());
    }
    return accepted(seconds);
}

ParsedSeconds parse_step(std::string_view text) {
    std::int64_t value = 0;
    const char* const last = text.data() + text.size();
    // from_chars takes a leading '-', so negative steps parse here and are refused by the value <
    // 1 check. A leading '+' is not taken and gives the format message.
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    if (ec == std::errc::result_out_of_range) {
        return refused("step too long (at most 1000000 days)");
    }
    if (ec != std::errc{}) {
        return refused("expected a whole number of seconds, or a number and s, m, h or d (30s, 10m, 1h, 1d)");
    }
    std::int64_t unit = 1;
    const std::string_view rest(end, static_cast<std::size_t>(last - end));
    if (!rest.empty() && (rest.front() == '.' || rest.front() == ',')) {
        return refused("fractions of a second are not accepted (the theory is evaluated at whole seconds)");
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
    // Comparing against the limit divided by the unit avoids overflowing value * unit. With d the
    // limit is 1000000, and "90m" passes as 5400 s.
    if (value > kLongestStepDays * kSecondsPerDay / unit) {
        return refused("step too long (at most 1000000 days)");
    }
    return accepted(value * unit);
}

std::size_t format_instant(std::int64_t unix_seconds, char* buffer) {
    // Floor division, so that instants before 1970 fall on the right day.
    std::int64_t days = unix_seconds / kSecondsPerDay;
    // Division truncates toward zero, so a negative remainder is moved into the day before. For
    // example, -1 s gives day -1 and 86399 s, which is 1969-12-31T23:59:59Z.
    std::int64_t of_day = unix_seconds % kSecondsPerDay;
    if (of_day < 0) {
        of_day += kSecondsPerDay;
        --days;
    }
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civil_from_days(days, year, month, day);

    char* cursor = buffer;
    // Years 0..9999 are zero-padded to four digits; other years are written by to_chars without
    // padding, with a '-' when negative.
    if (year >= 0 && year <= 9999) {
        for (int place = 1000; place >= 1; place /= 10) {
            *cursor++ = static_cast<char>('0' + (year / place) % 10);
        }
    } else {
        cursor = std::to_chars(cursor, buffer + kInstantTextCapacity, year).ptr;
    }
    const auto two = [&cursor](char separator, unsigned value) {
        *cursor++ = separator;
        *cursor++ = static_cast<char>('0' + value / 10);
        *cursor++ = static_cast<char>('0' + value % 10);
    };
    // of_day is in 0..86399 here, so the cast to unsigned is exact.
    const auto hms = static_cast<unsigned>(of_day);
    two('-', month);
    two('-', day);
    two('T', hms / 3600);
    two(':', hms / 60 % 60);
    two(':', hms % 60);
    *cursor++ = 'Z';
    return static_cast<std::size_t>(cursor - buffer);
}

// Formats into a stack buffer and builds the string from the returned length, as no terminator is
// written.
std::string instant_text(std::int64_t unix_seconds) {
    char buffer[kInstantTextCapacity];
    return std::string(buffer, format_instant(unix_seconds, buffer));
}

}  // namespace sgp4ecef::batch
