// Lunar-solar secular rates, resonance kind and resonance coefficients.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/deep_space_orbits.h"
#include "propagation/deep_space.h"

namespace {

using sgp4ecef::deep_space_common;
using sgp4ecef::deep_space_resonance_init;
using sgp4ecef::DeepSpaceWorkingValues;
using sgp4ecef::SatelliteRecord;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kXke = 0.07436685316871385;   // (Earth radii)^1.5 / min, WGS-84
constexpr double kRptim = 0.0043752690880113;  // Earth rotation, rad/min
constexpr double kZns = 1.19459e-5;            // rad/min
constexpr double kZnl = 1.5835218e-4;          // rad/min
constexpr double kMinutesPerYear = 1440.0 * 365.25;
constexpr double kDegree = kPi / 180.0;

using sgp4ecef::testing::Orbit;
using sgp4ecef::testing::kOneDayResonant;
using sgp4ecef::testing::kHalfDayResonant;
using sgp4ecef::testing::kNonResonant;

struct Prepared {
    SatelliteRecord r;
    DeepSpaceWorkingValues w;
};

Prepared set_up(const Orbit& o, double tc = 0.0) {
    Prepared s{};
    s.r = sgp4ecef::testing::record_for(o);
    SatelliteRecord& r = s.r;
    s.w = deep_space_common(o.epoch, o.ecc, o.argp, 0.0, o.incl, o.raan, o.xnodp, r);
    deep_space_resonance_init(r, s.w, o.omgdot + o.xnodot, tc);
    return s;
}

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
        EXPECT_EQ(s.r.resonance, row.kind) << row.what;
    }
}

TEST(DeepSpaceResonanceInit, NonResonantOrbitSetsOnlyTheSecularRates) {
    // A half-day mean motion with e < 0.5, and an orbit between the windows.
    for (const Orbit& o : {with(kHalfDayResonant, 0.00875, 0.3), kNonResonant}) {
        const SatelliteRecord r = set_up(o).r;
        EXPECT_EQ(r.resonance, 0);
        for (double v : {r.sse, r.ssi, r.ssl, r.ssh, r.ssg}) {
            EXPECT_NE(v, 0.0);
        }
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
        double largest = 0.0;
        double node_of_largest = 0.0;
        for (int k = 0; k < 36; ++k) {
            Orbit o = kOneDayResonant;
            o.epoch = epoch;
            o.incl = 0.001;
            o.raan = 10.0 * k * kDegree;
            const double rate = set_up(o).r.ssi * kMinutesPerYear / kDegree;
            if (rate > largest) {
                largest = rate;
                node_of_largest = o.raan;
            }
        }
        EXPECT_GT(largest, 0.7) << epoch;
        EXPECT_LT(largest, 1.0) << epoch;
        EXPECT_NEAR(node_of_largest, 90.0 * kDegree, 20.0 * kDegree) << epoch;
    }
}

TEST(DeepSpaceResonanceInit, NearEquatorialOrbitsGetNoNodeRate) {
    // Within 3 deg (0.052359877 rad) of the equator, prograde or retrograde,
    // the node terms are dropped: ssh = 0 and ssg is the sum of the solar and
    // lunar perigee terms alone.
    struct Row {
        double incl;
        bool guarded;
        const char* what;
    };
    const Row rows[] = {
        {0.0, true, "equatorial, sin i = 0: no division"},
        {0.05, true, "prograde, below 3 deg"},
        {std::nextafter(0.052359877, 0.0), true, "just below the guard"},
        {0.052359877, false, "exactly 3 deg: not guarded (strict)"},
        {3.0892327765897933, false, "exactly pi - 3 deg: not guarded (strict)"},
        {std::nextafter(3.0892327765897933, 4.0), true, "just above pi - 3 deg"},
        {kPi, true, "retrograde equatorial"},
    };
    for (const Row& row : rows) {
        Orbit o = kOneDayResonant;
        o.incl = row.incl;
        const Prepared s = set_up(o);
        const DeepSpaceWorkingValues& w = s.w;
        if (row.guarded) {
            EXPECT_EQ(s.r.ssh, 0.0) << row.what;
            const double sghs = w.ss4 * kZns * (w.sz31 + w.sz33 - 6.0);
            const double sghl = w.s4 * kZnl * (w.z31 + w.z33 - 6.0);
            EXPECT_EQ(s.r.ssg, sghs + sghl) << row.what;
        } else {
            EXPECT_NE(s.r.ssh, 0.0) << row.what;
            EXPECT_TRUE(std::isfinite(s.r.ssh)) << row.what;
        }
        EXPECT_TRUE(std::isfinite(s.r.ssg)) << row.what;
    }
}

