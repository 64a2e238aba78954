// Locale-independent conversions of message texts to the two-line reader's
// doubles.

#include "element_sources/omm_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "propagation/math_functions.h"
#include "propagation/mean_elements.h"
#include "text/conversion_compat.h"

namespace sgp4ecef::element_sources {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The parts of plain decimal text: sign, the digits before and after the
// point, the decimal exponent. False when the text is anything else.
struct DecimalParts {
    bool negative = false;
    std::string_view whole;     // digits before the point
    std::string_view fraction;  // digits after it
    std::int64_t exponent = 0;  // of the "e" part, clamped to +-1 000 000
};

// Exponents beyond this give zero or overflow alike; clamping keeps the
// arithmetic below in range.
constexpr std::int64_t kExponentClamp = 1000000;

bool split_decimal(std::string_view text, DecimalParts& parts) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    const std::size_t whole_start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    parts.whole = text.substr(whole_start, i - whole_start);
    if (i < text.size() && text[i] == '.') {
        ++i;
        const std::size_t fraction_start = i;
        while (i < text.size() && is_digit(text[i])) ++i;
        parts.fraction = text.substr(fraction_start, i - fraction_start);
    }
    if (parts.whole.empty() && parts.fraction.empty()) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative_exponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative_exponent = text[i] == '-';
            ++i;
        }
        const std::size_t exponent_start = i;
        std::int64_t exponent = 0;
        while (i < text.size() && is_digit(text[i])) {
            if (exponent < kExponentClamp) exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (i == exponent_start) return false;
        parts.exponent = negative_exponent ? -exponent : exponent;
    }
    return i == text.size();
}

