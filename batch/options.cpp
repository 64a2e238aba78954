/*
 * Turns the program's command line into a BatchOptions value, or into the text to print plus an
 * outcome that says whether to run. declare_options ties every option to CLI11, taking the help
 * and value name from the description table. Options that need reading are left as texts in an
 * OptionTexts; flags and file names go straight into the options. After CLI11 parses, a fixed
 * sequence of steps converts and cross-checks those texts, and the first refusal becomes a usage
 * message. The same declarations feed manual_options_section, so the manual page is rendered from
 * what CLI11 was given. Times files are read separately, line by line, into instants.
 */
#include "batch/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "batch/formats/row_format.h"
#include "batch/input_file.h"
#include "batch/option_descriptions.h"
#include "frames/earth_orientation_reader.h"
#include "element_sources/element_source.h"
#include "frames/frame.h"
#include "observer/pass_finder.h"
#include "text/instant_text.h"
#include "sgp4ecef_version.h"

namespace sgp4ecef::batch {

namespace {

// Examples that run as pasted: the element set is given on standard input.
constexpr const char* kExamples = R"(
Instants (T): 2026-12-14T12:00:00Z, 2026-12-14T12:00 (UTC; seconds and Z may be
left out; a space may stand for the T), 2026-12-14T12:00:00.25Z (up to nine
decimals), @1700000000, @1700000000.25 (Unix seconds) or now (the clock). Steps (S): whole seconds, 60, 30s, 10m, 1h, 1d.
Output: CSV (or JSON Lines) on standard output, one row per set and instant,
or the tracks as a map (GeoJSON, KML, CZML: one record per set, failed
instants left out), or a NumPy .npy file (npy: one record per row with the
fields catalog_number, epoch_unix_rounded, time_unix, time_ns, status and state, the
six numbers x..vz as the evaluation gives them; np.load(f)["state"] is the
(rows, 6) array; with --skip-failed or --min-elevation to a file only);
messages on standard error. Exit status: 0 success, 1 some sets or instants
failed or were skipped, 2 usage error, 3 the output could not be written.

Examples:
  printf '%s\n' 'LOW ORBIT' \
    '1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992' \
    '2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459' > low.tle
  sgp4ecef-batch --at 2024-03-15T12:00:00Z low.tle
  sgp4ecef-batch --from 2024-03-15T12:00Z --to 2024-03-15T13:00Z --step 10m --geodetic low.tle
  sgp4ecef-batch --from 2024-03-15T12:00Z --to 2024-03-16T12:00Z --step 1m \
    --observer 48.21,16.37,200 --min-elevation 10 --format jsonl - < low.tle
  sgp4ecef-batch --passes --observer 48.21,16.37,200 --min-elevation 10 \
    --from 2024-03-15T12:00Z --to 2024-03-17T12:00Z --frequency 437.8e6 low.tle
  sgp4ecef-batch --from 2024-03-15T00:00Z --to 2024-03-15T23:59Z --step 1m \
    --format npy low.tle > day.npy
  sgp4ecef-batch --screen --threshold 5km --from 2024-03-15T12:00Z \
    --to 2024-03-16T12:00Z catalogue.tle > events.csv
)";

// Every parse error and every refusal is wrapped here into one text: the program's name first,
// then the reason, then a pointer to --help.
std::string usage_message(const std::string& what) {
    return std::string(kProgram) + ": " + what + "\nRun with --help for more information.\n";
}

// A finite decimal number, the whole text.
bool read_number(std::string_view text, double& value) {
    if (text.empty()) {
        return false;
    }
    const char* first = text.data();
    const char* const last = first + text.size();
    // from_chars accepts no leading plus, so one plus is skipped by hand: "+5" reads as 5, while
    // "++5" is refused.
    if (*first == '+') {
        ++first;
    }
    const auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be used, so "5km" or "1 " fail. Infinities and NaNs, which from_chars
    // can read, are refused by isfinite, and a value outside the range of double gives an error
    // code.
    return ec == std::errc{} && end == last && std::isfinite(value);
}

// The fields of a comma-separated text, empty ones kept.
std::vector<std::string_view> comma_parts(std::string_view rest) {
    // Always returns at least one part: "" gives one empty part and "a,,b" gives three with an
    // empty middle. A count check in the caller therefore also catches stray commas.
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t comma = rest.find(',');
        parts.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return parts;
}

// Latitude, longitude and height are written straight into options as they are read, so a refusal
// can leave partly read values. Only has_observer, set last, says that they hold.
bool read_observer(const std::string& text, BatchOptions& options, std::string& error) {
    const std::vector<std::string_view> parts = comma_parts(text);
    // The height may be left out: 0 m, on the ellipsoid.
    options.observer_height_m = 0.0;
    // Needs exactly two or three parts. A trailing comma, as in "48.2,16.4,", makes an empty third
    // part, which read_number refuses.
    if ((parts.size() != 2 && parts.size() != 3) || !read_number(parts[0], options.observer_lat_deg) ||
        !read_number(parts[1], options.observer_lon_deg) ||
        (parts.size() == 3 && !read_number(parts[2], options.observer_height_m))) {
        error = "--observer \"" + text + "\": expected LAT,LON[,H] (degrees, degrees, metres; H "
                "0 when left out), e.g. 48.21,16.37,200";
        return false;
    }
    if (std::fabs(options.observer_lat_deg) > 90.0) {
        error = "--observer: latitude must lie in -90 .. 90 degrees";
        return false;
    }
    // Both -170 and 190 are accepted as given; no wrapping into a single range happens here.
    if (options.observer_lon_deg < -180.0 || options.observer_lon_deg > 360.0) {
        error = "--observer: longitude must lie in -180 .. 360 degrees";
        return false;
    }
    // 1.0e7 m is the 10 000 km named in the message, above or below the ellipsoid.
    if (std::fabs(options.observer_height_m) > 1.0e7) {
        error = "--observer: height must lie within 10 000 km of the ellipsoid";
        return false;
    }
    options.has_observer = true;
    return true;
}

// "now" is read from the clock and any other text through parse_instant. A refusal names the
// option and quotes the text.
bool read_instant_option(const char* option, const std::string& text, UnixTime& value,
                         std::string& error) {
    if (text == "now") {
        // The system clock, which counts Unix time, to its nanosecond.
        const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
        // This is floor division. For a clock before the epoch, ns = -1 gives -1 seconds and
        // 999999999 nanoseconds rather than 0 and -1, so the nanosecond field stays within 0 ..
        // 999999999.
        const std::int64_t seconds = ns / 1000000000 - (ns % 1000000000 < 0 ? 1 : 0);
        value = UnixTime{seconds, static_cast<std::uint32_t>(ns - seconds * 1000000000)};
        return true;
    }
    const ParsedSeconds parsed = parse_instant(text);
    if (!parsed.ok) {
        error = std::string(option) + " \"" + text + "\": " + parsed.error;
        return false;
    }
    value = UnixTime{parsed.seconds, parsed.nanoseconds};
    return true;
}

}  // namespace

