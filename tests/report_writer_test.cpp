// Report entries: the "%f" form of the numbers, the whole entry in both forms,
// and the buffered sink.

#include "cli/report_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace {

using sgp4ecef::EarthFixedState;
using sgp4ecef::EntryForm;

// printf's "%f" of a value in the C locale: the reference the entries follow.
std::string printf_fixed(double value) {
    // setlocale changes the whole process. The reference is therefore always made in the C locale,
    // whatever an earlier test left behind.
    std::setlocale(LC_NUMERIC, "C");
    char text[512];
    // 512 bytes hold the widest result: a sign, 309 digits for the largest double, then ".000000".
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// format_report_entry returns the entry's length, which becomes the string's size. A result of 0
// means the entry did not fit.
std::string entry_text(std::string_view catalog, std::int64_t epoch, std::int64_t instant,
                       const EarthFixedState& state, EntryForm form) {
    char buffer[sgp4ecef::kReportEntryCapacity];
    const std::size_t length =
        sgp4ecef::format_report_entry(buffer, sizeof buffer, catalog, epoch, instant, state, form);
    return std::string(buffer, length);
}

// The x field of an entry whose other numbers are 0.
std::string fixed_field(double value) {
    // An empty catalogue and zeros elsewhere keep every field before x at a fixed width.
    const EarthFixedState state{value, 0.0, 0.0, 0.0, 0.0, 0.0, true};
    const std::string entry = entry_text("", 0, 0, state, EntryForm::single_instant);
    // The entry is ",0,0,<x>,0.000000,..."; the x field lies after the third comma.
    const std::size_t start = entry.find(',', entry.find(',', 1) + 1) + 1;
    // x ends at the next comma.
    return entry.substr(start, entry.find(',', start) - start);
}

struct FixedCase {
    double value;
    const char* text;  // the expected "%f" text, written out
};

// Each row also records the C library's own answer, so a disagreeing library shows up as a table
// failure, not a writer failure.
const FixedCase kFixedCases[] = {
    {0.0, "0.000000"},
    {-0.0, "-0.000000"},                // negative zero keeps its sign
    {-1e-7, "-0.000000"},               // small negatives that round to zero keep the sign
    {-4.9e-7, "-0.000000"},
    {-5e-7, "-0.000000"},               // the double lies just below the tie
    {-5.000001e-7, "-0.000001"},
    {0.0000005, "0.000000"},            // 5e-7 is stored a little below the tie
    {2.5e-7, "0.000000"},
    {0.1234565, "0.123456"},            // stored below the tie: no round-half-up
    {0.0000015, "0.000002"},            // stored above the tie
    {0x1p-1, "0.500000"},
    {0.9999995, "1.000000"},            // stored just above the tie: carries
    {0x1p-7, "0.007812"},               // 0.0078125, an exact binary tie: to even
    {0x3p-7, "0.023438"},               // 0.0234375, an exact binary tie: to even
    {-0x1p-7, "-0.007812"},
    {1e6 + 0x5p-7, "1000000.039062"},   // ...0390625 exactly
    {0.99999951, "1.000000"},           // carry into the integer part
    {9.9999996, "10.000000"},
    {1e15 + 0.5, "1000000000000000.500000"},
    {1e20, "100000000000000000000.000000"},
    {1e22, "10000000000000000000000.000000"},
    {123456789012345678.0, "123456789012345680.000000"},  // the double's own digits
    {-6378137.123456789, "-6378137.123457"},
    {42164000.5, "42164000.500000"},
    {7612.3456785, "7612.345678"},      // below the tie as stored
    {-7612.3456785, "-7612.345678"},
    {-3.4028234663852886e38, "-340282346638528859811704183484516925440.000000"},
    {std::numeric_limits<double>::denorm_min(), "0.000000"},
    {-std::numeric_limits<double>::denorm_min(), "-0.000000"},
};

TEST(ReportWriter, PrintsEveryNumberExactlyAsPrintfFixedInTheCLocale) {
    for (const FixedCase& row : kFixedCases) {
        const std::string reference = printf_fixed(row.value);
        // This first check tests the table against snprintf; only the second check tests the
        // writer.
        EXPECT_EQ(reference, row.text) << "the C library disagrees with the table";
        EXPECT_EQ(fixed_field(row.value), reference) << row.text;
    }
}

TEST(ReportWriter, PrintsTheLargestDoublesLikePrintf) {
    // Each extreme is paired with the two doubles straddling the six-digit tie at 5e-7.
    const double extremes[] = {std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(), 0x1.fffffffffffffp+52,
                               0x1p+53 + 2.0, std::nextafter(0.0000005, 1.0),
                               std::nextafter(-0.0000005, -1.0)};
    for (const double value : extremes) {
        EXPECT_EQ(fixed_field(value), printf_fixed(value)) << value;
    }
}

TEST(ReportWriter, AgreesWithPrintfOverAWideSpreadOfValues) {
    // A deterministic walk over magnitudes from 1e-9 to 1e9 and both signs,
    // with fractions that land near six-digit ties.
    std::uint64_t seed = 0x9E3779B97F4A7C15u;
    for (int k = 0; k < 20000; ++k) {
        // A 64-bit linear congruential step. Unsigned overflow wraps by definition, so the walk is
        // the same on every run.
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        // The top 53 bits scaled by 2^-53 give a value in [0, 1).
        const double unit = static_cast<double>(seed >> 11) * 0x1p-53;
        // Exponents from −9 to 9.
        const int exponent = static_cast<int>(seed % 19) - 9;
        double value = unit * std::pow(10.0, exponent);
        // Bit 7 picks the sign and bit 9 picks a near-tie value, so the two choices vary
        // independently.
        if ((seed >> 7) & 1u) {
            value = -value;
        }
        if ((seed >> 9) & 1u) {
            // Rounding to six decimals and adding 5e-7 lands on or next to a rounding tie.
            value = std::round(value * 1e6) / 1e6 + 5e-7;  // near a tie
        }
        // ASSERT stops at the first mismatch, not after up to 20000 messages.
        ASSERT_EQ(fixed_field(value), printf_fixed(value)) << value;
    }
}

TEST(ReportWriter, DoesNotFollowTheProcessLocale) {
    // A locale with a decimal comma, when the system has one.
    const char* const names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    const char* chosen = nullptr;
    for (const char* name : names) {
        // setlocale returns null for a locale that is not installed, so the first installed name
        // wins.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    // Formatted while the decimal-comma locale is active, if one was found.
    const std::string text = fixed_field(-6378137.123456789);
    // The locale is restored before the skip so that later tests start in the C locale either way.
    std::setlocale(LC_ALL, "C");
    if (chosen == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    EXPECT_EQ(text, "-6378137.123457");
}

struct EntryCase {
    const char* what;
    const char* catalog;
    std::int64_t epoch;
    std::int64_t instant;
    EarthFixedState state;
    EntryForm form;
    const char* text;
};

// Field order is catalogue, epoch, instant, x, y, z, vx, vy, vz. The state's final flag appears
// nowhere in the text, whether true or false.
const EntryCase kEntryCases[] = {
    {"single instant: no terminator, no line break", "25544", 1704110400, 1700000000,
     {-6378137.123456789, 42164000.5, -0.0, 7612.3456785, -1e-7, 0.1234565, true},
     EntryForm::single_instant,
     "25544,1704110400,1700000000,-6378137.123457,42164000.500000,-0.000000,7612.345678,"
     "-0.000000,0.123456"},
    {"series: closed by a semicolon", "25544", 1704110400, 1700000120,
     {1.0, 2.0, 3.0, -4.0, -5.0, -6.0, true}, EntryForm::series,
     "25544,1704110400,1700000120,1.000000,2.000000,3.000000,-4.000000,-5.000000,-6.000000;"},
    {"epoch before 1970 shows -1", "00005", -1, 1700000000, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, true},
     EntryForm::single_instant,
     "00005,-1,1700000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000"},
    {"instants beyond 32 bits in full", "1", 1704110400, 4611686014132420609,
     {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, true}, EntryForm::series,
     "1,1704110400,4611686014132420609,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000;"},
    {"64-bit extremes", " 123", INT64_MIN, INT64_MAX, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, false},
     EntryForm::single_instant,
     " 123,-9223372036854775808,9223372036854775807,0.500000,0.500000,0.500000,0.500000,"
     "0.500000,0.500000"},
    {"empty catalogue text", "", 0, 0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, true}, EntryForm::series,
     ",0,0,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000;"},
};

