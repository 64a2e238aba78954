#pragma once
// The command line of sgp4ecef-batch, read into a plain request.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/instant_text.h"

namespace sgp4ecef::batch {

struct BatchOptions {
    std::vector<std::string> files;   // catalogues; "-" is standard input (also when none is given)
    std::string input_format;         // --input-format: tle, csv, json, xml, kvn; "" detects it
    std::vector<UnixTime> at;         // --at instants, as given
    bool has_range = false;           // --from, --to and --step given
    UnixTime from;
    UnixTime to;                      // not before from
    std::int64_t step = 0;            // s, at least 1
    std::string times_file;           // --times; empty when not given
    std::vector<std::string> select;  // catalogue numbers and name globs; empty: every set
    std::string format = "csv";       // a name of the output format table (batch/formats/)
    std::string frame = "pef";        // pef, teme, itrf or gcrs (frames/frame.h)
    std::string eop_file;             // --eop: Earth orientation file; empty when not given
    bool accept_predicted = true;     // false with --no-predicted
    bool geodetic = false;            // lat_deg, lon_deg, height_m
    bool points = false;              // a track format's point per row as well
    bool object_id = false;           // --object-id: the object_id column after name
    bool has_observer = false;        // azimuth_deg, elevation_deg, range_m, range_rate_m_s
    double observer_lat_deg = 0.0;    // geodetic latitude, deg, -90..90
    double observer_lon_deg = 0.0;    // longitude, deg, east positive
    double observer_height_m = 0.0;   // height above the WGS-84 ellipsoid, m
    bool has_min_elevation = false;
    double min_elevation_deg = 0.0;   // deg; rows below are left out
    bool passes = false;              // --passes: one row per pass over the --observer in --from..--to
    bool has_frequency = false;
    double frequency_hz = 0.0;        // --frequency: Doppler columns of the passes
    bool visible_only = false;        // --visible-only: passes with visible_s > 0
    double twilight_deg = -6.0;       // --twilight: the station is dark below this Sun elevation
    bool screen = false;              // --screen: one row per close approach in --from..--to
    double threshold_m = 5000.0;      // --threshold: events below this distance, m
    std::vector<std::string> primary; // --primary: one-vs-all against these; empty: all-vs-all
    bool cdm = false;                 // --cdm: CCSDS conjunction data messages instead of rows
    bool has_covariance = false;
    double covariance_sigma_m[3] = {0.0, 0.0, 0.0};  // --covariance: R, T, N standard deviations, m
    double hard_body_radius_m = 0.0;  // --hard-body-radius: > 0 adds the probability of collision
    bool skip_failed = false;         // failed instants give no row
    bool strict = false;              // sets the element check warns about are skipped
    unsigned threads = 1;             // at least 1
};

enum class CommandLineOutcome {
    run,          // options holds the request
    finished,     // --help or --version: `text` goes to standard output, exit 0
    usage_error,  // `text` goes to standard error, exit 2
};

struct CommandLine {
    CommandLineOutcome outcome = CommandLineOutcome::usage_error;
    BatchOptions options;
    std::string text;  // ends with a line feed when not empty
};

// Reads the arguments (argv[0] is the program name). Never throws; reads no
// files (the --times file is only named). The default thread count is
// `cores` (at least 1).
CommandLine parse_command_line(int argc, const char* const* argv, unsigned cores);

// The OPTIONS section of the manual page, written from the options the
// command line declares and their description table (option_descriptions.h);
// on a mismatch between the two, "" and why in `error`.
std::string manual_options_section(std::string& error);

// Reads the instants of a --times file: one a line, in the forms of --at;
// blank lines and everything after '#' are ignored.
//
// returns false with `error` ("FILE:LINE: why") at the first bad line or
// when the file cannot be read; the instants are appended to `instants`
bool read_times_file(const std::string& path, std::vector<UnixTime>& instants,
                     std::string& error);

// The same for text already read; `name` is the file name used in messages.
bool read_times_text(std::string_view text, const std::string& name,
                     std::vector<UnixTime>& instants, std::string& error);

}  // namespace sgp4ecef::batch