namespace {

// The options as the parser leaves them, before they are read into values.
struct OptionTexts {
    std::vector<std::string> at;
    std::string from;
    std::string to;
    std::string step;
    std::vector<std::string> select;  // one text per --select
    // Starts as the first row format's name, the default the --format help line announces.
    std::string format = std::string(row_format_names().front());
    std::string observer;
    // The default frame by name. read_frame_options looks it up like any text that was given.
    std::string frame = "pef";
    bool no_predicted = false;
    // CLI11 reads these numbers itself. Their starting values apply when an option is left out,
    // and app.count tells the steps whether it was given.
    double min_elevation = 0.0;
    double frequency = 0.0;
    double twilight = -6.0;
    std::string threshold;
    std::string primary;
    std::string covariance;
    // Copied into options only after app.count shows that --hard-body-radius was given.
    double hard_body_radius = 0.0;
    // Read by read_threads only when --threads was given; otherwise the clamped core count stays.
    std::string threads;  // empty: all cores
};

// Every option with its help text and value name from the description
// table (option_descriptions.cpp); values land in `texts` or straight in
// `options` where no reading is needed.
void declare_options(CLI::App& app, OptionTexts& texts, BatchOptions& options) {
    // Each lookup throws std::out_of_range for a name missing from the table, so an option without
    // a row fails here, before anything is parsed. The add_ calls below must keep the table's
    // order, because render_manual_options pairs the two by position.
    const auto help = [](std::string_view names) { return option_description(names).help; };
    const auto value = [](std::string_view names) { return option_description(names).value; };
    // With these set, CLI11's parse throws CallForHelp or CallForVersion, and parse_command_line
    // turns those into finished outcomes.
    app.set_help_flag("-h,--help", help("-h,--help"));
    app.set_version_flag("--version", std::string(kProgram) + " " + SGP4ECEF_VERSION_STRING,
                         help("--version"));
    app.footer(kExamples);
    // FILE has no table row: it is the only positional, and manual_options_section skips it.
    app.add_option("FILE", options.files,
                   "Catalogues: two- or three-line sets, or OMM in CSV, JSON, XML or KVN ('-' or "
                   "none: standard input)");
    app.add_option("--input-format", options.input_format, help("--input-format"))
        ->type_name(value("--input-format"));
    app.add_option("--at", texts.at, help("--at"))
        ->type_name(value("--at"))
        ->allow_extra_args(false)  // `--at T FILE`: the file is no second instant
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--from", texts.from, help("--from"))->type_name(value("--from"));
    app.add_option("--to", texts.to, help("--to"))->type_name(value("--to"));
    app.add_option("--step", texts.step, help("--step"))->type_name(value("--step"));
    app.add_option("--times", options.times_file, help("--times"))->type_name(value("--times"));
    // As with --at, each --select adds one text, and read_selection pools them.
    app.add_option("--select", texts.select, help("--select"))
        ->type_name(value("--select"))
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--format", texts.format, help("--format"))->type_name(value("--format"));
    app.add_option("--frame", texts.frame, help("--frame"))->type_name(value("--frame"));
    app.add_option("--eop", options.eop_file, help("--eop"))->type_name(value("--eop"));
    app.add_flag("--no-predicted", texts.no_predicted, help("--no-predicted"));
    app.add_flag("--geodetic", options.geodetic, help("--geodetic"));
    app.add_flag("--points", options.points, help("--points"));
    app.add_flag("--object-id", options.object_id, help("--object-id"));
    app.add_option("--observer", texts.observer, help("--observer"))
        ->type_name(value("--observer"));
    app.add_option("--min-elevation", texts.min_elevation, help("--min-elevation"))
        ->type_name(value("--min-elevation"));
    app.add_flag("--passes", options.passes, help("--passes"));
    app.add_option("--frequency", texts.frequency, help("--frequency"))
        ->type_name(value("--frequency"));
    app.add_flag("--visible-only", options.visible_only, help("--visible-only"));
    app.add_option("--twilight", texts.twilight, help("--twilight"))
        ->type_name(value("--twilight"));
    app.add_flag("--screen", options.screen, help("--screen"));
    app.add_option("--threshold", texts.threshold, help("--threshold"))
        ->type_name(value("--threshold"));
    app.add_option("--primary", texts.primary, help("--primary"))->type_name(value("--primary"));
    app.add_flag("--cdm", options.cdm, help("--cdm"));
    app.add_option("--covariance", texts.covariance, help("--covariance"))
        ->type_name(value("--covariance"));
    app.add_option("--hard-body-radius", texts.hard_body_radius, help("--hard-body-radius"))
        ->type_name(value("--hard-body-radius"));
    app.add_flag("--skip-failed", options.skip_failed, help("--skip-failed"));
    app.add_flag("--strict", options.strict, help("--strict"));
    app.add_option("--threads", texts.threads, help("--threads"))->type_name(value("--threads"));
}

// Each step below reads some of the option texts into `options` and returns
// why the command line is refused, or "" when it is not.

// --at, --from/--to/--step and --times.
std::string read_instants(const CLI::App& app, const OptionTexts& texts, BatchOptions& options) {
    // Every --at is read first, so a bad instant is refused by its own message even in a passes or
    // screening run, which then refuses --at as such.
    std::string error;
    for (const std::string& text : texts.at) {
        UnixTime value;
        if (!read_instant_option("--at", text, value, error)) {
            return error;
        }
        options.at.push_back(value);
    }
    // Checked before anything else about the window, so this refusal wins over the others below.
    if (options.passes && options.screen) {
        return "--passes and --screen are two different runs";
    }
    if (options.passes || options.screen) {
        const std::string mode = options.passes ? "--passes" : "--screen";
        if (!options.at.empty() || app.count("--step") > 0 || app.count("--times") > 0) {
            return mode + " searches the window --from T --to T (no --at, --step or --times)";
        }
        if (app.count("--from") == 0 || app.count("--to") == 0) {
            return mode + " needs --from T and --to T";
        }
        if (!read_instant_option("--from", texts.from, options.from, error) ||
            !read_instant_option("--to", texts.to, options.to, error)) {
            return error;
        }
        if (options.from > options.to) {
            return "--from " + instant_text(options.from) + " is after --to " +
                   instant_text(options.to);
        }
        // The span is measured in whole seconds, ignoring the nanoseconds, against
        // kLongestPassWindowDays times 86400. --screen shares the pass window's limit.
        if (options.to.seconds - options.from.seconds >
            sgp4ecef::observer::kLongestPassWindowDays * 86400LL) {
            return mode + ": the window from --from to --to is longer than " +
                   std::to_string(sgp4ecef::observer::kLongestPassWindowDays) + " days";
        }
        return {};  // the window, not a schedule of instants
    }
    // Any one of the three alone is refused, because the series needs all of them.
    const std::size_t range_parts = app.count("--from") + app.count("--to") + app.count("--step");
    if (range_parts > 0) {
        if (app.count("--from") == 0 || app.count("--to") == 0 || app.count("--step") == 0) {
            return "--from, --to and --step go together";
        }
        if (!read_instant_option("--from", texts.from, options.from, error) ||
            !read_instant_option("--to", texts.to, options.to, error)) {
            return error;
        }
        // Only step.seconds is stored in options below. The step is read before the order of
        // --from and --to is checked, so a bad step is reported first.
        const ParsedSeconds step = parse_step(texts.step);
        if (!step.ok) {
            return "--step \"" + texts.step + "\": " + step.error;
        }
        if (options.from > options.to) {
            return "--from " + instant_text(options.from) + " is after --to " +
                   instant_text(options.to);
        }
        options.step = step.seconds;
        options.has_range = true;
    }
    const bool has_times = app.count("--times") > 0;
    // At least one source of instants is needed. --at, the series and --times may be combined;
    // merging them is not done here.
    if (options.at.empty() && !options.has_range && !has_times) {
        return "no instants: give --at T, --from T --to T --step S, or --times FILE";
    }
    // An empty argument, --times "", counts as given but names no file.
    if (has_times && options.times_file.empty()) {
        return "--times needs a file name";
    }
    return {};
}

// The items of a comma-separated list, empty ones dropped.
void append_list_items(std::string_view rest, std::vector<std::string>& items) {
    // Unlike comma_parts, this drops empty items and yields nothing for an empty text. So "a,,b,"
    // gives a and b, and an absent option adds none. Items are not trimmed.
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        if (!item.empty()) {
            items.emplace_back(item);
        }
        // Without another comma the rest is used up, which ends the loop.
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
}

// --select, as often as given: comma-separated items, empty ones dropped.
std::string read_selection(const CLI::App& app, const OptionTexts& texts, BatchOptions& options) {
    // All --select texts are pooled into one list; duplicates are kept.
    for (const std::string& list : texts.select) {
        append_list_items(list, options.select);
    }
    // A --select that yields no items, such as "," alone, is refused rather than treated as
    // selecting every set.
    if (app.count("--select") > 0 && options.select.empty()) {
        return "--select needs catalogue numbers or name globs";
    }
    return {};
}

// --format, --observer and --min-elevation: what the rows hold.
std::string read_row_options(const CLI::App& app, const OptionTexts& texts,
                             BatchOptions& options) {
    // find_row_format returns null for an unknown name. That is checked here, before the two calls
    // below dereference its result.
    if (find_row_format(texts.format) == nullptr) {
        return "--format \"" + texts.format + "\": expected " + format_choices(" or ");
    }
    options.format = texts.format;
    // writes_points and writes_text_columns are asked of the format itself, so each format
    // declares what it can hold.
    if (options.points && !find_row_format(texts.format)->writes_points()) {
        return "--points needs a format with point features (--format geojson)";
    }
    if (options.object_id && !find_row_format(texts.format)->writes_text_columns()) {
        return "--object-id adds a text column; --format " + texts.format +
               " has numbers only (catalog_number and epoch_unix_rounded tell the sets apart)";
    }
    std::string error;
    // read_observer runs only for a given --observer. Otherwise has_observer stays false, and the
    // checks below that need a station refuse.
    if (app.count("--observer") > 0 && !read_observer(texts.observer, options, error)) {
        return error;
    }
    if (app.count("--min-elevation") > 0) {
        if (!options.has_observer) {
            return "--min-elevation needs --observer";
        }
        // CLI11 has already read the number. Here it must be finite and within ±90, so 95 is
        // refused.
        if (!std::isfinite(texts.min_elevation) || std::fabs(texts.min_elevation) > 90.0) {
            return "--min-elevation must lie in -90 .. 90 degrees";
        }
        options.has_min_elevation = true;
        options.min_elevation_deg = texts.min_elevation;
    }
    if (options.passes) {
        if (!options.has_observer) {
            return "--passes needs --observer LAT,LON[,H]";
        }
        if (options.geodetic) {
            return "--geodetic gives per-instant columns; --passes gives one row per pass";
        }
    }
    // --twilight always holds a value because of its default, so app.count is what tells whether
    // it was written.
    if ((options.visible_only || app.count("--twilight") > 0) && !options.passes) {
        return "--visible-only and --twilight go with --passes";
    }
    if (app.count("--frequency") > 0) {
        if (!options.has_observer) {
            return "--frequency needs --observer";
        }
        // The negated comparison refuses zero and negative frequencies.
        if (!std::isfinite(texts.frequency) || !(texts.frequency > 0.0)) {
            return "--frequency must be a positive number of hertz";
        }
        options.has_frequency = true;
        options.frequency_hz = texts.frequency;
    }
    // Checked whether or not --twilight was given; the default of -6 passes, and the value is
    // stored in every run.
    if (!std::isfinite(texts.twilight) || std::fabs(texts.twilight) > 90.0) {
        return "--twilight must lie in -90 .. 90 degrees";
    }
    options.twilight_deg = texts.twilight;
    return {};
}

// --threshold: a positive distance with its unit, "5km", "500m", "2.5km".
bool read_threshold(const std::string& text, double& metres) {
    std::string_view number(text);
    double unit = 0.0;
    // "km" is tried first because it also ends in "m". "5km" gives 5000 m and "500m" 500 m. "5"
    // leaves the unit at 0 and is refused, and "km" alone leaves "k", which read_number refuses.
    if (number.size() > 2 && number.substr(number.size() - 2) == "km") {
        unit = 1000.0;
        number.remove_suffix(2);
    } else if (number.size() > 1 && number.back() == 'm') {
        unit = 1.0;
        number.remove_suffix(1);
    }
    double value = 0.0;
    // The cap of 1.0e9 m is the 1000000 km quoted in the refusal. metres is written only on
    // success.
    if (unit == 0.0 || !read_number(number, value) || !(value > 0.0) || value * unit > 1.0e9) {
        return false;
    }
    metres = value * unit;
    return true;
}

// --screen, --threshold and --primary.
std::string read_screen_options(const CLI::App& app, const OptionTexts& texts,
                                BatchOptions& options) {
    // Without --screen, any of its companion options is refused. With it, the covariance, --cdm
    // and --hard-body-radius are checked against each other before the row options and the
    // threshold.
    if (!options.screen) {
        if (app.count("--threshold") > 0 || app.count("--primary") > 0 || options.cdm ||
            app.count("--covariance") > 0 || app.count("--hard-body-radius") > 0) {
            return "--threshold, --primary, --cdm, --covariance and --hard-body-radius go with "
                   "--screen";
        }
        return {};
    }
    if (app.count("--covariance") > 0) {
        const std::vector<std::string_view> parts = comma_parts(texts.covariance);
        // Needs exactly three positive standard deviations, stored radial, transverse, normal. The
        // loop stops at the first bad one.
        bool ok = parts.size() == 3;
        for (std::size_t c = 0; ok && c < 3; ++c) {
            ok = read_number(parts[c], options.covariance_sigma_m[c]) &&
                 options.covariance_sigma_m[c] > 0.0;
        }
        if (!ok) {
            return "--covariance \"" + texts.covariance +
                   "\": expected three positive standard deviations in metres, SR,ST,SN";
        }
        options.has_covariance = true;
    }
    if (options.cdm && !options.has_covariance) {
        return "--cdm needs --covariance SR,ST,SN: a conjunction data message must carry a "
               "covariance, and mean element sets have none";
    }
    // read_frame_options, which runs before this step, has already let --eop through because --cdm
    // was given.
    if (options.cdm && options.eop_file.empty()) {
        return "--cdm needs --eop FILE: the message's states are in GCRF (" +
               std::string(frames::kEarthOrientationSources) + ")";
    }
    if (app.count("--hard-body-radius") > 0) {
        if (!std::isfinite(texts.hard_body_radius) || !(texts.hard_body_radius > 0.0)) {
            return "--hard-body-radius must be a positive number of metres";
        }
        if (!options.has_covariance) {
            return "--hard-body-radius needs --covariance SR,ST,SN: mean element sets carry no "
                   "covariance, and a probability of collision has no meaning without one";
        }
        options.hard_body_radius_m = texts.hard_body_radius;
    }
    // A covariance is read only to serve --cdm or --hard-body-radius; with neither, it is refused.
    if (!options.cdm && options.hard_body_radius_m == 0.0 && app.count("--covariance") > 0) {
        return "--covariance goes with --cdm or --hard-body-radius";
    }
    // The frame is tested with app.count because texts.frame always holds its default.
    // options.format and has_observer were set by read_row_options, an earlier step.
    if (options.has_observer || options.geodetic || app.count("--frame") > 0 ||
        options.skip_failed || options.object_id) {
        return "--screen writes one row per close approach (no --observer, --geodetic, --frame, "
               "--skip-failed or --object-id)";
    }
    if (options.format != "csv" && options.format != "jsonl") {
        return "--screen writes csv or jsonl, not --format " + options.format;
    }
    // Read only when given; read_threshold writes threshold_m only when the text is accepted.
    if (app.count("--threshold") > 0 && !read_threshold(texts.threshold, options.threshold_m)) {
        return "--threshold \"" + texts.threshold +
               "\": expected a positive distance with its unit, e.g. 5km or 500m (at most 1000000km)";
    }
    // An absent --primary leaves an empty text that adds nothing, which means all-vs-all.
    append_list_items(texts.primary, options.primary);
    if (app.count("--primary") > 0 && options.primary.empty()) {
        return "--primary needs catalogue numbers or name globs";
    }
    return {};
}

// --threads: a whole number of threads, 1 to kMostThreads; one refusal for
// every text that is not one (negative, zero, too many, letters).
std::string read_threads(const std::string& text, unsigned& threads) {
    // from_chars for unsigned takes no sign and reports overflow, so "-1", "+4", "99999999999" and
    // "4x" all get the one refusal. "0" and "1025" fail the range test.
    unsigned value = 0;
    const char* const last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    if (text.empty() || ec != std::errc{} || end != last || value < 1 || value > kMostThreads) {
        return "--threads \"" + text + "\": expected a whole number of threads from 1 to " +
               std::to_string(kMostThreads);
    }
    threads = value;
    return {};
}

// --frame, --eop and --no-predicted; the geodetic and look-angle columns
// need an Earth-fixed frame.
std::string read_frame_options(const CLI::App& app, const OptionTexts& texts,
                               BatchOptions& options) {
    const std::optional<frames::Frame> frame = frames::frame_from_name(texts.frame);
    if (!frame) {
        return "--frame \"" + texts.frame + "\": expected " + frame_choices(" or ");
    }
    options.frame = texts.frame;
    // Set from the flag in every run, whether or not an --eop file is given.
    options.accept_predicted = !texts.no_predicted;
    // Which frames need Earth orientation data is decided by needs_earth_orientation, not by their
    // names.
    if (frames::needs_earth_orientation(*frame) && options.eop_file.empty()) {
        return "--frame " + texts.frame + " needs --eop FILE: " +
               std::string(frames::kEarthOrientationSources);
    }
    // For a frame that needs no data, the check above passes, so --eop given with an empty name is
    // caught here.
    if (app.count("--eop") > 0 && options.eop_file.empty()) {
        return "--eop needs a file name";
    }
    // Passes are searched in the pseudo-Earth-fixed frame: an Earth
    // orientation file would go unused, and silently is wrong.
    if (options.passes && *frame != frames::Frame::kPef) {
        return "--passes searches passes in the pef frame: leave out --frame " + texts.frame +
               (options.eop_file.empty() ? std::string() : " and --eop");
    }
    // A conjunction data message's states are GCRF, whatever --frame says.
    if (!options.eop_file.empty() && !frames::needs_earth_orientation(*frame) &&
        app.count("--cdm") == 0) {
        return "--eop FILE goes with --frame itrf or gcrs, or with --screen --cdm (--frame " +
               texts.frame + " uses no Earth orientation data)";
    }
    const bool earth_fixed = frames::is_earth_fixed(*frame);
    const std::string earth_fixed_frames =
        "(--frame " + choices(frames::frame_names(true), " or ") + ")";
    if (!earth_fixed && (options.geodetic || options.has_observer)) {
        return "--geodetic and --observer need an Earth-fixed frame " + earth_fixed_frames;
    }
    // options.format was stored only after read_row_options found its format, so find_row_format
    // cannot return null here.
    if (!earth_fixed && find_row_format(options.format)->draws_tracks()) {
        return "--format " + options.format + " draws tracks on the Earth: it needs an "
               "Earth-fixed frame " + earth_fixed_frames;
    }
    return {};
}

// --threads and the files: at most one of them standard input.
std::string read_files_and_threads(const CLI::App& app, const OptionTexts& texts,
                                   BatchOptions& options) {
    // options.threads already holds the clamped core count from parse_command_line; a valid
    // --threads replaces it.
    if (app.count("--threads") > 0) {
        const std::string refusal = read_threads(texts.threads, options.threads);
        if (!refusal.empty()) {
            return refusal;
        }
    }
    element_sources::InputFormat format = element_sources::InputFormat::automatic;
    // Naming the automatic format explicitly is refused: leaving --input-format out is how the
    // format is told from the first bytes.
    if (!options.input_format.empty() &&
        (!element_sources::input_format_from_name(options.input_format, format) ||
         format == element_sources::InputFormat::automatic)) {
        return "--input-format \"" + options.input_format + "\": expected " +
               input_format_choices(" or ");
    }
    for (const std::string& file : options.files) {
        if (file.empty()) {
            return "an empty file name";
        }
    }
    // No files means standard input, as does any "-". Standard input is read to its end for
    // either, so the times file cannot also be "-".
    const bool catalogue_on_stdin =
        options.files.empty() ||
        std::find(options.files.begin(), options.files.end(), "-") != options.files.end();
    if (options.times_file == "-" && catalogue_on_stdin) {
        return "--times - and the catalogue cannot both be standard input";
    }
    return {};
}

}  // namespace

