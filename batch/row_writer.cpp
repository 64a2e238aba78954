/*
 * Formats rows as CSV or JSON Lines. set_columns builds a set's leading text once.
 * append_state_row writes each row's tail into a stack buffer with its own fixed-point writer and
 * appends it, while append_failed_row builds its row with string appends. write_fixed_of gives
 * "%.Nf" text for the two precisions the rows use: one multiplication when its rounding is
 * certain, exact_decimal_units otherwise, and std::to_chars from 10^18 units up.
 */
#include "batch/row_writer.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "batch/instant_text.h"
#include "cli/exact_decimal_units.h"
#include "sgp4ecef.h"

namespace sgp4ecef::batch {

namespace {

constexpr const char* kStateKeys[6] = {"x_m", "y_m", "z_m", "vx_m_s", "vy_m_s", "vz_m_s"};
constexpr const char* kGeodeticKeys[3] = {"lat_deg", "lon_deg", "height_m"};
constexpr const char* kLookKeys[4] = {"azimuth_deg", "elevation_deg", "range_m", "range_rate_m_s"};

// CSV field: quoted when it holds a separator, a quote or a line break.
void append_csv_field(std::string& out, std::string_view text) {
    // Fields without a comma, quote, CR or LF are copied as they are. Others are quoted, with each
    // inner quote doubled, so a"b becomes "a""b".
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
    // 24 characters hold any int64, whose longest text, the minimum with its sign, is 20
    // characters.
    out.append(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text));
}

// Opens a numeric column: the separator, or the separator and the key.
void open_column(std::string& out, const RowLayout& layout, const char* key) {
    // Numeric columns always follow time_unix, so in both formats each one starts with a comma.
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
        // The reason goes through CSV quoting like any field, so a comma or quote in it cannot
        // shift the columns.
        out.push_back('\n');
    } else {
        out.append(",\"status\":");
        append_json_string(out, status);
        // The brace closes the object that set_columns opened.
        out.append("}\n");
    }
}

// Longest text of one fixed number: sign, 309 integer digits, point, 9
// decimals.
constexpr std::size_t kFixedTextCapacity = 400;

// Room for a row after its leading columns: the times, thirteen numbers and
// the keys.
constexpr std::size_t kRowTailCapacity = 64 + 13 * kFixedTextCapacity + 512;

// Scales for 0 to 9 decimals; both writers index this table by decimals, which bounds the
// precisions they take.
constexpr std::uint64_t kPowersOfTen[10] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};

}  // namespace

namespace {

// "00" to "99": two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes value with Decimals decimals at text and returns the end. Magnitudes of 10^18 units or
// more go to std::to_chars, whose fixed form with a precision is correctly rounded.
template <int Decimals>
char* write_fixed_of(char* text, double value) {
    constexpr std::uint64_t kScale = kPowersOfTen[Decimals];
    // For six decimals the limit is 10^12, so units stay below 10^18 and still fit a uint64 after
    // rounding up.
    constexpr double kLimit = 1.0e18 / static_cast<double>(kScale);  // units below 10^18
    const double magnitude = std::fabs(value);
    if (!(magnitude < kLimit)) {
        return std::to_chars(text, text + kFixedTextCapacity, value, std::chars_format::fixed,
                             Decimals)
            .ptr;
    }
    // Units by one multiplication when that is provably the exact rounding:
    // the product is within half an ulp (at most p * 2^-53) of the exact
    // value, so unless its fraction lies within p * 2^-52 of one half, the
    // exact value rounds to the same integer. Otherwise, and for products of
    // 2^52 and more, the rounding is done exactly in integers.
    std::uint64_t units = 0;
    const double product = magnitude * static_cast<double>(kScale);
    bool rounded = false;
    // Below 2^52 the product still has fraction bits, and both the floor and the subtraction below
    // are exact.
    if (product < 0x1p52) {
        const auto whole = static_cast<std::uint64_t>(product);       // floor: product >= 0
        const double fraction = product - static_cast<double>(whole);  // exact
        // 0.25 at six decimals gives the product 250000 with fraction 0, far from one half, so
        // units is 250000. A fraction of exactly 0.5 never passes this test, so ties and near-ties
        // go to exact_decimal_units, which decides from the binary value.
        if (std::fabs(fraction - 0.5) > product * 0x1p-52) {
            units = whole + (fraction > 0.5 ? 1u : 0u);
            rounded = true;
        }
    }
    if (!rounded) {
        units = exact_decimal_units(magnitude, Decimals);
    }

    // Digits from the right, two at a time, straight into place.
    std::uint64_t integer = units / kScale;
    std::uint64_t fraction = units % kScale;
    std::size_t integer_digits = 1;
    // The digit count fixes where the text ends, so all digits can be written from the right
    // straight into their final places.
    for (std::uint64_t bound = 10; integer >= bound && integer_digits < 19; bound *= 10) {
        ++integer_digits;
    }
    const bool negative = std::signbit(value);  // "%f" keeps the sign of values that round to zero
    // The length is sign, integer digits, point and decimals: -3.5 at six decimals is 1 + 1 + 1 +
    // 6 = 9 characters, "-3.500000".
    char* const end = text + (negative ? 1 : 0) + integer_digits + 1 + Decimals;
    char* p = end;
    // Fraction digits are written two at a time from kDigitPairs; an odd Decimals (nine) leaves
    // one leading fraction digit that is written alone.
    for (int i = 0; i < Decimals / 2; ++i) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (fraction % 100u), 2);
        fraction /= 100u;
    }
    if (Decimals % 2 != 0) {
        *--p = static_cast<char>('0' + fraction);
    }
    *--p = '.';
    // The last one or two integer digits always come from the branch below, so zero still prints
    // as "0".
    while (integer >= 100u) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (integer % 100u), 2);
        integer /= 100u;
    }
    if (integer >= 10u) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * integer, 2);
    } else {
        *--p = static_cast<char>('0' + integer);
    }
    if (negative) {
        *--p = '-';
    }
    return end;
}

}  // namespace

