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

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <simdjson.h>

namespace sgp4ecef::element_sources {

namespace {

namespace ondemand = simdjson::ondemand;

// A JSON string as written: the bytes between its quotes.
struct StringBody {
    std::string_view text;
    bool escaped = false;  // a backslash: the value is simdjson's unescaped text
};

// `body` points just after the opening quote. The text passed simdjson's
// first stage, so the closing quote is there (and raw control bytes were
// refused there).
StringBody walk_string(const char* body) {
    StringBody found;
    const char* c = body;
    for (; *c != '"'; ++c) {
        if (*c == '\\') {
            found.escaped = true;
            ++c;
        }
    }
    found.text = std::string_view(body, static_cast<std::size_t>(c - body));
    return found;
}

// A token of simdjson's runs to the next one, blanks included.
std::string_view without_blanks(std::string_view token) {
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' ||
                              token.back() == '\n' || token.back() == '\r')) {
        token.remove_suffix(1);
    }
    return token;
}

// A string value's token: its quotes are the first and last bytes.
StringBody token_string(std::string_view token) {
    token = without_blanks(token);
    StringBody found;
    found.text = token.substr(1, token.size() - 2);
    // A loop, not a call: the values are a few bytes long.
    for (const char c : found.text) {
        if (c == '\\') {
            found.escaped = true;
            break;
        }
    }
    return found;
}

// The JSON grammar of a number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
// `magnitude` bounds its decimal order: the digits before the point plus
// the exponent (which saturates far beyond any double).
bool is_json_number(std::string_view t, std::int64_t& magnitude) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i - from;
    };
    if (i < t.size() && t[i] == '-') ++i;
    std::size_t whole = 0;
    if (i < t.size() && t[i] == '0') {
        ++i;
    } else if (i == t.size() || t[i] < '1' || t[i] > '9' || (whole = digits()) == 0) {
        return false;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (digits() == 0) return false;
    }
    std::int64_t exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
        const std::size_t from = i;
        constexpr std::int64_t kSaturated = 1000000;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            exponent = std::min<std::int64_t>(exponent * 10 + (t[i] - '0'), kSaturated);
        }
        if (i == from) return false;
        if (negative) exponent = -exponent;
    }
    magnitude = static_cast<std::int64_t>(std::min<std::size_t>(whole, 1000000)) + exponent;
    return i == t.size();
}

// Whether n bytes at a and b are equal, a word at a time (both readable).
bool same_bytes(const char* a, const char* b, std::size_t n) {
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) return false;
    }
    for (; n > 0; ++a, ++b, --n) {
        if (*a != *b) return false;
    }
    return true;
}

// A record's fields, reused from record to record so that the texts keep
// their room, and the key last seen at each place with its keyword index
// (the records of a catalogue name the same keys in the same order, so a
// key is mostly compared, not looked up, and not copied again).
class Fields {
public:
    explicit Fields(const char* end) : end_(end) {}

    void clear() {
        used_ = 0;
        place_ = 0;
    }
    // The next key of the record (`raw` just after its opening quote): its
    // text, its keyword index (-1: no keyword; -2: written with escapes, to
    // be looked up unescaped) and the place it was seen at (0: none).
    int keyword(const char* raw, StringBody& key, std::uint64_t& seen) {
        const std::size_t place = place_++;
        if (place < places_.size()) {
            const Place& last = places_[place];
            if (raw + last.key.size() < end_ && raw[last.key.size()] == '"' &&
                same_bytes(raw, last.key.data(), last.key.size())) {
                key.text = std::string_view(raw, last.key.size());
                key.escaped = false;
                seen = last.seen;
                return last.keyword;
            }
        } else {
            places_.resize(place + 1);
        }
        key = walk_string(raw);
        seen = 0;
        if (key.escaped) return -2;
        Place& now = places_[place];
        now.key.assign(key.text);
        now.keyword = omm_keyword_index(key.text);
        now.seen = seen = ++sightings_;
        return now.keyword;
    }
    // The room for the next keyword field, holding `key` (`seen` as from
    // keyword()).
    OmmKeyValue& next(std::string_view key, std::uint64_t seen) {
        if (used_ == fields_.size()) {
            fields_.emplace_back();
            seen_.push_back(0);
        }
        OmmKeyValue& field = fields_[used_];
        if (seen == 0 || seen_[used_] != seen) {
            field.key.assign(key);
            seen_[used_] = seen;
        }
        ++used_;
        return field;
    }
    const std::vector<OmmKeyValue>& done() {
        fields_.resize(used_);
        seen_.resize(used_);
        return fields_;
    }

private:
    struct Place {
        std::string key;
        int keyword = -1;
        std::uint64_t seen = 0;  // a number of its own for each key kept here
    };

    const char* end_;  // of the padded text
    std::vector<OmmKeyValue> fields_;
    std::vector<std::uint64_t> seen_;  // the place each field's key came from
    std::size_t used_ = 0;
    std::vector<Place> places_;
    std::size_t place_ = 0;
    std::uint64_t sightings_ = 0;
};

// A string's value: the body as written when it has no escape (the first
// stage checked the text is UTF-8), else simdjson's unescaped text (checked
// too, for what \u escapes made).
template <typename Unescape>
bool string_value(const StringBody& body, Unescape unescape, std::string_view& text) {
    if (!body.escaped) {
        text = body.text;
        return true;
    }
    if (unescape().get(text) != simdjson::SUCCESS) return false;
    return simdjson::validate_utf8(text.data(), text.size());
}

