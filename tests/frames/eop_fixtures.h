#pragma once
// Small Earth orientation files in the IERS layouts, written by the tests.

#include <cstdio>
#include <string>

namespace sgp4ecef::frames::fixtures {

// One day of a finals2000A file, in its fixed columns. Blank flags leave the
// Bulletin A fields blank; has_b adds the Bulletin B columns.
struct FinalsDay {
    int year2, month, day, mjd;
    char polar_flag;  // 'I', 'P' or ' '
    double xp, yp;    // arcsec
    char ut1_flag;
    double ut1;       // s
    bool has_b = false;
    double xp_b = 0.0, yp_b = 0.0, ut1_b = 0.0;
};

inline void put(std::string& line, std::size_t first_column, const char* text) {
    const std::string t(text);
    if (line.size() < first_column - 1 + t.size()) {
        line.resize(first_column - 1 + t.size(), ' ');
    }
    line.replace(first_column - 1, t.size(), t);
}

inline std::string finals_line(const FinalsDay& d) {
    std::string line;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%2d%2d%2d %8.2f", d.year2, d.month, d.day,
                  static_cast<double>(d.mjd));
    put(line, 1, buf);
    if (d.polar_flag != ' ') {
        std::snprintf(buf, sizeof buf, "%c", d.polar_flag);
        put(line, 17, buf);
        std::snprintf(buf, sizeof buf, "%9.6f%9.6f", d.xp, 0.000031);
        put(line, 19, buf);
        std::snprintf(buf, sizeof buf, "%9.6f%9.6f", d.yp, 0.000025);
        put(line, 38, buf);
    }
    if (d.ut1_flag != ' ') {
        std::snprintf(buf, sizeof buf, "%c%10.7f%10.7f", d.ut1_flag, d.ut1, 0.0000042);
        put(line, 58, buf);
    }
    if (d.has_b) {
        std::snprintf(buf, sizeof buf, "%10.6f%10.6f%11.7f", d.xp_b, d.yp_b, d.ut1_b);
        put(line, 135, buf);
    }
    return line + "\n";
}

// One day of an EOP 14 C04 series (whitespace columns), the header apart.
inline std::string c04_line(int year, int month, int day, int mjd, double xp, double yp,
                            double ut1) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "%4d%4d%4d%7d%11.6f%11.6f%12.7f%12.7f%11.6f%11.6f%11.6f%11.6f%11.7f%11.7f"
                  "%12.6f%12.6f\n",
                  year, month, day, mjd, xp, yp, ut1, 0.0017230, 0.0, 0.0, 0.03, 0.03, 0.002,
                  0.0014, 0.004774, 0.002);
    return buf;
}

inline const char* const kC04Header =
    "               EARTH ORIENTATION PARAMETER (EOP) PRODUCT CENTER CENTER (PARIS OBSERVATORY)\n"
    "                                    EOP (IERS) 14 C04 TIME SERIES\n"
    "  \n"
    "             FORMAT(3(I4),I7,2(F11.6),2(F12.7),2(F11.6),2(F11.6),2(F11.7),2(F12.6))\n"
    "##################################################################################\n"
    "      Date      MJD      x          y        UT1-UTC       LOD         dX        dY\n"
    "                         \"          \"           s           s          \"         \"\n"
    "     (0h UTC)\n"
    "\n";

}  // namespace sgp4ecef::frames::fixtures
