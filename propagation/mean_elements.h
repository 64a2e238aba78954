#pragma once
// Mean elements of one satellite at its epoch, as a value: what every element
// source (two-line sets, orbit mean-elements messages, a caller's own numbers)
// produces, and the one initialiser that turns it into a ready propagator
// record.
//
// The values are in the units in which element sets are distributed, without
// the implied decimal points and exponents of the two-line format: the
// initialiser performs the conversions to the theory's units, in the same
// operations for every source, so that equal values give equal bits.

#include <cstdint>

#include "propagation/satellite_record.h"

namespace sgp4ecef {

// Longest catalogue number any source carries (nine digits).
inline constexpr std::int64_t kLargestCatalogNumber = 999999999;

// Field order is that of sgp4ecef_mean_elements in the public C header.
struct MeanElements {
    // Identity and epoch
    std::int64_t catalog_number;        // 0 .. 999 999 999; -1 when the source's is unreadable
    std::int32_t epoch_year;            // four digits, UTC
    std::int32_t ephemeris_type;        // 0 for SGP4 mean elements
    std::int32_t element_set_number;
    std::int32_t revolution_number;     // revolutions at epoch
    double epoch_day_of_year;           // 1.0 = 1 January 00:00 UTC, with the day's fraction

    // Mean elements (the theory's Kozai mean motion)
    double mean_motion_rev_per_day;
    double eccentricity;
    double inclination_deg;
    double raan_deg;                    // right ascension of the ascending node
    double arg_perigee_deg;
    double mean_anomaly_deg;

    // Drag and the mean-motion derivatives as distributed
    double bstar_per_earth_radius;         // B*, 1/Earth radii
    double mean_motion_dot_rev_per_day2;   // first derivative of the mean motion / 2
    double mean_motion_ddot_rev_per_day3;  // second derivative of the mean motion / 6

    // Texts, NUL-terminated
    char classification;                // 'U', 'C', 'S' ... ('U' when not given)
    char international_designator[16];  // "1998-067A", or the two-line "98067A"
    char name[80];                      // object name ("" when none)
};

// Turns mean elements into a propagator record: the epoch in every form the
// evaluation reads (calendar, Julian date as day part and fraction, Unix
// seconds), the elements in the theory's units, then init_propagator.
//
// elements  any values; unusable ones show in the record's error_code
// record    filled completely; need not be cleared beforehand
// returns true always, like init_propagator
//
// The identity fields of the record get the element set's: catalog_number
// the number's five-character text (Alpha-5 from 100 000 to 339 999, empty
// beyond), epoch_year the year's last two digits.
bool initialise_from_mean_elements(const MeanElements& elements, SatelliteRecord& record);

// Largest magnitude of an epoch's day of the year that is taken as a date:
// far beyond any calendar, yet small enough that every epoch conversion
// stays defined.
inline constexpr double kLargestEpochDayOfYear = 1.0e9;

// Whether the epoch's day of the year is a finite number of days that can
// be a date (|day| at most kLargestEpochDayOfYear). A set whose epoch field
// scanned as NaN, infinity or 1e300 is not usable.
bool epoch_is_usable(const MeanElements& elements);

// The day of the year of an epoch given to the microsecond, as the nearest
// double to day + microseconds / 86 400 000 000. An epoch that a two-line set
// can write (eight decimals of a day are whole multiples of 864 µs) gives the
// double the two-line reader scans from its text.
//
// day           whole day of the year, 1 = 1 January
// microseconds  of that day, 0 .. 86 399 999 999
double day_of_year_from_microseconds(std::int64_t day, std::int64_t microseconds);

// The catalogue number of the five-character field of a two-line set: digits
// (leading blanks or zeros allowed), or Alpha-5: a capital letter other than
// I and O standing for 10 .. 33, then four digits (A0000 = 100 000,
// Z9999 = 339 999). Returns -1 for anything else.
std::int64_t catalog_number_from_text(const char* text, int length);

// The five-character field for a catalogue number: digits up to 99 999,
// Alpha-5 up to 339 999; writes "" (and returns false) beyond or below 0.
//
// text  room for 6 characters, NUL-terminated on return
bool catalog_number_to_text(std::int64_t number, char* text);

}  // namespace sgp4ecef
