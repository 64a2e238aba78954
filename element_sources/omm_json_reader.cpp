// OMM in JSON: an array of flat objects whose keys are the keywords (values
// as numbers or strings), or one such object.
//
// The common text, a well-formed array of flat objects, is read with
// simdjson's On-Demand interface: numbers are taken as the text written (so
// the value rule converts the digits, not a double made of them), and only
// checked to be JSON numbers. Anything else (a malformed or cut-short text,
// a nested value, a record that is no object, text the two parsers might
// judge differently) is read again from the start by the event reader of
// omm_json_events.h, which gives the findings; so both paths give the same
// sets and the same messages. Builds without simdjson (the Windows cross
// build) use the event reader alone.

#include "element_sources/omm_json_events.h"

#if SGP4ECEF_JSON_SIMDJSON

#include <cstring>
#include <string>
#include <vector>

#include <simdjson.h>

namespace sgp4ecef::element_sources {

namespace {

namespace ondemand = simdjson::ondemand;

// A JSON string as written: its body (between the quotes) and what the walk
// over it found.
struct StringBody {
    std::string_view text;   // the bytes between the quotes, escapes as written
    bool escaped = false;    // a backslash: the value is the unescaped text
    bool unicode = false;    // a \u escape, whose result is checked to be UTF-8
    bool control = false;    // a raw byte below 0x20: not JSON, the event reader says so
};

// `body` points just after the opening quote. The text passed simdjson's
// first stage, so the closing quote is there (and the padding after the text
// keeps the walk in the buffer).
StringBody string_body(const char* body) {
    StringBody found;
    const char* c = body;
    for (; *c != '"'; ++c) {
        if (*c == '\\') {
            found.escaped = true;
            ++c;
            if (*c == 'u') found.unicode = true;
        } else if (static_cast<unsigned char>(*c) < 0x20) {
            found.control = true;
        }
    }
    found.text = std::string_view(body, static_cast<std::size_t>(c - body));
    return found;
}

// The JSON grammar of a number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool is_json_number(std::string_view t) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i > from;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (i < t.size() && t[i] == '0') {
        ++i;
    } else if (i == t.size() || t[i] < '1' || t[i] > '9' || !digits()) {
        return false;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == t.size();
}

// A record's fields, reused from record to record so that the texts keep
// their room, and the keyword index of the key last seen at each place
// (records of one catalogue name the same keys in the same order).
class Fields {
public:
    void clear() {
        used_ = 0;
        place_ = 0;
    }
    // The keyword index of the next key of the record (-1: no keyword).
    int keyword(std::string_view key) {
        const std::size_t place = place_++;
        if (place < keys_.size() && keys_[place].first == key) return keys_[place].second;
        if (place >= keys_.size()) keys_.resize(place + 1);
        keys_[place] = {std::string(key), omm_keyword_index(key)};
        return keys_[place].second;
    }
    OmmKeyValue& next() {
        if (used_ == fields_.size()) fields_.emplace_back();
        return fields_[used_++];
    }
    const std::vector<OmmKeyValue>& done() {
        fields_.resize(used_);
        return fields_;
    }

private:
    std::vector<OmmKeyValue> fields_;
    std::size_t used_ = 0;
    std::vector<std::pair<std::string, int>> keys_;
    std::size_t place_ = 0;
};

// A string's value: the body as written when it has no escape (the first
// stage checked the text is UTF-8), else simdjson's unescaped text.
// `unescape` gives simdjson's result.
template <typename Unescape>
bool string_value(const StringBody& body, Unescape unescape, std::string_view& text) {
    if (body.control) return false;
    if (!body.escaped) {
        text = body.text;
        return true;
    }
    if (unescape().get(text) != simdjson::SUCCESS) return false;
    return !body.unicode || simdjson::validate_utf8(text.data(), text.size());
}

// One scalar value into `field`; false when the event reader must judge it.
bool read_value(ondemand::value& value, OmmKeyValue& field) {
    ondemand::json_type type;
    if (value.type().get(type) != simdjson::SUCCESS) return false;
    field.null = false;
    switch (type) {
        case ondemand::json_type::string: {
            // The token as written (from its opening quote), before the
            // value is taken.
            const StringBody body = string_body(value.raw_json_token().data() + 1);
            std::string_view text;
            if (!string_value(body, [&] { return value.get_string(); }, text)) {
                return false;
            }
            field.value.assign(text);
            return true;
        }
        case ondemand::json_type::number: {
            // The token runs to the next one, blanks included.
            std::string_view token = value.raw_json_token();
            while (!token.empty() && (token.back() == ' ' || token.back() == '\t' ||
                                      token.back() == '\n' || token.back() == '\r')) {
                token.remove_suffix(1);
            }
            if (!is_json_number(token)) return false;
            // A number the event reader would find infinite needs an
            // exponent or hundreds of digits: only those are converted here,
            // to be refused (simdjson takes no infinite number).
            if (token.size() > 300 || token.find_first_of("eE") != std::string_view::npos) {
                double checked = 0.0;
                if (value.get_double().get(checked) != simdjson::SUCCESS) return false;
            }
            // The event reader writes a whole number as its integer, so -0
            // is "0" there (and converts as +0 in a decimal field).
            field.value.assign(token == "-0" ? std::string_view("0") : token);
            return true;
        }
        case ondemand::json_type::boolean: {
            bool b = false;
            if (value.get_bool().get(b) != simdjson::SUCCESS) return false;
            field.value.assign(b ? "true" : "false");
            return true;
        }
        case ondemand::json_type::null: {
            bool is_null = false;
            if (value.is_null().get(is_null) != simdjson::SUCCESS || !is_null) return false;
            field.value.clear();
            field.null = true;
            return true;
        }
        default:
            return false;  // an object or array in a record
    }
}

// One flat object: its keyword fields into `fields`, then the set or the
// finding of the record. False when the event reader must judge it.
bool read_record(ondemand::object object, std::size_t record, Fields& fields,
                 SourceReading& reading) {
    fields.clear();
    for (auto entry : object) {
        ondemand::field field;
        if (std::move(entry).get(field) != simdjson::SUCCESS) return false;
        const StringBody body = string_body(field.key().raw());
        std::string_view key;
        if (!string_value(body, [&] { return field.unescaped_key(); }, key)) {
            return false;
        }
        const int keyword = fields.keyword(key);
        if (keyword < 0) {
            // Keys that are no keyword are not kept; their values are checked.
            OmmKeyValue ignored;
            if (!read_value(field.value(), ignored)) return false;
            continue;
        }
        OmmKeyValue& kept = fields.next();
        if (!read_value(field.value(), kept)) return false;
        kept.keyword = keyword;
        kept.key.assign(key);
    }
    add_omm_json_record(record, fields.done(), reading);
    return true;
}

// The parser and a padded copy of the text, kept by each thread from one
// text to the next: fresh memory of several times the text's size costs more
// in page faults than the parsing itself. Room past kKeptBytes of text is
// given back after each text, so one huge file does not stay in memory.
struct Workspace {
    static constexpr std::size_t kKeptBytes = std::size_t{64} << 20;

