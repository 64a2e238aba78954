/*
 * Checks the time conversions against fixed reference values: julian_date must give a day part
 * ending in .5 plus a separate fraction of the day, day_of_year_to_calendar must split a
 * fractional day of the year into calendar fields, and sidereal_time_iau82 must give an angle in
 * radians within one turn. The table-driven tests run every row and tag each failure with the
 * row's text.
 */
#include "propagation/time_scales.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sgp4ecef {
namespace {

struct JulianCase {
    int y, mo, d, h, mi;
    double s;
    double day_part, fraction;
    const char* shows;
};
// Hour 25 is 90000 s, or 1.0417 days, so one day carries into the day part and 0.0417 stays in the
// fraction. Hour 24 leaves a fraction of exactly 1.0 with no carry. EXPECT_EQ asks for exact
// equality, so each fraction is written as the same arithmetic.
const JulianCase kJulianCases[] = {
    {2000, 1, 1, 12, 0, 0.0, 2451544.5, 0.5, "J2000.0"},
    {1999, 12, 31, 0, 0, 0.0, 2451543.5, 0.0, "midnight"},
    {2000, 1, 1, 24, 0, 0.0, 2451544.5, 1.0, "hour 24 is not carried"},
    {2000, 1, 1, 25, 0, 0.0, 2451545.5, 90000.0 / 86400.0 - 1.0, "hour 25 carries one day"},
    {2000, 1, 0, 0, 0, 0.0, 2451543.5, 0.0, "day 0 is the day before"},
    {2024, 3, 15, 6, 30, 45.5, 2460384.5, (30 * 60.0 + 45.5 + 6 * 3600.0) / 86400.0,
     "time of day"},
};

TEST(JulianDate, GivesDayPartAndFractionOfReferenceDates) {
    for (const auto& c : kJulianCases) {
        double jd = 0.0;
        double jf = 0.0;
        julian_date(c.y, c.mo, c.d, c.h, c.mi, c.s, jd, jf);
        EXPECT_EQ(jd, c.day_part) << c.shows;
        EXPECT_EQ(jf, c.fraction) << c.shows;
    }
}

struct DayOfYearCase {
    int year;
    double days;
    int month, day, hour, minute;
    double second;
    const char* shows;
};
// Every year divisible by 4 counts as leap here, so day 60 of 2100 is still 29 February. Days
// outside the month's range stay in January or December instead of rolling over.
const DayOfYearCase kDayOfYearCases[] = {
    {2000, 60.5, 2, 29, 12, 0, 0.0, "leap year: 29 February"},
    {2001, 60.5, 3, 1, 12, 0, 0.0, "common year: 1 March"},
    {2000, 32.0, 2, 1, 0, 0, 0.0, "first of February"},
    {2000, 1.0, 1, 1, 0, 0, 0.0, "first day"},
    {2000, 0.25, 1, 0, 6, 0, 0.0, "day 0 stays in January"},
    {1999, 366.0, 12, 32, 0, 0, 0.0, "past the last day stays in December"},
    {2100, 60.0, 2, 29, 0, 0, 0.0, "no century rule"},
};

TEST(DayOfYearToCalendar, SplitsDayOfYearIntoCalendarFields) {
    for (const auto& c : kDayOfYearCases) {
        int month = -1, day = -1, hour = -1, minute = -1;
        double second = -1.0;
        day_of_year_to_calendar(c.year, c.days, month, day, hour, minute, second);
        EXPECT_EQ(month, c.month) << c.shows;
        EXPECT_EQ(day, c.day) << c.shows;
        EXPECT_EQ(hour, c.hour) << c.shows;
        EXPECT_EQ(minute, c.minute) << c.shows;
        EXPECT_EQ(second, c.second) << c.shows;
    }
}

TEST(DayOfYearToCalendar, KeepsTheFractionOfTheSecond) {
    int month, day, hour, minute;
    double second;
    // 0.5 s after 10:20:30 on day 100 of 2024 (9 April).
    const double days = 100.0 + (10 * 3600 + 20 * 60 + 30.5) / 86400.0;
    day_of_year_to_calendar(2024, days, month, day, hour, minute, second);
    EXPECT_EQ(month, 4);
    EXPECT_EQ(day, 9);
    EXPECT_EQ(hour, 10);
    EXPECT_EQ(minute, 20);
    // The second is recovered from a fraction of a day held in a double, so only near equality is
    // asked.
    EXPECT_NEAR(second, 30.5, 1e-5);
}

// Only the month is checked, because NaN and huge day counts give no meaningful date.
TEST(DayOfYearToCalendar, IsDefinedForAbsurdDays) {
    // A corrupted epoch field must not make the conversion undefined.
    for (double days : {std::nan(""), 1e300, -1e300, 3e9, -3e9}) {
        int month, day, hour, minute;
        double second;
        day_of_year_to_calendar(2024, days, month, day, hour, minute, second);
        EXPECT_GE(month, 1);
        EXPECT_LE(month, 12);
    }
}

TEST(SiderealTimeIau82, MatchesTheAngleAtJ2000) {
    EXPECT_EQ(sidereal_time_iau82(2451545.0), 4.894961212823059);
}

TEST(SiderealTimeIau82, StaysWithinOneTurn) {
    // The range 2415020 to 2488070 spans 200 Julian years. The step is a non-integer, so the
    // samples fall at many different times of day.
    for (double jd = 2415020.0; jd < 2488070.0; jd += 987.654321) {
        const double theta = sidereal_time_iau82(jd);
        EXPECT_GE(theta, 0.0);
        EXPECT_LT(theta, 6.283185307179586);
    }
}

TEST(SiderealTimeIau82, AdvancesOneTurnPerSiderealDay) {
    // 1 solar day = 1.0027379 sidereal turns: the angle gains ~0.9856°.
    const double a = sidereal_time_iau82(2460000.5);
    const double b = sidereal_time_iau82(2460001.5);
    // remainder removes whole turns, leaving the angle gained over one solar day: 0.0172027914
    // rad, or about 0.9856°.
    EXPECT_NEAR(std::remainder(b - a, 6.283185307179586), 0.0172027914, 1e-8);
}

}  // namespace
}  // namespace sgp4ecef
