// The four frames: teme and pef against the Earth-fixed service bit for bit,
// itrf with a table of zeros against pef bit for bit, velocities against
// centred differences of positions, and the sizes of the UT1-UTC and
// polar-motion corrections.

#include "frames/frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "earth_fixed/earth_fixed_state.h"
#include "earth_fixed/utc_calendar.h"
#include "frames/earth_orientation_reader.h"
#include "frames/earth_rotation.h"
#include "propagation/propagator.h"
#include "propagation/theory_constants.h"
#include "tests/frames/eop_fixtures.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef::frames {
namespace {

constexpr double kArcsecond = 4.848136811095359935899141e-6;  // rad
constexpr double kMjdOrigin = 2400000.5;

struct JulianDate {
    double jd, jf;
};

// The UTC Julian date of a Unix time, as earth_fixed_state_at forms it.
JulianDate julian_date_of(std::int64_t unix_time) {
    UtcCalendarTime utc{};
    EXPECT_TRUE(unix_to_utc_calendar(unix_time, utc));
    JulianDate d{};
    utc_julian_date(utc, d.jd, d.jf);
    return d;
}

SatelliteRecord record_of(const sgp4ecef::testing::ElementSet& set) {
    sgp4ecef::testing::LineBuffers lines(set);
    SatelliteRecord record;
    EXPECT_TRUE(read_elements(lines.line1, lines.line2, record)) << set.name;
    return record;
}

bool same_bits(const FrameState& a, const FrameState& b) {
    const double x[6] = {a.x, a.y, a.z, a.vx, a.vy, a.vz};
    const double y[6] = {b.x, b.y, b.z, b.vx, b.vy, b.vz};
    return std::memcmp(x, y, sizeof x) == 0 && a.success == b.success;
}

// A C04 table of one constant value a day over [first_mjd, first_mjd + days).
EarthOrientationTable constant_table(int first_mjd, int days, double xp, double yp,
                                     double ut1) {
    std::string text = fixtures::kC04Header;
    for (int i = 0; i < days; ++i) {
        // The calendar date is checked against the MJD: derive it.
        const int mjd = first_mjd + i;
        std::int64_t z = mjd + 2400001 - 1721120;  // days from 0000-03-01
        const std::int64_t era = z / 146097;
        const std::int64_t doe = z - era * 146097;
        const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const std::int64_t mp = (5 * doy + 2) / 153;
        const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
        const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
        const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
        text += fixtures::c04_line(year, month, day, mjd, xp, yp, ut1);
    }
    EarthOrientationTable table;
    EarthOrientationReadError error;
    EXPECT_TRUE(read_earth_orientation(text, table, error)) << describe(error, "fixture");
    return table;
}

// 2024-01-30 .. 2024-05-08 (MJD 60339 .. 60438).
constexpr int kFirstMjd = 60339;
constexpr int kDays = 100;

TEST(Frames, NamesRoundTrip) {
    for (const Frame f : {Frame::kPef, Frame::kTeme, Frame::kItrf, Frame::kGcrs}) {
        EXPECT_EQ(frame_from_name(frame_name(f)), f);
    }
    EXPECT_EQ(frame_name(Frame::kItrf), "itrf");
    EXPECT_FALSE(frame_from_name("ITRF").has_value());
    EXPECT_FALSE(frame_from_name("ecef").has_value());
    EXPECT_EQ(frame_from_value(0), Frame::kPef);
    EXPECT_EQ(frame_from_value(3), Frame::kGcrs);
    EXPECT_FALSE(frame_from_value(4).has_value());
    EXPECT_FALSE(frame_from_value(-1).has_value());
    EXPECT_FALSE(needs_earth_orientation(Frame::kPef));
    EXPECT_FALSE(needs_earth_orientation(Frame::kTeme));
    EXPECT_TRUE(needs_earth_orientation(Frame::kItrf));
    EXPECT_TRUE(needs_earth_orientation(Frame::kGcrs));
}

// Instants around the element sets' epochs (2024-03-15), s from the epoch.
const std::int64_t kOffsets[] = {0, 60, 5400, 7 * 3600 + 13, 86400 + 7919, -3 * 86400 - 4321,
                                 10 * 86400 + 3599};
const sgp4ecef::testing::ElementSet* const kOrbits[] = {&sgp4ecef::testing::kLowOrbit, &sgp4ecef::testing::kGeostationary,
                                              &sgp4ecef::testing::kEccentric12Hour};

TEST(Frames, TemeIsThePropagatedStateAndPefIsTheEarthFixedServiceBitForBit) {
    for (const sgp4ecef::testing::ElementSet* set : kOrbits) {
        SatelliteRecord service = record_of(*set);
        SatelliteRecord own = record_of(*set);
        for (const std::int64_t offset : kOffsets) {
            const std::int64_t t = set->epoch + offset;
            const EarthFixedState expected = earth_fixed_state_at(service, t);
            ASSERT_TRUE(expected.success) << set->name << " " << offset;

            const JulianDate d = julian_date_of(t);
            const double minutes = ((d.jd + d.jf) - (own.epoch_jd + own.epoch_jd_fraction)) * 1440.0;
            Vector3 r{};
            Vector3 v{};
            ASSERT_TRUE(propagate(own, minutes, r, v));

            InstantOrientation pef;
            InstantOrientation teme;
            ASSERT_EQ(orient(Frame::kPef, d.jd, d.jf, {}, pef), FrameStatus::kSuccess);
            ASSERT_EQ(orient(Frame::kTeme, d.jd, d.jf, {}, teme), FrameStatus::kSuccess);
            EXPECT_TRUE(same_bits(to_frame(pef, r, v), expected)) << set->name << " " << offset;

            const FrameState m = to_frame(teme, r, v);
            const FrameState metres{r.x * 1000.0, r.y * 1000.0, r.z * 1000.0,
                                    v.x * 1000.0, v.y * 1000.0, v.z * 1000.0, true};
            EXPECT_TRUE(same_bits(m, metres)) << set->name << " " << offset;

            // The teme state turned by the service's sidereal angle, in long
            // double: pef to its rounding.
            const double g = sidereal_time_iau2006(d.jd + d.jf);
            const long double theta = (g + g) * kPi;
            const long double c = std::cos(theta);
            const long double s = std::sin(theta);
            const long double w = kEarthRotationRate;
            const long double x = m.x * c + m.y * s;
            const long double y = m.y * c - m.x * s;
            const long double vx = m.vx * c + m.vy * s + w * y;
            const long double vy = m.vy * c - m.vx * s - w * x;
            EXPECT_NEAR(static_cast<double>(x), expected.x, 1e-6);
            EXPECT_NEAR(static_cast<double>(y), expected.y, 1e-6);
            EXPECT_EQ(m.z, expected.z);
            EXPECT_NEAR(static_cast<double>(vx), expected.vx, 1e-9);
            EXPECT_NEAR(static_cast<double>(vy), expected.vy, 1e-9);
            EXPECT_EQ(m.vz, expected.vz);
        }
    }
}

TEST(Frames, ItrfWithATableOfZerosIsPefBitForBit) {
    const EarthOrientationTable zeros = constant_table(kFirstMjd, kDays, 0.0, 0.0, 0.0);
    for (const sgp4ecef::testing::ElementSet* set : kOrbits) {
        SatelliteRecord record = record_of(*set);
        // Every 7919 s over 40 days: all times of day, the days' 0h included.
        for (std::int64_t t = set->epoch - 20 * 86400; t < set->epoch + 20 * 86400; t += 7919) {
            const JulianDate d = julian_date_of(t);
            const double minutes =
                ((d.jd + d.jf) - (record.epoch_jd + record.epoch_jd_fraction)) * 1440.0;
            Vector3 r{};
            Vector3 v{};
            ASSERT_TRUE(propagate(record, minutes, r, v));
            InstantOrientation pef;
            InstantOrientation itrf;
            ASSERT_EQ(orient(Frame::kPef, d.jd, d.jf, {}, pef), FrameStatus::kSuccess);
            ASSERT_EQ(orient(Frame::kItrf, d.jd, d.jf, {&zeros, {}}, itrf),
                      FrameStatus::kSuccess);
            EXPECT_FALSE(itrf.polar_motion);
            ASSERT_TRUE(same_bits(to_frame(itrf, r, v), to_frame(pef, r, v)))
                << set->name << " at " << t;
        }
    }
}

// A made-up motion along a straight line in TEME: its derivative is exact,
// so a centred difference of any frame's positions shows that frame's
// velocity alone.
struct LinearMotion {
    Vector3 r0;  // km
    Vector3 v;   // km/s
    Vector3 at(double seconds) const {
        return {r0.x + v.x * seconds, r0.y + v.y * seconds, r0.z + v.z * seconds};
    }
};

// The fourth-order centred difference of a frame's positions over
// +-2 steps of 2^-14 day (5.27 s). The day and its fractions are exact
// binary numbers, and so is the UT1 date with an offset of 2^-20 day, so
// that no rounding of the date moves the sidereal angle between the points.
void expect_velocity_is_derivative(Frame frame, const EarthOrientationTable& table,
                                   const LinearMotion& motion, double tolerance) {
    const double step_days = 1.0 / 16384.0;
    const double step_s = step_days * 86400.0;
    const double jd = 60384 + kMjdOrigin;
    const double jf_centre = 8192.0 / 16384.0 + 1024.0 / 16384.0;
    FrameState points[5];
    for (int k = -2; k <= 2; ++k) {
        InstantOrientation o;
        ASSERT_EQ(orient(frame, jd, jf_centre + k * step_days, {&table, {}}, o),
                  FrameStatus::kSuccess);
        points[k + 2] = to_frame(o, motion.at(k * step_s), motion.v);
    }
    const FrameState& c = points[2];
    const double dx = (points[0].x - 8.0 * points[1].x + 8.0 * points[3].x - points[4].x) /
                      (12.0 * step_s);
    const double dy = (points[0].y - 8.0 * points[1].y + 8.0 * points[3].y - points[4].y) /
                      (12.0 * step_s);
    const double dz = (points[0].z - 8.0 * points[1].z + 8.0 * points[3].z - points[4].z) /
                      (12.0 * step_s);
    EXPECT_NEAR(c.vx, dx, tolerance) << frame_name(frame);
    EXPECT_NEAR(c.vy, dy, tolerance) << frame_name(frame);
    EXPECT_NEAR(c.vz, dz, tolerance) << frame_name(frame);
}

TEST(Frames, VelocitiesAreTheDerivativesOfThePositions) {
    // UT1-UTC of 2^-20 day (0.0824 s), pole at (0.2", 0.35").
    const EarthOrientationTable table =
        constant_table(kFirstMjd, kDays, 0.2, 0.35, 86400.0 / 1048576.0);
    const LinearMotion motions[] = {
        {{6778.0, 120.0, -300.0}, {0.5, 4.7, 6.0}},        // low orbit
        {{-30000.0, 29815.0, 36.8}, {-2.17, -2.18, 0.1}},  // geostationary distance
        {{-5000.0, 1000.0, 45000.0}, {-0.8, 1.2, 0.3}},    // high above the pole
    };
    for (const LinearMotion& m : motions) {
        // GCRS leaves out the rates of precession and nutation (below
        // 1e-11 rad/s, 0.5 mm/s at 45000 km); ITRF those of the precession
        // in right ascension (7e-12 rad/s) and of the pole.
        expect_velocity_is_derivative(Frame::kGcrs, table, m, 1e-3);
        expect_velocity_is_derivative(Frame::kItrf, table, m, 1e-3);
        expect_velocity_is_derivative(Frame::kPef, table, m, 1e-3);
        expect_velocity_is_derivative(Frame::kTeme, table, m, 1e-9);
    }
}

TEST(Frames, GcrsKeepsLengthsAndDoesNotDependOnThePole) {
    const EarthOrientationTable a = constant_table(kFirstMjd, kDays, 0.2, 0.35, -0.3);
    const EarthOrientationTable b = constant_table(kFirstMjd, kDays, -0.1, 0.5, -0.3);
    const Vector3 r{-30000.0, 29815.0, 36.8};
    const Vector3 v{-2.17, -2.18, 0.1};
    InstantOrientation oa;
    InstantOrientation ob;
    InstantOrientation itrf;
    const double jd = 60384 + kMjdOrigin;
    ASSERT_EQ(orient(Frame::kGcrs, jd, 0.3, {&a, {}}, oa), FrameStatus::kSuccess);
    ASSERT_EQ(orient(Frame::kGcrs, jd, 0.3, {&b, {}}, ob), FrameStatus::kSuccess);
    ASSERT_EQ(orient(Frame::kItrf, jd, 0.3, {&a, {}}, itrf), FrameStatus::kSuccess);
    const FrameState ga = to_frame(oa, r, v);
    const FrameState gb = to_frame(ob, r, v);
    const FrameState i = to_frame(itrf, r, v);
    const double length = std::hypot(r.x, r.y, r.z) * 1000.0;
    EXPECT_NEAR(std::hypot(ga.x, ga.y, ga.z), length, 1e-7);
    EXPECT_NEAR(std::hypot(i.x, i.y, i.z), length, 1e-7);
    EXPECT_NEAR(std::hypot(ga.vx, ga.vy, ga.vz), std::hypot(v.x, v.y, v.z) * 1000.0, 1e-10);
    // The pole turns the Earth-fixed axes, not the inertial ones.
    EXPECT_NEAR(ga.x, gb.x, 1e-7);
    EXPECT_NEAR(ga.y, gb.y, 1e-7);
    EXPECT_NEAR(ga.z, gb.z, 1e-7);
    // GCRS is TEME turned by precession-nutation and the equation of the
    // origins: within 1 degree of it in 2024 (0.34 degrees of precession).
    const double cos_angle = (ga.x * r.x + ga.y * r.y + ga.z * r.z) / (length * length / 1000.0);
    EXPECT_GT(cos_angle, std::cos(1.0 * kArcsecond * 3600.0));
    EXPECT_LT(cos_angle, std::cos(0.2 * kArcsecond * 3600.0));
}

TEST(Frames, ItrfDiffersFromPefByTheTurnOfUt1MinusUtcAndTheTiltOfThePole) {
    // UT1-UTC of 0.9 s turns the Earth by 0.9 s times its rate: 6.6e-5 rad,
    // about 0.4 km at the equator's surface and 2.8 km at geostationary
    // distance.
    const EarthOrientationTable turn = constant_table(kFirstMjd, kDays, 0.0, 0.0, 0.9);
    const double jd = 60384 + kMjdOrigin;
    const double jf = 0.4;
    InstantOrientation pef;
    InstantOrientation itrf;
    ASSERT_EQ(orient(Frame::kPef, jd, jf, {}, pef), FrameStatus::kSuccess);
    ASSERT_EQ(orient(Frame::kItrf, jd, jf, {&turn, {}}, itrf), FrameStatus::kSuccess);
    // pef's UTC date is one double, on a grid of 2^-31 day (40 us), and
    // itrf's angle is reduced to one turn: the turn is 0.9 s within 20 us.
    // (The difference in long double: pef's unreduced angle, about 6e4 rad,
    // is exact there, and the turns come off to 1e-14 rad.)
    const double angle = static_cast<double>(std::remainder(
        static_cast<long double>(itrf.theta) - static_cast<long double>(pef.theta),
        2.0L * std::acos(-1.0L)));
    EXPECT_NEAR(angle, 0.9 * kEarthRotationRate, 20e-6 * kEarthRotationRate);
    struct Case {
        const char* what;
        Vector3 r;  // km, TEME
        double expected;  // m
    };
    const Case turns[] = {
        {"equator at the surface", {6378.137, 0.0, 0.0}, 418.6},
        {"geostationary distance", {0.0, 42164.17, 0.0}, 2767.3},
        {"above the pole", {0.0, 0.0, 6356.752}, 0.0},
    };
    const Vector3 still{0.0, 0.0, 0.0};
    for (const Case& c : turns) {
        const FrameState a = to_frame(pef, c.r, still);
        const FrameState b = to_frame(itrf, c.r, still);
        const double moved = std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
        const double axis_distance = std::hypot(c.r.x, c.r.y) * 1000.0;
        EXPECT_NEAR(moved, 2.0 * axis_distance * std::sin(angle / 2.0), 1e-6) << c.what;
        EXPECT_NEAR(moved, c.expected, 0.1) << c.what;
    }

    // A pole 0.5" from the axis tilts the Earth by 2.4e-6 rad: about 15 m
    // at the surface and 100 m at geostationary distance. W is about
    // I + [[0, 0, -xp], [0, 0, yp], [xp, -yp, 0]] (s' turns by 5e-11 rad).
    const double xp = 0.5 * kArcsecond;
    const EarthOrientationTable tilt = constant_table(kFirstMjd, kDays, 0.5, 0.0, 0.0);
    ASSERT_EQ(orient(Frame::kItrf, jd, jf, {&tilt, {}}, itrf), FrameStatus::kSuccess);
    ASSERT_TRUE(itrf.polar_motion);
    const Case tilts[] = {
        {"the pole", {0.0, 0.0, 6356.752}, 15.41},
        {"geostationary distance", {0.0, 42164.17, 0.0}, 0.0},
        {"an equatorial point at geostationary distance, any longitude", {-30000.0, 29628.0, 0.0},
         0.0},
    };
    for (const Case& c : tilts) {
        const FrameState a = to_frame(pef, c.r, still);
        const FrameState b = to_frame(itrf, c.r, still);
        const double moved = std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
        const double predicted = std::hypot(xp * a.z, xp * a.x);
        EXPECT_NEAR(moved, predicted, 0.01) << c.what;
        if (c.expected != 0.0) {
            EXPECT_NEAR(moved, c.expected, 0.01) << c.what;
        }
        EXPECT_LE(moved, 102.3) << c.what;
    }
}

// The sidereal angle of a two-part date is the one-double expression's
// where one double holds the date exactly (fractions of few bits), to that
// expression's own rounding (its angle is tens of thousands of radians),
// before and after J2000; and between such dates it follows the Earth's
// turn smoothly, where the one-double date jumps by 40 us steps.
TEST(Frames, SiderealAngleOfATwoPartDate) {
    const double kDays[] = {2433282.5, 2451544.5, 2451545.5, 2460384.5, 2469807.5};
    const double kFractions[] = {0.125, 0.25, 0.5, 0.75, 0.9990234375};
    for (const double day : kDays) {
        for (const double fraction : kFractions) {
            const double one = sidereal_angle(day + fraction);
            const double two = sidereal_angle(day, fraction);
            EXPECT_GE(two, 0.0);
            EXPECT_LT(two, 2.0 * kPi);
            EXPECT_NEAR(std::remainder(two - one, 2.0 * kPi), 0.0, 3e-11) << day << " " << fraction;
        }
    }
    EXPECT_EQ(sidereal_angle(2460384.5, 0.0), sidereal_angle(2460384.5));
    // 1 us apart: 1e-6 s of the Earth's sidereal rate, to 1e-13 rad.
    const double a = sidereal_angle(2460384.5, 0.4);
    const double b = sidereal_angle(2460384.5, 0.4 + 1e-6 / 86400.0);
    EXPECT_NEAR(std::remainder(b - a, 2.0 * kPi), 1e-6 * kEarthRotationRate, 1e-13);
}

TEST(Frames, FailsOnAStateThatIsNotFinite) {
    const EarthOrientationTable table = constant_table(kFirstMjd, kDays, 0.2, 0.35, -0.3);
    const Vector3 r{std::nan(""), 1.0, 1.0};
    const Vector3 v{1.0, 1.0, 1.0};
    for (const Frame f : {Frame::kPef, Frame::kTeme, Frame::kItrf, Frame::kGcrs}) {
        InstantOrientation o;
        ASSERT_EQ(orient(f, 60384 + kMjdOrigin, 0.5, {&table, {}}, o), FrameStatus::kSuccess);
        EXPECT_FALSE(to_frame(o, r, v).success) << frame_name(f);
        EXPECT_TRUE(to_frame(o, v, v).success) << frame_name(f);
    }
}

}  // namespace
}  // namespace sgp4ecef::frames
