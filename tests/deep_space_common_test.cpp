// Lunar and solar long-period coefficients at epoch.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <ios>
#include <iterator>

#include "propagation/deep_space.h"
#include "tests/support/deep_space_orbits.h"
#include "tests/support/element_sets.h"

namespace {

using sgp4ecef::deep_space_common;
using sgp4ecef::DeepSpaceWorkingValues;
using sgp4ecef::SatelliteRecord;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegree = 3.141592653589793 / 180.0;

// Days since JD 2433281.5 of J2000.0 (JD 2451545.0).
constexpr double kJ2000Epoch = 2451545.0 - 2433281.5;

using sgp4ecef::testing::kHalfDayResonant;
using sgp4ecef::testing::kOneDayResonant;
using sgp4ecef::testing::Orbit;

DeepSpaceWorkingValues run(const Orbit& o, double tc, SatelliteRecord& r) {
    return deep_space_common(o.epoch, o.ecc, o.argp, tc, o.incl, o.raan, o.xnodp, r);
}

TEST(DeepSpaceCommon, SunAndMoonMeanAnomaliesAtJ2000MatchTheAlmanac) {
    // Astronomical Almanac mean anomalies at J2000.0: Sun 357.529 deg,
    // Moon 134.963 deg. The theory's linear fits agree to a few hundredths
    // of a degree.
    SatelliteRecord r{};
    const Orbit o{.epoch = kJ2000Epoch,
                  .ecc = 0.01,
                  .argp = 0.0,
                  .incl = 0.5,
                  .raan = 0.0,
                  .mean_anomaly = 0.0,
                  .xnodp = 0.0043752,
                  .xmdot = 0.0,
                  .xnodot = 0.0,
                  .omgdot = 0.0,
                  .gst = 0.0};
    run(o, 0.0, r);
    EXPECT_NEAR(r.zmos, 357.529 * kDegree, 0.05 * kDegree);
    EXPECT_NEAR(r.zmol, 134.963 * kDegree, 0.05 * kDegree);
}

// The coefficients deep_space_common stores in the record and returns, for
// the two resonant orbits at their epoch, recorded bit for bit from this
// implementation (hex floats): the Sun's and Moon's mean anomalies, the
// perturbation scales and every long-period coefficient.
struct RecordedCommon {
    const Orbit* orbit;
    double record[26];   // zmos zmol se2 se3 si2 si3 sl2 sl3 sl4 sgh2 sgh3 sgh4 sh2 sh3 ee2 e3 xi2
                         // xi3 xl2 xl3 xl4 xgh2 xgh3 xgh4 xh2 xh3
    double working[14];  // ss1 ss2 ss3 ss4 ss5 s1 s2 s3 s4 s5 sz1 sz3 z1 z3
};

const RecordedCommon kRecordedCommon[] = {
    {&kOneDayResonant,
     {0x1.8e935f76a556p+2,    0x1.897ea9be89dfp+1,    -0x1.f82b44d2416a9p-19,
      -0x1.ef8711562bb0bp-21, -0x1.57c7ba48bdd2ep-10, -0x1.890c53c04a99dp-14,
      -0x1.7551e219b2dabp-8,  0x1.21351ad5de13bp-6,   0x1.f78dab961204dp-12,
      0x1.4b9e56e2d10cp-8,    -0x1.2bb713a77ef4cp-6,  -0x1.af9dffbccf8d2p-13,
      0x1.65bbb77dd5117p-13,  -0x1.59a52ad47c3d3p-10, 0x1.41416a86770b9p-23,
      0x1.396656622ea8cp-21,  0x1.518d1b35b591cp-14,  0x1.fd76fdf2e9f58p-13,
      0x1.650a8cad892e6p-9,   -0x1.c6c9d6484e22p-12,  0x1.0917685b3c8d5p-12,
      -0x1.736644adbfc5fp-9,  0x1.450e24cd79b59p-11,  -0x1.c671441380f14p-14,
      -0x1.0441688b45c65p-12, 0x1.e85c727b4e20ap-15},
     {-0x1.12dc5670988cdp-19, -0x1.65e43c281e993p-12, 0x1.65e43bb007f2ep-11, 0x1.65e43b37f14cbp-11,
      0x1.81540114f093cp-5, -0x1.612de78028861p-22, -0x1.cbde714e26fap-15, 0x1.cbde70b3d8898p-14,
      0x1.cbde70198a193p-14, 0x1.dc2334600d98p-5, 0x1.02b776e5c3decp+4, 0x1.9ec57b4a2f5b9p+1,
      0x1.06d611b2c781dp+3, 0x1.46211066544aep+3}},
    {&kHalfDayResonant,
     {0x1.8e935f76a556p+2,    0x1.897ea9be89dfp+1,    0x1.06a3eb64ea1e5p-9,
      -0x1.8a0266852a9fdp-11, -0x1.1526d6798d9d7p-10, -0x1.9f60c0c6ab5edp-11,
      -0x1.d4cc60dd4f29ep-9,  -0x1.0b8474a96da0ep-12, 0x1.30a659632c247p-12,
      0x1.f19be42ff5b9cp-12,  0x1.800972671b768p-10,  -0x1.343c8008264cap-14,
      -0x1.df9e9228a266bp-11, -0x1.d25937152df82p-9,  -0x1.3ccd7392e1b26p-12,
      -0x1.ce2fb1026c726p-13, -0x1.4b020506d815ap-15, 0x1.a67a99fb8c8fp-13,
      0x1.8f94950d7baedp-12,  0x1.4e5daf4529c3fp-11,  0x1.40c2b8ca76617p-13,
      0x1.a069a4bb2bffcp-14,  -0x1.c0754cdde689dp-13, -0x1.44896d6f2a332p-15,
      -0x1.e30ab92b8e87ap-12, 0x1.00053908f83cfp-11},
     {-0x1.4f74c9beffa6cp-9, -0x1.f525fcdf30f56p-13, 0x1.65e43bb007f2ep-12, 0x1.ff2bde16dae5cp-13,
      -0x1.4cfcd551bd2a9p-2, -0x1.af0a76396aa47p-12, -0x1.41f8feac711f5p-15, 0x1.cbde70b3d8898p-15,
      0x1.48697ea5a695bp-15, -0x1.88fbf9d0116dbp-2, 0x1.70f72e923790cp+1, 0x1.a0cdec6cd80fcp+1,
      0x1.a6a5f2e30530fp+2, 0x1.9306c2274c566p-1}},
};

TEST(DeepSpaceCommon, GivesTheRecordedCoefficientsForFixedOrbits) {
    using sgp4ecef::testing::same_bits;
    for (const RecordedCommon& row : kRecordedCommon) {
        SatelliteRecord r{};
        const DeepSpaceWorkingValues w = run(*row.orbit, 0.0, r);
        const double record[] = {r.zmos, r.zmol, r.se2,  r.se3,  r.si2,  r.si3, r.sl2,
                                 r.sl3,  r.sl4,  r.sgh2, r.sgh3, r.sgh4, r.sh2, r.sh3,
                                 r.ee2,  r.e3,   r.xi2,  r.xi3,  r.xl2,  r.xl3, r.xl4,
                                 r.xgh2, r.xgh3, r.xgh4, r.xh2,  r.xh3};
        const double working[] = {w.ss1, w.ss2, w.ss3, w.ss4, w.ss5, w.s1, w.s2,
                                  w.s3,  w.s4,  w.s5,  w.sz1, w.sz3, w.z1, w.z3};
        const char* record_names[] = {"zmos", "zmol", "se2",  "se3",  "si2",  "si3", "sl2",
                                      "sl3",  "sl4",  "sgh2", "sgh3", "sgh4", "sh2", "sh3",
                                      "ee2",  "e3",   "xi2",  "xi3",  "xl2",  "xl3", "xl4",
                                      "xgh2", "xgh3", "xgh4", "xh2",  "xh3"};
        const char* working_names[] = {"ss1", "ss2", "ss3", "ss4", "ss5", "s1", "s2",
                                       "s3",  "s4",  "s5",  "sz1", "sz3", "z1", "z3"};
        for (std::size_t k = 0; k < std::size(record); ++k) {
            EXPECT_TRUE(same_bits(record[k], row.record[k]))
                << record_names[k] << ": " << std::hexfloat << record[k] << " != " << row.record[k];
        }
        for (std::size_t k = 0; k < std::size(working); ++k) {
            EXPECT_TRUE(same_bits(working[k], row.working[k]))
                << working_names[k] << ": " << std::hexfloat << working[k]
                << " != " << row.working[k];
        }
    }
}

TEST(DeepSpaceCommon, MeanAnomaliesAreReducedToOneTurn) {
    for (const Orbit& o : {kOneDayResonant, kHalfDayResonant}) {
        SatelliteRecord r{};
        run(o, 0.0, r);
        EXPECT_GE(r.zmos, 0.0);
        EXPECT_LT(r.zmos, kTwoPi);
        EXPECT_GE(r.zmol, 0.0);
        EXPECT_LT(r.zmol, kTwoPi);
    }
}

TEST(DeepSpaceCommon, EpochOffsetsAreStoredAsZero) {
    SatelliteRecord r{};
    r.pe0 = r.pinc0 = r.pl0 = r.pgh0 = r.ph0 = 42.0;  // stale values from elsewhere
    run(kHalfDayResonant, 0.0, r);
    EXPECT_EQ(r.pe0, 0.0);
    EXPECT_EQ(r.pinc0, 0.0);
    EXPECT_EQ(r.pl0, 0.0);
    EXPECT_EQ(r.pgh0, 0.0);
    EXPECT_EQ(r.ph0, 0.0);
}

TEST(DeepSpaceCommon, CircularOrbitHasNoEccentricityPeriodics) {
    // e = 0 makes s1 = ss1 = 0, hence ee2 = e3 = se2 = se3 = 0, and the e^2
    // parts of the z sums vanish: z1 = 2 * 3 (a1^2 + a2^2) + z31 is finite
    // and the other coefficients stay non-zero.
    SatelliteRecord r{};
    Orbit o = kOneDayResonant;
    o.ecc = 0.0;
    const DeepSpaceWorkingValues w = run(o, 0.0, r);
    EXPECT_EQ(w.ss1, 0.0);
    EXPECT_EQ(w.s1, 0.0);
    EXPECT_EQ(w.eccsq, 0.0);
    EXPECT_EQ(r.se2, 0.0);
    EXPECT_EQ(r.se3, 0.0);
    EXPECT_EQ(r.ee2, 0.0);
    EXPECT_EQ(r.e3, 0.0);
    EXPECT_NE(r.si2, 0.0);
    EXPECT_NE(r.xl2, 0.0);
    EXPECT_NE(r.sgh2, 0.0);
    EXPECT_TRUE(std::isfinite(w.z1) && std::isfinite(w.sz1));
}

TEST(DeepSpaceCommon, EquatorialOrbitNeedsNoSpecialCase) {
    // Nothing divides by sin i: i = 0 gives finite coefficients throughout.
    SatelliteRecord r{};
    Orbit o = kOneDayResonant;
    o.incl = 0.0;
    const DeepSpaceWorkingValues w = run(o, 0.0, r);
    EXPECT_EQ(w.sini, 0.0);
    for (double v : {r.se2, r.se3, r.si2, r.si3, r.sl2, r.sl3, r.sl4, r.sgh2, r.sgh3, r.sgh4,
                     r.sh2, r.sh3, r.ee2, r.e3, r.xi2, r.xi3, r.xl2, r.xl3, r.xl4, r.xgh2,
                     r.xgh3, r.xgh4, r.xh2, r.xh3, w.z11, w.z13, w.sz21, w.sz23}) {
        EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(DeepSpaceCommon, SolarTermsDoNotDependOnTheDate) {
    // The Sun's orbit is fixed in the theory: only the Moon's orientation and
    // the two mean anomalies move with the date, the elements do not.
    SatelliteRecord a{};
    SatelliteRecord b{};
    const DeepSpaceWorkingValues wa = run(kHalfDayResonant, 0.0, a);
    Orbit later = kHalfDayResonant;
    later.epoch += 3000.0;
    const DeepSpaceWorkingValues wb = run(later, 0.0, b);
    EXPECT_EQ(a.se2, b.se2);
    EXPECT_EQ(a.si3, b.si3);
    EXPECT_EQ(a.sl2, b.sl2);
    EXPECT_EQ(a.sgh3, b.sgh3);
    EXPECT_EQ(a.sh2, b.sh2);
    EXPECT_EQ(wa.sz1, wb.sz1);
    EXPECT_EQ(wa.ss5, wb.ss5);
    EXPECT_NE(a.zmos, b.zmos);
    EXPECT_NE(a.zmol, b.zmol);
    EXPECT_NE(a.xi2, b.xi2);
    EXPECT_NE(wa.z1, wb.z1);
}

TEST(DeepSpaceCommon, TimeOffsetOfOneDayEqualsAnEpochOneDayLater) {
    // tc enters only through the day count: tc = 1440 min at epoch E gives
    // what tc = 0 gives at E + 1 (the epochs are chosen so that both day
    // counts are exact doubles).
    SatelliteRecord shifted{};
    SatelliteRecord later{};
    Orbit o = kOneDayResonant;
    o.epoch = 20000.5;
    const DeepSpaceWorkingValues ws = run(o, 1440.0, shifted);
    o.epoch = 20001.5;
    const DeepSpaceWorkingValues wl = run(o, 0.0, later);
    EXPECT_EQ(shifted.zmos, later.zmos);
    EXPECT_EQ(shifted.zmol, later.zmol);
    EXPECT_EQ(shifted.xi2, later.xi2);
    EXPECT_EQ(shifted.xh3, later.xh3);
    EXPECT_EQ(shifted.xgh2, later.xgh2);
    EXPECT_EQ(ws.z33, wl.z33);
    EXPECT_EQ(ws.s5, wl.s5);
}

}  // namespace
