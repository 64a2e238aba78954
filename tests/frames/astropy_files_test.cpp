// The real IERS files that Debian's python3-astropy ships (its data only):
// they must read without error, whole, with the values of their lines.

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <string>

#include "frames/earth_orientation_reader.h"

namespace sgp4ecef::frames {
namespace {

// Installed by scripts/debian-packages.d/frames.txt; a missing file fails.
const std::string kIersDir = SGP4ECEF_ASTROPY_IERS_DIR;

// Checks first that the file exists, so a missing install is reported apart from a parse failure.
// On a failed read it still returns the table, and the caller's size assertions then fail.
EarthOrientationTable read_file(const std::string& path) {
    EXPECT_TRUE(std::ifstream(path).good()) << path << " is missing (install python3-astropy)";
    EarthOrientationTable table;
    EarthOrientationReadError error;
    EXPECT_TRUE(read_earth_orientation_file(path, table, error)) << describe(error, path);
    return table;
}

int leap_seconds(const EarthOrientationTable& t) {
    int sum = 0;
    // Sums the jump between each pair of neighbouring entries. Writing i + 1 < size rather than i
    // < size - 1 keeps an empty table from wrapping the unsigned subtraction.
    for (std::size_t i = 0; i + 1 < t.entries().size(); ++i) {
        sum += t.leap_seconds_after(i);
    }
    return sum;
}

TEST(AstropyIersFiles, C04SeriesReadsWholeWithEveryLeapSecondSince1972) {
    const EarthOrientationTable t = read_file(kIersDir + "/data/eopc04_IAU2000.62-now");
    // 59912 - 37665 + 1 = 22248: one entry per day, with no day missing.
    ASSERT_EQ(t.entries().size(), 22248U);  // 1962-01-01 .. 2022-11-29
    EXPECT_EQ(t.entries().front().mjd, 37665);
    EXPECT_EQ(t.entries().back().mjd, 59912);
    EXPECT_EQ(t.entries().front().line, 15);
    // 1972-06-30 to 2016-12-31: 27 leap seconds, all inserted.
    EXPECT_EQ(leap_seconds(t), 27);
    // 2016-12-31 (line 20103) and 2017-01-01 (line 20104).
    const EarthOrientationEntry& e = t.entries()[57753 - 37665];
    EXPECT_EQ(e.line, 20103);
    EXPECT_EQ(e.xp, 0.081284);
    EXPECT_EQ(e.yp, 0.263013);
    EXPECT_EQ(e.ut1_minus_utc, -0.4077492);
    EXPECT_EQ(t.leap_seconds_after(57753 - 37665), 1);
    EarthOrientationValues v{};
    ASSERT_TRUE(t.values_at(2457753.5, 0.5, {}, v));
    // Half a day into MJD 57753 the value runs toward the next day's 0.5912977 minus the inserted
    // second, not through the jump.
    EXPECT_NEAR(v.ut1_minus_utc, -0.4077492 + (0.5912977 - 1.0 + 0.4077492) * 0.5, 1e-12);
    EXPECT_FALSE(v.predicted);
}

TEST(AstropyIersFiles, FinalsTestFilesReadWithTheirBulletinsAndPredictions) {
    struct Case {
        const char* file;
        std::size_t entries;
        int first_mjd;
        int bulletin_b, predicted;
    };
    const Case cases[] = {
        {"/tests/data/finals2000A-2016-02-30-test", 181, 57359, 30, 93},
        {"/tests/data/finals2000A-2016-04-30-test", 181, 57419, 30, 93},
        {"/tests/data/iers_a_excerpt", 60, 57048, 7, 7},
    };
    for (const Case& c : cases) {
        const EarthOrientationTable t = read_file(kIersDir + c.file);
        ASSERT_EQ(t.entries().size(), c.entries) << c.file;
        EXPECT_EQ(t.entries().front().mjd, c.first_mjd) << c.file;
        int b = 0;
        int p = 0;
        for (const EarthOrientationEntry& e : t.entries()) {
            b += e.source == EarthOrientationSource::kBulletinB;
            p += e.predicted;
        }
        EXPECT_EQ(b, c.bulletin_b) << c.file;
        EXPECT_EQ(p, c.predicted) << c.file;
        EXPECT_EQ(leap_seconds(t), 0) << c.file;
        // The predictions are the file's last days: refused, they end the span.
        const double last_measured = t.entries()[c.entries - c.predicted - 1].mjd + 2400000.5;
        EarthOrientationValues v{};
        // At its 0h the measured day is enough on its own. Six hours later the interpolation needs
        // the first predicted day, which {false} refuses and {true} allows and flags.
        EXPECT_TRUE(t.values_at(last_measured, 0.0, {false}, v)) << c.file;
        EXPECT_FALSE(t.values_at(last_measured, 0.25, {false}, v)) << c.file;
        EXPECT_TRUE(t.values_at(last_measured, 0.25, {true}, v)) << c.file;
        EXPECT_TRUE(v.predicted) << c.file;
    }
    // The first line of the 2016-02-30 file: Bulletin B values used.
    const EarthOrientationTable t = read_file(kIersDir + cases[0].file);
    EXPECT_EQ(t.entries()[0].xp, -0.003291);
    EXPECT_EQ(t.entries()[0].yp, 0.299534);
    EXPECT_EQ(t.entries()[0].ut1_minus_utc, 0.0262719);
}

}  // namespace
}  // namespace sgp4ecef::frames
