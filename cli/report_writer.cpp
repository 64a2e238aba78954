#include "cli/report_writer.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "text/fixed_decimal.h"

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

// The "%f" form through to_chars: fixed notation with an explicit precision
// is defined to give what printf gives in the C locale, negative zero
// included. Any double, but slow.
bool put_fixed6_general(char*& cursor, char* last, double value) {
    const auto result = std::to_chars(cursor, last, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc{}) {
        return false;
    }
    cursor = result.ptr;
    return true;
}

// Magnitude below which put_fixed6 takes its integer path: value * 10^6 then
// fits in 64 bits with room to spare.
constexpr double kFixed6IntegerLimit = 1.0e12;

// Longest text of the integer path: sign, 13 digits, point, 6 digits.
constexpr std::size_t kFixed6IntegerMaxLength = 21;

// The "%f" form: the exact binary value rounded to six decimals, a halfway
// case to the even neighbour, as printf does in the default rounding mode.
// Below kFixed6IntegerLimit the project's fixed-decimal writer, which rounds
// exactly in integers on the double's own bits; anything else (and NaN or
// infinity) takes the general path, which gives the same text.
bool put_fixed6(char*& cursor, char* last, double value) {
    if (!(std::fabs(value) < kFixed6IntegerLimit) ||
        static_cast<std::size_t>(last - cursor) < kFixed6IntegerMaxLength) {
        return put_fixed6_general(cursor, last, value);
    }
    cursor = write_fixed(cursor, value, 6);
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
    static_assert(kBufferSize >= kReportEntryCapacity);
    if (kBufferSize - used_ < kReportEntryCapacity) {
        write_out();
    }
    used_ += format_report_entry(buffer_ + used_, kReportEntryCapacity,
                                 catalog.substr(0, kReportCatalogMaxLength), epoch_unix,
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
