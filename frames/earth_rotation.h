#pragma once
// The pieces the Earth-fixed and celestial frames share: UT1 from UTC, the
// sidereal angle, TT from UTC and the polar-motion matrix.

namespace sgp4ecef::frames {

// UT1 as a Julian date in two parts, as ERFA takes its dates.
//
// jd, jf          UTC Julian date, day part and fraction, days
// ut1_minus_utc   s
// ut1_jd, ut1_jf  written: jd and jf + ut1_minus_utc / 86400 (the fraction
//                 rounds to 2^-53 day, 1e-11 s); for a zero offset jd + jf
//                 and 0, the one double the pseudo-Earth-fixed frame turns
//                 by, so that a table of zeros gives that frame's bits
void ut1_julian_date(double jd, double jf, double ut1_minus_utc, double& ut1_jd, double& ut1_jf);

// Sidereal angle of the pseudo-Earth-fixed rotation: (g + g) pi with
// g = sidereal_time_iau2006(julian_date), the expression of
// earth_fixed_state_at.
//
// julian_date  days (UTC for pef)
// returns rad, not reduced to one turn
double sidereal_angle(double julian_date);

// The same expression at a date in two parts, the whole turns left out.
//
// day, fraction  Julian date day part (a whole number and a half) and
//                fraction of a day, days (UT1 for itrf and gcrs)
// returns rad in [0, 2 pi); sidereal_angle(day) when fraction is 0
//
// One double of the date near 2.46e6 days resolves 2^-31 day (40 us): the
// Earth turns 1.5e-9 rad in half of it, 6 cm at geostationary distance. In
// two parts the whole days and the whole turns of the Earth rotation angle
// (the day count times one turn a day) drop out exactly, and what remains
// (tens of turns) rounds to 1e-14 turn: 3 um at geostationary distance.
double sidereal_angle(double day, double fraction);

// TT as a two-part Julian date (ERFA eraUtctai, then eraTaitt: TAI-UTC from
// ERFA's table of leap seconds, TT = TAI + 32.184 s).
//
// jd, jf    UTC Julian date, day part and fraction
// tt1, tt2  written: TT Julian date in two parts, days
// returns false for a date ERFA cannot convert (before 1960)
//
// On a day that ends with a leap second ERFA spreads jf over 86401 s, so
// late that day TT runs up to 1 s early: the precession-nutation moves by
// less than 1e-11 rad in that second.
bool terrestrial_time(double jd, double jf, double& tt1, double& tt2);

// Polar-motion matrix W, TIRS to ITRS (ERFA eraPom00, with s' of eraSp00).
//
// xp, yp    pole coordinates, rad
// t1, t2    Julian date for s', days: TT in the IAU expression, but UTC
//           does as well (s' = -47 uas a century: the minute between the
//           two scales changes it by 1e-21 rad), and saves the conversion
// w         written: the matrix, or the identity
// returns false, with w the identity exactly, when xp and yp are both zero:
//         a table without polar motion has no accumulated s' either (s' is
//         the TIO's drift caused by the polar motion's Chandler and annual
//         terms, -47 uas a century), so that a table of zeros gives W = I
//         and itrf equals pef bit for bit. Real tables never have both zero
//         at once; the step to a pole a few uas off zero is below 1e-10 rad.
bool polar_motion_matrix(double xp, double yp, double t1, double t2, double w[3][3]);

}  // namespace sgp4ecef::frames
