// Lunar-solar secular update and the resonance integrator.

#include <gtest/gtest.h>

#include <cmath>
#include <ios>
#include <vector>

#include "propagation/deep_space.h"
#include "tests/support/deep_space_orbits.h"
#include "tests/support/element_sets.h"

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

// The six elements and the integrator state after one call from a fresh
// record, for the three orbits, before, at and after one integrator step
// and several steps on. Recorded bit for bit from this implementation (hex
// floats): a change in any secular rate, resonance term, step or Taylor
// coefficient shows here.
struct RecordedSecular {
    const Orbit* orbit;
    double t;                         // min since epoch
    double e, i, node, argp, m, n;    // 1, rad, rad, rad, rad, rad/min
    double atime, xli, xni;           // min, rad, rad/min
};

const RecordedSecular kRecordedSecular[] = {
    {&kNonResonant, 0.0,
     0x1.999999999999ap-4, 0x1.ccccccccccccdp-1, 0x1.199999999999ap+0,
     0x1.999999999999ap-2, 0x1.4p+2, 0x1.89374bc6a7efap-8,
     0x0p+0, 0x0p+0, 0x0p+0},
    {&kNonResonant, 720.0,
     0x1.9997a26d73f17p-4, 0x1.ccce51acb2698p-1, 0x1.19983db3e04b3p+0,
     0x1.99ab411f21553p-2, 0x1.3ffed520d481fp+2, 0x1.89374bc6a7efap-8,
     0x0p+0, 0x0p+0, 0x0p+0},
    {&kNonResonant, -720.0,
     0x1.999b90c5bf41dp-4, 0x1.cccb47ece7302p-1, 0x1.199af57f52e81p+0,
     0x1.9987f21411de1p-2, 0x1.40012adf2b7e1p+2, 0x1.89374bc6a7efap-8,
     0x0p+0, 0x0p+0, 0x0p+0},
    {&kNonResonant, 5000.0,
     0x1.998bf358ccfb6p-4, 0x1.ccd759516ae22p-1, 0x1.199029a568157p+0,
     0x1.9a14332aabbe7p-2, 0x1.3ff7e4806e69cp+2, 0x1.89374bc6a7efap-8,
     0x0p+0, 0x0p+0, 0x0p+0},
    {&kOneDayResonant, 0.0,
     0x1.a36e2eb1c432dp-13, 0x1.999999999999ap-4, 0x1.6666666666666p-1,
     0x1.3333333333333p+0, 0x1.4000000000001p+1, 0x1.1eb851eb851ecp-8,
     0x0p+0, 0x1.5333333333334p+1, 0x1.1eb851eb851ecp-8},
    {&kOneDayResonant, 720.0,
     0x1.a36c914063a4ep-13, 0x1.99a824d36e84p-4, 0x1.66782de2390cp-1,
     0x1.332c4a92c0f27p+0, 0x1.699a10711ebf3p+2, 0x1.1eb84054467ep-8,
     0x1.68p+9, 0x1.532ec53441fe7p+1, 0x1.1eb84054467ep-8},
    {&kOneDayResonant, -720.0,
     0x1.a36fcc2324c0cp-13, 0x1.998b0e5fc4af4p-4, 0x1.66549eea93c0cp-1,
     0x1.333a1bd3a573fp+0, -0x1.4cd0e6729af9ep-1, 0x1.1eb8637f86d96p-8,
     -0x1.68p+9, 0x1.53378877bb27dp+1, 0x1.1eb8637f86d96p-8},
    {&kOneDayResonant, 5000.0,
     0x1.a362f79033e79p-13, 0x1.99fe9955e02ep-4, 0x1.66e1ddecf28fp-1,
     0x1.33033911e0e36p+0, 0x1.61a319c97a30ep+2, 0x1.1eb7d77c4354bp-8,
     0x1.0ep+12, 0x1.53172ba922849p+1, 0x1.1eb7e82cfdecfp-8},
    {&kHalfDayResonant, 0.0,
     0x1.6666666666666p-1, 0x1.1b4395810624ep+0, 0x1p+1,
     0x1.2d70a3d70a3d7p+2, 0x1.333333333333p-2, 0x1.1eb851eb851ecp-7,
     0x0p+0, 0x1.9999999999998p-1, 0x1.1eb851eb851ecp-7},
    {&kHalfDayResonant, 720.0,
     0x1.6669b21f3f3e1p-1, 0x1.1b43b709e2d87p+0, 0x1.fffe2c6053825p+0,
     0x1.2d703e7523fa3p+2, 0x1.a64279797ce17p+2, 0x1.1eb8c8841a008p-7,
     0x1.68p+9, 0x1.984019cde333cp-1, 0x1.1eb8c8841a008p-7},
    {&kHalfDayResonant, -720.0,
     0x1.66631aad8d8ebp-1, 0x1.1b4373f829715p+0, 0x1.0000e9cfd63eep+1,
     0x1.2d710938f080bp+2, -0x1.7fdb6c39d94ccp+2, 0x1.1eb7db3862472p-7,
     -0x1.68p+9, 0x1.9af8502f3971ep-1, 0x1.1eb7db3862472p-7},
    {&kHalfDayResonant, 5000.0,
     0x1.667d4994ba078p-1, 0x1.1b447e621f3cep+0, 0x1.fff3509cee971p+0,
     0x1.2d6de3cba086cp+2, 0x1.9588e40403201p+2, 0x1.1ebb87683e1c2p-7,
     0x1.0ep+12, 0x1.91cea8406a7e6p-1, 0x1.1ebb17f7f2d01p-7},
};

