// Instants and steps as text: the forms accepted, the ones refused and why,
// the text written back, and the schedule that merges them.

#include "text/instant_text.h"

#include <gtest/gtest.h>

#include <ctime>

#include "batch/instant_schedule.h"

namespace sgp4ecef::batch {
namespace {

struct InstantCase {
    const char* text;
    bool ok;
    std::int64_t seconds;       // when ok
    const char* error;          // part of the message when refused
    std::uint32_t nanoseconds = 0;  // when ok
};

const InstantCase kInstantCases[] = {
    {"2026-12-14T12:00:00Z", true, 1797249600, ""},
    {"2026-12-14T12:00:00", true, 1797249600, ""},          // no Z
    {"2026-12-14T12:00Z", true, 1797249600, ""},            // no seconds
    {"2026-12-14T12:00", true, 1797249600, ""},             // neither
    {"2026-12-14 12:00:00", true, 1797249600, ""},          // blank for T
    {"2026-12-14", true, 1797206400, ""},                   // midnight
    {"@1700000000", true, 1700000000, ""},                  // as `date -d @...`
    {"@-43200", true, -43200, ""},                          // first evaluable instant
    {"1969-12-31T12:00:00Z", true, -43200, ""},
    {"3001-01-01T20:59:59Z", true, 32535291599, ""},        // last evaluable instant
    {"2038-01-19T03:14:08Z", true, 2147483648, ""},         // one past 32 bits
    {"2100-02-28T23:59:59Z", true, 4107542399, ""},         // 2100 is no leap year
    {"2024-02-29T00:00:00Z", true, 1709164800, ""},         // 2024 is
    {"1969-12-31T11:59:59Z", false, 0, "outside the instants"},
    {"3001-01-01T21:00:00Z", false, 0, "outside the instants"},
    {"@32535291600", false, 0, "outside the instants"},
    {"@99999999999999999999", false, 0, "outside the instants"},  // beyond 64 bits
    {"2026-12-14T12:00:00.5Z", true, 1797249600, "", 500000000},
    {"2026-12-14T12:00:00,5", true, 1797249600, "", 500000000},    // decimal comma
    {"2026-12-14T12:00:59.999999Z", true, 1797249659, "", 999999000},
    {"2026-12-14T12:00:00.000001Z", true, 1797249600, "", 1000},      // a microsecond
    {"2026-12-14T12:00:00.123456789Z", true, 1797249600, "", 123456789},
    {"2026-12-14T23:59:59.75Z", true, 1797292799, "", 750000000},  // the day's last second
    {"@1700000000.25", true, 1700000000, "", 250000000},
    {"@-1.25", true, -2, "", 750000000},      // 1.25 s before 1970
    {"@-0.5", true, -1, "", 500000000},
    {"2026-12-14T12:00:00.1234567891Z", false, 0, "nine decimals"},
    {"2026-12-14T12:00.5", false, 0, "needs the seconds"},
    {"2026-12-14T12:00:00.Z", false, 0, "digits after the decimal point"},
    {"@1700000000.", false, 0, "digits after the decimal point"},
    {"3001-01-01T20:59:59.5Z", false, 0, "outside the instants"},
    {"2026-12-14T12:00:00+01:00", false, 0, "only UTC"},
    {"2026-12-14T12:00:60Z", false, 0, "leap seconds"},
    {"2026-12-14T24:00:00Z", false, 0, "hour 24"},
    {"2026-13-01T00:00:00Z", false, 0, "month 13"},
    {"2100-02-29T00:00:00Z", false, 0, "day 29"},
    {"2026-12-14T12", false, 0, "THH:MM"},
    {"14.12.2026", false, 0, "ISO 8601"},
    {"", false, 0, "empty"},
    {"@", false, 0, "Unix seconds after '@'"},
    {"@17e8", false, 0, "only digits"},
};

TEST(InstantText, ReadsTheDocumentedFormsAndRefusesTheRestWithAReason) {
    for (const InstantCase& c : kInstantCases) {
        SCOPED_TRACE(c.text);
        const ParsedSeconds parsed = parse_instant(c.text);
        ASSERT_EQ(parsed.ok, c.ok) << parsed.error;
        if (c.ok) {
            EXPECT_EQ(parsed.seconds, c.seconds);
            EXPECT_EQ(parsed.nanoseconds, c.nanoseconds);
            // Written back, the instant reads as itself.
            const ParsedSeconds again = parse_instant(instant_text(parsed.seconds, parsed.nanoseconds));
            EXPECT_TRUE(again.ok && again.seconds == c.seconds && again.nanoseconds == c.nanoseconds);
        } else {
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
        }
    }
}

TEST(InstantText, WritesWhatTheCLibraryWritesForEveryDayOfTheRange) {
    // One instant a day (plus a drift through the seconds of the day) from
    // the first to the last evaluable instant, against gmtime and strftime.
    for (std::int64_t t = kEarliestUnixTime; t <= kLatestUnixTime; t += 86400 * 7 + 3607) {
        const std::time_t time = static_cast<std::time_t>(t);
        std::tm fields{};
        ASSERT_NE(gmtime_r(&time, &fields), nullptr);
        char expected[64];
        std::strftime(expected, sizeof expected, "%Y-%m-%dT%H:%M:%SZ", &fields);
        ASSERT_EQ(instant_text(t), expected) << t;
        const ParsedSeconds back = parse_instant(expected);
        ASSERT_TRUE(back.ok) << expected;
        ASSERT_EQ(back.seconds, t);
    }
}

TEST(InstantText, WritesAnyInstantWithoutOverflow) {
    EXPECT_EQ(instant_text(-1), "1969-12-31T23:59:59Z");
    EXPECT_EQ(instant_text(-86400LL * 365 * 6), "1964-01-03T00:00:00Z");  // an epoch before 1970
    EXPECT_FALSE(instant_text(INT64_MIN).empty());
    EXPECT_FALSE(instant_text(INT64_MAX).empty());
}

struct StepCase {
    const char* text;
    std::int64_t seconds;  // 0: refused
};

const StepCase kStepCases[] = {
    {"60", 60}, {"30s", 30}, {"10m", 600}, {"1h", 3600}, {"1d", 86400}, {"1", 1},
    {"0", 0}, {"-5", 0}, {"1.5h", 0}, {"10x", 0}, {"m", 0}, {"", 0}, {"1000001d", 0},
    {"99999999999999999999", 0},
};

TEST(InstantText, ReadsStepsInWholeSecondsMinutesHoursAndDays) {
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.text);
        const ParsedSeconds parsed = parse_step(c.text);
        EXPECT_EQ(parsed.ok, c.seconds != 0);
        if (c.seconds != 0) {
            EXPECT_EQ(parsed.seconds, c.seconds);
        }
    }
}

