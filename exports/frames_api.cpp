// The exported functions of frames: Earth orientation data read from an IERS
// file's text, and states of mean elements in any frame.

#ifndef SGP4ECEF_BUILDING
#define SGP4ECEF_BUILDING 1
#endif
#include "sgp4ecef.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "exports/mean_elements_copy.h"
#include "exports/slot_blocks.h"
#include "frames/earth_orientation_reader.h"
#include "frames/frame_state.h"

// The opaque type of the header: a table of Earth orientation data.
struct sgp4ecef_earth_orientation {
    // The handle owns the whole table; sgp4ecef_earth_orientation_free releases it.
    sgp4ecef::frames::EarthOrientationTable table;
};

namespace {

// Writes at most capacity - 1 characters and then a NUL. For example, "12: bad" with capacity 4
// becomes "12:". A NULL buffer or a capacity of 0 or less writes nothing.
void put_error(const std::string& text, char* error, std::int32_t capacity) {
    if (error == nullptr || capacity <= 0) return;
    const std::size_t n = text.copy(error, static_cast<std::size_t>(capacity) - 1);
    error[n] = '\0';
}

}  // namespace

extern "C" {

// Returns NULL with a reason in error when text is NULL, the length is negative, allocation fails
// or the reader fails. The reader's failure is written as its line, a colon and its message, and
// the half-filled handle is deleted.
SGP4ECEF_API sgp4ecef_earth_orientation* SGP4ECEF_CALL sgp4ecef_earth_orientation_read(
    const char* text, std::int64_t length, char* error, std::int32_t error_capacity) {
    if (text == nullptr || length < 0) {
        put_error("no text", error, error_capacity);
        return nullptr;
    }
    auto* data = new (std::nothrow) sgp4ecef_earth_orientation;
    if (data == nullptr) {
        put_error("out of memory", error, error_capacity);
        return nullptr;
    }
    sgp4ecef::frames::EarthOrientationReadError failure;
    if (!sgp4ecef::frames::read_earth_orientation(
            std::string_view(text, static_cast<std::size_t>(length)), data->table, failure)) {
        put_error(std::to_string(failure.line) + ": " + failure.message, error, error_capacity);
        delete data;
        return nullptr;
    }
    // On success the error buffer is set to an empty text, so it holds no reason from an earlier
    // call.
    put_error("", error, error_capacity);
    return data;
}

SGP4ECEF_API void SGP4ECEF_CALL sgp4ecef_earth_orientation_free(sgp4ecef_earth_orientation* data) {
    delete data;
}

// An empty table is refused as well, because it has no span to report.
SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_earth_orientation_span(
    const sgp4ecef_earth_orientation* data, std::int32_t* first_mjd, std::int32_t* last_mjd,
    std::int32_t* last_measured_mjd) {
    if (data == nullptr || first_mjd == nullptr || last_mjd == nullptr || last_measured_mjd == nullptr ||
        data->table.empty()) {
        return SGP4ECEF_REFUSED;
    }
    const sgp4ecef::frames::EarthOrientationSpan span = data->table.span();
    *first_mjd = span.first_mjd;
    *last_mjd = span.last_mjd;
    *last_measured_mjd = span.last_measured_mjd;
    return 0;
}

// The frame value must name a known frame. Earth orientation data is required only for frames that
// need it. The record is initialised once, and the instants are then evaluated a block at a time,
// in index order.
SGP4ECEF_API std::int32_t SGP4ECEF_CALL sgp4ecef_elements_states_in_frame(
    const sgp4ecef_mean_elements* elements, const std::int64_t* seconds, const double* fractions,
    std::int32_t count, std::int32_t frame_value, const sgp4ecef_earth_orientation* data,
    std::int32_t accept_predicted, double* output, std::int32_t* status) {
    namespace frames = sgp4ecef::frames;
    const std::optional<frames::Frame> frame = frames::frame_from_value(frame_value);
    if (elements == nullptr || count < 0 || !frame ||
        (frames::needs_earth_orientation(*frame) && data == nullptr) ||
        (count > 0 && (seconds == nullptr || output == nullptr || status == nullptr))) {
        return SGP4ECEF_REFUSED;
    }
    sgp4ecef::MeanElements e;
    sgp4ecef::copy_mean_elements(*elements, e);
    sgp4ecef::SatelliteRecord record;
    sgp4ecef::initialise_from_mean_elements(e, record);
    frames::EarthOrientationInput input;
    // Frames that need no Earth orientation data get a NULL table.
    input.table = data == nullptr ? nullptr : &data->table;
    input.options.accept_predicted = accept_predicted != 0;

    return sgp4ecef::write_slots_in_blocks(
        static_cast<std::size_t>(count),
        [&](std::size_t first, std::size_t n, sgp4ecef::EarthFixedState* states,
            sgp4ecef::EvaluationStatus* reasons) {
            sgp4ecef::Instant instants[sgp4ecef::kSlotBlock];
            sgp4ecef::instants_of_block(seconds, fractions, first, n, instants);
            frames::states_in_frame(record, instants, n, *frame, input, nullptr, nullptr,
                                    states, reasons);
        },
        output, status);
}

}  // extern "C"
