#include "batch/row_writer.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "batch/instant_text.h"
#include "cli/report_writer.h"
#include "sgp4ecef.h"

namespace sgp4ecef::batch {

namespace {

constexpr const char* kStateKeys[6] = {"x_m", "y_m", "z_m", "vx_m_s", "vy_m_s", "vz_m_s"};
constexpr const char* kGeodeticKeys[3] = {"lat_deg", "lon_deg", "height_m"};
constexpr const char* kLookKeys[4] = {"azimuth_deg", "elevation_deg", "range_m", "range_rate_m_s"};

// CSV field: quoted when it holds a separator, a quote or a line break.
void append_csv_field(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out.push_back('"');
    for (const char c : text) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
}

// JSON string (the text is UTF-8 already).
void append_json_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20) {
            out.append("\\u00");
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15u]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

void append_instant(std::string& out, std::int64_t instant) {
    char text[kInstantTextCapacity];
    out.append(text, format_instant(instant, text));
}

void append_integer(std::string& out, std::int64_t value) {
    char text[24];
    out.append(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text));
}

// Opens a numeric column: the separator, or the separator and the key.
void open_column(std::string& out, const RowLayout& layout, const char* key) {
    if (layout.format == OutputFormat::csv) {
        out.push_back(',');
    } else {
        out.append(",\"");
        out.append(key);
        out.append("\":");
    }
}

// The columns after the three of the set: time_utc, time_unix.
void append_time_columns(std::string& out, const RowLayout& layout, std::int64_t instant) {
    if (layout.format == OutputFormat::csv) {
        append_instant(out, instant);
        out.push_back(',');
        append_integer(out, instant);
    } else {
        out.append("\"time_utc\":\"");
        append_instant(out, instant);
        out.append("\",\"time_unix\":");
        append_integer(out, instant);
    }
}

void append_status(std::string& out, const RowLayout& layout, std::string_view status) {
    if (layout.format == OutputFormat::csv) {
        out.push_back(',');
        append_csv_field(out, status);
        out.push_back('\n');
    } else {
        out.append(",\"status\":");
        append_json_string(out, status);
        out.append("}\n");
    }
}

// Longest text of one fixed number: sign, 309 integer digits, point, 9
// decimals.
constexpr std::size_t kFixedTextCapacity = 400;

// Room for a row after its leading columns: the times, the console's entry
// (at most REPORT_ENTRY_CAPACITY), seven more numbers and the keys.
constexpr std::size_t kRowTailCapacity = 64 + REPORT_ENTRY_CAPACITY + 7 * kFixedTextCapacity + 512;

constexpr std::uint64_t kPowersOfTen[10] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};

}  // namespace

char* write_fixed(char* text, double value, int decimals) {
    // Below 10^(18 - decimals) the value times 10^decimals fits in 64 bits:
    // round exactly in integers from the double's bits, a halfway case to
    // the even neighbour, as printf does. Anything else through to_chars,
    // whose fixed form with a precision is printf's text too.
    const double limit = static_cast<double>(kPowersOfTen[9]) *
                         static_cast<double>(kPowersOfTen[9 - decimals]);
    if (!(std::fabs(value) < limit)) {
        return std::to_chars(text, text + kFixedTextCapacity, value, std::chars_format::fixed,
                             decimals)
            .ptr;
    }
    __extension__ typedef unsigned __int128 Wide;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased_exponent = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;  // value = mantissa * 2^exponent
    if (biased_exponent != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased_exponent - 1075;
    }
    const Wide scaled = static_cast<Wide>(mantissa) * kPowersOfTen[decimals];  // below 2^83
    std::uint64_t units = 0;  // value in units of 10^-decimals
    if (exponent >= 0) {
        units = static_cast<std::uint64_t>(scaled << exponent);
    } else if (exponent > -120) {
        const int shift = -exponent;
        Wide quotient = scaled >> shift;
        const Wide remainder = scaled - (quotient << shift);
        const Wide half = static_cast<Wide>(1) << (shift - 1);
        if (remainder > half || (remainder == half && (quotient & 1u) != 0)) {
            quotient = quotient + 1u;
        }
        units = static_cast<std::uint64_t>(quotient);
    }  // else below 2^-119 * 2^83: rounds to 0

    char* cursor = text;
    if (negative) {
        *cursor++ = '-';  // "%f" keeps the sign of values that round to zero
    }
    cursor = std::to_chars(cursor, text + kFixedTextCapacity, units / kPowersOfTen[decimals]).ptr;
    if (decimals > 0) {
        *cursor++ = '.';
        std::uint64_t fraction = units % kPowersOfTen[decimals];
        for (int digit = decimals - 1; digit >= 0; --digit) {
            cursor[digit] = static_cast<char>('0' + fraction % 10u);
            fraction /= 10u;
        }
        cursor += decimals;
    }
    return cursor;
}

void append_fixed(std::string& out, double value, int decimals) {
    char text[kFixedTextCapacity];
    out.append(text, static_cast<std::size_t>(write_fixed(text, value, decimals) - text));
}

std::string_view status_text(EvaluationStatus status) {
    if (status == EvaluationStatus::kSuccess) {
        return "ok";
    }
    return sgp4ecef_status_text(static_cast<std::int32_t>(status));
}

