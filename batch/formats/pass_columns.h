#pragma once
// The columns of sgp4ecef-batch --passes rows, which the csv and jsonl
// formats write (their pass_header, pass_row and pass_failure): one row per
// pass, CSV with a header (units in the column names) or JSON Lines with the
// same keys and, in addition, every local maximum of the pass. A set whose
// evaluation fails inside the window ends with a row that has its status
// and, as aos_utc/aos_unix, the first failing instant.
//
// Columns, in order:
//   catalog_number,name,
//   aos_utc,aos_unix,aos_azimuth_deg,aos_range_m,
//   culmination_utc,culmination_unix,culmination_azimuth_deg,culmination_elevation_deg,
//   culmination_range_m,
//   los_utc,los_unix,los_azimuth_deg,los_range_m,
//   duration_s,aos_illumination,culmination_illumination,los_illumination,
//   sunlit_s,visible_s,sun_elevation_deg,
//   [aos_frequency_hz,aos_doppler_hz,culmination_frequency_hz,culmination_doppler_hz,
//    los_frequency_hz,los_doppler_hz,]   (with --frequency)
//   flags,status
// Times to the millisecond; angles with three decimals, ranges with one,
// seconds with three, frequencies with one. flags: starts_in_progress,
// ends_in_progress, ends_at_failure, joined by '|' (empty when none).

#include <cstdint>
#include <string>
#include <vector>

#include "batch/formats/row_format.h"
#include "observer/pass_finder.h"

namespace sgp4ecef::batch {

inline constexpr int kPassAngleDecimals = 3;
inline constexpr int kPassRangeDecimals = 1;

// One column of a pass row: its key, its text, and whether the text is a
// number (JSON writes it bare) or text (quoted).
struct PassColumn {
    const char* key;
    std::string text;
    bool number;
};

// The columns after catalog_number and name, in order.
std::vector<PassColumn> pass_columns(const PassColumns& columns, const observer::Pass& pass);

// Their keys.
std::vector<std::string> pass_column_names(const PassColumns& columns);

// An event's instant as the UTC text and the Unix seconds text, both with
// exactly three decimals (the millisecond): keys utc_key and unix_key.
void append_pass_time_columns(std::vector<PassColumn>& columns, const char* utc_key,
                              const char* unix_key, std::int64_t seconds, double fraction);

// A number with a fixed count of decimals ("%f" rounding).
std::string pass_fixed(double value, int decimals);

}  // namespace sgp4ecef::batch