TEST(ReportWriter, FormatsWholeEntriesInBothForms) {
    for (const EntryCase& row : kEntryCases) {
        EXPECT_EQ(entry_text(row.catalog, row.epoch, row.instant, row.state, row.form), row.text)
            << row.what;
    }
}

TEST(ReportWriter, WritesTheSameAsPrintfOfTheWholeEntry) {
    const EarthFixedState state{-4.9e-7, 1e20, 1e15 + 0.5, 2.5e-7, 0.0000005, -6378137.123456789,
                                true};
    std::setlocale(LC_NUMERIC, "C");
    char reference[1024];
    // One snprintf of the whole entry, so separators and integer formatting are checked together
    // with the numbers.
    std::snprintf(reference, sizeof reference, "%s,%lld,%lld,%f,%f,%f,%f,%f,%f;", "43013",
                  -1LL, 3000000000LL, state.x, state.y, state.z, state.vx, state.vy, state.vz);
    EXPECT_EQ(entry_text("43013", -1, 3000000000LL, state, EntryForm::series), reference);
}

TEST(ReportWriter, ReportsZeroWhenTheEntryDoesNotFit) {
    const EarthFixedState state{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, true};
    const std::string full = entry_text("25544", 1, 2, state, EntryForm::series);
    char buffer[sgp4ecef::kReportEntryCapacity];
    // A capacity equal to the text's length is enough: no room for a terminating null is needed.
    EXPECT_EQ(sgp4ecef::format_report_entry(buffer, full.size(), "25544", 1, 2, state,
                                            EntryForm::series),
              full.size());
    // Too small by any amount, including a single byte, gives 0.
    for (std::size_t capacity : {std::size_t{0}, std::size_t{3}, full.size() - 1}) {
        EXPECT_EQ(sgp4ecef::format_report_entry(buffer, capacity, "25544", 1, 2, state,
                                                EntryForm::series),
                  0u)
            << capacity;
    }
}