// (n/xke)^(2/3) as the theory forms it.
double aonv_of(double n) { return std::pow(n / kXke, 0.6666666666666666); }

TEST(DeepSpaceResonanceInit, GPolynomialFollowsTheEccentricityBranches) {
    // One coefficient per row is recomputed from the row's polynomial
    // c0 + c1 e + c2 e^2 + c3 e^3 and the inclination function of the
    // theory; the neighbouring branches differ by far more than the
    // tolerance even at the boundaries.
    enum Term { k2211, k5220, k5421 };
    struct Row {
        double e;
        Term term;
        double c0, c1, c2, c3;
        const char* what;
    };
    const Row rows[] = {
        {0.65, k2211, 3.616, -13.247, 16.29, 0.0, "e = 0.65: first block, g211 without cubic"},
        {0.65, k5220, -532.114, 3017.977, -5740.032, 3708.276, "e = 0.65: first block g520"},
        {std::nextafter(0.65, 1.0), k2211, -72.099, 331.819, -508.738, 266.724,
         "just above 0.65: second block g211"},
        {std::nextafter(0.65, 1.0), k5220, 1464.74, -4664.75, 3763.64, 0.0,
         "just above 0.65: middle g520"},
        {0.715, k5220, 1464.74, -4664.75, 3763.64, 0.0, "e = 0.715: middle g520"},
        {std::nextafter(0.715, 1.0), k5220, -5149.66, 29936.92, -54087.36, 31324.56,
         "just above 0.715: last g520"},
        {std::nextafter(0.7, 0.0), k5421, -822.71072, 4568.6173, -8491.4146, 5337.524,
         "just below 0.7: first g521"},
        {0.7, k5421, -51752.104, 218913.95, -309468.16, 146349.42, "e = 0.7: second g521"},
        {0.5, k5421, -822.71072, 4568.6173, -8491.4146, 5337.524, "e = 0.5: first g521"},
    };
    const double n = 0.00875;
    const double a = aonv_of(n);
    const double temp1 = 3.0 * n * n * a * a;  // degree 2
    const double temp1_5 = temp1 * a * a * a;  // degree 5
    const double si = std::sin(kHalfDayResonant.incl), ci = std::cos(kHalfDayResonant.incl);
    const double s2 = si * si, c2 = ci * ci;
    const double f221 = 1.5 * s2;
    const double f522 = 9.84375 * si *
                        (s2 * (1.0 - 2.0 * ci - 5.0 * c2) + 0.33333333 * (-2.0 + 4.0 * ci + 6.0 * c2));
    const double f542 = 29.53125 * si * (2.0 - 8.0 * ci + c2 * (-12.0 + 8.0 * ci + 10.0 * c2));
    for (const Row& row : rows) {
        const Prepared s = set_up(with(kHalfDayResonant, n, row.e));
        ASSERT_EQ(s.r.resonance, 2) << row.what;
        const double e = row.e;
        const double g = row.c0 + row.c1 * e + row.c2 * e * e + row.c3 * e * e * e;
        double expected = 0.0;
        double actual = 0.0;
        switch (row.term) {
            case k2211:
                expected = temp1 * 1.7891679e-6 * f221 * g;
                actual = s.r.d2211;
                break;
            case k5220:
                expected = temp1_5 * 1.1428639e-7 * f522 * g;
                actual = s.r.d5220;
                break;
            case k5421:
                expected = 2.0 * temp1_5 * 2.1765803e-9 * f542 * g;
                actual = s.r.d5421;
                break;
        }
        EXPECT_NEAR(actual, expected, 1e-12 * std::fabs(expected)) << row.what;
    }
}

TEST(DeepSpaceResonanceInit, CircularEquatorialOneDayCoefficientsHaveClosedForms) {
    // e = 0, i = 0: g200 = g310 = g300 = 1, f220 = 3, f311 = -1.5, f330 = 15,
    // so with D = 3 n^2 a^2: del1 = -1.5 D q31 a, del2 = 6 D q22, del3 = 45 D q33 a.
    Orbit o = with(kOneDayResonant, 0.004375, 0.0);
    o.incl = 0.0;
    const SatelliteRecord r = set_up(o).r;
    ASSERT_EQ(r.resonance, 1);
    const double a = aonv_of(0.004375);
    const double d = 3.0 * 0.004375 * 0.004375 * a * a;
    EXPECT_NEAR(r.del1, -1.5 * d * 2.1460748e-6 * a, 1e-14 * std::fabs(r.del1));
    EXPECT_NEAR(r.del2, 6.0 * d * 1.7891679e-6, 1e-14 * std::fabs(r.del2));
    EXPECT_NEAR(r.del3, 45.0 * d * 2.2123015e-7 * a, 1e-14 * std::fabs(r.del3));
    EXPECT_EQ(r.d2201, 0.0);
}

