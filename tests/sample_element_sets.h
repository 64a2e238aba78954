#pragma once
// Element sets built for the tests (not real satellites), one per kind of
// orbit the theory treats differently. Each line is exactly 69 characters.

#include <cstring>
#include <string>

namespace sgp4ecef::testing {

struct ElementSet {
    const char* name;
    const char* line1;
    const char* line2;
};

// Near-Earth, full drag model, ~400 km, 51.6°.
inline constexpr ElementSet kLowOrbit = {
    "low orbit",
    "1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992",
    "2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459"};
// Deep space, one-day (synchronous) resonance, small inclination.
inline constexpr ElementSet kGeostationary = {
    "geostationary",
    "1 99002U 24002A   24075.00000000 -.00000100  00000-0  00000-0 0  9998",
    "2 99002   0.0500  90.0000 0001000 180.0000 180.0000  1.00270000 12345"};
// Deep space, half-day resonance: 12-hour period, e = 0.7, 63.4°.
inline constexpr ElementSet kEccentric12Hour = {
    "12-hour eccentric",
    "1 99003U 24003A   24075.25000000  .00000100  00000-0  10000-3 0  9990",
    "2 99003  63.4000 300.0000 7000000 270.0000  10.0000  2.00600000123450"};
// Deep space without resonance: 12-hour period but nearly circular.
inline constexpr ElementSet kNavigation12Hour = {
    "12-hour circular",
    "1 99004U 24004A   24075.75000000  .00000010  00000-0  00000-0 0  9990",
    "2 99004  55.0000  40.0000 0100000  30.0000  60.0000  2.00560000123450"};
// Near-Earth, simplified drag, perigee ~160 km and heavy drag: fails
// (mean eccentricity out of range) about five hours after its epoch.
inline constexpr ElementSet kDecaying = {
    "decaying",
    "1 99005U 24005A   24075.50000000  .05000000  12345-4  50000-2 0  9990",
    "2 99005  51.6000  10.0000 0010000   0.0000   0.0000 16.40000000123450"};
// Near-Earth with an epoch before 1970.
inline constexpr ElementSet kEpoch1965 = {
    "1965 epoch",
    "1 99006U 65006A   65100.50000000  .00000100  00000-0  10000-3 0  9990",
    "2 99006  30.0000  10.0000 0100000   0.0000   0.0000 14.20000000123450"};

// Writable copies of an element set's lines, as the reader needs them.
struct LineBuffers {
    char line1[70];
    char line2[70];
    explicit LineBuffers(const ElementSet& set) : LineBuffers(set.line1, set.line2) {}
    LineBuffers(const std::string& a, const std::string& b) {
        copy(line1, a);
        copy(line2, b);
    }

private:
    static void copy(char (&to)[70], const std::string& from) {
        const std::size_t n = from.size() < 69 ? from.size() : 69;
        std::memcpy(to, from.data(), n);
        std::memset(to + n, 0, sizeof to - n);
    }
};

}  // namespace sgp4ecef::testing
