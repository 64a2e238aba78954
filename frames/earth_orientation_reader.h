#pragma once
// Readers of the Earth orientation files that the IERS publishes, from a
// memory buffer or from a file. Nothing is downloaded: the user fetches the
// file (finals2000A.all or finals.all from the IERS Rapid Service/Prediction
// Centre, eopc04 from the IERS Earth Orientation Centre at Paris
// Observatory) and names it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "frames/earth_orientation.h"

namespace sgp4ecef::frames {

// Where the files come from, for a face to print when itrf or gcrs is asked
// for without one: the program downloads nothing.
inline constexpr std::string_view kEarthOrientationSources =
    "itrf and gcrs need an Earth orientation file of the IERS: finals2000A.all "
    "(IERS Rapid Service/Prediction Centre: measured values and a year of "
    "predictions, updated daily) or an eopc04 series (IERS Earth Orientation "
    "Centre, Paris Observatory: final values since 1962); download one and name "
    "it, nothing is downloaded by this program";

// Why a file could not be read.
struct EarthOrientationReadError {
    std::size_t line = 0;  // 1-based line the message is about; 0: the whole input
    std::string message;   // what is wrong and what was expected, without the location
};

// The message with its location, in the form of compilers and Unix tools:
// "finals2000A.all:14: columns 59-68 (Bulletin A UT1-UTC) ..." or, with line
// 0, "finals2000A.all: ...".
std::string describe(const EarthOrientationReadError& error, std::string_view source_name);

// The files read. The layout is recognised from the text (finals lines
// carry the MJD with two decimals in columns 8-15; C04 lines start with a
// four-digit year), so callers need not say which it is.
//
// finals2000A.all, finals2000A.data, finals2000A.daily, finals.all, finals.data:
//   fixed columns, one day a line. The values used are the Bulletin B ones
//   (columns 135-165: PM-x, PM-y, UT1-UTC), the final values, where a line
//   has them; elsewhere the Bulletin A ones (columns 19-27, 38-46, 59-68)
//   with their flags (columns 17 and 58: I measured, P predicted). Lines past
//   the end of the predictions, which carry the date alone, end the table.
//   (finals.all has the same layout with the IAU 1980 nutation offsets,
//   which are not used.)
// eopc04 (EOP 14 C04, as in eopc04_IAU2000.62-now; EOP 20 C04, eopc04.1962-now):
//   whitespace-separated columns after a text header: year, month, day,
//   [hour,] MJD, x, y, UT1-UTC, ... in arcsec and s. Final values: never
//   predicted.
//
// The MJD names an entry's day (finals: columns 8-15; the two-digit date
// before it is not read). A C04 entry's MJD is checked against its calendar
// date, which catches a misread layout. Consecutive entries must be
// consecutive days.
enum class EarthOrientationFormat { kFinals2000A, kC04 };

// Reads an Earth orientation file held in memory.
//
// text    the whole file (LF or CRLF line ends)
// table   replaced by the entries when the call returns true
// error   written when the call returns false: the first line that could not
//         be read, and why
// returns true when the text held at least one entry and every line was read
bool read_earth_orientation(std::string_view text, EarthOrientationTable& table,
                            EarthOrientationReadError& error);

// The same, from a file.
//
// path    the file's path
// returns false, with line 0 and the system's reason, when the file cannot
//         be opened or read; otherwise as read_earth_orientation
bool read_earth_orientation_file(const std::string& path, EarthOrientationTable& table,
                                 EarthOrientationReadError& error);

// The layout the reader takes a text to have (for messages and tests).
EarthOrientationFormat detect_earth_orientation_format(std::string_view text);

// The two layouts' readers, for the entries alone (no check across lines).
// Each returns false with the error of the first line it cannot read.
bool read_finals2000a_entries(std::string_view text, std::vector<EarthOrientationEntry>& entries,
                              EarthOrientationReadError& error);
bool read_c04_entries(std::string_view text, std::vector<EarthOrientationEntry>& entries,
                      EarthOrientationReadError& error);

}  // namespace sgp4ecef::frames