    ondemand::parser parser;
    std::vector<char> buffer;

    // The text followed by simdjson's padding of zeros.
    simdjson::padded_string_view padded(std::string_view text) {
        const std::size_t size = text.size() + simdjson::SIMDJSON_PADDING;
        if (buffer.size() < size) buffer.resize(size);
        std::memcpy(buffer.data(), text.data(), text.size());
        std::memset(buffer.data() + text.size(), 0, simdjson::SIMDJSON_PADDING);
        return simdjson::padded_string_view(buffer.data(), text.size(), buffer.size());
    }

    struct Release {
        Workspace& work;
        explicit Release(Workspace& w) : work(w) {}
        Release(const Release&) = delete;
        Release& operator=(const Release&) = delete;
        ~Release() {
            if (work.buffer.size() > kKeptBytes) {
                work.buffer = std::vector<char>();
                work.parser = ondemand::parser();
            }
        }
    };
};

Workspace& workspace() {
    thread_local Workspace work;
    return work;
}

// The whole text as records, appended to `reading`; false (with `reading`
// as it was) when the event reader must read it.
bool read_flat_records(std::string_view text, SourceReading& reading) {
    Workspace& work = workspace();
    const Workspace::Release release(work);
    ondemand::document document;
    if (work.parser.iterate(work.padded(text)).get(document) != simdjson::SUCCESS) return false;
    ondemand::json_type type;
    if (document.type().get(type) != simdjson::SUCCESS) return false;

    SourceReading read;
    Fields fields;
    if (type == ondemand::json_type::object) {
        ondemand::object object;
        if (document.get_object().get(object) != simdjson::SUCCESS) return false;
        if (!read_record(object, 1, fields, read)) return false;
    } else if (type == ondemand::json_type::array) {
        ondemand::array array;
        if (document.get_array().get(array) != simdjson::SUCCESS) return false;
        std::size_t record = 0;
        for (auto element : array) {
            ondemand::object object;
            if (element.get_object().get(object) != simdjson::SUCCESS) return false;
            if (!read_record(object, ++record, fields, read)) return false;
        }
    } else {
        return false;
    }
    // Nothing but blanks after the top value: the document's iterator is
    // past its last token.
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS) return false;

    reading.sets.insert(reading.sets.end(), std::make_move_iterator(read.sets.begin()),
                        std::make_move_iterator(read.sets.end()));
    reading.findings.insert(reading.findings.end(), std::make_move_iterator(read.findings.begin()),
                            std::make_move_iterator(read.findings.end()));
    return true;
}

}  // namespace

void read_omm_json(std::string_view text, SourceReading& reading) {
    if (!read_flat_records(text, reading)) read_omm_json_events(text, reading);
}

}  // namespace sgp4ecef::element_sources

#else

namespace sgp4ecef::element_sources {

void read_omm_json(std::string_view text, SourceReading& reading) {
    read_omm_json_events(text, reading);
}

}  // namespace sgp4ecef::element_sources

#endif
