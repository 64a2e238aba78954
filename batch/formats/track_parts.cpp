#include "batch/formats/track_parts.h"

#include <cmath>

#include "text/fixed_decimal.h"

namespace sgp4ecef::batch {

namespace {

// Where the segment from a to b crosses the antimeridian, when it does: the
// segment is taken the short way round, so a jump of more than 180 degrees of
// longitude is a crossing.
struct Crossing {
    double boundary_deg;  // +180 or -180: the side of a
    double lat_deg;
    double height_m;
    double fraction;      // of the way from a to b, 0..1
};

std::optional<Crossing> antimeridian_crossing(const GeodeticPosition& a, const GeodeticPosition& b) {
    if (!(std::fabs(b.lon_deg - a.lon_deg) > 180.0)) {
        return std::nullopt;
    }
    // Eastward across +180 when b's longitude is smaller, else westward.
    const bool eastward = b.lon_deg < a.lon_deg;
    const double boundary = eastward ? 180.0 : -180.0;
    const double b_lon = eastward ? b.lon_deg + 360.0 : b.lon_deg - 360.0;
    // Linear in longitude: over one step the track is close to straight in
    // these coordinates, and the point lies exactly on the boundary.
    const double fraction = (boundary - a.lon_deg) / (b_lon - a.lon_deg);
    return Crossing{boundary, a.lat_deg + fraction * (b.lat_deg - a.lat_deg),
                    a.height_m + fraction * (b.height_m - a.height_m), fraction};
}

void append(std::string& out, std::string_view text) { out.append(text); }

}  // namespace

TrackParts::TrackParts(const TrackSyntax& syntax, const SetStretch& stretch)
    : syntax_(syntax), ends_set_(stretch.ends_set), goes_on_(stretch.after_drawn),
      prev_(stretch.before), part_open_(stretch.before.has_value()),
      inherited_(stretch.before.has_value()), parts_known_(stretch.begins_set),
      first_in_part_(false) {}

void TrackParts::open_part(std::string& out) {
    if (!parts_known_) {
        // Whether the set wrote a part before this stretch is not known here.
        separator_at_ = out.size();
        append(out, syntax_.part_separator);
    } else if (has_part_) {
        append(out, syntax_.part_separator);
    }
    parts_known_ = true;
    has_part_ = true;
    wrote_part_ = true;
    append(out, syntax_.part_open);
    part_open_ = true;
    first_in_part_ = true;
}

void TrackParts::close_part(std::string& out) {
    append(out, syntax_.part_close);
    part_open_ = false;
}

void TrackParts::position(std::string& out, double lon_deg, double lat_deg, double height_m) {
    char text[3 * kFixedTextCapacity + 16];
    char* cursor = text;
    if (!first_in_part_) {
        for (const char c : syntax_.position_separator) *cursor++ = c;
    }
    for (const char c : syntax_.position_open) *cursor++ = c;
    cursor = write_fixed(cursor, lon_deg, kMapDegreeDecimals);
    for (const char c : syntax_.coordinate_separator) *cursor++ = c;
    cursor = write_fixed(cursor, lat_deg, kMapDegreeDecimals);
    for (const char c : syntax_.coordinate_separator) *cursor++ = c;
    cursor = write_fixed(cursor, height_m, kMapHeightDecimals);
    for (const char c : syntax_.position_close) *cursor++ = c;
    out.append(text, static_cast<std::size_t>(cursor - text));
    first_in_part_ = false;
}

void TrackParts::point(std::string& out, const GeodeticPosition& p) {
    if (inherited_) {
        // The stretch before left its part open for this point: the set has
        // written a part, and this one goes on.
        inherited_ = false;
        parts_known_ = true;
        has_part_ = true;
    }
    if (!prev_) {
        prev_ = p;  // opens a part with the next drawn point, if there is one
        return;
    }
    const GeodeticPosition a = *prev_;
    prev_ = p;
    if (const std::optional<Crossing> c = antimeridian_crossing(a, p)) {
        if (c->fraction > 0.0) {  // the part from a ends on the boundary
            if (!part_open_) {
                open_part(out);
                position(out, a.lon_deg, a.lat_deg, a.height_m);
            }
            position(out, c->boundary_deg, c->lat_deg, c->height_m);
        }
        if (part_open_) {
            close_part(out);
        }
        if (c->fraction < 1.0) {  // the next part starts on the other side
            open_part(out);
            position(out, -c->boundary_deg, c->lat_deg, c->height_m);
            position(out, p.lon_deg, p.lat_deg, p.height_m);
        }
        // else p lies on the boundary itself and starts the next part.
        return;
    }
    if (!part_open_) {
        open_part(out);
        position(out, a.lon_deg, a.lat_deg, a.height_m);
    }
    position(out, p.lon_deg, p.lat_deg, p.height_m);
}

void TrackParts::gap(std::string& out) {
    if (part_open_ && !inherited_) {
        close_part(out);
    }
    // An inherited part was closed by the stretch before: it saw this gap.
    inherited_ = false;
    part_open_ = false;
    prev_.reset();
}

void TrackParts::finish(std::string& out) {
    if (!ends_set_ && goes_on_) {
        // The next stretch goes on from the last point: its part stays open.
        if (prev_ && !part_open_) {
            open_part(out);
            position(out, prev_->lon_deg, prev_->lat_deg, prev_->height_m);
        }
        return;
    }
    if (part_open_ && !inherited_) {
        close_part(out);
    }
    part_open_ = false;
}

}  // namespace sgp4ecef::batch
