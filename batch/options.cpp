#include "batch/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "batch/instant_text.h"
#include "sgp4ecef_version.h"

namespace sgp4ecef::batch {

namespace {

constexpr const char* kProgram = "sgp4ecef-batch";

// Examples that run as pasted: the element set is given on standard input.
constexpr const char* kExamples = R"(
Instants (T): 2026-12-14T12:00:00Z, 2026-12-14T12:00 (UTC; seconds and Z may be
left out) or @1700000000 (Unix seconds). Steps (S): 60, 30s, 10m, 1h, 1d.
Output: CSV (or JSON Lines) on standard output, one row per set and instant;
messages on standard error. Exit status: 0 success, 1 some sets or instants
failed or were skipped, 2 usage error.

Examples:
  printf '%s\n' 'LOW ORBIT' \
    '1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992' \
    '2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459' > low.tle
  sgp4ecef-batch --at 2024-03-15T12:00:00Z low.tle
  sgp4ecef-batch --from 2024-03-15T12:00Z --to 2024-03-15T13:00Z --step 10m --geodetic low.tle
  sgp4ecef-batch --from 2024-03-15T12:00Z --to 2024-03-16T12:00Z --step 1m \
    --observer 48.21,16.37,200 --min-elevation 10 --format jsonl - < low.tle
)";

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
    if (*first == '+') {
        ++first;
    }
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc{} && end == last && std::isfinite(value);
}

