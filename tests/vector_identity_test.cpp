// Many instants on vector lanes give the single-instant evaluation's bits:
// earth_fixed_states_at and inertial_states_at on every vector target that
// this processor and build have, against earth_fixed_state_at and
// inertial_state_at one instant after the other, on random element sets of
// every orbit class and random instants, including those that fail; states
// compared as bits, statuses as codes, and the record's working fields
// afterwards as bytes.
//
// The sets and instants come from fixed seeds; a failure names the seed, the
// set and the instant, so that it can be replayed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "earth_fixed/earth_fixed_state.h"
#include "earth_fixed/earth_fixed_states.h"
#include "earth_fixed/earth_fixed_states_detail.h"
#include "earth_fixed/utc_calendar.h"
#include "maths/vector_target.h"
#include "propagation/mean_elements.h"
#include "propagation/propagator.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef {
namespace {

// The vector targets that this processor runs and this build compiled.
std::vector<VectorTarget> targets_to_compare() {
    std::vector<VectorTarget> targets;
    for (VectorTarget t : {VectorTarget::kEmulated, VectorTarget::kSse4, VectorTarget::kAvx2,
                           VectorTarget::kAvx512}) {
        if (best_vector_target_up_to(t) == t && detail::compiled_vector_target(t) == t) {
            targets.push_back(t);
        }
    }
    return targets;
}

// Uniform numbers from a 64-bit Mersenne twister, the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    double unit() { return static_cast<double>(engine_() >> 11) * 0x1p-53; }  // [0, 1)
    double uniform(double low, double high) { return low + (high - low) * unit(); }
    std::int64_t integer(std::int64_t low, std::int64_t high) {  // [low, high]
        return low + static_cast<std::int64_t>(engine_() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool chance(double p) { return unit() < p; }

private:
    std::mt19937_64 engine_;
};

// The orbit classes of the random sets.
enum class OrbitClass {
    kNearEarthFullDrag,    // perigee above 220 km
    kNearEarthSimpleDrag,  // perigee below 220 km
    kNearEarthEccentric,   // e 0.5 .. 0.9, period under 225 min
    kDecaying,             // heavy drag: decays, or drives e out of range, within days
    kDeepSpace,            // no resonance
    kDeepSpaceSmallInclination,  // below and around 0.2 rad: Lyddane's form per lane
    kOneDayResonance,
    kHalfDayResonance,
    kNearlyCircularDeepSpace,  // e below 2e-5: the lunar-solar terms may make it negative
    kNearlyParabolicDeepSpace,  // e 0.99 .. 0.99999: perturbed e above 1, no ellipse
    kGarbage,                  // values no catalogue holds
    kClassCount,
};

const char* class_name(OrbitClass c) {
    static const char* const names[] = {
        "near-Earth full drag", "near-Earth simplified drag", "near-Earth eccentric",
        "decaying", "deep space", "deep space small inclination", "one-day resonance",
        "half-day resonance", "nearly circular deep space", "nearly parabolic deep space",
        "garbage"};
    return names[static_cast<int>(c)];
}

MeanElements random_elements(Random& random, OrbitClass c) {
    MeanElements e{};
    e.catalog_number = random.integer(1, 99999);
    e.epoch_year = static_cast<std::int32_t>(random.integer(1958, 2056));
    e.epoch_day_of_year = random.uniform(1.0, 366.0);
    e.raan_deg = random.uniform(0.0, 360.0);
    e.arg_perigee_deg = random.uniform(0.0, 360.0);
    e.mean_anomaly_deg = random.uniform(0.0, 360.0);
    e.inclination_deg = random.uniform(0.0, 180.0);
    e.bstar_per_earth_radius = random.uniform(-2e-4, 8e-4);
    e.mean_motion_dot_rev_per_day2 = random.uniform(-1e-4, 1e-4);
    e.classification = 'U';
    switch (c) {
        case OrbitClass::kNearEarthFullDrag:
            e.mean_motion_rev_per_day = random.uniform(11.0, 15.9);
            e.eccentricity = random.uniform(0.0, 0.02);
            break;
        case OrbitClass::kNearEarthSimpleDrag:
            e.mean_motion_rev_per_day = random.uniform(16.0, 16.45);
            e.eccentricity = random.uniform(0.0, 0.004);
            break;
        case OrbitClass::kNearEarthEccentric:
            e.mean_motion_rev_per_day = random.uniform(6.5, 10.0);
            e.eccentricity = random.uniform(0.5, 0.9);
            e.bstar_per_earth_radius = random.uniform(0.0, 1e-3);
            break;
        case OrbitClass::kDecaying:
            e.mean_motion_rev_per_day = random.uniform(15.8, 16.5);
            e.eccentricity = random.uniform(0.0, 0.01);
            e.bstar_per_earth_radius = random.uniform(0.005, 0.5);
            break;
        case OrbitClass::kDeepSpace:
            e.mean_motion_rev_per_day = random.chance(0.5) ? random.uniform(1.25, 1.85)
                                                           : random.uniform(2.2, 6.3);
            e.eccentricity = random.uniform(0.0, 0.75);
            break;
        case OrbitClass::kDeepSpaceSmallInclination:
            e.mean_motion_rev_per_day = random.uniform(0.9, 6.3);
            e.eccentricity = random.uniform(0.0, 0.7);
            e.inclination_deg = random.chance(0.5) ? random.uniform(0.0, 2.0)
                                                   : random.uniform(10.5, 12.5);
            break;
        case OrbitClass::kOneDayResonance:
            e.mean_motion_rev_per_day = random.uniform(0.85, 1.15);
            e.eccentricity = random.uniform(0.0, 0.4);
            e.inclination_deg = random.chance(0.5) ? random.uniform(0.0, 15.0) : e.inclination_deg;
            break;
        case OrbitClass::kHalfDayResonance:
            e.mean_motion_rev_per_day = random.uniform(1.9, 2.1);
            e.eccentricity = random.uniform(0.5, 0.85);
            e.inclination_deg = random.uniform(40.0, 75.0);
            break;
        case OrbitClass::kNearlyCircularDeepSpace:
            e.mean_motion_rev_per_day = random.uniform(0.9, 6.3);
            e.eccentricity = random.uniform(0.0, 0.00002);
            break;
        case OrbitClass::kNearlyParabolicDeepSpace:
            e.mean_motion_rev_per_day = random.uniform(0.85, 6.3);
            e.eccentricity = random.uniform(0.99, 0.99999);
            break;
        case OrbitClass::kGarbage:
        case OrbitClass::kClassCount: {
            e.mean_motion_rev_per_day = random.uniform(-5.0, 40.0);
            e.eccentricity = random.uniform(-0.002, 1.1);
            e.bstar_per_earth_radius = random.uniform(-5.0, 5.0);
            e.inclination_deg = random.uniform(-200.0, 400.0);
            const double kind = random.unit();
            if (kind < 0.25) {
                // A corrupted epoch, centuries away.
                e.epoch_day_of_year = random.uniform(-4.0e5, 4.0e5);
            } else if (kind < 0.5) {
                // One number that is no number: states that are not finite.
                double* fields[] = {&e.mean_motion_rev_per_day, &e.eccentricity,
                                    &e.inclination_deg, &e.raan_deg, &e.arg_perigee_deg,
                                    &e.mean_anomaly_deg, &e.bstar_per_earth_radius};
                *fields[random.integer(0, 6)] = random.chance(0.5)
                                                    ? std::nan("")
                                                    : std::numeric_limits<double>::infinity();
            }
            break;
        }
    }
    return e;
}

// Instants of one list: a series at a fixed step (as the faces ask), or
// a mixture of near, far, fractional and failing instants in random order.
std::vector<Instant> random_instants(Random& random, const SatelliteRecord& record,
                                     bool far_ok) {
    const double epoch = (record.epoch_jd + record.epoch_jd_fraction - 2440587.5) * 86400.0;
    const auto near = [&](double days) {
        return static_cast<std::int64_t>(std::floor(epoch + random.uniform(-days, days) * 86400.0));
    };
    const std::size_t count = static_cast<std::size_t>(random.integer(0, 27));
    std::vector<Instant> instants;
    if (random.chance(0.4)) {
        std::int64_t at = near(3.0);
        const std::int64_t step = random.chance(0.8) ? 60 : -random.integer(1, 20000);
        const double fraction = random.chance(0.3) ? random.unit() : 0.0;
        for (std::size_t i = 0; i < count; ++i, at += step) instants.push_back({at, fraction});
        return instants;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const double kind = random.unit();
        Instant instant{near(10.0), 0.0};
        if (kind < 0.3) {
            instant.fraction = random.unit();
        } else if (kind < 0.4) {
            // Years away (the secular terms at work), or centuries (beyond
            // 5.5e8 minutes or the calendar).
            instant.seconds = near(!far_ok ? 150.0 : random.chance(0.5) ? 3000.0 : 400000.0);
        } else if (kind < 0.45) {
            const double bad[] = {std::nan(""), -1e-300, 1.0, 1.5, -0.25,
                                  std::numeric_limits<double>::infinity(), -0.0};
            instant.fraction = bad[random.integer(0, 6)];
        } else if (kind < 0.5) {
            // The calendar's first and last seconds are valid instants, up to
            // 5e8 minutes from the epoch: not for a resonant set, whose
            // integrator would take 700 000 steps to reach them.
            const std::int64_t outside[] = {kEarliestUnixTime - 1, kLatestUnixTime + 1,
                                            std::numeric_limits<std::int64_t>::min(),
                                            std::numeric_limits<std::int64_t>::max(),
                                            kEarliestUnixTime, kLatestUnixTime};
            instant.seconds = outside[random.integer(0, far_ok ? 5 : 3)];
        } else if (kind < 0.55 && far_ok) {
            // Anywhere in the calendar (for a corrupted epoch, too far from it).
            instant.seconds = random.integer(kEarliestUnixTime, kLatestUnixTime);
        } else if (kind < 0.6) {
            instant.seconds = near(0.01);  // within minutes of the epoch
            instant.fraction = random.chance(0.5) ? random.unit() : 0.0;
        }
        instants.push_back(instant);
    }
    return instants;
}

// A record as the faces hand it over: initialised, then evaluated at some
// instant, so that its working fields and integrator hold something.
SatelliteRecord prepared_record(Random& random, const MeanElements& elements) {
    SatelliteRecord record;
    std::memset(&record, 0, sizeof record);
    initialise_from_mean_elements(elements, record);
    if (random.chance(0.7)) {
        Vector3 r{};
        Vector3 v{};
        propagate(record, random.uniform(-20000.0, 20000.0), r, v);
    }
    return record;
}

std::string describe(std::uint64_t seed, int set, OrbitClass c, VectorTarget target,
                     const char* face) {
    return std::string("seed ") + std::to_string(seed) + ", set " + std::to_string(set) + " (" +
           class_name(c) + "), target " + vector_target_name(target) + ", " + face;
}

bool same_bits(const void* a, const void* b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
}

// The same doubles bit for bit, where a NaN matches any NaN: which NaN an
// operation on two NaN operands returns depends on the order in which the
// compiler hands them to the instruction, as IEEE 754 leaves it open. Only
// states that fail as not finite carry NaN, and no face shows their numbers.
bool same_numbers(const double* a, const double* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!same_bits(&a[i], &b[i], sizeof(double)) && !(std::isnan(a[i]) && std::isnan(b[i]))) {
            return false;
        }
    }
    return true;
}

