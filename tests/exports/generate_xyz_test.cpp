// The two exported batch functions: which slots they write, what they do to
// the caller's lines, how they refuse bad input, and whether the states they
// write are physically sound.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/exported_slots.h"
#include "sgp4ecef.h"

namespace {

using namespace sgp4ecef::testing;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

// Earth's rotation rate, rad/s, and the WGS-84 gravitational parameter, m^3/s^2.
constexpr double kEarthRotationRate = 7.292115146706979e-5;
constexpr double kEarthMu = 3.986004418e14;

struct Vec {
    double x, y, z;
};

Vec position(const std::vector<double>& slots, int i) {
    const double* s = slots.data() + static_cast<std::ptrdiff_t>(i) * kSlotDoubles;
    return {s[0], s[1], s[2]};
}

Vec velocity(const std::vector<double>& slots, int i) {
    const double* s = slots.data() + static_cast<std::ptrdiff_t>(i) * kSlotDoubles;
    return {s[3], s[4], s[5]};
}

double norm(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Vec cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Velocity in the non-rotating frame whose axes momentarily coincide with the
// Earth-fixed ones: v + omega x r, omega along +z.
Vec inertial_velocity(Vec r, Vec v) {
    return {v.x - kEarthRotationRate * r.y, v.y + kEarthRotationRate * r.x, v.z};
}

// ---------------------------------------------------------------------------
// Which slots are written

// A series given by start and step must equal the same instants listed one by
// one, and every slot of an element set that propagates must be written.
struct SeriesCase {
    const char* what;
    ElementSet set;
    std::int64_t start;
    std::int32_t step;
    std::int32_t count;
};

const SeriesCase kSeriesCases[] = {
    {"one-minute steps", kLowOrbit, kLowOrbit.epoch + 3600, 60, 3},
    {"step 0 repeats the start", kLowOrbit, kLowOrbit.epoch + 3600, 0, 3},
    {"negative step goes back from the start", kLowOrbit, kLowOrbit.epoch + 3600, -60, 3},
    {"series before the epoch", kLowOrbit, kLowOrbit.epoch - 86400, 600, 4},
    {"deep space, hourly", kGeostationary, kGeostationary.epoch + 7200, 3600, 5},
    {"deep space, daily and backwards", kGeostationary, kGeostationary.epoch + 30 * 86400, -86400,
     4},
};

void PrintTo(const SeriesCase& c, std::ostream* os) {
    *os << c.what << ": " << c.set.name << " from " << c.start << " by " << c.step << " s, "
        << c.count << " slots";
}

class SeriesTest : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(SeriesTest, PeriodWritesTheSlotsOfTheListedInstants) {
    const SeriesCase& c = GetParam();
    std::vector<std::int64_t> instants;
    for (std::int32_t i = 0; i < c.count; ++i) {
        instants.push_back(c.start + std::int64_t{i} * c.step);
    }

    const std::vector<double> by_period = period_slots(c.set, c.start, c.step, c.count);
    const std::vector<double> by_times = times_slots(c.set, instants);

    for (int i = 0; i < c.count; ++i) {
        EXPECT_FALSE(slot_is_marked(by_period, i)) << "slot " << i << " was not written";
        EXPECT_TRUE(same_slot(by_period, i, by_times, i)) << "slot " << i;
    }
    // Slots of equal instants are equal, slots of different instants differ.
    for (int i = 1; i < c.count; ++i) {
        EXPECT_EQ(same_slot(by_period, i, by_period, 0), c.step == 0) << "slot " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Series, SeriesTest, ::testing::ValuesIn(kSeriesCases),
                         [](const ::testing::TestParamInfo<SeriesCase>& info) {
                             // Words joined by underscores: "step 0 repeats the start"
                             // becomes step_0_repeats_the_start.
                             std::string name;
                             for (const char ch : std::string(info.param.what)) {
                                 if (std::isalnum(static_cast<unsigned char>(ch))) {
                                     name += ch;
                                 } else if (!name.empty() && name.back() != '_') {
                                     name += '_';
                                 }
                             }
                             return name;
                         });

TEST(GenerateXYZByTimes, UnsortedTimesGoToTheirOwnSlots) {
    for (const ElementSet& set : {kLowOrbit, kGeostationary}) {
        const std::int64_t s = set.epoch;
        const std::vector<double> sorted = times_slots(set, {s, s + 60, s + 120});
        const std::vector<double> unsorted = times_slots(set, {s + 120, s, s + 60});
        EXPECT_TRUE(same_slot(unsorted, 0, sorted, 2)) << set.name;
        EXPECT_TRUE(same_slot(unsorted, 1, sorted, 0)) << set.name;
        EXPECT_TRUE(same_slot(unsorted, 2, sorted, 1)) << set.name;
        EXPECT_FALSE(slot_is_marked(sorted, 0)) << set.name;
    }
}

// A slot whose evaluation fails keeps the caller's marker; the slots on
// either side of it are written as if it were not there.
struct FailingSlotCase {
    const char* what;
    ElementSet set;
    std::int64_t good;  // an instant that evaluates
    std::int64_t bad;   // an instant that does not
};

const FailingSlotCase kFailingSlotCases[] = {
    {"after the last calendar second", kLowOrbit, kLowOrbit.epoch, 32535291600},
    {"before the first calendar second", kLowOrbit, kLowOrbit.epoch, -43201},
    {"far past the calendar", kGeostationary, kGeostationary.epoch, kInt64Max},
    {"far before the calendar", kGeostationary, kGeostationary.epoch, kInt64Min},
    {"after the orbit has decayed", kDecaying, kDecaying.epoch, kDecaying.epoch + 365 * 86400},
};

TEST(GenerateXYZByTimes, FailingSlotKeepsItsMarkerBetweenWrittenOnes) {
    for (const FailingSlotCase& c : kFailingSlotCases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> slots = times_slots(c.set, {c.good, c.bad, c.good + 60});
        const std::vector<double> reference = times_slots(c.set, {c.good, c.good + 60});
        EXPECT_TRUE(slot_is_marked(slots, 1));
        EXPECT_FALSE(slot_is_marked(reference, 0));
        EXPECT_FALSE(slot_is_marked(reference, 1));
        EXPECT_TRUE(same_slot(slots, 0, reference, 0));
        EXPECT_TRUE(same_slot(slots, 2, reference, 1));
    }
}

TEST(GenerateXYZByPeriod, FailingSlotsInASeriesKeepTheirMarkers) {
    // From the epoch in 60-day steps: the decaying orbit is there at first and
    // gone later; every slot is either the state at its instant or the marker.
    const std::vector<double> slots = period_slots(kDecaying, kDecaying.epoch, 60 * 86400, 4);
    EXPECT_FALSE(slot_is_marked(slots, 0));
    EXPECT_TRUE(slot_is_marked(slots, 3));
    const std::vector<double> first = times_slots(kDecaying, {kDecaying.epoch});
    EXPECT_TRUE(same_slot(slots, 0, first, 0));
}

TEST(GenerateXYZ, ElementsWithoutAnOrbitWriteNoSlot) {
    const std::int64_t s = kNoMeanMotion.epoch;
    const std::vector<double> by_period = period_slots(kNoMeanMotion, s, 60, 3);
    const std::vector<double> by_times = times_slots(kNoMeanMotion, {s, s + 60, s + 120});
    EXPECT_EQ(by_period, marked_slots(3));
    EXPECT_EQ(by_times, marked_slots(3));
}

// ---------------------------------------------------------------------------
// What happens to the caller's lines

// The reader's edits stay in the caller's buffers: a point at positions 44
// and 53 of line 1 and 25 of line 2, underscores in the designator's blanks.
struct EditedLines {
    ElementSet set;
    const char* line1;
    const char* line2;
};

const EditedLines kEditedLines[] = {
    {kLowOrbit, "1 99001U 24001A_  24075.50000000  .00010000 .00000-0 .18000-3 0  9992",
     "2 99001  51.6400 120.0000.0005000  90.0000 270.0000 15.50000000123459"},
    {kGeostationary, "1 99002U 24002A_  24075.00000000 -.00000100 .00000-0 .00000-0 0  9998",
     "2 99002   0.0500  90.0000.0001000 180.0000 180.0000  1.00270000 12345"},
};

TEST(GenerateXYZ, LinesAreReadInPlaceAndMayEndInALineBreak) {
    // Longer buffers are accepted: the line as distributed followed by CR LF.
    for (const EditedLines& e : kEditedLines) {
        SCOPED_TRACE(e.set.name);
        std::vector<char> line1 = line_buffer(std::string(e.set.line1) + "\r\n");
        std::vector<char> line2 = line_buffer(std::string(e.set.line2) + "\r\n");
        std::vector<double> slots = marked_slots(1);
        GenerateXYZByPeriod(line1.data(), line2.data(), e.set.epoch, 0, 1, slots.data());
        EXPECT_EQ(text_of(line1), std::string(e.line1) + "\r\n");
        EXPECT_EQ(text_of(line2), std::string(e.line2) + "\r\n");
        EXPECT_TRUE(same_slot(slots, 0, times_slots(e.set, {e.set.epoch}), 0));
    }
}

// Refused calls (short, empty or NULL lines, NULL arrays, no count, instants
// beyond 64 bits) are in one table with the other bad inputs:
// tests/bad_inputs_test.cpp.

// ---------------------------------------------------------------------------
// Physics of the written states

TEST(GenerateXYZ, LowOrbitStatesAreThoseOfALowInclinedCircularOrbit) {
    const std::vector<double> slots = period_slots(kLowOrbit, kLowOrbit.epoch, 600, 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        ASSERT_FALSE(slot_is_marked(slots, i));
        const Vec r = position(slots, i);
        const Vec v = inertial_velocity(r, velocity(slots, i));
        // 15.5 turns a day: semi-major axis about 6794 km; eccentricity 0.0005.
        EXPECT_NEAR(norm(r), 6794e3, 30e3);
        // Circular speed at that radius, from the vis-viva relation.
        EXPECT_NEAR(norm(v), std::sqrt(kEarthMu / norm(r)), 15.0);
        // The orbit plane keeps the 51.64-degree inclination.
        const Vec h = cross(r, v);
        EXPECT_NEAR(std::acos(h.z / norm(h)) * 180.0 / std::numbers::pi, 51.64, 0.1);
    }
}

TEST(GenerateXYZ, VelocityIsTheRateOfChangeOfPosition) {
    // Five-point central differences over +-60 s against the written velocity,
    // in the rotating frame itself, around the clock. The stencil's own error
    // is far below a micrometre per second; what remains is the rounding of
    // the instants in the Julian-date arithmetic (tens of microseconds) and
    // the theory's velocity not being the exact rate of its position
    // (a few centimetres per second).
    constexpr std::int64_t h = 30;
    constexpr double kTolerance = 0.1;  // m/s
    for (const ElementSet& set : {kLowOrbit, kGeostationary}) {
        for (std::int64_t offset = 0; offset < 86400; offset += 3 * 3600) {
            SCOPED_TRACE(std::string(set.name) + ", " + std::to_string(offset) + " s after epoch");
            const std::int64_t t = set.epoch + offset;
            const std::vector<double> slots = times_slots(set, {t - 2 * h, t - h, t, t + h, t + 2 * h});
            for (int i = 0; i < 5; ++i) ASSERT_FALSE(slot_is_marked(slots, i));
            for (int j = 0; j < 3; ++j) {
                const auto at = [&](int i) { return slots[static_cast<std::size_t>(i * kSlotDoubles + j)]; };
                const double rate = (8.0 * (at(3) - at(1)) - (at(4) - at(0))) / (12.0 * h);
                EXPECT_NEAR(rate, slots[static_cast<std::size_t>(2 * kSlotDoubles + 3 + j)], kTolerance)
                    << "component " << j;
            }
        }
    }
}

TEST(GenerateXYZ, GeostationarySatelliteStandsNearlyStillOverTheEarth) {
    const std::vector<double> slots = period_slots(kGeostationary, kGeostationary.epoch, 3 * 3600, 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        ASSERT_FALSE(slot_is_marked(slots, i));
        const Vec r = position(slots, i);
        EXPECT_NEAR(norm(r), 42164e3, 30e3);
        EXPECT_LT(std::fabs(r.z), 60e3);          // 0.05 degrees of inclination
        EXPECT_LT(norm(velocity(slots, i)), 10.0);  // against about 3075 m/s inertial
    }
}

// ---------------------------------------------------------------------------
// Threads

TEST(GenerateXYZ, ConcurrentCallsOnTheirOwnBuffersWriteTheSlotsOfSerialCalls) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 20;
    constexpr std::int32_t kCount = 50;

    struct Job {
        ElementSet set;
        std::int64_t start;
        std::vector<std::int64_t> times;
    };
    std::vector<Job> jobs;
    for (int k = 0; k < kThreads; ++k) {
        const ElementSet& set = k % 2 == 0 ? kLowOrbit : kGeostationary;
        Job job{set, set.epoch + 1000 * k, {}};
        for (std::int32_t i = 0; i < kCount; ++i) {
            job.times.push_back(job.start + 7 * 86400 - 97 * i);
        }
        jobs.push_back(job);
    }

    std::vector<std::vector<double>> serial_period;
    std::vector<std::vector<double>> serial_times;
    for (const Job& job : jobs) {
        serial_period.push_back(period_slots(job.set, job.start, 60, kCount));
        serial_times.push_back(times_slots(job.set, job.times));
    }

    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int k = 0; k < kThreads; ++k) {
        threads.emplace_back([&, k] {
            for (int round = 0; round < kRounds; ++round) {
                const Job& job = jobs[static_cast<std::size_t>(k)];
                if (!same_bytes(period_slots(job.set, job.start, 60, kCount), serial_period[k]) ||
                    !same_bytes(times_slots(job.set, job.times), serial_times[k])) {
                    ++mismatches[static_cast<std::size_t>(k)];
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (int k = 0; k < kThreads; ++k) {
        EXPECT_EQ(mismatches[static_cast<std::size_t>(k)], 0) << "thread " << k;
        EXPECT_FALSE(slot_is_marked(serial_period[k], 0)) << "thread " << k;
    }
}

}  // namespace
