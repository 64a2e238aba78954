// Two-line element reader: in-place column repairs, two fixed-format scans,
// unit conversions, the epoch in three time scales, then the initialisation.

#include <chrono>
#include <cmath>
#include <cstdint>

#include "propagation/fixed_format_scanner.h"
#include "propagation/math_functions.h"
#include "propagation/propagator.h"
#include "propagation/theory_constants.h"
#include "propagation/time_scales.h"

namespace sgp4ecef {

namespace {

constexpr double kRevPerDayToRadPerMin = 229.1831180523293;        // 1440 / 2π
constexpr double kRevPerDay2ToRadPerMin2 = 330023.68999535416;     // 229.18... · 1440
constexpr double kRevPerDay3ToRadPerMin3 = 475234113.59331;        // 229.18... · 1440²

void fill_blanks(char* line, int first, int last, char with) {
    for (int p = first; p <= last; ++p) {
        if (line[p] == ' ') line[p] = with;
    }
}

// Moves a sign one column left and puts the implied decimal point in its place.
void insert_implied_point(char* line, int position) {
    if (line[position] != ' ') line[position - 1] = line[position];
    line[position] = '.';
}

// Positions are counted from 0 (column = position + 1).
void repair_lines(char* line1, char* line2) {
    fill_blanks(line1, 10, 15, '_');       // designator scans as one word
    insert_implied_point(line1, 44);       // sign and point of n''/6
    fill_blanks(line1, 7, 7, 'U');         // missing classification
    fill_blanks(line1, 9, 9, '.');         // empty designator still a word
    fill_blanks(line1, 45, 49, '0');       // mantissa digits of n''/6
    fill_blanks(line1, 51, 51, '0');       // exponent digit of n''/6
    insert_implied_point(line1, 53);       // sign and point of B*
    line2[25] = '.';                       // implied point of the eccentricity
    fill_blanks(line2, 26, 32, '0');       // eccentricity digits
    fill_blanks(line1, 62, 62, '0');       // ephemeris type
    fill_blanks(line1, 68, 68, '0');       // checksum
}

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

}  // namespace

bool read_elements(char* line1, char* line2, SatelliteRecord& r) {
    // Every scan destination starts at zero, so a field that does not scan
    // holds a defined value.
    r.error_code = 0;
    for (char& c : r.catalog_number) c = '\0';
    r.classification = '\0';
    for (char& c : r.intl_designator) c = '\0';
    r.epoch_year = 0;
    r.epoch_days = 0.0;
    r.ndot = r.nddot = r.bstar = 0.0;
    r.ephemeris_type = 0;
    r.element_number = 0;
    r.inclination = r.raan = r.eccentricity = r.arg_perigee = r.mean_anomaly = 0.0;
    r.mean_motion_kozai = 0.0;
    r.revolution_number = 0;
    std::int64_t nddot_exponent = 0;
    std::int64_t bstar_exponent = 0;

    repair_lines(line1, line2);

    // Line 1: "%2d %5s %1c %10s %2d %12lf %11lf %7lf %2d %7lf %2d %2d %6ld "
    {
        FixedFormatScanner scan(line1);
        std::int64_t line_number = 0;
        std::int64_t value = 0;
        scan.integer(2, line_number);
        scan.word(5, r.catalog_number);
        scan.skip_space();
        scan.character(r.classification);
        scan.word(10, r.intl_designator);
        if (scan.integer(2, value)) r.epoch_year = static_cast<int>(value);
        scan.real(12, r.epoch_days);
        scan.real(11, r.ndot);
        scan.real(7, r.nddot);
        scan.integer(2, nddot_exponent);
        scan.real(7, r.bstar);
        scan.integer(2, bstar_exponent);
        if (scan.integer(2, value)) r.ephemeris_type = static_cast<int>(value);
        // Element number and the checksum digit that follows it unseparated.
        if (scan.integer(6, value)) r.element_number = static_cast<std::int32_t>(value);
    }

    // Line 2: the mean motion is 10 characters wide when it has one integer
    // digit (column 53 blank), 11 when it has two, so that it never runs
    // into the revolution number that follows without a blank.
    {
        FixedFormatScanner scan(line2);
        std::int64_t line_number = 0;
        std::int64_t value = 0;
        const int mean_motion_width = line2[52] == ' ' ? 10 : 11;
        scan.integer(2, line_number);
        scan.word(5, r.catalog_number);
        scan.real(9, r.inclination);
        scan.real(9, r.raan);
        scan.real(8, r.eccentricity);
        scan.real(9, r.arg_perigee);
        scan.real(9, r.mean_anomaly);
        scan.real(mean_motion_width, r.mean_motion_kozai);
        if (scan.integer(6, value)) r.revolution_number = static_cast<std::int32_t>(value);
    }

    // Units of the theory.
    r.mean_motion_kozai = r.mean_motion_kozai / kRevPerDayToRadPerMin;
    r.nddot = r.nddot * math::pow(10.0, static_cast<double>(nddot_exponent));
    r.bstar = r.bstar * math::pow(10.0, static_cast<double>(bstar_exponent));
    r.ndot = r.ndot / kRevPerDay2ToRadPerMin2;
    r.nddot = r.nddot / kRevPerDay3ToRadPerMin3;
    r.inclination = r.inclination * kDegreesToRadians;
    r.raan = r.raan * kDegreesToRadians;
    r.arg_perigee = r.arg_perigee * kDegreesToRadians;
    r.mean_anomaly = r.mean_anomaly * kDegreesToRadians;

    // Two-digit years 57 to 99 are 1957 to 1999, 0 to 56 are 2000 to 2056.
    const int year = r.epoch_year < 57 ? r.epoch_year + 2000 : r.epoch_year + 1900;

    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    double second = 0.0;
    day_of_year_to_calendar(year, r.epoch_days, month, day, hour, minute, second);
    julian_date(year, month, day, hour, minute, second, r.epoch_jd, r.epoch_jd_fraction);
    r.epoch_unix = calendar_to_unix(year, month, day, hour, minute, truncate_to_int(second));

    return init_propagator(r.catalog_number,
                           (r.epoch_jd + r.epoch_jd_fraction) - kJulianDateOfEpochOrigin,
                           r.bstar, r.ndot, r.nddot, r.eccentricity, r.arg_perigee,
                           r.inclination, r.mean_anomaly, r.mean_motion_kozai, r.raan, r);
}

}  // namespace sgp4ecef
