// Fuzz target: the two exported functions with whatever a host might pass.
//
// Input, as text:
//   line 1: words: "period" or "times" first (anything else means period),
//           then numbers: period  START STEP COUNT
//                         times   COUNT TIME TIME ...
//           and any of the words null-line1, null-line2, null-output,
//           null-times in between; STEP and COUNT keep the low 32 bits of
//           the number written, so every 32-bit value can be given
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

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

    if (call.by_times) {
        std::vector<std::int64_t> times(slots);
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
    return 0;
}
