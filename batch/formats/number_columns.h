#pragma once
// The numeric columns of a row, shared by the text formats: x..vz, then the
// geodetic and look-angle groups, each preceded by what the format puts
// before a column (a comma, or a comma and a JSON key).

#include <cstddef>
#include <cstring>
#include <string_view>

#include "batch/formats/instant_columns.h"
#include "batch/formats/row_format.h"
#include "observer/doppler.h"
#include "text/fixed_decimal.h"

namespace sgp4ecef::batch {

inline constexpr const char* kStateKeys[6] = {"x_m", "y_m", "z_m", "vx_m_s", "vy_m_s", "vz_m_s"};
inline constexpr const char* kGeodeticKeys[3] = {"lat_deg", "lon_deg", "height_m"};
inline constexpr const char* kLookKeys[4] = {"azimuth_deg", "elevation_deg", "range_m",
                                              "range_rate_m_s"};
inline constexpr const char* kDopplerKey = "doppler_hz";

// Longest text of the numbers of one row with their keys.
inline constexpr std::size_t kNumberColumnsCapacity = 14 * (kFixedTextCapacity + 24);

// Writes the numbers at cursor and returns the end. open_column(cursor, key)
// writes what comes before a column and returns the new cursor.
template <typename OpenColumn>
char* write_number_columns(char* cursor, const RowColumns& columns, const RowValues& v,
                           OpenColumn open_column) {
    const EarthFixedState& s = *v.state;
    const double state[6] = {s.x, s.y, s.z, s.vx, s.vy, s.vz};
    for (int i = 0; i < 6; ++i) {
        cursor = write_fixed6(open_column(cursor, kStateKeys[i]), state[i]);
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
        if (columns.doppler) {
            cursor = write_fixed(open_column(cursor, kDopplerKey),
                                 observer::doppler_shift_hz(columns.frequency_hz, l.range_rate_m_s),
                                 kLengthDecimals);
        }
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
        if (columns.doppler) column(kDopplerKey);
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
