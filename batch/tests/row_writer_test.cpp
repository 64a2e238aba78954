// Number text and row forms: the fixed-decimal text is printf's for every
// kind of double, CSV fields are quoted by RFC 4180, JSON strings escaped.

#include "batch/row_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>

namespace sgp4ecef::batch {
namespace {

// Reference text from snprintf's "%.*f". 512 bytes is room for any finite double at 9 decimals:
// the largest has 309 integer digits, so with sign, point and decimals it needs about 320
// characters.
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

TEST(RowWriter, FixedTextIsPrintfsForEdgeAndRandomValues) {
    // Both zero signs, values that round to zero at 6 decimals with either sign, the smallest
    // subnormal, and large magnitudes. 0.0078125 is exactly 2^-7, so at 6 decimals it lies exactly
    // halfway between 0.007812 and 0.007813. Its nextafter neighbours must round away from that
    // tie.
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
    // Magnitudes from 1e-12 to 1e9. Below 5e-10, even 9 decimals print only zeros, so the
    // rounding-to-zero path is hit often.
    std::uniform_real_distribution<double> exponent(-12.0, 9.0);
    for (int i = 0; i < 200000; ++i) {
        const double magnitude = std::pow(10.0, exponent(random));
        const double v = (random() & 1u) ? magnitude : -magnitude;
        const int d = (i % 2 == 0) ? 6 : 9;
        // ASSERT stops at the first mismatch rather than flooding 200000 failures. hexfloat prints
        // the exact bits needed to reproduce it.
        ASSERT_EQ(fixed(v, d), printf_fixed(v, d)) << std::hexfloat << v;
        // Raw 64-bit patterns reach every exponent, subnormals and values near the largest double.
        // NaN and infinity patterns are skipped because %f prints them as words.
        const double bits = std::bit_cast<double>(random());
        if (std::isfinite(bits)) {
            ASSERT_EQ(fixed(bits, d), printf_fixed(bits, d)) << std::hexfloat << bits;
        }
    }
}

TEST(RowWriter, QuotesCsvFieldsAndEscapesJsonStrings) {
    RowLayout csv;
    // A field holding a comma or quote is wrapped in quotes, and its quotes are doubled. A plain
    // field stays bare. Epoch 0 gives 1970-01-01T00:00:00Z. The leading text ends in a separator
    // for the columns that follow.
    EXPECT_EQ(set_columns(csv, "99001", "A, \"B\"", 0).leading, "99001,\"A, \"\"B\"\"\",1970-01-01T00:00:00Z,");
    EXPECT_EQ(set_columns(csv, "99001", "PLAIN", 0).leading, "99001,PLAIN,1970-01-01T00:00:00Z,");
    RowLayout json;
    json.format = OutputFormat::jsonl;
    EXPECT_EQ(set_columns(json, "99001", "A\"\\\t\xc3\xa9", 0).leading,
              "{\"catalog_number\":\"99001\",\"name\":\"A\\\"\\\\\\u0009\xc3\xa9\",\"epoch_utc\":\"1970-01-01T00:00:00Z\",");
}

TEST(RowWriter, HeaderNamesEveryColumnWithItsUnit) {
    RowLayout layout;
    layout.geodetic = true;
    layout.observer = true;
    // With both options on, the header has 19 columns: 11 base, 3 geodetic, 4 observer, and
    // status.
    EXPECT_EQ(header_row(layout),
              "catalog_number,name,epoch_utc,time_utc,time_unix,x_m,y_m,z_m,vx_m_s,vy_m_s,vz_m_s,"
              "lat_deg,lon_deg,height_m,azimuth_deg,elevation_deg,range_m,range_rate_m_s,status\n");
    std::string failed;
    append_failed_row(failed, layout, set_columns(layout, "1", "", 0), 60, "decayed");
    // 60 s after epoch 0 gives 00:01:00Z and time_unix 60. The empty name stays an empty field.
    // The 13 value columns stay empty, and the status text fills the last one.
    EXPECT_EQ(failed, "1,,1970-01-01T00:00:00Z,1970-01-01T00:01:00Z,60,,,,,,,,,,,,,,decayed\n");
    EXPECT_EQ(status_text(EvaluationStatus::kSuccess), "ok");
    EXPECT_EQ(status_text(EvaluationStatus::kDecayed), "decayed");
}

}  // namespace
}  // namespace sgp4ecef::batch