bool same_inertial(const InertialState& a, const InertialState& b) {
    return same_numbers(&a.position.x, &b.position.x, 3) &&
           same_numbers(&a.velocity.x, &b.velocity.x, 3) &&
           same_bits(&a.jd_day, &b.jd_day, sizeof(double)) &&
           same_bits(&a.jd_fraction, &b.jd_fraction, sizeof(double));
}

// Counts of what the random runs met, to show that they reach every path.
struct Coverage {
    std::map<int, long> statuses;
};

// Compares the three many-instant functions on one target with the
// single-instant ones for one record and one list of instants; returns false
// after reporting the first difference.
bool compare_one(VectorTarget target, const SatelliteRecord& prepared,
                 const std::vector<Instant>& instants, const std::string& where,
                 Coverage* coverage) {
    const std::size_t n = instants.size();

    // Earth-fixed states at instants.
    SatelliteRecord scalar_record;
    SatelliteRecord vector_record;
    std::memcpy(&scalar_record, &prepared, sizeof prepared);
    std::memcpy(&vector_record, &prepared, sizeof prepared);
    std::vector<EarthFixedState> expected(n);
    std::vector<EvaluationStatus> expected_status(n);
    for (std::size_t i = 0; i < n; ++i) {
        expected[i] = earth_fixed_state_at(scalar_record, instants[i], expected_status[i]);
        if (coverage != nullptr) ++coverage->statuses[static_cast<int>(expected_status[i])];
    }
    std::vector<EarthFixedState> got(n + 1);
    std::vector<EvaluationStatus> got_status(n + 1, EvaluationStatus::kNoEarthOrientationData);
    detail::earth_fixed_states_at_on(target, vector_record, instants.data(), n, got.data(),
                                     got_status.data());
    for (std::size_t i = 0; i < n; ++i) {
        if (got_status[i] != expected_status[i] ||
            !same_numbers(&got[i].x, &expected[i].x, 6) ||
            got[i].success != expected[i].success) {
            ADD_FAILURE() << where << ": instant " << i << " (" << instants[i].seconds << " s + "
                          << instants[i].fraction << "): status "
                          << static_cast<int>(got_status[i]) << " for "
                          << static_cast<int>(expected_status[i]) << ", x " << got[i].x
                          << " for " << expected[i].x << ", vz " << got[i].vz << " for "
                          << expected[i].vz;
            return false;
        }
    }
    if (got_status[n] != EvaluationStatus::kNoEarthOrientationData) {
        ADD_FAILURE() << where << ": wrote past the last instant";
        return false;
    }
    if (!same_bits(&scalar_record, &vector_record, sizeof scalar_record)) {
        ADD_FAILURE() << where << ": the record differs afterwards (error_code "
                      << vector_record.error_code << " for " << scalar_record.error_code
                      << ", atime " << vector_record.atime << " for " << scalar_record.atime
                      << ", cur_sma " << vector_record.cur_sma << " for "
                      << scalar_record.cur_sma << ")";
        return false;
    }

    // Earth-fixed states at whole seconds.
    std::vector<std::int64_t> seconds(n);
    for (std::size_t i = 0; i < n; ++i) seconds[i] = instants[i].seconds;
    std::memcpy(&scalar_record, &prepared, sizeof prepared);
    std::memcpy(&vector_record, &prepared, sizeof prepared);
    for (std::size_t i = 0; i < n; ++i) {
        expected[i] = earth_fixed_state_at(scalar_record, Instant{seconds[i], 0.0},
                                           expected_status[i]);
    }
    detail::earth_fixed_states_at_on(target, vector_record, seconds.data(), n, got.data(),
                                     got_status.data());
    for (std::size_t i = 0; i < n; ++i) {
        if (got_status[i] != expected_status[i] ||
            !same_numbers(&got[i].x, &expected[i].x, 6) ||
            got[i].success != expected[i].success) {
            ADD_FAILURE() << where << " (whole seconds): instant " << i << " (" << seconds[i]
                          << " s): status " << static_cast<int>(got_status[i]) << " for "
                          << static_cast<int>(expected_status[i]);
            return false;
        }
    }
    if (!same_bits(&scalar_record, &vector_record, sizeof scalar_record)) {
        ADD_FAILURE() << where << " (whole seconds): the record differs afterwards";
        return false;
    }

    // Inertial states: what is left unwritten must stay as it was, so both
    // arrays start with the same marks.
    std::memcpy(&scalar_record, &prepared, sizeof prepared);
    std::memcpy(&vector_record, &prepared, sizeof prepared);
    InertialState mark{};
    std::memset(&mark, 0x5a, sizeof mark);
    std::vector<InertialState> expected_inertial(n, mark);
    std::vector<InertialState> got_inertial(n, mark);
    for (std::size_t i = 0; i < n; ++i) {
        inertial_state_at(scalar_record, instants[i], expected_inertial[i], expected_status[i]);
    }
    detail::inertial_states_at_on(target, vector_record, instants.data(), n, got_inertial.data(),
                                  got_status.data());
    for (std::size_t i = 0; i < n; ++i) {
        if (got_status[i] != expected_status[i] ||
            !same_inertial(got_inertial[i], expected_inertial[i])) {
            ADD_FAILURE() << where << " (inertial): instant " << i << " (" << instants[i].seconds
                          << " s + " << instants[i].fraction << "): status "
                          << static_cast<int>(got_status[i]) << " for "
                          << static_cast<int>(expected_status[i]) << ", x "
                          << got_inertial[i].position.x << " for "
                          << expected_inertial[i].position.x;
            return false;
        }
    }
    if (!same_bits(&scalar_record, &vector_record, sizeof scalar_record)) {
        ADD_FAILURE() << where << " (inertial): the record differs afterwards";
        return false;
    }
    return true;
}

