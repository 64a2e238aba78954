// sgp4ecef-batch: Earth-fixed states, geodetic coordinates and look angles of
// every set of element-set catalogues (two-line sets and orbit mean-elements
// messages) at calendar times, in the formats of batch/formats/.

#include <cstdint>
#include <cerrno>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "batch/instant_schedule.h"
#include "batch/options.h"
#include "batch/parallel_run.h"
#include "batch/pass_run.h"
#include "batch/progress.h"
#include "batch/rewritable_output.h"
#include "batch/screen_run.h"
#include "text/instant_text.h"
#include "batch/formats/row_format.h"
#include "frames/earth_orientation.h"
#include "frames/earth_orientation_reader.h"
#include "frames/frame.h"
#include "element_sources/catalogue.h"
#include "propagation/propagator.h"
#include "text/instant_text.h"

namespace {

using namespace sgp4ecef::batch;

constexpr int kExitSuccess = 0;
constexpr int kExitPartial = 1;
constexpr int kExitUsage = 2;
constexpr int kExitWriteFailed = 3;

void message(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
}

// A refusal of the command line found after it was read: said as the
// option reader says its own, exit status 2.
int usage_error(const std::string& what) {
    message("sgp4ecef-batch: " + what + "\nRun with --help for more information.");
    return kExitUsage;
}

// A write to standard output failed: said with the system's reason (the
// errno of the failed write, made on this thread), exit status 3. The
// output stops where the failure was: nothing that closes it is written.
int write_failed(int error, const char* what = "the output") {
    message(std::string("sgp4ecef-batch: error writing ") + what + ": " +
            (error != 0 ? std::strerror(error) : "unknown reason") +
            "; the output is incomplete");
    return kExitWriteFailed;
}

// What the catalogues held: sets read (before the selection) and selected
// (before the checks that may skip them), for the message of a run that has
// nothing to evaluate.
struct SetCounts {
    std::size_t read = 0;
    std::size_t selected = 0;
};

enum class Collected {
    complete,     // every set of the file read and, when selected, kept
    some_skipped, // problems or skipped sets, reported
    not_opened,   // the file could not be opened, reported
};

// Reads one catalogue in any format, reports its findings and warnings, and
// appends the selected sets that are to be evaluated.
Collected collect_sets(const std::string& file, const BatchOptions& options,
                       std::vector<SetToRun>& sets, SetCounts& counts) {
    namespace sources = sgp4ecef::element_sources;
    const std::string shown = file == "-" ? std::string("(standard input)") : file;
    sources::CatalogueOptions reading_options;
    sources::input_format_from_name(options.input_format, reading_options.format);
    reading_options.check = false;  // the selected sets only, below
    sources::CatalogueReading reading;
    std::string error;
    std::string text;
    const bool read = file == "-" ? sources::read_whole_stream(std::cin, shown, text, error)
                                  : sources::read_catalogue_file(file, reading_options, reading, error);
    if (!read) {
        message("sgp4ecef-batch: " + error);
        return Collected::not_opened;
    }
    if (file == "-") reading = sources::read_catalogue_entries(text, reading_options);
    text = std::string();

    const auto at_line = [&shown](std::size_t line) {
        return line == 0 ? shown : shown + ":" + std::to_string(line);
    };
    counts.read += reading.sets.size();
    bool complete = reading.findings.empty();
    for (const sources::CatalogueFinding& finding : reading.findings) {
        message(at_line(finding.line) + ": " + finding.text);
    }
    for (sources::CatalogueSet& set : reading.sets) {
        if (!sources::selects(options.select, set.identity.catalog_number, set.identity.name)) {
            continue;
        }
        ++counts.selected;
        const std::string where =
            set.line != 0 || set.two_line() ? at_line(set.line)
                                            : shown + ": record " + std::to_string(set.record);
        sources::check_entry(set);
        for (const sources::CatalogueFinding& finding : set.findings) {
            message(at_line(finding.line) + ": warning: " + finding.text);
        }
        if (!set.findings.empty() && options.strict) {
            message(where + ": " + set.label + " skipped (--strict)");
            complete = false;
            continue;
        }
        if (!sgp4ecef::epoch_is_usable(set.elements)) {
            message((set.two_line() ? at_line(set.line1_number) : where) + ": " + set.label +
                    ": epoch is not a finite day of year; set skipped");
            complete = false;
            continue;
        }
        sets.push_back(SetToRun{set.elements, std::move(set.identity.catalogue_number),
                                std::move(set.identity.name), where, std::move(set.label),
                                std::move(set.identity.object_id)});
    }
    return complete ? Collected::complete : Collected::some_skipped;
}

// Why a run has no set to evaluate: nothing read, nothing selected, or
// every selected set skipped.
std::string no_sets_message(const std::vector<std::string>& files, const SetCounts& counts) {
    if (counts.read == 0) {
        std::string names;
        for (const std::string& file : files) {
            names += (names.empty() ? "" : ", ") + (file == "-" ? std::string("(standard input)") : file);
        }
        return "sgp4ecef-batch: no element set read from " + names;
    }
    if (counts.selected == 0) {
        return "sgp4ecef-batch: no element set selected";
    }
    return "sgp4ecef-batch: no element set left to evaluate (every selected set was skipped)";
}

// Why instants failed for want of Earth orientation data: the file's span
// (first and last day, last measured day) and which of the run's instants
// lay past it or drew on predictions that --no-predicted refuses; "" when
// none did.
std::string earth_orientation_refusals(const sgp4ecef::frames::EarthOrientationTable& table,
                                       const std::string& file, const InstantSchedule& schedule,
                                       bool accept_predicted) {
    if (schedule.empty()) return {};
    const sgp4ecef::frames::EarthOrientationSpan span = table.span();
    const auto midnight = [](std::int32_t mjd) {
        return sgp4ecef::UnixTime{(static_cast<std::int64_t>(mjd) - 40587) * 86400, 0};
    };
    const sgp4ecef::UnixTime first = midnight(span.first_mjd);
    const sgp4ecef::UnixTime last = midnight(span.last_mjd);
    const sgp4ecef::UnixTime measured = midnight(span.last_measured_mjd);
    std::string why;
    const auto add = [&why](const std::string& part) { why += (why.empty() ? "" : "; ") + part; };
    if (schedule.first() < first) {
        add("instants before " + sgp4ecef::instant_text(first) + " are before its first day");
    }
    if (schedule.last() > last) {
        add("instants after " + sgp4ecef::instant_text(last) + " are past its last day");
    }
    if (!accept_predicted && span.last_measured_mjd < span.last_mjd && schedule.last() > measured) {
        add(span.last_measured_mjd < span.first_mjd
                ? std::string("every day of it is a prediction, which --no-predicted refuses")
                : "instants after " + sgp4ecef::instant_text(measured) +
                      " draw on its predictions, which --no-predicted refuses");
    }
    if (why.empty()) return {};
    return "sgp4ecef-batch: " + file + " covers " + sgp4ecef::frames::describe_span(span) + ": " +
           why + " (status \"no Earth orientation data for this instant\")";
}

// Runs of more rows than this say how many before they start (a bound when
// --skip-failed or --min-elevation may leave rows out).
constexpr std::uint64_t kRowsWorthAnnouncing = 100'000'000;

// "12 345 678": the digits of a count in groups of three.
std::string grouped(std::uint64_t count) {
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, 1, ' ');
    }
    return digits;
}

