// Lunar-solar long-period periodics added to the mean elements.
//
// Most records here are built by hand with the solar and lunar mean anomalies
// at zero and t = 0. Then zf = 0, so sin zf = 0, f2 = -0.25 and f3 = 0, and
// every periodic sum is exactly -0.25 times its f2 coefficient: ph = -0.25
// (sh2 + xh2) and so on. The expected elements follow from that by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "propagation/deep_space.h"
#include "tests/support/element_sets.h"

namespace {

using sgp4ecef::deep_space_periodics;
using sgp4ecef::SatelliteRecord;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// The compiler may fold sin/cos of a constant with a different rounding than
// the run-time library the code under test calls; route arguments through
// memory so that both sides use the same library.
double rt(double x) {
    volatile double v = x;
    return v;
}

struct Elements {
    double ecc, incl, node, argp, m;
};

Elements apply(const SatelliteRecord& r, double t, char flag, Elements e, char mode = 'a') {
    deep_space_periodics(r, t, flag, e.ecc, e.incl, e.node, e.argp, e.m, mode);
    return e;
}

using sgp4ecef::testing::same_bits;

// All 24 coefficients non-zero and mean anomalies away from zero, as from a
// real lunar-solar set-up (magnitudes of a twelve-hour orbit).
SatelliteRecord full_record() {
    SatelliteRecord r{};
    r.se2 = 2.1e-6;   r.se3 = -1.3e-6;  r.si2 = 3.4e-6;  r.si3 = -2.2e-6;
    r.sl2 = 1.7e-6;   r.sl3 = -4.1e-6;  r.sl4 = 3.9e-6;  r.sgh2 = -2.8e-6;
    r.sgh3 = 1.1e-6;  r.sgh4 = -3.3e-6; r.sh2 = 2.6e-6;  r.sh3 = -1.9e-6;
    r.ee2 = 4.4e-6;   r.e3 = -2.7e-6;   r.xi2 = 5.1e-6;  r.xi3 = -3.6e-6;
    r.xl2 = 2.9e-6;   r.xl3 = -6.2e-6;  r.xl4 = 7.1e-6;  r.xgh2 = -4.6e-6;
    r.xgh3 = 2.3e-6;  r.xgh4 = -5.5e-6; r.xh2 = 3.8e-6;  r.xh3 = -2.4e-6;
    r.zmos = 4.1;
    r.zmol = 1.3;
    return r;
}

TEST(DeepSpacePeriodics, AnyFlagButNLeavesTheElementsBitForBitUnchanged) {
    const SatelliteRecord r = full_record();
    const Elements in{0.7, 1.1065, -0.5, 4.71, 123.4};
    // 'y' is what the initialisation passes; the others are any other value.
    for (char flag : {'y', 'Y', 'N', 'x', '\0'}) {
        for (double t : {0.0, 1440.0, -5000.0}) {
            const Elements out = apply(r, t, flag, in);
            EXPECT_TRUE(same_bits(out.ecc, in.ecc)) << flag << " t=" << t;
            EXPECT_TRUE(same_bits(out.incl, in.incl)) << flag << " t=" << t;
            EXPECT_TRUE(same_bits(out.node, in.node)) << flag << " t=" << t;
            EXPECT_TRUE(same_bits(out.argp, in.argp)) << flag << " t=" << t;
            EXPECT_TRUE(same_bits(out.m, in.m)) << flag << " t=" << t;
        }
    }
}

TEST(DeepSpacePeriodics, CorrectionsAreNotZeroAtEpoch) {
    // The periodics are taken at the epoch angles zmos, zmol, not referred to them.
    const SatelliteRecord r = full_record();
    const Elements in{0.7, 1.1065, 2.0, 4.71, 0.3};
    const Elements out = apply(r, 0.0, 'n', in);
    EXPECT_NE(out.ecc, in.ecc);
    EXPECT_NE(out.incl, in.incl);
    EXPECT_NE(out.node, in.node);
    EXPECT_NE(out.argp, in.argp);
    EXPECT_NE(out.m, in.m);
}

TEST(DeepSpacePeriodics, TimeAdvancesTheSunAndMoonAtTheirOwnMeanMotions) {
    // t minutes later is the same as epoch anomalies advanced by
    // 1.19459e-5 rad/min (Sun) and 1.5835218e-4 rad/min (Moon).
    const double t = 10000.0;
    SatelliteRecord later = full_record();
    later.zmos = 0.0;
    later.zmol = 0.0;
    SatelliteRecord advanced = later;
    advanced.zmos = 1.19459e-5 * t;
    advanced.zmol = 1.5835218e-4 * t;
    const Elements in{0.7, 1.1065, 2.0, 4.71, 0.3};
    const Elements a = apply(later, t, 'n', in);
    const Elements b = apply(advanced, 0.0, 'n', in);
    EXPECT_EQ(a.ecc, b.ecc);
    EXPECT_EQ(a.incl, b.incl);
    EXPECT_EQ(a.node, b.node);
    EXPECT_EQ(a.argp, b.argp);
    EXPECT_EQ(a.m, b.m);
}

TEST(DeepSpacePeriodics, AnomalyUsesTheDoubledEccentricityOfEachBody) {
    // Only sl4 (Sun) or xl4 (Moon) set: the mean-anomaly correction is then
    // exactly coefficient * sin(zm + 2e sin zm), with 2e = 0.0335 (Sun) and
    // 0.1098 (Moon). Direct form (i = 1), so M gains exactly that.
    struct Row {
        bool sun;
        double zm;
        const char* what;
    };
    const Row rows[] = {
        {true, 1.0, "solar anomaly, 2 zes = 0.0335"},
        {false, 1.0, "lunar anomaly, 2 zel = 0.1098"},
        {true, 40.0, "solar anomaly far outside [0, 2pi), used unreduced"},
    };
    for (const Row& row : rows) {
        SatelliteRecord r{};
        if (row.sun) {
            r.sl4 = 1e-4;
            r.zmos = row.zm;
        } else {
            r.xl4 = 1e-4;
            r.zmol = row.zm;
        }
        const double twice_e = row.sun ? 0.0335 : 0.1098;
        const double correction = 1e-4 * std::sin(rt(row.zm + twice_e * std::sin(rt(row.zm))));
        const Elements in{0.1, 1.0, 2.0, 3.0, 0.5};
        const Elements out = apply(r, 0.0, 'n', in);
        EXPECT_EQ(out.m, 0.5 + correction) << row.what;
        EXPECT_EQ(out.node, 2.0) << row.what;
        EXPECT_EQ(out.ecc, 0.1) << row.what;
    }
}

TEST(DeepSpacePeriodics, DirectFormAddsTheCorrectionsWithoutReducingAngles) {
    // Zero anomalies: pe = -0.25 (se2 + ee2) and likewise for the others.
    SatelliteRecord r{};
    r.se2 = -4e-5;  // pe = 1e-5
    r.sl2 = -8e-5;  // pl = 2e-5
    r.sgh2 = -1.2e-4;  // pgh = 3e-5
    r.sh2 = -1.6e-4;   // ph = 4e-5
    const double pe = -4e-5 * -0.25, pl = -8e-5 * -0.25, pgh = -1.2e-4 * -0.25,
                 ph = -1.6e-4 * -0.25;
    // Angles outside their usual ranges stay there.
    const Elements in{0.3, 1.0, -7.0, 12.0, 100.0};
    const Elements out = apply(r, 0.0, 'n', in);
    EXPECT_EQ(out.ecc, 0.3 + pe);
    EXPECT_EQ(out.incl, 1.0);
    const double node_shift = ph / std::sin(rt(1.0));
    EXPECT_EQ(out.node, -7.0 + node_shift);
    EXPECT_EQ(out.argp, 12.0 + (pgh - std::cos(rt(1.0)) * node_shift));
    EXPECT_EQ(out.m, 100.0 + pl);
}

TEST(DeepSpacePeriodics, InclinationThresholdIsInclusiveOfTheDirectForm) {
    // Only the node correction is set (ph = 1e-5, pinc = 0), the node is
    // -0.5. The direct form adds ph / sin i and leaves the node negative;
    // the small-inclination form lifts it into [0, 2pi) in mode 'a'.
    SatelliteRecord r{};
    r.sh2 = -4e-5;
    const double ph = 1e-5;
    struct Row {
        double incl;
        bool direct;
        const char* what;
    };
    const Row rows[] = {
        {0.2, true, "exactly 0.2 takes the direct form"},
        {std::nextafter(0.2, 0.0), false, "just below 0.2 takes the small-inclination form"},
        {0.5, true, "well above"},
    };
    for (const Row& row : rows) {
        const Elements out = apply(r, 0.0, 'n', {0.1, row.incl, -0.5, 1.0, 2.0});
        if (row.direct) {
            EXPECT_EQ(out.node, -0.5 + ph / std::sin(rt(row.incl))) << row.what;
        } else {
            EXPECT_NEAR(out.node, kTwoPi - 0.5 + ph / std::sin(rt(row.incl)), 1e-9) << row.what;
        }
    }
}

TEST(DeepSpacePeriodics, SmallInclinationNodeIsLiftedOnlyInModeA) {
    // No corrections at all: the node passes through the reduction and the
    // atan2 of the unit-normal components, which returns it unchanged up to
    // rounding. Mode 'a' lifts -0.5 to 2pi - 0.5 both times; another mode
    // keeps -0.5.
    const SatelliteRecord r{};
    struct Row {
        char mode;
        double node_in, node_out;
        const char* what;
    };
    const Row rows[] = {
        {'a', -0.5, kTwoPi - 0.5, "negative node lifted into [0, 2pi)"},
        {'i', -0.5, -0.5, "other mode: no lift"},
        {'a', 7.0, 7.0 - kTwoPi, "node above 2pi reduced by the remainder"},
        {'a', 1.0, 1.0, "node in range untouched"},
    };
    for (const Row& row : rows) {
        const Elements out = apply(r, 0.0, 'n', {0.1, 0.1, row.node_in, 1.0, 2.0}, row.mode);
        EXPECT_NEAR(out.node, row.node_out, 1e-14) << row.what;
        EXPECT_NEAR(out.argp, 1.0, 1e-14) << row.what;
        EXPECT_EQ(out.m, 2.0) << row.what;
        EXPECT_EQ(out.incl, 0.1) << row.what;
    }
}

TEST(DeepSpacePeriodics, SmallInclinationNodeStaysOnTheBranchOfTheGivenNode) {
    // Node given just below 2pi (as -0.001, lifted to 2pi - 0.001); the
    // correction turns it by +0.0015 rad, so atan2 yields about +0.0005.
    // That is more than pi from the reduced node, so 2pi is added back:
    // about 2pi + 0.0005, outside [0, 2pi) on purpose.
    SatelliteRecord r{};
    const double incl = 0.1;
    const double ph = 0.0015 * std::sin(rt(incl));
    r.sh2 = -4.0 * ph;
    const Elements out = apply(r, 0.0, 'n', {0.1, incl, -0.001, 1.0, 2.0});
    EXPECT_NEAR(out.node, kTwoPi + 0.0005, 1e-6);
    EXPECT_GT(out.node, kTwoPi);
}

TEST(DeepSpacePeriodics, SmallInclinationFormAgreesWithDirectFormToFirstOrder) {
    // Lyddane's form rotates the unit normal instead of dividing by sin i;
    // for small corrections it must reproduce the direct form's node shift
    // ph / sin i, the perigee shift pgh - cos i ph / sin i and M + pl, up to
    // second-order terms (here (ph / sin i)^2 ~ 1e-8).
    SatelliteRecord r{};
    r.sh2 = -8e-5;    // ph = 2e-5
    r.sgh2 = -4e-5;   // pgh = 1e-5
    r.sl2 = 1.2e-4;   // pl = -3e-5
    const double ph = 2e-5, pgh = 1e-5, pl = -3e-5;
    for (double incl : {0.19, 0.12}) {
        for (double node : {0.4, 2.5, 5.9}) {
            const Elements out = apply(r, 0.0, 'n', {0.1, incl, node, 1.0, 2.0});
            const double dnode = ph / std::sin(rt(incl));
            EXPECT_NEAR(out.node, node + dnode, 1e-7) << incl << " " << node;
            EXPECT_NEAR(out.argp, 1.0 + pgh - std::cos(rt(incl)) * dnode, 1e-7) << incl << " " << node;
            EXPECT_EQ(out.m, 2.0 + pl);
        }
    }
}

TEST(DeepSpacePeriodics, ZeroInclinationAfterCorrectionIsAllowed) {
    // sin i = 0: the node follows from atan2(dalf, dbet) =
    // atan2(ph cos node, -ph sin node), that is node + pi/2 for ph > 0.
    SatelliteRecord r{};
    r.sh2 = -4e-6;  // ph = 1e-6
    const Elements out = apply(r, 0.0, 'n', {0.1, 0.0, 0.3, 1.0, 2.0});
    EXPECT_EQ(out.incl, 0.0);
    EXPECT_NEAR(out.node, 0.3 + kPi / 2.0, 1e-12);
    EXPECT_TRUE(std::isfinite(out.argp));
}

}  // namespace
