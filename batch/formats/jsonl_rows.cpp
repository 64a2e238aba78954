// JSON Lines: one object per row, the CSV columns' names as keys in the same
// order, numbers as JSON numbers with the same text, null for the numbers of
// a failed instant. No header. With --passes, one object per pass
// (pass_columns.h) with its local maxima.

#include "batch/formats/jsonl_rows.h"

#include <array>
#include <cstring>

#include "batch/formats/json_text.h"
#include "batch/formats/number_columns.h"
#include "batch/formats/pass_columns.h"

namespace sgp4ecef::batch {

namespace {

// Copies text with no bound check and no terminator, and returns the byte just past it. The
// caller's buffer must have room.
char* put(char* cursor, std::string_view text) {
    for (const char c : text) *cursor++ = c;
    return cursor;
}

// ,"key": of every numeric column, made once and copied as one block.
struct ColumnOpening {
    // An opening must fit in 24 bytes, because open_column copies all 24 of them whatever size is.
    char text[24];
    std::size_t size;
};

// Built once, on the first call. Entry i is `,"` + kNumberColumnKeys[i] + `":`; for a key x_m that
// is `,"x_m":` with size 7.
const ColumnOpening* column_openings() {
    static const auto openings = [] {
        std::array<ColumnOpening, kNumberColumnCount> made{};
        for (int i = 0; i < kNumberColumnCount; ++i) {
            ColumnOpening& opening = made[static_cast<std::size_t>(i)];
            opening.size = static_cast<std::size_t>(
                put(put(put(opening.text, ",\""), kNumberColumnKeys[i]), "\":") - opening.text);
        }
        return made;
    }();
    return openings.data();
}

// ,"key": before a column; the bytes after it up to 24 are scratch.
char* open_column(char* cursor, int column) {
    // The pointer is cached so that later calls skip the static-initialisation check of
    // column_openings.
    static const ColumnOpening* const openings = column_openings();
    const ColumnOpening& opening = openings[column];
    // A fixed 24-byte copy instead of opening.size bytes. The value written next overwrites the
    // bytes past size, but the buffer must have 24 bytes free at cursor.
    std::memcpy(cursor, opening.text, sizeof opening.text);
    return cursor + opening.size;
}

// Unlike CSV's 16 spare bytes, this leaves 64 for the literal key text around the columns and for
// open_column's 24-byte copies.
constexpr std::size_t kRowTailCapacity = kTimeColumnsCapacity + kNumberColumnsCapacity + 64;

class JsonLinesRows final : public RowFormat {
public:
    // No header and no trailer: each line is a complete object.
    std::string header(const RowColumns&) const override { return {}; }
    std::string end(const RowColumns&) const override { return {}; }

    // Opens the row's object and ends with `",` so that row continues with "time_utc". The keys
    // follow the CSV header's order, with object_id only when columns.object_id is set.
    std::string set_prefix(const RowColumns& columns, const SetIdentity& set) const override {
        std::string out = "{\"catalog_number\":";
        append_json_string(out, set.catalog_number);
        out.append(",\"name\":");
        append_json_string(out, set.name);
        if (columns.object_id) {
            out.append(",\"object_id\":");
            append_json_string(out, set.object_id);
        }
        out.append(",\"epoch_utc\":\"");
        out.append(instant_text(set.epoch_unix_rounded));
        out.append("\",");
        return out;
    }

    void row(std::string& out, const RowColumns& columns, std::string_view set_prefix,
             const RowRecord& record) const override {
        char row[kRowTailCapacity];
        char* cursor = put(row, "\"time_utc\":\"");
        // The separator closes time_utc's string and opens the time_unix key, so time_unix follows
        // as a bare JSON number.
        cursor = write_time_columns(cursor, record.time, "\",\"time_unix\":");
        // open_column is the opener, so each numeric value is preceded by its own key.
        cursor = write_number_columns(cursor, columns, record, open_column);
        cursor = put(cursor, ",\"status\":\"ok\"}\n");
        out.append(set_prefix);
        out.append(row, static_cast<std::size_t>(cursor - row));
    }