TEST(VectorIdentity, SomeTargetIsCompared) {
    const std::vector<VectorTarget> targets = targets_to_compare();
    std::string names;
    for (VectorTarget t : targets) names += std::string(" ") + vector_target_name(t);
    RecordProperty("targets", names);
    std::printf("vector targets compared:%s\n", names.empty() ? " none" : names.c_str());
#if defined(SGP4ECEF_VECTOR) && (defined(__x86_64__) || defined(__i386__))
    EXPECT_FALSE(targets.empty());
#endif
}

// 10 000 random sets (the classes in turn) with their random instants, on
// every target; a quarter of them in unoptimised (sanitizer) builds.
#ifdef SGP4ECEF_VECTOR_IDENTITY_SETS
constexpr int kRandomSets = SGP4ECEF_VECTOR_IDENTITY_SETS;
#else
constexpr int kRandomSets = 10000;
#endif

TEST(VectorIdentity, RandomSetsAndInstantsGiveTheScalarBits) {
    const std::vector<VectorTarget> targets = targets_to_compare();
    if (targets.empty()) GTEST_SKIP() << "no vector target in this build or processor";
    constexpr std::uint64_t kSeed = 20261215;
    Random random(kSeed);
    Coverage coverage;
    std::map<int, long> per_class_instants;
    int failures = 0;
    for (int set = 0; set < kRandomSets && failures < 5; ++set) {
        const auto c = static_cast<OrbitClass>(set % static_cast<int>(OrbitClass::kClassCount));
        const MeanElements elements = random_elements(random, c);
        const SatelliteRecord prepared = prepared_record(random, elements);
        const bool resonant = prepared.method == kMethodDeepSpace && prepared.resonance != 0;
        const std::vector<Instant> instants = random_instants(random, prepared, !resonant);
        per_class_instants[static_cast<int>(c)] += static_cast<long>(instants.size());
        bool first = true;
        for (VectorTarget target : targets) {
            if (!compare_one(target, prepared, instants,
                             describe(kSeed, set, c, target, "instants"),
                             first ? &coverage : nullptr)) {
                ++failures;
                break;
            }
            first = false;
        }
    }
    std::printf("statuses met:");
    for (const auto& [status, count] : coverage.statuses) std::printf(" %d:%ld", status, count);
    std::printf("\n");
    // The runs reach the common statuses; the rarer ones (printed above) are
    // those of FailuresAmongSuccessesGiveTheScalarBits.
    for (EvaluationStatus s :
         {EvaluationStatus::kSuccess, EvaluationStatus::kMeanEccentricityOutOfRange,
          EvaluationStatus::kSemiLatusRectumNegative, EvaluationStatus::kDecayed,
          EvaluationStatus::kInstantOutsideCalendar, EvaluationStatus::kTooFarFromEpoch,
          EvaluationStatus::kNotFinite, EvaluationStatus::kFractionOutOfRange}) {
        EXPECT_GT(coverage.statuses[static_cast<int>(s)], 0) << evaluation_status_text(static_cast<int>(s));
    }
}

