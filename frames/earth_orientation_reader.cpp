// Earth orientation files: the layout recognised, the entries read, and the
// checks across lines (consecutive days, UT1-UTC steps).

#include "frames/earth_orientation_reader.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "frames/text_fields.h"

namespace sgp4ecef::frames {

namespace {

// Largest day-to-day change of UT1-UTC taken as a day's drift, s; a larger
// one must be a leap second, 1 s within kLeapSecondTolerance.
constexpr double kLargestDailyChange = 0.5;
// A larger step counts as a leap second when its size is within 0.1 s of 1 s, that is strictly
// between 0.9 and 1.1 s.
constexpr double kLeapSecondTolerance = 0.1;

// Checks each adjacent pair once and stops at the first bad one, reporting the later entry's line.
bool check_sequence(const std::vector<EarthOrientationEntry>& entries,
                    EarthOrientationReadError& error) {
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const EarthOrientationEntry& a = entries[i - 1];
        const EarthOrientationEntry& b = entries[i];
        // Gaps, repeated days and days that go backward are all refused; MJD 100 followed by 102
        // fails here.
        if (b.mjd != a.mjd + 1) {
            error.line = static_cast<std::size_t>(b.line);
            error.message = "MJD " + std::to_string(b.mjd) + " follows MJD " +
                            std::to_string(a.mjd) + " (line " + std::to_string(a.line) +
                            "): the entries must be consecutive days";
            return false;
        }
        const double step = b.ut1_minus_utc - a.ut1_minus_utc;
        // A step of 0.3 s or exactly 0.5 s passes as drift, and one of -1.02 s passes as a leap
        // second; 0.7 s or 1.2 s is refused.
        if (std::fabs(step) > kLargestDailyChange &&
            !(std::fabs(std::fabs(step) - 1.0) < kLeapSecondTolerance)) {
            char text[64];
            std::snprintf(text, sizeof text, "%.7f", step);
            error.line = static_cast<std::size_t>(b.line);
            error.message = std::string("UT1-UTC changes by ") + text +
                            " s from the day before: neither a day's drift (under 0.5 s) "
                            "nor a leap second (1 s)";
            return false;
        }
    }
    return true;
}

}  // namespace

// Gives "name:line: message"; the line is left out when it is 0, which marks an error about the
// whole text.
std::string describe(const EarthOrientationReadError& error, std::string_view source_name) {
    std::string out(source_name);
    if (error.line != 0) {
        out += ":" + std::to_string(error.line);
    }
    out += ": " + error.message;
    return out;
}

// Only the first non-blank line decides, and an empty or all-blank text counts as C04.
EarthOrientationFormat detect_earth_orientation_format(std::string_view text) {
    std::size_t pos = 0;
    std::string_view line;
    while (text::next_line(text, pos, line)) {
        if (text::trim(line).empty()) {
            continue;
        }
        // A finals line: the MJD with two decimals in columns 8-15, and the
        // two-digit year, month and day before it.
        const std::string_view mjd = text::columns(line, 8, 15);
        // A finals line needs an eight-character MJD field with '.' as its sixth character, a
        // space just before that field, and only digits and spaces in its first six characters.
        // When every character qualifies, find_first_not_of returns npos, which also passes the
        // test.
        const bool finals = mjd.size() == 8 && mjd[5] == '.' &&
                            text::columns(line, 7, 7) == " " &&
                            line.find_first_not_of(" 0123456789") >= 6;
        return finals ? EarthOrientationFormat::kFinals2000A : EarthOrientationFormat::kC04;
    }
    return EarthOrientationFormat::kC04;
}

// The table is assigned only when reading and every check succeed; on any failure it is left as it
// was and error is set.
bool read_earth_orientation(std::string_view text, EarthOrientationTable& table,
                            EarthOrientationReadError& error) {
    std::vector<EarthOrientationEntry> entries;
    const EarthOrientationFormat format = detect_earth_orientation_format(text);
    const bool read = format == EarthOrientationFormat::kFinals2000A
                          ? read_finals2000a_entries(text, entries, error)
                          : read_c04_entries(text, entries, error);
    if (!read) {
        return false;
    }
    if (entries.empty()) {
        error.line = 0;
        error.message = format == EarthOrientationFormat::kFinals2000A
                            ? "no day with values: expected a finals2000A file (finals2000A.all "
                              "or finals.data from the IERS)"
                            : "no entries: expected a finals2000A file (finals2000A.all from the "
                              "IERS Rapid Service) or a C04 series (eopc04 from the IERS Earth "
                              "Orientation Centre)";
        return false;
    }
    if (!check_sequence(entries, error)) {
        return false;
    }
    // Leap seconds are found from the UT1-UTC jumps when the table is constructed.
    table = EarthOrientationTable(std::move(entries));
    return true;
}

bool read_earth_orientation_file(const std::string& path, EarthOrientationTable& table,
                                 EarthOrientationReadError& error) {
    std::error_code ec;
    // With ec, a failed type check does not throw; the path then goes on to the open below.
    if (std::filesystem::is_directory(path, ec)) {
        error.line = 0;
        error.message = "is a directory, expected an Earth orientation file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error.line = 0;
        error.message = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    // Only a hard read error fails here; an empty file reads fine and is refused later as having
    // no entries.
    if (in.bad()) {
        error.line = 0;
        error.message = "cannot read the file";
        return false;
    }
    return read_earth_orientation(contents.str(), table, error);
}

}  // namespace sgp4ecef::frames
