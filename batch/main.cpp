// sgp4ecef-batch: Earth-fixed states, geodetic coordinates and look angles of
// every set of element-set catalogues at calendar times, as CSV or JSON Lines.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "batch/catalogue_reader.h"
#include "batch/instant_schedule.h"
#include "batch/options.h"
#include "batch/parallel_run.h"
#include "batch/progress.h"
#include "batch/formats/row_format.h"
#include "frames/earth_orientation_reader.h"
#include "frames/frame.h"
#include "batch/selection.h"
#include "propagation/element_check.h"
#include "propagation/propagator.h"

namespace {

using namespace sgp4ecef::batch;

constexpr int kExitSuccess = 0;
constexpr int kExitPartial = 1;
constexpr int kExitUsage = 2;

void message(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
}

// Reads one catalogue, reports its problems and warnings, and appends the
// selected sets that are to be evaluated. Returns false when anything was
// skipped.
bool collect_sets(const std::string& file, const BatchOptions& options, std::vector<SetToRun>& sets) {
    const bool from_stdin = file == "-";
    const std::string shown = from_stdin ? std::string("(standard input)") : file;
    Catalogue catalogue;
    if (from_stdin) {
        catalogue = read_catalogue(std::cin);
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            message("sgp4ecef-batch: " + file + ": cannot open");
            return false;
        }
        catalogue = read_catalogue(in);
    }
    bool complete = catalogue.problems.empty();
    for (const CatalogueProblem& problem : catalogue.problems) {
        message(shown + ":" + std::to_string(problem.line_number) + ": " + problem.message);
    }
    for (CatalogueEntry& entry : catalogue.entries) {
        std::string catalog = catalogue_number(entry.line1);
        if (!is_selected(options.select, catalog, entry.name)) {
            continue;
        }
        const std::string label = set_label(entry.name, entry.line1);
        const std::vector<sgp4ecef::ElementFinding> findings =
            sgp4ecef::check_element_set(entry.line1, entry.line2);
        for (const sgp4ecef::ElementFinding& finding : findings) {
            const std::size_t line = finding.line == 2 ? entry.line2_number : entry.line1_number;
            std::string where = "line " + std::to_string(finding.line == 2 ? 2 : 1);
            if (finding.line == 0) {
                where = "the lines";
            }
            if (finding.column > 0) {
                where += " column " + std::to_string(finding.column);
            }
            message(shown + ":" + std::to_string(line) + ": warning: " + where + " of " + label +
                    ": " + finding.message);
        }
        if (!findings.empty() && options.strict) {
            message(shown + ":" + std::to_string(entry.line_number) + ": " + label +
                    " skipped (--strict)");
            complete = false;
            continue;
        }
        SetToRun set{{}, std::move(catalog), std::move(entry.name),
                     shown + ":" + std::to_string(entry.line_number), label};
        // The reader repairs columns in place: it reads copies of the lines.
        std::string line1 = entry.line1;
        std::string line2 = entry.line2;
        sgp4ecef::read_mean_elements(line1.data(), line2.data(), set.elements);
        if (!sgp4ecef::epoch_is_usable(set.elements)) {
            message(shown + ":" + std::to_string(entry.line1_number) + ": " + label +
                    ": epoch is not a finite day of year; set skipped");
            complete = false;
            continue;
        }
        sets.push_back(std::move(set));
    }
    return complete;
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
    const std::vector<std::string> files =
        options.files.empty() ? std::vector<std::string>{"-"} : options.files;
    for (const std::string& file : files) {
        if (!collect_sets(file, options, sets)) {
            status = kExitPartial;
        }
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
    settings.columns = {options.geodetic, options.has_observer};
    if (options.has_observer) {
        settings.observer.emplace(options.observer_lat_deg, options.observer_lon_deg,
                                  options.observer_height_m);
    }
    if (options.has_min_elevation) {
        settings.min_elevation_deg = options.min_elevation_deg;
    }
    settings.skip_failed = options.skip_failed;
    settings.threads = options.threads;

    const std::string header = settings.format->header(settings.columns);
    std::fwrite(header.data(), 1, header.size(), stdout);
    const RunTotals totals =
        run_sets(sets, schedule, settings, stdout, stderr, Progress::is_terminal(stderr));
    const std::string end = settings.format->end(settings.columns);
    std::fwrite(end.data(), 1, end.size(), stdout);
    std::fflush(stdout);
    if (totals.failed_instants != 0) {
        message("sgp4ecef-batch: " + std::to_string(totals.failed_instants) +
                " instants failed in " + std::to_string(totals.sets_with_failures) +
                (totals.sets_with_failures == 1 ? " set" : " sets") +
                (options.skip_failed ? " (left out)" : " (rows with the reason)"));
        status = kExitPartial;
    }
    if (std::ferror(stdout)) {
        message("sgp4ecef-batch: error writing the output");
        return kExitPartial;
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
