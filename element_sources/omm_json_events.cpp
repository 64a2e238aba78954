// OMM in JSON read with nlohmann/json's event interface: every shape of
// text, well formed or not (see omm_json_events.h). No document tree,
// numbers kept as their text (so the value rule converts the digits written,
// not a double made of them), and the nesting bounded, so a deeply nested
// text cannot exhaust memory.

#include "element_sources/omm_json_events.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "element_sources/two_line_catalogue.h"

namespace sgp4ecef::element_sources {

namespace {

// Messages are printable ASCII: keys come from the text as they are.
std::string printable(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) c = '?';
    }
    return text;
}

// Deeper than an array of records of values, plus room for one nested value
// that a record may carry and that is skipped.
constexpr std::size_t kDeepest = 64;

class OmmEvents {
public:
    using json = nlohmann::json;
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    explicit OmmEvents(SourceReading& reading) : reading_(reading) {}

    bool null() { return value(std::string(), true); }
    bool boolean(bool b) { return value(b ? "true" : "false", false); }
    bool number_integer(number_integer_t n) { return value(std::to_string(n), false); }
    bool number_unsigned(number_unsigned_t n) { return value(std::to_string(n), false); }
    bool number_float(number_float_t, const string_t& text) { return value(text, false); }
    bool string(string_t& s) { return value(s, false); }  // NOLINT: the interface's name
    bool binary(binary_t&) { return value(std::string(), true); }

    bool start_object(std::size_t) {
        if (++depth_ > kDeepest) return too_deep();
        if (in_record()) {
            nested_in_record();
        } else if (depth_ == record_depth()) {
            begin_record();
        }
        return true;
    }
    bool end_object() {
        if (depth_ == record_depth() && record_open_) end_record();
        --depth_;
        return true;
    }
    bool start_array(std::size_t) {
        if (++depth_ > kDeepest) return too_deep();
        if (depth_ == 1) {
            top_is_array_ = true;
        } else if (in_record()) {
            nested_in_record();
        } else if (depth_ == record_depth()) {
            not_an_object("an array");
        }
        return true;
    }
    bool end_array() {
        --depth_;
        return true;
    }
    bool key(string_t& k) {
        if (depth_ == record_depth() && record_open_) {
            keyword_ = omm_keyword_index(k);
            key_.swap(k);
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: ..."
        const std::size_t colon = what.find("] ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
        // The parser quotes the last token read, which may be long.
        constexpr std::size_t kLongest = 160;
        if (what.size() > kLongest) what = what.substr(0, kLongest) + "...";
        std::string message = "the JSON text is malformed or cut short at byte " +
                              std::to_string(position) + " (" + what + ")";
        if (record_open_) {
            message += "; record " + std::to_string(record_) + " is incomplete and not read";
        }
        reading_.findings.push_back({0, printable(message)});
        return false;
    }

    bool stopped_deep() const { return stopped_deep_; }

private:
    // Records are the objects at the top, or the objects in the top array.
    std::size_t record_depth() const { return top_is_array_ ? 2 : 1; }
    bool in_record() const { return record_open_ && depth_ > record_depth(); }

    bool value(const std::string& text, bool is_null) {
        if (depth_ == record_depth() && record_open_) {
            // Keys that are no keyword are not kept (nor looked at again).
            if (keyword_ >= 0) fields_.push_back({key_, text, is_null, keyword_});
        } else if (depth_ == 1 && top_is_array_) {
            not_an_object("a value");
        } else if (depth_ == 0) {
            reading_.findings.push_back({0, "the JSON text is a single value, not OMM records"});
        }
        return true;
    }

    void begin_record() {
        ++record_;
        record_open_ = true;
        fields_.clear();
        nested_key_.clear();
    }
    void nested_in_record() {
        if (nested_key_.empty() && depth_ == record_depth() + 1) nested_key_ = key_;
    }
    void not_an_object(const char* what) {
        ++record_;
        reading_.findings.push_back(
            {0, "record " + std::to_string(record_) + " is " + what + ", not an object of keywords", record_});
    }
    void end_record() {
        record_open_ = false;
        if (!nested_key_.empty()) {
            reading_.findings.push_back({0, printable(record_label(record_, fields_)) + ": " +
                                                element_sources::quoted(nested_key_) +
                                                " holds an object or array, not a value",
                                         record_});
            return;
        }
        add_omm_json_record(record_, fields_, reading_);
    }
    bool too_deep() {
        stopped_deep_ = true;
        reading_.findings.push_back(
            {0, "the JSON text nests arrays and objects deeper than " + std::to_string(kDeepest) +
                    " levels; reading stopped there"});
        return false;
    }
    SourceReading& reading_;
    std::size_t depth_ = 0;
    bool top_is_array_ = false;
    bool record_open_ = false;
    std::size_t record_ = 0;
    std::string key_;
    int keyword_ = -1;
    std::string nested_key_;
    std::vector<OmmKeyValue> fields_;
    bool stopped_deep_ = false;
};

}  // namespace

void add_omm_json_record(std::size_t record, const std::vector<OmmKeyValue>& fields,
                         SourceReading& reading) {
    OmmOutcome outcome = read_omm_fields(fields);
    if (!outcome.problem.empty()) {
        reading.findings.push_back(
            {0, printable(record_label(record, fields)) + ": " + printable(outcome.problem), record});
        return;
    }
    SourcedElements& set = reading.sets.emplace_back();
    set.elements = outcome.elements;
    set.name = std::move(outcome.name);
    set.object_id = std::move(outcome.object_id);
    set.record = record;
}

void read_omm_json_events(std::string_view text, SourceReading& reading) {
    OmmEvents events(reading);
    nlohmann::json::sax_parse(text.begin(), text.end(), &events,
                              nlohmann::json::input_format_t::json, true, false);
}

}  // namespace sgp4ecef::element_sources
