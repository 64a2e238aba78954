#pragma once
// A ground track cut into parts for a map: a part ends at an instant without
// a row (failed, or below --min-elevation) and at the antimeridian, where the
// crossing point is interpolated and written at both +180 and -180 degrees,
// so that no segment spans more than 180 degrees of longitude. A part of a
// single position is left out (a line needs two). Shared by the formats that
// write tracks as lines (GeoJSON, KML); the text of parts and positions is
// the format's.
//
// The parts of one set may be written by several stretches (chunks of a long
// schedule) on different threads: each stretch starts from the position just
// before it and knows whether the instant just after it is drawn, so a part
// that runs across the boundary is opened by the first stretch and closed by
// a later one, as one stretch would have written it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "batch/formats/row_format.h"

namespace sgp4ecef::batch {

// The text around parts and positions.
struct TrackSyntax {
    std::string_view part_separator;      // between two parts
    std::string_view part_open;
    std::string_view part_close;
    std::string_view position_open;       // before longitude
    std::string_view coordinate_separator;
    std::string_view position_close;      // after height
    std::string_view position_separator;  // between two positions of a part
};

// Decimals of the coordinates on a map: 1e-8 degree is 1.1 mm on the
// equator, 1e-3 m is 1 mm.
inline constexpr int kMapDegreeDecimals = 8;
inline constexpr int kMapHeightDecimals = 3;

class TrackParts {
public:
    TrackParts(const TrackSyntax& syntax, const SetStretch& stretch);

    void point(std::string& out, const GeodeticPosition& position);
    void gap(std::string& out);
    void finish(std::string& out);

    // See SetRows: where the separator before this stretch's first part lies.
    std::size_t separator_at() const { return separator_at_; }
    bool wrote_part() const { return wrote_part_; }

private:
    void open_part(std::string& out);
    void close_part(std::string& out);
    void position(std::string& out, double lon_deg, double lat_deg, double height_m);

    TrackSyntax syntax_;
    bool ends_set_;
    bool goes_on_;                           // the instant after the stretch is drawn
    std::optional<GeodeticPosition> prev_;   // the previous instant, when drawn
    bool part_open_;                         // prev_ is written in an open part
    bool inherited_;                         // the open part was opened by the stretch before
    bool parts_known_;                       // whether the set has a part before is known
    bool has_part_ = false;
    bool first_in_part_ = false;
    std::size_t separator_at_ = std::string::npos;
    bool wrote_part_ = false;
};

}  // namespace sgp4ecef::batch