    void failed_row(std::string& out, const RowColumns& columns, std::string_view set_prefix,
                    const RowRecord& record) const override {
        // Only the time part goes through the buffer; the null columns are appended straight to
        // out after it.
        char times[kTimeColumnsCapacity + 64];
        char* cursor = put(times, "\"time_utc\":\"");
        cursor = write_time_columns(cursor, record.time, "\",\"time_unix\":");
        out.append(set_prefix);
        out.append(times, static_cast<std::size_t>(cursor - times));
        // Same keys in the same order as row, each with the value null.
        for_each_number_column(columns, [&out](const char* key) {
            out.append(",\"").append(key).append("\":null");
        });
        out.append(",\"status\":");
        // The status text is escaped as a JSON string, whereas row writes "ok" literally.
        append_json_string(out, row_status_text(record.status));
        out.append("}\n");
    }

    bool writes_passes() const override { return true; }
    std::string pass_header(const PassColumns&) const override { return {}; }

    // The CSV's columns, flags as three booleans, then every local maximum.
    void pass_row(std::string& out, const PassColumns& columns, std::string_view catalog,
                  std::string_view name, const observer::Pass& p) const override {
        open_pass(out, catalog, name);
        for (const PassColumn& c : pass_columns(columns, p)) {
            // The flags column is replaced by three booleans taken from the pass itself, not from
            // the column's text.
            if (std::string_view(c.key) == "flags") {
                out.append(",\"starts_in_progress\":").append(p.starts_in_progress ? "true" : "false");
                out.append(",\"ends_in_progress\":").append(p.ends_in_progress ? "true" : "false");
                out.append(",\"ends_at_failure\":").append(p.ends_at_failure ? "true" : "false");
                continue;
            }
            out.append(",\"").append(c.key).append("\":");
            // c.number decides between a bare JSON number and a quoted, escaped string.
            if (c.number) {
                out.append(c.text);
            } else {
                append_json_string(out, c.text);
            }
        }
        // An empty maxima list gives "maxima":[].
        out.append(",\"maxima\":[");
        for (std::size_t i = 0; i < p.maxima.size(); ++i) {
            const observer::PassEvent& m = p.maxima[i];
            // For each maximum, t[0] holds its UTC text and t[1] its Unix seconds, in the order
            // append_pass_time_columns appends them.
            std::vector<PassColumn> t;
            append_pass_time_columns(t, "utc", "unix", m.seconds, m.fraction);
            // The comma goes only before the second and later objects.
            out.append(i == 0 ? "{\"utc\":" : ",{\"utc\":");
            append_json_string(out, t[0].text);
            out.append(",\"unix\":").append(t[1].text);
            out.append(",\"azimuth_deg\":").append(pass_fixed(m.look.azimuth_deg, kPassAngleDecimals));
            out.append(",\"elevation_deg\":").append(pass_fixed(m.look.elevation_deg, kPassAngleDecimals));
            out.append(",\"range_m\":").append(pass_fixed(m.look.range_m, kPassRangeDecimals));
            out.push_back('}');
        }
        out.append("]}\n");
    }

    // The pass columns are not used: the failing instant is written under failed_at_utc and
    // failed_at_unix. The aos_utc and aos_unix names stay only inside at.
    void pass_failure(std::string& out, const PassColumns&, std::string_view catalog,
                      std::string_view name, const observer::PassList& list) const override {
        open_pass(out, catalog, name);
        std::vector<PassColumn> at;
        append_pass_time_columns(at, "aos_utc", "aos_unix", list.failure_seconds,
                                 list.failure_fraction);
        out.append(",\"failed_at_utc\":");
        append_json_string(out, at[0].text);
        out.append(",\"failed_at_unix\":").append(at[1].text);
        out.append(",\"status\":");
        append_json_string(out, row_status_text(list.status));
        out.append("}\n");
    }

private:
    // Leaves the object open: each caller appends its keys and closes it with "}\n".
    static void open_pass(std::string& out, std::string_view catalog, std::string_view name) {
        out.append("{\"catalog_number\":");
        append_json_string(out, catalog);
        out.append(",\"name\":");
        append_json_string(out, name);
    }
};

}  // namespace

// One shared stateless instance, built on the first call.
const RowFormat& jsonl_rows() {
    static const JsonLinesRows format;
    return format;
}

}  // namespace sgp4ecef::batch
