#pragma once
// The rows of sgp4ecef-batch: CSV (RFC 4180, header row, LF after every row)
// or JSON Lines with the same keys in the same order.
//
//   catalog_number,name,epoch_utc,time_utc,time_unix,x_m,y_m,z_m,vx_m_s,vy_m_s,vz_m_s
//   [,lat_deg,lon_deg,height_m][,azimuth_deg,elevation_deg,range_m,range_rate_m_s],status
//
// x..vz are the console program's text, C's "%f" (six decimals); angles
// have nine decimals, lengths and speeds six, all correctly rounded from the
// binary value as "%.*f" gives them in the C locale ("-" kept on negative
// values that round to zero). The console's formatter formats whole entries
// only, so the rows have their own, checked against printf and against the
// console's output. A failed instant has empty numbers (JSON null) and the
// reason as its status.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "batch/geodesy.h"
#include "batch/options.h"
#include "earth_fixed/earth_fixed_state.h"

namespace sgp4ecef::batch {

struct RowLayout {
    OutputFormat format = OutputFormat::csv;
    bool geodetic = false;
    bool observer = false;
};

// The header row (with its LF) of CSV; empty for JSON Lines.
std::string header_row(const RowLayout& layout);

// What every row of one set begins with, made once per set.
struct SetColumns {
    std::string leading;  // catalogue number, name and epoch with their separators/keys
};
SetColumns set_columns(const RowLayout& layout, std::string_view catalog_number,
                       std::string_view name, std::int64_t epoch_unix);

// One evaluated row. geodetic and look are read only when the layout has them.
void append_state_row(std::string& out, const RowLayout& layout, const SetColumns& set,
                      std::int64_t instant, const EarthFixedState& state,
                      const GeodeticPosition& geodetic, const LookAngles& look);

// One failed row: empty numbers (null in JSON) and the reason.
void append_failed_row(std::string& out, const RowLayout& layout, const SetColumns& set,
                       std::int64_t instant, std::string_view reason);

// "%.{decimals}f" of value in the C locale, appended; decimals 0..9.
void append_fixed(std::string& out, double value, int decimals);

// The reason text of an evaluation status: the exported library's wording
// (sgp4ecef_status_text), "ok" for success.
std::string_view status_text(EvaluationStatus status);

// Decimals of the added columns.
inline constexpr int kAngleDecimals = 9;
inline constexpr int kLengthDecimals = 6;

}  // namespace sgp4ecef::batch
