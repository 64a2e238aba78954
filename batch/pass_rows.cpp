/*
 * Formats observer passes as CSV or JSON Lines text. pass_columns turns one pass into an ordered
 * list of (key, text, is_number) columns, and both formats walk that list: CSV writes each text as
 * a field after the catalogue number and name, while JSON Lines writes each as a key, expands
 * flags into three booleans and appends a maxima array. The CSV header takes its names from the
 * same list built for a default pass, so header and rows cannot fall out of order. A failed pass
 * list becomes a row holding only the failure time and its status. find_pass_format hands out one
 * shared instance per format name.
 */
#include "batch/pass_rows.h"

#include "batch/formats/csv_text.h"
#include "batch/formats/json_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "batch/formats/row_format.h"
#include "observer/doppler.h"
#include "text/fixed_decimal.h"
#include "text/instant_text.h"

namespace sgp4ecef::batch {

namespace {

// Decimal places of the written numbers: angles and seconds to the thousandth, ranges in metres
// and frequencies in hertz to the tenth.
constexpr int kPassAngleDecimals = 3;
constexpr int kPassRangeDecimals = 1;
constexpr int kPassSecondsDecimals = 3;
constexpr int kPassFrequencyDecimals = 1;

// An event's instant rounded to the millisecond.
UnixTime millisecond_time(std::int64_t seconds, double fraction) {
    // The fraction is rounded to whole milliseconds. A fraction just under one, such as 0.9996,
    // rounds to 1000, which carries into the next second as 0 ms, so the nanoseconds never reach a
    // full second.
    std::int64_t ms = static_cast<std::int64_t>(std::llround(fraction * 1000.0));
    std::int64_t whole = seconds;
    if (ms >= 1000) {
        whole += 1;
        ms -= 1000;
    }
    // Milliseconds become nanoseconds, for example 250 ms becomes 250000000.
    return UnixTime{whole, static_cast<std::uint32_t>(ms * 1000000)};
}

// Joins the set flags with '|', for example "starts_in_progress|ends_in_progress". The text is
// empty when no flag is set.
std::string flags_text(const observer::Pass& p) {
    std::string out;
    const auto add = [&out](const char* word) {
        if (!out.empty()) out.push_back('|');
        out.append(word);
    };
    if (p.starts_in_progress) add("starts_in_progress");
    if (p.ends_in_progress) add("ends_in_progress");
    if (p.ends_at_failure) add("ends_at_failure");
    return out;
}

// The columns of a pass as (key, text, is_number) in order; both formats
// write these.
struct Column {
    const char* key;
    std::string text;
    bool number;
};

std::string fixed(double value, int decimals) {
    std::string out;
    append_fixed(out, value, decimals);
    return out;
}

// A time text with exactly three decimals (the millisecond), so that the
// times of a column line up: ".75" and "" padded to ".750" and ".000",
// before the 'Z' of a UTC text.
std::string three_decimals(std::string text) {
    // The 'Z' is removed first so the zeros go before it, then it is put back.
    const bool utc = !text.empty() && text.back() == 'Z';
    if (utc) text.pop_back();
    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        text += ".000";
    } else {
        // Counts the digits after the point and pads them to three, so ".75" gets one zero. A text
        // with more than three digits gets no zeros and is not cut short.
        text.append(3 - std::min<std::size_t>(3, text.size() - point - 1), '0');
    }
    if (utc) text += 'Z';
    return text;
}

void time_columns(std::vector<Column>& c, const char* utc_key, const char* unix_key,
                  std::int64_t seconds, double fraction) {
    // Both texts come from the same rounded instant, so the UTC and Unix columns always name the
    // same millisecond.
    const UnixTime t = millisecond_time(seconds, fraction);
    c.push_back({utc_key, three_decimals(instant_text(t)), false});
    char buffer[kInstantTextCapacity];
    // The Unix text is marked as a number so that JSON writes it without quotes.
    c.push_back({unix_key,
                 three_decimals(std::string(buffer, format_unix_seconds(t.seconds, t.nanoseconds, buffer))),
                 true});
}

std::vector<Column> pass_columns(const PassColumns& columns, const observer::Pass& p) {
    std::vector<Column> c;
    // Enough room for the 28 columns written when a frequency is given, or 22 without one.
    c.reserve(32);
    time_columns(c, "aos_utc", "aos_unix", p.aos.seconds, p.aos.fraction);
    c.push_back({"aos_azimuth_deg", fixed(p.aos.look.azimuth_deg, kPassAngleDecimals), true});
    c.push_back({"aos_range_m", fixed(p.aos.look.range_m, kPassRangeDecimals), true});
    time_columns(c, "culmination_utc", "culmination_unix", p.culmination.seconds, p.culmination.fraction);
    c.push_back({"culmination_azimuth_deg", fixed(p.culmination.look.azimuth_deg, kPassAngleDecimals), true});
    c.push_back({"culmination_elevation_deg", fixed(p.culmination.look.elevation_deg, kPassAngleDecimals), true});
    c.push_back({"culmination_range_m", fixed(p.culmination.look.range_m, kPassRangeDecimals), true});
    time_columns(c, "los_utc", "los_unix", p.los.seconds, p.los.fraction);
    c.push_back({"los_azimuth_deg", fixed(p.los.look.azimuth_deg, kPassAngleDecimals), true});
    c.push_back({"los_range_m", fixed(p.los.look.range_m, kPassRangeDecimals), true});
    c.push_back({"duration_s", fixed(p.duration_s, kPassSecondsDecimals), true});
    c.push_back({"aos_illumination", observer::illumination_text(p.aos.illumination), false});
    c.push_back({"culmination_illumination", observer::illumination_text(p.culmination.illumination), false});
    c.push_back({"los_illumination", observer::illumination_text(p.los.illumination), false});
    c.push_back({"sunlit_s", fixed(p.sunlit_s, kPassSecondsDecimals), true});
    c.push_back({"visible_s", fixed(p.visible_s, kPassSecondsDecimals), true});
    c.push_back({"sun_elevation_deg", fixed(p.sun_elevation_deg, kPassAngleDecimals), true});
    // With a carrier frequency, each of AOS, culmination and LOS gets its received frequency and
    // Doppler shift, both worked out from that event's range rate. This adds six columns, placed
    // before flags and status.
    if (columns.frequency_hz) {
        const double f = *columns.frequency_hz;
        const observer::PassEvent* events[3] = {&p.aos, &p.culmination, &p.los};
        const char* keys[3][2] = {{"aos_frequency_hz", "aos_doppler_hz"},
                                  {"culmination_frequency_hz", "culmination_doppler_hz"},
                                  {"los_frequency_hz", "los_doppler_hz"}};
        for (int i = 0; i < 3; ++i) {
            const double rate = events[i]->look.range_rate_m_s;
            c.push_back({keys[i][0], fixed(observer::received_frequency_hz(f, rate), kPassFrequencyDecimals), true});
            c.push_back({keys[i][1], fixed(observer::doppler_shift_hz(f, rate), kPassFrequencyDecimals), true});
        }
    }
    c.push_back({"flags", flags_text(p), false});
    // A pass row always reports "ok". Failed pass lists are written by failure() instead.
    c.push_back({"status", "ok", false});
    return c;
}

// The column names, from an empty pass.
std::vector<std::string> column_names(const PassColumns& columns) {
    std::vector<std::string> names;
    // Only the keys are kept. The values of the default pass are thrown away.
    for (const Column& c : pass_columns(columns, observer::Pass{})) names.emplace_back(c.key);
    return names;
}

class CsvPasses final : public PassFormat {
public:
    std::string header(const PassColumns& columns) const override {
        // The catalogue number and name come before the pass columns, matching both pass() and
        // failure().
        std::string out = "catalog_number,name";
        for (const std::string& name : column_names(columns)) {
            out.push_back(',');
            out.append(name);
        }
        out.push_back('\n');
        return out;
    }

