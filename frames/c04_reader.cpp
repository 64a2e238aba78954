// The C04 series of the IERS Earth Orientation Centre: a text header, then
// one day a line in whitespace-separated columns.
//
//   EOP 14 C04 (eopc04_IAU2000.62-now):
//     year month day MJD x(") y(") UT1-UTC(s) LOD dX dY and their errors
//   EOP 20 C04 (eopc04.1962-now):
//     year month day hour MJD x(") y(") UT1-UTC(s) dX dY xrt yrt LOD and errors
//
// The 20 C04 lines carry the hour (always 0) and the MJD with decimals.

#include <cmath>
#include <string>
#include <vector>

#include "frames/earth_orientation_reader.h"
#include "frames/text_fields.h"

namespace sgp4ecef::frames {

namespace {

// Splits at runs of spaces and tabs. Leading, trailing and repeated separators give no empty
// words, so "  1962 1  1 " gives three. The words are views into line and live only as long as the
// text.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t begin = line.find_first_not_of(" \t", pos);
        if (begin == std::string_view::npos) {
            break;
        }
        std::size_t end = line.find_first_of(" \t", begin);
        if (end == std::string_view::npos) {
            end = line.size();
        }
        words.push_back(line.substr(begin, end - begin));
        pos = end;
    }
    return words;
}

// A data line starts with a four-digit year; header lines start otherwise.
bool starts_with_year(const std::vector<std::string_view>& words) {
    // Exactly four ASCII digits make a year; "62" or "1962.0" do not.
    if (words.empty() || words[0].size() != 4) {
        return false;
    }
    for (const char c : words[0]) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Records the line and message, then returns false so that callers can write return fail(...).
bool fail(EarthOrientationReadError& error, std::size_t line, std::string message) {
    error.line = line;
    error.message = std::move(message);
    return false;
}

// The ordinal of a zero-based column index for messages; any column after the ninth reads "next".
const char* ordinal(std::size_t i) {
    static const char* const kNames[] = {"first", "second", "third",   "fourth", "fifth",
                                         "sixth", "seventh", "eighth", "ninth"};
    return i < 9 ? kNames[i] : "next";
}

}  // namespace

// Clears entries, then appends one entry per data line in file order. It stops with false at the
// first bad line, with error filled. A text without data lines returns true with entries empty,
// and the caller refuses that.
bool read_c04_entries(std::string_view text, std::vector<EarthOrientationEntry>& entries,
                      EarthOrientationReadError& error) {
    entries.clear();
    std::size_t pos = 0;
    std::size_t number = 0;
    std::string_view line;
    while (text::next_line(text, pos, line)) {
        ++number;
        const std::vector<std::string_view> words = split(line);
        // Blank lines and lines whose first word starts with '#' are skipped anywhere in the file.
        if (words.empty() || words[0].front() == '#') {
            continue;
        }
        if (!starts_with_year(words)) {
            // A line that does not start with a year counts as header only before the first entry;
            // after one, it refuses the file.
            if (entries.empty()) {
                continue;  // the header
            }
            return fail(error, number,
                        "expected a C04 entry (year month day MJD x y UT1-UTC ...), found " +
                            text::quoted(line));
        }
        // 14 C04: the MJD is the fourth word, an integer. 20 C04: an hour
        // comes first, and the MJD has decimals.
        const bool with_hour = words.size() > 4 && words[4].find('.') != std::string_view::npos &&
                               words[3].find('.') == std::string_view::npos &&
                               words[3].size() <= 2;
        // The index of x. The MJD is the word just before it, and x, y and UT1-UTC are the three
        // words from it: words 4 to 6 for 14 C04, 5 to 7 for 20 C04.
        const std::size_t first_value = with_hour ? 5 : 4;
        // Columns after UT1-UTC are never parsed, so their count and content do not matter.
        if (words.size() < first_value + 3) {
            return fail(error, number,
                        "has " + std::to_string(words.size()) + " columns, expected at least " +
                            std::to_string(first_value + 3) +
                            " (year month day " + (with_hour ? "hour " : "") +
                            "MJD x y UT1-UTC)");
        }
        std::int64_t year = 0;
        std::int64_t month = 0;
        std::int64_t day = 0;
        std::int64_t hour = 0;
        double mjd = 0.0;
        double values[3] = {};
        // Words 0 to 2 go to year, month and day, word 3 to hour when there is one, word
        // first_value-1 to the MJD, and the rest to values[i - first_value]. For 14 C04, i = 3 is
        // first_value-1 and so reads the MJD.
        for (std::size_t i = 0; i < first_value + 3; ++i) {
            bool ok = true;
            if (i < 3 || (with_hour && i == 3)) {
                std::int64_t* const targets[] = {&year, &month, &day, &hour};
                ok = text::parse_int(words[i], *targets[i]);
            } else if (i == first_value - 1) {
                ok = text::parse_double(words[i], mjd);
            } else {
                ok = text::parse_double(words[i], values[i - first_value]);
            }
            if (!ok) {
                return fail(error, number,
                            std::string("the ") + ordinal(i) + " column is not a number: " +
                                text::quoted(words[i]));
            }
        }
        // The negated test also refuses a NaN MJD, which fails both comparisons.
        if (!(mjd >= 0.0 && mjd <= 1.0e6)) {
            return fail(error, number,
                        "MJD " + std::string(words[first_value - 1]) + " is out of range");
        }
        // Only daily 0h entries are kept: an hour other than 0, or an MJD such as 59000.5, refuses
        // the line.
        if (hour != 0 || mjd != std::floor(mjd)) {
            return fail(error, number,
                        "the entry is not at 0h UTC (MJD " + std::string(words[first_value - 1]) +
                            "): the series must be daily at 0h");
        }
        const auto whole_mjd = static_cast<std::int64_t>(mjd);
        // The calendar date must convert to the same whole MJD, so a mistyped date or MJD refuses
        // the line.
        if (month < 1 || month > 12 || day < 1 || day > 31 ||
            text::modified_julian_date(year, static_cast<int>(month), static_cast<int>(day)) !=
                whole_mjd) {
            return fail(error, number,
                        "the date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                            std::to_string(day) + " is not MJD " + std::to_string(whole_mjd));
        }
        // Only x, y and UT1-UTC are kept. C04 entries are never marked predicted, and line is kept
        // for the messages of the later checks.
        EarthOrientationEntry entry{};
        entry.mjd = static_cast<std::int32_t>(whole_mjd);
        entry.xp = values[0];
        entry.yp = values[1];
        entry.ut1_minus_utc = values[2];
        entry.predicted = false;
        entry.source = EarthOrientationSource::kC04;
        entry.line = static_cast<std::int32_t>(number);
        entries.push_back(entry);
    }
    // Whether the days are consecutive is left to the caller's check_sequence.
    return true;
}

}  // namespace sgp4ecef::frames
