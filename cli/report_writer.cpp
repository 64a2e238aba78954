#include "cli/report_writer.h"

#include <charconv>
#include <cstring>

namespace sgp4ecef {

namespace {

// Appends text at *cursor if it fits before last; false when it does not.
bool put_text(char*& cursor, char* last, std::string_view text) {
    if (static_cast<std::size_t>(last - cursor) < text.size()) {
        return false;
    }
    if (!text.empty()) {
        std::memcpy(cursor, text.data(), text.size());
    }
    cursor += text.size();
    return true;
}

bool put_char(char*& cursor, char* last, char c) {
    if (cursor == last) {
        return false;
    }
    *cursor++ = c;
    return true;
}

bool put_integer(char*& cursor, char* last, std::int64_t value) {
    const auto result = std::to_chars(cursor, last, value);
    if (result.ec != std::errc{}) {
        return false;
    }
    cursor = result.ptr;
    return true;
}

// The "%f" form: to_chars with fixed notation and an explicit precision is
// defined to give what printf gives in the C locale, negative zero included.
bool put_fixed6(char*& cursor, char* last, double value) {
    const auto result = std::to_chars(cursor, last, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc{}) {
        return false;
    }
    cursor = result.ptr;
    return true;
}

}  // namespace

std::size_t format_report_entry(char* buffer, std::size_t capacity, std::string_view catalog,
                                std::int64_t epoch_unix, std::int64_t instant,
                                const EarthFixedState& state, EntryForm form) {
    char* cursor = buffer;
    char* const last = buffer + capacity;
    const double numbers[6] = {state.x, state.y, state.z, state.vx, state.vy, state.vz};
    bool fits = put_text(cursor, last, catalog) && put_char(cursor, last, ',') &&
                put_integer(cursor, last, epoch_unix) && put_char(cursor, last, ',') &&
                put_integer(cursor, last, instant);
    for (const double number : numbers) {
        fits = fits && put_char(cursor, last, ',') && put_fixed6(cursor, last, number);
    }
    if (form == EntryForm::series) {
        fits = fits && put_char(cursor, last, ';');
    }
    return fits ? static_cast<std::size_t>(cursor - buffer) : 0;
}

ReportSink::ReportSink(std::FILE* stream) : stream_(stream) {}

ReportSink::~ReportSink() { flush(); }

void ReportSink::write_entry(std::string_view catalog, std::int64_t epoch_unix,
                             std::int64_t instant, const EarthFixedState& state, EntryForm form) {
    static_assert(BUFFER_SIZE >= REPORT_ENTRY_CAPACITY);
    if (BUFFER_SIZE - used_ < REPORT_ENTRY_CAPACITY) {
        write_out();
    }
    used_ += format_report_entry(buffer_ + used_, REPORT_ENTRY_CAPACITY,
                                 catalog.substr(0, REPORT_CATALOG_MAX_LENGTH), epoch_unix,
                                 instant, state, form);
}

void ReportSink::write_out() {
    if (used_ != 0) {
        std::fwrite(buffer_, 1, used_, stream_);
        used_ = 0;
    }
}

void ReportSink::flush() {
    write_out();
    std::fflush(stream_);
}

}  // namespace sgp4ecef
