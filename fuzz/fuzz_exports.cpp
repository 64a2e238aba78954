// Fuzz target: the exported functions with whatever a host might pass.
//
// Input, as text:
//   line 1: words: "period" or "times" first (anything else means period),
//           then numbers: period  START STEP COUNT
//                         times   COUNT TIME TIME ...
//           and any of the words null-line1, null-line2, null-output,
//           null-times, null-status in between; STEP and COUNT keep the low
//           32 bits of the number written, so every 32-bit value can be given
//   line 2: element line 1, of any length (0 to hundreds of bytes)
//   line 3: element line 2, of any length
// Each element line lies in a heap buffer of exactly its length and the NUL,
// and the output array has exactly COUNT slots (at most kMaxSlots; a larger
// COUNT is lowered to it, since the array must have room for COUNT slots),
// so any read or write past them is a fault the address sanitizer reports.
// Missing times continue the last one given by one minute each.
//
// Invariants: a NULL line, a line shorter than 69 characters, or a NULL array
// with COUNT above 0 leaves every buffer as it was; a COUNT of 0 or less
// leaves the output array as it was; otherwise each slot is either untouched
// or holds six finite numbers, and no byte after column 69 of a line changes.
//
// The same instants then go through sgp4ecef_states_at on the lines as given
// (exactly sized heap buffers again; null-status stands for a NULL status
// array): it refuses exactly what the batch functions refuse, and a negative
// COUNT too, writing nothing; otherwise it leaves the lines as they were,
// every status is a code of the header, a slot is six NaN when its status is
// not success and otherwise six finite numbers, bit for bit those the batch
// function wrote when the lines end at column 69 (the batch functions' scans
// may read on past it), and it returns the number of successes. Finally the
// element-set check reads the lines: its count does not depend on the room
// given, and each finding written names a code, a line and a column that
// exist, with a one-line message of 1 to 127 characters.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "exports/period_instant.h"
#include "fuzz/fuzz_support.h"
#include "sgp4ecef.h"