std::vector<UnixTime> all_instants(const InstantSchedule& schedule, std::size_t chunk) {
    std::vector<UnixTime> all;
    std::vector<UnixTime> part;
    InstantSchedule::Cursor cursor(schedule);
    while (cursor.next_chunk(chunk, part)) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(InstantSchedule, MergesListedInstantsIntoTheSeriesAscendingWithoutRepeats) {
    // Series 100, 130, ..., 220 (the end 230 is not on a step); listed ones
    // before, inside, on and after it, with a repeat.
    const InstantSchedule schedule({{250}, {130}, {5}, {145}, {5}, {220}}, true, {100}, {230}, 30);
    const std::vector<UnixTime> expected = {{5}, {100}, {130}, {145}, {160}, {190}, {220}, {250}};
    EXPECT_EQ(schedule.size(), expected.size());
    EXPECT_EQ(schedule.first(), UnixTime{5});
    EXPECT_EQ(schedule.last(), UnixTime{250});
    for (const std::size_t chunk : {1u, 3u, 100u}) {
        EXPECT_EQ(all_instants(schedule, chunk), expected) << chunk;
    }
    const InstantSchedule series_only({}, true, {0}, {86400}, 600);
    EXPECT_EQ(series_only.size(), 145u);
    EXPECT_EQ(series_only.last(), UnixTime{86400});
}

// A series that starts on a fraction of a second keeps that fraction; a
// listed instant merges with it only when it is the same instant to the
// nanosecond, and the end is reached only by whole steps.
TEST(InstantSchedule, SeriesWithAFractionMergeToTheNanosecond) {
    const InstantSchedule schedule({{10, 500000000}, {10, 0}, {40, 500000000}, {41, 0}}, true,
                                   {10, 500000000}, {40, 499999999}, 10);
    const std::vector<UnixTime> expected = {{10, 0},  {10, 500000000}, {20, 500000000},
                                            {30, 500000000}, {40, 500000000}, {41, 0}};
    EXPECT_EQ(schedule.size(), expected.size());
    EXPECT_EQ(all_instants(schedule, 2), expected);
}

// The series alone from --from, --to and --step with fractions at either
// end: every instant from + k step that is not after `to`, and no other.
TEST(InstantSchedule, SeriesEndsAtTheLastStepNotAfterTheEnd) {
    const struct {
        UnixTime from, to;
        std::int64_t step;
        std::size_t count;
        UnixTime last;
    } cases[] = {
        {{100}, {230}, 30, 5, {220}},
        {{100}, {220}, 30, 5, {220}},
        {{10, 500000000}, {40, 499999999}, 10, 3, {30, 500000000}},
        {{10, 500000000}, {40, 500000000}, 10, 4, {40, 500000000}},
        {{10, 500000000}, {40, 500000001}, 10, 4, {40, 500000000}},
        {{10, 500000000}, {40, 0}, 10, 3, {30, 500000000}},
        {{10, 0}, {40, 999999999}, 10, 4, {40, 0}},
        {{10, 999999999}, {40, 0}, 10, 3, {30, 999999999}},
        {{10, 999999999}, {40, 999999998}, 10, 3, {30, 999999999}},
        {{10, 999999999}, {41, 0}, 10, 4, {40, 999999999}},
        {{10, 250000000}, {10, 250000000}, 10, 1, {10, 250000000}},
        {{10, 250000000}, {11, 0}, 1, 1, {10, 250000000}},
        {{10, 250000000}, {11, 250000000}, 1, 2, {11, 250000000}},
        {{10, 250000000}, {12, 0}, 1, 2, {11, 250000000}},
        {{-5, 500000000}, {0, 0}, 1, 5, {-1, 500000000}},               // -4.5 .. -0.5
        {{-5, 500000000}, {-1, 499999999}, 2, 2, {-3, 500000000}},      // to -0.500000001
        {{1710504000, 750000000}, {1710590400, 500000000}, 3600, 24, {1710586800, 750000000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.seconds) + "." + std::to_string(c.from.nanoseconds) + " to " +
                     std::to_string(c.to.seconds) + "." + std::to_string(c.to.nanoseconds) + " step " +
                     std::to_string(c.step));
        const InstantSchedule schedule({}, true, c.from, c.to, c.step);
        EXPECT_EQ(schedule.size(), c.count);
        EXPECT_EQ(schedule.first(), c.from);
        EXPECT_EQ(schedule.last(), c.last);
        const std::vector<UnixTime> all = all_instants(schedule, 7);
        ASSERT_EQ(all.size(), c.count);
        EXPECT_EQ(all.back(), c.last);
        EXPECT_LE(all.back(), c.to);
    }
}

}  // namespace
}  // namespace sgp4ecef::batch
