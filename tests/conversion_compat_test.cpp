// The WebAssembly build's replacements of floating-point from_chars and
// to_chars (text/conversion_compat.h) against the standard library's own:
// the same value bits, the same end and the same error for every text.
#include "text/conversion_compat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

namespace replacement = sgp4ecef::compat::replacement;  // qualified calls: no std:: found by ADL

// Copies the double's bytes into an integer so that comparisons are exact. 0.0 and -0.0, or two
// NaNs with different payloads, then differ even where == would not, and bit 63 is the sign.
std::uint64_t bits_of(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Parses the whole text once with the replacement and once with std::from_chars. Both must give
// the same error code, consume the same number of characters and leave the same value bits.
void expect_same_reading(const std::string& text, std::chars_format format) {
    double ours = 12345.0;
    double standard = 12345.0;  // untouched on an error: both must leave it
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto a = replacement::from_chars(first, last, ours, format);
    const auto b = std::from_chars(first, last, standard, format);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    EXPECT_EQ(a.ptr - first, b.ptr - first) << '"' << text << '"';
    if (standard != standard) {  // NaN: the payload is the C library's choice, not the value
        EXPECT_TRUE(ours != ours) << '"' << text << '"';
        // For NaN results only bit 63, the sign, has to agree.
        EXPECT_EQ(bits_of(ours) >> 63, bits_of(standard) >> 63) << '"' << text << '"';
    } else {
        EXPECT_EQ(bits_of(ours), bits_of(standard)) << '"' << text << '"';
    }
}

TEST(ConversionCompat, ReadsEdgeCasesAsTheStandardDoes) {
    const char* const general[] = {
        "0", "-0", "0.0", "1", "-1", "1.", ".5", "-.5", ".", "-", "", " 1", "+1", "-+1", "--1",
        "1e5", "1e", "1e+", "1e-", "1E-5", "2.5e-3x", "00000123.4500000", "0x1p3", "0X10", "inf",
        "-infinity", "nan", "nan(123)", "1.7976931348623157e308", "1.8e308", "4.9e-324", "2e-324",
        "1e-400", "-1e-400", "1e400", "9007199254740993", "9007199254740992", "123456789012345678901",
        "0.1", "0.00018", "18000-3", "15.50000000", "51.6400 120", "1e22", "1e23", "1e-22", "1e-23",
        "12345678901234567e-5", "9999999999999999999", "0.000000000000000000000000000001",
        "1.00000000000000011102230246251565404236316680908203125",  // the tie above 1
        "1.00000000000000011102230246251565404236316680908203126"};
    for (const char* text : general) expect_same_reading(text, std::chars_format::general);
    // The hex texts carry no 0x prefix, since std::from_chars in hex format reads none. "0x1p3"
    // and "g" instead check where both readings stop.
    const char* const hex[] = {"1p3", "1.8p1", "-1p-1074", "1p-1075", "fffp0", "g", "", "-", "1p",
                               "0x1p3", "inf", "nan", "1.fffffffffffff8p1023"};
    for (const char* text : hex) expect_same_reading(text, std::chars_format::hex);
}

TEST(ConversionCompat, ReadsRandomDecimalsAsTheStandardDoes) {
    // A fixed seed makes the 200000 texts the same on every run, so a failure reproduces.
    std::mt19937_64 random(36);
    std::uniform_int_distribution<int> digit(0, 9), length(1, 24), exponent(-330, 330), coin(0, 3);
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        if (coin(random) == 0) text += '-';
        // length gives 1..24, so the remainder gives 0..11 whole digits. With zero digits and no
        // fraction the text is empty or just "-".
        const int whole = length(random) % 12;
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + digit(random));
        // Three draws in four (coin values 1..3) add a point and a fraction.
        if (coin(random) != 0) {
            text += '.';
            const int fraction = length(random);
            for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + digit(random));
        }
        if (coin(random) == 0) {
            text += 'e';
            // A quarter of the exponents span -330..330, past both ends of the double range. The
            // rest are divided by 15 with truncation, for example 330 / 15 = 22 and -329 / 15 =
            // -21.
            text += std::to_string(coin(random) == 0 ? exponent(random) : exponent(random) / 15);
        }
        expect_same_reading(text, std::chars_format::general);
        // Stops at the first mismatch so that one fault does not print thousands of failures.
        if (HasFailure()) return;
    }
}

TEST(ConversionCompat, WritesFixedDecimalsAsTheStandardDoes) {
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.0625, 1e21, 1e300, -1e-300,
                                  4.9e-324, 1.7976931348623157e308, 6378137.0000005, 0.0000005,
                                  -0.0000005, 0.0000015, 123456.7890125};
    std::mt19937_64 random(45);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = random();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        // value == value drops NaN, and value - value == 0.0 drops the infinities because inf -
        // inf is NaN. Only finite random patterns are written.
        if (value == value && value - value == 0.0) values.push_back(value);
        // A whole number in [-1e10, 1e10) divided by 1024 is exact in a double and has at most ten
        // binary fraction digits. Such values can sit exactly halfway between two outputs at the
        // tested precisions, which exercises the rounding of ties.
        values.push_back(static_cast<double>(static_cast<std::int64_t>(random() % 20000000000ULL) - 10000000000LL) /
                         1024.0);
    }
    // 400 characters hold the largest finite double in fixed form (309 integer digits) together
    // with sign, point and 17 decimals.
    char ours[400], standard[400];
    for (const double value : values) {
        for (const int precision : {0, 3, 6, 9, 17}) {
            const auto a = replacement::to_chars(ours, ours + sizeof ours, value, std::chars_format::fixed, precision);
            const auto b = std::to_chars(standard, standard + sizeof standard, value, std::chars_format::fixed,
                                         precision);
            // ASSERT ends the test at the first difference, and the message names the precision.
            ASSERT_EQ(a.ec, b.ec);
            ASSERT_EQ(std::string(ours, a.ptr), std::string(standard, b.ptr)) << precision;
        }
    }
    // Too little room: value_too_large, as the standard reports it.
    char small[4];
    // "12345.00" needs eight characters and only four are given.
    EXPECT_EQ(replacement::to_chars(small, small + 4, 12345.0, std::chars_format::fixed, 2).ec, std::errc::value_too_large);
}

}  // namespace