namespace {

// Slots of the largest output array a fuzzed call gets: enough to cover
// series, small enough that a deep-space set evaluated far from its epoch at
// every slot still finishes inside the fuzzing time-out. Such an evaluation
// takes about half a second in a release build and several seconds under the
// sanitizers, and listed times of alternating sign restart the resonance
// integrator at every slot.
constexpr std::int32_t kMaxSlots = 4;

constexpr double kMarker = -1.0e300;  // never written by an evaluation

struct Call {
    bool by_times = false;
    bool null_line1 = false;
    bool null_line2 = false;
    bool null_output = false;
    bool null_times = false;
    bool null_status = false;
    std::vector<std::int64_t> numbers;
};

Call decode_call(std::string_view header) {
    Call call;
    std::size_t begin = 0;
    bool first = true;
    while (begin < header.size()) {
        std::size_t end = header.find(' ', begin);
        if (end == std::string_view::npos) {
            end = header.size();
        }
        const std::string_view word = header.substr(begin, end - begin);
        begin = end + 1;
        if (word.empty()) {
            continue;
        }
        if (first && word == "times") {
            call.by_times = true;
        } else if (word == "null-line1") {
            call.null_line1 = true;
        } else if (word == "null-line2") {
            call.null_line2 = true;
        } else if (word == "null-output") {
            call.null_output = true;
        } else if (word == "null-times") {
            call.null_times = true;
        } else if (word == "null-status") {
            call.null_status = true;
        } else if (word != "period") {
            call.numbers.push_back(sgp4ecef_fuzz::decimal_to_int64(word));
        }
        first = false;
    }
    return call;
}

std::int64_t number(const Call& call, std::size_t index) {
    return index < call.numbers.size() ? call.numbers[index] : 0;
}

std::vector<char> line_buffer(const std::string& text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return buffer;
}

// The functions' test for a usable line: 69 characters before any NUL.
bool holds_full_line(const std::vector<char>& buffer) {
    return std::memchr(buffer.data(), '\0', 69 < buffer.size() ? 69 : buffer.size()) == nullptr &&
           buffer.size() > 69;
}

constexpr std::int32_t kStatusMarker = -77;

bool is_status_code(std::int32_t code) {
    switch (code) {
        case SGP4ECEF_SUCCESS:
        case SGP4ECEF_MEAN_ECCENTRICITY_OUT_OF_RANGE:
        case SGP4ECEF_MEAN_MOTION_NOT_POSITIVE:
        case SGP4ECEF_PERTURBED_ECCENTRICITY_OUT_OF_RANGE:
        case SGP4ECEF_SEMI_LATUS_RECTUM_NEGATIVE:
        case SGP4ECEF_DECAYED:
        case SGP4ECEF_INSTANT_OUTSIDE_CALENDAR:
        case SGP4ECEF_TOO_FAR_FROM_EPOCH:
        case SGP4ECEF_NOT_FINITE:
            return true;
        default:
            return false;
    }
}

// sgp4ecef_states_at on the lines as given, at the instants of the batch
// call whose slots are `batch_output` (refused by the batch function when
// `batch_refused`).
void check_states_at(const Call& call, const std::vector<char>& line1,
                     const std::vector<char>& line2, const std::vector<std::int64_t>& times,
                     std::int32_t count, const std::vector<double>& batch_output,
                     bool batch_refused) {
    const std::vector<char> line1_copy = line1;
    const std::vector<char> line2_copy = line2;
    std::vector<double> output(times.size() * 6, kMarker);
    std::vector<std::int32_t> status(times.size(), kStatusMarker);
    const std::int32_t result = sgp4ecef_states_at(
        call.null_line1 ? nullptr : line1_copy.data(), call.null_line2 ? nullptr : line2_copy.data(),
        call.null_times ? nullptr : times.data(), count, call.null_output ? nullptr : output.data(),
        call.null_status ? nullptr : status.data());
    FUZZ_CHECK(line1_copy == line1 && line2_copy == line2);

    const bool refused = batch_refused || count < 0 || (count > 0 && call.null_status) ||
                         (count > 0 && call.null_times);
    if (refused) {
        FUZZ_CHECK(result == SGP4ECEF_REFUSED);
        FUZZ_CHECK(std::all_of(output.begin(), output.end(), [](double d) { return d == kMarker; }));
        FUZZ_CHECK(std::all_of(status.begin(), status.end(),
                               [](std::int32_t c) { return c == kStatusMarker; }));
        return;
    }
    FUZZ_CHECK(result >= 0 && result <= count);
    // The batch functions read the lines up to their NUL, and a scan that
    // skips blanks can reach past column 69; sgp4ecef_states_at reads 69
    // characters. Their states agree when the lines end at column 69.
    const bool same_text = std::strlen(line1.data()) == 69 && std::strlen(line2.data()) == 69;
    std::int32_t successes = 0;
    for (std::size_t slot = 0; slot < times.size(); ++slot) {
        FUZZ_CHECK(is_status_code(status[slot]));
        const double* const numbers = output.data() + 6 * slot;
        const double* const batch = batch_output.data() + 6 * slot;
        for (int j = 0; j < 6; ++j) {
            if (status[slot] == SGP4ECEF_SUCCESS) {
                FUZZ_CHECK(std::isfinite(numbers[j]));
                FUZZ_CHECK(!same_text || std::memcmp(&numbers[j], &batch[j], sizeof(double)) == 0);
            } else {
                FUZZ_CHECK(std::isnan(numbers[j]));
                FUZZ_CHECK(!same_text || batch[j] == kMarker);
            }
        }
        successes += status[slot] == SGP4ECEF_SUCCESS ? 1 : 0;
    }
    FUZZ_CHECK(result == successes);
}

// The element-set check on the lines as given.
void check_element_check(const Call& call, const std::vector<char>& line1,
                         const std::vector<char>& line2) {
    constexpr std::int32_t kRoom = 4;
    const char* const line1_pointer = call.null_line1 ? nullptr : line1.data();
    const char* const line2_pointer = call.null_line2 ? nullptr : line2.data();
    const std::int32_t counted = sgp4ecef_check_elements(line1_pointer, line2_pointer, nullptr, 0);
    if (call.null_line1 || call.null_line2) {
        FUZZ_CHECK(counted == SGP4ECEF_REFUSED);
        return;
    }
    FUZZ_CHECK(counted >= 0);
    sgp4ecef_check_finding findings[kRoom + 1];
    std::memset(findings, 0x5A, sizeof findings);
    FUZZ_CHECK(sgp4ecef_check_elements(line1_pointer, line2_pointer, findings, kRoom) == counted);
    const std::int32_t written = counted < kRoom ? counted : kRoom;
    for (std::int32_t i = 0; i < written; ++i) {
        const sgp4ecef_check_finding& f = findings[i];
        const std::size_t length = std::strlen(line1.data());
        FUZZ_CHECK(f.code >= SGP4ECEF_CHECK_LINE_TOO_SHORT && f.code <= SGP4ECEF_CHECK_BAD_FIELD);
        FUZZ_CHECK(f.line == 1 || f.line == 2);
        const std::size_t line_length = f.line == 1 ? length : std::strlen(line2.data());
        FUZZ_CHECK(f.column >= 0 && static_cast<std::size_t>(f.column) <= line_length);
        const void* const end = std::memchr(f.message, '\0', sizeof f.message);
        FUZZ_CHECK(end != nullptr);
        const std::size_t message_length = std::strlen(f.message);
        FUZZ_CHECK(message_length >= 1 && message_length <= 127);
        FUZZ_CHECK(std::strpbrk(f.message, "\r\n") == nullptr);
        if (i > 0) {
            // Line and column order, at most one finding a column.
            const sgp4ecef_check_finding& before = findings[i - 1];
            FUZZ_CHECK(before.line < f.line || (before.line == f.line && before.column < f.column));
        }
    }
    // Nothing past the findings written.
    sgp4ecef_check_finding marker;
    std::memset(&marker, 0x5A, sizeof marker);
    for (std::int32_t i = written; i <= kRoom; ++i) {
        FUZZ_CHECK(std::memcmp(&findings[i], &marker, sizeof marker) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts =
        sgp4ecef_fuzz::split_lines(sgp4ecef_fuzz::as_text(data, size));
    const Call call = decode_call(parts[0]);
    std::vector<char> line1 = line_buffer(parts.size() > 1 ? parts[1] : std::string());
    std::vector<char> line2 = line_buffer(parts.size() > 2 ? parts[2] : std::string());
    const std::vector<char> line1_before = line1;
    const std::vector<char> line2_before = line2;

    const std::int32_t requested =
        sgp4ecef_fuzz::low_32_bits(number(call, call.by_times ? 0 : 2));
    const std::int32_t count = requested > kMaxSlots ? kMaxSlots : requested;
    const std::size_t slots = count > 0 ? static_cast<std::size_t>(count) : 0;
    std::vector<double> output(slots * 6, kMarker);
    // An empty array still gets a distinct pointer from a NULL one.
    double* const output_pointer = call.null_output ? nullptr : output.data();
    char* const line1_pointer = call.null_line1 ? nullptr : line1.data();
    char* const line2_pointer = call.null_line2 ? nullptr : line2.data();

    // The instants of the slots. A series slot whose instant does not fit in
    // 64 bits gets the smallest instant, which fails before the record is
    // touched, as the series leaves such a slot without an evaluation.
    std::vector<std::int64_t> times(slots);
    if (call.by_times) {
        std::int64_t last = 0;
        for (std::size_t i = 0; i < slots; ++i) {
            if (1 + i < call.numbers.size()) {
                last = call.numbers[1 + i];
            } else if (last <= INT64_MAX - 60) {
                last += 60;
            }
            times[i] = last;
        }
        const std::int64_t* const times_pointer = call.null_times ? nullptr : times.data();
        GenerateXYZByTimes(line1_pointer, line2_pointer, times_pointer, count, output_pointer);
    } else {
        for (std::size_t i = 0; i < slots; ++i) {
            times[i] = INT64_MIN;
            sgp4ecef::period_instant(number(call, 0), sgp4ecef_fuzz::low_32_bits(number(call, 1)),
                                     static_cast<std::int32_t>(i), times[i]);
        }
        GenerateXYZByPeriod(line1_pointer, line2_pointer, number(call, 0),
                            sgp4ecef_fuzz::low_32_bits(number(call, 1)), count, output_pointer);
    }

    const bool refused = call.null_line1 || call.null_line2 || !holds_full_line(line1) ||
                         !holds_full_line(line2) ||
                         (count > 0 && (call.null_output || (call.by_times && call.null_times)));
    if (refused) {
        FUZZ_CHECK(line1 == line1_before && line2 == line2_before);
    } else {
        FUZZ_CHECK(std::equal(line1.begin() + 69, line1.end(), line1_before.begin() + 69));
        FUZZ_CHECK(std::equal(line2.begin() + 69, line2.end(), line2_before.begin() + 69));
    }
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const double* const numbers = output.data() + 6 * slot;
        int marked = 0;
        bool finite = true;
        for (int j = 0; j < 6; ++j) {
            marked += numbers[j] == kMarker ? 1 : 0;
            finite = finite && std::isfinite(numbers[j]);
        }
        // A slot is written whole or not at all.
        const bool untouched = marked == 6;
        FUZZ_CHECK(untouched || (marked == 0 && finite));
        if (refused) {
            FUZZ_CHECK(untouched);
        }
    }

    check_states_at(call, line1_before, line2_before, times, count, output, refused);
    check_element_check(call, line1_before, line2_before);
    return 0;
}
