// CSV by RFC 4180: a header row, then one row per instant, LF after each.
//
//   catalog_number,name,epoch_utc,time_utc,time_unix,x_m,y_m,z_m,vx_m_s,vy_m_s,vz_m_s
//   [,lat_deg,lon_deg,height_m][,azimuth_deg,elevation_deg,range_m,range_rate_m_s],status
//
// or, with --passes, a header row and one row per pass (pass_columns.h).

#include "batch/formats/csv_rows.h"

#include "batch/formats/csv_text.h"
#include "batch/formats/number_columns.h"
#include "batch/formats/pass_columns.h"

namespace sgp4ecef::batch {

namespace {

// Room for the row after its leading columns.
constexpr std::size_t kRowTailCapacity = kTimeColumnsCapacity + kNumberColumnsCapacity + 16;

// Stateless: every method builds its text from its arguments alone, so the single instance
// returned by csv_rows() serves every caller. A row is the set prefix, then the time columns, the
// numeric columns and the status.
class CsvRows final : public RowFormat {
public:
    // The columns named here must match set_prefix and row in count and order, so object_id
    // appears only when columns.object_id is set, as it does there.
    std::string header(const RowColumns& columns) const override {
        std::string header = "catalog_number,name,";
        if (columns.object_id) header.append("object_id,");
        header.append("epoch_utc,time_utc,time_unix");
        // for_each_number_column yields the keys of the enabled numeric columns, and failed_row
        // walks the same list, so a failed row has as many fields as this header.
        for_each_number_column(columns, [&header](const char* key) {
            header.append(",").append(key);
        });
        header.append(",status\n");
        return header;
    }

    // No trailer: the LF after the last row ends the file.
    std::string end(const RowColumns&) const override { return {}; }

    // Made once per set and passed to each of its rows. It ends with a comma so that row can
    // append the time columns right after it. Catalogue number, name and object_id are quoted only
    // when they hold a comma, a quote or a line break.
    std::string set_prefix(const RowColumns& columns, const SetIdentity& set) const override {
        std::string out;
        append_csv_field(out, set.catalog_number);
        out.push_back(',');
        append_csv_field(out, set.name);
        out.push_back(',');
        if (columns.object_id) {
            append_csv_field(out, set.object_id);
            out.push_back(',');
        }
        out.append(instant_text(set.epoch_unix_rounded));
        out.push_back(',');
        return out;
    }

    void row(std::string& out, const RowColumns& columns, std::string_view set_prefix,
             const RowRecord& record) const override {
        // The row after its leading columns is put together in one buffer and
        // appended once: a row is written millions of times.
        char row[kRowTailCapacity];
        char* cursor = write_time_columns(row, record.time, ",");
        // The opener writes one comma before each numeric column and ignores the column index.
        cursor = write_number_columns(cursor, columns, record, [](char* at, int) {
            *at = ',';
            return at + 1;
        });
        // The status is always ok here, since failed instants go through failed_row. These 4 bytes
        // fit in the 16 spare bytes of kRowTailCapacity.
        for (const char c : std::string_view(",ok\n")) *cursor++ = c;
        out.append(set_prefix);
        out.append(row, static_cast<std::size_t>(cursor - row));
    }

    void failed_row(std::string& out, const RowColumns& columns, std::string_view set_prefix,
                    const RowRecord& record) const override {
        char times[kTimeColumnsCapacity + 1];
        out.append(set_prefix);
        out.append(times,
                   static_cast<std::size_t>(write_time_columns(times, record.time, ",") - times));
        // Each numeric column becomes an empty field, one comma apiece. With six numeric columns,
        // time_unix is followed by ",,,,,," and then ",<status>".
        for_each_number_column(columns, [&out](const char*) { out.push_back(','); });
        out.push_back(',');
        append_csv_field(out, row_status_text(record.status));
        out.push_back('\n');
    }

    bool writes_passes() const override { return true; }

    std::string pass_header(const PassColumns& columns) const override {
        std::string out = "catalog_number,name";
        for (const std::string& name : pass_column_names(columns)) {
            out.push_back(',');
            out.append(name);
        }
        out.push_back('\n');
        return out;
    }

    void pass_row(std::string& out, const PassColumns& columns, std::string_view catalog,
                  std::string_view name, const observer::Pass& p) const override {
        append_csv_field(out, catalog);
        out.push_back(',');
        append_csv_field(out, name);
        for (const PassColumn& c : pass_columns(columns, p)) {
            out.push_back(',');
            append_csv_field(out, c.text);
        }
        out.push_back('\n');
    }

    // The failing instant as aos_utc and aos_unix, the status last, the
    // other columns empty.
    void pass_failure(std::string& out, const PassColumns& columns, std::string_view catalog,
                      std::string_view name, const observer::PassList& list) const override {
        append_csv_field(out, catalog);
        out.push_back(',');
        append_csv_field(out, name);
        std::vector<PassColumn> at;
        append_pass_time_columns(at, "aos_utc", "aos_unix", list.failure_seconds,
                                 list.failure_fraction);
        // count is the number of names pass_header writes, so this row has exactly as many fields.
        // With five columns it reads catalog,name,aos_utc,aos_unix,,,status: i 0 and 1 take the
        // failing instant, the last i takes the status, and the rest stay empty.
        const std::size_t count = pass_column_names(columns).size();
        for (std::size_t i = 0; i < count; ++i) {
            out.push_back(',');
            if (i < 2) {
                out.append(at[i].text);
            } else if (i + 1 == count) {
                append_csv_field(out, row_status_text(list.status));
            }
        }
        out.push_back('\n');
    }
};

}  // namespace

// The function-local static is built once, on the first call, with thread-safe initialisation, and
// every caller gets the same object.
const RowFormat& csv_rows() {
    static const CsvRows format;
    return format;
}

}  // namespace sgp4ecef::batch
