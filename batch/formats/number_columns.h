#pragma once
// The numeric columns of a row, shared by the text formats: x..vz, then the
// geodetic and look-angle groups, each preceded by what the format puts
// before a column (a comma, or a comma and a JSON key).

#include <cstddef>
#include <string_view>

#include "batch/formats/row_format.h"
#include "text/fixed_decimal.h"

namespace sgp4ecef::batch {

inline constexpr const char* kStateKeys[6] = {"x_m", "y_m", "z_m", "vx_m_s", "vy_m_s", "vz_m_s"};
inline constexpr const char* kGeodeticKeys[3] = {"lat_deg", "lon_deg", "height_m"};
inline constexpr const char* kLookKeys[4] = {"azimuth_deg", "elevation_deg", "range_m",
                                              "range_rate_m_s"};

// Longest text of the numbers of one row with their keys.
inline constexpr std::size_t kNumberColumnsCapacity = 13 * (kFixedTextCapacity + 24);

// Writes the numbers at cursor and returns the end. open_column(cursor, key)
// writes what comes before a column and returns the new cursor.
template <typename OpenColumn>
char* write_number_columns(char* cursor, const RowColumns& columns, const RowValues& v,
                           OpenColumn open_column) {
    const EarthFixedState& s = *v.state;
    const double state[6] = {s.x, s.y, s.z, s.vx, s.vy, s.vz};
    for (int i = 0; i < 6; ++i) {
        cursor = write_fixed(open_column(cursor, kStateKeys[i]), state[i], kLengthDecimals);
    }
    if (columns.geodetic) {
        const GeodeticPosition& g = *v.geodetic;
        cursor = write_fixed(open_column(cursor, kGeodeticKeys[0]), g.lat_deg, kAngleDecimals);
        cursor = write_fixed(open_column(cursor, kGeodeticKeys[1]), g.lon_deg, kAngleDecimals);
        cursor = write_fixed(open_column(cursor, kGeodeticKeys[2]), g.height_m, kLengthDecimals);
    }
    if (columns.observer) {
        const LookAngles& l = *v.look;
        cursor = write_fixed(open_column(cursor, kLookKeys[0]), l.azimuth_deg, kAngleDecimals);
        cursor = write_fixed(open_column(cursor, kLookKeys[1]), l.elevation_deg, kAngleDecimals);
        cursor = write_fixed(open_column(cursor, kLookKeys[2]), l.range_m, kLengthDecimals);
        cursor = write_fixed(open_column(cursor, kLookKeys[3]), l.range_rate_m_s, kLengthDecimals);
    }
    return cursor;
}

// Calls column(key) for every numeric column the rows have, in order.
template <typename Column>
void for_each_number_column(const RowColumns& columns, Column column) {
    for (const char* key : kStateKeys) column(key);
    if (columns.geodetic) {
        for (const char* key : kGeodeticKeys) column(key);
    }
    if (columns.observer) {
        for (const char* key : kLookKeys) column(key);
    }
}

// Writes the instant as ISO 8601 text and as Unix seconds (with as many
// decimals as its fraction has) at cursor; `between` goes between the two.
inline char* write_time_columns(char* cursor, const UnixTime& time, std::string_view between) {
    cursor += format_instant(time.seconds, time.nanoseconds, cursor);
    for (const char c : between) *cursor++ = c;
    return cursor + format_unix_seconds(time.seconds, time.nanoseconds, cursor);
}

}  // namespace sgp4ecef::batch
