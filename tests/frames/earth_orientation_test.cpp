// Earth orientation tables: interpolation, leap seconds, span ends,
// predictions, the choice of bulletin and the messages for malformed files.

#include "frames/earth_orientation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frames/earth_orientation_reader.h"
#include "frames/frame.h"
#include "tests/frames/eop_fixtures.h"

namespace sgp4ecef::frames {
namespace {

using fixtures::c04_line;
using fixtures::FinalsDay;
using fixtures::finals_line;
using fixtures::kC04Header;

// A Julian date is the MJD plus this, so 60383 + kMjdOrigin is the 0h of MJD 60383. values_at
// takes that date with the day fraction as a second part.
constexpr double kMjdOrigin = 2400000.5;
// Radians per arcsecond: entries keep polar motion in arcseconds as read, while values_at returns
// it in radians.
constexpr double kArcsecond = 4.848136811095359935899141e-6;  // rad

// Reads text held in memory. A failure is recorded against the source name fixture, and the table,
// possibly empty, is still returned.
EarthOrientationTable read_or_fail(const std::string& text) {
    EarthOrientationTable table;
    EarthOrientationReadError error;
    EXPECT_TRUE(read_earth_orientation(text, table, error)) << describe(error, "fixture");
    return table;
}

// 2024-03-14 .. 2024-03-16 (MJD 60383 .. 60385), made-up round values.
std::string three_days_c04() {
    // c04_line takes year, month, day and MJD, then x, y and UT1-UTC. The first day therefore has
    // x 0.2, y 0.3 and UT1-UTC 0.1.
    return std::string(kC04Header) + c04_line(2024, 3, 14, 60383, 0.2, 0.3, 0.1) +
           c04_line(2024, 3, 15, 60384, 0.4, 0.1, 0.2) +
           c04_line(2024, 3, 16, 60385, 0.4, 0.1, -0.2);
}

// Around the leap second at the end of 2016-12-31 (MJD 57753): UT1-UTC
// jumps by +1 s between the 0h of 2016-12-31 and the 0h of 2017-01-01.
// Values of the C04 series, rounded.
std::string leap_second_c04() {
    // Between the first two days and between the last two, UT1-UTC drifts by about a millisecond.
    // Between 57753 and 57754 it rises by 0.999 s, which the reader takes as a leap second.
    return std::string(kC04Header) + c04_line(2016, 12, 30, 57752, 0.07, 0.26, -0.4070) +
           c04_line(2016, 12, 31, 57753, 0.08, 0.26, -0.4081) +
           c04_line(2017, 1, 1, 57754, 0.08, 0.26, 0.5909) +
           c04_line(2017, 1, 2, 57755, 0.08, 0.27, 0.5897);
}

struct InterpolationCase {
    const char* what;
    int mjd;
    double jf;
    // Expected UT1-UTC in seconds and polar motion in arcseconds, at MJD mjd plus jf days.
    double ut1, xp, yp;  // s, arcsec, arcsec
};

TEST(EarthOrientationTable, InterpolatesEachValueLinearlyInUtc) {
    const EarthOrientationTable table = read_or_fail(three_days_c04());
    // Values are linear between neighbouring 0h entries. A quarter into the first day gives
    // UT1-UTC 0.1 + 0.25 * (0.2 - 0.1) = 0.125 and y 0.3 + 0.25 * (0.1 - 0.3) = 0.25. Noon of the
    // second day gives 0.2 + 0.5 * (-0.2 - 0.2) = 0.
    const InterpolationCase cases[] = {
        {"first entry's 0h", 60383, 0.0, 0.1, 0.2, 0.3},
        {"a quarter into the first day", 60383, 0.25, 0.125, 0.25, 0.25},
        {"noon of the second day (UT1-UTC falls 0.4 s)", 60384, 0.5, 0.0, 0.4, 0.1},
        {"the second entry's 0h: its own values", 60384, 0.0, 0.2, 0.4, 0.1},
        {"the last entry's 0h is inside", 60385, 0.0, -0.2, 0.4, 0.1},
    };
    for (const InterpolationCase& c : cases) {
        EarthOrientationValues v{};
        // Empty options {} leave predictions allowed; the later tests refuse them only with
        // {false}.
        ASSERT_TRUE(table.values_at(c.mjd + kMjdOrigin, c.jf, {}, v)) << c.what;
        EXPECT_NEAR(v.ut1_minus_utc, c.ut1, 1e-15) << c.what;
        // A bound of 1e-21 rad is about 2e-16 arcsec, so the conversion must match to within
        // rounding.
        EXPECT_NEAR(v.xp, c.xp * kArcsecond, 1e-21) << c.what;
        EXPECT_NEAR(v.yp, c.yp * kArcsecond, 1e-21) << c.what;
        EXPECT_FALSE(v.predicted) << c.what;
    }
}

TEST(EarthOrientationTable, AcceptsOtherSplitsOfTheJulianDate) {
    const EarthOrientationTable table = read_or_fail(three_days_c04());
    EarthOrientationValues a{};
    EarthOrientationValues b{};
    EarthOrientationValues c{};
    // The same instant, MJD 60383.75, split three ways. Each gives 0.1 + 0.75 * 0.1 = 0.175, so
    // only the sum of the two parts matters.
    ASSERT_TRUE(table.values_at(60383 + kMjdOrigin, 0.75, {}, a));
    ASSERT_TRUE(table.values_at(60383 + kMjdOrigin + 0.5, 0.25, {}, b));  // noon + 6 h
    ASSERT_TRUE(table.values_at(60384 + kMjdOrigin, -0.25, {}, c));       // next 0h - 6 h
    EXPECT_NEAR(a.ut1_minus_utc, 0.175, 1e-15);
    EXPECT_NEAR(b.ut1_minus_utc, 0.175, 1e-15);
    EXPECT_NEAR(c.ut1_minus_utc, 0.175, 1e-15);
}

TEST(EarthOrientationTable, DoesNotInterpolateThroughALeapSecond) {
    const EarthOrientationTable table = read_or_fail(leap_second_c04());
    // leap_seconds_after(i) is the whole second between entry i and entry i + 1; only the step
    // from 57753 to 57754 carries one.
    EXPECT_EQ(table.leap_seconds_after(0), 0);
    EXPECT_EQ(table.leap_seconds_after(1), 1);
    EXPECT_EQ(table.leap_seconds_after(2), 0);
    // Before the jump, the day interpolates toward the next value less the leap second: noon is
    // -0.4081 + 0.5 * (-0.4091 + 0.4081) = -0.4086. After it, noon is 0.5909 + 0.5 * (0.5897 -
    // 0.5909) = 0.5903.
    const InterpolationCase cases[] = {
        // Through the jump it would be 0.0914 s; the day runs from -0.4081
        // towards 0.5909 - 1 = -0.4091.
        {"noon before the leap second", 57753, 0.5, -0.4086, 0, 0},
        {"23:59:59 before the leap second", 57753, 86399.0 / 86400.0,
         -0.4081 - 0.0010 * 86399.0 / 86400.0, 0, 0},
        {"0h after it", 57754, 0.0, 0.5909, 0, 0},
        {"noon after it", 57754, 0.5, 0.5903, 0, 0},
        {"the day before", 57752, 0.5, -0.40755, 0, 0},
    };
    for (const InterpolationCase& c : cases) {
        EarthOrientationValues v{};
        ASSERT_TRUE(table.values_at(c.mjd + kMjdOrigin, c.jf, {}, v)) << c.what;
        EXPECT_NEAR(v.ut1_minus_utc, c.ut1, 1e-12) << c.what;
    }
}

TEST(EarthOrientationTable, HandlesARemovedLeapSecond) {
    // Never happened so far, but UTC allows it: UT1-UTC falls by 1 s.
    // UTC skips 23:59:59 of 2030-06-30: UT1-UTC falls from 0.450 s to
    // -0.552 s (a day's drift of -0.002 s and the second).
    const EarthOrientationTable table =
        read_or_fail(std::string(kC04Header) + c04_line(2030, 6, 30, 62682, 0, 0, 0.45) +
                     c04_line(2030, 7, 1, 62683, 0, 0, -0.552));
    // A fall of about one second between two days is counted as -1.
    EXPECT_EQ(table.leap_seconds_after(0), -1);
    EarthOrientationValues v{};
    // Noon runs from 0.45 toward -0.552 + 1 = 0.448, which gives 0.449.
    ASSERT_TRUE(table.values_at(62682 + kMjdOrigin, 0.5, {}, v));
    EXPECT_NEAR(v.ut1_minus_utc, 0.449, 1e-12);
}

TEST(EarthOrientationTable, RefusesInstantsOutsideItsSpan) {
    const EarthOrientationTable table = read_or_fail(three_days_c04());
    struct Case {
        const char* what;
        double jd, jf;
        bool inside;
    };
    // The span is closed, from the first 0h to the last 0h. One second outside either end is
    // refused, and so is a NaN date.
    const Case cases[] = {
        {"one second before the first 0h", 60382 + kMjdOrigin, 86399.0 / 86400.0, false},
        {"the first 0h", 60383 + kMjdOrigin, 0.0, true},
        {"the last 0h", 60385 + kMjdOrigin, 0.0, true},
        {"one second after the last 0h", 60385 + kMjdOrigin, 1.0 / 86400.0, false},
        {"a year later", 60750 + kMjdOrigin, 0.5, false},
        {"NaN", std::nan(""), 0.0, false},
    };
    for (const Case& c : cases) {
        EarthOrientationValues v{};
        EXPECT_EQ(table.values_at(c.jd, c.jf, {}, v), c.inside) << c.what;
    }
    EarthOrientationValues v{};
    // A default-constructed table has no span, so it refuses any instant.
    EXPECT_FALSE(EarthOrientationTable().values_at(60383 + kMjdOrigin, 0.0, {}, v));
}

// finals2000A: two measured days, a day whose polar motion is predicted,
// then predicted days; MJD 57359 .. 57362.
std::string finals_with_predictions() {
    return finals_line({16, 2, 1, 57359, 'I', -0.003225, 0.299494, 'I', 0.0262864}) +
           finals_line({16, 2, 2, 57360, 'I', -0.004706, 0.301252, 'I', 0.0249911}) +
           finals_line({16, 2, 3, 57361, 'P', -0.005690, 0.302711, 'I', 0.0238039}) +
           finals_line({16, 2, 4, 57362, 'P', -0.006000, 0.303000, 'P', 0.0227000});
}

TEST(EarthOrientationTable, FlagsAndRefusesPredictions) {
    const EarthOrientationTable table = read_or_fail(finals_with_predictions());
    ASSERT_EQ(table.entries().size(), 4U);
    EXPECT_FALSE(table.entries()[1].predicted);
    // One P flag is enough: an entry is predicted if either its polar motion or its UT1-UTC is.
    EXPECT_TRUE(table.entries()[2].predicted);  // polar motion P, UT1-UTC I
    EXPECT_TRUE(table.entries()[3].predicted);

    // These options refuse any instant whose interpolation draws on a predicted entry.
    const EarthOrientationOptions refuse{false};
    struct Case {
        const char* what;
        int mjd;
        double jf;
        bool predicted;
    };
    // Just past the last measured 0h, the interpolation already needs the predicted next day, so
    // the result is flagged and refused.
    const Case cases[] = {
        {"between two measured days", 57359, 0.5, false},
        {"the last measured day's 0h", 57360, 0.0, false},
        {"after it: draws on the predicted day", 57360, 1.0 / 86400.0, true},
        {"among the predictions", 57361, 0.5, true},
    };
    for (const Case& c : cases) {
        EarthOrientationValues v{};
        ASSERT_TRUE(table.values_at(c.mjd + kMjdOrigin, c.jf, {}, v)) << c.what;
        EXPECT_EQ(v.predicted, c.predicted) << c.what;
        // With refusal, values_at succeeds exactly when the default call reported no prediction.
        EXPECT_EQ(table.values_at(c.mjd + kMjdOrigin, c.jf, refuse, v), !c.predicted) << c.what;
    }
}

TEST(EarthOrientationTable, OrientRefusesWithItsOwnStatusAndText) {
    const EarthOrientationTable table = read_or_fail(finals_with_predictions());
    InstantOrientation o;
    const EarthOrientationInput refuse{&table, {false}};
    // orient needs the table for ITRF and GCRS. It gives kNoEarthOrientationData for a refused
    // prediction, for 57370 (past the table's last day, 57362) and with no table at all, while PEF
    // and TEME succeed without one.
    EXPECT_EQ(orient(Frame::kItrf, 57361 + kMjdOrigin, 0.5, refuse, o),
              FrameStatus::kNoEarthOrientationData);
    EXPECT_EQ(orient(Frame::kGcrs, 57370 + kMjdOrigin, 0.0, {&table, {}}, o),
              FrameStatus::kNoEarthOrientationData);
    EXPECT_EQ(orient(Frame::kItrf, 57359 + kMjdOrigin, 0.5, {}, o),  // no table
              FrameStatus::kNoEarthOrientationData);
    EXPECT_EQ(frame_status_text(FrameStatus::kNoEarthOrientationData),
              "no Earth orientation data for this instant");
    // teme and pef need no table.
    EXPECT_EQ(orient(Frame::kPef, 57370 + kMjdOrigin, 0.0, {}, o), FrameStatus::kSuccess);
    EXPECT_EQ(orient(Frame::kTeme, 57370 + kMjdOrigin, 0.0, {}, o), FrameStatus::kSuccess);
    // On a measured day, the same refusing options do not block the result.
    EXPECT_EQ(orient(Frame::kItrf, 57359 + kMjdOrigin, 0.5, {&table, {false}}, o),
              FrameStatus::kSuccess);
}

TEST(EarthOrientationReader, TakesBulletinBWhereALineHasItAndBulletinAElsewhere) {
    // A line with Bulletin B values: the entry takes them over the Bulletin A values on the same
    // line and records kBulletinB.
    FinalsDay with_b{16, 2, 1, 57359, 'I', -0.003225, 0.299494, 'I', 0.0262864};
    with_b.has_b = true;
    with_b.xp_b = -0.003291;
    with_b.yp_b = 0.299534;
    with_b.ut1_b = 0.0262719;
    const FinalsDay a_only{16, 2, 2, 57360, 'I', -0.004706, 0.301252, 'I', 0.0249911};
    const FinalsDay no_values{16, 2, 3, 57361, ' ', 0, 0, ' ', 0};
    const EarthOrientationTable table =
        read_or_fail(finals_line(with_b) + finals_line(a_only) + finals_line(no_values));
    ASSERT_EQ(table.entries().size(), 2U);  // the day without values ends the table
    const EarthOrientationEntry& b = table.entries()[0];
    EXPECT_EQ(b.source, EarthOrientationSource::kBulletinB);
    EXPECT_EQ(b.xp, -0.003291);
    EXPECT_EQ(b.yp, 0.299534);
    EXPECT_EQ(b.ut1_minus_utc, 0.0262719);
    const EarthOrientationEntry& a = table.entries()[1];
    EXPECT_EQ(a.source, EarthOrientationSource::kBulletinA);
    EXPECT_EQ(a.xp, -0.004706);
    EXPECT_EQ(a.ut1_minus_utc, 0.0249911);
    // line counts from 1, so the second line read gives 2.
    EXPECT_EQ(a.line, 2);
}

TEST(EarthOrientationReader, RecognisesTheLayout) {
    EXPECT_EQ(detect_earth_orientation_format(finals_with_predictions()),
              EarthOrientationFormat::kFinals2000A);
    // A leading blank line does not hide the finals layout, and a single C04 line without its
    // header is still recognised.
    EXPECT_EQ(detect_earth_orientation_format("\n" + finals_with_predictions()),
              EarthOrientationFormat::kFinals2000A);
    EXPECT_EQ(detect_earth_orientation_format(three_days_c04()), EarthOrientationFormat::kC04);
    EXPECT_EQ(detect_earth_orientation_format(c04_line(2024, 3, 14, 60383, 0.2, 0.3, 0.1)),
              EarthOrientationFormat::kC04);
}

TEST(EarthOrientationReader, ReadsTheC04LayoutWithAnHourColumn) {
    // EOP 20 C04: year month day hour MJD x y UT1-UTC dX dY xrt yrt LOD ...
    const std::string text =
        "# EARTH ORIENTATION PARAMETER (EOP) PRODUCT CENTER (PARIS OBSERVATORY)\n"
        "# YR  MM  DD  HH       MJD        x(\")        y(\")  UT1-UTC(s)\n"
        "2024  03  14  00  60383.00     0.200000    0.300000   0.1000000    0.000300   "
        "-0.000100    0.000000    0.000000   0.0001000\n"
        "2024  03  15  00  60384.00     0.400000    0.100000   0.2000000    0.000300   "
        "-0.000100    0.000000    0.000000   0.0001000\n";
    const EarthOrientationTable table = read_or_fail(text);
    ASSERT_EQ(table.entries().size(), 2U);
    EXPECT_EQ(table.entries()[1].mjd, 60384);
    EXPECT_EQ(table.entries()[1].xp, 0.4);
    EXPECT_EQ(table.entries()[1].yp, 0.1);
    EXPECT_EQ(table.entries()[1].ut1_minus_utc, 0.2);
    EXPECT_EQ(table.entries()[1].line, 4);
}

TEST(EarthOrientationReader, ReadsCrLfLineEnds) {
    std::string text = finals_with_predictions();
    std::string crlf;
    // Every line end becomes CR LF; the values must read the same as with LF alone.
    for (const char c : text) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const EarthOrientationTable table = read_or_fail(crlf);
    EXPECT_EQ(table.entries().size(), 4U);
    EXPECT_EQ(table.entries()[3].ut1_minus_utc, 0.0227);
}

struct MalformedCase {
    const char* what;
    std::string text;
    // The line at fault, counted from 1, or 0 when the fault lies with the file as a whole.
    std::size_t line;
    const char* message;  // the whole message
};

TEST(EarthOrientationReader, NamesTheLineAndTheFaultOfAMalformedFile) {
    const FinalsDay day1{16, 2, 1, 57359, 'I', -0.003225, 0.299494, 'I', 0.0262864};
    const FinalsDay day2{16, 2, 2, 57360, 'I', -0.004706, 0.301252, 'I', 0.0249911};
    const FinalsDay day4{16, 2, 4, 57362, 'I', -0.004706, 0.301252, 'I', 0.0249911};
    std::string letters = finals_line(day2);
    // Index 62 is column 63, inside the UT1-UTC columns 59-68, so the field reads 0.0x49911.
    letters.replace(62, 1, "x");
    std::string bad_flag = finals_line(day2);
    // Index 16 is column 17, the Bulletin A polar motion flag.
    bad_flag[16] = 'X';
    std::string half_b = finals_line(day2);
    half_b.pop_back();  // the line end
    // With the line end removed, the Bulletin B x and y are written from index 135. The line then
    // ends before the Bulletin B UT1-UTC, leaving columns 155-165 blank.
    fixtures::put(half_b, 135, " -0.003291  0.299534\n");
    std::string bad_mjd = finals_line(day2);
    // Indices 12-14 hold the .00 that ends the MJD in columns 8-15, so the MJD reads 57360.50.
    bad_mjd.replace(12, 3, ".50");
    const FinalsDay past{16, 2, 2, 57360, ' ', 0, 0, ' ', 0};
    FinalsDay jump = day2;
    // 0.7262864 - 0.0262864 = 0.7 s from day 1: too large for a drift, too small for a leap
    // second.
    jump.ut1 = 0.7262864;
    const FinalsDay only_polar{16, 2, 2, 57360, 'I', -0.004706, 0.301252, ' ', 0};

    const MalformedCase cases[] = {
        {"a letter in UT1-UTC", finals_line(day1) + letters, 2,
         "columns 59-68 (Bulletin A UT1-UTC) is not a number: \"0.0x49911\""},
        {"a flag other than I or P", finals_line(day1) + bad_flag, 2,
         "column 17 (Bulletin A polar motion flag) is \"X\", expected I or P"},
        {"polar motion without UT1-UTC", finals_line(day1) + finals_line(only_polar), 2,
         "column 58 (Bulletin A UT1-UTC flag) is blank, expected I or P"},
        {"half the Bulletin B values", finals_line(day1) + half_b, 2,
         "columns 155-165 (Bulletin B UT1-UTC) is not a number: blank"},
        {"an MJD that is no day's 0h", finals_line(day1) + bad_mjd, 2,
         "columns 8-15 (MJD) is \"57360.50\", expected a day's 0h (a whole MJD)"},
        {"a missing day", finals_line(day1) + finals_line(day4), 2,
         "MJD 57362 follows MJD 57359 (line 1): the entries must be consecutive days"},
        {"values after a day without", finals_line(past) + finals_line(day2), 2,
         "values after line 1, which has none: the days with values must be consecutive"},
        {"a jump of 0.7 s", finals_line(day1) + finals_line(jump), 2,
         "UT1-UTC changes by 0.7000000 s from the day before: neither a day's drift (under "
         "0.5 s) nor a leap second (1 s)"},
        {"C04: a letter among the values",
         std::string(kC04Header) + c04_line(2024, 3, 14, 60383, 0.2, 0.3, 0.1) +
             "2024   3  15  60384   0.4000x0   0.100000   0.2000000\n",
         11, "the fifth column is not a number: \"0.4000x0\""},
        {"C04: too few columns",
         std::string(kC04Header) + "2024   3  15  60384   0.400000   0.100000\n", 10,
         "has 6 columns, expected at least 7 (year month day MJD x y UT1-UTC)"},
        {"C04: a date that is not its MJD",
         std::string(kC04Header) + c04_line(2024, 3, 15, 60383, 0.2, 0.3, 0.1), 10,
         "the date 2024-3-15 is not MJD 60383"},
        {"C04: text after the entries",
         std::string(kC04Header) + c04_line(2024, 3, 14, 60383, 0.2, 0.3, 0.1) + "end\n", 11,
         "expected a C04 entry (year month day MJD x y UT1-UTC ...), found \"end\""},
        {"empty", "", 0,
         "no entries: expected a finals2000A file (finals2000A.all from the IERS Rapid "
         "Service) or a C04 series (eopc04 from the IERS Earth Orientation Centre)"},
        {"a header alone", kC04Header, 0,
         "no entries: expected a finals2000A file (finals2000A.all from the IERS Rapid "
         "Service) or a C04 series (eopc04 from the IERS Earth Orientation Centre)"},
        {"finals days without values only", finals_line(past), 0,
         "no day with values: expected a finals2000A file (finals2000A.all or finals.data "
         "from the IERS)"},
    };
    for (const MalformedCase& c : cases) {
        EarthOrientationTable table;
        EarthOrientationReadError error;
        EXPECT_FALSE(read_earth_orientation(c.text, table, error)) << c.what;
        EXPECT_EQ(error.line, c.line) << c.what;
        // The message is compared whole, so any change of wording must be carried into these
        // cases.
        EXPECT_EQ(error.message, c.message) << c.what;
    }
}

TEST(EarthOrientationReader, ReadsOrRejectsEveryCutAndEveryEditOfARealLine) {
    // Two lines of a finals2000A file (astropy's test data), the first with
    // Bulletin B values: cut at every length, or with any one column
    // changed, each text reads or names the line at fault; nothing is read
    // past a line's end (the sanitizer build checks).
    const std::string first =
        "16 2 1 57359.00 I -0.003225 0.000031  0.299494 0.000025  I 0.0262864 0.0000042  "
        "1.3154 0.0035  I    -0.094    0.119    -0.077    0.029 -0.003291  0.299534  0.0262719"
        "    -0.094    -0.169";
    const std::string second =
        "16 2 2 57360.00 I -0.004706 0.000030  0.301252 0.000024  I 0.0249911 0.0000057  "
        "1.2412 0.0034  I    -0.108    0.119    -0.082    0.035";
    const std::string text = first + "\n" + second + "\n";
    for (std::size_t n = 0; n <= first.size(); ++n) {
        EarthOrientationTable table;
        EarthOrientationReadError error;
        if (!read_earth_orientation(first.substr(0, n), table, error)) {
            EXPECT_LE(error.line, 1U) << n;
            EXPECT_FALSE(error.message.empty()) << n;
        }
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (const char c : {'x', ' ', '-', '.', '9', '\r', '\n', '\0'}) {
            std::string edited = text;
            edited[i] = c;
            EarthOrientationTable table;
            EarthOrientationReadError error;
            if (read_earth_orientation(edited, table, error)) {
                EXPECT_FALSE(table.empty());
            } else {
                EXPECT_LE(error.line, 3U) << i << " " << int(c);
                EXPECT_FALSE(error.message.empty()) << i << " " << int(c);
            }
        }
    }
}

TEST(EarthOrientationReader, DescribesAnErrorWithItsSourceAndLine) {
    // describe joins source, line and message with colons, and leaves the line out when it is 0.
    EXPECT_EQ(describe({14, "columns 8-15 (MJD) is blank"}, "finals2000A.all"),
              "finals2000A.all:14: columns 8-15 (MJD) is blank");
    EXPECT_EQ(describe({0, "no entries"}, "eop.txt"), "eop.txt: no entries");
}

TEST(EarthOrientationReader, ReportsAFileThatCannotBeOpened) {
    EarthOrientationTable table;
    EarthOrientationReadError error;
    EXPECT_FALSE(read_earth_orientation_file("/nonexistent/finals2000A.all", table, error));
    EXPECT_EQ(error.line, 0U);
    // An open failure carries the system's error text after "cannot open"; a directory gets its
    // own message.
    EXPECT_EQ(error.message, "cannot open: No such file or directory");
    EXPECT_FALSE(read_earth_orientation_file("/", table, error));
    EXPECT_EQ(error.message, "is a directory, expected an Earth orientation file");
}

}  // namespace
}  // namespace sgp4ecef::frames
