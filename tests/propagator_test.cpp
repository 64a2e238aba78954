/*
 * Checks the propagator's initialisation and propagation. Every test gets its record from
 * initialise, which first fills the record with a byte pattern and then calls init_propagator with
 * angles in radians and mean motion in rad/min. Tests then either inspect fields of the record or
 * call propagate with minutes from epoch. propagate returns false and leaves a code in error_code
 * when it fails. The tests at the end take the other route, filling the record through
 * read_elements from sample element-set lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ios>
#include <vector>

#include "propagation/propagator.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef {
namespace {

// π/180, so multiplying degrees by it gives radians.
constexpr double kDeg = 0.017453292519943295;
// Equal to 2π/1440; for example, 15.5 rev/day × 0.0043633 ≈ 0.06763 rad/min.
constexpr double kRevPerDay = 1.0 / 229.1831180523293;  // rev/day to rad/min
constexpr double kEpoch2024 = 2460384.5 - 2433281.5;   // 2024-03-15 00:00 UT

// Orbital elements in the units tests write: degrees and rev/day. With the default bstar of 0 a
// case has no drag unless it gives a value.
struct Elements {
    double ecc;
    double incl_deg;
    double rev_per_day;
    double bstar = 0.0;
    double argp_deg = 90.0;
    double raan_deg = 40.0;
    double mean_anomaly_deg = 10.0;
};

// Each call yields a separate record, so a test that propagates its own copy never affects
// another.
SatelliteRecord initialise(const Elements& e) {
    SatelliteRecord r;
    // Any field init_propagator fails to write keeps this pattern, so the tests that compare
    // fields with 0.0 or exact constants would catch it.
    std::memset(&r, 0x5a, sizeof r);  // garbage: the initialisation must set everything
    // The elements are converted here, so every test states its inputs in degrees and rev/day.
    init_propagator("00001", kEpoch2024, e.bstar, 0.0, 0.0, e.ecc, e.argp_deg * kDeg,
                    e.incl_deg * kDeg, e.mean_anomaly_deg * kDeg, e.rev_per_day * kRevPerDay,
                    e.raan_deg * kDeg, r);
    return r;
}

double norm(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Kozai mean motion (rev/day) whose initialised perigee height is `km`.
double rev_per_day_for_perigee_height(double km, double ecc) {
    // Bisection on mean motion: perigee height falls as mean motion rises, so a perigee still
    // above the target moves the lower bound up.
    double low = 10.0, high = 17.0;  // higher mean motion, lower perigee
    // 200 halvings of a 7 rev/day interval go far past double resolution, so the bracket collapses
    // onto adjacent doubles.
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (low + high);
        const SatelliteRecord r = initialise({ecc, 51.6, mid});
        // perigee_altitude is in Earth radii; the product gives km. Eccentricity comes from the
        // caller and inclination is fixed at 51.6°.
        if (r.perigee_altitude * 6378.137 > km) low = mid; else high = mid;
    }
    return 0.5 * (low + high);
}

TEST(InitPropagator, StoresWgs84ConstantsWhateverTheRecordHeld) {
    const SatelliteRecord r = initialise({0.001, 51.6, 15.5});
    // Exact equality: the record began as the byte pattern, so each constant must be written by
    // init_propagator itself.
    EXPECT_EQ(r.gravity.mu, 398600.5);
    EXPECT_EQ(r.gravity.earth_radius_km, 6378.137);
    EXPECT_EQ(r.gravity.xke, 0.07436685316871385);
    EXPECT_EQ(r.gravity.tumin, 13.446851082044981);
    EXPECT_EQ(r.gravity.j2, 0.00108262998905);
    EXPECT_EQ(r.gravity.j3, -0.00000253215306);
    EXPECT_EQ(r.gravity.j4, -0.00000161098761);
    EXPECT_EQ(r.gravity.j3oj2, -0.0023388905587420003);
}

TEST(InitPropagator, LeavesANearEarthRecordReadyAtTheEpoch) {
    const SatelliteRecord r = initialise({0.001, 51.6, 15.5, 1e-4});
    EXPECT_EQ(r.error_code, 0);
    EXPECT_EQ(r.init_flag, 'n');
    EXPECT_EQ(r.last_time, 0.0);
    EXPECT_EQ(r.operation_mode, 'a');
    EXPECT_EQ(r.method, 'n');
    EXPECT_EQ(r.isimp, 0);
    // The current mean motion starts out equal to xnodp, to within 1e-15.
    EXPECT_NEAR(r.cur_mean_motion, r.xnodp, 1e-15);
    // Deep-space terms stay zero, except the sidereal angle at epoch.
    EXPECT_EQ(r.resonance, 0);
    // Walks the doubles by pointer from d2201 through xni, so it relies on them being adjacent
    // doubles. The message gives the offset in doubles to identify the field.
    for (const double* f = &r.d2201; f <= &r.xni; ++f) {
        // gst_epoch is filled even for a near-Earth orbit, so the loop skips it here and it is
        // checked on its own below.
        if (f == &r.gst_epoch) continue;
        EXPECT_EQ(*f, 0.0) << "deep-space field at offset " << (f - &r.d2201);
    }
    EXPECT_GT(r.gst_epoch, 0.0);
}

TEST(InitPropagator, CircularOrbitHasNoEccentricityDragTerms) {
    // 0.0001 must count as circular as well as 0, so the eccentricity threshold excludes that
    // value itself.
    for (double ecc : {0.0, 0.0001}) {  // the eccentricity tests are strict
        const SatelliteRecord r = initialise({ecc, 51.6, 15.5, 1e-4});
        EXPECT_EQ(r.xmcof, 0.0) << ecc;
        EXPECT_EQ(r.omgcof, 0.0) << ecc;
    }
    // eta of 0 and delmo of 1 are checked only for an eccentricity of exactly 0.
    const SatelliteRecord r = initialise({0.0, 51.6, 15.5, 1e-4});
    EXPECT_EQ(r.eta, 0.0);
    EXPECT_EQ(r.delmo, 1.0);
}

TEST(InitPropagator, ChoosesTheDragModelByPerigeeHeight) {
    // Perigee heights 0.1 km either side of 220 km, found by bisection.
    const double below = rev_per_day_for_perigee_height(219.9, 0.001);
    const double above = rev_per_day_for_perigee_height(220.1, 0.001);
    EXPECT_EQ(initialise({0.001, 51.6, below, 1e-4}).isimp, 1);
    EXPECT_EQ(initialise({0.001, 51.6, above, 1e-4}).isimp, 0);
    // The simplified model has no higher-order terms.
    const SatelliteRecord simple = initialise({0.001, 51.6, below, 1e-4});
    EXPECT_EQ(simple.d2, 0.0);
    EXPECT_EQ(simple.t5cof, 0.0);
}

TEST(InitPropagator, DensityParameterIsContinuousAt156And98Kilometres) {
    // At both bounds the two branches give the same density parameters, so
    // the drag coefficient may not jump; a wrong constant would show.
    for (double km : {156.0, 98.0}) {
        // Perigees 0.001 km on each side of each bound; with a continuous density parameter, c1
        // differs by far less than 0.1%.
        const double n_low = rev_per_day_for_perigee_height(km - 0.001, 0.001);
        const double n_high = rev_per_day_for_perigee_height(km + 0.001, 0.001);
        const double c1_low = initialise({0.001, 51.6, n_low, 1e-4}).c1;
        const double c1_high = initialise({0.001, 51.6, n_high, 1e-4}).c1;
        EXPECT_NEAR(c1_low / c1_high, 1.0, 1e-3) << km;
    }
}

TEST(InitPropagator, PeriodOf225MinutesOrMoreIsDeepSpace) {
    // 1440/225 = 6.4 rev/day. Scaling by 0.999 gives about 225.2 minutes, which is deep space;
    // scaling by 1.01 gives about 222.8 minutes, which is near Earth.
    const double rev_225 = 1440.0 / 225.0;
    const SatelliteRecord deep = initialise({0.01, 30.0, rev_225 * 0.999, 1e-4});
    EXPECT_EQ(deep.method, 'd');
    // A deep-space orbit also forces the simplified drag model, so its higher-order terms are
    // zero.
    EXPECT_EQ(deep.isimp, 1);
    EXPECT_EQ(deep.d2, 0.0);
    EXPECT_EQ(deep.t3cof, 0.0);
    const SatelliteRecord near = initialise({0.01, 30.0, rev_225 * 1.01, 1e-4});
    EXPECT_EQ(near.method, 'n');
}

TEST(InitPropagator, RetrogradeEquatorialOrbitHasFiniteCoefficients) {
    // 1 + cos i vanishes at i = 180°: the long-period coefficient divides by
    // 1.5e-12 instead. Values recorded bit for bit from this implementation.
    const SatelliteRecord r = initialise({0.001, 180.0, 15.0, 1e-4});
    EXPECT_TRUE(std::isfinite(r.xlcof));
    // same_bits compares bit patterns. On failure, hexfloat prints the value exactly, so it can be
    // read against the recorded constant.
    EXPECT_TRUE(testing::same_bits(r.xlcof, -0x1.9a123fba69149p-24)) << std::hexfloat << r.xlcof;
    EXPECT_TRUE(testing::same_bits(r.aycof, 0x1.52289aa199243p-63)) << std::hexfloat << r.aycof;
    EXPECT_TRUE(testing::same_bits(r.xnodot, 0x1.793f6cbc8c30dp-14)) << std::hexfloat << r.xnodot;
    EXPECT_TRUE(testing::same_bits(r.c1, 0x1.b4b7923cc4ffap-32)) << std::hexfloat << r.c1;
    EXPECT_EQ(r.x3thm1, 2.0);  // 3 cos²i - 1 with cos i = -1
}

TEST(InitPropagator, SetsTheResonanceKind) {
    // Each row pairs elements with the expected resonance kind. The near-circular 12-hour row
    // shows that a half-day period alone does not set it.
    struct { Elements e; int resonance; const char* shows; } cases[] = {
        {{0.0001, 0.05, 1.0027}, 1, "geostationary: one-day"},
        {{0.7, 63.4, 2.006}, 2, "12-hour, e 0.7: half-day"},
        {{0.01, 55.0, 2.0056}, 0, "12-hour, nearly circular: none"},
        {{0.3, 30.0, 3.0}, 0, "8-hour: none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(initialise(c.e).resonance, c.resonance) << c.shows;
    }
}

// minutes is the time passed to propagate; code is the error_code expected afterwards.
struct ErrorCase {
    const char* shows;
    Elements e;
    double minutes;
    int code;
};
// The first three fail at epoch, straight from the elements. The last one needs 2880 minutes of
// heavy drag before it fails.
const ErrorCase kErrorCases[] = {
    {"hyperbolic eccentricity", {1.2, 51.6, 15.0}, 0.0, 1},
    {"mean motion zero", {0.001, 51.6, 0.0}, 0.0, 2},
    {"orbit inside the Earth", {0.001, 51.6, 17.5}, 0.0, 6},
    {"heavy drag decays the orbit", {0.001, 51.6, 16.4, 0.05}, 2880.0, 1},
};

TEST(Propagate, ReportsEachFailureWithItsCode) {
    for (const auto& c : kErrorCases) {
        SatelliteRecord r = initialise(c.e);
        Vector3 p{}, v{};
        EXPECT_FALSE(propagate(r, c.minutes, p, v)) << c.shows;
        EXPECT_EQ(r.error_code, c.code) << c.shows;
        // last_time records the requested time even when propagation fails.
        EXPECT_EQ(r.last_time, c.minutes) << c.shows;
    }
}

TEST(Propagate, KeepsTheComputedStateOfADecayedSatellite) {
    SatelliteRecord r = initialise({0.001, 51.6, 17.5});
    Vector3 p{}, v{};
    EXPECT_FALSE(propagate(r, 10.0, p, v));
    EXPECT_EQ(r.error_code, 6);
    // A position is still written on failure: nonzero, but inside 6378.137 km.
    EXPECT_GT(norm(p), 0.0);
    EXPECT_LT(norm(p), 6378.137);
}

// Orbits of every kind the theory treats differently, with how far the
// theory's velocity may stray from the rate of change of its position: it is
// the velocity of the osculating Kepler motion and omits some small rates
// (a few cm/s for low near-circular orbits, around 1 m/s for eccentric ones,
// about 2 m/s for an eccentric near-equatorial one, whose perigee turns
// fastest). A slip of sign or unit shows as km/s.
struct OrbitCase {
    // Names the case in failure messages.
    const char* shows;
    Elements e;
    // Allowed gap per axis in km/s, so 1e-3 is 1 m/s.
    double velocity_tolerance_km_s;
};
const OrbitCase kOrbitCases[] = {
    {"low orbit, full drag", {0.0005, 51.6, 15.5, 1.8e-4}, 1e-4},
    {"low orbit, simplified drag", {0.001, 51.6, 16.2, 1e-4}, 1e-4},
    {"circular", {0.0, 97.0, 14.8, 1e-5}, 1e-4},
    {"retrograde equatorial", {0.001, 180.0, 14.0, 1e-5}, 1e-4},
    {"eccentric near-Earth", {0.3, 63.4, 8.0, 1e-5}, 1e-3},
    {"deep space, no resonance", {0.01, 55.0, 2.0056}, 1e-3},
    {"deep space, 8 hours", {0.3, 30.0, 3.0, 1e-5}, 1e-3},
    {"one-day resonance, small inclination", {0.0001, 0.05, 1.0027}, 1e-3},
    {"one-day resonance, inclined", {0.01, 15.0, 1.0030}, 1e-3},
    {"half-day resonance, e 0.6", {0.6, 63.4, 2.006}, 1.5e-3},
    {"half-day resonance, e 0.68", {0.68, 63.4, 2.006}, 1.5e-3},
    {"half-day resonance, e 0.72", {0.72, 63.4, 2.006}, 1.5e-3},
    {"half-day resonance, e 0.75, small inclination", {0.75, 5.0, 2.006}, 2.5e-3},
};

TEST(Propagate, RadiusStaysBetweenPerigeeAndApogee) {
    for (const auto& c : kOrbitCases) {
        SatelliteRecord r = initialise(c.e);
        // ASSERT ends the test, since propagating a record that failed at initialisation would
        // only add noise.
        ASSERT_EQ(r.error_code, 0) << c.shows;
        // aodp is in Earth radii. At 15.5 rev/day, a ≈ 6795 km and the margin is about 204 km.
        const double a = r.aodp * 6378.137;
        // Short-period, lunar-solar and drag effects over a day stay within
        // a few percent of the semi-major axis.
        const double margin = 0.03 * a;
        for (double t = -1440.0; t <= 1440.0; t += 17.0) {
            Vector3 p{}, v{};
            // t runs from −1440 to 1433 in 17-minute steps, 170 instants per orbit.
            ASSERT_TRUE(propagate(r, t, p, v)) << c.shows << " t=" << t;
            EXPECT_GE(norm(p), a * (1.0 - c.e.ecc) - margin) << c.shows << " t=" << t;
            EXPECT_LE(norm(p), a * (1.0 + c.e.ecc) + margin) << c.shows << " t=" << t;
        }
    }
}

TEST(Propagate, VelocityAgreesWithTheRateOfChangeOfPosition) {
    // Positions at t ± h are 2 s apart, so their difference halved is km/s when positions are in
    // km.
    const double h = 1.0 / 60.0;  // one second, in minutes
    for (const auto& c : kOrbitCases) {
        SatelliteRecord r = initialise(c.e);
        for (double t = -1000.0; t <= 3000.0; t += 211.0) {
            Vector3 p_before{}, p_after{}, p{}, v{};
            ASSERT_TRUE(propagate(r, t - h, p_before, v));
            ASSERT_TRUE(propagate(r, t + h, p_after, v));
            // Propagating at t last leaves v holding the velocity at t, because the two earlier
            // calls overwrote it.
            ASSERT_TRUE(propagate(r, t, p, v));
            const double tolerance_km_s = c.velocity_tolerance_km_s;
            EXPECT_NEAR(v.x, (p_after.x - p_before.x) / 2.0, tolerance_km_s) << c.shows << " t=" << t;
            EXPECT_NEAR(v.y, (p_after.y - p_before.y) / 2.0, tolerance_km_s) << c.shows << " t=" << t;
            EXPECT_NEAR(v.z, (p_after.z - p_before.z) / 2.0, tolerance_km_s) << c.shows << " t=" << t;
        }
    }
}

TEST(Propagate, ResonantResultDoesNotDependOnEarlierRequests) {
    const std::vector<std::vector<double>> histories = {
        {}, {3000.0}, {-2000.0}, {7000.0}, {1440.0, 2880.0}};
    for (const Elements& e : {Elements{0.0001, 0.05, 1.0027}, Elements{0.7, 63.4, 2.006}}) {
        SatelliteRecord fresh = initialise(e);
        Vector3 p_ref{}, v_ref{};
        ASSERT_TRUE(propagate(fresh, 5000.0, p_ref, v_ref));
        for (const auto& history : histories) {
            SatelliteRecord r = initialise(e);
            Vector3 p{}, v{};
            // Results and failures are ignored here; only the state left in the record matters.
            for (double t : history) propagate(r, t, p, v);
            ASSERT_TRUE(propagate(r, 5000.0, p, v));
            // memcmp demands identical bits, not merely close values.
            EXPECT_EQ(std::memcmp(&p, &p_ref, sizeof p), 0);
            EXPECT_EQ(std::memcmp(&v, &v_ref, sizeof v), 0);
            // Whatever the history, the integrator's time ends at the same value after the request
            // at 5000.
            EXPECT_EQ(r.atime, 4320.0);
        }
    }
}

TEST(Propagate, NegativeTimesAreValid) {
    SatelliteRecord r = initialise({0.0005, 51.6, 15.5, 1.8e-4});
    Vector3 p{}, v{};
    EXPECT_TRUE(propagate(r, -720.0, p, v));
    EXPECT_EQ(r.last_time, -720.0);
}

TEST(Propagate, StoresMeanAnglesAsTruncatedRemainders) {
    // The default angles are written out because the test depends on them.
    SatelliteRecord r = initialise({0.0005, 51.6, 15.5, 1.8e-4, 90.0, 40.0, 10.0});
    Vector3 p{}, v{};
    ASSERT_TRUE(propagate(r, -10000.0, p, v));
    for (double angle : {r.cur_raan, r.cur_argp, r.cur_mean_anomaly}) {
        // After −10000 minutes the angles may be negative: they are remainders that keep the sign,
        // not values reduced to 0..2π.
        EXPECT_GT(angle, -6.283185307179586);
        EXPECT_LT(angle, 6.283185307179586);
    }
}

TEST(ReadAndPropagate, SampleElementSetsPropagateOverADay) {
    using namespace testing;
    for (const ElementSet& set : {kLowOrbit, kGeostationary, kEccentric12Hour, kNavigation12Hour}) {
        LineBuffers lines(set);
        // Left uninitialised: read_elements must fill the record before propagate.
        SatelliteRecord r;
        read_elements(lines.line1, lines.line2, r);
        // Hourly for a day, 25 instants per set.
        for (double t = 0.0; t <= 1440.0; t += 60.0) {
            Vector3 p{}, v{};
            EXPECT_TRUE(propagate(r, t, p, v)) << set.name << " t=" << t;
        }
    }
}

}  // namespace
}  // namespace sgp4ecef
