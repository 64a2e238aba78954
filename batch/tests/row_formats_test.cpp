// Number text and row forms: the fixed-decimal text is printf's for every
// kind of double, CSV fields are quoted by RFC 4180, JSON strings escaped,
// fractions of a second shown with as many decimals as they have.

#include "batch/formats/instant_columns.h"
#include "batch/formats/row_format.h"
#include "text/fixed_decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace sgp4ecef::batch {
namespace {

std::string printf_fixed(double value, int decimals) {
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string fixed(double value, int decimals) {
    std::string out;
    append_fixed(out, value, decimals);
    return out;
}

TEST(FixedDecimal, IsPrintfsForEdgeAndRandomValues) {
    const double edges[] = {0.0, -0.0, 0.5e-9, -0.5e-9, 1.5e-9, 2.5e-6, 0.0000005, -0.0000004,
                            359.9999999995, 1e9 - 1e-7, 1e9, 1e12, 1e300, -1e300, 5e-324,
                            123456.5, 0.125, 90.0, -180.0,
                            // Exact halfway cases (to even) and their neighbours.
                            0.0078125, 0.0234375, -0.0234375, 0.0009765625, 0.0029296875,
                            std::nextafter(0.0078125, 1.0), std::nextafter(0.0078125, 0.0),
                            std::nextafter(0.0009765625, 1.0), std::nextafter(0.0009765625, 0.0),
                            4503599627.3705595, 9007199.2547409935};
    for (const double v : edges) {
        for (const int d : {6, 9}) {
            EXPECT_EQ(fixed(v, d), printf_fixed(v, d)) << v;
        }
    }
    // Random doubles of every magnitude that geodesy produces, and random bits.
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> exponent(-12.0, 9.0);
    for (int i = 0; i < 200000; ++i) {
        const double magnitude = std::pow(10.0, exponent(random));
        const double v = (random() & 1u) ? magnitude : -magnitude;
        const int d = (i % 2 == 0) ? 6 : 9;
        ASSERT_EQ(fixed(v, d), printf_fixed(v, d)) << std::hexfloat << v;
        const double bits = std::bit_cast<double>(random());
        if (std::isfinite(bits)) {
            ASSERT_EQ(fixed(bits, d), printf_fixed(bits, d)) << std::hexfloat << bits;
        }
    }
}

// The row writers write_fixed6 and write_fixed9 themselves, at every length
// of the integer part (1 to 19 digits: both the sixteen-digit path and the
// one beyond), at the powers of ten where rounding adds a digit, at exact
// halfway cases of every size (odd multiples of 2^-7 are halfway at six
// decimals, of 2^-10 at nine) and their neighbours; the bytes after the
// text are scratch only up to text + 17.
TEST(FixedDecimal, RowWritersArePrintfsAtEveryLengthAndHalfway) {
    std::vector<double> values = {0.0, -0.0, 1e-7, -4e-7, 5e-7, 0.9999995, 9.9999995, 99.9999999995,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    std::mt19937_64 random(424242);
    for (int digits = 0; digits <= 19; ++digits) {
        const double power = std::pow(10.0, digits);
        for (const double v : {power, power - 5e-7, power - 5e-10, std::nextafter(power, 0.0)}) {
            values.push_back(v);
            values.push_back(-v);
        }
        std::uniform_real_distribution<double> within(power / 10.0, power);
        for (int i = 0; i < 2000; ++i) {
            const double v = within(random);
            values.push_back((i & 1) != 0 ? v : -v);
        }
    }
    for (const double step : {0x1p-7, 0x1p-10}) {
        for (int scale = 0; scale < 50; ++scale) {
            std::uniform_int_distribution<std::uint64_t> odd(0, (std::uint64_t{1} << scale) - 1);
            for (int i = 0; i < 200; ++i) {
                const double v = static_cast<double>(2 * odd(random) + 1) * step;
                for (const double near : {v, std::nextafter(v, 0.0), std::nextafter(v, 1e300)}) {
                    values.push_back(near);
                    values.push_back(-near);
                }
            }
        }
    }
    for (const double v : values) {
        for (const int d : {6, 9}) {
            char text[kFixedTextCapacity + 1];
            std::memset(text, '#', sizeof text);
            char* const end = d == 6 ? write_fixed6(text, v) : write_fixed9(text, v);
            const std::string written(text, static_cast<std::size_t>(end - text));
            ASSERT_EQ(written, printf_fixed(v, d)) << std::hexfloat << v;
            const char* const scratch_end = std::max(end, text + 17);
            for (const char* p = scratch_end; p < text + sizeof text; ++p) {
                ASSERT_EQ(*p, '#') << "written beyond the scratch of " << std::hexfloat << v;
            }
        }
    }
}

// The sixteen digits behind write_fixed6 and write_fixed9, by the portable
// lanes and (on x86-64) by SSE2, against snprintf's "%016llu": every power of
// ten and its neighbours, every four-digit group, and random units.
TEST(FixedDecimal, SixteenDigitsOfUnitsAreTheDecimalDigits) {
    std::vector<std::uint64_t> units;
    for (std::uint64_t power = 1; power < fixed_decimal_detail::kSixteenDigitUnits; power *= 10) {
        units.insert(units.end(), {power - 1, power, power + 1});
    }
    for (std::uint64_t group = 0; group < 10000; ++group) {
        units.push_back(group * 100000000u + group);          // each group in both halves
        units.push_back(group * 1000000000000u + 9999u);
    }
    std::mt19937_64 random(99);
    for (int i = 0; i < 300000; ++i) {
        units.push_back(random() % fixed_decimal_detail::kSixteenDigitUnits);
    }
    units.push_back(fixed_decimal_detail::kSixteenDigitUnits - 1);
    const auto text_of = [](fixed_decimal_detail::SixteenDigits digits) {
        char text[17] = {};
        for (int i = 0; i < 8; ++i) {
            text[i] = static_cast<char>('0' + ((digits.first >> (8 * i)) & 0xffu));
            text[8 + i] = static_cast<char>('0' + ((digits.second >> (8 * i)) & 0xffu));
        }
        return std::string(text);
    };
    for (const std::uint64_t u : units) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%016llu", static_cast<unsigned long long>(u));
        ASSERT_EQ(text_of(fixed_decimal_detail::sixteen_digits_in_lanes(u)), expected);
#if defined(__SSE2__) && defined(__x86_64__)
        ASSERT_EQ(text_of(fixed_decimal_detail::sixteen_digits_sse2(u)), expected);
#endif
    }
}

const RowFormat& format(std::string_view name) {
    const RowFormat* found = find_row_format(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

TEST(RowFormats, QuoteCsvFieldsAndEscapeJsonStrings) {
    const RowColumns columns;
    EXPECT_EQ(format("csv").set_prefix(columns, {"99001", "A, \"B\"", 0}),
              "99001,\"A, \"\"B\"\"\",1970-01-01T00:00:00Z,");
    EXPECT_EQ(format("csv").set_prefix(columns, {"99001", "PLAIN", 0}),
              "99001,PLAIN,1970-01-01T00:00:00Z,");
    EXPECT_EQ(format("jsonl").set_prefix(columns, {"99001", "A\"\\\t\xc3\xa9", 0}),
              "{\"catalog_number\":\"99001\",\"name\":\"A\\\"\\\\\\u0009\xc3\xa9\",\"epoch_utc\":\"1970-01-01T00:00:00Z\",");
    EXPECT_EQ(find_row_format("xml"), nullptr);
    EXPECT_EQ(row_format_names().front(), "csv");
}

TEST(RowFormats, HeaderNamesEveryColumnWithItsUnit) {
    RowColumns columns;
    columns.geodetic = true;
    columns.observer = true;
    EXPECT_EQ(format("csv").header(columns),
              "catalog_number,name,epoch_utc,time_utc,time_unix,x_m,y_m,z_m,vx_m_s,vy_m_s,vz_m_s,"
              "lat_deg,lon_deg,height_m,azimuth_deg,elevation_deg,range_m,range_rate_m_s,status\n");
    std::string failed;
    const RowFormat& csv = format("csv");
    csv.failed_row(failed, columns, csv.set_prefix(columns, {"1", "", 0}),
                   RowRecord{UnixTime{60, 0}, nullptr, EvaluationStatus::kDecayed});
    EXPECT_EQ(failed, "1,,1970-01-01T00:00:00Z,1970-01-01T00:01:00Z,60,,,,,,,,,,,,,,decayed\n");
    EXPECT_EQ(row_status_text(EvaluationStatus::kSuccess), "ok");
    EXPECT_EQ(row_status_text(EvaluationStatus::kDecayed), "decayed");
}

// The npy header: NumPy's magic and version 1.0, its length a multiple of 64
// and the same for any number of rows (it is written again over itself when
// the number is known at the end), the shape the number given; a record per
// row of the size the fields add up to, NaN and the status code for a
// failed instant.
TEST(RowFormats, NpyHeaderKeepsItsLengthForAnyRowCount) {
    const RowFormat& npy = format("npy");
    EXPECT_TRUE(npy.header_counts_rows() && npy.writes_binary() && !npy.writes_text_columns());
    for (const bool geodetic : {false, true}) {
        RowColumns columns;
        columns.geodetic = geodetic;
        const std::string empty = npy.counted_header(columns, 0);
        ASSERT_EQ(empty.substr(0, 8), std::string("\x93NUMPY\x01\x00", 8));
        EXPECT_EQ(empty.size() % 64, 0u);
        EXPECT_EQ(empty.size(), 10u + static_cast<unsigned char>(empty[8]) +
                                    256u * static_cast<unsigned char>(empty[9]));
        EXPECT_EQ(empty.back(), '\n');
        EXPECT_NE(empty.find("'shape': (0,)"), std::string::npos);
        for (const std::uint64_t rows : {std::uint64_t{43200000}, ~std::uint64_t{0}}) {
            const std::string counted = npy.counted_header(columns, rows);
            EXPECT_EQ(counted.size(), empty.size()) << rows;
            EXPECT_NE(counted.find("'shape': (" + std::to_string(rows) + ",)"), std::string::npos);
        }
        EXPECT_EQ(geodetic, empty.find("('height_m', '<f8')") != std::string::npos);
    }
    RowColumns columns;
    std::string out;
    const std::string prefix = npy.set_prefix(columns, {"99001", "", 1710504000});
    npy.failed_row(out, columns, prefix,
                   RowRecord{UnixTime{1710504060, 5}, nullptr, EvaluationStatus::kDecayed});
    ASSERT_EQ(out.size(), 32u + 48u);  // five keys, six numbers
    std::int64_t keys[3];
    std::int32_t time_ns_and_status[2];
    double state[6];
    std::memcpy(keys, out.data(), sizeof keys);
    std::memcpy(time_ns_and_status, out.data() + 24, sizeof time_ns_and_status);
    std::memcpy(state, out.data() + 32, sizeof state);
    EXPECT_EQ(keys[0], 99001);
    EXPECT_EQ(keys[1], 1710504000);
    EXPECT_EQ(keys[2], 1710504060);
    EXPECT_EQ(time_ns_and_status[0], 5);
    EXPECT_EQ(time_ns_and_status[1], static_cast<int>(EvaluationStatus::kDecayed));
    for (const double v : state) EXPECT_TRUE(std::isnan(v));
}

// A failed row carries its status as the code the evaluation gave: npy's
// status field is the code itself, the text formats' status its wording,
// for every status there is.
TEST(RowFormats, FailedRowsCarryTheStatusCode) {
    const RowColumns columns;
    const RowFormat& npy = format("npy");
    const RowFormat& csv = format("csv");
    const RowFormat& jsonl = format("jsonl");
    int statuses = 0;
    for (int code = 1; code < 64; ++code) {
        const std::string_view text = evaluation_status_text(code);
        if (text == "unknown status") continue;
        ++statuses;
        const RowRecord record{UnixTime{60, 0}, nullptr, static_cast<EvaluationStatus>(code)};
        std::string out;
        npy.failed_row(out, columns, npy.set_prefix(columns, {"1", "", 0}), record);
        std::int32_t status = -1;
        ASSERT_EQ(out.size(), 32u + 48u) << code;
        std::memcpy(&status, out.data() + 28, sizeof status);
        EXPECT_EQ(status, code);
        out.clear();
        csv.failed_row(out, columns, csv.set_prefix(columns, {"1", "", 0}), record);
        // No status text holds a comma or a quote: CSV writes it bare.
        EXPECT_EQ(out.substr(out.size() - text.size() - 2), "," + std::string(text) + "\n") << code;
        out.clear();
        jsonl.failed_row(out, columns, jsonl.set_prefix(columns, {"1", "", 0}), record);
        EXPECT_NE(out.find(",\"status\":\"" + std::string(text) + "\"}"), std::string::npos) << code;
        EXPECT_EQ(row_status_text(record.status), text) << code;
    }
    EXPECT_GE(statuses, 6);
}

// The time columns remembered per thread are the instant's own texts however
// the instants come: sets after one another at the same instants, a set
// that skips some, a run longer than the memo holds, instants out of order,
// repeated, before 1970 and with fractions.
TEST(RowFormats, RememberedTimeColumnsAreTheInstantsTexts) {
    std::vector<UnixTime> order;
    for (int set = 0; set < 3; ++set) {
        for (std::int64_t i = 0; i < 1440; i += (set == 1 ? 7 : 1)) {
            order.push_back(UnixTime{1710460800 + 60 * i, 0});
        }
    }
    for (std::int64_t i = 0; i < 9000; ++i) {  // more than the memo keeps
        order.push_back(UnixTime{1710460800 + 10 * i, static_cast<std::uint32_t>(i % 3) * 250000000u});
    }
    std::mt19937_64 random(7);
    const std::size_t before = order.size();
    for (std::size_t i = 0; i < 5000; ++i) order.push_back(order[random() % before]);
    order.insert(order.end(), {UnixTime{-43200, 0}, UnixTime{-1, 750000000}, UnixTime{-1, 750000000},
                               UnixTime{0, 1}, UnixTime{32535291599, 0}});
    for (const UnixTime& time : order) {
        const InstantColumnTexts& texts = instant_column_texts(time);
        char iso[kInstantTextCapacity];
        char seconds[kUnixSecondsTextCapacity];
        ASSERT_EQ(std::string_view(texts.iso, texts.iso_size),
                  std::string_view(iso, format_instant(time.seconds, time.nanoseconds, iso)));
        ASSERT_EQ(std::string_view(texts.seconds, texts.seconds_size),
                  std::string_view(seconds, format_unix_seconds(time.seconds, time.nanoseconds,
                                                                seconds)));
    }
}

// Instants with a fraction of a second: both time columns carry exactly the
// decimals written, in both formats; whole seconds have none.
TEST(RowFormats, TimesShowTheirFractionWithTheDecimalsItHas) {
    const RowColumns columns;
    const EarthFixedState state{1.0, -2.0, 3.5, 0.0, -0.0, 1e-7, true};
    struct Case {
        UnixTime time;
        const char* csv_times;
        const char* json_times;
    };
    const Case cases[] = {
        {{1710504000, 0}, "2024-03-15T12:00:00Z,1710504000",
         "\"time_utc\":\"2024-03-15T12:00:00Z\",\"time_unix\":1710504000"},
        {{1710504000, 250000000}, "2024-03-15T12:00:00.25Z,1710504000.25",
         "\"time_utc\":\"2024-03-15T12:00:00.25Z\",\"time_unix\":1710504000.25"},
        {{1710504059, 999999000}, "2024-03-15T12:00:59.999999Z,1710504059.999999",
         "\"time_utc\":\"2024-03-15T12:00:59.999999Z\",\"time_unix\":1710504059.999999"},
        {{-2, 750000000}, "1969-12-31T23:59:58.75Z,-1.25",
         "\"time_utc\":\"1969-12-31T23:59:58.75Z\",\"time_unix\":-1.25"},
        {{-1, 500000000}, "1969-12-31T23:59:59.5Z,-0.5",
         "\"time_utc\":\"1969-12-31T23:59:59.5Z\",\"time_unix\":-0.5"},
    };
    for (const Case& c : cases) {
        std::string csv;
        format("csv").row(csv, columns, "P,", RowRecord{c.time, &state});
        EXPECT_EQ(csv, std::string("P,") + c.csv_times +
                           ",1.000000,-2.000000,3.500000,0.000000,-0.000000,0.000000,ok\n");
        std::string json;
        format("jsonl").row(json, columns, "{", RowRecord{c.time, &state});
        EXPECT_EQ(json.substr(0, 1 + std::strlen(c.json_times)), std::string("{") + c.json_times);
    }
}

}  // namespace
}  // namespace sgp4ecef::batch