SatelliteRecord record_of(const testing::ElementSet& set) {
    testing::LineBuffers lines(set);
    SatelliteRecord record;
    std::memset(&record, 0, sizeof record);
    read_elements(lines.line1, lines.line2, record);
    return record;
}

// Every count from none to three blocks and one, on every target: the tail
// block's unused lanes change nothing, and a block boundary anywhere in a
// series (a resonant orbit's integrator carried across it) neither.
TEST(VectorIdentity, EveryCountUpToThreeBlocksGivesTheScalarBits) {
    const std::vector<VectorTarget> targets = targets_to_compare();
    if (targets.empty()) GTEST_SKIP() << "no vector target in this build or processor";
    for (const testing::ElementSet* set :
         {&testing::kLowOrbit, &testing::kGeostationary, &testing::kEccentric12Hour,
          &testing::kDecaying}) {
        const SatelliteRecord record = record_of(*set);
        for (VectorTarget target : targets) {
            const std::size_t lanes = detail::vector_lanes(target);
            for (std::size_t count = 0; count <= 3 * lanes + 1; ++count) {
                std::vector<Instant> instants;
                // Two days on from epoch in 90-minute steps, with fractions:
                // the decaying set fails in the later ones.
                for (std::size_t i = 0; i < count; ++i) {
                    instants.push_back({set->epoch + 172800 + 5400 * static_cast<std::int64_t>(i),
                                        i % 3 == 0 ? 0.0 : 0.25 * static_cast<double>(i % 4)});
                }
                const std::string where = std::string(set->name) + ", target " +
                                          vector_target_name(target) + ", count " +
                                          std::to_string(count);
                ASSERT_TRUE(compare_one(target, record, instants, where, nullptr));
            }
        }
    }
}

