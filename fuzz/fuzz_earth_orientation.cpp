// Fuzz target: the reader of IERS Earth orientation files (finals2000A, C04)
// and the table it builds, on arbitrary bytes.
//
// Invariants: reading returns normally; a refusal names a line that exists
// (or 0 for the whole input) with a printable one-line message; a table that
// reads has consecutive days, and values_at on its days and between them
// returns finite values (or refuses an instant outside the span).

#include <cmath>
#include <cstdint>
#include <string>

#include "frames/earth_orientation_reader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sgp4ecef::frames;
    const std::string_view text = sgp4ecef_fuzz::as_text(data, size);
    EarthOrientationTable table;
    EarthOrientationReadError error;
    if (!read_earth_orientation(text, table, error)) {
        std::size_t lines = 1;
        for (const char c : text) lines += c == '\n' ? 1 : 0;
        FUZZ_CHECK(error.line <= lines);
        FUZZ_CHECK(!error.message.empty());
        for (const char c : error.message) {
            FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
        }
        return 0;
    }
    const auto& entries = table.entries();
    for (std::size_t i = 1; i < entries.size(); ++i) {
        FUZZ_CHECK(entries[i].mjd == entries[i - 1].mjd + 1);
    }
    EarthOrientationOptions options;
    for (std::size_t i = 0; i < entries.size() && i < 64; ++i) {
        // Midnight of the day and a quarter into it: jd = MJD + 2400000.5.
        for (const double fraction : {0.0, 0.25, 0.999}) {
            EarthOrientationValues values;
            if (table.values_at(entries[i].mjd + 2400000.5, fraction, options, values)) {
                FUZZ_CHECK(std::isfinite(values.ut1_minus_utc) && std::isfinite(values.xp) &&
                           std::isfinite(values.yp));
            }
        }
    }
    return 0;
}
