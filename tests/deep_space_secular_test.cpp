// Lunar-solar secular update and the resonance integrator.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/deep_space_orbits.h"
#include "propagation/deep_space.h"

namespace {

using sgp4ecef::deep_space_common;
using sgp4ecef::deep_space_resonance_init;
using sgp4ecef::deep_space_secular;
using sgp4ecef::SatelliteRecord;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRptim = 0.0043752690880113;  // Earth rotation, rad/min

using sgp4ecef::testing::Orbit;
using sgp4ecef::testing::kOneDayResonant;
using sgp4ecef::testing::kHalfDayResonant;
using sgp4ecef::testing::kNonResonant;

SatelliteRecord prepared(const Orbit& o) {
    SatelliteRecord r = sgp4ecef::testing::record_for(o);
    const auto w = deep_space_common(o.epoch, o.ecc, o.argp, 0.0, o.incl, o.raan, o.xnodp, r);
    deep_space_resonance_init(r, w, o.omgdot + o.xnodot, 0.0);
    return r;
}

// The caller's six working elements.
struct Mean {
    double e, i, node, argp, m, n;
};

Mean epoch_elements(const SatelliteRecord& r) {
    return {r.eccentricity, r.inclination, r.raan, r.arg_perigee, r.mean_anomaly, r.xnodp};
}

// Propagates as the caller does, with tc = t.
Mean at(SatelliteRecord& r, double t) {
    Mean x = epoch_elements(r);
    deep_space_secular(r, t, t, x.e, x.i, x.node, x.argp, x.m, x.n);
    return x;
}

void expect_same(const Mean& a, const Mean& b, const char* what) {
    EXPECT_EQ(a.e, b.e) << what;
    EXPECT_EQ(a.i, b.i) << what;
    EXPECT_EQ(a.node, b.node) << what;
    EXPECT_EQ(a.argp, b.argp) << what;
    EXPECT_EQ(a.m, b.m) << what;
    EXPECT_EQ(a.n, b.n) << what;
}

TEST(DeepSpaceSecular, RecordsArePreparedWithTheExpectedResonances) {
    EXPECT_EQ(prepared(kNonResonant).resonance, 0);
    EXPECT_EQ(prepared(kOneDayResonant).resonance, 1);
    EXPECT_EQ(prepared(kHalfDayResonant).resonance, 2);
}

TEST(DeepSpaceSecular, NonResonantOrbitGetsOnlyTheSecularRates) {
    for (double t : {0.0, 1000.0, -3000.0}) {
        SatelliteRecord r = prepared(kNonResonant);
        r.atime = 123.0;  // whatever the integrator holds stays as it is
        r.xli = 4.0;
        r.xni = 5.0;
        const Mean in = epoch_elements(r);
        const Mean out = at(r, t);
        EXPECT_EQ(out.e, in.e + r.sse * t);
        EXPECT_EQ(out.i, in.i + r.ssi * t);
        EXPECT_EQ(out.node, in.node + r.ssh * t);
        EXPECT_EQ(out.argp, in.argp + r.ssg * t);
        EXPECT_EQ(out.m, in.m + r.ssl * t);
        EXPECT_EQ(out.n, in.n);
        EXPECT_EQ(r.atime, 123.0);
        EXPECT_EQ(r.xli, 4.0);
        EXPECT_EQ(r.xni, 5.0);
    }
}

TEST(DeepSpaceSecular, ResonantOrbitStillGetsTheSecularRatesOfTheOtherElements) {
    for (const Orbit& o : {kOneDayResonant, kHalfDayResonant}) {
        SatelliteRecord r = prepared(o);
        const Mean in = epoch_elements(r);
        const double t = 5000.0;
        const Mean out = at(r, t);
        EXPECT_EQ(out.e, in.e + r.sse * t);
        EXPECT_EQ(out.i, in.i + r.ssi * t);
        EXPECT_EQ(out.node, in.node + r.ssh * t);
        EXPECT_EQ(out.argp, in.argp + r.ssg * t);
    }
}

TEST(DeepSpaceSecular, AtEpochTheMeanAnomalyComesFromTheResonanceAngle) {
    // t = 0: restart, no step, ft = 0. n = n0, and M is xlamo - 2 node +
    // 2 theta (half-day) or xlamo - node - perigee + theta (one-day).
    for (const Orbit& o : {kOneDayResonant, kHalfDayResonant}) {
        SatelliteRecord r = prepared(o);
        at(r, 1440.0);  // a stored state that t = 0 must discard
        const Mean in = epoch_elements(r);
        const Mean out = at(r, 0.0);
        const double theta = std::fmod(o.gst, kTwoPi);
        if (r.resonance == 2) {
            EXPECT_EQ(out.m, r.xlamo - 2.0 * in.node + 2.0 * theta);
        } else {
            EXPECT_EQ(out.m, r.xlamo - in.node - in.argp + theta);
        }
        EXPECT_EQ(out.n, o.xnodp);
        EXPECT_EQ(r.atime, 0.0);
        EXPECT_EQ(r.xli, r.xlamo);
        EXPECT_EQ(r.xni, o.xnodp);
    }
}

TEST(DeepSpaceSecular, OneDayStepIsASecondOrderTaylorStepInBothDirections) {
    // From epoch: xldot = n0 + xfact, xndt from the three one-day terms with
    // phases 0.13130908, 2.8843198, 0.37448087; xnddt its derivative times
    // xldot. A step of +-720 min uses the same positive 720*720/2 = 259200.
    for (double t : {720.0, -720.0}) {
        SatelliteRecord r = prepared(kOneDayResonant);
        const double li = r.xlamo;
        const double xndt = r.del1 * std::sin(li - 0.13130908) +
                            r.del2 * std::sin(2.0 * (li - 2.8843198)) +
                            r.del3 * std::sin(3.0 * (li - 0.37448087));
        const double xldot = r.xnodp + r.xfact;
        const double xnddt = (r.del1 * std::cos(li - 0.13130908) +
                              2.0 * r.del2 * std::cos(2.0 * (li - 2.8843198)) +
                              3.0 * r.del3 * std::cos(3.0 * (li - 0.37448087))) *
                             xldot;
        const Mean out = at(r, t);
        EXPECT_EQ(r.atime, t);
        EXPECT_EQ(r.xli, li + xldot * t + xndt * 259200.0);
        EXPECT_EQ(r.xni, r.xnodp + xndt * t + xnddt * 259200.0);
        EXPECT_EQ(out.n, r.xnodp + (r.xni - r.xnodp));
    }
}

TEST(DeepSpaceSecular, HalfDayStepUsesThePerigeeAndTheTenTerms) {
    // First step from epoch (xomi = perigee at epoch), phases 5.7686396,
    // 0.95240898, 1.8014998, 1.050833, 4.4108898.
    SatelliteRecord r = prepared(kHalfDayResonant);
    const double li = r.xlamo;
    const double o = r.arg_perigee;
    const double o2 = o + o;
    const double l2 = li + li;
    const double xndt = r.d2201 * std::sin(o2 + li - 5.7686396) +
                        r.d2211 * std::sin(li - 5.7686396) +
                        r.d3210 * std::sin(o + li - 0.95240898) +
                        r.d3222 * std::sin(-o + li - 0.95240898) +
                        r.d4410 * std::sin(o2 + l2 - 1.8014998) +
                        r.d4422 * std::sin(l2 - 1.8014998) +
                        r.d5220 * std::sin(o + li - 1.050833) +
                        r.d5232 * std::sin(-o + li - 1.050833) +
                        r.d5421 * std::sin(o + l2 - 4.4108898) +
                        r.d5433 * std::sin(-o + l2 - 4.4108898);
    const double xldot = r.xnodp + r.xfact;
    const double xnddt =
        (r.d2201 * std::cos(o2 + li - 5.7686396) + r.d2211 * std::cos(li - 5.7686396) +
         r.d3210 * std::cos(o + li - 0.95240898) + r.d3222 * std::cos(-o + li - 0.95240898) +
         r.d5220 * std::cos(o + li - 1.050833) + r.d5232 * std::cos(-o + li - 1.050833) +
         2.0 * (r.d4410 * std::cos(o2 + l2 - 1.8014998) + r.d4422 * std::cos(l2 - 1.8014998) +
                r.d5421 * std::cos(o + l2 - 4.4108898) +
                r.d5433 * std::cos(-o + l2 - 4.4108898))) *
        xldot;
    at(r, 720.0);
    EXPECT_EQ(r.atime, 720.0);
    EXPECT_EQ(r.xli, li + xldot * 720.0 + xndt * 259200.0);
    EXPECT_EQ(r.xni, r.xnodp + xndt * 720.0 + xnddt * 259200.0);
}

TEST(DeepSpaceSecular, IntegratorRestartsOrContinuesByTheStoredStepPoint) {
    struct Row {
        double before;  // earlier request; 0 means a fresh record
        double t;
        double atime;   // step point left behind
        const char* what;
    };
    const Row rows[] = {
        {0.0, 720.0, 720.0, "from epoch: exactly one step (>= 720)"},
        {0.0, 719.99, 0.0, "from epoch: no step, ft = 719.99"},
        {0.0, -720.0, -720.0, "backwards from epoch: one step of -720"},
        {720.0, -1440.0, -1440.0, "opposite sign: restart, two steps back"},
        {1440.0, 1000.0, 720.0, "nearer to epoch than the stored point: restart, one step"},
        {720.0, 720.0, 720.0, "at the stored point: neither restart nor step"},
        {1440.0, 2000.0, 1440.0, "beyond the stored point within a step: no step"},
    };
    for (const Orbit& o : {kOneDayResonant, kHalfDayResonant}) {
        for (const Row& row : rows) {
            SatelliteRecord fresh = prepared(o);
            const Mean direct = at(fresh, row.t);

            SatelliteRecord r = prepared(o);
            if (row.before != 0.0) {
                at(r, row.before);
            }
            const double xli_before = r.xli;
            const double xni_before = r.xni;
            const Mean out = at(r, row.t);
            EXPECT_EQ(r.atime, row.atime) << row.what;
            expect_same(out, direct, row.what);
            EXPECT_EQ(r.xli, fresh.xli) << row.what;
            EXPECT_EQ(r.xni, fresh.xni) << row.what;
            if (row.atime == 0.0) {
                EXPECT_EQ(r.xli, r.xlamo) << row.what;
                EXPECT_EQ(r.xni, r.xnodp) << row.what;
            }
            if (row.before != 0.0 && row.atime == row.before) {
                EXPECT_EQ(r.xli, xli_before) << row.what;
                EXPECT_EQ(r.xni, xni_before) << row.what;
            }
        }
    }
}

TEST(DeepSpaceSecular, ContinuesFromTheStoredStateOnlyWhenTIsBeyondIt) {
    // The stored angle is nudged after the earlier request: a call that
    // continues from the stored state carries the nudge, a restart does not.
    struct Row {
        double before, t;
        bool continues;
        const char* what;
    };
    const Row rows[] = {
        {720.0, 720.0, true, "at the stored point"},
        {1440.0, 2000.0, true, "beyond it within a step"},
        {3000.0, 5000.0, true, "beyond it by several steps"},
        {-1440.0, -3000.0, true, "beyond it before epoch"},
        {1440.0, 1000.0, false, "nearer to epoch"},
        {720.0, -1440.0, false, "other side of epoch"},
        {1440.0, 0.0, false, "at epoch"},
    };
    for (const Row& row : rows) {
        SatelliteRecord fresh = prepared(kHalfDayResonant);
        const Mean direct = at(fresh, row.t);
        SatelliteRecord r = prepared(kHalfDayResonant);
        at(r, row.before);
        r.xli += 1e-3;
        const Mean out = at(r, row.t);
        if (row.continues) {
            EXPECT_NE(out.m, direct.m) << row.what;
        } else {
            EXPECT_EQ(out.m, direct.m) << row.what;
            EXPECT_EQ(out.n, direct.n) << row.what;
        }
    }
}

TEST(DeepSpaceSecular, HalfDayTermsFollowThePerigeeAtTheStepPoint) {
    // The half-day terms use the perigee advanced by omgdot to the step
    // point: the first step (taken at epoch) does not see omgdot, the second
    // (taken at 720 min) does.
    Orbit slow = kHalfDayResonant;
    slow.omgdot = 0.0;
    Orbit fast = kHalfDayResonant;
    fast.omgdot = 1e-4;
    SatelliteRecord a = prepared(slow);
    SatelliteRecord b = prepared(fast);
    at(a, 720.0);
    at(b, 720.0);
    EXPECT_EQ(a.xli, b.xli);
    EXPECT_EQ(a.xni, b.xni);
    at(a, 1440.0);
    at(b, 1440.0);
    EXPECT_NE(a.xni, b.xni);
}

TEST(DeepSpaceSecular, ResultDoesNotDependOnEarlierRequests) {
    // 5000 min directly, or after requests that continue (3000; 1440 then
    // 2880) or restart (-2000; 7000) the integration: the same bits, and the
    // step point 4320 = 6 * 720 in every case.
    const std::vector<std::vector<double>> histories = {
        {}, {3000.0}, {-2000.0}, {7000.0}, {1440.0, 2880.0}};
    for (const Orbit& o : {kOneDayResonant, kHalfDayResonant}) {
        SatelliteRecord fresh = prepared(o);
        const Mean direct = at(fresh, 5000.0);
        ASSERT_EQ(fresh.atime, 4320.0);
        for (const auto& history : histories) {
            SatelliteRecord r = prepared(o);
            for (double t : history) {
                at(r, t);
            }
            const Mean out = at(r, 5000.0);
            EXPECT_EQ(r.atime, 4320.0);
            expect_same(out, direct, "after an earlier request");
            EXPECT_EQ(r.xli, fresh.xli);
            EXPECT_EQ(r.xni, fresh.xni);
        }
    }
}

TEST(DeepSpaceSecular, ResonanceAngleGainsTheIntegralOfTheMeanMotionChange) {
    // Over a day the one-day resonance angle xl = M + node + perigee - theta
    // drifts at n0 + xfact plus the integral of the mean-motion change, which
    // grows nearly linearly here: the extra angle is about dn * t / 2.
    SatelliteRecord r = prepared(kOneDayResonant);
    const double t = 1440.0;
    const Mean out = at(r, t);
    const double theta = std::fmod(kOneDayResonant.gst + t * kRptim, kTwoPi);
    const double xl = out.m + out.node + out.argp - theta;
    const double dn = out.n - r.xnodp;
    ASSERT_NE(dn, 0.0);
    const double extra = xl - r.xlamo - (r.xnodp + r.xfact) * t;
    EXPECT_NEAR(extra, dn * t / 2.0, 0.01 * std::fabs(dn * t / 2.0));
}

TEST(DeepSpaceSecular, GeostationaryLongitudeDriftHasTheKnownEquilibria) {
    // The one-day resonance angle of a geostationary orbit is its mean
    // longitude east of Greenwich. The tesseral harmonics accelerate it
    // towards the stable points 75.1 E and 254.7 E (105.3 W) and away from
    // 161.9 E and 348.5 E, by at most about 0.002 deg/day^2. The acceleration
    // is read from the mean-motion change over 10 minutes.
    std::vector<double> stable, unstable;
    double previous = 0.0;
    double largest = 0.0;
    for (int longitude = 0; longitude <= 360; ++longitude) {
        Orbit o = kOneDayResonant;
        o.incl = 0.001;
        o.mean_anomaly = longitude * (3.141592653589793 / 180.0) - o.raan - o.argp + o.gst;
        SatelliteRecord r = prepared(o);
        const Mean out = at(r, 10.0);
        const double deg_per_day2 =
            (out.n - r.xnodp) / 10.0 * 1440.0 * 1440.0 * (180.0 / 3.141592653589793);
        largest = std::fmax(largest, std::fabs(deg_per_day2));
        if (longitude > 0 && previous > 0.0 && deg_per_day2 <= 0.0) {
            stable.push_back(longitude);
        }
        if (longitude > 0 && previous < 0.0 && deg_per_day2 >= 0.0) {
            unstable.push_back(longitude);
        }
        previous = deg_per_day2;
    }
    ASSERT_EQ(stable.size(), 2u);
    ASSERT_EQ(unstable.size(), 2u);
    EXPECT_NEAR(stable[0], 75.1, 3.0);
    EXPECT_NEAR(unstable[0], 161.9, 3.0);
    EXPECT_NEAR(stable[1], 254.7, 3.0);
    EXPECT_NEAR(unstable[1], 348.5, 3.0);
    EXPECT_GT(largest, 0.0012);
    EXPECT_LT(largest, 0.0025);
}

}  // namespace
