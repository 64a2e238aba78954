// The progress bar's estimate of the time left, as the user reads it.

#include <gtest/gtest.h>

#include "batch/progress.h"

namespace sgp4ecef::batch::testing {
namespace {

struct TimeLeftCase {
    double seconds;
    const char* text;
};

const TimeLeftCase kTimeLeftCases[] = {
    {0.0, "0 s"},
    {59.4, "59 s"},          // rounded to the second
    {59.5, "1 min 00 s"},    // rounds up into the next unit
    {185.0, "3 min 05 s"},
    {3599.0, "59 min 59 s"},
    {3600.0, "1 h 00 min"},
    {7620.0, "2 h 07 min"},
    {86399.0, "23 h 59 min"},
    {273600.0, "3 d 04 h"},
    {3.0e9, "34722 d 05 h"},  // a span of centuries at one second still reads
};

TEST(BatchProgress, WritesTheTimeLeftInItsTwoLargestUnits) {
    for (const TimeLeftCase& c : kTimeLeftCases) {
        EXPECT_EQ(time_left_text(c.seconds), c.text) << c.seconds;
    }
}

}  // namespace
}  // namespace sgp4ecef::batch::testing
