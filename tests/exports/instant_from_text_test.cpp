// sgp4ecef_instant_from_text: the forms of sgp4ecef-batch's instants with
// their Unix seconds (dates counted independently of the code: days since
// 1970 times 86 400), the refusals with the command line's words, the reason
// cut to the caller's room, text read only up to the given length, and bad
// arguments refused without writing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "sgp4ecef.h"

namespace {

struct ReadCase {
    const char* text;
    std::int64_t seconds;
    std::int32_t nanoseconds;
};

const ReadCase kReadCases[] = {
    {"2024-03-15T12:00:00Z", 1710504000, 0},   // 19797 days after 1970-01-01, plus 12 h
    {"2024-03-15T12:00:00", 1710504000, 0},
    {"2024-03-15T12:00Z", 1710504000, 0},
    {"2024-03-15T12:00", 1710504000, 0},
    {"2024-03-15 12:00", 1710504000, 0},       // a blank for the T
    {"2024-03-15", 1710460800, 0},             // a date alone: its midnight
    {"2024-03-15T12:00:00.25Z", 1710504000, 250000000},
    {"2024-03-15T12:00:00,5", 1710504000, 500000000},  // ISO 8601's decimal comma
    {"2024-03-15T12:00:00.123456789Z", 1710504000, 123456789},
    {"@1710504000", 1710504000, 0},
    {"@1710504000.25", 1710504000, 250000000},
    {"@-1.25", -2, 750000000},                 // the fraction counts forward from the second before
    {"1969-12-31T12:00:00Z", -43200, 0},       // the first instant that can be evaluated
    {"3001-01-01T20:59:59Z", 32535291599, 0},  // the last
};

struct RefusalCase {
    const char* text;
    const char* reason;  // the whole reason, as sgp4ecef-batch words it
};

const RefusalCase kRefusalCases[] = {
    {"", "empty instant; expected e.g. 2026-12-14T12:00:00Z or @1700000000"},
    {"2024-13-01T00:00Z", "month 13 is not 1 to 12"},
    {"2024-02-30T00:00Z", "day 30 is not in the month"},
    {"2024-03-15T24:00Z", "hour 24 is not 0 to 23"},
    {"2016-12-31T23:59:60Z", "second 60 is not 0 to 59 (Unix time has no leap seconds)"},
    {"2024-03-15T12:00+01:00", "only UTC is accepted: write the time in UTC, with Z or nothing after it"},
    {"2024-03-15T12:00.5", "a fraction of a second needs the seconds: THH:MM:SS.sss"},
    {"15.03.2024", "expected an ISO 8601 UTC time such as 2026-12-14T12:00:00Z, or @ and Unix seconds"},
};

struct Read {
    std::int32_t returned;
    std::int64_t seconds = -7;
    std::int32_t nanoseconds = -7;
    std::string reason;
};

Read read(const std::string& text, std::int32_t capacity = 256) {
    Read result{};
    result.seconds = -7;
    result.nanoseconds = -7;
    char reason[256];
    std::memset(reason, 'x', sizeof reason);
    result.returned = sgp4ecef_instant_from_text(text.data(), static_cast<std::int32_t>(text.size()),
                                                 &result.seconds, &result.nanoseconds, reason, capacity);
    if (capacity > 0) {
        result.reason = reason;
    }
    return result;
}

TEST(InstantFromText, ReadsEveryFormOfTheCommandLine) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.text);
        const Read r = read(c.text);
        EXPECT_EQ(r.returned, SGP4ECEF_SUCCESS);
        EXPECT_EQ(r.seconds, c.seconds);
        EXPECT_EQ(r.nanoseconds, c.nanoseconds);
        EXPECT_EQ(r.reason, "");
    }
}

TEST(InstantFromText, RefusesWithTheCommandLinesReasonAndWritesNoInstant) {
    for (const RefusalCase& c : kRefusalCases) {
        SCOPED_TRACE(c.text);
        const Read r = read(c.text);
        EXPECT_EQ(r.returned, SGP4ECEF_REFUSED);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(r.seconds, -7);
        EXPECT_EQ(r.nanoseconds, -7);
    }
    const Read late = read("3001-01-01T21:00:00Z");
    EXPECT_EQ(late.returned, SGP4ECEF_REFUSED);
    EXPECT_NE(late.reason.find("1969-12-31T12:00:00Z .. 3001-01-01T20:59:59Z"), std::string::npos)
        << late.reason;
}

TEST(InstantFromText, CutsTheReasonToTheRoomGiven) {
    EXPECT_EQ(read("2024-13-01", 6).reason, "month");  // five characters and the NUL
    EXPECT_EQ(read("2024-13-01", 1).reason, "");
    EXPECT_EQ(read("2024-13-01", 0).returned, SGP4ECEF_REFUSED);  // no room: nothing written
}

TEST(InstantFromText, ReadsOnlyTheGivenLength) {
    const char text[] = "2024-03-15T12:00:00Zgarbage";
    std::int64_t seconds = 0;
    std::int32_t nanoseconds = 0;
    EXPECT_EQ(sgp4ecef_instant_from_text(text, 20, &seconds, &nanoseconds, nullptr, 0), SGP4ECEF_SUCCESS);
    EXPECT_EQ(seconds, 1710504000);
    const char with_nul[] = {'@', '1', '\0', '2'};  // a NUL inside the text is a character like any other
    EXPECT_EQ(sgp4ecef_instant_from_text(with_nul, 4, &seconds, &nanoseconds, nullptr, 0), SGP4ECEF_REFUSED);
}

TEST(InstantFromText, RefusesBadArgumentsWithoutWriting) {
    std::int64_t seconds = -7;
    std::int32_t nanoseconds = -7;
    char reason[8] = "keep";
    EXPECT_EQ(sgp4ecef_instant_from_text(nullptr, 3, &seconds, &nanoseconds, reason, 8), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_instant_from_text("@1", -1, &seconds, &nanoseconds, reason, 8), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_instant_from_text("@1", 2, nullptr, &nanoseconds, reason, 8), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_instant_from_text("@1", 2, &seconds, nullptr, reason, 8), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_instant_from_text("@1", 2, &seconds, &nanoseconds, nullptr, 8), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_instant_from_text("@1", 2, &seconds, &nanoseconds, reason, -1), SGP4ECEF_REFUSED);
    EXPECT_EQ(seconds, -7);
    EXPECT_EQ(nanoseconds, -7);
    EXPECT_STREQ(reason, "keep");
    // No text at all is an empty instant: refused with its reason.
    EXPECT_EQ(sgp4ecef_instant_from_text(nullptr, 0, &seconds, &nanoseconds, reason, 8), SGP4ECEF_REFUSED);
    EXPECT_STREQ(reason, "empty i");
}

}  // namespace
