// GeoJSON (RFC 7946): one FeatureCollection.
//
//   {"type":"FeatureCollection","features":[
//   {"type":"Feature","geometry":{"type":"MultiLineString","coordinates":[[[lon,lat,h],...],...]},
//    "properties":{"catalog_number":"99001","name":"LOW ORBIT","epoch_utc":"...",
//                  "first_utc":"...","last_utc":"..."}},
//   ...
//   ]}
//
// One Feature per set, in input order: its ground track as a MultiLineString
// in [longitude, latitude, height] (degrees, degrees, metres above the WGS-84
// ellipsoid), cut into parts at failed instants and at the antimeridian
// (track_parts.h). The type is always MultiLineString: it is written before
// the coordinates, and a part may end only many chunks later; a set with no
// line has empty coordinates. first_utc and last_utc are the span of the
// instants asked for. With --points, after each set's track, one Point
// Feature per drawn row whose properties are that row's JSON Lines object.
// Positions have 8 decimals of a degree and 3 of a metre (about 1 mm).

#include "batch/formats/geojson_rows.h"

#include "batch/formats/json_text.h"
#include "batch/formats/jsonl_rows.h"
#include "batch/formats/track_parts.h"
#include "text/fixed_decimal.h"

namespace sgp4ecef::batch {

namespace {

constexpr TrackSyntax kGeoJsonTrack{",", "[", "]", "[", ",", "]", ","};

// The Feature of a set's track.
class TrackFeature final : public SetRows {
public:
    TrackFeature(const SetIdentity& set, const SetStretch& stretch)
        : set_(set), stretch_(stretch), parts_(kGeoJsonTrack, stretch) {}

    void begin(std::string& out) override {
        if (!stretch_.begins_set) {
            return;
        }
        if (stretch_.set_index != 0) {
            out.append(",\n");
        }
        out.append("{\"type\":\"Feature\",\"geometry\":{\"type\":\"MultiLineString\",\"coordinates\":[");
    }

    void row(std::string& out, const RowRecord& record) override {
        parts_.point(out, record.geodetic);
    }

    void gap(std::string& out) override { parts_.gap(out); }

    void finish(std::string& out) override {
        parts_.finish(out);
        separator_at = parts_.separator_at();
        separator_size = kGeoJsonTrack.part_separator.size();
        wrote_element = parts_.wrote_part();
        if (!stretch_.ends_set) {
            return;
        }
        out.append("]},\"properties\":{\"catalog_number\":");
        append_json_string(out, set_.catalog_number);
        out.append(",\"name\":");
        append_json_string(out, set_.name);
        out.append(",\"epoch_utc\":\"").append(instant_text(set_.epoch_unix_rounded));
        out.append("\",\"first_utc\":\"").append(instant_text(stretch_.schedule_first));
        out.append("\",\"last_utc\":\"").append(instant_text(stretch_.schedule_last));
        out.append("\"}}");
    }

private:
    SetIdentity set_;
    SetStretch stretch_;
    TrackParts parts_;
};

// The Point Features of a set's rows (second pass, --points): each row's
// JSON Lines object as the properties.
class PointFeatures final : public SetRows {
public:
    PointFeatures(const RowColumns& columns, const SetIdentity& set)
        : columns_(columns), prefix_(jsonl_rows().set_prefix(columns, set)) {}

    void begin(std::string&) override {}

    void row(std::string& out, const RowRecord& record) override {
        const GeodeticPosition& g = record.geodetic;
        out.append(",\n{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[");
        append_fixed(out, g.lon_deg, kMapDegreeDecimals);
        out.push_back(',');
        append_fixed(out, g.lat_deg, kMapDegreeDecimals);
        out.push_back(',');
        append_fixed(out, g.height_m, kMapHeightDecimals);
        out.append("]},\"properties\":");
        const std::size_t properties = out.size();
        jsonl_rows().row(out, columns_, prefix_, record);
        if (out.size() > properties && out.back() == '\n') {
            out.pop_back();
        }
        out.push_back('}');
    }

    void gap(std::string&) override {}
    void finish(std::string&) override {}

private:
    RowColumns columns_;
    std::string prefix_;
};

class GeoJsonRows final : public TrackFormat {
public:
    std::string header(const RowColumns&) const override {
        return "{\"type\":\"FeatureCollection\",\"features\":[\n";
    }
    std::string end(const RowColumns&) const override { return "\n]}\n"; }


    std::unique_ptr<SetRows> set_rows(const RowColumns& columns, const SetIdentity& set,
                                      const SetStretch& stretch) const override {
        if (stretch.pass == 0) {
            return std::make_unique<TrackFeature>(set, stretch);
        }
        return std::make_unique<PointFeatures>(columns, set);
    }
    bool writes_points() const override { return true; }
};

}  // namespace

const RowFormat& geojson_rows() {
    static const GeoJsonRows format;
    return format;
}

}  // namespace sgp4ecef::batch