TEST(DeepSpaceResonanceInit, EquatorialHalfDayOrbitHasOnlyTheD2201Term) {
    // sin i = 0 zeroes every inclination function except f220 = 3, so only
    // d2201 = 3 n^2 a^2 root22 3 g201 survives, g201 = -0.306 - (e - 0.64) 0.44.
    Orbit o = with(kHalfDayResonant, 0.00875, 0.7);
    o.incl = 0.0;
    const SatelliteRecord r = set_up(o).r;
    ASSERT_EQ(r.resonance, 2);
    const double a = aonv_of(0.00875);
    const double g201 = -0.306 - (0.7 - 0.64) * 0.44;
    const double expected = 3.0 * 0.00875 * 0.00875 * a * a * 1.7891679e-6 * 3.0 * g201;
    EXPECT_NEAR(r.d2201, expected, 1e-14 * std::fabs(expected));
    for (double v : {r.d2211, r.d3210, r.d3222, r.d4410, r.d4422, r.d5220, r.d5232, r.d5421,
                     r.d5433}) {
        EXPECT_EQ(v, 0.0);
    }
    EXPECT_EQ(r.del1, 0.0);
}

TEST(DeepSpaceResonanceInit, ResonanceAngleRateAndIntegratorStart) {
    // One-day angle M + node + perigee - theta, half-day M + 2 node - 2 theta
    // (truncated remainder); with tc = 0 theta is the sidereal angle at epoch.
    // The integrator starts at epoch: xli = xlamo, xni = n0, atime = 0.
    struct Row {
        Orbit o;
        int kind;
        const char* what;
    };
    const Row rows[] = {{kOneDayResonant, 1, "one-day"}, {kHalfDayResonant, 2, "half-day"}};
    for (const Row& row : rows) {
        const Orbit& o = row.o;
        const SatelliteRecord r = set_up(o).r;
        ASSERT_EQ(r.resonance, row.kind) << row.what;
        if (row.kind == 1) {
            EXPECT_EQ(r.xlamo, std::fmod(o.mean_anomaly + o.raan + o.argp - o.gst, kTwoPi));
            EXPECT_EQ(r.xfact, o.xmdot + (o.omgdot + o.xnodot) - kRptim + r.ssl + r.ssg + r.ssh -
                                   o.xnodp);
        } else {
            EXPECT_EQ(r.xlamo,
                      std::fmod(o.mean_anomaly + o.raan + o.raan - o.gst - o.gst, kTwoPi));
            EXPECT_EQ(r.xfact, o.xmdot + r.ssl + 2.0 * (o.xnodot + r.ssh - kRptim) - o.xnodp);
        }
        EXPECT_EQ(r.xli, r.xlamo) << row.what;
        EXPECT_EQ(r.xni, o.xnodp) << row.what;
        EXPECT_EQ(r.atime, 0.0) << row.what;
    }
}

TEST(DeepSpaceResonanceInit, StaleIntegratorStateIsReplaced) {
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
    deep_space_resonance_init(r, w, 0.0, 0.0);
    EXPECT_EQ(r.atime, 0.0);
    EXPECT_EQ(r.xli, r.xlamo);
    EXPECT_EQ(r.xni, kOneDayResonant.xnodp);
}

TEST(DeepSpaceResonanceInit, SiderealAngleIsTakenAtTc) {
    // theta = gst + tc * rptim: a later tc turns the one-day angle back by
    // the Earth's rotation over tc, and the half-day angle by twice that.
    const double tc = 100.0;
    const double turn = tc * kRptim;
    const double one_day = set_up(kOneDayResonant, tc).r.xlamo - set_up(kOneDayResonant).r.xlamo;
    const double half_day = set_up(kHalfDayResonant, tc).r.xlamo - set_up(kHalfDayResonant).r.xlamo;
    EXPECT_NEAR(one_day, -turn, 1e-13);
    EXPECT_NEAR(half_day, -2.0 * turn, 1e-13);
}

}  // namespace
