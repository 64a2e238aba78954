#pragma once
// The output formats of sgp4ecef-batch: one small interface, one file per
// format, chosen by name from one table (row_format_table.cpp). Adding a
// format is one new file and one table row; nothing else branches on a
// format's name.
//
// Rows come in a fixed order (sets in input order, each with its instants
// ascending), the same for any thread count. A set's leading columns are
// made once and reused for each of its rows.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/geodesy.h"
#include "earth_fixed/earth_fixed_state.h"
#include "text/instant_text.h"

namespace sgp4ecef::batch {

// Which optional column groups the rows have.
struct RowColumns {
    bool geodetic = false;  // lat_deg, lon_deg, height_m
    bool observer = false;  // azimuth_deg, elevation_deg, range_m, range_rate_m_s
};

// The identity of a set as its rows show it.
struct SetIdentity {
    std::string_view catalog_number;  // text, as the rows print it
    std::string_view name;            // empty for two-line sets
    std::int64_t epoch_unix = 0;      // the element epoch rounded to the second
};

// One evaluated instant; geodetic and look are read only when the columns
// have them.
struct RowValues {
    UnixTime time;
    const EarthFixedState* state = nullptr;
    const GeodeticPosition* geodetic = nullptr;
    const LookAngles* look = nullptr;
};

class RowFormat {
public:
    virtual ~RowFormat() = default;

    // What the output begins with (CSV's header row), and ends with.
    virtual std::string header(const RowColumns& columns) const = 0;
    virtual std::string end(const RowColumns& columns) const = 0;

    // A set's leading columns, made once per set and passed to its rows.
    virtual std::string set_prefix(const RowColumns& columns, const SetIdentity& set) const = 0;

    // One row, appended.
    virtual void row(std::string& out, const RowColumns& columns, std::string_view set_prefix,
                     const RowValues& values) const = 0;

    // One failed instant: empty numbers and the reason as its status.
    virtual void failed_row(std::string& out, const RowColumns& columns,
                            std::string_view set_prefix, const UnixTime& time,
                            std::string_view reason) const = 0;
};

// The format of a name ("csv", "jsonl"), or nullptr.
const RowFormat* find_row_format(std::string_view name);

// Every format's name, in the table's order (the first is the default).
std::vector<std::string_view> row_format_names();

// The status column of a row: "ok", or the wording of the status text.
std::string_view row_status_text(EvaluationStatus status);

// Decimals of the columns: angles nine, lengths and speeds six (x..vz are
// the console program's "%f" text).
inline constexpr int kAngleDecimals = 9;
inline constexpr int kLengthDecimals = 6;

}  // namespace sgp4ecef::batch
