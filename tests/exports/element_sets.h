#pragma once
// Element sets and buffers for the tests of the exported batch functions.
//
// The sets are made up for these tests, in the fixed columns of the two-line
// format, 69 characters a line with a valid checksum in column 69.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sgp4ecef.h"

namespace sgp4ecef_test {

struct ElementSet {
    const char* name;
    const char* line1;
    const char* line2;
    std::int64_t epoch;  // s since 1970-01-01 00:00:00 UTC
};

// About 420 km high, 51.6 degrees, nearly circular; epoch 2024-03-15 12:00 UTC
// (Unix 1710504000).
inline constexpr ElementSet kLowOrbit = {
    "low orbit",
    "1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992",
    "2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459",
    1710504000};

// Geostationary: one turn per sidereal day, 0.05 degrees inclined; epoch
// 2024-03-15 00:00 UTC (Unix 1710460800). Deep space, synchronous resonance.
inline constexpr ElementSet kGeostationary = {
    "geostationary",
    "1 99002U 24002A   24075.00000000 -.00000100  00000-0  00000-0 0  9998",
    "2 99002   0.0500  90.0000 0001000 180.0000 180.0000  1.00270000 12345",
    1710460800};

// About 190 km high with a heavy drag term (B* 0.05): fine at its epoch,
// decayed within six hours of it.
inline constexpr ElementSet kDecaying = {
    "decaying",
    "1 99003U 24003A   24075.50000000  .05000000  00000-0  50000-1 0  9994",
    "2 99003  51.6400 120.0000 0005000  90.0000 270.0000 16.30000000  1231",
    1710504000};

// A mean motion of zero: the elements describe no orbit at all.
inline constexpr ElementSet kNoMeanMotion = {
    "no mean motion",
    "1 99004U 24004A   24075.50000000  .00000000  00000-0  00000-0 0  9995",
    "2 99004  51.6400 120.0000 0005000  90.0000 270.0000  0.00000000  1232",
    1710504000};

// A writable line buffer of exactly the text and its NUL, so that a read or a
// write past the end is a fault the sanitizers see.
inline std::vector<char> line_buffer(const char* text) {
    return std::vector<char>(text, text + std::strlen(text) + 1);
}

inline std::string text_of(const std::vector<char>& buffer) { return std::string(buffer.data()); }

// Doubles in one output slot.
inline constexpr int kSlotDoubles = 6;

// A value no evaluation writes: marks the slots a call must leave alone.
inline constexpr double kMarker = -1.0e300;

inline std::vector<double> marked_slots(int count) {
    return std::vector<double>(static_cast<std::size_t>(count) * kSlotDoubles, kMarker);
}

inline bool slot_is_marked(const std::vector<double>& slots, int index) {
    for (int j = 0; j < kSlotDoubles; ++j) {
        if (slots[static_cast<std::size_t>(index) * kSlotDoubles + j] != kMarker) {
            return false;
        }
    }
    return true;
}

// Bit-for-bit equality of two slot arrays.
inline bool same_bytes(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

inline bool same_slot(const std::vector<double>& a, int ia, const std::vector<double>& b, int ib) {
    return std::memcmp(a.data() + static_cast<std::ptrdiff_t>(ia) * kSlotDoubles,
                       b.data() + static_cast<std::ptrdiff_t>(ib) * kSlotDoubles,
                       kSlotDoubles * sizeof(double)) == 0;
}

// GenerateXYZByPeriod on fresh copies of the lines, into `count` marked slots.
inline std::vector<double> period_slots(const ElementSet& set, std::int64_t start,
                                        std::int32_t step, std::int32_t count) {
    std::vector<char> line1 = line_buffer(set.line1);
    std::vector<char> line2 = line_buffer(set.line2);
    std::vector<double> slots = marked_slots(count);
    GenerateXYZByPeriod(line1.data(), line2.data(), start, step, count, slots.data());
    return slots;
}

// GenerateXYZByTimes on fresh copies of the lines, into marked slots.
inline std::vector<double> times_slots(const ElementSet& set, const std::vector<std::int64_t>& times) {
    std::vector<char> line1 = line_buffer(set.line1);
    std::vector<char> line2 = line_buffer(set.line2);
    const auto count = static_cast<std::int32_t>(times.size());
    std::vector<double> slots = marked_slots(count);
    GenerateXYZByTimes(line1.data(), line2.data(), times.data(), count, slots.data());
    return slots;
}

}  // namespace sgp4ecef_test