// Declares the options into a throwaway CLI11 app exactly as parse_command_line does. Each
// non-positional option's names, type name and description then go to render_manual_options.
// get_name(false, true) asks for all of an option's names joined by commas, the form the table
// uses, such as "-h,--help".
std::string manual_options_section(std::string& error) {
    CLI::App app;
    OptionTexts texts;
    BatchOptions options;
    declare_options(app, texts, options);
    std::vector<DeclaredOption> declared;
    for (const CLI::Option* option : app.get_options()) {
        if (!option->nonpositional()) continue;  // FILE: the page's SYNOPSIS and DESCRIPTION
        declared.push_back({option->get_name(false, true), option->get_type_name(),
                            option->get_description()});
    }
    return render_manual_options(declared, error);
}

// Only a fully accepted command line gets the run outcome. Help and version get finished together
// with their text, and every refusal returns with the usage message as text and the outcome left
// as the CommandLine value started.
CommandLine parse_command_line(int argc, const char* const* argv, unsigned cores) {
    CommandLine result;
    BatchOptions& options = result.options;
    OptionTexts texts;
    // The core count is clamped into 1 .. kMostThreads: 0 gives 1 and 4096 gives 1024.
    options.threads = std::clamp(cores, 1u, kMostThreads);

    CLI::App app("Earth-fixed states of the element sets of catalogues at calendar times, "
                 "with geodetic coordinates and look angles.",
                 kProgram);
    declare_options(app, texts, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.outcome = CommandLineOutcome::finished;
        result.text = app.help();
        return result;
    } catch (const CLI::CallForVersion&) {
        result.outcome = CommandLineOutcome::finished;
        result.text = std::string(kProgram) + " " + SGP4ECEF_VERSION_STRING + "\n";
        return result;
    } catch (const std::exception& e) {  // CLI::ParseError and anything else
        result.text = usage_message(e.what());
        return result;
    }

    // The steps run in this order because later ones use what earlier ones stored.
    // read_frame_options relies on the format checked by read_row_options, and read_screen_options
    // on options.format and has_observer. The first refusal stops the reading.
    for (const auto& step : {read_instants, read_selection, read_row_options, read_frame_options,
                             read_screen_options}) {
        const std::string refusal = step(app, texts, options);
        if (!refusal.empty()) {
            result.text = usage_message(refusal);
            return result;
        }
    }
    // Runs last, once every cross-check between options has passed.
    const std::string refusal = read_files_and_threads(app, texts, options);
    if (!refusal.empty()) {
        result.text = usage_message(refusal);
        return result;
    }
    result.outcome = CommandLineOutcome::run;
    return result;
}

