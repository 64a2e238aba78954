// Fuzz target: the option parser and the checks of a run request.
//
// Input: the argument list, one argument a line (split at line feeds); the
// program name is put in front.
//
// Invariants: parse_run_request returns normally (it lets no exception out);
// an accepted request has two lines of exactly 69 characters, a start instant
// in 1 .. 2147483647, and either no step, or a step and a count of at least 1;
// the series instants grow with the index without wrapping.

#include <cstdint>

#include "cli/run_request.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const sgp4ecef_fuzz::ArgumentList arguments(
        sgp4ecef_fuzz::split_lines(sgp4ecef_fuzz::as_text(data, size)));

    sgp4ecef::RunRequest request;
    if (!sgp4ecef::parse_run_request(arguments.argc(), arguments.argv(), request)) {
        return 0;
    }
    FUZZ_CHECK(request.line1.size() == 69 && request.line2.size() == 69);
    FUZZ_CHECK(request.start_time >= 1 && request.start_time <= INT32_MAX);
    FUZZ_CHECK(request.step >= 0);
    if (request.step != 0) {
        FUZZ_CHECK(request.count >= 1);
        const std::int64_t last = sgp4ecef::series_instant(request, request.count - 1);
        FUZZ_CHECK(last >= request.start_time);
        FUZZ_CHECK(last == request.start_time +
                               std::int64_t{request.count - 1} * std::int64_t{request.step});
    }
    return 0;
}
