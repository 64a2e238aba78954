// Two-line element reader: in-place column repairs, two fixed-format scans,
// the exponents applied, then the mean-elements initialisation (units of the
// theory, the epoch in three time scales, init_propagator).

#include <cmath>
#include <cstdint>
#include <cstring>

#include "propagation/fixed_format_scanner.h"
#include "propagation/math_functions.h"
#include "propagation/mean_elements.h"
#include "propagation/propagator.h"

namespace sgp4ecef {

namespace {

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

// The two scans into the record's identity and element fields (as scanned:
// degrees, revolutions per day, mantissas) and into mean elements (with the
// exponents applied and the catalogue number decoded).
void scan_lines(char* line1, char* line2, SatelliteRecord& r, MeanElements& e) {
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

    e = MeanElements{};
    // The designator as written, before the repairs fill its blanks.
    {
        int first = 9;
        int last = 16;
        while (first <= last && line1[first] == ' ') ++first;
        while (last >= first && line1[last] == ' ') --last;
        for (int p = first; p <= last; ++p) e.international_designator[p - first] = line1[p];
    }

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

    // The values as distributed, with the exponents applied, handed to the
    // one initialiser that every element source uses.
    e.catalog_number = catalog_number_from_text(r.catalog_number,
                                                static_cast<int>(std::strlen(r.catalog_number)));
    e.classification = r.classification;
    e.ephemeris_type = r.ephemeris_type;
    // The six-digit scans include the checksum digit that follows unseparated.
    e.element_set_number = r.element_number / 10;
    e.revolution_number = r.revolution_number / 10;
    // Two-digit years 57 to 99 are 1957 to 1999, 0 to 56 are 2000 to 2056.
    e.epoch_year = r.epoch_year < 57 ? r.epoch_year + 2000 : r.epoch_year + 1900;
    e.epoch_day_of_year = r.epoch_days;
    e.mean_motion_rev_per_day = r.mean_motion_kozai;
    e.eccentricity = r.eccentricity;
    e.inclination_deg = r.inclination;
    e.raan_deg = r.raan;
    e.arg_perigee_deg = r.arg_perigee;
    e.mean_anomaly_deg = r.mean_anomaly;
    e.bstar_per_earth_radius = r.bstar * math::pow(10.0, static_cast<double>(bstar_exponent));
    e.mean_motion_dot_rev_per_day2 = r.ndot;
    e.mean_motion_ddot_rev_per_day3 =
        r.nddot * math::pow(10.0, static_cast<double>(nddot_exponent));
}

}  // namespace

void read_mean_elements(char* line1, char* line2, MeanElements& e) {
    SatelliteRecord scanned;
    scan_lines(line1, line2, scanned, e);
}

bool read_elements(char* line1, char* line2, SatelliteRecord& r) {
    MeanElements e;
    scan_lines(line1, line2, r, e);

    // The record keeps the lines' own text of the identity fields (the
    // catalogue number as written, the two-digit year, the numbers with
    // their checksum digits) for the faces that print them.
    char catalog_text[sizeof r.catalog_number];
    std::memcpy(catalog_text, r.catalog_number, sizeof catalog_text);
    char designator[sizeof r.intl_designator];
    std::memcpy(designator, r.intl_designator, sizeof designator);
    const int two_digit_year = r.epoch_year;
    const std::int32_t element_number = r.element_number;
    const std::int32_t revolution_number = r.revolution_number;
    const char classification = r.classification;

    const bool result = initialise_from_mean_elements(e, r);

    std::memcpy(r.catalog_number, catalog_text, sizeof catalog_text);
    std::memcpy(r.intl_designator, designator, sizeof designator);
    r.epoch_year = two_digit_year;
    r.element_number = element_number;
    r.revolution_number = revolution_number;
    r.classification = classification;
    return result;
}

}  // namespace sgp4ecef
