// CZML: one JSON array of packets.
//
//   [
//   {"id":"document","name":"sgp4ecef-batch","version":"1.0"},
//   {"id":"99001/1","name":"LOW ORBIT","availability":"FIRST/LAST",
//    "label":{...},"path":{...},
//    "position":{"referenceFrame":"FIXED","interpolationAlgorithm":"LAGRANGE",
//                "interpolationDegree":5,"epoch":"FIRST","cartesian":[t,x,y,z,...]}},
//   ...
//   ]
//
// One packet per set, in input order; its id is the catalogue number and the
// set's place in the output (the same satellite may come twice). The
// positions are the rows' Earth-fixed x, y, z in metres with the rows' text
// (FIXED is the viewer's Earth-fixed frame), t the seconds from the first
// instant asked for, exact (as many decimals as the instants have). Failed
// instants are left out. availability is the span of the instants asked for.
// Each packet is written as its rows come: memory does not grow with the
// catalogue or the schedule.

#include "batch/formats/czml_rows.h"

#include "batch/formats/json_text.h"
#include "text/fixed_decimal.h"

namespace sgp4ecef::batch {

namespace {

// Lagrange interpolation of degree 5 through six samples: for samples a
// minute apart in low orbit it is far below a metre off.
constexpr int kInterpolationDegree = 5;

// The seconds from `from` to `to` (not before it) as exact decimal text.
void append_offset(std::string& out, const UnixTime& from, const UnixTime& to) {
    std::int64_t seconds = to.seconds - from.seconds;
    std::int64_t nanoseconds = static_cast<std::int64_t>(to.nanoseconds) - from.nanoseconds;
    if (nanoseconds < 0) {
        nanoseconds += 1000000000;
        --seconds;
    }
    char text[40];
    out.append(text, format_unix_seconds(seconds, static_cast<std::uint32_t>(nanoseconds), text));
}

class SetPacket final : public SetRows {
public:
    SetPacket(const SetIdentity& set, const SetStretch& stretch)
        : set_(set), stretch_(stretch), samples_known_(stretch.begins_set) {}

    void begin(std::string& out) override {
        if (!stretch_.begins_set) {
            return;
        }
        const std::string_view label = set_.name.empty() ? set_.catalog_number : set_.name;
        const std::string first = instant_text(stretch_.schedule_first);
        const std::string span = first + "/" + instant_text(stretch_.schedule_last);
        out.append(",\n{\"id\":");
        append_json_string(out, std::string(set_.catalog_number) + "/" +
                                    std::to_string(stretch_.set_index + 1));
        out.append(",\"name\":");
        append_json_string(out, label);
        out.append(",\"availability\":\"").append(span);
        out.append("\",\"label\":{\"text\":");
        append_json_string(out, label);
        out.append(",\"font\":\"11pt sans-serif\",\"horizontalOrigin\":\"LEFT\","
                   "\"pixelOffset\":{\"cartesian2\":[8,0]}},"
                   "\"point\":{\"pixelSize\":6},"
                   "\"path\":{\"width\":1.5,\"resolution\":120},"
                   "\"position\":{\"referenceFrame\":\"FIXED\","
                   "\"interpolationAlgorithm\":\"LAGRANGE\",\"interpolationDegree\":");
        out.append(std::to_string(kInterpolationDegree));
        out.append(",\"epoch\":\"").append(first).append("\",\"cartesian\":[");
    }

    void row(std::string& out, const RowRecord& record) override {
        if (!samples_known_) {
            // Whether the set wrote a sample before this stretch is not known here.
            separator_at = out.size();
            separator_size = 1;
            out.push_back(',');
            samples_known_ = true;
        } else if (wrote_element) {
            out.push_back(',');
        }
        wrote_element = true;
        append_offset(out, stretch_.schedule_first, record.time);
        const EarthFixedState& s = *record.state;
        char text[3 * kFixedTextCapacity + 4];
        char* cursor = text;
        for (const double v : {s.x, s.y, s.z}) {
            *cursor++ = ',';
            cursor = write_fixed(cursor, v, kLengthDecimals);
        }
        out.append(text, static_cast<std::size_t>(cursor - text));
    }

    void gap(std::string&) override {}

    void finish(std::string& out) override {
        if (stretch_.ends_set) {
            out.append("]}}");
        }
    }

private:
    SetIdentity set_;
    SetStretch stretch_;
    bool samples_known_;
};

class CzmlRows final : public TrackFormat {
public:
    std::string header(const RowColumns&) const override {
        return "[\n{\"id\":\"document\",\"name\":\"sgp4ecef-batch\",\"version\":\"1.0\"}";
    }
    std::string end(const RowColumns&) const override { return "\n]\n"; }


    std::unique_ptr<SetRows> set_rows(const RowColumns&, const SetIdentity& set,
                                      const SetStretch& stretch) const override {
        return std::make_unique<SetPacket>(set, stretch);
    }
};

}  // namespace

const RowFormat& czml_rows() {
    static const CzmlRows format;
    return format;
}

}  // namespace sgp4ecef::batch
