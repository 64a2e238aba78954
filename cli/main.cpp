// Console program: Earth-fixed position and velocity of one satellite at one
// instant or at an evenly spaced series of instants.
//
//   sgp4ecef -a LINE1 -b LINE2 -t START [-p STEP -c COUNT]
//
// Writes one report entry per successful evaluation to standard output and
// nothing else; a rejected command line prints nothing. The exit status is
// always 0.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/report_writer.h"
#include "cli/run_request.h"
#include "earth_fixed/earth_fixed_state.h"
#include "propagation/propagator.h"

namespace {

// Writable copy of an element line for the reader, which repairs columns in
// place: 69 characters and the NUL.
constexpr std::size_t LINE_BUFFER_SIZE = 70;

void copy_line(const std::string& line, char (&buffer)[LINE_BUFFER_SIZE]) {
    // The request holds exactly 69 characters; the bound is kept anyway.
    const std::size_t length = line.size() < LINE_BUFFER_SIZE ? line.size() : LINE_BUFFER_SIZE - 1;
    std::memcpy(buffer, line.data(), length);
    buffer[length] = '\0';
}

// Catalogue text of the record, up to its NUL.
std::string_view catalog_text(const sgp4ecef::SatelliteRecord& record) {
    const char* const text = record.catalog_number;
    std::size_t length = 0;
    while (length < sizeof record.catalog_number && text[length] != '\0') {
        ++length;
    }
    return std::string_view(text, length);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Entries carry no line breaks, but no byte may be translated either.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    sgp4ecef::RunRequest request;
    if (!sgp4ecef::parse_run_request(argc, argv, request)) {
        return 0;
    }

    char line1[LINE_BUFFER_SIZE];
    char line2[LINE_BUFFER_SIZE];
    copy_line(request.line1, line1);
    copy_line(request.line2, line2);
    sgp4ecef::SatelliteRecord record;
    // The reader always succeeds; each evaluation decides on its own entry.
    sgp4ecef::read_elements(line1, line2, record);

    // Entries are collected and written in large blocks; static storage keeps
    // the 64 KiB buffer off the stack.
    static sgp4ecef::ReportSink sink(stdout);
    const std::string_view catalog = catalog_text(record);
    if (request.step == 0) {
        const sgp4ecef::EarthFixedState state =
            sgp4ecef::earth_fixed_state_at(record, request.start_time);
        if (state.success) {
            sink.write_entry(catalog, record.epoch_unix, request.start_time, state,
                             sgp4ecef::EntryForm::single_instant);
        }
    } else {
        for (std::int32_t i = 0; i < request.count; ++i) {
            const std::int64_t instant = sgp4ecef::series_instant(request, i);
            const sgp4ecef::EarthFixedState state = sgp4ecef::earth_fixed_state_at(record, instant);
            if (state.success) {
                sink.write_entry(catalog, record.epoch_unix, instant, state,
                                 sgp4ecef::EntryForm::series);
            }
        }
    }
    sink.flush();
    return 0;
}
