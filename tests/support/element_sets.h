#pragma once
// The element sets of the tests, benchmarks and fuzz seeds, and the helpers
// that hand their lines to the code under test.
//
// Every set is made up for this project (no real satellite), in the fixed
// columns of the two-line format: 69 characters a line, a valid checksum in
// column 69. Each catalogue number means one orbit throughout the tree:
//
//   99001  low orbit                 (also examples/low_orbit.tle)
//   99002  geostationary             (also examples/geostationary.tle)
//   99003  decaying, 190 km
//   99004  12-hour, nearly circular
//   99005  12-hour, e 0.72           (tests/windows)
//   99006  6-hour, e 0.6             (tests/windows)
//   99007  epoch 1965-01-01          (tests/windows)
//   99008  one-day, e 0.45           (fuzz seeds)
//   99009  deep space, low perigee   (fuzz seeds)
//   99010  blank optional fields     (fuzz seeds)
//   99011  signed exponents          (fuzz seeds)
//   99012  mean motion 0
//   99013  eccentricity 0.9999999    (fuzz seeds)
//   99014  letters in number fields  (fuzz seeds)
//   99015  corrupted epoch           (fuzz seeds)
//   99016  half-day, e 0.65          (fuzz seeds)
//   99017  decaying, perigee 160 km
//   99018  12-hour, e 0.7
//   99019  epoch 1965-04-10
//   99020  sun-synchronous           (fuzz seeds)
//   99021  perigee below the surface
//   99022  low orbit, epoch 12:33:46.665792
//   99023  geostationary, epoch 21:02:13.333344
//   99024  12-hour, e 0.7, epoch 00:00:59.999616
//   99025  12-hour, nearly circular, epoch 23:59:59.999136
//   99026  decaying, 190 km, epoch 10:22:14.292768
//   99998  epoch 1969-12-31 12:00
//   99999  epoch 2037-12-31

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "propagation/propagator.h"

