// Lunar and solar long-period coefficients at epoch.

#include <gtest/gtest.h>

#include <cmath>

#include "propagation/deep_space.h"
#include "tests/support/deep_space_orbits.h"

namespace {

using sgp4ecef::deep_space_common;
using sgp4ecef::DeepSpaceWorkingValues;
using sgp4ecef::SatelliteRecord;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegree = 3.141592653589793 / 180.0;

// The compiler may fold sin/cos of a constant with a different rounding than
// the run-time library the code under test calls; route arguments through
// memory so that both sides use the same library.
double rt(double x) {
    volatile double v = x;
    return v;
}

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
    const Orbit o{.epoch = kJ2000Epoch, .ecc = 0.01, .argp = 0.0, .incl = 0.5, .raan = 0.0,
                  .mean_anomaly = 0.0, .xnodp = 0.0043752, .xmdot = 0.0, .xnodot = 0.0,
                  .omgdot = 0.0, .gst = 0.0};
    run(o, 0.0, r);
    EXPECT_NEAR(r.zmos, 357.529 * kDegree, 0.05 * kDegree);
    EXPECT_NEAR(r.zmol, 134.963 * kDegree, 0.05 * kDegree);
}

TEST(DeepSpaceCommon, MeanAnomaliesAreTheLinearFitsOfTheDayCount) {
    // day = epoch + 18261.5 (days since JD 2415020.0); the solar anomaly is
    // 6.2565837 + 0.017201977 day, reduced by a truncated remainder.
    SatelliteRecord r{};
    run(kOneDayResonant, 0.0, r);
    const double day = kOneDayResonant.epoch + 18261.5;
    EXPECT_EQ(r.zmos, std::fmod(6.2565837 + 0.017201977 * day, kTwoPi));
    EXPECT_GE(r.zmos, 0.0);
    EXPECT_LT(r.zmos, kTwoPi);
    EXPECT_GE(r.zmol, 0.0);
    EXPECT_LT(r.zmol, kTwoPi);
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

TEST(DeepSpaceCommon, PerturbationScalesFollowFromMeanMotionAndEccentricity) {
    // s3 = c/n, s4 = s3 sqrt(1 - e^2), s1 = -15 e s4, s2 = -0.5 s3 / sqrt(1 - e^2),
    // with c = 2.9864797e-6 (Sun) and 4.7968065e-7 (Moon); e^2 is e*e.
    for (const Orbit& o : {kOneDayResonant, kHalfDayResonant}) {
        SatelliteRecord r{};
        const DeepSpaceWorkingValues w = run(o, 0.0, r);
        const double root = std::sqrt(1.0 - o.ecc * o.ecc);
        EXPECT_EQ(w.eccsq, o.ecc * o.ecc);
        EXPECT_EQ(w.sini, std::sin(rt(o.incl)));
        EXPECT_EQ(w.cosi, std::cos(rt(o.incl)));
        EXPECT_EQ(w.ss3, 2.9864797e-6 * (1.0 / o.xnodp));
        EXPECT_EQ(w.s3, 4.7968065e-7 * (1.0 / o.xnodp));
        EXPECT_EQ(w.ss4, w.ss3 * root);
        EXPECT_EQ(w.s4, w.s3 * root);
        EXPECT_EQ(w.ss1, -15.0 * o.ecc * w.ss4);
        EXPECT_EQ(w.s1, -15.0 * o.ecc * w.s4);
        EXPECT_EQ(w.ss2, -0.5 * w.ss3 / root);
        EXPECT_EQ(w.s2, -0.5 * w.s3 / root);
    }
}

TEST(DeepSpaceCommon, SecularLongitudeAndPerigeeCoefficientsUseTheBodyEccentricities) {
    // sl4, sgh4 carry the solar eccentricity 0.01675; xl4, xgh4 the lunar 0.0549.
    SatelliteRecord r{};
    const DeepSpaceWorkingValues w = run(kHalfDayResonant, 0.0, r);
    EXPECT_EQ(r.sl4, -2.0 * w.ss3 * (-21.0 - 9.0 * w.eccsq) * 0.01675);
    EXPECT_EQ(r.sgh4, -18.0 * w.ss4 * 0.01675);
    EXPECT_EQ(r.xl4, -2.0 * w.s3 * (-21.0 - 9.0 * w.eccsq) * 0.0549);
    EXPECT_EQ(r.xgh4, -18.0 * w.s4 * 0.0549);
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
