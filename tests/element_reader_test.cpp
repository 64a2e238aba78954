#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <string>

#include "earth_fixed/earth_fixed_state.h"
#include "propagation/propagator.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef {
namespace {

using testing::LineBuffers;

using testing::with_columns;

// The low orbit: a line 1 with every field filled, and a line 2.
const std::string kLine1 = testing::kLowOrbit.line1;
const std::string kLine2 = testing::kLowOrbit.line2;

SatelliteRecord read(const std::string& line1, const std::string& line2) {
    LineBuffers lines(line1, line2);
    SatelliteRecord record;
    EXPECT_TRUE(read_elements(lines.line1, lines.line2, record));
    return record;
}

TEST(ElementReader, ScansEveryFieldAndConvertsUnits) {
    const SatelliteRecord r = read(kLine1, kLine2);
    EXPECT_STREQ(r.catalog_number, "99001");
    EXPECT_EQ(r.classification, 'U');
    EXPECT_STREQ(r.intl_designator, "24001A_");  // blanks within columns 11-16 become _
    EXPECT_EQ(r.epoch_year, 24);
    EXPECT_EQ(r.epoch_days, 75.5);
    EXPECT_EQ(r.ndot, 0.0001 / 330023.68999535416);
    EXPECT_EQ(r.nddot, 0.0);
    EXPECT_EQ(r.bstar, 0.18000 * std::pow(10.0, -3.0));
    EXPECT_EQ(r.ephemeris_type, 0);
    EXPECT_EQ(r.element_number, 9992);  // element number 999 and checksum 2
    EXPECT_EQ(r.inclination, 51.64 * 0.017453292519943295);
    EXPECT_EQ(r.raan, 120.0 * 0.017453292519943295);
    EXPECT_EQ(r.eccentricity, 0.0005);
    EXPECT_EQ(r.arg_perigee, 90.0 * 0.017453292519943295);
    EXPECT_EQ(r.mean_anomaly, 270.0 * 0.017453292519943295);
    EXPECT_EQ(r.mean_motion_kozai, 15.5 / 229.1831180523293);
    EXPECT_EQ(r.revolution_number, 123459);  // revolution 12345 and checksum 9
    EXPECT_EQ(r.error_code, 0);
}

TEST(ElementReader, RepairsTheLinesInPlace) {
    // Blank designator piece, blank classification, blank nddot digits and
    // exponent, signed B*, blank ephemeris type and checksum.
    std::string line1 = kLine1;
    line1 = with_columns(line1, 8, " ");
    line1 = with_columns(line1, 10, "        ");
    line1 = with_columns(line1, 45, "-1234 - ");
    line1 = with_columns(line1, 54, "-11606-4");
    line1 = with_columns(line1, 63, " ");
    line1 = with_columns(line1, 69, " ");
    std::string line2 = with_columns(kLine2, 27, "   5   ");
    LineBuffers lines(line1, line2);
    SatelliteRecord r;
    read_elements(lines.line1, lines.line2, r);

    const std::string out1 = lines.line1;
    const std::string out2 = lines.line2;
    EXPECT_EQ(out1.substr(7, 1), "U");
    EXPECT_EQ(out1.substr(9, 7), ".______");
    EXPECT_EQ(out1.substr(43, 9), "-.12340-0");
    EXPECT_EQ(out1.substr(51, 1), "0");
    EXPECT_EQ(out1.substr(52, 2), "-.");
    EXPECT_EQ(out1.substr(62, 1), "0");
    EXPECT_EQ(out1.substr(68, 1), "0");
    EXPECT_EQ(out2.substr(25, 8), ".0005000");

    EXPECT_EQ(r.classification, 'U');
    EXPECT_STREQ(r.intl_designator, ".______");
    EXPECT_EQ(r.nddot, -0.1234 / 475234113.59331);
    EXPECT_EQ(r.bstar, -0.11606 * std::pow(10.0, -4.0));
    EXPECT_EQ(r.eccentricity, 0.0005);
    EXPECT_EQ(r.element_number, 9990);
}

struct FieldCase {
    const char* shows;
    int line;       // 1 or 2
    int column;     // 1-based
    const char* text;
    double SatelliteRecord::*field;
    double expected;
};
const FieldCase kFieldCases[] = {
    {"blank second derivative", 1, 45, "        ", &SatelliteRecord::nddot, 0.0},
    {"zero second derivative, exponent minus zero", 1, 45, " 00000-0", &SatelliteRecord::nddot,
     0.0},
    {"exponent 2 multiplies by 100", 1, 54, " 12345 2", &SatelliteRecord::bstar,
     0.12345 * 100.0},
    {"mean motion below 10 (width 10)", 2, 53, " 9.87654321", &SatelliteRecord::mean_motion_kozai,
     9.87654321 / 229.1831180523293},
    {"mean motion of 10 or more (width 11)", 2, 53, "16.12345678",
     &SatelliteRecord::mean_motion_kozai, 16.12345678 / 229.1831180523293},
    {"blank eccentricity digits read as zeros", 2, 27, "12     ", &SatelliteRecord::eccentricity,
     0.12},
};

TEST(ElementReader, ReadsFieldVariants) {
    for (const auto& c : kFieldCases) {
        const std::string l1 = c.line == 1 ? with_columns(kLine1, c.column, c.text) : kLine1;
        const std::string l2 = c.line == 2 ? with_columns(kLine2, c.column, c.text) : kLine2;
        const SatelliteRecord r = read(l1, l2);
        EXPECT_EQ(r.*c.field, c.expected) << c.shows;
    }
}

TEST(ElementReader, KeepsTheRevolutionNumberWhateverTheMeanMotionWidth) {
    const SatelliteRecord r = read(kLine1, with_columns(kLine2, 53, " 1.00270000563537"));
    EXPECT_EQ(r.mean_motion_kozai, 1.0027 / 229.1831180523293);
    EXPECT_EQ(r.revolution_number, 563537);
}

TEST(ElementReader, MapsTwoDigitYearsTo1957Through2056) {
    const SatelliteRecord r56 = read(with_columns(kLine1, 19, "56001.00000000"), kLine2);
    const SatelliteRecord r57 = read(with_columns(kLine1, 19, "57001.00000000"), kLine2);
    EXPECT_EQ(r56.epoch_jd, 2471998.5);            // 2056-01-01
    EXPECT_EQ(r57.epoch_jd, 2435839.5);            // 1957-01-01
    EXPECT_EQ(r57.epoch_unix, -1);                 // before 1970
    EXPECT_EQ(r56.epoch_unix, 2713910400);
}

TEST(ElementReader, EpochOfDayOneOf2000) {
    const SatelliteRecord r = read(with_columns(kLine1, 19, "00001.00000000"), kLine2);
    EXPECT_EQ(r.epoch_jd, 2451544.5);
    EXPECT_EQ(r.epoch_jd_fraction, 0.0);
    EXPECT_EQ(r.epoch_unix, 946684800);
}

TEST(ElementReader, CarriesADayPastTheYearIntoTheNextYear) {
    // Day 367 of 2023 is 2 January 2024 for the Unix epoch.
    const SatelliteRecord r = read(with_columns(kLine1, 19, "23367.50000000"), kLine2);
    EXPECT_EQ(r.epoch_unix, 1704196800);
}

// Epochs at odd times of day, against the calendar worked out by hand (day
// of the year to month and day; the day fraction times 86400 s to hours,
// minutes and seconds) and std::chrono's civil calendar for the Unix second
// and the day's Julian date: the date of 00:00 in days since 1970-01-01 plus
// 2440587.5.
struct OddEpochCase {
    testing::ElementSet set;
    int year, month, day, hour, minute;
    double second;           // s of the minute, exact decimal
    double day_fraction;     // the epoch field's fraction of a day, exact decimal
    std::int64_t unix_time;  // s, the second cut off
};
const OddEpochCase kOddEpochCases[] = {
    // 0.52345678 d = 45226.665792 s = 12 h 33 min 46.665792 s
    {testing::kLowOrbitOddEpoch, 2024, 3, 15, 12, 33, 46.665792, 0.52345678, 1710506026},
    // day 76 of a leap year; 0.87654321 d = 75733.333344 s
    {testing::kGeostationaryOddEpoch, 2024, 3, 16, 21, 2, 13.333344, 0.87654321, 1710622933},
    // 0.00069444 d = 59.999616 s: minute 0, a hair short of a whole minute
    {testing::kEccentric12HourOddEpoch, 2024, 3, 14, 0, 0, 59.999616, 0.00069444, 1710374459},
    // day 365 of a common year; 0.99999999 d = 86399.999136 s
    {testing::kNavigation12HourOddEpoch, 2023, 12, 31, 23, 59, 59.999136, 0.99999999, 1704067199},
    // 0.43210987 d = 37334.292768 s
    {testing::kDecayingOddEpoch, 2024, 4, 9, 10, 22, 14.292768, 0.43210987, 1712658134},
};

TEST(ElementReader, EpochsAtOddTimesOfDayGiveTheCalendarsJulianDateAndUnixSecond) {
    using namespace std::chrono;
    for (const OddEpochCase& c : kOddEpochCases) {
        const sys_days date{std::chrono::year{c.year} / c.month / c.day};
        const double days_since_1970 = static_cast<double>(date.time_since_epoch().count());
        const std::int64_t unix_time =
            (date + hours{c.hour} + minutes{c.minute} + seconds{static_cast<int>(c.second)})
                .time_since_epoch()
                .count();
        ASSERT_EQ(unix_time, c.unix_time) << c.set.name << ": the table disagrees with itself";
        ASSERT_EQ(c.set.epoch, c.unix_time) << c.set.name;
        ASSERT_NEAR(((c.hour * 60.0 + c.minute) * 60.0 + c.second) / 86400.0, c.day_fraction,
                    1e-15)
            << c.set.name << ": the table disagrees with itself";

        const SatelliteRecord r = read(c.set.line1, c.set.line2);
        EXPECT_EQ(r.epoch_jd, days_since_1970 + 2440587.5) << c.set.name;
        // The reader goes through hours, minutes and seconds in doubles: a
        // few roundings of about 1e-14 day each, far below a microsecond
        // (1.2e-11 d). A lost minute or second would be 1e-5 d or more.
        EXPECT_NEAR(r.epoch_jd_fraction, c.day_fraction, 1e-12) << c.set.name;
        EXPECT_EQ(r.epoch_unix, c.unix_time) << c.set.name;
        EXPECT_EQ(r.error_code, 0) << c.set.name;
    }
}

TEST(ElementReader, TakesTheCatalogueNumberOfLineTwo) {
    const SatelliteRecord r = read(kLine1, with_columns(kLine2, 3, "12345"));
    EXPECT_STREQ(r.catalog_number, "12345");
}

TEST(ElementReader, ShiftsLineOneFieldsWhenTheCatalogueNumberHasLeadingBlanks) {
    const SatelliteRecord r =
        read(with_columns(kLine1, 3, "   42"), with_columns(kLine2, 3, "   42"));
    EXPECT_STREQ(r.catalog_number, "42");
    EXPECT_EQ(r.classification, '2');
    EXPECT_STREQ(r.intl_designator, "4001A_");
    EXPECT_EQ(r.epoch_year, 24);
    EXPECT_EQ(r.epoch_days, 75.5);
}

TEST(ElementReader, LeavesUnscannableFieldsAtZero) {
    // A B* field of blanks stops the scan of line 1 there.
    const SatelliteRecord r = read(with_columns(kLine1, 54, "        "), kLine2);
    EXPECT_EQ(r.bstar, 0.0);
    EXPECT_EQ(r.ephemeris_type, 0);
    EXPECT_EQ(r.element_number, 0);
    EXPECT_EQ(r.epoch_days, 75.5);
}

TEST(ElementReader, ReturnsTrueAndRecordsTheErrorForUnusableElements) {
    // Mean motion so high that the orbit lies inside the Earth.
    LineBuffers lines(kLine1, with_columns(kLine2, 53, "17.50000000"));
    SatelliteRecord r;
    EXPECT_TRUE(read_elements(lines.line1, lines.line2, r));
    EXPECT_EQ(r.error_code, 6);
}

TEST(ElementReader, ReadsAlreadyRepairedLinesDifferently) {
    LineBuffers lines(kLine1, kLine2);
    SatelliteRecord first;
    read_elements(lines.line1, lines.line2, first);
    SatelliteRecord second;
    read_elements(lines.line1, lines.line2, second);
    // The second pass overwrites the B* sign with a point: the scan stops at
    // the second-derivative field.
    EXPECT_EQ(second.bstar, 0.0);
    EXPECT_NE(first.bstar, second.bstar);
}

// Lines that are no element set, given as both lines: the reader fills the
// record with what its scans make of them, the initialisation's check names
// the fault, and no instant gets a state. The sanitizers watch the reads.
struct GarbageCase {
    const char* what;
    std::string line;  // padded with blanks to 69 characters, used as both lines
    PropagationError error;
    double mean_motion_kozai;  // rad/min, as scanned from line 2
    std::int64_t epoch_unix;
};

TEST(ElementReader, NamesTheFaultOfGarbageLinesAndGivesNoState) {
    const GarbageCase cases[] = {
        // Nothing scans: mean motion 0, epoch day 0 of 2000 (1999-12-31).
        {"blanks", std::string(69, ' '), PropagationError::kMeanMotionNotPositive, 0.0, 946598400},
        {"letters", std::string(69, 'x'), PropagationError::kMeanMotionNotPositive, 0.0,
         946598400},
        // Every number field full of nines: e = 0.9999999 and a mean motion
        // of 10^11 rev/day; the epoch scans as day 1e12 of 1999.
        {"nines", std::string(69, '9'), PropagationError::kSemiLatusRectumNegative,
         99999999999.0 / 229.1831180523293, -1},
        {"epoch day 99999999999",
         "1 99001U 24001A   2499999999999 .00010000  00000-0  18000-3 0  9992",
         PropagationError::kMeanMotionNotPositive, 0.0, -1},
        {"epoch day nan", "1 99001U 24001A   24nan         .00010000  00000-0  18000-3 0  9992",
         PropagationError::kMeanMotionNotPositive, 0.0, -1},
    };
    for (const GarbageCase& c : cases) {
        std::string padded = c.line;
        padded.resize(kElementLineLength, ' ');
        LineBuffers lines(padded, padded);
        SatelliteRecord r;
        read_elements(lines.line1, lines.line2, r);
        EXPECT_EQ(r.error_code, static_cast<int>(c.error)) << c.what;
        EXPECT_EQ(r.mean_motion_kozai, c.mean_motion_kozai) << c.what;
        EXPECT_EQ(r.epoch_unix, c.epoch_unix) << c.what;
        for (const std::int64_t instant : {std::int64_t{0}, std::int64_t{946598400},
                                           std::int64_t{1710504000}}) {
            EXPECT_FALSE(earth_fixed_state_at(r, instant).success) << c.what << " at " << instant;
        }
    }
}

}  // namespace
}  // namespace sgp4ecef

namespace sgp4ecef {
namespace {

TEST(ElementReader, DoesNotFollowTheProcessLocale) {
    // Host programs of the exported functions may run in a comma-decimal
    // locale; the record must be the same bytes as in the C locale.
    const char* const names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    LineBuffers c_lines(kLine1, kLine2);
    SatelliteRecord in_c;
    std::memset(&in_c, 0, sizeof in_c);
    read_elements(c_lines.line1, c_lines.line2, in_c);
    bool found = false;
    for (const char* name : names) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            found = true;
            break;
        }
    }
    if (!found) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    LineBuffers lines(kLine1, kLine2);
    SatelliteRecord in_locale;
    std::memset(&in_locale, 0, sizeof in_locale);
    read_elements(lines.line1, lines.line2, in_locale);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(std::memcmp(&in_c, &in_locale, sizeof in_c), 0);
}

}  // namespace
}  // namespace sgp4ecef