// Series of whole seconds, whose blocks usually take the day part of their
// Julian dates at once from the Unix day held: a block that reaches into the
// next day, holds one fractional instant, ends the calendar part-way through
// a day, or straddles the bound on the minutes from the epoch (a corrupted
// epoch) goes lane by lane, and every case has the scalar bits.
TEST(VectorIdentity, SeriesAcrossDaysAndBoundsGiveTheScalarBits) {
    const std::vector<VectorTarget> targets = targets_to_compare();
    if (targets.empty()) GTEST_SKIP() << "no vector target in this build or processor";
    const SatelliteRecord low = record_of(testing::kLowOrbit);
    const std::int64_t midnight = (testing::kLowOrbit.epoch / 86400 + 2) * 86400;
    constexpr EvaluationStatus kSuccess = EvaluationStatus::kSuccess;
    // The epoch moved to where 5.5e8 minutes from it fall at 12:00 of the
    // day two days on.
    SatelliteRecord corrupted = low;
    corrupted.epoch_jd = static_cast<double>(midnight + 43200) / 86400.0 + 2440587.5 -
                         kMaxMinutesFromEpoch / 1440.0;
    corrupted.epoch_jd_fraction = 0.0;
    struct Case {
        const char* what;
        const SatelliteRecord* record;
        std::int64_t first;  // Unix time, s
        std::int64_t step;   // s
        std::size_t count;
        std::ptrdiff_t fractional;  // the index of an instant at + 0.5 s, or -1
        EvaluationStatus met;       // a status some instant of the series meets
    };
    const Case cases[] = {
        {"minutes across midnight", &low, midnight - 1260, 60, 45, -1, kSuccess},
        {"seconds across midnight", &low, midnight - 13, 1, 40, -1, kSuccess},
        {"minutes back across midnight", &low, midnight + 1000, -60, 45, -1, kSuccess},
        {"one fractional instant in a day", &low, midnight + 600, 60, 40, 19, kSuccess},
        {"the calendar's end in its last day", &low, kLatestUnixTime - 20, 1, 40, -1,
         EvaluationStatus::kInstantOutsideCalendar},
        {"the epoch bound at noon", &corrupted, midnight + 43200 - 1200, 60, 40, -1,
         EvaluationStatus::kTooFarFromEpoch},
        {"the epoch bound at noon, seconds", &corrupted, midnight + 43200 - 20, 1, 40, -1,
         EvaluationStatus::kTooFarFromEpoch},
    };
    for (const Case& c : cases) {
        std::vector<Instant> instants;
        for (std::size_t i = 0; i < c.count; ++i) {
            const bool half = static_cast<std::ptrdiff_t>(i) == c.fractional;
            instants.push_back({c.first + c.step * static_cast<std::int64_t>(i), half ? 0.5 : 0.0});
        }
        Coverage coverage;
        for (VectorTarget target : targets) {
            const std::string where = std::string(c.what) + ", target " + vector_target_name(target);
            ASSERT_TRUE(compare_one(target, *c.record, instants, where, &coverage));
        }
        // Some instants meet the case's status; a failure is met part-way.
        const long met = coverage.statuses[static_cast<int>(c.met)];
        EXPECT_GT(met, 0) << c.what;
        if (c.met != kSuccess) {
            EXPECT_LT(met, static_cast<long>(c.count * targets.size())) << c.what;
        }
    }
}