    void pass(std::string& out, const PassColumns& columns, std::string_view catalog,
              std::string_view name, const observer::Pass& p) const override {
        append_csv_field(out, catalog);
        out.push_back(',');
        append_csv_field(out, name);
        for (const Column& c : pass_columns(columns, p)) {
            out.push_back(',');
            append_csv_field(out, c.text);
        }
        out.push_back('\n');
    }

    void failure(std::string& out, const PassColumns& columns, std::string_view catalog,
                 std::string_view name, const observer::PassList& list) const override {
        append_csv_field(out, catalog);
        out.push_back(',');
        append_csv_field(out, name);
        std::vector<Column> at;
        time_columns(at, "aos_utc", "aos_unix", list.failure_seconds, list.failure_fraction);
        // A failure row has as many fields as the header. Only the first two (aos_utc and
        // aos_unix, filled with the failure time) and the last (status) hold text. Without a
        // frequency that is fields 0, 1 and 21, with 19 empty fields in between.
        const std::size_t count = column_names(columns).size();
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

class JsonLinesPasses final : public PassFormat {
public:
    // JSON Lines has no header line. Each line describes itself.
    std::string header(const PassColumns&) const override { return {}; }

    void pass(std::string& out, const PassColumns& columns, std::string_view catalog,
              std::string_view name, const observer::Pass& p) const override {
        open(out, catalog, name);
        for (const Column& c : pass_columns(columns, p)) {
            // In JSON the joined flags text is replaced by three separate boolean keys.
            if (std::string_view(c.key) == "flags") {
                out.append(",\"starts_in_progress\":").append(p.starts_in_progress ? "true" : "false");
                out.append(",\"ends_in_progress\":").append(p.ends_in_progress ? "true" : "false");
                out.append(",\"ends_at_failure\":").append(p.ends_at_failure ? "true" : "false");
                continue;
            }
            key(out, c.key);
            // Number columns are written bare, while text columns are quoted and escaped as JSON
            // strings.
            if (c.number) {
                out.append(c.text);
            } else {
                append_json_string(out, c.text);
            }
        }
        // The maxima come after all the columns, each as an object with its time, azimuth,
        // elevation and range. The array is empty when the pass has no maxima.
        out.append(",\"maxima\":[");
        for (std::size_t i = 0; i < p.maxima.size(); ++i) {
            const observer::PassEvent& m = p.maxima[i];
            std::vector<Column> t;
            time_columns(t, "utc", "unix", m.seconds, m.fraction);
            out.append(i == 0 ? "{\"utc\":" : ",{\"utc\":");
            append_json_string(out, t[0].text);
            out.append(",\"unix\":").append(t[1].text);
            out.append(",\"azimuth_deg\":").append(fixed(m.look.azimuth_deg, kPassAngleDecimals));
            out.append(",\"elevation_deg\":").append(fixed(m.look.elevation_deg, kPassAngleDecimals));
            out.append(",\"range_m\":").append(fixed(m.look.range_m, kPassRangeDecimals));
            out.push_back('}');
        }
        // Closes the maxima array and the object begun by open().
        out.append("]}\n");
    }

    void failure(std::string& out, const PassColumns&, std::string_view catalog,
                 std::string_view name, const observer::PassList& list) const override {
        // A failure line carries the time of the failure and the status text, with none of the
        // pass columns.
        open(out, catalog, name);
        std::vector<Column> at;
        time_columns(at, "aos_utc", "aos_unix", list.failure_seconds, list.failure_fraction);
        out.append(",\"failed_at_utc\":");
        append_json_string(out, at[0].text);
        out.append(",\"failed_at_unix\":").append(at[1].text);
        out.append(",\"status\":");
        append_json_string(out, row_status_text(list.status));
        out.append("}\n");
    }

private:
    // Leaves the object open. Each later pair, whether written by key() or directly, begins with
    // its own comma, so the line ends up as valid JSON once "}" closes it.
    static void open(std::string& out, std::string_view catalog, std::string_view name) {
        out.append("{\"catalog_number\":");
        append_json_string(out, catalog);
        out.append(",\"name\":");
        append_json_string(out, name);
    }
    static void key(std::string& out, const char* k) {
        out.append(",\"").append(k).append("\":");
    }
};

}  // namespace

// The two formats are function-local statics, so the pointers stay valid for the rest of the
// program. Any other name gives nullptr.
const PassFormat* find_pass_format(std::string_view name) {
    static const CsvPasses csv;
    static const JsonLinesPasses jsonl;
    if (name == "csv") return &csv;
    if (name == "jsonl") return &jsonl;
    return nullptr;
}

}  // namespace sgp4ecef::batch