namespace sgp4ecef::testing {

using ::sgp4ecef::kElementLineLength;

struct ElementSet {
    const char* name;
    const char* line1;
    const char* line2;
    std::int64_t epoch;  // Unix s (UTC) of the epoch, negative before 1970
};

// Near-Earth, full drag model: about 420 km, 51.6°, nearly circular.
// Epoch 2024-03-15 12:00 UTC.
inline constexpr ElementSet kLowOrbit = {
    "low orbit",
    "1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992",
    "2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459", 1710504000};

// Deep space, one-day (synchronous) resonance: one turn per sidereal day,
// 0.05° inclined. Epoch 2024-03-15 00:00 UTC.
inline constexpr ElementSet kGeostationary = {
    "geostationary",
    "1 99002U 24002A   24075.00000000 -.00000100  00000-0  00000-0 0  9998",
    "2 99002   0.0500  90.0000 0001000 180.0000 180.0000  1.00270000 12345", 1710460800};

// Near-Earth, about 190 km with a heavy drag term (B* 0.05): fine at its
// epoch, decayed within six hours of it. Epoch 2024-03-15 12:00 UTC.
inline constexpr ElementSet kDecaying = {
    "decaying",
    "1 99003U 24003A   24075.50000000  .05000000  00000-0  50000-1 0  9994",
    "2 99003  51.6400 120.0000 0005000  90.0000 270.0000 16.30000000  1231", 1710504000};

// Deep space without resonance: 12-hour period, nearly circular, 55°.
// Epoch 2024-03-15 18:00 UTC.
inline constexpr ElementSet kNavigation12Hour = {
    "12-hour circular",
    "1 99004U 24004A   24075.75000000  .00000010  00000-0  00000-0 0  9993",
    "2 99004  55.0000  40.0000 0100000  30.0000  60.0000  2.00560000123456", 1710525600};

// A mean motion of zero: the elements describe no orbit at all.
inline constexpr ElementSet kNoMeanMotion = {
    "no mean motion",
    "1 99012U 24012A   24075.50000000  .00000000  00000-0  00000-0 0  9993",
    "2 99012  51.6400 120.0000 0005000  90.0000 270.0000  0.00000000  1231", 1710504000};

// Near-Earth, simplified drag: perigee about 160 km and heavy drag; fails
// (mean eccentricity out of range) about five hours after its epoch.
// Epoch 2024-03-15 12:00 UTC.
inline constexpr ElementSet kDecayingLowPerigee = {
    "decaying, low perigee",
    "1 99017U 24017A   24075.50000000  .05000000  12345-4  50000-2 0  9994",
    "2 99017  51.6000  10.0000 0010000   0.0000   0.0000 16.40000000123458", 1710504000};

// Deep space, half-day resonance: 12-hour period, e = 0.7, 63.4°.
// Epoch 2024-03-15 06:00 UTC.
inline constexpr ElementSet kEccentric12Hour = {
    "12-hour eccentric",
    "1 99018U 24018A   24075.25000000  .00000100  00000-0  10000-3 0  9992",
    "2 99018  63.4000 300.0000 7000000 270.0000  10.0000  2.00600000123455", 1710482400};

// Near-Earth with an epoch before 1970 (1965-04-10 12:00 UTC).
inline constexpr ElementSet kEpoch1965 = {
    "1965 epoch",
    "1 99019U 65019A   65100.50000000  .00000100  00000-0  10000-3 0  9991",
    "2 99019  30.0000  10.0000 0100000   0.0000   0.0000 14.20000000123457", -149169600};

// Geostationary-like, with its epoch late in 2037 (2037-12-31 00:00 UTC;
// two-digit years below 57 are 20xx), near instants past 2^31 s.
inline constexpr ElementSet kEpoch2037 = {
    "2037 epoch",
    "1 99999U 37001A   37365.00000000  .00000000  00000-0  00000-0 0  9990",
    "2 99999   0.0500  75.0000 0002000 100.0000 200.0000  1.00270000    10", 2145830400};

// One-day orbit at 28.5° with its epoch half a day before the Unix epoch
// (1969-12-31 12:00 UTC): the console prints its epoch as -1.
inline constexpr ElementSet kEpoch1969 = {
    "1969 epoch",
    "1 99998U 69001A   69365.50000000  .00000000  00000-0  00000-0 0  9994",
    "2 99998  28.5000  75.0000 0010000 100.0000 200.0000  1.00270000    18", -43200};

// Perigee 600 km below the surface (a = 6940 km, e = 0.1), no drag: above
// ground at the epoch (apogee, mean anomaly 180°), below it around the
// perigee half a 96-minute turn later, above it again after that.
// Epoch 2024-03-15 12:00 UTC.
inline constexpr ElementSet kSubsurfacePerigee = {
    "sub-surface perigee",
    "1 99021U 24021A   24075.50000000  .00000000  00000-0  00000-0 0  9993",
    "2 99021  51.6400 120.0000 1000000  90.0000 180.0000 15.00000000  1233", 1710504000};

// The same orbits with epochs at odd times of day: hours, minutes, seconds
// and a fraction of a second, so that every field of the epoch's calendar
// time counts (an epoch on a quarter day has minute 0 and second 0).
// `epoch` is the Unix second of the epoch with the fraction cut off.

// Near-Earth (as kLowOrbit). Epoch 2024-03-15 12:33:46.665792 UTC
// (day 75.52345678: 0.52345678 d = 45226.665792 s).
inline constexpr ElementSet kLowOrbitOddEpoch = {
    "low orbit, odd epoch",
    "1 99022U 24022A   24075.52345678  .00010000  00000-0  18000-3 0  9993",
    "2 99022  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000 12347", 1710506026};

// One-day resonance (as kGeostationary). Epoch 2024-03-16 21:02:13.333344
// UTC (day 76.87654321: 0.87654321 d = 75733.333344 s).
inline constexpr ElementSet kGeostationaryOddEpoch = {
    "geostationary, odd epoch",
    "1 99023U 24023A   24076.87654321 -.00000100  00000-0  00000-0 0  9991",
    "2 99023   0.0500  90.0000 0001000 180.0000 180.0000  1.00270000 12348", 1710622933};

// Half-day resonance (as kEccentric12Hour). Epoch 2024-03-14 00:00:59.999616
// UTC (day 74.00069444: 0.00069444 d = 59.999616 s), a hair before a whole
// minute.
inline constexpr ElementSet kEccentric12HourOddEpoch = {
    "12-hour eccentric, odd epoch",
    "1 99024U 24024A   24074.00069444  .00000100  00000-0  10000-3 0  9995",
    "2 99024  63.4000 300.0000 7000000 270.0000  10.0000  2.00600000 12347", 1710374459};

// Deep space without resonance (as kNavigation12Hour). Epoch 2023-12-31
// 23:59:59.999136 UTC (day 365.99999999: 0.99999999 d = 86399.999136 s), the
// last epoch the field can write in that year.
inline constexpr ElementSet kNavigation12HourOddEpoch = {
    "12-hour circular, odd epoch",
    "1 99025U 23025A   23365.99999999  .00000010  00000-0  00000-0 0  9999",
    "2 99025  55.0000  40.0000 0100000  30.0000  60.0000  2.00560000 12344", 1704067199};

// Near-Earth with heavy drag (as kDecaying). Epoch 2024-04-09 10:22:14.292768
// UTC (day 100.43210987: 0.43210987 d = 37334.292768 s).
inline constexpr ElementSet kDecayingOddEpoch = {
    "decaying, odd epoch",
    "1 99026U 24026A   24100.43210987  .05000000  00000-0  50000-1 0  9992",
    "2 99026  51.6400 120.0000 0005000  90.0000 270.0000 16.30000000 12340", 1712658134};

// Every set above, in the order written (the regression capture takes them
// all: scripts/regression-capture).
inline constexpr ElementSet kEveryElementSet[] = {
    kLowOrbit,          kGeostationary,           kDecaying,
    kNavigation12Hour,  kNoMeanMotion,            kDecayingLowPerigee,
    kEccentric12Hour,   kEpoch1965,               kEpoch2037,
    kEpoch1969,         kSubsurfacePerigee,       kLowOrbitOddEpoch,
    kGeostationaryOddEpoch, kEccentric12HourOddEpoch, kNavigation12HourOddEpoch,
    kDecayingOddEpoch};

// Writable copies of an element set's lines, as the reader needs them:
// at most 69 characters each, the rest NUL.
struct LineBuffers {
    char line1[kElementLineLength + 1];
    char line2[kElementLineLength + 1];
    explicit LineBuffers(const ElementSet& set) : LineBuffers(set.line1, set.line2) {}
    LineBuffers(const std::string& a, const std::string& b) {
        copy(line1, a);
        copy(line2, b);
    }

private:
    static void copy(char (&to)[kElementLineLength + 1], const std::string& from) {
        const std::size_t n = from.size() < kElementLineLength ? from.size() : kElementLineLength;
        std::memcpy(to, from.data(), n);
        std::memset(to + n, 0, sizeof to - n);
    }
};

// A writable buffer of exactly the text and its NUL, so that a read or a
// write past the end is a fault the sanitizers see.
inline std::vector<char> line_buffer(const std::string& text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return buffer;
}

inline std::string text_of(const std::vector<char>& buffer) { return std::string(buffer.data()); }

// `line` with the characters from column `column` on replaced by `text`.
// Columns are counted from 1, as the format documents them.
inline std::string with_columns(std::string line, int column, const std::string& text) {
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return line;
}

// Bit-for-bit equality of two doubles (tells -0.0 from 0.0, equal NaNs
// equal).
inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace sgp4ecef::testing
