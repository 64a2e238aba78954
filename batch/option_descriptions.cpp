/*
 * Keeps one table of every option's names, value name, --help line and manual text, and turns the
 * options a command line declared into the roff OPTIONS section of the manual page. The table is
 * built once, on first use, and is shared by every lookup. The lists of formats, frames and input
 * formats are joined from those modules' own name tables, so the help text and the page follow
 * those tables. render_manual_options walks the declared options and the table side by side,
 * position by position, and refuses any difference in order or count. For each entry, names_line
 * and roff_text turn the declared names, value and help into roff, and the row's manual text is
 * appended unchanged.
 */
#include "batch/option_descriptions.h"

#include <stdexcept>

#include "batch/formats/row_format.h"
#include "element_sources/element_source.h"
#include "frames/frame.h"
#include "observer/pass_finder.h"

namespace sgp4ecef::batch {

// Joins the names with the separator between each pair. Only for " or " does every gap but the
// last take a comma, so {a,b,c} gives "a, b or c" and with "|" gives "a|b|c". Two names in words
// give "a or b", one name gives "a" and none gives an empty string.
std::string choices(const std::vector<std::string_view>& names, const char* separator) {
    const bool in_words = std::string_view(separator) == " or ";
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The comma is used only when writing in words and more names follow this one; the last
        // gap always takes the separator itself.
        if (i > 0) text += in_words && i + 1 < names.size() ? ", " : separator;
        text += names[i];
    }
    return text;
}

// The names come in the order row_format_names gives them. Its first name is also the default
// shown in the --format help line and the starting value of the format text in options.cpp.
std::string format_choices(const char* separator) { return choices(row_format_names(), separator); }

std::string frame_choices(const char* separator) { return choices(frames::frame_names(), separator); }

std::string input_format_choices(const char* separator) {
    return choices(element_sources::input_format_names(), separator);
}

