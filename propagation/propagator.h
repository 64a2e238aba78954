#pragma once
// SGP4/SDP4 orbit propagation: the element reader, the initialisation and the
// propagation step (Spacetrack Report No. 3, as revised in "Revisiting
// Spacetrack Report #3", AIAA 2006-6753), WGS-84 constants, operation mode 'a'.

#include <cstddef>

#include "propagation/mean_elements.h"
#include "propagation/satellite_record.h"

namespace sgp4ecef {

// Characters of one element line in the fixed-column format, without a line
// terminator.
inline constexpr std::size_t kElementLineLength = 69;

// The WGS-84 gravity constants that every initialisation stores.
GravityConstants wgs84_gravity();

// Reads one two-line element set into a record and initialises it.
//
// line1, line2  the caller's writable, NUL-terminated lines of at least 69
//               characters; a few columns are repaired in place and stay so
// record        filled completely; need not be cleared beforehand
// returns true always; whether the elements propagate shows in error_code
//
// The lines are repaired so that fixed-format scans can read them; the scans
// do not depend on the process locale.
bool read_elements(char* line1, char* line2, SatelliteRecord& record);

// Reads one two-line element set into mean elements: the values read_elements
// initialises its record from (initialise_from_mean_elements of them gives
// the same bits), with the catalogue number decoded (digits or Alpha-5), the
// designator as written (blanks trimmed) and no name.
//
// line1, line2  as for read_elements: repaired in place
void read_mean_elements(char* line1, char* line2, MeanElements& elements);

// Initialises a record from mean elements at epoch and propagates it once to
// the epoch, leaving that propagation's error code in the record.
//
// catalog_number     text, at most 5 characters are copied
// epoch              days since 1949 December 31 00:00 UT (JD - 2433281.5)
// bstar              1/Earth radii
// ndot, nddot        rad/min^2, rad/min^3 (stored only)
// eccentricity       -
// arg_perigee, inclination, mean_anomaly, raan   rad
// mean_motion_kozai  rad/min
// returns true always
bool init_propagator(const char* catalog_number, double epoch, double bstar, double ndot,
                     double nddot, double eccentricity, double arg_perigee, double inclination,
                     double mean_anomaly, double mean_motion_kozai, double raan,
                     SatelliteRecord& record);

// Evaluates the record at a time from the element epoch.
//
// minutes   minutes since the element epoch, negative before it
// position  km, true-equator mean-equinox inertial frame
// velocity  km/s, same frame
// returns true when the state is valid; otherwise the record's error_code
// holds the PropagationError that says why (propagation/satellite_record.h).
// position and velocity are written whenever the step reaches them, also
// for a decayed orbit.
bool propagate(SatelliteRecord& record, double minutes, Vector3& position, Vector3& velocity);

}  // namespace sgp4ecef
