// Interpolation of the daily Earth orientation values, across leap seconds.

#include "frames/earth_orientation.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <cstdio>
#include <utility>

namespace sgp4ecef::frames {

namespace {
// Modified Julian Date origin as a Julian date, days.
constexpr double kMjdOrigin = 2400000.5;
// A day-to-day change of UT1-UTC above this is a leap second, s.
constexpr double kLeapSecondThreshold = 0.5;
}  // namespace

EarthOrientationTable::EarthOrientationTable(std::vector<EarthOrientationEntry> entries)
    : entries_(std::move(entries)) {
    last_measured_mjd_ = entries_.empty() ? -1 : entries_.front().mjd - 1;
    for (const EarthOrientationEntry& entry : entries_) {
        if (!entry.predicted) last_measured_mjd_ = entry.mjd;
    }
    leap_after_.assign(entries_.size(), 0);
    for (std::size_t i = 0; i + 1 < entries_.size(); ++i) {
        const double jump = entries_[i + 1].ut1_minus_utc - entries_[i].ut1_minus_utc;
        if (std::fabs(jump) > kLeapSecondThreshold) {
            leap_after_[i] = static_cast<int>(std::lround(jump));
        }
    }
}

EarthOrientationSpan EarthOrientationTable::span() const {
    if (entries_.empty()) return {};
    return {entries_.front().mjd, entries_.back().mjd, last_measured_mjd_};
}

namespace {

// "2024-03-10": the civil date of a Modified Julian Date.
std::string mjd_date(std::int32_t mjd) {
    int year = 0;
    int month = 0;
    int day = 0;
    double fraction = 0.0;
    if (eraJd2cal(kMjdOrigin, mjd, &year, &month, &day, &fraction) != 0) return "MJD " + std::to_string(mjd);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

}  // namespace

std::string describe_span(const EarthOrientationSpan& span) {
    if (span.last_mjd < span.first_mjd) return "no days";
    std::string text = mjd_date(span.first_mjd) + " to " + mjd_date(span.last_mjd);
    if (span.last_measured_mjd >= span.last_mjd) return text + ", all measured";
    if (span.last_measured_mjd < span.first_mjd) return text + ", all predicted";
    return text + ", measured to " + mjd_date(span.last_measured_mjd) + " (predictions after)";
}

bool EarthOrientationTable::values_at(double jd, double jf, const EarthOrientationOptions& options,
                                      EarthOrientationValues& values) const {
    if (entries_.empty() || !std::isfinite(jd) || !std::isfinite(jf)) {
        return false;
    }
    // Whole MJD and fraction of the day. With jd whole + 0.5 both steps are
    // exact and the fraction is jf itself.
    const double mjd = jd - kMjdOrigin;
    double day = std::floor(mjd);
    double fraction = (mjd - day) + jf;
    const double carry = std::floor(fraction);
    day = day + carry;
    fraction = fraction - carry;

    const double first = entries_.front().mjd;
    const double last = entries_.back().mjd;
    if (!(day >= first && day <= last) || (day == last && fraction > 0.0)) {
        return false;
    }
    const auto i = static_cast<std::size_t>(day - first);
    const EarthOrientationEntry& a = entries_[i];
    if (fraction == 0.0) {
        // On an entry's 0h: its own values, untouched by the next day's.
        values.ut1_minus_utc = a.ut1_minus_utc;
        values.xp = a.xp * ERFA_DAS2R;
        values.yp = a.yp * ERFA_DAS2R;
        values.predicted = a.predicted;
    } else {
        const EarthOrientationEntry& b = entries_[i + 1];
        // The next day's UT1-UTC on this day's UTC scale: less the leap second.
        const double next_ut1 = b.ut1_minus_utc - leap_after_[i];
        values.ut1_minus_utc = a.ut1_minus_utc + (next_ut1 - a.ut1_minus_utc) * fraction;
        values.xp = (a.xp + (b.xp - a.xp) * fraction) * ERFA_DAS2R;
        values.yp = (a.yp + (b.yp - a.yp) * fraction) * ERFA_DAS2R;
        values.predicted = a.predicted || b.predicted;
    }
    return options.accept_predicted || !values.predicted;
}

}  // namespace sgp4ecef::frames
