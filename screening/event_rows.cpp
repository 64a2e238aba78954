/*
 * Formats conjunction events as CSV rows or JSON Lines objects, appending each to a caller's
 * string. Both writers walk one table of numeric columns (name and decimals) alongside an array
 * that numbers_of fills in the same order, so the CSV header, CSV cells and JSON keys line up by
 * index. The TCA text, window-edge text and optional probability come from the same helpers in
 * both formats. labels is indexed by event.first and event.second, so it must have an entry for
 * each of those indices.
 */
#include "screening/event_rows.h"

#include <cstdio>

// The CSV and JSON string rules of the companion program's other rows
// (header-only).
#include "batch/formats/csv_text.h"
#include "batch/formats/json_text.h"
#include "text/fixed_decimal.h"
#include "text/instant_text.h"

namespace sgp4ecef::screening {

namespace {

// The numeric columns after the names, with their decimals: metres to the
// micrometre, kilometres to the micrometre too.
struct NumberColumn {
    const char* name;
    int decimals;
};

// The order here must match the order of the values in numbers_of: a column added to one and not
// the other shifts every later name onto the wrong number.
constexpr NumberColumn kNumberColumns[] = {
    {"miss_distance_m", 6},     {"relative_speed_m_s", 6},
    {"relative_r_m", 6},        {"relative_t_m", 6},       {"relative_n_m", 6},
    {"relative_vr_m_s", 6},     {"relative_vt_m_s", 6},    {"relative_vn_m_s", 6},
    {"x_1_km", 9},  {"y_1_km", 9},  {"z_1_km", 9},
    {"vx_1_km_s", 9}, {"vy_1_km_s", 9}, {"vz_1_km_s", 9},
    {"x_2_km", 9},  {"y_2_km", 9},  {"z_2_km", 9},
    {"vx_2_km_s", 9}, {"vy_2_km_s", 9}, {"vz_2_km_s", 9},
};
// Derived from the table, so the value arrays below grow with it.
constexpr std::size_t kNumbers = sizeof kNumberColumns / sizeof kNumberColumns[0];

void numbers_of(const ConjunctionEvent& e, double (&values)[kNumbers]) {
    const InertialState& a = e.first_state;
    const InertialState& b = e.second_state;
    const double all[kNumbers] = {
        e.miss_distance_m, e.relative_speed_m_s,
        e.relative_position_rtn_m[0], e.relative_position_rtn_m[1], e.relative_position_rtn_m[2],
        e.relative_velocity_rtn_m_s[0], e.relative_velocity_rtn_m_s[1], e.relative_velocity_rtn_m_s[2],
        a.position.x, a.position.y, a.position.z, a.velocity.x, a.velocity.y, a.velocity.z,
        b.position.x, b.position.y, b.position.z, b.velocity.x, b.velocity.y, b.velocity.z};
    for (std::size_t c = 0; c < kNumbers; ++c) values[c] = all[c];
}

}  // namespace

std::string tca_text(std::int64_t tca_unix_ms) {
    std::int64_t seconds = tca_unix_ms / 1000;
    std::int64_t ms = tca_unix_ms % 1000;
    // Example: -1 ms gives seconds 0 and ms -1 under truncating division, adjusted to seconds -1
    // and ms 999, the last millisecond of the previous second.
    if (ms < 0) {  // truncated remainder: before 1970 the millisecond is below the second
        ms += 1000;
        seconds -= 1;
    }
    std::string text = instant_text(seconds);  // "...T12:00:01Z"
    // ms is 0..999 here, so the text is always a point and three digits, which fits with its
    // terminator.
    char part[8];
    std::snprintf(part, sizeof part, ".%03d", static_cast<int>(ms));
    // Inserts before the final character, the "Z", turning "...:01Z" into "...:01.603Z".
    text.insert(text.size() - 1, part);
    return text;
}

const char* window_edge_text(const ConjunctionEvent& event) {
    // When both flags are set, "start" wins.
    return event.at_window_start ? "start" : event.at_window_end ? "end" : "";
}

std::string probability_text(double probability) {
    char text[32];
    // One digit before the point, six after it, then the exponent.
    std::snprintf(text, sizeof text, "%.6e", probability);
    return text;
}

std::string event_csv_header(bool with_probability) {
    std::string header = "tca_utc,tca_unix_ms,catalog_number_1,name_1,catalog_number_2,name_2";
    for (const NumberColumn& column : kNumberColumns) {
        header += ',';
        header += column.name;
    }
    // window_edge is always present; collision_probability only when asked for, so the rows must
    // be written with a probability exactly when the header was.
    header += with_probability ? ",window_edge,collision_probability\n" : ",window_edge\n";
    return header;
}

void append_event_csv(std::string& out, const ConjunctionEvent& event,
                      const std::vector<SetLabel>& labels, const double* probability) {
    out += tca_text(event.tca_unix_ms);
    out += ',';
    out += std::to_string(event.tca_unix_ms);
    // first then second, giving the _1 and _2 columns in that order.
    for (const std::size_t set : {event.first, event.second}) {
        out += ',';
        // Quoted or escaped by the CSV string rule shared with the other rows.
        batch::append_csv_field(out, labels[set].catalog);
        out += ',';
        batch::append_csv_field(out, labels[set].name);
    }
    double values[kNumbers];
    numbers_of(event, values);
    for (std::size_t c = 0; c < kNumbers; ++c) {
        out += ',';
        append_fixed(out, values[c], kNumberColumns[c].decimals);
    }
    out += ',';
    out += window_edge_text(event);
    // A null probability leaves the column out; it must agree with the header's with_probability.
    if (probability != nullptr) {
        out += ',';
        out += probability_text(*probability);
    }
    out += '\n';
}

void append_event_jsonl(std::string& out, const ConjunctionEvent& event,
                        const std::vector<SetLabel>& labels, const double* probability) {
    out += "{\"tca_utc\":\"";
    out += tca_text(event.tca_unix_ms);
    out += "\",\"tca_unix_ms\":";
    out += std::to_string(event.tca_unix_ms);
    int which = 1;
    for (const std::size_t set : {event.first, event.second}) {
        // which is 1 for the first set and 2 for the second, matching the CSV header's suffixes.
        const std::string suffix = "_" + std::to_string(which++);
        out += ",\"catalog_number" + suffix + "\":";
        batch::append_json_string(out, labels[set].catalog);
        out += ",\"name" + suffix + "\":";
        batch::append_json_string(out, labels[set].name);
    }
    double values[kNumbers];
    numbers_of(event, values);
    for (std::size_t c = 0; c < kNumbers; ++c) {
        out += ",\"";
        out += kNumberColumns[c].name;
        out += "\":";
        // Written unquoted, as JSON numbers with the column's fixed decimals.
        append_fixed(out, values[c], kNumberColumns[c].decimals);
    }
    out += ",\"window_edge\":\"";
    out += window_edge_text(event);
    // Always a string: "" when the minimum is inside the window.
    out += '"';
    if (probability != nullptr) {
        out += ",\"collision_probability\":";
        out += probability_text(*probability);
    }
    out += "}\n";
}

}  // namespace sgp4ecef::screening
