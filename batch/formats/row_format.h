#pragma once
// The output formats of sgp4ecef-batch: one small interface, one file per
// format, chosen by name from one table (row_format_table.cpp). Adding a
// format is one new file and one table row; nothing else branches on a
// format's name.
//
// Rows come in a fixed order (sets in input order, each with its instants
// ascending), the same for any thread count. A set's leading columns are
// made once and reused for each of its rows.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/geodesy.h"
#include "earth_fixed/earth_fixed_state.h"
#include "text/instant_text.h"

namespace sgp4ecef::observer {
struct Pass;
struct PassList;
}  // namespace sgp4ecef::observer

namespace sgp4ecef::batch {

// Which optional column groups the rows have.
struct RowColumns {
    bool geodetic = false;  // lat_deg, lon_deg, height_m
    bool observer = false;  // azimuth_deg, elevation_deg, range_m, range_rate_m_s
    bool points = false;    // track formats: a point feature per row as well (--points)
    bool doppler = false;   // doppler_hz after the look angles (needs observer)
    double frequency_hz = 0.0;  // the transmitted frequency of doppler_hz, Hz
    bool object_id = false; // object_id after name: the international designator
};

// The identity of a set as its rows show it.
struct SetIdentity {
    std::string_view catalog_number;  // text, as the rows print it
    std::string_view name;            // empty for two-line sets
    std::int64_t epoch_unix_rounded = 0;  // the element epoch, Unix s rounded to the nearest second
    std::string_view object_id = {};  // "1998-067A" (OMM), "98067A" (two-line); may be empty
};

// One instant of a set: everything a row can carry, computed once below the
// writers (row_record.h); a writer only formats it. The groups the columns
// do not ask for are left as they are.
struct RowRecord {
    UnixTime time;
    const EarthFixedState* state = nullptr;  // read when status is kSuccess
    EvaluationStatus status = EvaluationStatus::kSuccess;  // the code, never its text
    GeodeticPosition geodetic{};  // columns.geodetic, and every row of a track
    LookAngles look{};            // columns.observer
    double doppler_hz = 0.0;      // columns.doppler: the shift of columns.frequency_hz
};

// The optional columns of --passes rows (pass_columns.h).
struct PassColumns {
    std::optional<double> frequency_hz;  // the Doppler columns when given
};

// Where the instants that one unit of work writes for a set lie among all of
// the set's instants: the whole schedule, or one chunk of a long one. Track
// formats (one record per set) need it to join the chunks of a set.
struct SetStretch {
    std::size_t set_index = 0;   // the set's place in the output, from 0
    int pass = 0;                // 0, or 1 for a track format's second pass (see passes())
    bool begins_set = true;      // the set's first instant is in this stretch
    bool ends_set = true;        // the set's last instant is in this stretch
    UnixTime schedule_first;     // the first and last instant of the whole schedule
    UnixTime schedule_last;
    // The instant just before the stretch, when the set has one there and it
    // is drawn (evaluated, and not below --min-elevation): its position.
    std::optional<GeodeticPosition> before;
    // Whether the instant just after the stretch exists and is drawn.
    bool after_drawn = false;
};

// The writer of one set's rows in one stretch, for formats that write a set
// as one record (a track). Made per stretch; fed the set's instants in order.
class SetRows {
public:
    virtual ~SetRows() = default;

    // Before the first instant of the stretch.
    virtual void begin(std::string& out) = 0;
    // A drawn instant; record.geodetic is always given.
    virtual void row(std::string& out, const RowRecord& record) = 0;
    // An instant without a row: it failed, or lies below --min-elevation.
    virtual void gap(std::string& out) = 0;
    // After the last instant of the stretch.
    virtual void finish(std::string& out) = 0;

    // A stretch that does not begin its set cannot know whether the set has
    // written an element (a track part, a sample) before it: it writes the
    // separator before its first element all the same and says where. The
    // run removes it when the set has written none before.
    std::size_t separator_at = std::string::npos;  // offset in `out`, or npos
    std::size_t separator_size = 0;
    // Whether this stretch wrote an element at all.
    bool wrote_element = false;
};

class RowFormat {
public:
    virtual ~RowFormat() = default;

