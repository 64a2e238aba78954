// The integer calendar arithmetic of the Earth-fixed evaluation against the
// references it replaces: the standard library's civil calendar for the
// fields, julian_date for the Julian date, bit for bit, over every day and
// every second of the day that an evaluation accepts.

#include "earth_fixed/utc_calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>

#include "propagation/time_scales.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef {
namespace {

using sgp4ecef::testing::same_bits;

TEST(UtcCalendar, GivesTheCivilDateOfEveryDayInRange) {
    const std::int64_t first_day = -1;  // 1969-12-31
    const std::int64_t last_day = kLatestUnixTime / 86400;
    for (std::int64_t day = first_day; day <= last_day; ++day) {
        UtcCalendarTime utc{};
        // Noon keeps the first day (which starts at 12:00) inside the range.
        ASSERT_TRUE(unix_to_utc_calendar(day * 86400 + 43200, utc)) << day;
        const std::chrono::year_month_day date{
            std::chrono::sys_days{std::chrono::days{static_cast<int>(day)}}};
        ASSERT_EQ(utc.year, static_cast<int>(date.year())) << day;
        ASSERT_EQ(utc.month, static_cast<int>(static_cast<unsigned>(date.month()))) << day;
        ASSERT_EQ(utc.day, static_cast<int>(static_cast<unsigned>(date.day()))) << day;
        ASSERT_EQ(utc.hour, 12) << day;
    }
}

TEST(UtcCalendar, GivesTheTimeOfDayOfEverySecond) {
    for (std::int64_t second = 0; second < 86400; ++second) {
        UtcCalendarTime utc{};
        ASSERT_TRUE(unix_to_utc_calendar(1710460800 + second, utc));  // 2024-03-15
        EXPECT_EQ(utc.hour * 3600 + utc.minute * 60 + utc.second, second);
        ASSERT_TRUE(unix_to_utc_calendar(-43200 + second / 2, utc));  // 1969-12-31 afternoon
        EXPECT_EQ(utc.hour * 3600 + utc.minute * 60 + utc.second, 43200 + second / 2);
    }
}

// The integer Julian date of an instant and julian_date's, bit for bit.
::testing::AssertionResult julian_dates_agree(std::int64_t unix_time) {
    UtcCalendarTime utc{};
    if (!unix_to_utc_calendar(unix_time, utc)) {
        return ::testing::AssertionFailure() << "no calendar fields for " << unix_time;
    }
    double jd = 0.0;
    double jf = 0.0;
    utc_julian_date(utc, jd, jf);
    double reference_jd = 0.0;
    double reference_jf = 0.0;
    julian_date(utc.year, utc.month, utc.day, utc.hour, utc.minute,
                static_cast<double>(utc.second), reference_jd, reference_jf);
    if (!same_bits(jd, reference_jd) || !same_bits(jf, reference_jf)) {
        return ::testing::AssertionFailure() << "differs at " << unix_time;
    }
    return ::testing::AssertionSuccess();
}

TEST(UtcJulianDate, GivesJulianDatesDayPartBitForBitOnEveryDayInRange) {
    for (std::int64_t day = -1; day <= kLatestUnixTime / 86400; ++day) {
        ASSERT_TRUE(julian_dates_agree(day * 86400 + 43200)) << day;
    }
}

TEST(UtcJulianDate, GivesJulianDatesFractionBitForBitOnEverySecond) {
    for (std::int64_t second = 0; second < 86400; ++second) {
        ASSERT_TRUE(julian_dates_agree(32535129600 + second)) << second;  // 3000-12-31
    }
}

TEST(UtcJulianDate, ReachesJ2000AtItsNoon) {
    UtcCalendarTime utc{};
    ASSERT_TRUE(unix_to_utc_calendar(946728000, utc));  // 2000-01-01 12:00:00
    double jd = 0.0;
    double jf = 0.0;
    utc_julian_date(utc, jd, jf);
    EXPECT_EQ(jd, 2451544.5);
    EXPECT_EQ(jf, 0.5);
    EXPECT_EQ(jd + jf, 2451545.0);
}

}  // namespace
}  // namespace sgp4ecef
