#pragma once
// The texts of an orbit mean-elements message (OMM) turned into the numbers
// the two-line reader makes of the same values, so that a message and a
// two-line set with equal values give equal bits.
//
// Every conversion is independent of the process locale and accepts only
// plain decimal text: an optional sign, digits with at most one point, an
// optional exponent ("15.5", ".0007522", "-1.2e-05", ".9508E-4"). NaN, infinity,
// hexadecimal and blanks inside are refused. Each function returns an empty
// string on success and otherwise the reason, for a message ("is not a number").

#include <cstdint>
#include <string>
#include <string_view>

namespace sgp4ecef::element_sources {

// A decimal field (mean motion, eccentricity, angles, MEAN_MOTION_DOT): the
// correctly rounded double of the text, as the C library's strtod gives it
// and the two-line reader's scans give for the same digits.
std::string decimal_value(std::string_view text, double& value);

// B* and MEAN_MOTION_DDOT, which two-line sets write as a mantissa and a
// power of ten: the number is written as 0.d1d2... x 10^e with d1 != 0, the
// mantissa 0.d1d2... converted as a decimal, then multiplied by pow(10.0, e)
// of the theory's power function, as the two-line reader does with its
// "-12345-5" fields.
std::string exponent_form_value(std::string_view text, double& value);

// A whole number in [low, high], digits with an optional sign ("+7" and
// "0025544" allowed, "7.0" not).
std::string integer_value(std::string_view text, std::int64_t low, std::int64_t high,
                          std::int64_t& value);

// EPOCH "YYYY-MM-DDThh:mm:ss[.f...][Z]" or "YYYY-DDDThh:mm:ss[.f...][Z]"
// (day of the year), UTC.
//
// year         four digits
// day_of_year  1.0 = 1 January 00:00, from day_of_year_from_microseconds
//
// The seconds are taken to the microsecond: more than six decimals are
// rounded to the nearest microsecond (a tie to the even one), which keeps
// every epoch a two-line set can write (a multiple of 864 us) exact. An
// offset other than Z ("+01:00") is refused as another time system; a leap
// second (ss = 60) is refused, since the theory's epoch cannot carry it.
std::string epoch_value(std::string_view text, std::int32_t& year, double& day_of_year);

}  // namespace sgp4ecef::element_sources