// Element sets whose instants fail in each way the theory can, in the
// middle of a series: a lane's failure is its own.
struct FailureCase {
    const char* what;
    double mean_motion_rev_per_day, eccentricity, inclination_deg, bstar;
    std::int64_t around;  // s from the epoch (2024-03-15 12:00 UTC)
    EvaluationStatus expected;  // met at some instant of the series
};

const FailureCase kFailureCases[] = {
    {"one-day resonance, e 0.9999: mean motion driven below zero", 0.9, 0.9999, 5.0, 1e-4,
     7 * 86400, EvaluationStatus::kMeanMotionNotPositive},
    {"deep space, e 0.999: perturbed eccentricity above 1", 1.95, 0.999, 30.0, 1e-4, -6 * 86400,
     EvaluationStatus::kPerturbedEccentricityOutOfRange},
    {"near-Earth, heavy drag: decayed after 61 hours", 16.0, 0.0005, 51.6, 0.01, 61 * 3600,
     EvaluationStatus::kDecayed},
    {"near-Earth, heavy drag: eccentricity out of range after 164 hours", 16.0, 0.0005, 51.6,
     0.01, 164 * 3600, EvaluationStatus::kMeanEccentricityOutOfRange},
};

TEST(VectorIdentity, FailuresAmongSuccessesGiveTheScalarBits) {
    const std::vector<VectorTarget> targets = targets_to_compare();
    if (targets.empty()) GTEST_SKIP() << "no vector target in this build or processor";
    for (const FailureCase& c : kFailureCases) {
        MeanElements e{};
        e.catalog_number = 99999;
        e.epoch_year = 2024;
        e.epoch_day_of_year = 75.5;
        e.mean_motion_rev_per_day = c.mean_motion_rev_per_day;
        e.eccentricity = c.eccentricity;
        e.inclination_deg = c.inclination_deg;
        e.raan_deg = 10.0;
        e.arg_perigee_deg = 200.0;
        e.mean_anomaly_deg = 30.0;
        e.bstar_per_earth_radius = c.bstar;
        SatelliteRecord record;
        std::memset(&record, 0, sizeof record);
        initialise_from_mean_elements(e, record);
        // Two days around the instant, every 97 minutes.
        std::vector<Instant> instants;
        for (std::int64_t k = -30; k <= 30; ++k) {
            instants.push_back({1710504000 + c.around + 97 * 60 * k, 0.0});
        }
        SatelliteRecord scalar_record = record;
        bool met = false;
        for (const Instant& instant : instants) {
            EvaluationStatus status{};
            earth_fixed_state_at(scalar_record, instant, status);
            met = met || status == c.expected;
        }
        EXPECT_TRUE(met) << c.what;
        for (VectorTarget target : targets) {
            EXPECT_TRUE(compare_one(target, record, instants,
                                    std::string(c.what) + ", target " + vector_target_name(target),
                                    nullptr));
        }
    }
}

