// Number text and row forms: the fixed-decimal text is printf's for every
// kind of double, CSV fields are quoted by RFC 4180, JSON strings escaped,
// fractions of a second shown with as many decimals as they have.

#include "batch/formats/row_format.h"
#include "text/fixed_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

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
    csv.failed_row(failed, columns, csv.set_prefix(columns, {"1", "", 0}), UnixTime{60, 0},
                   "decayed");
    EXPECT_EQ(failed, "1,,1970-01-01T00:00:00Z,1970-01-01T00:01:00Z,60,,,,,,,,,,,,,,decayed\n");
    EXPECT_EQ(row_status_text(EvaluationStatus::kSuccess), "ok");
    EXPECT_EQ(row_status_text(EvaluationStatus::kDecayed), "decayed");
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
        format("csv").row(csv, columns, "P,", RowValues{c.time, &state, nullptr, nullptr});
        EXPECT_EQ(csv, std::string("P,") + c.csv_times +
                           ",1.000000,-2.000000,3.500000,0.000000,-0.000000,0.000000,ok\n");
        std::string json;
        format("jsonl").row(json, columns, "{", RowValues{c.time, &state, nullptr, nullptr});
        EXPECT_EQ(json.substr(0, 1 + std::strlen(c.json_times)), std::string("{") + c.json_times);
    }
}

}  // namespace
}  // namespace sgp4ecef::batch