    // What the output begins with (CSV's header row), and ends with.
    virtual std::string header(const RowColumns& columns) const = 0;
    virtual std::string end(const RowColumns& columns) const = 0;

    // The header of an output of `rows` rows. A format whose header states
    // the number of rows (npy) makes it the same length for any number, so
    // that it can be written again over the first once the number is known;
    // the others give header().
    virtual std::string counted_header(const RowColumns& columns, std::uint64_t rows) const {
        (void)rows;
        return header(columns);
    }
    virtual bool header_counts_rows() const { return false; }

    // Binary output (never written to a terminal), and whether the rows can
    // hold text columns (--object-id).
    virtual bool writes_binary() const { return false; }
    virtual bool writes_text_columns() const { return true; }

    // A set's leading columns, made once per set and passed to its rows.
    virtual std::string set_prefix(const RowColumns& columns, const SetIdentity& set) const = 0;

    // One row, appended.
    virtual void row(std::string& out, const RowColumns& columns, std::string_view set_prefix,
                     const RowRecord& record) const = 0;

    // One failed instant (record.status says why; its numbers are not
    // read): empty numbers and the status.
    virtual void failed_row(std::string& out, const RowColumns& columns,
                            std::string_view set_prefix, const RowRecord& record) const = 0;

    // Track formats (GeoJSON, KML, CZML) write a set as one record: they
    // return its writer for a stretch, and the run feeds it instead of row()
    // and failed_row(). Failed instants are left out of a track (one warning
    // per set); positions are always converted to geodetic coordinates.
    // Row formats return nullptr.
    virtual std::unique_ptr<SetRows> set_rows(const RowColumns& columns, const SetIdentity& set,
                                              const SetStretch& stretch) const;

    // Whether set_rows gives a writer (the answer does not depend on the set).
    virtual bool draws_tracks() const { return false; }

    // Whether --points adds a point per row (then a set is written in two
    // passes over its instants: the track, then the points).
    virtual bool writes_points() const { return false; }
    int passes(const RowColumns& columns) const {
        return columns.points && writes_points() ? 2 : 1;
    }

    // --passes: one row per pass of a set over the station instead of one
    // per instant (pass_columns.h), for the formats that say so.
    virtual bool writes_passes() const { return false; }
    virtual std::string pass_header(const PassColumns& columns) const;
    // One pass of a set, appended.
    virtual void pass_row(std::string& out, const PassColumns& columns, std::string_view catalog,
                          std::string_view name, const observer::Pass& pass) const;
    // The row that ends a set's passes when the search stopped early.
    virtual void pass_failure(std::string& out, const PassColumns& columns,
                              std::string_view catalog, std::string_view name,
                              const observer::PassList& list) const;
};

// The base of the track formats: a set is written by set_rows' writer, so
// the per-row entry points are never called.
class TrackFormat : public RowFormat {
public:
    std::string set_prefix(const RowColumns&, const SetIdentity&) const override { return {}; }
    void row(std::string&, const RowColumns&, std::string_view, const RowRecord&) const override {}
    void failed_row(std::string&, const RowColumns&, std::string_view,
                    const RowRecord&) const override {}
    bool draws_tracks() const override { return true; }
};

// The format of a name ("csv", "jsonl"), or nullptr.
const RowFormat* find_row_format(std::string_view name);

// Every format's name, in the table's order (the first is the default).
std::vector<std::string_view> row_format_names();

// The status column of a text row: "ok", or the wording of the status text.
std::string_view row_status_text(EvaluationStatus status);

// Decimals of the columns: angles nine, lengths and speeds six (x..vz are
// the console program's "%f" text).
inline constexpr int kAngleDecimals = 9;
inline constexpr int kLengthDecimals = 6;

}  // namespace sgp4ecef::batch