// The functions the faces call (the target chosen from the processor and
// SGP4ECEF_VECTOR, the scalar loop for the fewest instants) give the same.
TEST(VectorIdentity, PublicFunctionsGiveTheScalarBits) {
    for (const testing::ElementSet* set : {&testing::kLowOrbit, &testing::kEccentric12Hour}) {
        const SatelliteRecord prepared = record_of(*set);
        for (std::size_t count : {0u, 1u, 3u, 4u, 5u, 17u, 100u}) {
            SCOPED_TRACE(std::string(set->name) + ", count " + std::to_string(count));
            std::vector<std::int64_t> seconds(count);
            std::vector<Instant> instants(count);
            for (std::size_t i = 0; i < count; ++i) {
                seconds[i] = set->epoch - 3600 + 61 * static_cast<std::int64_t>(i);
                instants[i] = {seconds[i], 0.5};
            }
            SatelliteRecord scalar_record = prepared;
            SatelliteRecord vector_record = prepared;
            std::vector<EarthFixedState> got(count);
            std::vector<EvaluationStatus> got_status(count);
            std::vector<InertialState> got_inertial(count);
            // Whole seconds, then half a second after each.
            const auto check_earth_fixed = [&](const auto& times) {
                earth_fixed_states_at(vector_record, times.data(), count, got.data(),
                                      got_status.data());
                for (std::size_t i = 0; i < count; ++i) {
                    EvaluationStatus status{};
                    const EarthFixedState expected =
                        earth_fixed_state_at(scalar_record, times[i], status);
                    ASSERT_EQ(got_status[i], status);
                    ASSERT_TRUE(same_bits(&got[i].x, &expected.x, 6 * sizeof(double))) << i;
                }
            };
            check_earth_fixed(seconds);
            check_earth_fixed(instants);
            inertial_states_at(vector_record, instants.data(), count, got_inertial.data(),
                               got_status.data());
            for (std::size_t i = 0; i < count; ++i) {
                EvaluationStatus status{};
                InertialState expected{};
                inertial_state_at(scalar_record, instants[i], expected, status);
                ASSERT_EQ(got_status[i], status);
                ASSERT_TRUE(same_bits(&got_inertial[i], &expected, sizeof expected)) << i;
            }
            EXPECT_TRUE(same_bits(&scalar_record, &vector_record, sizeof scalar_record));
        }
    }
}

}  // namespace
}  // namespace sgp4ecef