// The two precisions the rows use get the template's fast path; any other decimals take the exact
// rounding every time.
char* write_fixed(char* text, double value, int decimals) {
    switch (decimals) {
        case kLengthDecimals:
            return write_fixed_of<kLengthDecimals>(text, value);
        case kAngleDecimals:
            return write_fixed_of<kAngleDecimals>(text, value);
        default:
            break;
    }
    // Other precisions: the same exact rounding without the fast path.
    if (!(std::fabs(value) < 1.0e18 / static_cast<double>(kPowersOfTen[decimals]))) {
        return std::to_chars(text, text + kFixedTextCapacity, value, std::chars_format::fixed,
                             decimals)
            .ptr;
    }
    const std::uint64_t units = exact_decimal_units(std::fabs(value), decimals);
    char* cursor = text;
    if (std::signbit(value)) {
        *cursor++ = '-';
    }
    // The integer part comes from to_chars; the fraction is filled from the right, so leading
    // zeros stay: units 1000005 at six decimals gives "1" and "000005".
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
    // kFixedTextCapacity covers the to_chars fallback, whose longest output is the largest double
    // with nine decimals.
    out.append(text, static_cast<std::size_t>(write_fixed(text, value, decimals) - text));
}

std::string_view status_text(EvaluationStatus status) {
    if (status == EvaluationStatus::kSuccess) {
        return "ok";
    }
    // Other statuses pass as int32 to the exported library's text function.
    return sgp4ecef_status_text(static_cast<std::int32_t>(status));
}

std::string header_row(const RowLayout& layout) {
    // JSON Lines has no header, because every row carries its own keys.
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

// Built once per set and copied to the front of each of its rows. The CSV form ends with a comma
// and the JSON form with the closing quote of the epoch and a comma, so the time columns follow
// directly.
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
    // end bounds only to_chars. put and the fixed writers do not check it, and kRowTailCapacity is
    // sized for the times, thirteen numbers at their longest, and the keys.
    char* const end = row + sizeof row;
    const bool csv = layout.format == OutputFormat::csv;
    // put copies bytes without escaping; only fixed keys and literals pass through it.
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
    // format_instant returns the number of characters it wrote, and the cursor moves past the UTC
    // text by that count.
    cursor += format_instant(instant, cursor);
    put(csv ? "," : "\",\"time_unix\":");
    cursor = std::to_chars(cursor, end, instant).ptr;

    // x..vz: "%f", the console program's text (six decimals, correctly
    // rounded, "-" on negative values that round to zero).
    const double numbers[6] = {state.x, state.y, state.z, state.vx, state.vy, state.vz};
    for (int i = 0; i < 6; ++i) {
        // key writes a bare comma in CSV, or the comma, quoted key and colon in JSON.
        key(kStateKeys[i]);
        cursor = write_fixed_of<kLengthDecimals>(cursor, numbers[i]);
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
    // The leading columns and then the tail are each appended once, so out grows at most twice per
    // row.
    out.append(set.leading);
    out.append(row, static_cast<std::size_t>(cursor - row));
}

void append_failed_row(std::string& out, const RowLayout& layout, const SetColumns& set,
                       std::int64_t instant, std::string_view reason) {
    out.append(set.leading);
    append_time_columns(out, layout, instant);
    // CSV leaves an empty field after each separator, and JSON writes null, so failed rows keep
    // the column count of evaluated ones.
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
    // The reason closes the row, as a quoted CSV field or a JSON string, followed by the newline.
    append_status(out, layout, reason);
}

}  // namespace sgp4ecef::batch
