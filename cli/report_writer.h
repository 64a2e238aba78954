#pragma once
// Report entries of the console program and the buffered sink that writes them.
//
// One entry, fields separated by "," with no spaces:
//   catalogue number (text as read), epoch (Unix s), instant (Unix s),
//   x, y, z (m), vx, vy, vz (m/s)
// The integers are signed decimal; the six numbers are in the form of C's
// "%f": fixed notation, six digits after the point, "-" on every negative
// value including those that round to zero and negative zero. A series entry
// ends with ";"; a single-instant entry has no terminator. No entry contains a
// line break. The text does not depend on the process locale.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "earth_fixed/earth_fixed_state.h"

namespace sgp4ecef {

enum class EntryForm {
    single_instant,  // ends after vz
    series,          // ends with ";"
};

// Longest catalogue text for which kReportEntryCapacity is enough, characters.
inline constexpr std::size_t kReportCatalogMaxLength = 64;

// Room that any entry fits into when its catalogue text is at most
// kReportCatalogMaxLength characters, bytes: two 20-character integers, six
// numbers of at most 1 + 309 + 1 + 6 characters ("%f" of the largest double),
// eight separators and the terminator.
inline constexpr std::size_t kReportEntryCapacity = 2048;

// Formats one entry into buffer[0 .. capacity).
//
// catalog     catalogue text, written unchanged
// epoch_unix  element epoch, s since 1970-01-01 00:00:00 UTC
// instant     evaluated instant, s since 1970-01-01 00:00:00 UTC
// state       position (m) and velocity (m/s); its success flag is not read
// returns the number of bytes written (no NUL is added), or 0 when the entry
// does not fit; the callers pass finite numbers only.
std::size_t format_report_entry(char* buffer, std::size_t capacity, std::string_view catalog,
                                std::int64_t epoch_unix, std::int64_t instant,
                                const EarthFixedState& state, EntryForm form);

// Collects entries in one large buffer and hands it to a stream only when it
// is full and on flush, so a long series costs few writes and no flush per
// entry. Write errors are not reported: the program has no channel for them.
class ReportSink {
public:
    explicit ReportSink(std::FILE* stream);
    ~ReportSink();
    ReportSink(const ReportSink&) = delete;
    ReportSink& operator=(const ReportSink&) = delete;

    // Appends one entry; catalog must be at most kReportCatalogMaxLength
    // characters (a longer one is cut to that length).
    void write_entry(std::string_view catalog, std::int64_t epoch_unix, std::int64_t instant,
                     const EarthFixedState& state, EntryForm form);

    // Writes what is buffered to the stream and flushes the stream.
    void flush();

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;  // bytes

    void write_out();

    std::FILE* stream_;
    std::size_t used_ = 0;  // bytes of buffer_ holding entries not yet written
    char buffer_[kBufferSize];
};

}  // namespace sgp4ecef
