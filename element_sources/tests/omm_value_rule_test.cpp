// The value rule: a message with the values of a two-line set, in any of the
// four formats and in the spellings publishers use, gives bit for bit the
// mean elements and the Earth-fixed states of that set.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "earth_fixed/earth_fixed_state.h"
#include "element_sources/element_source.h"
#include "element_sources/omm_values.h"
#include "element_sources/tests/same_elements.h"
#include "tests/support/omm_writer.h"
#include "propagation/propagator.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef::element_sources {
namespace {

using testing::OmmFields;

struct TwoLineCase {
    const char* name;
    const char* line1;
    const char* line2;
};

// Low, deep-space, resonant, eccentric and decaying orbits, with epochs at
// odd fractions of a day and non-zero second derivatives.
const TwoLineCase kSets[] = {
    {"LOW ORBIT", testing::kLowOrbit.line1, testing::kLowOrbit.line2},
    // one-day resonance
    {"GEOSTATIONARY", testing::kGeostationary.line1, testing::kGeostationary.line2},
    // half-day resonance, e = 0.7
    {"ECCENTRIC 12H", testing::kEccentric12Hour.line1, testing::kEccentric12Hour.line2},
    {"NAVIGATION 12H", testing::kNavigation12Hour.line1, testing::kNavigation12Hour.line2},
    {"DECAYING", testing::kDecaying.line1, testing::kDecaying.line2},
    // simplified drag, n''/6 = 0.12345e-4
    {"DECAYING LOW PERIGEE", testing::kDecayingLowPerigee.line1,
     testing::kDecayingLowPerigee.line2},
    {"EPOCH 1965", testing::kEpoch1965.line1, testing::kEpoch1965.line2},
    // an epoch at an odd fraction of the day, n''/6 and B* with every digit
    {"ISS (ZARYA)", "1 25544U 98067A   26133.42450843  .00016717  12345-6  10270-3 0  9997",
     "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"},
    // negative B* and n'/2, an epoch late in a leap year's last day
    {"NEGATIVE DRAG", "1 43013U 17073A   24366.99999999 -.00000182  00000+0 -11606-4 0  9994",
     "2 43013  98.7079 120.1234 0001427  88.1234 272.0123 14.19550123364567"},
    // Alpha-5 catalogue number A5544 = 105544, Molniya-like
    {"ALPHA-5 MOLNIYA", "1 A5544U 26001B   26010.12345678  .00000012  00000-0  12345-4 0  9990",
     "2 A5544  63.4000 300.0000 7200000 270.0000  10.0000  2.00612345 12340"},
};

// The mean elements of the two-line set, through the two-line reader.
MeanElements from_lines(const TwoLineCase& set) {
    testing::LineBuffers lines(set.line1, set.line2);
    MeanElements e{};
    read_mean_elements(lines.line1, lines.line2, e);
    return e;
}

std::vector<OmmFields> messages(int style) {
    std::vector<OmmFields> out;
    for (const TwoLineCase& set : kSets) {
        out.push_back(testing::omm_fields_from_lines(set.line1, set.line2, set.name, style));
    }
    return out;
}

// KVN with the units the standard writes after the values, blanks and all
// ("MEAN_MOTION = 15.5 [rev/day]"): the unit is not part of the value.
std::string with_units(const std::string& kvn) {
    const std::pair<const char*, const char*> units[] = {
        {"MEAN_MOTION", " [rev/day]"},     {"INCLINATION", " [deg]"},
        {"RA_OF_ASC_NODE", "\t[deg]"},     {"ARG_OF_PERICENTER", "[deg]"},
        {"MEAN_ANOMALY", " [deg] "},        {"BSTAR", " [1/ER]"},
        {"MEAN_MOTION_DOT", " [rev/day**2]"}, {"MEAN_MOTION_DDOT", "  [rev/day**3]"},
    };
    std::string out;
    std::size_t at = 0;
    while (at < kvn.size()) {
        const std::size_t end = kvn.find('\n', at);
        std::string line = kvn.substr(at, end - at);
        at = end + 1;
        for (const auto& [key, unit] : units) {
            if (line.rfind(std::string(key) + " = ", 0) == 0) line += unit;
        }
        out += line + "\n";
    }
    return out;
}

struct FormatCase {
    const char* what;
    std::string text;
    InputFormat detected;
};

std::vector<FormatCase> format_cases() {
    return {
        {"CSV, plain decimals", testing::as_csv(messages(0)), InputFormat::csv},
        {"CSV, scientific notation", testing::as_csv(messages(1)), InputFormat::csv},
        {"JSON numbers", testing::as_json(messages(0), false), InputFormat::json},
        {"JSON strings", testing::as_json(messages(1), true), InputFormat::json},
        {"JSON numbers, scientific notation", testing::as_json(messages(1), false),
         InputFormat::json},
        {"XML", testing::as_xml(messages(0)), InputFormat::xml},
        {"XML, scientific notation", testing::as_xml(messages(1)), InputFormat::xml},
        {"KVN", testing::as_kvn(messages(0)), InputFormat::kvn},
        {"KVN, scientific notation", testing::as_kvn(messages(1)), InputFormat::kvn},
        {"KVN, units on every field that has one", with_units(testing::as_kvn(messages(0))),
         InputFormat::kvn},
        {"KVN, units, scientific notation", with_units(testing::as_kvn(messages(1))), InputFormat::kvn},
    };
}

using testing::same_bits;

TEST(OmmValueRule, EveryFormatGivesTheTwoLineSetsValuesBitForBit) {
    for (const FormatCase& format : format_cases()) {
        SCOPED_TRACE(format.what);
        const SourceReading reading = read_element_source(format.text, InputFormat::automatic);
        EXPECT_EQ(reading.format, format.detected);
        ASSERT_TRUE(reading.findings.empty()) << reading.findings.front().message;
        ASSERT_EQ(reading.sets.size(), std::size(kSets));
        for (std::size_t i = 0; i < std::size(kSets); ++i) {
            SCOPED_TRACE(kSets[i].name);
            const MeanElements want = from_lines(kSets[i]);
            const MeanElements& got = reading.sets[i].elements;
            testing::expect_same_elements(got, want);
            EXPECT_STREQ(got.name, kSets[i].name);
        }
    }
}

TEST(OmmValueRule, StatesAreThoseOfTheTwoLineSetBitForBit) {
    const SourceReading reading =
        read_element_source(testing::as_json(messages(1), true), InputFormat::automatic);
    ASSERT_EQ(reading.sets.size(), std::size(kSets));
    for (std::size_t i = 0; i < std::size(kSets); ++i) {
        SCOPED_TRACE(kSets[i].name);
        testing::LineBuffers lines(kSets[i].line1, kSets[i].line2);
        SatelliteRecord from_two_lines;
        read_elements(lines.line1, lines.line2, from_two_lines);
        SatelliteRecord from_message;
        initialise_from_mean_elements(reading.sets[i].elements, from_message);
        EXPECT_EQ(from_message.epoch_unix, from_two_lines.epoch_unix);
        // Instants around the epoch, a fraction of a second among them.
        for (const double hours : {-30.0, -1.5, 0.0, 0.25, 3.0, 48.0}) {
            const Instant instant{from_two_lines.epoch_unix + static_cast<std::int64_t>(hours * 3600),
                                  hours == 0.25 ? 0.375 : 0.0};
            EvaluationStatus a{};
            EvaluationStatus b{};
            const EarthFixedState want = earth_fixed_state_at(from_two_lines, instant, a);
            const EarthFixedState got = earth_fixed_state_at(from_message, instant, b);
            EXPECT_EQ(a, b);
            EXPECT_TRUE(same_bits(got.x, want.x) && same_bits(got.y, want.y) &&
                        same_bits(got.z, want.z) && same_bits(got.vx, want.vx) &&
                        same_bits(got.vy, want.vy) && same_bits(got.vz, want.vz))
                << "at " << hours << " h";
        }
    }
}

TEST(OmmValueRule, SpellingsOfOneNumberGiveOneDouble) {
    struct Spelling {
        const char* a;
        const char* b;
        bool exponent_form;
    };
    const Spelling kSpellings[] = {
        {".0005", "0.0005000", false},
        {"+15.5", "1.55e1", false},
        {".9508E-4", "0.00009508", true},
        {"-1.2e-05", "-0.000012", true},
        {"0.00018", "1.8E-4", true},
        {"1e-400", "0", true},  // below the smallest double: zero, as the two-line reader gives
    };
    for (const Spelling& s : kSpellings) {
        double a = 1.0;
        double b = 2.0;
        const auto convert = s.exponent_form ? exponent_form_value : decimal_value;
        EXPECT_EQ(convert(s.a, a), "") << s.a;
        EXPECT_EQ(convert(s.b, b), "") << s.b;
        EXPECT_TRUE(same_bits(a, b)) << s.a << " vs " << s.b;
    }
}

TEST(OmmValueRule, EpochsThatAreNoDateAreRefused) {
    // One space between date and time, nothing else in its place.
    for (const char* text : {"2026-05-13  10:11:17", "2026-05-13_10:11:17", "2026-05-13 ",
                             "2026-05-13 10:11", "2026-05-13T 10:11:17"}) {
        std::int32_t year = 0;
        double day = 0.0;
        EXPECT_EQ(epoch_value(text, year, day), "is not a date") << text;
    }
}

TEST(OmmValueRule, EpochDecimalsPastTheMicrosecondRoundToTheNearest) {
    struct EpochCase {
        const char* text;
        std::int32_t year;
        std::int64_t day;
        std::int64_t microseconds;
    };
    const EpochCase kEpochs[] = {
        {"2026-05-13T10:11:17.528352", 2026, 133, 36677528352},
        {"2026-05-13T10:11:17.528352Z", 2026, 133, 36677528352},
        {"2026-05-13T10:11:17", 2026, 133, 36677000000},
        {"2026-05-13", 2026, 133, 0},
        {"2026-133T10:11:17.5", 2026, 133, 36677500000},              // day of the year
        {"2026-05-13T10:11:17.5283524", 2026, 133, 36677528352},      // below half: down
        {"2026-05-13T10:11:17.5283526", 2026, 133, 36677528353},      // above half: up
        {"2026-05-13T10:11:17.5283525", 2026, 133, 36677528352},      // tie: to even
        {"2026-05-13T10:11:17.5283535", 2026, 133, 36677528354},      // tie: to even
        {"2024-12-31T23:59:59.9999996", 2025, 1, 0},                  // into the next year
        {"2024-02-29T00:00:00", 2024, 60, 0},                         // leap day
        // A space for the 'T', as spreadsheets and data-frame libraries write it.
        {"2026-05-13 10:11:17.528352", 2026, 133, 36677528352},
        {"2026-05-13 10:11:17", 2026, 133, 36677000000},
        {"2026-133 10:11:17.5", 2026, 133, 36677500000},
    };
    for (const EpochCase& c : kEpochs) {
        std::int32_t year = 0;
        double day = 0.0;
        EXPECT_EQ(epoch_value(c.text, year, day), "") << c.text;
        EXPECT_EQ(year, c.year) << c.text;
        EXPECT_TRUE(same_bits(day, day_of_year_from_microseconds(c.day, c.microseconds))) << c.text;
    }
}

}  // namespace
}  // namespace sgp4ecef::element_sources