std::string header_row(const RowLayout& layout) {
    if (layout.format != OutputFormat::csv) {
        return {};
    }
    std::string header = "catalog_number,name,epoch_utc,time_utc,time_unix";
    for (const char* key : kStateKeys) {
        header.append(",").append(key);
    }
    if (layout.geodetic) {
        for (const char* key : kGeodeticKeys) {
            header.append(",").append(key);
        }
    }
    if (layout.observer) {
        for (const char* key : kLookKeys) {
            header.append(",").append(key);
        }
    }
    header.append(",status\n");
    return header;
}

SetColumns set_columns(const RowLayout& layout, std::string_view catalog_number,
                       std::string_view name, std::int64_t epoch_unix) {
    SetColumns set;
    std::string& out = set.leading;
    if (layout.format == OutputFormat::csv) {
        append_csv_field(out, catalog_number);
        out.push_back(',');
        append_csv_field(out, name);
        out.push_back(',');
        append_instant(out, epoch_unix);
        out.push_back(',');
    } else {
        out.append("{\"catalog_number\":");
        append_json_string(out, catalog_number);
        out.append(",\"name\":");
        append_json_string(out, name);
        out.append(",\"epoch_utc\":\"");
        append_instant(out, epoch_unix);
        out.append("\",");
    }
    return set;
}

void append_state_row(std::string& out, const RowLayout& layout, const SetColumns& set,
                      std::int64_t instant, const EarthFixedState& state,
                      const GeodeticPosition& geodetic, const LookAngles& look) {
    // The row after its leading columns is put together in one buffer and
    // appended once: a row is written millions of times.
    char row[kRowTailCapacity];
    char* cursor = row;
    char* const end = row + sizeof row;
    const bool csv = layout.format == OutputFormat::csv;
    const auto put = [&cursor](std::string_view text) {
        std::memcpy(cursor, text.data(), text.size());
        cursor += text.size();
    };
    const auto key = [&](const char* name) {
        if (csv) {
            *cursor++ = ',';
        } else {
            put(",\"");
            put(name);
            put("\":");
        }
    };

    if (!csv) {
        put("\"time_utc\":\"");
    }
    cursor += format_instant(instant, cursor);
    put(csv ? "," : "\",\"time_unix\":");
    cursor = std::to_chars(cursor, end, instant).ptr;

    // The console's own entry, with an empty catalogue and zero times:
    // ",0,0," and then the six numbers separated by ','.
    constexpr std::size_t kSkipped = 5;  // ",0,0,"
    if (csv) {
        const std::size_t length = format_report_entry(
            cursor, static_cast<std::size_t>(end - cursor), {}, 0, 0, state, EntryForm::single_instant);
        if (length > kSkipped) {  // always: the buffer has room for any entry
            std::memmove(cursor + 1, cursor + kSkipped, length - kSkipped);  // keep the first ','
            cursor += length - (kSkipped - 1);
        }
    } else {
        char entry[REPORT_ENTRY_CAPACITY];
        const std::size_t length =
            format_report_entry(entry, sizeof entry, {}, 0, 0, state, EntryForm::single_instant);
        std::string_view numbers(entry + kSkipped, length - kSkipped);
        for (const char* name : kStateKeys) {
            const std::size_t comma = numbers.find(',');
            key(name);
            put(numbers.substr(0, comma));
            numbers.remove_prefix(comma == std::string_view::npos ? numbers.size() : comma + 1);
        }
    }
    if (layout.geodetic) {
        key(kGeodeticKeys[0]);
        cursor = write_fixed(cursor, geodetic.lat_deg, kAngleDecimals);
        key(kGeodeticKeys[1]);
        cursor = write_fixed(cursor, geodetic.lon_deg, kAngleDecimals);
        key(kGeodeticKeys[2]);
        cursor = write_fixed(cursor, geodetic.height_m, kLengthDecimals);
    }
    if (layout.observer) {
        key(kLookKeys[0]);
        cursor = write_fixed(cursor, look.azimuth_deg, kAngleDecimals);
        key(kLookKeys[1]);
        cursor = write_fixed(cursor, look.elevation_deg, kAngleDecimals);
        key(kLookKeys[2]);
        cursor = write_fixed(cursor, look.range_m, kLengthDecimals);
        key(kLookKeys[3]);
        cursor = write_fixed(cursor, look.range_rate_m_s, kLengthDecimals);
    }
    put(csv ? ",ok\n" : ",\"status\":\"ok\"}\n");
    out.append(set.leading);
    out.append(row, static_cast<std::size_t>(cursor - row));
}

void append_failed_row(std::string& out, const RowLayout& layout, const SetColumns& set,
                       std::int64_t instant, std::string_view reason) {
    out.append(set.leading);
    append_time_columns(out, layout, instant);
    const auto empty_columns = [&](const char* const* keys, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            open_column(out, layout, keys[i]);
            if (layout.format == OutputFormat::jsonl) {
                out.append("null");
            }
        }
    };
    empty_columns(kStateKeys, 6);
    if (layout.geodetic) {
        empty_columns(kGeodeticKeys, 3);
    }
    if (layout.observer) {
        empty_columns(kLookKeys, 4);
    }
    append_status(out, layout, reason);
}

}  // namespace sgp4ecef::batch