std::string not_a_number(std::string_view text) {
    if (text.empty()) return "is empty";
    // Say it plainly for the texts some writers use for missing values.
    std::string lower;
    for (const char c : text.substr(0, 10)) {
        lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    if (lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos) {
        return "is not a finite number";
    }
    return "is not a number";
}

// The correctly rounded double of text that split_decimal accepted, without
// its sign (from_chars takes no '+').
std::string convert(std::string_view text, double& value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    bool negative = false;
    if (first < last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    double parsed = 0.0;
    const std::from_chars_result result =
        compat::from_chars(first, last, parsed, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow to zero is what strtod gives too; overflow is no element.
        DecimalParts parts;
        split_decimal(text, parts);
        if (parts.exponent > 0) return "is out of range";
        parsed = 0.0;
    } else if (result.ec != std::errc{} || result.ptr != last) {
        return "is not a number";
    }
    value = negative ? -parsed : parsed;
    return {};
}

// math::pow(10.0, power), the powers that element sets write worked out
// once: the same bits as the call, without its cost on every field.
double power_of_ten(std::int64_t power) {
    constexpr std::int64_t kLowest = -40;
    constexpr std::int64_t kHighest = 40;
    if (power < kLowest || power > kHighest) return math::pow(10.0, static_cast<double>(power));
    static const std::array<double, kHighest - kLowest + 1> kPowers = [] {
        std::array<double, kHighest - kLowest + 1> powers{};
        for (std::size_t k = 0; k < powers.size(); ++k) {
            powers[k] = math::pow(10.0, static_cast<double>(static_cast<std::int64_t>(k) + kLowest));
        }
        return powers;
    }();
    return kPowers[static_cast<std::size_t>(power - kLowest)];
}

}  // namespace

std::string decimal_value(std::string_view text, double& value) {
    DecimalParts parts;
    if (!split_decimal(text, parts)) return not_a_number(text);
    return convert(text, value);
}

std::string exponent_form_value(std::string_view text, double& value) {
    DecimalParts parts;
    if (!split_decimal(text, parts)) return not_a_number(text);
    // The significant digits (from the first that is not 0), and the power
    // of ten of the first one.
    std::string_view whole = parts.whole;
    std::string_view fraction = parts.fraction;
    while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
    if (whole.empty()) {
        while (!fraction.empty() && fraction.front() == '0') fraction.remove_prefix(1);
    }
    if (whole.empty() && fraction.empty()) {
        value = parts.negative ? -0.0 : 0.0;
        return {};
    }
    // value = digits x 10^(exponent - fraction digits)
    //       = 0.d1d2... x 10^(exponent - fraction digits + significant digits)
    const std::int64_t significant = static_cast<std::int64_t>(whole.size() + fraction.size());
    const std::int64_t power =
        parts.exponent - static_cast<std::int64_t>(parts.fraction.size()) + significant;
    // The mantissa's text, on the stack when it fits (it mostly does).
    std::string long_mantissa;
    char short_mantissa[64];
    const std::size_t length = (parts.negative ? 3 : 2) + whole.size() + fraction.size();
    if (length > sizeof short_mantissa) long_mantissa.resize(length);
    char* const text_start = length > sizeof short_mantissa ? long_mantissa.data() : short_mantissa;
    char* out = text_start;
    if (parts.negative) *out++ = '-';
    *out++ = '0';
    *out++ = '.';
    out = std::copy(whole.begin(), whole.end(), out);
    std::copy(fraction.begin(), fraction.end(), out);
    double m = 0.0;
    const std::string wrong = convert(std::string_view(text_start, length), m);
    if (!wrong.empty()) return wrong;
    value = m * power_of_ten(power);
    if (!std::isfinite(value)) return "is out of range";
    return {};
}

std::string integer_value(std::string_view text, std::int64_t low, std::int64_t high,
                          std::int64_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return not_a_number(text);
    std::int64_t magnitude = 0;
    bool too_large = false;
    for (; i < text.size(); ++i) {
        if (!is_digit(text[i])) {
            DecimalParts parts;
            return split_decimal(text, parts) ? "is not a whole number" : not_a_number(text);
        }
        if (magnitude > 100000000000000LL) {
            too_large = true;
        } else {
            magnitude = magnitude * 10 + (text[i] - '0');
        }
    }
    const std::int64_t signed_value = negative ? -magnitude : magnitude;
    if (too_large || signed_value < low || signed_value > high) {
        return "is outside " + std::to_string(low) + " .. " + std::to_string(high);
    }
    value = signed_value;
    return {};
}

namespace {

// Reads exactly `count` digits at text[at...] into value.
bool fixed_digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const char c = text[at + k];
        if (!is_digit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_year(int year) { return is_leap(year) ? 366 : 365; }

int day_of_year_of(int year, int month, int day) {
    static constexpr int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return kBefore[month - 1] + day + (month > 2 && is_leap(year) ? 1 : 0);
}

int days_in_month(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays[month - 1] + (month == 2 && is_leap(year) ? 1 : 0);
}

}  // namespace

std::string epoch_value(std::string_view text, std::int32_t& year_out, double& day_of_year) {
    const std::string not_a_date = "is not a date";
    int year = 0;
    if (!fixed_digits(text, 0, 4, year) || text.size() < 5 || text[4] != '-') return not_a_date;
    // Calendar date "-MM-DD" or day of the year "-DDD", then 'T' (or one
    // space, as spreadsheets and data-frame libraries write the time).
    const auto time_follows = [&text](std::size_t at) {
        return at < text.size() && (text[at] == 'T' || text[at] == ' ');
    };
    int day = 0;
    std::size_t at = 5;
    int month = 0;
    int month_day = 0;
    if (time_follows(at + 3) && fixed_digits(text, at, 3, day)) {
        if (day < 1 || day > days_in_year(year)) return not_a_date;
        at += 3;
    } else {
        if (!fixed_digits(text, at, 2, month) || at + 2 >= text.size() || text[at + 2] != '-' ||
            !fixed_digits(text, at + 3, 2, month_day)) {
            return not_a_date;
        }
        if (month < 1 || month > 12 || month_day < 1 || month_day > days_in_month(year, month)) {
            return not_a_date;
        }
        day = day_of_year_of(year, month, month_day);
        at += 5;
    }
    if (year < 1900) return "is before 1900";
    // The time of day: "Thh:mm:ss" (or " hh:mm:ss"), or just the date (midnight).
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t microseconds = 0;
    if (time_follows(at)) {
        if (!fixed_digits(text, at + 1, 2, hour) || at + 3 >= text.size() || text[at + 3] != ':' ||
            !fixed_digits(text, at + 4, 2, minute) || at + 6 >= text.size() ||
            text[at + 6] != ':' || !fixed_digits(text, at + 7, 2, second)) {
            return not_a_date;
        }
        if (hour > 23 || minute > 59) return not_a_date;
        if (second == 60) return "is a leap second, which an element epoch cannot be";
        if (second > 59) return not_a_date;
        at += 9;
        if (at < text.size() && text[at] == '.') {
            ++at;
            const std::size_t first = at;
            while (at < text.size() && is_digit(text[at])) ++at;
            if (at == first) return not_a_date;
            const std::string_view decimals = text.substr(first, at - first);
            // The first six decimals are microseconds; the rest round them,
            // to the nearest microsecond and a tie to the even one.
            for (std::size_t k = 0; k < 6; ++k) {
                microseconds = microseconds * 10 + (k < decimals.size() ? decimals[k] - '0' : 0);
            }
            if (decimals.size() > 6) {
                const std::string_view rest = decimals.substr(6);
                const bool above_half =
                    rest[0] > '5' ||
                    (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string_view::npos);
                const bool tie = rest[0] == '5' && !above_half;
                if (above_half || (tie && microseconds % 2 == 1)) ++microseconds;
            }
        }
    }
    if (at < text.size()) {
        const std::string_view zone = text.substr(at);
        if (zone != "Z" && zone != "z") {
            if (zone[0] == '+' || zone[0] == '-') return "is not UTC (it has a time zone offset)";
            return not_a_date;
        }
    }
    microseconds += ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000000LL;
    // Rounding up the last microsecond of a day reaches the next day.
    if (microseconds == 86400000000LL) {
        microseconds = 0;
        if (++day > days_in_year(year)) {
            day = 1;
            ++year;
        }
    }
    year_out = year;
    day_of_year = day_of_year_from_microseconds(day, microseconds);
    return {};
}

}  // namespace sgp4ecef::element_sources
