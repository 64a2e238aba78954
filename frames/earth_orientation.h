#pragma once
// Earth orientation data: the daily UT1-UTC and polar motion of the IERS,
// and their values at any instant of the table's span.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sgp4ecef::frames {

// Where an entry's values come from.
enum class EarthOrientationSource : std::uint8_t {
    kBulletinA,  // finals2000A: IERS Bulletin A (rapid service, with I/P flags)
    kBulletinB,  // finals2000A: IERS Bulletin B columns (final values)
    kC04,        // the IERS C04 combined series (final values)
};

// One day of the table, at 0h UTC.
struct EarthOrientationEntry {
    std::int32_t mjd;            // Modified Julian Date of the day's 0h UTC
    double ut1_minus_utc;        // UT1-UTC, s
    double xp;                   // polar motion x, arcsec
    double yp;                   // polar motion y, arcsec
    bool predicted;              // Bulletin A prediction (flag P) in either value
    EarthOrientationSource source;
    std::int32_t line;           // line of the file it was read from (1 = first)
};

// The values at one instant, interpolated.
struct EarthOrientationValues {
    double ut1_minus_utc;  // s
    double xp;             // rad
    double yp;             // rad
    bool predicted;        // drawn from a predicted entry
};

// What an instant may be answered from.
struct EarthOrientationOptions {
    bool accept_predicted = true;  // false: an instant that draws on a prediction fails
};

// The days a table covers, as Modified Julian Dates of their 0h UTC.
struct EarthOrientationSpan {
    std::int32_t first_mjd = 0;
    std::int32_t last_mjd = -1;          // before first_mjd for an empty table
    std::int32_t last_measured_mjd = -1; // the last entry that is no prediction;
                                         // before first_mjd when every entry is one
};

// Daily entries, consecutive days in increasing order.
//
// Between two entries each value is interpolated linearly in time (UTC).
// A leap second shows in the file as a jump of about 1 s in UT1-UTC between
// two consecutive days (UTC falls back by 1 s at the end of the first day):
// the jump is not interpolated through. Within the day that ends with the
// leap second, UT1-UTC runs from the day's value to the next day's value less
// the leap second, that is, UT1-UTC minus the accumulated leap seconds is
// what is interpolated. A difference of more than 0.5 s between two days is
// taken as a leap second (the daily change of UT1-UTC stays below 0.005 s);
// the fractional steps of UTC before 1972 are interpolated through.
class EarthOrientationTable {
public:
    EarthOrientationTable() = default;

    // entries  consecutive days (mjd increasing by 1), checked by the
    //          readers; leap seconds are found from the UT1-UTC jumps
    explicit EarthOrientationTable(std::vector<EarthOrientationEntry> entries);

    const std::vector<EarthOrientationEntry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    EarthOrientationSpan span() const;

    // Leap seconds between entry i and entry i + 1 (+1 for an inserted
    // second, -1 for a removed one, 0 on a day without), for i < size - 1.
    int leap_seconds_after(std::size_t i) const { return leap_after_[i]; }

    // Values at a UTC instant given as a two-part Julian date.
    //
    // jd, jf   UTC Julian date as day part and fraction (jd + jf), days; jd
    //          whole + 0.5 and jf in [0, 1) are exact, other splits are
    //          normalised first
    // values   written when the call returns true: UT1-UTC in s, xp and yp
    //          in rad (arcsec times ERFA_DAS2R)
    // returns false when the instant lies before the first entry or after the
    //         last (the last entry's own 0h is inside), or when it draws on a
    //         predicted entry and options refuse predictions
    bool values_at(double jd, double jf, const EarthOrientationOptions& options,
                   EarthOrientationValues& values) const;

private:
    std::vector<EarthOrientationEntry> entries_;
    std::int32_t last_measured_mjd_ = -1;
    std::vector<int> leap_after_;
};

// The span in words, for messages: "2024-03-10 to 2024-03-20, measured to
// 2024-03-15 (predictions after)", "..., all measured" or "no days".
std::string describe_span(const EarthOrientationSpan& span);

}  // namespace sgp4ecef::frames
