// Calendar and sidereal-time utilities.

#include "propagation/time_scales.h"

#include <cmath>

#include "propagation/theory_constants.h"

namespace sgp4ecef {

void julian_date(int year, int month, int day, int hour, int minute, double second,
                 double& jd_day, double& jd_fraction) {
    // Integer parts are formed as ints where the formula writes them so;
    // the rest in doubles, in the order written.
    const double q = std::floor((month + 9) / 12.0);
    const double r = std::floor((q + year) * 7.0 * 0.25);
    const double s = std::floor((275 * month) / 9.0);
    jd_day = (((367.0 * year - r) + s) + day) + 1721013.5;
    jd_fraction = ((minute * 60.0 + second) + hour * 3600.0) / 86400.0;
    // A fraction of exactly 1.0 (hour 24) is deliberately not carried.
    if (std::fabs(jd_fraction) > 1.0) {
        const double whole_days = std::floor(jd_fraction);
        jd_day = jd_day + whole_days;
        jd_fraction = jd_fraction - whole_days;
    }
}

namespace {
// floor() of a double as an int, defined for every input: values outside
// the int range and NaN give INT_MIN, as the x86 conversion instruction does.
int floor_to_int(double value) {
    const double f = std::floor(value);
    if (!(f >= -2147483648.0 && f <= 2147483647.0)) {
        return static_cast<int>(-2147483647 - 1);
    }
    return static_cast<int>(f);
}
}  // namespace

void day_of_year_to_calendar(int year, double days, int& month, int& day, int& hour,
                             int& minute, double& second) {
    int month_lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year % 4 == 0) {
        month_lengths[1] = 29;  // no century rule: exact for 1901 to 2099
    }
    const int whole_day = floor_to_int(days);

    int m = 1;
    int running_total = 0;
    // Compared in 64 bits so that no int day can overflow the difference.
    while (m < 12 &&
           static_cast<long long>(whole_day) - running_total > month_lengths[m - 1]) {
        running_total += month_lengths[m - 1];
        ++m;
    }
    month = m;
    day = static_cast<int>(static_cast<long long>(whole_day) - running_total);

    double t = (days - whole_day) * 24.0;
    hour = floor_to_int(t);
    t = (t - hour) * 60.0;
    minute = floor_to_int(t);
    second = (t - minute) * 60.0;
}

double sidereal_time_iau82(double jd) {
    // Julian centuries from J2000.0.
    const double t = (jd - kJulianDateJ2000) / kDaysPerJulianCentury;
    // Seconds of time; 3164400184.812866 is one turn a day per Julian century
    // (876600 h · 3600 s) plus the IAU 1982 rate 8640184.812866 s.
    double theta = (((t * 0.093104) * t - ((t * 0.0000062) * t) * t) + t * 3164400184.812866) +
                   67310.54841;
    // Seconds of time to degrees (1 s = 1/240°), then to radians.
    theta = theta * kDegreesToRadians / 240.0;
    theta = std::fmod(theta, kTwoPi);
    if (theta < 0.0) {
        theta += kTwoPi;
    }
    return theta;
}

}  // namespace sgp4ecef