// Lines are numbered from 1, counting blank and comment lines, so an error names the line as it
// appears in the file. Everything from "#" is dropped, then blanks and tabs at both ends and a
// carriage return at the end, so files with CRLF line ends read like LF ones.
bool read_times_text(std::string_view text, const std::string& name,
                     std::vector<UnixTime>& instants, std::string& error) {
    std::size_t line_number = 0;
    while (!text.empty()) {
        ++line_number;
        // The last line needs no newline, and a final newline ends the loop without an extra empty
        // line.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line = line.substr(0, line.find('#'));
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        if (line.empty()) {
            continue;
        }
        const ParsedSeconds parsed = parse_instant(line);
        if (!parsed.ok) {
            std::string shown(line.substr(0, 60));
            for (char& c : shown) {
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
                    c = '?';
                }
            }
            error = name + ":" + std::to_string(line_number) + ": \"" + shown + "\": " + parsed.error;
            return false;
        }
        // On a bad line the function returns at once, and the instants read before it stay
        // appended to instants.
        instants.push_back(UnixTime{parsed.seconds, parsed.nanoseconds});
    }
    return true;
}

// Reads the whole input into memory before parsing. "-" means standard input and is named
// "(standard input)" in messages. A file that open_input_file refuses returns false with nothing
// read.
bool read_times_file(const std::string& path, std::vector<UnixTime>& instants,
                     std::string& error) {
    std::string text;
    if (path == "-") {
        std::ostringstream all;
        all << std::cin.rdbuf();
        text = all.str();
    } else {
        std::ifstream in;
        if (!open_input_file(path, in, error)) {
            return false;
        }
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    return read_times_text(text, path == "-" ? std::string("(standard input)") : path, instants,
                           error);
}

}  // namespace sgp4ecef::batch