bool read_observer(const std::string& text, BatchOptions& options, std::string& error) {
    std::vector<std::string_view> parts;
    std::string_view rest(text);
    for (;;) {
        const std::size_t comma = rest.find(',');
        parts.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    if (parts.size() != 3 || !read_number(parts[0], options.observer_lat_deg) ||
        !read_number(parts[1], options.observer_lon_deg) ||
        !read_number(parts[2], options.observer_height_m)) {
        error = "--observer \"" + text + "\": expected LAT,LON,H (degrees, degrees, metres), e.g. 48.21,16.37,200";
        return false;
    }
    if (std::fabs(options.observer_lat_deg) > 90.0) {
        error = "--observer: latitude must lie in -90 .. 90 degrees";
        return false;
    }
    if (options.observer_lon_deg < -180.0 || options.observer_lon_deg > 360.0) {
        error = "--observer: longitude must lie in -180 .. 360 degrees";
        return false;
    }
    if (std::fabs(options.observer_height_m) > 1.0e7) {
        error = "--observer: height must lie within 10 000 km of the ellipsoid";
        return false;
    }
    options.has_observer = true;
    return true;
}

bool read_instant_option(const char* option, const std::string& text, std::int64_t& value,
                         std::string& error) {
    const ParsedSeconds parsed = parse_instant(text);
    if (!parsed.ok) {
        error = std::string(option) + " \"" + text + "\": " + parsed.error;
        return false;
    }
    value = parsed.seconds;
    return true;
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv, unsigned cores) {
    CommandLine result;
    BatchOptions& options = result.options;
    options.threads = cores == 0 ? 1 : cores;

    std::vector<std::string> at_texts;
    std::string from_text;
    std::string to_text;
    std::string step_text;
    std::string select_text;
    std::string format_text = "csv";
    std::string observer_text;
    double min_elevation = 0.0;
    unsigned threads = options.threads;

    CLI::App app("Earth-fixed states of the element sets of catalogues at calendar times, "
                 "with geodetic coordinates and look angles.",
                 kProgram);
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.set_version_flag("--version", std::string(kProgram) + " " + SGP4ECEF_VERSION_STRING,
                         "Print the version and exit");
    app.footer(kExamples);
    app.add_option("FILE", options.files,
                   "Catalogues: two- or three-line sets, or OMM in CSV, JSON, XML or KVN ('-' or none: standard input)");
    app.add_option("--at", at_texts, "An instant; repeatable")
        ->type_name("T")
        ->allow_extra_args(false)  // `--at T FILE`: the file is no second instant
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--from", from_text, "First instant of an evenly spaced series")->type_name("T");
    app.add_option("--to", to_text, "Last instant of the series (included when on a step)")
        ->type_name("T");
    app.add_option("--step", step_text, "Spacing of the series: seconds, or 30s, 10m, 1h, 1d")
        ->type_name("S");
    app.add_option("--times", options.times_file, "File of instants, one a line ('#' comments)")
        ->type_name("FILE");
    app.add_option("--select", select_text, "Comma-separated catalogue numbers and name globs")
        ->type_name("LIST");
    app.add_option("--format", format_text, "csv (default) or jsonl")->type_name("csv|jsonl");
    app.add_option("--input-format", options.input_format,
                   "Read every catalogue as this format (default: detected from its first bytes)")
        ->type_name("tle|csv|json|xml|kvn");
    app.add_flag("--geodetic", options.geodetic, "Add lat_deg,lon_deg,height_m (WGS-84)");
    app.add_option("--observer", observer_text,
                   "Add azimuth_deg,elevation_deg,range_m,range_rate_m_s from this station")
        ->type_name("LAT,LON,H");
    app.add_option("--min-elevation", min_elevation,
                   "Keep rows at or above this elevation (needs --observer)")
        ->type_name("DEG");
    app.add_flag("--skip-failed", options.skip_failed, "Leave out failed instants");
    app.add_flag("--strict", options.strict, "Skip sets that the element check warns about");
    app.add_option("--threads", threads, "Threads (default: all cores)")->type_name("N");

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
    } catch (const CLI::ParseError& e) {
        result.text = usage_message(e.what());
        return result;
    } catch (const std::exception& e) {
        result.text = usage_message(e.what());
        return result;
    }
    const auto refuse = [&result](const std::string& why) {
        result.text = usage_message(why);
        return result;
    };

    std::string error;
    for (const std::string& text : at_texts) {
        std::int64_t value = 0;
        if (!read_instant_option("--at", text, value, error)) {
            return refuse(error);
        }
        options.at.push_back(value);
    }
    const std::size_t range_parts = app.count("--from") + app.count("--to") + app.count("--step");
    if (range_parts > 0) {
        if (app.count("--from") == 0 || app.count("--to") == 0 || app.count("--step") == 0) {
            return refuse("--from, --to and --step go together");
        }
        if (!read_instant_option("--from", from_text, options.from, error) ||
            !read_instant_option("--to", to_text, options.to, error)) {
            return refuse(error);
        }
        const ParsedSeconds step = parse_step(step_text);
        if (!step.ok) {
            return refuse("--step \"" + step_text + "\": " + step.error);
        }
        if (options.from > options.to) {
            return refuse("--from " + instant_text(options.from) + " is after --to " +
                          instant_text(options.to));
        }
        options.step = step.seconds;
        options.has_range = true;
    }
    const bool has_times = app.count("--times") > 0;
    if (options.at.empty() && !options.has_range && !has_times) {
        return refuse("no instants: give --at T, --from T --to T --step S, or --times FILE");
    }
    if (has_times && options.times_file.empty()) {
        return refuse("--times needs a file name");
    }
    std::string_view rest(select_text);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        if (!item.empty()) {
            options.select.emplace_back(item);
        }
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
    if (app.count("--select") > 0 && options.select.empty()) {
        return refuse("--select needs catalogue numbers or name globs");
    }
    if (format_text == "csv") {
        options.format = OutputFormat::csv;
    } else if (format_text == "jsonl") {
        options.format = OutputFormat::jsonl;
    } else {
        return refuse("--format \"" + format_text + "\": expected csv or jsonl");
    }
    if (app.count("--input-format") > 0 && options.input_format != "tle" &&
        options.input_format != "csv" && options.input_format != "json" &&
        options.input_format != "xml" && options.input_format != "kvn") {
        return refuse("--input-format \"" + options.input_format +
                      "\": expected tle, csv, json, xml or kvn");
    }
    if (app.count("--observer") > 0 && !read_observer(observer_text, options, error)) {
        return refuse(error);
    }
    if (app.count("--min-elevation") > 0) {
        if (!options.has_observer) {
            return refuse("--min-elevation needs --observer");
        }
        if (!std::isfinite(min_elevation) || std::fabs(min_elevation) > 90.0) {
            return refuse("--min-elevation must lie in -90 .. 90 degrees");
        }
        options.has_min_elevation = true;
        options.min_elevation_deg = min_elevation;
    }
    if (threads < 1 || threads > 1024) {
        return refuse("--threads must be 1 to 1024");
    }
    options.threads = threads;
    for (const std::string& file : options.files) {
        if (file.empty()) {
            return refuse("an empty file name");
        }
    }
    const bool catalogue_on_stdin =
        options.files.empty() ||
        std::find(options.files.begin(), options.files.end(), "-") != options.files.end();
    if (options.times_file == "-" && catalogue_on_stdin) {
        return refuse("--times - and the catalogue cannot both be standard input");
    }
    result.outcome = CommandLineOutcome::run;
    return result;
}

bool read_times_text(std::string_view text, const std::string& name,
                     std::vector<std::int64_t>& instants, std::string& error) {
    std::size_t line_number = 0;
    while (!text.empty()) {
        ++line_number;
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
        instants.push_back(parsed.seconds);
    }
    return true;
}

bool read_times_file(const std::string& path, std::vector<std::int64_t>& instants,
                     std::string& error) {
    std::string text;
    if (path == "-") {
        std::ostringstream all;
        all << std::cin.rdbuf();
        text = all.str();
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = path + ": cannot open: " + std::strerror(errno);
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
