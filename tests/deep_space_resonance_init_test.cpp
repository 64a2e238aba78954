// Lunar-solar secular rates, resonance kind and resonance coefficients.

#include <gtest/gtest.h>

#include <cmath>
#include <ios>

#include "tests/support/deep_space_orbits.h"
#include "tests/support/element_sets.h"
#include "propagation/deep_space.h"

namespace {

using sgp4ecef::deep_space_common;
using sgp4ecef::deep_space_resonance_init;
using sgp4ecef::DeepSpaceWorkingValues;
using sgp4ecef::SatelliteRecord;

constexpr double kPi = 3.141592653589793;
// Used only to fill the gravity constant of the record built by hand in
// StaleIntegratorStateIsReplaced.
constexpr double kXke = 0.07436685316871385;   // (Earth radii)^1.5 / min, WGS-84
// The rate at which SiderealAngleIsTakenAtTc expects the resonance angle to turn back for each
// minute of tc.
constexpr double kRptim = 0.0043752690880113;  // Earth rotation, rad/min
// Converts a rate in rad/min to one per year of 365.25 days.
constexpr double kMinutesPerYear = 1440.0 * 365.25;
constexpr double kDegree = kPi / 180.0;

using sgp4ecef::testing::Orbit;
using sgp4ecef::testing::kOneDayResonant;
using sgp4ecef::testing::kHalfDayResonant;
using sgp4ecef::testing::kNonResonant;

// Keeps the record and the working values of one set-up together so that a test can read either.
struct Prepared {
    SatelliteRecord r;
    DeepSpaceWorkingValues w;
};

// Builds the record from the orbit and fills the lunar-solar coefficients with deep_space_common,
// always at time 0. It then passes the returned working values and the sum of the perigee and node
// rates to deep_space_resonance_init. The tc argument reaches only that second call, which must
// come after the first because it takes what the first returns.
Prepared set_up(const Orbit& o, double tc = 0.0) {
    Prepared s{};
    s.r = sgp4ecef::testing::record_for(o);
    SatelliteRecord& r = s.r;
    s.w = deep_space_common(o.epoch, o.ecc, o.argp, 0.0, o.incl, o.raan, o.xnodp, r);
    deep_space_resonance_init(r, s.w, o.omgdot + o.xnodot, tc);
    return s;
}

// Replaces the mean motion, using it for both xnodp and xmdot, and the eccentricity. Every other
// element keeps the value of the orbit passed in.
Orbit with(Orbit o, double xnodp, double ecc) {
    o.xnodp = xnodp;
    o.xmdot = xnodp;
    o.ecc = ecc;
    return o;
}

TEST(DeepSpaceResonanceInit, ResonanceKindFollowsTheMeanMotionWindows) {
    struct Row {
        double n, e;
        int kind;
        const char* what;
    };
    // Each row moves only n (rad/min) and e away from the one-day orbit. The rows expect the
    // one-day window to be open at both ends and the half-day window closed, with the half-day
    // kind also needing e of at least 0.5.
    const Row rows[] = {
        {0.004375, 0.0002, 1, "geostationary: one-day"},
        {0.0052359877, 0.0002, 0, "period exactly 1200 min: excluded"},
        {0.0034906585, 0.0002, 0, "period exactly 1800 min: excluded"},
        {std::nextafter(0.0052359877, 0.0), 0.0002, 1, "just inside the upper bound"},
        {std::nextafter(0.0034906585, 1.0), 0.0002, 1, "just inside the lower bound"},
        {0.00875, 0.7, 2, "Molniya: half-day"},
        {0.00826, 0.7, 2, "lower half-day bound included"},
        {0.00924, 0.7, 2, "upper half-day bound included"},
        {std::nextafter(0.00826, 0.0), 0.7, 0, "just below the half-day window"},
        {std::nextafter(0.00924, 1.0), 0.7, 0, "just above the half-day window"},
        {0.00875, 0.5, 2, "e exactly 0.5 qualifies"},
        {0.00875, std::nextafter(0.5, 0.0), 0, "e just below 0.5 does not"},
        {0.00875, 0.01, 0, "near-circular twelve-hour (navigation) orbit"},
        {0.006, 0.1, 0, "between the windows"},
    };
    for (const Row& row : rows) {
        const Prepared s = set_up(with(kOneDayResonant, row.n, row.e));
        // resonance is expected as 0 for none, 1 for one-day and 2 for half-day.
        EXPECT_EQ(s.r.resonance, row.kind) << row.what;
    }
}

TEST(DeepSpaceResonanceInit, NonResonantOrbitSetsOnlyTheSecularRates) {
    // A half-day mean motion with e < 0.5, and an orbit between the windows.
    for (const Orbit& o : {with(kHalfDayResonant, 0.00875, 0.3), kNonResonant}) {
        // The first orbit lies inside the half-day window but has e = 0.3, so it fails on
        // eccentricity rather than mean motion.
        const SatelliteRecord r = set_up(o).r;
        EXPECT_EQ(r.resonance, 0);
        // The lunar-solar secular rates are expected for a non-resonant orbit as well.
        for (double v : {r.sse, r.ssi, r.ssl, r.ssh, r.ssg}) {
            EXPECT_NE(v, 0.0);
        }
        // Without resonance, the resonance angle, its rate, the integrator state and every del and
        // d coefficient must stay zero.
        for (double v : {r.xlamo, r.xfact, r.xli, r.xni, r.atime, r.del1, r.del2, r.del3,
                         r.d2201, r.d2211, r.d3210, r.d3222, r.d4410, r.d4422, r.d5220, r.d5232,
                         r.d5421, r.d5433}) {
            EXPECT_EQ(v, 0.0);
        }
    }
}

TEST(DeepSpaceResonanceInit, GeostationaryInclinationGrowsAboutThreeQuartersOfADegreePerYear) {
    // Sun and Moon tilt an equatorial orbit by 0.75 to 0.95 deg/year,
    // depending on the Moon's node; the growth is largest with the orbit's
    // node near 90 deg. Scan the node of a near-equatorial orbit, in 2024
    // (Moon's node near 15 deg) and 2033 (near 190 deg).
    for (double epoch : {27029.0, 27029.0 + 9.3 * 365.25}) {
        // Tracks the largest inclination rate over 36 nodes, 0 to 350 degrees in steps of 10, and
        // the node at which it occurs.
        double largest = 0.0;
        double node_of_largest = 0.0;
        for (int k = 0; k < 36; ++k) {
            Orbit o = kOneDayResonant;
            o.epoch = epoch;
            // 0.001 rad lies inside the 3-degree guard, which drops the node rate. The test relies
            // on ssi still being computed there.
            o.incl = 0.001;
            o.raan = 10.0 * k * kDegree;
            // ssi in rad/min, times 525960 minutes per year and divided by rad per degree, gives
            // degrees per year.
            const double rate = set_up(o).r.ssi * kMinutesPerYear / kDegree;
            if (rate > largest) {
                largest = rate;
                node_of_largest = o.raan;
            }
        }
        // The Moon's node differs between the two epochs, and the peak must stay between 0.7 and
        // 1.0 deg/year for both.
        EXPECT_GT(largest, 0.7) << epoch;
        EXPECT_LT(largest, 1.0) << epoch;
        // 20 degrees is two steps of the 10-degree scan on either side of 90.
        EXPECT_NEAR(node_of_largest, 90.0 * kDegree, 20.0 * kDegree) << epoch;
    }
}

TEST(DeepSpaceResonanceInit, NearEquatorialOrbitsGetNoNodeRate) {
    // Within 3 deg (0.052359877 rad) of the equator, prograde or retrograde,
    // the node terms are dropped: ssh = 0 (the recorded coefficients below
    // hold what ssg becomes).
    struct Row {
        double incl;
        bool guarded;
        const char* what;
    };
    // The nextafter rows take the neighbouring doubles on each side of both bounds. Together with
    // the exact-bound rows, they pin down that both comparisons are strict.
    const Row rows[] = {
        {0.0, true, "equatorial, sin i = 0: no division"},
        {0.05, true, "prograde, below 3 deg"},
        {std::nextafter(0.052359877, 0.0), true, "just below the guard"},
        {0.052359877, false, "exactly 3 deg: not guarded (strict)"},
        {3.0892327765897933, false, "exactly pi - 3 deg: not guarded (strict)"},
        {std::nextafter(3.0892327765897933, 4.0), true, "just above pi - 3 deg"},
        {kPi, true, "retrograde equatorial"},
    };
    // Each row changes only the inclination of the one-day orbit.
    for (const Row& row : rows) {
        Orbit o = kOneDayResonant;
        o.incl = row.incl;
        const Prepared s = set_up(o);
        // Guarded rows must give exactly zero; the others must give a non-zero finite rate.
        if (row.guarded) {
            EXPECT_EQ(s.r.ssh, 0.0) << row.what;
        } else {
            EXPECT_NE(s.r.ssh, 0.0) << row.what;
            EXPECT_TRUE(std::isfinite(s.r.ssh)) << row.what;
        }
        // ssg must stay finite in every row, including sin i = 0 at 0 and at pi.
        EXPECT_TRUE(std::isfinite(s.r.ssg)) << row.what;
    }
}

// Copies the orbit with only the inclination replaced.
Orbit inclined(Orbit o, double incl) {
    o.incl = incl;
    return o;
}

// The one-day orbit with the geostationary mean motion of the window table, e = 0 and i = 0, so
// that sin i and e both vanish.
Orbit circular_equatorial() { return inclined(with(kOneDayResonant, 0.004375, 0.0), 0.0); }

// Resonance kind, lunar-solar secular rates, resonance coefficients, the
// resonance angle at epoch and its rate, for fixed orbits: both resonances,
// the equatorial and near-equatorial cases and the eccentricities at which
// the half-day polynomials change branch. Recorded bit for bit from this
// implementation (hex floats).
struct RecordedSetUp {
    // Row label, printed with any failure.
    const char* what;
    Orbit orbit;
    // Expected kind: 0 none, 1 one-day, 2 half-day.
    int resonance;
    // sse (1/min), ssi, ssl, ssh, ssg (rad/min), del1..del3, d2201..d5433
    // (rad/min^2), xlamo (rad), xfact (rad/min)
    double values[20];
};

// The rows at and beside 0.65, 0.7 and 0.715 use std::nextafter so that each branch of the
// half-day polynomials is reached from its nearest double. Signed zeros such as -0x0p+0 are part
// of the recorded bits.
const RecordedSetUp kRecordedSetUps[] = {
    {"one-day, geostationary", kOneDayResonant, 1,
     {-0x1.2600fab48e666p-38, 0x1.4af412ed02762p-26, -0x1.02fc8840e50bap-23,
      0x1.94938a30da614p-23, -0x1.3a6c2b1132e39p-23, -0x1.5e4ed63678421p-41,
      0x1.edc4536a5783fp-37, 0x1.145d5f6261311p-39, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x1.5333333333334p+1, -0x1.1ebb6f865adddp-8}},
    {"one-day, circular and equatorial", circular_equatorial(), 1,
     {-0x0p+0, 0x1.3fb3074cba4dep-26, -0x1.870f7d8914a42p-24,
      0x0p+0, 0x1.5a4280f25291ap-26, -0x1.6825cbe5e1e2ap-41,
      0x1.f03e352c1df92p-37, 0x1.16723a4b5a3d8p-39, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x1.5333333333334p+1, -0x1.1ebb4e5ae5e7dp-8}},
    {"one-day, 0.05 rad: within the equatorial guard", inclined(kOneDayResonant, 0.05), 1,
     {-0x1.276dc091bbabep-38, 0x1.45bbc4a3619e8p-26, -0x1.c9972c1af1c05p-24,
      0x0p+0, 0x1.0a967d1710b22p-25, -0x1.65acf9c43d46fp-41,
      0x1.ef9f7add62c8ep-37, 0x1.15ecaaf3ddeacp-39, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x1.5333333333334p+1, -0x1.1ebb6227f62acp-8}},
    {"one-day, retrograde equatorial", inclined(kOneDayResonant, kPi), 1,
     {0x1.e836277cd6eb7p-38, -0x1.3fb30593e3e3cp-26, -0x1.3037ca4eaa755p-23,
      0x0p+0, 0x1.2ff0b61ee019fp-24, -0x1.11e187dcd8ad3p-146,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x1.5333333333334p+1, -0x1.1ebb4e5ae719cp-8}},
    {"half-day, e 0.7", kHalfDayResonant, 2,
     {0x1.2bfd74ebfcb54p-25, 0x1.7d8ca7452e745p-29, 0x1.10967e36e42fep-23,
      -0x1.4c884d262fcf4p-25, -0x1.20606cd618aa7p-25, 0x0p+0,
      0x0p+0, 0x0p+0, -0x1.b39fd3db7b19ep-37,
      0x1.294a9b25c40e4p-34, -0x1.4c4f8e09fbaa3p-38, -0x1.1dc1866d7e515p-37,
      0x1.9721bb64d222p-39, 0x1.559a9d616d612p-38, -0x1.b583cc8db1967p-39,
      0x1.146389e1748e3p-40, -0x1.88411f8094a97p-39, -0x1.0cdcdb9217844p-39,
      0x1.9999999999998p-1, -0x1.1ed743452dee5p-7}},
    {"half-day, e 0.65: first block of the polynomials", with(kHalfDayResonant, 0.00875, 0.65), 2,
     {0x1.286c7f46d81edp-25, 0x1.9866e693bba56p-29, 0x1.0641475e280f7p-23,
      -0x1.1c011281d05dp-25, -0x1.52256c4dc186fp-25, 0x0p+0,
      0x0p+0, 0x0p+0, -0x1.96cada2ae9ddbp-37,
      0x1.d7dbd58dafac3p-35, -0x1.e7eae92f7682bp-39, -0x1.70a1feef13b24p-38,
      0x1.0951223f21abep-39, 0x1.920ee6d836d42p-39, -0x1.c9747e0f2e859p-40,
      0x1.14a344c8721d3p-41, -0x1.aac3e3257eb63p-40, -0x1.077d106d20254p-40,
      0x1.9999999999998p-1, -0x1.1ed73556c774dp-7}},
    {"half-day, e just above 0.65: second block",
     with(kHalfDayResonant, 0.00875, std::nextafter(0.65, 1.0)), 2,
     {0x1.286c7f46d81eep-25, 0x1.9866e693bba56p-29, 0x1.0641475e280f7p-23,
      -0x1.1c011281d05cfp-25, -0x1.52256c4dc186fp-25, 0x0p+0,
      0x0p+0, 0x0p+0, -0x1.96cada2ae9ddcp-37,
      0x1.d8854a2a00a06p-35, -0x1.e768619dae4a2p-39, -0x1.6fe1f79eeb94fp-38,
      0x1.08f374ba7a5ebp-39, 0x1.9217242c9727ep-39, -0x1.c9680671ccda1p-40,
      0x1.14a344c87228cp-41, -0x1.aac3e3257ec2fp-40, -0x1.077d106d20298p-40,
      0x1.9999999999998p-1, -0x1.1ed73556c774dp-7}},
    {"half-day, e 0.715: middle g520", with(kHalfDayResonant, 0.00875, 0.715), 2,
     {0x1.2bf97622407ecp-25, 0x1.74b5a172117b6p-29, 0x1.13d6441536192p-23,
      -0x1.5d69ef6bb0c2p-25, -0x1.0f9f0a4f170eep-25, 0x0p+0,
      0x0p+0, 0x0p+0, -0x1.bc461ec3a6abfp-37,
      0x1.40b949926b529p-34, -0x1.71968cc3ad54bp-38, -0x1.490ce59aa5baap-37,
      0x1.d95bd06f659dfp-39, 0x1.96df1b3c25059p-38, -0x1.0c7dc2caf8e29p-38,
      0x1.60bfca0bf6139p-40, -0x1.ed727ffe25fe9p-39, -0x1.5fb154a076633p-39,
      0x1.9999999999998p-1, -0x1.1ed748763932cp-7}},
    {"half-day, e just above 0.715: last g520",
     with(kHalfDayResonant, 0.00875, std::nextafter(0.715, 1.0)), 2,
     {0x1.2bf97622407ecp-25, 0x1.74b5a172117b6p-29, 0x1.13d6441536193p-23,
      -0x1.5d69ef6bb0c23p-25, -0x1.0f9f0a4f170eap-25, 0x0p+0,
      0x0p+0, 0x0p+0, -0x1.bc461ec3a6acp-37,
      0x1.40b949926b4cbp-34, -0x1.71968cc3ad47ap-38, -0x1.490ce59aa5c05p-37,
      0x1.d95bd06f658c8p-39, 0x1.96df1b3c24f1ap-38, -0x1.10c66dcca1fedp-38,
      0x1.60bfca0bf5d5cp-40, -0x1.ed727ffe24ee6p-39, -0x1.5fb154a076eaep-39,
      0x1.9999999999998p-1, -0x1.1ed748763932cp-7}},
    {"half-day, e just below 0.7: first g521",
     with(kHalfDayResonant, 0.00875, std::nextafter(0.7, 0.0)), 2,
     {0x1.2bfd74ebfcb56p-25, 0x1.7d8ca7452e747p-29, 0x1.10967e36e42fep-23,
      -0x1.4c884d262fcfp-25, -0x1.20606cd618aabp-25, 0x0p+0,
      0x0p+0, 0x0p+0, -0x1.b39fd3db7b19cp-37,
      0x1.294a9b25c40c5p-34, -0x1.4c4f8e09fbcp-38, -0x1.1dc1866d7e6dbp-37,
      0x1.9721bb64d244dp-39, 0x1.559a9d616d88fp-38, -0x1.b583cc8db1967p-39,
      0x1.11e6b64ef1c49p-40, -0x1.81530ca91d24dp-39, -0x1.0fc06c5653bbp-39,
      0x1.9999999999998p-1, -0x1.1ed743452dee5p-7}},
    {"half-day, e 0.5: the smallest that resonates", with(kHalfDayResonant, 0.00875, 0.5), 2,
     {0x1.03d9daab073bfp-25, 0x1.d6251db8070aep-29, 0x1.d7b292da55b1cp-24,
      -0x1.72a4fcd8448bfp-26, -0x1.bf4c01c7596ecp-25, 0x0p+0,
      0x0p+0, 0x0p+0, -0x1.404bed193628ep-37,
      0x1.0a2c8065a5a2ep-35, -0x1.03b7b09ab1d8fp-39, -0x1.dac85c8af1351p-40,
      0x1.d829267f0d755p-41, 0x1.af8dc4c8558d2p-41, -0x1.b1985b4c71267p-42,
      0x1.6b6946b1bf89ap-44, -0x1.93dca20a2ff5cp-42, -0x1.c2d4417dba388p-44,
      0x1.9999999999998p-1, -0x1.1ed71e677b5bp-7}},
    {"half-day, equatorial: d2201 alone", inclined(with(kHalfDayResonant, 0.00875, 0.7), 0.0), 2,
     {0x1.c87e1c1374f33p-28, 0x1.5b8c5ddcb8022p-27, -0x1.9d42befbdbfa2p-24,
      0x0p+0, 0x1.f46772ebce24bp-26, 0x0p+0,
      0x0p+0, 0x0p+0, -0x1.9fa6a20429d36p-36,
      0x0p+0, -0x0p+0, -0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x1.9999999999998p-1, -0x1.1ed87c38e5101p-7}},
    {"no resonance", kNonResonant, 0,
     {-0x1.65cfbfc19038ap-29, 0x1.148875c4bd63p-26, -0x1.a90fe2d57546dp-24,
      -0x1.eec9901484ddap-26, 0x1.91bc39938471bp-24, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x0p+0, 0x0p+0, 0x0p+0,
      0x0p+0, 0x0p+0}},
};

TEST(DeepSpaceResonanceInit, GivesTheRecordedCoefficientsForFixedOrbits) {
    using sgp4ecef::testing::same_bits;
    // The names follow the order of values in RecordedSetUp and are used only in failure messages.
    const char* names[20] = {"sse",   "ssi",   "ssl",   "ssh",   "ssg",   "del1",  "del2",
                             "del3",  "d2201", "d2211", "d3210", "d3222", "d4410", "d4422",
                             "d5220", "d5232", "d5421", "d5433", "xlamo", "xfact"};
    for (const RecordedSetUp& row : kRecordedSetUps) {
        // Runs set_up with tc 0, the case for which the values were recorded.
        const SatelliteRecord r = set_up(row.orbit).r;
        EXPECT_EQ(r.resonance, row.resonance) << row.what;
        // Same order as names and the table columns; a change to one order must be made in all
        // three.
        const double got[20] = {r.sse,   r.ssi,   r.ssl,   r.ssh,   r.ssg,   r.del1,  r.del2,
                                r.del3,  r.d2201, r.d2211, r.d3210, r.d3222, r.d4410, r.d4422,
                                r.d5220, r.d5232, r.d5421, r.d5433, r.xlamo, r.xfact};
        // A mismatch prints the field name and both values in hexfloat, so the exact bits are
        // visible.
        for (int k = 0; k < 20; ++k) {
            EXPECT_TRUE(same_bits(got[k], row.values[k]))
                << row.what << ", " << names[k] << ": " << std::hexfloat << got[k]
                << " != " << row.values[k];
        }
    }
}

TEST(DeepSpaceResonanceInit, EquatorialHalfDayOrbitHasOnlyTheD2201Term) {
    // sin i = 0 zeroes every inclination function except f220, so only d2201
    // survives (its value is among the recorded ones).
    const SatelliteRecord r = set_up(inclined(with(kHalfDayResonant, 0.00875, 0.7), 0.0)).r;
    // The d-coefficient checks below only mean something for the half-day kind.
    ASSERT_EQ(r.resonance, 2);
    EXPECT_NE(r.d2201, 0.0);
    for (double v : {r.d2211, r.d3210, r.d3222, r.d4410, r.d4422, r.d5220, r.d5232, r.d5421,
                     r.d5433}) {
        EXPECT_EQ(v, 0.0);
    }
    // The recorded half-day rows all hold zero for del1 to del3, and the equatorial case must too.
    EXPECT_EQ(r.del1, 0.0);
}

TEST(DeepSpaceResonanceInit, IntegratorStartsAtTheEpoch) {
    // The integrator starts at epoch: xli = xlamo, xni = n0, atime = 0.
    struct Row {
        Orbit o;
        int kind;
        const char* what;
    };
    // Both resonant kinds are covered, since these set up the integrator.
    const Row rows[] = {{kOneDayResonant, 1, "one-day"}, {kHalfDayResonant, 2, "half-day"}};
    for (const Row& row : rows) {
        const Orbit& o = row.o;
        const SatelliteRecord r = set_up(o).r;
        ASSERT_EQ(r.resonance, row.kind) << row.what;
        EXPECT_EQ(r.xli, r.xlamo) << row.what;
        // The integrator's mean motion must equal xnodp exactly, not merely closely.
        EXPECT_EQ(r.xni, o.xnodp) << row.what;
        EXPECT_EQ(r.atime, 0.0) << row.what;
    }
}

TEST(DeepSpaceResonanceInit, StaleIntegratorStateIsReplaced) {
    // Builds the record by hand instead of with record_for, giving it only the fields this set-up
    // needs. The 99.0 values stand for state left from an earlier use.
    SatelliteRecord r{};
    r.gravity.xke = kXke;
    r.eccentricity = kOneDayResonant.ecc;
    r.inclination = kOneDayResonant.incl;
    r.xnodp = kOneDayResonant.xnodp;
    r.gst_epoch = kOneDayResonant.gst;
    r.atime = 99.0;
    r.xli = 99.0;
    r.xni = 99.0;
    const DeepSpaceWorkingValues w =
        deep_space_common(kOneDayResonant.epoch, kOneDayResonant.ecc, kOneDayResonant.argp, 0.0,
                          kOneDayResonant.incl, kOneDayResonant.raan, kOneDayResonant.xnodp, r);
    // The rate sum and tc are both 0, yet the call must still overwrite atime, xli and xni.
    deep_space_resonance_init(r, w, 0.0, 0.0);
    EXPECT_EQ(r.atime, 0.0);
    EXPECT_EQ(r.xli, r.xlamo);
    EXPECT_EQ(r.xni, kOneDayResonant.xnodp);
}

TEST(DeepSpaceResonanceInit, SiderealAngleIsTakenAtTc) {
    // theta = gst + tc * rptim: a later tc turns the one-day angle back by
    // the Earth's rotation over tc, and the half-day angle by twice that.
    const double tc = 100.0;
    // 100 min times 0.0043752690880113 rad/min gives 0.43752690880113 rad.
    const double turn = tc * kRptim;
    // Only tc differs between the two set-ups, so the difference isolates its effect on xlamo.
    const double one_day = set_up(kOneDayResonant, tc).r.xlamo - set_up(kOneDayResonant).r.xlamo;
    const double half_day = set_up(kHalfDayResonant, tc).r.xlamo - set_up(kHalfDayResonant).r.xlamo;
    // The 1e-13 tolerance allows only rounding: the one-day angle must fall by turn and the
    // half-day angle by 2 * turn.
    EXPECT_NEAR(one_day, -turn, 1e-13);
    EXPECT_NEAR(half_day, -2.0 * turn, 1e-13);
}

}  // namespace
