// Fuzz target: the command line of sgp4ecef-batch and the instant, step and
// times-file readers.
//
// Input: the argument list, one argument a line (split at line feeds); the
// program name is put in front. The same bytes are also read as a times
// file, and each argument as an instant and as a step.
//
// Invariants: nothing throws; an accepted command line has instants inside
// the evaluable range, --from not after --to, a step of at least 1 s, at
// least one source of instants, 1 to 1024 threads, and --min-elevation only
// with --observer; a refusal or --help has text ending in a line feed; an
// instant read back from its own text is the same instant.

#include <cstdint>
#include <string>
#include <vector>

#include "text/instant_text.h"
#include "batch/options.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace sgp4ecef;
using namespace sgp4ecef::batch;

bool evaluable(const UnixTime& t) {
    return t.seconds >= kEarliestUnixTime && t.nanoseconds < 1000000000u &&
           (t.seconds < kLatestUnixTime || (t.seconds == kLatestUnixTime && t.nanoseconds == 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = sgp4ecef_fuzz::as_text(data, size);
    const std::vector<std::string> words = sgp4ecef_fuzz::split_lines(text);
    sgp4ecef_fuzz::ArgumentList arguments(words);
    arguments.pointers[0] = "sgp4ecef-batch";

    const CommandLine command_line = parse_command_line(arguments.argc(), arguments.argv(), 8);
    if (command_line.outcome == CommandLineOutcome::run) {
        const BatchOptions& o = command_line.options;
        for (const UnixTime& t : o.at) {
            FUZZ_CHECK(evaluable(t));
        }
        FUZZ_CHECK(!o.at.empty() || o.has_range || !o.times_file.empty());
        if (o.has_range) {
            FUZZ_CHECK(evaluable(o.from) && evaluable(o.to) && o.from <= o.to && o.step >= 1);
        }
        FUZZ_CHECK(o.threads >= 1 && o.threads <= 1024);
        FUZZ_CHECK(!o.has_min_elevation || o.has_observer);
        FUZZ_CHECK(!o.has_observer || (o.observer_lat_deg >= -90.0 && o.observer_lat_deg <= 90.0));
    } else {
        FUZZ_CHECK(!command_line.text.empty() && command_line.text.back() == '\n');
    }

    for (const std::string& word : words) {
        const ParsedSeconds instant = parse_instant(word);
        if (instant.ok) {
            FUZZ_CHECK(evaluable(UnixTime{instant.seconds, instant.nanoseconds}));
            // What is written reads back as the same instant, in both forms.
            const ParsedSeconds again =
                parse_instant(instant_text(instant.seconds, instant.nanoseconds));
            FUZZ_CHECK(again.ok && again.seconds == instant.seconds &&
                       again.nanoseconds == instant.nanoseconds);
            char unix_text[40] = "@";
            const std::size_t n =
                format_unix_seconds(instant.seconds, instant.nanoseconds, unix_text + 1);
            const ParsedSeconds unix_again = parse_instant(std::string_view(unix_text, n + 1));
            FUZZ_CHECK(unix_again.ok && unix_again.seconds == instant.seconds &&
                       unix_again.nanoseconds == instant.nanoseconds);
        } else {
            FUZZ_CHECK(!instant.error.empty());
        }
        const ParsedSeconds step = parse_step(word);
        FUZZ_CHECK(!step.ok || (step.seconds >= 1 && step.seconds <= 86400LL * 1000000));
    }

    std::vector<UnixTime> instants;
    std::string error;
    if (read_times_text(text, "times", instants, error)) {
        for (const UnixTime& t : instants) {
            FUZZ_CHECK(evaluable(t));
        }
    } else {
        FUZZ_CHECK(error.rfind("times:", 0) == 0);
    }
    return 0;
}