// One scalar value into `kept` (nullptr: only checked); false when the
// event reader must judge it.
bool read_value(ondemand::value& value, OmmKeyValue* kept) {
    const std::string_view token = value.raw_json_token();
    if (token.empty()) return false;
    // A value not taken is skipped by simdjson without looking at what
    // follows it: the next token must close the record or start a field.
    const char next = token.data()[token.size()];
    if (next != ',' && next != '}') return false;
    std::string_view text;
    bool null = false;
    switch (token.front()) {
        case '"': {
            const StringBody body = token_string(token);
            if (!string_value(body, [&] { return value.get_string(); }, text)) return false;
            break;
        }
        case '-': case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9': {
            text = without_blanks(token);
            std::int64_t magnitude = 0;
            if (!is_json_number(text, magnitude)) return false;
            // A number the event reader would find infinite (past 1.8e308)
            // is of a high order: only such are converted here, to be
            // refused (simdjson takes no infinite number).
            if (magnitude > 300) {
                double checked = 0.0;
                if (value.get_double().get(checked) != simdjson::SUCCESS) return false;
            }
            // The event reader writes a whole number as its integer, so -0
            // is "0" there (and converts as +0 in a decimal field).
            if (text == "-0") text = "0";
            break;
        }
        case 't': case 'f': {
            bool b = false;
            if (value.get_bool().get(b) != simdjson::SUCCESS) return false;
            text = b ? "true" : "false";
            break;
        }
        case 'n': {
            if (value.is_null().get(null) != simdjson::SUCCESS || !null) return false;
            break;
        }
        default:
            return false;  // an object or array in a record
    }
    if (kept != nullptr) {
        kept->value.assign(text);
        kept->null = null;
    }
    return true;
}

// One flat object: its keyword fields into `fields`, then the set or the
// finding of the record. False when the event reader must judge it.
bool read_record(ondemand::object object, std::size_t record, Fields& fields,
                 SourceReading& reading) {
    fields.clear();
    for (auto entry : object) {
        ondemand::field field;
        if (std::move(entry).get(field) != simdjson::SUCCESS) return false;
        StringBody body;
        std::uint64_t seen = 0;
        int keyword = fields.keyword(field.key().raw(), body, seen);
        std::string_view key;
        if (!string_value(body, [&] { return field.unescaped_key(); }, key)) return false;
        if (keyword == -2) keyword = omm_keyword_index(key);
        if (keyword < 0) {
            // Keys that are no keyword are not kept; their values are checked.
            if (!read_value(field.value(), nullptr)) return false;
            continue;
        }
        OmmKeyValue& kept = fields.next(key, seen);
        if (!read_value(field.value(), &kept)) return false;
        kept.keyword = keyword;
    }
    add_omm_json_record(record, fields.done(), reading);
    return true;
}

// The parser and a padded copy of the text, kept by each thread from one
// text to the next: fresh memory of several times the text's size (the
// parser's index of tokens takes 4 bytes per byte of text) costs more in page
// faults than the parsing itself. Room for texts longer than kKeptBytes (a
// whole public catalogue is some 20 MB) is given back after each text, so a
// huge file does not stay in memory.
struct Workspace {
    static constexpr std::size_t kKeptBytes = std::size_t{32} << 20;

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

// The whole text as records, appended to `reading`; false when the event
// reader must read it (what was appended is then taken back).
bool read_flat_records(std::string_view text, SourceReading& reading) {
    Workspace& work = workspace();
    const Workspace::Release release(work);
    ondemand::document document;
    if (work.parser.iterate(work.padded(text)).get(document) != simdjson::SUCCESS) return false;
    ondemand::json_type type;
    if (document.type().get(type) != simdjson::SUCCESS) return false;

    SourceReading& read = reading;
    Fields fields(work.buffer.data() + work.buffer.size());
    if (type == ondemand::json_type::object) {
        ondemand::object object;
        if (document.get_object().get(object) != simdjson::SUCCESS) return false;
        if (!read_record(object, 1, fields, read)) return false;
    } else if (type == ondemand::json_type::array) {
        ondemand::array array;
        if (document.get_array().get(array) != simdjson::SUCCESS) return false;
        // Room for the sets at once, from the first record's length (the
        // records of a catalogue are much alike; the vector grows as usual
        // when they are not): counting the records beforehand costs more
        // than the room saves. A record that gives a set is far longer than
        // kShortestRecord bytes.
        constexpr std::size_t kShortestRecord = 128;
        const char* const start = work.buffer.data();
        std::size_t record = 0;
        for (auto element : array) {
            ondemand::object object;
            if (element.get_object().get(object) != simdjson::SUCCESS) return false;
            if (!read_record(object, ++record, fields, read)) return false;
            const char* after = nullptr;
            if (record == 1 && document.current_location().get(after) == simdjson::SUCCESS) {
                const std::size_t first = std::max(static_cast<std::size_t>(after - start), kShortestRecord);
                read.sets.reserve(read.sets.size() + text.size() / first + 1);
            }
        }
    } else {
        return false;
    }
    // Nothing but blanks after the top value: the document's iterator is
    // past its last token.
    return document.current_location().error() == simdjson::OUT_OF_BOUNDS;
}

}  // namespace

void read_omm_json(std::string_view text, SourceReading& reading) {
    const std::size_t sets = reading.sets.size();
    const std::size_t findings = reading.findings.size();
    if (!read_flat_records(text, reading)) {
        reading.sets.resize(sets);
        reading.findings.resize(findings);
        read_omm_json_events(text, reading);
    }
}

}  // namespace sgp4ecef::element_sources

#else

namespace sgp4ecef::element_sources {

void read_omm_json(std::string_view text, SourceReading& reading) {
    read_omm_json_events(text, reading);
}

}  // namespace sgp4ecef::element_sources

#endif