namespace {

// Rows are listed in the order the command line declares the options in declare_options, because
// render_manual_options pairs rows and declared options by position. A row added, removed or moved
// here must be matched there. The names are string literals, so the string_view names stay valid
// for the whole run.
std::vector<OptionDescription> make_descriptions() {
    // The first frame name is shown as the default and the names after it are joined into the help
    // line, so this list must hold at least one name.
    const std::vector<std::string_view> frame_list = frames::frame_names();
    // Copied into a string because it is concatenated into the --format help line below.
    const std::string default_format(row_format_names().front());
    // A value that holds "|" lists the words to write, and names_line sets it differently from a
    // placeholder such as "T" or "FILE". Help lines carry no final full stop; the manual adds one.
    return {
        {"-h,--help", "", "Print this help and exit",
         "A synopsis, the options and examples, on standard output."},
        {"--version", "", "Print the version and exit",
         "One line, the program's name and version."},
        {"--input-format", input_format_choices("|"),
         "Read every catalogue as this format (default: told from its first bytes)", ""},
        {"--at", "T", "An instant; repeatable", R"(Evaluate at the instant
.IR T .)"},
        {"--from", "T", "First instant of an evenly spaced series", R"(Evaluate at
.IR from ,
.IR from + S ,
\&... up to
.B \-\-to
inclusive.
.B \-\-from
after
.B \-\-to
is a usage error.)"},
        {"--to", "T", "Last instant of the series (included when on a step)", ""},
        {"--step", "S", "Spacing of the series: seconds, or 30s, 10m, 1h, 1d", R"(.I S
is a whole number of seconds, optionally followed by
.BR s ,
.BR m ,
.B h
or
.BR d .)"},
        {"--times", "FILE", "File of instants, one a line ('#' comments)", R"(Evaluate at the instants of
.IR FILE ;
blank lines and everything after
.B #
are ignored.
.PP
The instants of all three options are merged, sorted and used once each.
.I T
is an ISO 8601 UTC time,
.B 2026-12-14T12:00:00Z
(the
.B Z
and the seconds may be left out, a blank may stand for the
.BR T ,
a date alone means its midnight), or Unix seconds after
.BR @ ,
as
.B date \-d @1700000000
reads them, or
.B now
(on the command line, not in a times file): the system clock's time when
the option is read. Instants from 1969-12-31T12:00:00Z to 3001-01-01T20:59:59Z are
accepted, with up to nine decimals of a second
(2024-03-15T12:00:00.25Z, @1710504000.25); the rows show an instant with as
many decimals as it has. Steps are whole seconds.)"},
        {"--select", "LIST",
         "Comma-separated catalogue numbers (digits or Alpha-5, ranges A-B) and name globs; "
         "repeatable",
         R"(Only the sets so named are evaluated: catalogue numbers in digits or Alpha-5
.RB ( 25544 ,
.B A0000
for 100000), ranges of them, both ends included
.RB ( 25544-25600 ,
.BR A0000-A9999 ),
and shell globs matched against the names and the printed catalogue numbers, ASCII case
ignored
.RB ( \(aqSTARLINK-*\(aq ).)"},
        {"--format", format_choices("|"),
         format_choices(" or ") + " (default " + default_format + ")",
         R"(CSV with a header row, JSON Lines, the tracks as maps:
GeoJSON, KML or CZML (see
.BR "MAP FORMATS" ),
or a NumPy array file (see
.BR "NPY FORMAT" ).)"},
        {"--frame", frame_choices("|"),
         "Frame of x..vz: " + std::string(frame_list.front()) + " (default; pseudo-Earth-fixed), " +
             choices({frame_list.begin() + 1, frame_list.end()}, " or "),
         R"(.BR pef :
the theory's inertial state turned about
the pole by the sidereal angle with UTC taken as UT1 and no polar motion,
as the console program prints it.
.BR teme :
the theory's own true-equator, mean-equinox inertial frame, the state as the
propagation gives it.
.BR itrf :
the rotation at UT1 = UTC + (UT1\-UTC), then the polar motion (xp, yp) of
the
.B \-\-eop
file; velocity relative to the rotating Earth.
.BR gcrs :
the ITRF state taken to GCRS by the IAU 2006/2000A celestial-to-terrestrial
matrix (ERFA), inertial velocity.
.B itrf
and
.B gcrs
need
.BR \-\-eop ;
.B \-\-geodetic
and
.B \-\-observer
need
.B pef
or
.BR itrf .)"},
        {"--eop", "FILE",
         "Earth orientation file of the IERS (finals2000A.all, eopc04...) for --frame itrf or gcrs, "
         "or --screen --cdm",
         R"(.B finals2000A.all
(or finals.data; Bulletin B values where a line has them, Bulletin A
elsewhere) or an EOP C04 series, recognised from its text. Values are
interpolated linearly between the daily entries; a leap second is not
interpolated through. Nothing is downloaded. An instant outside the file
gives a row with the status
.BR "no Earth orientation data for this instant" ,
and the run then says once on standard error what the file covers and why
those instants failed
.RB ( "FILE covers 2024\-03\-13 to 2024\-03\-17, measured to 2024\-03\-15 (predictions after): instants after 2024\-03\-17T00:00:00Z are past its last day" ),
naming instants before its first day, past its last day, or drawing on the
predictions that
.B \-\-no\-predicted
refuses.
A file that cannot be read is a usage error (exit status 2), with its line.
.B \-\-eop
without
.B \-\-frame itrf
or
.B gcrs
is a usage error, as is
.B \-\-passes
with a frame other than
.BR pef .)"},
        {"--no-predicted", "", "Refuse the predicted part of the Earth orientation file",
         "Instants that draw on it fail with that status."},
        {"--geodetic", "", "Add lat_deg,lon_deg,height_m (WGS-84)",
         "Geodetic coordinates on the WGS-84 ellipsoid."},
        {"--points", "", "geojson: a Point feature per row as well, the row's columns as properties",
         R"(With
.BR "\-\-format geojson" ,
after each set's track; the properties are the row's JSON Lines object.)"},
        {"--object-id", "", "Add object_id after name: OBJECT_ID, or the two-line designator",
         R"(The international designator in one form,
.BR 1998-067A ,
from a message's OBJECT_ID or from columns 10 to 17 of line 1
.RB ( 98067A ,
whose two-digit launch year 57 to 99 is in the 1900s, 00 to 56 in the 2000s).)"},
        {"--observer", "LAT,LON[,H]",
         "Add azimuth_deg,elevation_deg,range_m,range_rate_m_s from this station (H in metres, 0 "
         "when left out)",
         R"(The station is at geodetic latitude
.I LAT
and longitude
.I LON
(degrees, east positive) and height
.I H
(metres above the ellipsoid). Azimuth is counted from north through east,
0 to 360; elevation is above the plane tangent to the ellipsoid; range rate
is positive when the satellite recedes.)"},
        {"--min-elevation", "DEG", "Keep rows at or above this elevation (needs --observer)",
         R"(With
.BR \-\-passes ,
the threshold of the passes (default 0).)"},
        {"--passes", "",
         "One row per pass over the --observer from --from to --to, at or above --min-elevation "
         "(default 0), in the pef frame",
         "The window is at most " + std::to_string(observer::kLongestPassWindowDays) +
             R"( days; no
.BR \-\-step ,
.B \-\-at
or
.BR \-\-times .
A pass is a maximal interval in which the elevation is at or above the
threshold. See PASSES below.)"},
        {"--frequency", "HZ",
         "Add doppler_hz (with --passes: frequency and shift at AOS, culmination, LOS)",
         R"(The Doppler shift \-f r\(aq/c of a transmission at
.I HZ
(needs
.BR \-\-observer );
with
.BR \-\-passes ,
the received frequency f(1 \- r\(aq/c) and the shift.)"},
        {"--visible-only", "", "With --passes: only passes seen sunlit from a dark station", ""},
        {"--twilight", "DEG",
         "With --passes: the station is dark when the Sun is below this (default -6)",
         "The default is civil twilight."},
        {"--screen", "",
         "Conjunction screening: one row per close approach of two sets from --from to --to "
         "(docs/screening.md)",
         R"(No
.BR \-\-step ,
.B \-\-at
or
.BR \-\-times ;
.B \-\-format
csv or jsonl. See SCREENING below.)"},
        {"--threshold", "5km|500m",
         "With --screen: closest approaches below this distance (default 5km)",
         R"(A positive number with its unit,
.B km
or
.BR m .)"},
        {"--primary", "LIST",
         "With --screen: only approaches of these sets (catalogue numbers, name globs) to any other",
         R"(One-vs-all, the sets of
.I LIST
as
.B \-\-select
names them; without it, all-vs-all.)"},
        {"--cdm", "",
         "With --screen: one CCSDS conjunction data message (KVN) per event, states in GCRF (needs "
         "--eop and --covariance)",
         R"(CDM 1.0, keyword = value, instead of rows; the covariance is marked
.BR "COVARIANCE_METHOD = DEFAULT" .)"},
        {"--covariance", "SR,ST,SN",
         "With --cdm: the position standard deviations of every set, radial, transverse, normal "
         "(m), an assumed covariance (mean elements carry none)",
         R"(Also for
.BR \-\-hard\-body\-radius .)"},
        {"--hard-body-radius", "M",
         "With --screen and --covariance: add the probability of collision of each event, the "
         "objects a sphere of this radius (m)",
         R"(The column
.BR collision_probability ,
the last.)"},
        {"--skip-failed", "", "Leave out failed instants",
         "Without it an instant that cannot be evaluated has a row with empty numbers and the "
         "reason."},
        {"--strict", "", "Skip sets that the element check warns about", ""},
        {"--threads", "N",
         "Threads, 1 to " + std::to_string(kMostThreads) + " (default: all cores)", ""},
    };
}

// Help text as roff: a backslash escaped, and a dash that begins a word (an
// option's, a negative number's) a minus sign; hyphens inside words stay.
std::string roff_text(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A literal backslash becomes \e, roff's printable backslash, so help text can never begin
        // a roff escape.
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '(' ||
                                text[i - 1] == '-' || text[i - 1] == ',')) {
            // A dash counts as a minus when it opens the text or follows a blank, "(", another
            // dash or a comma. So "--at" becomes "\-\-at" and "(default -6)" gives "\-6", while
            // "two-line" keeps its plain hyphen.
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

// The entry's first line: the names bold, the value italic (a name to stand
// for) or bold (a list of the words to write).
std::string names_line(const DeclaredOption& option) {
    // The names are split at commas and their roff forms are joined with a quoted ", " between
    // them. For example, "-h,--help" becomes \-h ", " \-\-help, which .BR sets as bold names with
    // a roman comma.
    std::string names;
    std::string_view rest(option.names);
    // Set once a second name has been joined. A single name needs only .B, while several names
    // must alternate with their commas under .BR.
    bool several = false;
    for (;;) {
        const std::size_t comma = rest.find(',');
        if (!names.empty()) {
            names += " \", \" ";
            several = true;
        }
        // substr with npos takes the rest of the text, so the last name is added before the loop
        // stops.
        names += roff_text(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // A flag has no value: its line is only the names.
    if (option.value.empty()) {
        return (several ? ".BR " : ".B ") + names;
    }
    // A value with "|" is a word list and is set with .BR, so it is not in italics. Any other
    // value is a placeholder and .BI sets it in italics. The value goes in as one quoted argument
    // that starts with a blank, separating it from the names, and it is not passed through
    // roff_text.
    const bool words = option.value.find('|') != std::string::npos;
    return (words ? ".BR " : ".BI ") + names + " \" " + option.value + "\"";
}

}  // namespace

// The first call builds the table; the language initialises a function-local static once, even
// when threads race. Callers may keep references to rows for the rest of the run.
const std::vector<OptionDescription>& option_descriptions() {
    static const std::vector<OptionDescription> descriptions = make_descriptions();
    return descriptions;
}

// This is a linear search that compares whole names, so the help row must be asked for as
// "-h,--help", not "--help". The first matching row is returned.
const OptionDescription& option_description(std::string_view names) {
    for (const OptionDescription& description : option_descriptions()) {
        if (description.names == names) return description;
    }
    throw std::out_of_range("no description of the option " + std::string(names));
}

// Pairs the i-th declared option with the i-th table row, so both must list the same options in
// the same order. The names, value and help come from what CLI11 holds; only the manual text comes
// from the table. On any mismatch, error is set and an empty string is returned.
std::string render_manual_options(const std::vector<DeclaredOption>& declared, std::string& error) {
    const std::vector<OptionDescription>& table = option_descriptions();
    std::string out = ".SH OPTIONS\n";
    for (std::size_t i = 0; i < declared.size(); ++i) {
        const DeclaredOption& option = declared[i];
        // This stops at the first option that has run past the table's end or sits out of order,
        // for example a declared --frame where the table has --format.
        if (i >= table.size() || table[i].names != option.names) {
            error = "option " + option.names + " is declared where the description table has " +
                    (i < table.size() ? std::string(table[i].names) : std::string("no more rows"));
            return {};
        }
        // Each entry is .TP, then the names line as its tag, then the help line with the full stop
        // that help lines leave out.
        out += ".TP\n" + names_line(option) + "\n" + roff_text(option.help) + ".\n";
        // The manual text is already roff and goes in unescaped. An empty one adds nothing, so the
        // entry ends at its help line.
        if (!table[i].manual.empty()) {
            out.append(table[i].manual).append("\n");
        }
    }
    // This is reached only when every declared option matched its row, so a size difference here
    // means the table is longer. table[declared.size()] is then the first row that has no option.
    if (declared.size() != table.size()) {
        error = "the description table has the option " + std::string(table[declared.size()].names) +
                ", which the command line does not declare";
        return {};
    }
    return out;
}

}  // namespace sgp4ecef::batch
