// The table of output formats: one row per format, the first the default.

#include "batch/formats/csv_rows.h"
#include "batch/formats/czml_rows.h"
#include "batch/formats/geojson_rows.h"
#include "batch/formats/jsonl_rows.h"
#include "batch/formats/kml_rows.h"
#include "batch/formats/npy_rows.h"
#include "batch/formats/row_format.h"

namespace sgp4ecef::batch {

namespace {

// Holds the function that returns the format rather than the format itself, so a format's object
// is fetched only when its name is looked up.
struct FormatEntry {
    std::string_view name;
    const RowFormat& (*format)();
};

// This order is the order row_format_names gives, and its first entry, csv, is the default.
constexpr FormatEntry kFormats[] = {
    {"csv", csv_rows},
    {"jsonl", jsonl_rows},
    {"geojson", geojson_rows},
    {"kml", kml_rows},
    {"czml", czml_rows},
    {"npy", npy_rows},
};

}  // namespace

// Row formats keep this nullptr, which the run takes as writing rows one at a time. TrackFormat
// subclasses override it.
std::unique_ptr<SetRows> RowFormat::set_rows(const RowColumns&, const SetIdentity&,
                                             const SetStretch&) const {
    return nullptr;
}

// The pass entry points of a format that does not write passes produce nothing.
std::string RowFormat::pass_header(const PassColumns&) const { return {}; }

void RowFormat::pass_row(std::string&, const PassColumns&, std::string_view, std::string_view,
                         const observer::Pass&) const {}

void RowFormat::pass_failure(std::string&, const PassColumns&, std::string_view, std::string_view,
                             const observer::PassList&) const {}

// Linear search for an exact, case-sensitive match on the name. An unknown name gives nullptr.
const RowFormat* find_row_format(std::string_view name) {
    for (const FormatEntry& entry : kFormats) {
        if (entry.name == name) {
            return &entry.format();
        }
    }
    return nullptr;
}

std::vector<std::string_view> row_format_names() {
    std::vector<std::string_view> names;
    for (const FormatEntry& entry : kFormats) {
        names.push_back(entry.name);
    }
    return names;
}

// Success is shown as "ok". Any other status is turned into its wording through its integer code.
std::string_view row_status_text(EvaluationStatus status) {
    if (status == EvaluationStatus::kSuccess) {
        return "ok";
    }
    return evaluation_status_text(static_cast<int>(status));
}

}  // namespace sgp4ecef::batch
