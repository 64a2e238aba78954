// KML 2.2: one Document.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <kml xmlns="http://www.opengis.net/kml/2.2">
//   <Document>
//   <name>sgp4ecef-batch</name>
//   <Style id="track">...</Style>
//   <Placemark>
//   <name>LOW ORBIT</name>
//   <description>catalogue number 99001, element epoch 2024-03-15T12:00:00Z</description>
//   <TimeSpan><begin>...</begin><end>...</end></TimeSpan>
//   <styleUrl>#track</styleUrl>
//   <ExtendedData>catalog_number, name, epoch_utc</ExtendedData>
//   <MultiGeometry>
//   <LineString><altitudeMode>absolute</altitudeMode><coordinates>lon,lat,h lon,lat,h ...</coordinates></LineString>
//   </MultiGeometry>
//   </Placemark>
//   ...
//   </Document>
//   </kml>
//
// One Placemark per set, in input order, its children in the order of the
// KML 2.2 schema. The track is cut into LineStrings at failed instants and
// at the antimeridian (track_parts.h: the same parts as GeoJSON's), heights
// in metres above the WGS-84 ellipsoid (altitudeMode absolute). The TimeSpan
// is the span of the instants asked for. A Placemark without a name line is
// named by its catalogue number.

#include "batch/formats/kml_rows.h"

#include "batch/formats/track_parts.h"

namespace sgp4ecef::batch {

namespace {

constexpr TrackSyntax kKmlTrack{
    "", "<LineString><altitudeMode>absolute</altitudeMode><coordinates>",
    "</coordinates></LineString>\n", "", ",", "", " "};

// Text as XML character data or attribute value: the five markup characters
// as entities, and the control characters XML 1.0 does not allow as blanks.
void append_xml_text(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&': out.append("&amp;"); break;
            case '<': out.append("&lt;"); break;
            case '>': out.append("&gt;"); break;
            case '"': out.append("&quot;"); break;
            case '\'': out.append("&apos;"); break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                    out.push_back(' ');
                } else {
                    out.push_back(c);
                }
        }
    }
}

void append_data(std::string& out, std::string_view name, std::string_view value) {
    out.append("<Data name=\"").append(name).append("\"><value>");
    append_xml_text(out, value);
    out.append("</value></Data>");
}

class PlacemarkTrack final : public SetRows {
public:
    PlacemarkTrack(const SetIdentity& set, const SetStretch& stretch)
        : set_(set), stretch_(stretch), parts_(kKmlTrack, stretch) {}

    void begin(std::string& out) override {
        if (!stretch_.begins_set) {
            return;
        }
        const std::string epoch = instant_text(set_.epoch_unix_rounded);
        out.append("<Placemark>\n<name>");
        append_xml_text(out, set_.name.empty() ? set_.catalog_number : set_.name);
        out.append("</name>\n<description>catalogue number ");
        append_xml_text(out, set_.catalog_number);
        out.append(", element epoch ").append(epoch).append("</description>\n");
        out.append("<TimeSpan><begin>").append(instant_text(stretch_.schedule_first));
        out.append("</begin><end>").append(instant_text(stretch_.schedule_last));
        out.append("</end></TimeSpan>\n<styleUrl>#track</styleUrl>\n<ExtendedData>");
        append_data(out, "catalog_number", set_.catalog_number);
        append_data(out, "name", set_.name);
        append_data(out, "epoch_utc", epoch);
        out.append("</ExtendedData>\n<MultiGeometry>\n");
    }

    void row(std::string& out, const RowRecord& record) override {
        parts_.point(out, record.geodetic);
    }

    void gap(std::string& out) override { parts_.gap(out); }

    void finish(std::string& out) override {
        parts_.finish(out);
        wrote_element = parts_.wrote_part();
        // Parts need no separator: separator_at stays npos.
        if (stretch_.ends_set) {
            out.append("</MultiGeometry>\n</Placemark>\n");
        }
    }

private:
    SetIdentity set_;
    SetStretch stretch_;
    TrackParts parts_;
};

class KmlRows final : public TrackFormat {
public:
    std::string header(const RowColumns&) const override {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
               "<Document>\n<name>sgp4ecef-batch</name>\n"
               "<Style id=\"track\"><LineStyle><color>ff00d7ff</color><width>2</width>"
               "</LineStyle></Style>\n";
    }
    std::string end(const RowColumns&) const override { return "</Document>\n</kml>\n"; }


    std::unique_ptr<SetRows> set_rows(const RowColumns&, const SetIdentity& set,
                                      const SetStretch& stretch) const override {
        return std::make_unique<PlacemarkTrack>(set, stretch);
    }
};

}  // namespace

const RowFormat& kml_rows() {
    static const KmlRows format;
    return format;
}

}  // namespace sgp4ecef::batch
