#pragma once
// The numeric columns of a row, shared by the text formats: x..vz, then the
// geodetic and look-angle groups, each preceded by what the format puts
// before a column (a comma, or a comma and a JSON key).

#include <cstddef>
#include <cstring>
#include <string_view>

#include "batch/formats/instant_columns.h"
#include "batch/formats/row_format.h"
#include "text/fixed_decimal.h"

namespace sgp4ecef::batch {

// Every numeric column in its order, by index: the state (0 to 5), then the
// geodetic group (6 to 8), the look angles (9 to 12) and Doppler (13).
inline constexpr int kNumberColumnCount = 14;
inline constexpr const char* kNumberColumnKeys[kNumberColumnCount] = {
    "x_m", "y_m", "z_m", "vx_m_s", "vy_m_s", "vz_m_s",
    "lat_deg", "lon_deg", "height_m",
    "azimuth_deg", "elevation_deg", "range_m", "range_rate_m_s",
    "doppler_hz"};
inline constexpr int kGeodeticColumn = 6;
inline constexpr int kLookColumn = 9;
inline constexpr int kDopplerColumn = 13;

// Longest text of the numbers of one row with their keys.
inline constexpr std::size_t kNumberColumnsCapacity = kNumberColumnCount * (kFixedTextCapacity + 24);

// Writes the numbers at cursor and returns the end. open_column(cursor,
// column) writes what comes before a column (its index in
// kNumberColumnKeys) and returns the new cursor.
template <typename OpenColumn>
char* write_number_columns(char* cursor, const RowColumns& columns, const RowRecord& r,
                           OpenColumn open_column) {
    const EarthFixedState& s = *r.state;
    const double state[6] = {s.x, s.y, s.z, s.vx, s.vy, s.vz};
    for (int i = 0; i < 6; ++i) {
        cursor = write_fixed6(open_column(cursor, i), state[i]);
    }
    static_assert(kAngleDecimals == 9 && kLengthDecimals == 6);
    if (columns.geodetic) {
        const GeodeticPosition& g = r.geodetic;
        cursor = write_fixed9(open_column(cursor, kGeodeticColumn), g.lat_deg);
        cursor = write_fixed9(open_column(cursor, kGeodeticColumn + 1), g.lon_deg);
        cursor = write_fixed6(open_column(cursor, kGeodeticColumn + 2), g.height_m);
    }
    if (columns.observer) {
        const LookAngles& l = r.look;
        cursor = write_fixed9(open_column(cursor, kLookColumn), l.azimuth_deg);
        cursor = write_fixed9(open_column(cursor, kLookColumn + 1), l.elevation_deg);
        cursor = write_fixed6(open_column(cursor, kLookColumn + 2), l.range_m);
        cursor = write_fixed6(open_column(cursor, kLookColumn + 3), l.range_rate_m_s);
        if (columns.doppler) {
            cursor = write_fixed6(open_column(cursor, kDopplerColumn), r.doppler_hz);
        }
    }
    return cursor;
}

// Calls column(key) for every numeric column the rows have, in order.
template <typename Column>
void for_each_number_column(const RowColumns& columns, Column column) {
    for (int i = 0; i < 6; ++i) column(kNumberColumnKeys[i]);
    if (columns.geodetic) {
        for (int i = kGeodeticColumn; i < kLookColumn; ++i) column(kNumberColumnKeys[i]);
    }
    if (columns.observer) {
        for (int i = kLookColumn; i < kDopplerColumn; ++i) column(kNumberColumnKeys[i]);
        if (columns.doppler) column(kNumberColumnKeys[kDopplerColumn]);
    }
}

// Room the time columns need at the cursor: they are copied in fixed-size
// blocks, the bytes after their text being scratch.
inline constexpr std::size_t kTimeColumnsCapacity = kInstantTextCapacity + kUnixSecondsTextCapacity;

// Writes the instant as ISO 8601 text and as Unix seconds (with as many
// decimals as its fraction has) at cursor, which has room for
// kTimeColumnsCapacity and `between`; `between` goes between the two.
inline char* write_time_columns(char* cursor, const UnixTime& time, std::string_view between) {
    const InstantColumnTexts& texts = instant_column_texts(time);
    std::memcpy(cursor, texts.iso, sizeof texts.iso);
    cursor += texts.iso_size;
    for (const char c : between) *cursor++ = c;
    std::memcpy(cursor, texts.seconds, sizeof texts.seconds);
    return cursor + texts.seconds_size;
}

}  // namespace sgp4ecef::batch
