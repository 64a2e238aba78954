#pragma once
// Evaluation of every selected set at every instant of the schedule, on
// several threads, written in a fixed order: sets in input order, each with
// its instants ascending. The output is the same bytes for any thread count.
//
// Work is cut into units: a group of sets at every instant when the schedule
// is short, one set at a chunk of instants when it is long. Each unit is
// formatted into its own buffer; finished buffers are written in unit order,
// and only a bounded window of units is in flight, so memory does not grow
// with the number of instants.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "batch/geodesy.h"
#include "batch/instant_schedule.h"
#include "batch/formats/row_format.h"
#include "frames/frame.h"
#include "propagation/mean_elements.h"

namespace sgp4ecef::batch {

struct InstantOrientations;

// A set that passed the reader and the selection.
struct SetToRun {
    MeanElements elements;    // what is evaluated
    std::string catalog;      // catalogue number text of the rows
    std::string name;         // empty for two-line sets
    std::string where;        // "FILE:LINE" of the set, for messages
    std::string label;        // the set in messages
    std::string object_id;    // international designator, for the object_id column
};

struct RunSettings {
    const RowFormat* format = nullptr;         // never null in a run
    RowColumns columns;
    frames::Frame frame = frames::Frame::kPef;  // of x..vz (and of the columns computed from them)
    frames::EarthOrientationInput earth_orientation;  // for itrf and gcrs
    std::optional<Observer> observer;          // when look angles are asked for
    std::optional<double> min_elevation_deg;   // rows below are left out
    bool skip_failed = false;
    unsigned threads = 1;
};

struct RunTotals {
    std::uint64_t rows = 0;              // rows written
    std::uint64_t failed_instants = 0;   // evaluations that failed
    std::uint64_t sets_with_failures = 0;
};

// Evaluates and writes. Messages (one warning per set evaluated more than 30
// days from its epoch) go to `err` in set order, between the bar's redraws.
RunTotals run_sets(const std::vector<SetToRun>& sets, const InstantSchedule& schedule,
                   const RunSettings& settings, std::FILE* out, std::FILE* err,
                   bool show_progress);

// Where the instants given to evaluate_set lie among the set's instants, for
// the formats that write a set as one track (see SetStretch): the default is
// the whole schedule of the set's only pass.
struct StretchPlace {
    std::size_t set_index = 0;
    int pass = 0;
    bool begins_set = true;
    bool ends_set = true;
    std::optional<UnixTime> before;  // the set's instant just before, if any
    std::optional<UnixTime> after;   // the set's instant just after, if any
};

// What a track format's stretch left for the run to finish (see SetRows).
struct StretchOutcome {
    std::size_t separator_at = std::string::npos;
    std::size_t separator_size = 0;
    bool wrote_element = false;
    std::string track_warning;  // the set's failed instants left out of its track, or empty
};

// Rows of one set at some instants, appended to `rows`; a warning, when
// warn_about_age and the schedule reaches beyond 30 days from the epoch, to
// `messages`. The unit of work of run_sets, exposed for the benchmarks.
//
// orientations  for frames other than pef: the frame's orientation at each
//               instant (orient_instants), shared by every set evaluated at
//               those instants; ignored for pef
// place         for track formats: where the instants lie among the set's
StretchOutcome evaluate_set(const SetToRun& set, const UnixTime* instants, std::size_t count,
                            const RunSettings& settings, bool warn_about_age,
                            const UnixTime& first_instant, const UnixTime& last_instant,
                            std::string& rows, std::string& messages, RunTotals& totals,
                            const InstantOrientations* orientations = nullptr,
                            const StretchPlace& place = {});

// The orientation of the settings' frame at each instant, with the status of
// each (kSuccess, or why no state can be given in that frame there).
struct InstantOrientations {
    std::vector<frames::InstantOrientation> orientation;
    std::vector<EvaluationStatus> status;
};
InstantOrientations orient_instants(const RunSettings& settings, const UnixTime* instants,
                                    std::size_t count);

}  // namespace sgp4ecef::batch
