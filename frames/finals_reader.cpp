// The finals2000A layout of the IERS Rapid Service/Prediction Centre
// (finals2000A.all, .data, .daily; finals.all): fixed columns, one day a
// line, Bulletin A values with their I/P flags and, for past days, the
// Bulletin B values.

#include <cmath>
#include <string>

#include "frames/earth_orientation_reader.h"
#include "frames/text_fields.h"

namespace sgp4ecef::frames {

namespace {

// Columns (1-based, inclusive) of the layout's readme.
struct Field {
    std::size_t first;
    std::size_t last;
    const char* name;
};
constexpr Field kMjd{8, 15, "MJD"};
// Beyond any real date (year 2596), and small enough for the entry's int.
constexpr double kLargestMjd = 1.0e6;
constexpr Field kPolarFlagA{17, 17, "Bulletin A polar motion flag"};
constexpr Field kPmxA{19, 27, "Bulletin A PM-x"};
constexpr Field kPmyA{38, 46, "Bulletin A PM-y"};
constexpr Field kUt1FlagA{58, 58, "Bulletin A UT1-UTC flag"};
constexpr Field kUt1A{59, 68, "Bulletin A UT1-UTC"};
constexpr Field kPmxB{135, 144, "Bulletin B PM-x"};
constexpr Field kPmyB{145, 154, "Bulletin B PM-y"};
constexpr Field kUt1B{155, 165, "Bulletin B UT1-UTC"};

std::string where(const Field& f) {
    if (f.first == f.last) {
        return "column " + std::to_string(f.first) + " (" + f.name + ")";
    }
    return "columns " + std::to_string(f.first) + "-" + std::to_string(f.last) + " (" + f.name +
           ")";
}

std::string_view field_of(std::string_view line, const Field& f) {
    return text::columns(line, f.first, f.last);
}

bool blank(std::string_view line, const Field& f) { return text::trim(field_of(line, f)).empty(); }

class LineReader {
public:
    LineReader(std::string_view line, std::size_t number, EarthOrientationReadError& error)
        : line_(line), number_(number), error_(error) {}

    bool number(const Field& f, double& value) {
        if (text::parse_double(field_of(line_, f), value)) {
            return true;
        }
        return fail(where(f) + " is not a number: " + text::quoted(field_of(line_, f)));
    }

    // A flag column: 'I' (measured) or 'P' (predicted).
    bool flag(const Field& f, bool& predicted) {
        const std::string_view v = field_of(line_, f);
        if (v == "I" || v == "P") {
            predicted = v == "P";
            return true;
        }
        return fail(where(f) + " is " + text::quoted(v) + ", expected I or P");
    }

    bool fail(std::string message) {
        error_.line = number_;
        error_.message = std::move(message);
        return false;
    }

private:
    std::string_view line_;
    std::size_t number_;
    EarthOrientationReadError& error_;
};

}  // namespace

bool read_finals2000a_entries(std::string_view text, std::vector<EarthOrientationEntry>& entries,
                              EarthOrientationReadError& error) {
    entries.clear();
    std::size_t pos = 0;
    std::size_t number = 0;
    std::size_t first_without_values = 0;  // line of the first day past the data
    std::string_view line;
    while (text::next_line(text, pos, line)) {
        ++number;
        if (text::trim(line).empty()) {
            continue;
        }
        LineReader in(line, number, error);
        // The MJD names the day; the date in columns 1-6 is not read (files
        // edited by hand or by tools keep the MJD right more often than the
        // two-digit date).
        double mjd = 0.0;
        if (!in.number(kMjd, mjd)) {
            return false;
        }
        if (!(mjd >= 0.0 && mjd <= kLargestMjd) || mjd != std::floor(mjd)) {
            return in.fail(where(kMjd) + " is " + text::quoted(field_of(line, kMjd)) +
                           ", expected a day's 0h (a whole MJD)");
        }
        const auto whole_mjd = static_cast<std::int64_t>(mjd);

        // Which values the line carries: Bulletin A (both flags and values),
        // Bulletin B (three columns), or none (a day past the predictions).
        const bool any_a = !blank(line, kPolarFlagA) || !blank(line, kPmxA) ||
                           !blank(line, kPmyA) || !blank(line, kUt1FlagA) || !blank(line, kUt1A);
        const bool any_b = !blank(line, kPmxB) || !blank(line, kPmyB) || !blank(line, kUt1B);
        if (!any_a && !any_b) {
            if (first_without_values == 0) {
                first_without_values = number;
            }
            continue;
        }
        if (first_without_values != 0) {
            return in.fail("values after line " + std::to_string(first_without_values) +
                           ", which has none: the days with values must be consecutive");
        }

        EarthOrientationEntry entry{};
        entry.mjd = static_cast<std::int32_t>(whole_mjd);
        entry.line = static_cast<std::int32_t>(number);
        // Bulletin A is read whenever present, so that its flags and numbers
        // are checked even on lines whose Bulletin B values are used.
        bool polar_predicted = false;
        bool ut1_predicted = false;
        double xp = 0.0;
        double yp = 0.0;
        double ut1 = 0.0;
        if (any_a) {
            if (!in.flag(kPolarFlagA, polar_predicted) || !in.number(kPmxA, xp) ||
                !in.number(kPmyA, yp) || !in.flag(kUt1FlagA, ut1_predicted) ||
                !in.number(kUt1A, ut1)) {
                return false;
            }
        }
        if (any_b) {
            if (!in.number(kPmxB, entry.xp) || !in.number(kPmyB, entry.yp) ||
                !in.number(kUt1B, entry.ut1_minus_utc)) {
                return false;
            }
            entry.source = EarthOrientationSource::kBulletinB;
            entry.predicted = false;
        } else {
            entry.xp = xp;
            entry.yp = yp;
            entry.ut1_minus_utc = ut1;
            entry.source = EarthOrientationSource::kBulletinA;
            entry.predicted = polar_predicted || ut1_predicted;
        }
        entries.push_back(entry);
    }
    return true;
}

}  // namespace sgp4ecef::frames
