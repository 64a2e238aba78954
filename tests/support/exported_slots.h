#pragma once
// Output slots of the exported batch functions: marked arrays, the calls on
// fresh copies of an element set's lines, and byte comparison of slots.

#include <cstdint>
#include <cstring>
#include <vector>

#include "sgp4ecef.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef::testing {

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

}  // namespace sgp4ecef::testing
