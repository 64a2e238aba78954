// Unix seconds to UTC calendar fields.

#include "earth_fixed/utc_calendar.h"

#include <chrono>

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
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{static_cast<int>(days)}}};
    utc.year = static_cast<int>(date.year());
    utc.month = static_cast<int>(static_cast<unsigned>(date.month()));
    utc.day = static_cast<int>(static_cast<unsigned>(date.day()));
    utc.hour = static_cast<int>(second_of_day / 3600);
    utc.minute = static_cast<int>(second_of_day % 3600 / 60);
    utc.second = static_cast<int>(second_of_day % 60);
    return true;
}

}  // namespace sgp4ecef
