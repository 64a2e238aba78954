// sgp4ecef_states_at, sgp4ecef_status_text and sgp4ecef_version: the states
// of the batch functions bit for bit, a status and NaN for every failed
// instant, the caller's lines never edited, refusals that write nothing, and
// calls from many threads on the same lines.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sgp4ecef.h"
#include "tests/support/element_sets.h"
#include "tests/support/exported_slots.h"

namespace {

using namespace sgp4ecef::testing;

constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int32_t kStatusMarker = -12345;

// The low orbit with its epoch moved to day -200000 of 1957, in the year
// 1409: the instants of the year 3000 lie 8.4e8 minutes from it.
constexpr ElementSet kEpochIn1409 = {
    "epoch in 1409",
    "1 99001U 24001A   57-200000.0000  .00010000  00000-0  18000-3 0  9992",
    "2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459", 0};

constexpr std::int64_t kYear3000 = 32503680000;  // 3000-01-01 00:00:00 UTC

struct StatesResult {
    std::int32_t returned;
    std::vector<double> slots;
    std::vector<std::int32_t> status;
};

StatesResult states_at(const char* line1, const char* line2,
                       const std::vector<std::int64_t>& times) {
    const auto count = static_cast<std::int32_t>(times.size());
    StatesResult result{0, marked_slots(count),
                        std::vector<std::int32_t>(times.size(), kStatusMarker)};
    result.returned = sgp4ecef_states_at(line1, line2, times.data(), count, result.slots.data(),
                                         result.status.data());
    return result;
}

StatesResult states_at(const ElementSet& set, const std::vector<std::int64_t>& times) {
    // Exactly sized heap copies: an over-read is a fault the sanitizers see.
    const std::vector<char> line1 = line_buffer(set.line1);
    const std::vector<char> line2 = line_buffer(set.line2);
    return states_at(line1.data(), line2.data(), times);
}

bool slot_is_nan(const std::vector<double>& slots, int index) {
    for (int j = 0; j < kSlotDoubles; ++j) {
        if (!std::isnan(slots[static_cast<std::size_t>(index) * kSlotDoubles + j])) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Agreement with GenerateXYZByTimes

TEST(StatesAt, GoodSlotsEqualThoseOfGenerateXYZByTimesBitForBit) {
    for (const ElementSet& set : {kLowOrbit, kGeostationary, kEccentric12Hour, kSubsurfacePerigee}) {
        SCOPED_TRACE(set.name);
        // Unsorted, before and after the epoch, with repeats, and one instant
        // that fails for every set.
        const std::vector<std::int64_t> times = {
            set.epoch + 3600,  set.epoch - 86400, set.epoch + 2400, set.epoch,
            set.epoch + 3600,  -43201,            set.epoch + 10 * 86400,
            set.epoch + 2700,  set.epoch + 123457};
        const std::vector<double> reference = times_slots(set, times);
        const StatesResult result = states_at(set, times);

        int good = 0;
        for (int i = 0; i < static_cast<int>(times.size()); ++i) {
            SCOPED_TRACE("slot " + std::to_string(i));
            if (result.status[static_cast<std::size_t>(i)] == SGP4ECEF_SUCCESS) {
                EXPECT_TRUE(same_slot(result.slots, i, reference, i));
                ++good;
            } else {
                // The batch function leaves exactly the failed slots alone.
                EXPECT_TRUE(slot_is_nan(result.slots, i));
                EXPECT_TRUE(slot_is_marked(reference, i));
            }
        }
        EXPECT_EQ(result.returned, good);
        EXPECT_GE(good, 5);
    }
}

// ---------------------------------------------------------------------------
// Failed instants: NaN and the reason

struct FailureCase {
    const char* what;
    ElementSet set;
    std::int64_t instant;
    std::int32_t status;
};

const FailureCase kFailureCases[] = {
    // The radius falls below one Earth radius near perigee.
    {"perigee below the surface", kSubsurfacePerigee, kSubsurfacePerigee.epoch + 2400,
     SGP4ECEF_DECAYED},
    // Heavy drag drives the mean eccentricity below -0.001 before the
    // radius reaches the surface: the theory reports the eccentricity.
    {"heavy drag six hours on", kDecaying, kDecaying.epoch + 6 * 3600,
     SGP4ECEF_MEAN_ECCENTRICITY_OUT_OF_RANGE},
    // No orbit: the initialisation's recovered mean motion is not positive,
    // and every evaluation says so.
    {"mean motion 0", kNoMeanMotion, kNoMeanMotion.epoch, SGP4ECEF_MEAN_MOTION_NOT_POSITIVE},
    {"one second before 1969-12-31 12:00", kLowOrbit, -43201,
     SGP4ECEF_INSTANT_OUTSIDE_CALENDAR},
    {"one second after 3001-01-01 20:59:59", kLowOrbit, 32535291600,
     SGP4ECEF_INSTANT_OUTSIDE_CALENDAR},
    {"smallest 64-bit instant", kLowOrbit, kInt64Min, SGP4ECEF_INSTANT_OUTSIDE_CALENDAR},
    {"largest 64-bit instant", kLowOrbit, kInt64Max, SGP4ECEF_INSTANT_OUTSIDE_CALENDAR},
    {"1591 years after a corrupted epoch", kEpochIn1409, kYear3000,
     SGP4ECEF_TOO_FAR_FROM_EPOCH},
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class StatesAtFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(StatesAtFailure, WritesNanAndTheReasonBesideAGoodSlot) {
    const FailureCase& c = GetParam();
    // The failing instant between two that the low orbit evaluates: a failure
    // spoils no neighbour.
    const std::vector<std::int64_t> times = {kLowOrbit.epoch, c.instant, kLowOrbit.epoch + 60};
    const StatesResult result = states_at(c.set, times);
    EXPECT_EQ(result.status[1], c.status) << sgp4ecef_status_text(result.status[1]);
    EXPECT_TRUE(slot_is_nan(result.slots, 1));

    if (c.set.line1 == kLowOrbit.line1) {
        EXPECT_EQ(result.returned, 2);
        EXPECT_EQ(result.status[0], SGP4ECEF_SUCCESS);
        EXPECT_EQ(result.status[2], SGP4ECEF_SUCCESS);
        EXPECT_TRUE(std::isfinite(result.slots[0]) && std::isfinite(result.slots[12]));
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, StatesAtFailure, testing::ValuesIn(kFailureCases));

TEST(StatesAt, DecayedPerigeePassageIsFollowedByGoodInstantsAgain) {
    // Every ten minutes over one turn: only the passage below ground fails.
    std::vector<std::int64_t> times;
    for (int i = 0; i < 10; ++i) {
        times.push_back(kSubsurfacePerigee.epoch + 600 * i);
    }
    const StatesResult result = states_at(kSubsurfacePerigee, times);
    const std::vector<std::int32_t> expected = {0, 0, 0, 0, 6, 6, 0, 0, 0, 0};
    EXPECT_EQ(result.status, expected);
    EXPECT_EQ(result.returned, 8);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(slot_is_nan(result.slots, i), expected[static_cast<std::size_t>(i)] != 0);
    }
}

// ---------------------------------------------------------------------------
// The caller's lines

TEST(StatesAt, NeverEditsTheCallersLines) {
    for (const ElementSet& set : {kLowOrbit, kGeostationary, kNoMeanMotion}) {
        SCOPED_TRACE(set.name);
        std::vector<char> line1 = line_buffer(set.line1);
        std::vector<char> line2 = line_buffer(set.line2);
        const std::vector<char> before1 = line1;
        const std::vector<char> before2 = line2;
        const StatesResult first = states_at(line1.data(), line2.data(), {set.epoch});
        EXPECT_EQ(line1, before1);
        EXPECT_EQ(line2, before2);
        // So a second call on the same buffers reads the same elements.
        const StatesResult second = states_at(line1.data(), line2.data(), {set.epoch});
        EXPECT_EQ(first.status, second.status);
        EXPECT_TRUE(std::memcmp(first.slots.data(), second.slots.data(), 48) == 0);
    }
}

TEST(StatesAt, ReadsNothingPastColumn69) {
    const std::vector<std::int64_t> times = {kLowOrbit.epoch, kLowOrbit.epoch + 5400};
    const StatesResult plain = states_at(kLowOrbit, times);
    const std::string endings[] = {"\r\n", "\n", "   ", " \r\n", "\t trailing text"};
    for (const std::string& ending : endings) {
        const std::vector<char> line1 = line_buffer((std::string(kLowOrbit.line1) + ending).c_str());
        const std::vector<char> line2 = line_buffer((std::string(kLowOrbit.line2) + ending).c_str());
        const StatesResult longer = states_at(line1.data(), line2.data(), times);
        EXPECT_EQ(longer.returned, 2);
        EXPECT_TRUE(same_bytes(longer.slots, plain.slots)) << "ending of " << ending.size();
    }
}

// ---------------------------------------------------------------------------
// Refusals

TEST(StatesAt, RefusesBadArgumentsAndWritesNothing) {
    const std::vector<char> good1 = line_buffer(kLowOrbit.line1);
    const std::vector<char> good2 = line_buffer(kLowOrbit.line2);
    const std::vector<char> short2 =
        line_buffer(std::string(kLowOrbit.line2).substr(0, 68).c_str());
    const std::vector<char> empty = line_buffer("");
    const std::int64_t times[2] = {kLowOrbit.epoch, kLowOrbit.epoch + 60};
    std::vector<double> slots = marked_slots(2);
    std::int32_t status[2] = {kStatusMarker, kStatusMarker};

    struct Refused {
        const char* what;
        const char* line1;
        const char* line2;
        const std::int64_t* times;
        std::int32_t count;
        double* output;
        std::int32_t* status;
    };
    const Refused cases[] = {
        {"NULL line 1", nullptr, good2.data(), times, 2, slots.data(), status},
        {"NULL line 2", good1.data(), nullptr, times, 2, slots.data(), status},
        {"line 2 of 68 characters", good1.data(), short2.data(), times, 2, slots.data(), status},
        {"empty line 1", empty.data(), good2.data(), times, 2, slots.data(), status},
        {"negative count", good1.data(), good2.data(), times, -1, slots.data(), status},
        {"NULL times", good1.data(), good2.data(), nullptr, 2, slots.data(), status},
        {"NULL output", good1.data(), good2.data(), times, 2, nullptr, status},
        {"NULL status", good1.data(), good2.data(), times, 2, slots.data(), nullptr},
    };
    for (const Refused& c : cases) {
        EXPECT_EQ(sgp4ecef_states_at(c.line1, c.line2, c.times, c.count, c.output, c.status),
                  SGP4ECEF_REFUSED)
            << c.what;
        EXPECT_TRUE(slot_is_marked(slots, 0) && slot_is_marked(slots, 1)) << c.what;
        EXPECT_TRUE(status[0] == kStatusMarker && status[1] == kStatusMarker) << c.what;
    }
    // No instants: nothing to write, so no array is needed.
    EXPECT_EQ(sgp4ecef_states_at(good1.data(), good2.data(), nullptr, 0, nullptr, nullptr), 0);
}

// ---------------------------------------------------------------------------
// Physics

TEST(StatesAt, VelocityIsTheRateOfChangeOfPosition) {
    // Five-point centred differences over +-60 s in the rotating frame. The
    // stencil's own error stays below a millimetre per second even at the
    // eccentric orbit's perigee (halving the step changes the differences by
    // less than that); what remains is the theory's velocity not being the
    // exact rate of its position: centimetres per second on a circular
    // orbit, tenths of a metre per second at e = 0.1 and up to about one at
    // e = 0.7. A missing transport term would be off by some 500 m/s.
    constexpr std::int64_t h = 30;
    struct Instant {
        ElementSet set;
        std::int64_t offset;  // s after the epoch
        double tolerance;     // m/s
    };
    const Instant instants[] = {
        {kLowOrbit, 1000, 0.1},         {kLowOrbit, 50000, 0.1},
        {kSubsurfacePerigee, 0, 0.5},   {kEccentric12Hour, 0, 1.5},
        {kEccentric12Hour, 20000, 1.5}, {kEccentric12Hour, 86000, 1.5},
    };
    for (const Instant& at : instants) {
        SCOPED_TRACE(std::string(at.set.name) + ", " + std::to_string(at.offset) + " s");
        const std::int64_t t = at.set.epoch + at.offset;
        const StatesResult r = states_at(at.set, {t - 2 * h, t - h, t, t + h, t + 2 * h});
        ASSERT_EQ(r.returned, 5);
        for (int j = 0; j < 3; ++j) {
            const auto x = [&](int i) { return r.slots[static_cast<std::size_t>(i * 6 + j)]; };
            const double rate = (8.0 * (x(3) - x(1)) - (x(4) - x(0))) / (12.0 * h);
            EXPECT_NEAR(rate, r.slots[static_cast<std::size_t>(2 * 6 + 3 + j)], at.tolerance)
                << "component " << j;
        }
    }
}

// ---------------------------------------------------------------------------
// Threads

TEST(StatesAt, ThreadsOnTheSameConstLinesGetTheSerialResults) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 10;
    // One set of lines shared by every thread, read-only.
    const std::vector<char> line1 = line_buffer(kEccentric12Hour.line1);
    const std::vector<char> line2 = line_buffer(kEccentric12Hour.line2);
    std::vector<std::int64_t> times;
    for (int i = 0; i < 40; ++i) {
        // Alternating sides of the epoch restart the resonance integrator.
        times.push_back(kEccentric12Hour.epoch + (i % 2 == 0 ? 1 : -1) * 3607 * i);
    }
    const StatesResult serial = states_at(line1.data(), line2.data(), times);

    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int k = 0; k < kThreads; ++k) {
        threads.emplace_back([&, k] {
            for (int round = 0; round < kRounds; ++round) {
                const StatesResult mine = states_at(line1.data(), line2.data(), times);
                if (mine.returned != serial.returned || mine.status != serial.status ||
                    !same_bytes(mine.slots, serial.slots)) {
                    ++mismatches[static_cast<std::size_t>(k)];
                }
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (int k = 0; k < kThreads; ++k) {
        EXPECT_EQ(mismatches[static_cast<std::size_t>(k)], 0) << "thread " << k;
    }
}

// ---------------------------------------------------------------------------
// Status texts and the version

TEST(StatusText, EveryCodeHasItsOwnTextAndOthersAreUnknown) {
    const std::int32_t codes[] = {
        SGP4ECEF_SUCCESS,
        SGP4ECEF_MEAN_ECCENTRICITY_OUT_OF_RANGE,
        SGP4ECEF_MEAN_MOTION_NOT_POSITIVE,
        SGP4ECEF_PERTURBED_ECCENTRICITY_OUT_OF_RANGE,
        SGP4ECEF_SEMI_LATUS_RECTUM_NEGATIVE,
        SGP4ECEF_DECAYED,
        SGP4ECEF_INSTANT_OUTSIDE_CALENDAR,
        SGP4ECEF_TOO_FAR_FROM_EPOCH,
        SGP4ECEF_NOT_FINITE,
        SGP4ECEF_FRACTION_OUT_OF_RANGE,
        SGP4ECEF_NO_EARTH_ORIENTATION_DATA,
    };
    std::set<std::string> texts;
    for (const std::int32_t code : codes) {
        const char* text = sgp4ecef_status_text(code);
        ASSERT_NE(text, nullptr);
        EXPECT_GT(std::strlen(text), 0u) << code;
        EXPECT_STRNE(text, "unknown status") << code;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), std::size(codes));
    EXPECT_STREQ(sgp4ecef_status_text(SGP4ECEF_DECAYED), "decayed");
    for (const std::int32_t unknown : {-1, 5, 7, 9, 15, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max()}) {
        EXPECT_STREQ(sgp4ecef_status_text(unknown), "unknown status") << unknown;
    }
}

TEST(Version, IsTheHeadersAndTheProjectsVersion) {
    EXPECT_STREQ(sgp4ecef_version(), SGP4ECEF_VERSION_STRING);
    EXPECT_STREQ(sgp4ecef_version(), SGP4ECEF_PROJECT_VERSION);
    EXPECT_EQ(std::to_string(SGP4ECEF_VERSION_MAJOR) + "." +
                  std::to_string(SGP4ECEF_VERSION_MINOR) + "." +
                  std::to_string(SGP4ECEF_VERSION_PATCH),
              SGP4ECEF_VERSION_STRING);
}

}  // namespace
