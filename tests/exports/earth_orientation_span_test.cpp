// sgp4ecef_earth_orientation_span: the first and last day of the data and
// the last day that is no prediction, from files written in the IERS
// layouts; the refusals.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sgp4ecef.h"

#if SGP4ECEF_TEST_FRAME_EXPORTS
#include "tests/frames/eop_fixtures.h"

namespace {

namespace fixtures = sgp4ecef::frames::fixtures;

// One row of the finals table: the flag string gives the days, and last_measured is the expected
// last day that is no prediction.
struct SpanCase {
    const char* name;
    const char* flags;  // one day of finals2000A each, from MJD 60379: I measured, P predicted
    std::int32_t last_measured;
};

// Writes one finals line per flag character. Day k is March 10 + k, MJD 60379 + k, and the same
// flag is passed in both of FinalsDay's flag fields. The loop stops at the string's NUL.
std::string finals_text(const char* flags) {
    std::string text;
    for (int day = 0; flags[day] != '\0'; ++day) {
        fixtures::FinalsDay d{24, 3, 10 + day, 60379 + day, flags[day], 0.1, 0.3, flags[day],
                              -0.01};
        text += fixtures::finals_line(d);
    }
    return text;
}

struct Span {
    // -1 marks an output the span call did not write.
    std::int32_t first = -1, last = -1, last_measured = -1;
};

// Reads the text into a handle, takes its span, and frees the handle on every path. A failed read
// reports the library's error text.
Span span_of(const std::string& text) {
    char error[200];
    sgp4ecef_earth_orientation* data = sgp4ecef_earth_orientation_read(
        text.data(), static_cast<std::int64_t>(text.size()), error, sizeof error);
    EXPECT_NE(data, nullptr) << error;
    Span span;
    EXPECT_EQ(sgp4ecef_earth_orientation_span(data, &span.first, &span.last,
                                              &span.last_measured), 0);
    sgp4ecef_earth_orientation_free(data);
    return span;
}

TEST(EarthOrientationSpan, FinalsDaysMeasuredThenPredicted) {
    // For "IIIIIPPP", the eight days run from 60379 to 60386 and the five measured ones end at
    // 60379 + 4 = 60383. All predicted gives 60378, the day before the first.
    const SpanCase cases[] = {
        {"measured then predicted", "IIIIIPPP", 60383},
        {"all measured", "IIIIIIII", 60386},
        {"all predicted: the day before the first", "PPPPPPPP", 60378},
    };
    for (const SpanCase& c : cases) {
        const Span span = span_of(finals_text(c.flags));
        EXPECT_EQ(span.first, 60379) << c.name;
        EXPECT_EQ(span.last, 60386) << c.name;
        EXPECT_EQ(span.last_measured, c.last_measured) << c.name;
    }
}

// Three C04 days, 60382 to 60384, all counted as measured, so last_measured equals last.
TEST(EarthOrientationSpan, AC04SeriesIsMeasuredToItsLastDay) {
    std::string text = fixtures::kC04Header;
    for (int day = 0; day < 3; ++day) {
        text += fixtures::c04_line(2024, 3, 13 + day, 60382 + day, 0.02, 0.3, -0.01);
    }
    const Span span = span_of(text);
    EXPECT_EQ(span.first, 60382);
    EXPECT_EQ(span.last, 60384);
    EXPECT_EQ(span.last_measured, 60384);
}

TEST(EarthOrientationSpan, NullArgumentsAreRefusedWritingNothing) {
    const std::string text = finals_text("IIP");
    sgp4ecef_earth_orientation* data = sgp4ecef_earth_orientation_read(
        text.data(), static_cast<std::int64_t>(text.size()), nullptr, 0);
    ASSERT_NE(data, nullptr);
    std::int32_t a = 7, b = 7, c = 7;
    EXPECT_EQ(sgp4ecef_earth_orientation_span(nullptr, &a, &b, &c), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_earth_orientation_span(data, nullptr, &b, &c), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_earth_orientation_span(data, &a, nullptr, &c), SGP4ECEF_REFUSED);
    EXPECT_EQ(sgp4ecef_earth_orientation_span(data, &a, &b, nullptr), SGP4ECEF_REFUSED);
    // Each output began at 7, and 7 * 3 = 21 shows that no refused call wrote any of them.
    EXPECT_EQ(a + b + c, 21);
    sgp4ecef_earth_orientation_free(data);
}

}  // namespace
#endif
