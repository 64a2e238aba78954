// JSON Lines: one object per row, the CSV columns' names as keys in the same
// order, numbers as JSON numbers with the same text, null for the numbers of
// a failed instant. No header.

#include "batch/formats/jsonl_rows.h"

#include <array>
#include <cstring>

#include "batch/formats/json_text.h"
#include "batch/formats/number_columns.h"

namespace sgp4ecef::batch {

namespace {

char* put(char* cursor, std::string_view text) {
    for (const char c : text) *cursor++ = c;
    return cursor;
}

// ,"key": of every numeric column, made once and copied as one block.
struct ColumnOpening {
    char text[24];
    std::size_t size;
};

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
    static const ColumnOpening* const openings = column_openings();
    const ColumnOpening& opening = openings[column];
    std::memcpy(cursor, opening.text, sizeof opening.text);
    return cursor + opening.size;
}

constexpr std::size_t kRowTailCapacity = kTimeColumnsCapacity + kNumberColumnsCapacity + 64;

class JsonLinesRows final : public RowFormat {
public:
    std::string header(const RowColumns&) const override { return {}; }
    std::string end(const RowColumns&) const override { return {}; }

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
        cursor = write_time_columns(cursor, record.time, "\",\"time_unix\":");
        cursor = write_number_columns(cursor, columns, record, open_column);
        cursor = put(cursor, ",\"status\":\"ok\"}\n");
        out.append(set_prefix);
        out.append(row, static_cast<std::size_t>(cursor - row));
    }

    void failed_row(std::string& out, const RowColumns& columns, std::string_view set_prefix,
                    const RowRecord& record) const override {
        char times[kTimeColumnsCapacity + 64];
        char* cursor = put(times, "\"time_utc\":\"");
        cursor = write_time_columns(cursor, record.time, "\",\"time_unix\":");
        out.append(set_prefix);
        out.append(times, static_cast<std::size_t>(cursor - times));
        for_each_number_column(columns, [&out](const char* key) {
            out.append(",\"").append(key).append("\":null");
        });
        out.append(",\"status\":");
        append_json_string(out, row_status_text(record.status));
        out.append("}\n");
    }
};

}  // namespace

const RowFormat& jsonl_rows() {
    static const JsonLinesRows format;
    return format;
}

}  // namespace sgp4ecef::batch
