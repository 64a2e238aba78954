// Unix seconds to UTC calendar fields.

#include "earth_fixed/utc_calendar.h"

namespace sgp4ecef {

bool unix_to_utc_calendar(std::int64_t unix_time, UtcCalendarTime& utc) {
    if (unix_time < kEarliestUnixTime || unix_time > kLatestUnixTime) {
        return false;
    }
    // Floored division: instants before 1970 belong to the earlier day.
    std::int64_t days = unix_time / 86400;
    std::int64_t second_of_day = unix_time % 86400;
    if (second_of_day < 0) {
        second_of_day += 86400;
        days -= 1;
    }
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civil_from_days(days, year, month, day);
    utc.year = static_cast<int>(year);
    utc.month = static_cast<int>(month);
    utc.day = static_cast<int>(day);
    utc.hour = static_cast<int>(second_of_day / 3600);
    utc.minute = static_cast<int>(second_of_day % 3600 / 60);
    utc.second = static_cast<int>(second_of_day % 60);
    return true;
}

std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);  // [0, 399]
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

void civil_from_days(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
    days += 719468;  // days from 0000-03-01
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto day_of_era = static_cast<unsigned>(days - era * 146097);  // [0, 146096]
    const unsigned year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const unsigned day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);  // from 1 March
    const unsigned shifted_month = (5 * day_of_year + 2) / 153;  // March = 0
    day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
    month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    year = static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2 ? 1 : 0);
}

void utc_julian_date(const UtcCalendarTime& utc, double& jd_day, double& jd_fraction) {
    // julian_date's formula with each whole-number step taken in integers:
    // floor((month + 9) / 12.0), floor((q + year) * 7.0 * 0.25) and
    // floor((275 * month) / 9.0) are quotients of non-negative whole numbers,
    // and every partial sum of the day part is a whole number far below 2^53,
    // exact as a double; so the same doubles come out. The fraction keeps its
    // one division of the (exact) second of the day.
    const int q = (utc.month + 9) / 12;
    const int r = (utc.year + q) * 7 / 4;
    const int s = 275 * utc.month / 9;
    jd_day = static_cast<double>(367 * utc.year - r + s + utc.day) + 1721013.5;
    jd_fraction = static_cast<double>(utc.minute * 60 + utc.second + utc.hour * 3600) / 86400.0;
}

}  // namespace sgp4ecef