TEST(DeepSpaceSecular, GivesTheRecordedElementsForFixedOrbits) {
    using sgp4ecef::testing::same_bits;
    for (const RecordedSecular& row : kRecordedSecular) {
        SatelliteRecord r = prepared(*row.orbit);
        const Mean out = at(r, row.t);
        const double got[] = {out.e,  out.i,   out.node, out.argp, out.m,
                              out.n,  r.atime, r.xli,    r.xni};
        const double want[] = {row.e, row.i, row.node, row.argp, row.m, row.n,
                               row.atime, row.xli, row.xni};
        const char* names[] = {"e", "i", "node", "argp", "m", "n", "atime", "xli", "xni"};
        for (int k = 0; k < 9; ++k) {
            EXPECT_TRUE(same_bits(got[k], want[k]))
                << "resonance " << r.resonance << ", t " << row.t << ", " << names[k] << ": "
                << std::hexfloat << got[k] << " != " << want[k];
        }
    }
}

TEST(DeepSpaceSecular, NonResonantOrbitLeavesTheIntegratorAlone) {
    for (double t : {0.0, 1000.0, -3000.0}) {
        SatelliteRecord r = prepared(kNonResonant);
        r.atime = 123.0;  // whatever the integrator holds stays as it is
        r.xli = 4.0;
        r.xni = 5.0;
        const Mean out = at(r, t);
        EXPECT_EQ(out.n, r.xnodp);
        EXPECT_EQ(r.atime, 123.0);
        EXPECT_EQ(r.xli, 4.0);
        EXPECT_EQ(r.xni, 5.0);
    }
}

TEST(DeepSpaceSecular, AtEpochTheIntegratorRestartsFromTheEpochState) {
    for (const Orbit& o : {kOneDayResonant, kHalfDayResonant}) {
        SatelliteRecord r = prepared(o);
        at(r, 1440.0);  // a stored state that t = 0 must discard
        const Mean out = at(r, 0.0);
        EXPECT_EQ(out.n, o.xnodp);
        EXPECT_EQ(r.atime, 0.0);
        EXPECT_EQ(r.xli, r.xlamo);
        EXPECT_EQ(r.xni, o.xnodp);
    }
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
