#pragma once
// The validated command line of one console run.
//
// Options (each once, under either name):
//   -a / --aa   element line 1, exactly 69 characters        always needed
//   -b / --bb   element line 2, exactly 69 characters        always needed
//   -t / --tt   start instant, Unix seconds, decimal, > 0    always needed
//   -p / --pp   step in seconds, decimal, >= 1; selects a series
//   -c / --cc   number of instants, decimal, >= 1; needed with -p, ignored without

#include <cstdint>
#include <string>
#include <string_view>

namespace sgp4ecef {

struct RunRequest {
    std::string line1;            // first element line, 69 characters
    std::string line2;            // second element line, 69 characters
    std::int64_t start_time = 0;  // s since 1970-01-01 00:00:00 UTC, in 1 .. 2147483647
    std::int32_t step = 0;        // s between instants; 0 = one instant, else >= 1
    std::int32_t count = 0;       // instants in the series, >= 1; unused when step is 0
};

// Decimal text to a signed 32-bit integer, independent of the process locale:
// leading white space (space, \t, \n, \v, \f, \r) is skipped, one optional
// "+" or "-" is taken, then decimal digits up to the first other character.
// No digits gives 0; a value beyond the 32-bit range gives 2147483647 or
// -2147483648. "1700000000xyz" gives 1700000000, "abc" gives 0.
std::int32_t decimal_to_int32(std::string_view text);

// Reads and checks the command line.
//
// argc, argv  the process arguments; element 0 is the program name
// request     filled when the result is true; when false it may hold the
//             fields accepted so far and must not be used
// returns false on any parser error, a missing -a, -b or -t, a line that is
// not exactly 69 characters, a start instant <= 0, a step < 1, a step
// without -c, or a count < 1. Prints nothing in any case.
bool parse_run_request(int argc, const char* const* argv, RunRequest& request);

// Instant number index of a series, start_time + index * step, in 64-bit
// arithmetic so that a long series runs past 2147483647 without wrapping (s).
std::int64_t series_instant(const RunRequest& request, std::int32_t index);

}  // namespace sgp4ecef
