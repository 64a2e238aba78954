#pragma once
// Calendar and sidereal-time utilities of the propagation core. Pure functions.

namespace sgp4ecef {

// Julian date of a calendar date and time of day, as day part and fraction.
//
// year, month, day, hour, minute   calendar fields (not limited to their ranges)
// second                           s
// jd_day                           whole number + 0.5 (midnight UT), days
// jd_fraction                      fraction of a day
//
// Valid for the Gregorian calendar from 1900-03-01 to 2100-02-28 (no century
// rule). A fraction above 1 is carried into the day part; exactly 1 is not.
void julian_date(int year, int month, int day, int hour, int minute, double second,
                 double& jd_day, double& jd_fraction);

// Month, day and time of day from a year and a fractional day of the year.
//
// year   four digits
// days   day of the year with its fraction, 1.0 being 00:00 on 1 January
// second s, with its fraction
//
// February has 29 days in every year divisible by 4. A day past the last day
// of the year stays in December; day 0 gives month 1, day 0.
void day_of_year_to_calendar(int year, double days, int& month, int& day, int& hour,
                             int& minute, double& second);

// Greenwich mean sidereal angle by the IAU 1982 expression.
//
// jd   Julian date, UT1 taken as UT (days)
// returns the angle in radians, in [0, 2π)
//
// The polynomial gives seconds of time; 1 s of time is 1/240 of a degree.
// References: Aoki et al., Astron. Astrophys. 105, 359 (1982).
double sidereal_time_iau82(double jd);

}  // namespace sgp4ecef
