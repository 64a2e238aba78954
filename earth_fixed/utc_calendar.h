#pragma once
// Unix seconds to UTC calendar fields, by arithmetic on the proleptic
// Gregorian calendar (no leap seconds, as Unix time has none).

#include <cstdint>

namespace sgp4ecef {

struct UtcCalendarTime {
    int year;
    int month;   // 1 to 12
    int day;     // 1 to 31
    int hour;    // 0 to 23
    int minute;  // 0 to 59
    int second;  // 0 to 59
};

// The instants that convert: 1969-12-31 12:00:00 to 3001-01-01 20:59:59 UTC.
inline constexpr std::int64_t kEarliestUnixTime = -43200;
inline constexpr std::int64_t kLatestUnixTime = 32535291599;

// unix_time  s since 1970-01-01 00:00:00 UTC
// returns false, leaving `utc` alone, outside kEarliestUnixTime..kLatestUnixTime
bool unix_to_utc_calendar(std::int64_t unix_time, UtcCalendarTime& utc);

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back: the civil-calendar algorithms of H. Hinnant, in eras of 400 years
// that start on 1 March 0000 (so that the leap day ends a year); exact for
// every day count whose year fits in 64 bits.
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day);
void civil_from_days(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day);

// Julian date of a UTC calendar time from unix_to_utc_calendar, bit for bit
// the day part and fraction that julian_date gives for the same fields, by
// integer arithmetic.
//
// utc          fields of an instant in kEarliestUnixTime..kLatestUnixTime
// jd_day       whole number + 0.5, days
// jd_fraction  fraction of the day, in [0, 1)
void utc_julian_date(const UtcCalendarTime& utc, double& jd_day, double& jd_fraction);

}  // namespace sgp4ecef