// The sets of every catalogue named on the command line; false (the
// message said) when a file cannot be opened. `status` becomes kExitPartial
// when sets were skipped or none is left.
bool collect_all_sets(const BatchOptions& options, std::vector<SetToRun>& sets, int& status) {
    SetCounts counts;
    bool all_opened = true;
    const std::vector<std::string> files =
        options.files.empty() ? std::vector<std::string>{"-"} : options.files;
    for (const std::string& file : files) {
        const Collected collected = collect_sets(file, options, sets, counts);
        all_opened = all_opened && collected != Collected::not_opened;
        if (collected != Collected::complete) {
            status = kExitPartial;
        }
    }
    // A file that cannot be opened is refused as the --times file is:
    // every such file named, nothing on standard output.
    if (!all_opened) {
        return false;
    }
    // Nothing to evaluate: said once, unless nothing was read and the
    // readers' findings already said why (a file that is no catalogue is
    // one error, not two).
    if (sets.empty()) {
        if (counts.read != 0 || status == kExitSuccess) {
            message(no_sets_message(files, counts));
        }
        status = kExitPartial;
    }
    return true;
}

// --screen: the close approaches in the window, one row per event.
int run_screen_mode(const BatchOptions& options) {
    int status = kExitSuccess;
    std::vector<SetToRun> sets;
    if (!collect_all_sets(options, sets, status)) {
        return kExitUsage;
    }
    ScreenRunSettings settings;
    // The window in whole seconds, a fraction rounded outwards.
    settings.from = options.from.seconds;
    settings.to = options.to.seconds + (options.to.nanoseconds > 0 ? 1 : 0);
    settings.threshold_m = options.threshold_m;
    settings.primary = options.primary;
    settings.jsonl = options.format == "jsonl";
    settings.threads = options.threads;
    settings.hard_body_radius_m = options.hard_body_radius_m;
    for (int c = 0; c < 3; ++c) settings.cdm_settings.sigma_m[c] = options.covariance_sigma_m[c];
    sgp4ecef::frames::EarthOrientationTable earth_orientation;
    if (options.cdm) {
        sgp4ecef::frames::EarthOrientationReadError error;
        if (!sgp4ecef::frames::read_earth_orientation_file(options.eop_file, earth_orientation,
                                                           error)) {
            message("sgp4ecef-batch: " + sgp4ecef::frames::describe(error, options.eop_file));
            return kExitUsage;
        }
        settings.cdm = true;
        CdmSettings& cdm = settings.cdm_settings;
        cdm.creation_date = sgp4ecef::instant_text(static_cast<std::int64_t>(std::time(nullptr)));
        cdm.creation_date.pop_back();  // no zone letter in the message
        cdm.from = settings.from;
        cdm.to = settings.to;
        cdm.threshold_m = settings.threshold_m;
        for (int c = 0; c < 3; ++c) cdm.sigma_m[c] = options.covariance_sigma_m[c];
        cdm.earth_orientation.table = &earth_orientation;
        cdm.earth_orientation.options.accept_predicted = options.accept_predicted;
    }
    const ScreenRunTotals totals = run_screen(sets, settings, stdout);
    if (totals.messages_refused != 0) {
        message("sgp4ecef-batch: " + std::to_string(totals.messages_refused) +
                " events without a message: the Earth orientation file does not cover their TCA");
        status = kExitPartial;
    }
    std::fflush(stdout);
    if (!totals.primary_matched) {
        message("sgp4ecef-batch: --primary selected no set");
        return kExitPartial;
    }
    if (totals.sets_failed != 0) {
        status = kExitPartial;
    }
    if (std::ferror(stdout)) {
        message("sgp4ecef-batch: error writing the output");
        return kExitPartial;
    }
    return status;
}

