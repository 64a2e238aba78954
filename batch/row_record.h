#pragma once
// The one place where a row's record is made from its evaluated state: the
// look angles, range rate and Doppler shift from the station (observer
// layer), the geodetic position, and whether the row is drawn at all
// (--min-elevation). The writers (formats/) only format the record.

#include <optional>

#include "batch/formats/row_format.h"
#include "batch/geodesy.h"

namespace sgp4ecef::batch {

// What the records of a run carry beyond the state.
struct RowRecordContent {
    RowColumns columns;
    const Observer* observer = nullptr;        // look angles (and Doppler) when given
    bool geodetic = false;                     // the geodetic position (columns, or tracks)
    std::optional<double> min_elevation_deg;   // records below are not drawn
};

// Completes a record whose state evaluated (record.state set, status
// kSuccess). Returns false when the satellite lies below the minimum
// elevation: the row is not drawn, and its geodetic position is not made.
bool complete_row_record(RowRecord& record, const RowRecordContent& content);

}  // namespace sgp4ecef::batch
