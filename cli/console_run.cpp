// One console run: the checked command line, the element set read once, one
// evaluation per instant, one report entry per successful evaluation.

#include "cli/console_run.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "cli/report_writer.h"
#include "cli/run_request.h"
#include "earth_fixed/earth_fixed_state.h"
#include "propagation/propagator.h"

namespace sgp4ecef {

namespace {

// Writable copy of an element line for the reader, which repairs columns in
// place: the line's characters and the NUL.
constexpr std::size_t kLineBufferSize = kElementLineLength + 1;

void copy_line(const std::string& line, char (&buffer)[kLineBufferSize]) {
    // The request holds exactly 69 characters; the bound is kept anyway.
    const std::size_t length = line.size() < kLineBufferSize ? line.size() : kLineBufferSize - 1;
    std::memcpy(buffer, line.data(), length);
    buffer[length] = '\0';
}

// Catalogue text of the record, up to its NUL.
std::string_view catalog_text(const SatelliteRecord& record) {
    const char* const text = record.catalog_number;
    std::size_t length = 0;
    while (length < sizeof record.catalog_number && text[length] != '\0') {
        ++length;
    }
    return std::string_view(text, length);
}

}  // namespace

int run_console(int argc, const char* const* argv, std::FILE* out) {
    RunRequest request;
    if (!parse_run_request(argc, argv, request)) {
        return 0;
    }

    char line1[kLineBufferSize];
    char line2[kLineBufferSize];
    copy_line(request.line1, line1);
    copy_line(request.line2, line2);
    SatelliteRecord record;
    // The reader always succeeds; each evaluation decides on its own entry.
    read_elements(line1, line2, record);

    // Entries are collected and written in large blocks; the 64 KiB buffer
    // lives on the heap, off the stack, for this run only.
    const auto sink = std::make_unique<ReportSink>(out);
    const std::string_view catalog = catalog_text(record);
    if (request.step == 0) {
        const EarthFixedState state = earth_fixed_state_at(record, request.start_time);
        if (state.success) {
            sink->write_entry(catalog, record.epoch_unix, request.start_time, state,
                              EntryForm::single_instant);
        }
    } else {
        for (std::int32_t i = 0; i < request.count; ++i) {
            const std::int64_t instant = series_instant(request, i);
            const EarthFixedState state = earth_fixed_state_at(record, instant);
            if (state.success) {
                sink->write_entry(catalog, record.epoch_unix, instant, state, EntryForm::series);
            }
        }
    }
    sink->flush();
    return 0;
}

}  // namespace sgp4ecef
