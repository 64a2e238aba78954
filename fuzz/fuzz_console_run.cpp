// Fuzz target: the whole console run, with its report captured in memory.
//
// Input: the argument list, one argument a line (split at line feeds); the
// program name is put in front. Requests for more than kMaxInstants instants
// are skipped: they are valid, only slow in proportion to the count.
//
// Invariants: the run returns 0; a rejected command line writes nothing; every
// byte written belongs to a well-formed entry (catalogue text, epoch, instant,
// six numbers with six decimals, ";" closing each entry of a series, no
// line break), so no "nan" or "inf" can be printed; the instants are those of
// the request, in order, each at most once.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/console_run.h"
#include "cli/run_request.h"
#include "fuzz/fuzz_support.h"
#include "propagation/propagator.h"

namespace {

// Longest series a fuzzed run may ask for. A series that moves towards the
// epoch of a resonant deep-space set restarts the resonance integrator at
// every instant (tens of milliseconds each, far more under the sanitizers),
// so longer valid series are slow in proportion to their length, not hung.
constexpr std::int32_t kMaxInstants = 64;

// Reads the text of one whole number at cursor: optional "-", digits.
bool take_integer(std::string_view& rest, std::int64_t& value) {
    std::size_t n = 0;
    if (n < rest.size() && rest[n] == '-') {
        ++n;
    }
    const std::size_t digits_start = n;
    while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') {
        ++n;
    }
    if (n == digits_start || n - digits_start > 19) {
        return false;
    }
    value = sgp4ecef_fuzz::decimal_to_int64(rest.substr(0, n));
    rest.remove_prefix(n);
    return true;
}

// Reads one "%f" number: optional "-", digits, ".", exactly six digits.
bool take_fixed6(std::string_view& rest) {
    std::size_t n = 0;
    if (n < rest.size() && rest[n] == '-') {
        ++n;
    }
    const std::size_t digits_start = n;
    while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') {
        ++n;
    }
    if (n == digits_start || n >= rest.size() || rest[n] != '.') {
        return false;
    }
    ++n;
    for (int i = 0; i < 6; ++i, ++n) {
        if (n >= rest.size() || rest[n] < '0' || rest[n] > '9') {
            return false;
        }
    }
    rest.remove_prefix(n);
    return true;
}

bool take_char(std::string_view& rest, char c) {
    if (rest.empty() || rest.front() != c) {
        return false;
    }
    rest.remove_prefix(1);
    return true;
}

// The catalogue text and epoch that the run will print, from a reader pass
// of its own over copies of the lines.
void expected_identity(const sgp4ecef::RunRequest& request, std::string& catalog,
                       std::int64_t& epoch) {
    char line1[70];
    char line2[70];
    std::memcpy(line1, request.line1.data(), 69);
    std::memcpy(line2, request.line2.data(), 69);
    line1[69] = '\0';
    line2[69] = '\0';
    sgp4ecef::SatelliteRecord record;
    sgp4ecef::read_elements(line1, line2, record);
    catalog.assign(record.catalog_number, strnlen(record.catalog_number, sizeof record.catalog_number));
    epoch = record.epoch_unix;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const sgp4ecef_fuzz::ArgumentList arguments(
        sgp4ecef_fuzz::split_lines(sgp4ecef_fuzz::as_text(data, size)));

    sgp4ecef::RunRequest request;
    const bool accepted = sgp4ecef::parse_run_request(arguments.argc(), arguments.argv(), request);
    if (accepted && request.step != 0 && request.count > kMaxInstants) {
        return 0;
    }

    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&text, &length);
    FUZZ_CHECK(out != nullptr);
    const int status = sgp4ecef::run_console(arguments.argc(), arguments.argv(), out);
    std::fclose(out);
    const std::string report(text, length);
    std::free(text);

    FUZZ_CHECK(status == 0);
    if (!accepted) {
        FUZZ_CHECK(report.empty());
        return 0;
    }

    std::string catalog;
    std::int64_t epoch = 0;
    expected_identity(request, catalog, epoch);
    const bool series = request.step != 0;
    const std::int32_t instants = series ? request.count : 1;

    std::string_view rest = report;
    std::int32_t next_index = 0;  // the next instant an entry may show
    while (!rest.empty()) {
        FUZZ_CHECK(rest.substr(0, catalog.size()) == catalog);
        rest.remove_prefix(catalog.size());
        std::int64_t printed_epoch = 0;
        std::int64_t instant = 0;
        FUZZ_CHECK(take_char(rest, ',') && take_integer(rest, printed_epoch));
        FUZZ_CHECK(printed_epoch == epoch);
        FUZZ_CHECK(take_char(rest, ',') && take_integer(rest, instant));
        for (int field = 0; field < 6; ++field) {
            FUZZ_CHECK(take_char(rest, ',') && take_fixed6(rest));
        }
        if (series) {
            FUZZ_CHECK(take_char(rest, ';'));
        }
        // The instant is one of the request's, later than the last printed.
        while (next_index < instants && sgp4ecef::series_instant(request, next_index) != instant) {
            ++next_index;
        }
        FUZZ_CHECK(next_index < instants);
        ++next_index;
        if (!series) {
            FUZZ_CHECK(rest.empty());
        }
    }
    return 0;
}