int run(int argc, char** argv) {
    std::ios::sync_with_stdio(false);  // before any use of std::cin: catalogues read with getline
    const CommandLine command_line =
        parse_command_line(argc, argv, std::thread::hardware_concurrency());
    if (command_line.outcome == CommandLineOutcome::finished) {
        std::fputs(command_line.text.c_str(), stdout);
        return kExitSuccess;
    }
    if (command_line.outcome == CommandLineOutcome::usage_error) {
        std::fputs(command_line.text.c_str(), stderr);
        return kExitUsage;
    }
    const BatchOptions& options = command_line.options;
    // Refusals that depend on where standard output goes, before anything is read.
    const RowFormat* const row_format = find_row_format(options.format);
    if (options.screen) {
        return run_screen_mode(options);
    }
    if (options.passes && !row_format->writes_passes()) {
        return usage_error("--passes writes csv or jsonl, not --format " + options.format);
    }
    std::optional<std::int64_t> output_start;  // where a header to write again begins
    if (!options.passes && row_format->writes_binary() && Progress::is_terminal(stdout)) {
        return usage_error("--format " + options.format +
                           " writes binary data: redirect standard output to a file or a pipe");
    }
    const bool rows_known = !options.skip_failed && !options.has_min_elevation;
    if (!options.passes && row_format->header_counts_rows() && !rows_known) {
        output_start = rewritable_position(stdout);
        if (!output_start) {
            return usage_error("--format " + options.format +
                               " states the number of rows in its header: with --skip-failed or "
                               "--min-elevation it is known only at the end, so standard output "
                               "must be a file it can write again (not a pipe, not >>)");
        }
    }

    std::vector<sgp4ecef::UnixTime> listed = options.at;
    if (!options.times_file.empty()) {
        std::string error;
        if (!read_times_file(options.times_file, listed, error)) {
            message("sgp4ecef-batch: " + error);
            return kExitUsage;
        }
    }
    const InstantSchedule schedule(std::move(listed), options.has_range, options.from, options.to,
                                   options.step);

    int status = kExitSuccess;
    std::vector<SetToRun> sets;
    if (!collect_all_sets(options, sets, status)) {
        return kExitUsage;
    }
    const std::uint64_t most_rows = static_cast<std::uint64_t>(sets.size()) * schedule.size();
    if (most_rows > kRowsWorthAnnouncing) {
        message("sgp4ecef-batch: " + grouped(sets.size()) + (sets.size() == 1 ? " set" : " sets") +
                " x " + grouped(schedule.size()) + " instants: " +
                (options.has_min_elevation || options.skip_failed ? "up to " : "") +
                grouped(most_rows) + " rows to write");
    }

    if (options.passes) {
        PassRunSettings pass_settings;
        pass_settings.format = row_format;
        if (options.has_frequency) pass_settings.columns.frequency_hz = options.frequency_hz;
        pass_settings.station = sgp4ecef::observer::Observer(
            options.observer_lat_deg, options.observer_lon_deg, options.observer_height_m);
        // The window in whole seconds, a fraction rounded outwards.
        pass_settings.from = options.from.seconds;
        pass_settings.to = options.to.seconds + (options.to.nanoseconds > 0 ? 1 : 0);
        pass_settings.search.min_elevation_deg = options.has_min_elevation ? options.min_elevation_deg : 0.0;
        pass_settings.search.twilight_sun_elevation_deg = options.twilight_deg;
        pass_settings.visible_only = options.visible_only;
        pass_settings.threads = options.threads;
        pass_settings.progress = Progress::is_terminal(stderr) ? stderr : nullptr;
        errno = 0;
        const PassRunTotals totals = run_passes(sets, pass_settings, stdout);
        if (std::ferror(stdout) || std::fflush(stdout) != 0) {
            return write_failed(errno);
        }
        if (totals.sets_stopped_early != 0) {
            message("sgp4ecef-batch: " + std::to_string(totals.sets_stopped_early) +
                    (totals.sets_stopped_early == 1 ? " set" : " sets") +
                    " could not be evaluated to the end of the window (a row with the reason ends each)");
            status = kExitPartial;
        }
        return status;
    }

    RunSettings settings;
    sgp4ecef::frames::EarthOrientationTable earth_orientation;
    if (!options.eop_file.empty()) {
        sgp4ecef::frames::EarthOrientationReadError error;
        if (!sgp4ecef::frames::read_earth_orientation_file(options.eop_file, earth_orientation,
                                                           error)) {
            message("sgp4ecef-batch: " + sgp4ecef::frames::describe(error, options.eop_file));
            return kExitUsage;
        }
    }
    settings.frame = *sgp4ecef::frames::frame_from_name(options.frame);
    settings.earth_orientation.table = options.eop_file.empty() ? nullptr : &earth_orientation;
    settings.earth_orientation.options.accept_predicted = options.accept_predicted;
    settings.format = find_row_format(options.format);
    settings.columns = {options.geodetic, options.has_observer, options.points,
                        options.has_frequency, options.frequency_hz, options.object_id};
    if (options.has_observer) {
        settings.observer.emplace(options.observer_lat_deg, options.observer_lon_deg,
                                  options.observer_height_m);
    }
    if (options.has_min_elevation) {
        settings.min_elevation_deg = options.min_elevation_deg;
    }
    settings.skip_failed = options.skip_failed;
    settings.threads = options.threads;

    // Every set at every instant is a row, unless rows are left out.
    const std::uint64_t rows = rows_known ? most_rows : 0;
    const std::string header = settings.format->counted_header(settings.columns, rows);
    const bool progress_shown = Progress::is_terminal(stderr);
    errno = 0;
    std::fwrite(header.data(), 1, header.size(), stdout);
    const RunTotals totals = run_sets(sets, schedule, settings, stdout, stderr, progress_shown);
    if (std::ferror(stdout)) {
        return write_failed(errno);
    }
    const std::string end = settings.format->end(settings.columns);
    std::fwrite(end.data(), 1, end.size(), stdout);
    if (std::fflush(stdout) != 0) {
        return write_failed(errno);
    }
    if (output_start &&
        !rewrite_at(stdout, *output_start,
                    settings.format->counted_header(settings.columns, totals.rows))) {
        return write_failed(errno, "the number of rows into the header");
    }
    if (settings.format->header_counts_rows() && !output_start && totals.rows != rows) {
        message("sgp4ecef-batch: internal error: " + std::to_string(totals.rows) +
                " rows written, the header says " + std::to_string(rows));
        return kExitPartial;
    }
    if (totals.failed_instants != 0) {
        message("sgp4ecef-batch: " + std::to_string(totals.failed_instants) +
                " instants failed in " + std::to_string(totals.sets_with_failures) +
                (totals.sets_with_failures == 1 ? " set" : " sets") +
                (options.skip_failed || settings.format->draws_tracks() ? " (left out)"
                                                                        : " (rows with the reason)"));
        if (settings.earth_orientation.table != nullptr) {
            const std::string why = earth_orientation_refusals(
                earth_orientation, options.eop_file, schedule, options.accept_predicted);
            if (!why.empty()) message(why);
        }
        status = kExitPartial;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Rows end in "\n" on every platform: no byte of standard output is translated.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    return run(argc, argv);
}
