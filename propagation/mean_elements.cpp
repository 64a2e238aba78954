// Mean elements to a ready propagator record: units of the theory, the epoch
// in its three time scales, then the initialisation.

#include "propagation/mean_elements.h"

#include <chrono>
#include <cmath>
#include <cstring>

#include "propagation/propagator.h"
#include "propagation/theory_constants.h"
#include "propagation/time_scales.h"

namespace sgp4ecef {

namespace {

constexpr double kRevPerDayToRadPerMin = 229.1831180523293;     // 1440 / 2π
constexpr double kRevPerDay2ToRadPerMin2 = 330023.68999535416;  // 229.18... · 1440
constexpr double kRevPerDay3ToRadPerMin3 = 475234113.59331;     // 229.18... · 1440²

constexpr double kMicrosecondsPerDay = 86400000000.0;

// Alpha-5 letters: A..Z without I and O, standing for 10 .. 33.
constexpr char kAlpha5Letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";

// A double as an int, defined for every input: values outside the int range
// and NaN give INT_MIN, as the x86 conversion instruction does.
int truncate_to_int(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) {
        return static_cast<int>(-2147483647 - 1);
    }
    return static_cast<int>(value);
}

// UTC calendar fields to Unix seconds. Fields outside their usual ranges
// carry into the neighbouring unit; an instant before 1970 gives -1.
std::int64_t calendar_to_unix(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const sys_days month_start =
        sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / 1};
    const std::int64_t days_since_1970 =
        static_cast<std::int64_t>(month_start.time_since_epoch().count()) +
        (static_cast<std::int64_t>(day) - 1);
    const std::int64_t seconds = days_since_1970 * 86400 + static_cast<std::int64_t>(hour) * 3600 +
                                 static_cast<std::int64_t>(minute) * 60 + second;
    return seconds < 0 ? -1 : seconds;
}

void copy_text(const char* from, char* to, std::size_t room) {
    std::size_t n = 0;
    while (n + 1 < room && from[n] != '\0') {
        to[n] = from[n];
        ++n;
    }
    std::memset(to + n, 0, room - n);
}

}  // namespace

bool initialise_from_mean_elements(const MeanElements& e, SatelliteRecord& r) {
    // Units of the theory: the same operations as the two-line reader's, so
    // that the same values give the same bits.
    const double mean_motion_kozai = e.mean_motion_rev_per_day / kRevPerDayToRadPerMin;
    const double ndot = e.mean_motion_dot_rev_per_day2 / kRevPerDay2ToRadPerMin2;
    const double nddot = e.mean_motion_ddot_rev_per_day3 / kRevPerDay3ToRadPerMin3;
    const double inclination = e.inclination_deg * kDegreesToRadians;
    const double raan = e.raan_deg * kDegreesToRadians;
    const double arg_perigee = e.arg_perigee_deg * kDegreesToRadians;
    const double mean_anomaly = e.mean_anomaly_deg * kDegreesToRadians;

    // The epoch: calendar fields from the day of the year, the Julian date the
    // evaluation measures time from, and Unix seconds (whole, truncated).
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    double second = 0.0;
    day_of_year_to_calendar(e.epoch_year, e.epoch_day_of_year, month, day, hour, minute, second);
    julian_date(e.epoch_year, month, day, hour, minute, second, r.epoch_jd, r.epoch_jd_fraction);
    r.epoch_unix =
        calendar_to_unix(e.epoch_year, month, day, hour, minute, truncate_to_int(second));
    r.epoch_days = e.epoch_day_of_year;
    r.epoch_year = e.epoch_year % 100;

    r.classification = e.classification == '\0' ? 'U' : e.classification;
    copy_text(e.international_designator, r.intl_designator, sizeof r.intl_designator);
    r.ephemeris_type = e.ephemeris_type;
    r.element_number = e.element_set_number;
    r.revolution_number = e.revolution_number;

    char catalog_text[6];
    catalog_number_to_text(e.catalog_number, catalog_text);
    return init_propagator(catalog_text, (r.epoch_jd + r.epoch_jd_fraction) - kJulianDateOfEpochOrigin,
                           e.bstar_per_earth_radius, ndot, nddot, e.eccentricity, arg_perigee,
                           inclination, mean_anomaly, mean_motion_kozai, raan, r);
}

bool epoch_is_usable(const MeanElements& e) {
    return std::fabs(e.epoch_day_of_year) <= kLargestEpochDayOfYear;  // false for NaN
}

double day_of_year_from_microseconds(std::int64_t day, std::int64_t microseconds) {
    // day · 86 400 000 000 + microseconds stays below 2^53 for any day of a
    // year, so it is exact as a double, and one division rounds once.
    const std::int64_t total = day * 86400000000LL + microseconds;
    return static_cast<double>(total) / kMicrosecondsPerDay;
}

std::int64_t catalog_number_from_text(const char* text, int length) {
    int first = 0;
    while (first < length && text[first] == ' ') ++first;
    if (first == length) return -1;
    std::int64_t value = 0;
    int position = first;
    if (position == 0 && length == 5 && text[0] >= 'A' && text[0] <= 'Z') {
        const char* letter = std::strchr(kAlpha5Letters, text[0]);
        if (letter == nullptr) return -1;  // I and O are not used
        value = 10 + (letter - kAlpha5Letters);
        position = 1;
    }
    for (; position < length; ++position) {
        const char c = text[position];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool catalog_number_to_text(std::int64_t number, char* text) {
    std::memset(text, 0, 6);
    if (number < 0 || number > 339999) return false;
    std::int64_t rest = number;
    int lead_digits = 5;
    if (number > 99999) {
        text[0] = kAlpha5Letters[number / 10000 - 10];
        rest = number % 10000;
        lead_digits = 4;
    }
    char* digits = text + (5 - lead_digits);
    for (int k = lead_digits - 1; k >= 0; --k) {
        digits[k] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    return true;
}

}  // namespace sgp4ecef
