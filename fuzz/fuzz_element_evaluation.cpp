// Fuzz target: the element reader and evaluations of the record it builds.
//
// Input: 69 bytes of line 1, one separator byte, 69 bytes of line 2, one
// separator byte, then a signed decimal instant (Unix seconds). Missing bytes
// are blanks. The lines go to the reader in exact 70-byte heap buffers, so a
// read or a write past the NUL is a fault the address sanitizer reports.
//
// Evaluated: the instant as given, then (on the same record, so that the
// integrator's kept state is exercised) the epoch plus the instant's value
// kept within about 68 years, which lands near the epoch where the theory
// does most of its work.
//
// Invariants: every successful evaluation gives six finite numbers; the
// reader writes nothing past column 69; a failed propagation leaves one of
// the documented error codes.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "earth_fixed/earth_fixed_state.h"
#include "fuzz/fuzz_support.h"
#include "propagation/propagator.h"

namespace {

using sgp4ecef::kElementLineLength;

void check_state(const sgp4ecef::EarthFixedState& state, const sgp4ecef::SatelliteRecord& record) {
    if (state.success) {
        FUZZ_CHECK(std::isfinite(state.x) && std::isfinite(state.y) && std::isfinite(state.z));
        FUZZ_CHECK(std::isfinite(state.vx) && std::isfinite(state.vy) && std::isfinite(state.vz));
    }
    const int code = record.error_code;
    FUZZ_CHECK(code == 0 || code == 1 || code == 2 || code == 3 || code == 4 || code == 6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> line1(kElementLineLength + 1, ' ');
    std::vector<char> line2(kElementLineLength + 1, ' ');
    for (std::size_t i = 0; i < kElementLineLength && i < size; ++i) {
        line1[i] = static_cast<char>(data[i]);
    }
    for (std::size_t i = 0; i < kElementLineLength && kElementLineLength + 1 + i < size; ++i) {
        line2[i] = static_cast<char>(data[kElementLineLength + 1 + i]);
    }
    line1[kElementLineLength] = '\0';
    line2[kElementLineLength] = '\0';
    const std::size_t instant_offset = 2 * (kElementLineLength + 1);
    const std::int64_t instant =
        size > instant_offset
            ? sgp4ecef_fuzz::decimal_to_int64(sgp4ecef_fuzz::as_text(
                  data + instant_offset, size - instant_offset))
            : 0;

    sgp4ecef::SatelliteRecord record;
    sgp4ecef::read_elements(line1.data(), line2.data(), record);
    FUZZ_CHECK(line1[kElementLineLength] == '\0' && line2[kElementLineLength] == '\0');

    check_state(sgp4ecef::earth_fixed_state_at(record, instant), record);

    // Within ±2^31 s of the epoch; the epoch itself is at least -1.
    const std::int64_t near_epoch = record.epoch_unix + instant % (std::int64_t{1} << 31);
    check_state(sgp4ecef::earth_fixed_state_at(record, near_epoch), record);
    return 0;
}
