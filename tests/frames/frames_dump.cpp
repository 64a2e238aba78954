// Prints the itrf and gcrs states of a few made-up TEME states at a table
// of instants, with the Earth orientation values used, for the cross-check
// with an independent computation (erfa_cross_check.py).
//
//   frames_dump EOP_FILE
//
// One line per instant and state, numbers as %.17g, blank-separated:
//   unix jd jf ut1_minus_utc xp yp  rx ry rz vx vy vz (TEME km, km/s)
//   itrf x y z vx vy vz (m, m/s)  gcrs x y z vx vy vz (m, m/s)
// Exit status 1 when the file cannot be read or an instant fails.

#include <cstdint>
#include <cstdio>

#include "earth_fixed/utc_calendar.h"
#include "frames/earth_orientation_reader.h"
#include "frames/frame.h"

using namespace sgp4ecef;
using namespace sgp4ecef::frames;

namespace {

// Unix seconds: around leap seconds (1972-06-30, 2012-06-30, 2015-06-30,
// 2016-12-31), J2000, a leap day, and the file's last day.
const std::int64_t kInstants[] = {
    78753600,    // 1972-06-30 12:00:00
    315554400,   // 1980-01-01 06:00:00
    648066615,   // 1990-07-15 18:30:15
    946684799,   // 1999-12-31 23:59:59
    946728000,   // 2000-01-01 12:00:00
    1136070000,  // 2005-12-31 23:00:00
    1341100799,  // 2012-06-30 23:59:59
    1435665600,  // 2015-06-30 12:00:00
    1435708800,  // 2015-07-01 00:00:00
    1483142400,  // 2016-12-31 00:00:00
    1483185600,  // 2016-12-31 12:00:00
    1483228799,  // 2016-12-31 23:59:59
    1483228800,  // 2017-01-01 00:00:00
    1483228801,  // 2017-01-01 00:00:01
    1582982055,  // 2020-02-29 13:14:15
    1669615200,  // 2022-11-28 06:00:00
    1669680000,  // 2022-11-29 00:00:00, the last entry
};

struct Teme {
    Vector3 r;  // km
    Vector3 v;  // km/s
};
const Teme kStates[] = {
    {{6778.0, 120.0, -300.0}, {0.5, 4.7, 6.0}},         // low orbit
    {{-12000.0, 23000.0, 5000.0}, {-3.3, -1.5, 1.2}},   // 12-hour
    {{-30000.0, 29815.0, 36.8}, {-2.17, -2.18, 0.1}},   // geostationary
    {{-5000.0, 1000.0, 45000.0}, {-0.8, 1.2, 0.3}},     // high above the pole
    {{2500.0, -6000.0, -2800.0}, {7.2, 1.1, -3.5}},     // eccentric, near perigee
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: frames_dump EOP_FILE\n");
        return 2;
    }
    EarthOrientationTable table;
    EarthOrientationReadError error;
    if (!read_earth_orientation_file(argv[1], table, error)) {
        std::fprintf(stderr, "%s\n", describe(error, argv[1]).c_str());
        return 1;
    }
    const EarthOrientationInput eop{&table, {}};
    for (const std::int64_t t : kInstants) {
        UtcCalendarTime utc{};
        if (!unix_to_utc_calendar(t, utc)) {
            return 1;
        }
        double jd = 0.0;
        double jf = 0.0;
        utc_julian_date(utc, jd, jf);
        InstantOrientation itrf;
        InstantOrientation gcrs;
        if (orient(Frame::kItrf, jd, jf, eop, itrf) != FrameStatus::kSuccess ||
            orient(Frame::kGcrs, jd, jf, eop, gcrs) != FrameStatus::kSuccess) {
            std::fprintf(stderr, "%lld: %s\n", static_cast<long long>(t),
                         std::string(frame_status_text(FrameStatus::kNoEarthOrientationData)).c_str());
            return 1;
        }
        for (const Teme& s : kStates) {
            const FrameState a = to_frame(itrf, s.r, s.v);
            const FrameState b = to_frame(gcrs, s.r, s.v);
            std::printf("%lld %.17g %.17g %.17g %.17g %.17g", static_cast<long long>(t), jd, jf,
                        itrf.eop.ut1_minus_utc, itrf.eop.xp, itrf.eop.yp);
            std::printf(" %.17g %.17g %.17g %.17g %.17g %.17g", s.r.x, s.r.y, s.r.z, s.v.x, s.v.y,
                        s.v.z);
            std::printf(" %.17g %.17g %.17g %.17g %.17g %.17g", a.x, a.y, a.z, a.vx, a.vy, a.vz);
            std::printf(" %.17g %.17g %.17g %.17g %.17g %.17g\n", b.x, b.y, b.z, b.vx, b.vy, b.vz);
        }
    }
    return 0;
}