TEST(ReportWriter, FitsTheLongestPossibleEntryIntoTheAdvertisedCapacity) {
    const double big = -std::numeric_limits<double>::max();
    const EarthFixedState state{big, big, big, big, big, big, true};
    const std::string catalog(sgp4ecef::kReportCatalogMaxLength, '9');
    // The longest entry is the catalogue plus 8 commas, two 20-character INT64_MIN values, six
    // 317-character numbers and a semicolon: catalogue + 1951 bytes. A nonzero length shows it
    // fits in kReportEntryCapacity.
    EXPECT_NE(entry_text(catalog, INT64_MIN, INT64_MIN, state, EntryForm::series).size(), 0u);
}

// Contents of a temporary stream from its start.
std::string read_back(std::FILE* stream) {
    // Flushing makes buffered writes visible before reading. rewind also clears the end-of-file
    // indicator left by an earlier read.
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    char chunk[4096];
    std::size_t got;
    // fread returns 0 at the end of the file, which ends the loop.
    while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) {
        text.append(chunk, got);
    }
    return text;
}

TEST(ReportSink, WritesEntriesInOrderAcrossManyBufferFills) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    std::string expected;
    {
        sgp4ecef::ReportSink sink(stream);
        for (int i = 0; i < 5000; ++i) {
            const EarthFixedState state{i * 1000.123456789, -i * 0.5, 1e-7 * i, -1e-7, i * 7.0,
                                        6378137.0 / (i + 1), true};
            // Instants start 47 below 2147483647 and pass it from the second entry, so 64-bit
            // output is exercised.
            const std::int64_t instant = 2147483600LL + 60LL * i;
            sink.write_entry("25544", 1704110400, instant, state, EntryForm::series);
            expected += entry_text("25544", 1704110400, instant, state, EntryForm::series);
        }
        // An explicit flush is needed before reading, because the sink still exists at this point.
        sink.flush();
        const std::string text = read_back(stream);
        // More than 196608 bytes in all.
        EXPECT_GT(text.size(), std::size_t{3 * 64 * 1024});
        EXPECT_EQ(text, expected);
        // The series form joins entries with semicolons only.
        EXPECT_EQ(text.find('\n'), std::string::npos);
    }
    // The stream is closed after the sink's scope ends, so the sink's destructor writes into an
    // open stream.
    std::fclose(stream);
}

TEST(ReportSink, HoldsEntriesUntilFlushedOrDestroyed) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    const EarthFixedState state{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, true};
    const std::string entry = entry_text("7", 8, 9, state, EntryForm::single_instant);
    {
        sgp4ecef::ReportSink sink(stream);
        sink.write_entry("7", 8, 9, state, EntryForm::single_instant);
        EXPECT_EQ(read_back(stream), "") << "an entry was written before the buffer filled";
        // C requires a positioning call between reading and writing on one stream; this one lets
        // the destructor's output follow the read.
        std::fseek(stream, 0, SEEK_END);
    }
    // Destroying the sink wrote the held entry.
    EXPECT_EQ(read_back(stream), entry);
    std::fclose(stream);
}

}  // namespace
