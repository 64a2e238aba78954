// OMM in KVN: "KEYWORD = value" lines, COMMENT lines, blank lines; each
// message begins with CCSDS_OMM_VERS (or at the first keyword of the text).

#include <algorithm>
#include <string>
#include <vector>

#include "element_sources/element_source.h"
#include "element_sources/omm_record.h"
#include "element_sources/two_line_catalogue.h"

namespace sgp4ecef::element_sources {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// The message being read; its fields keep their room from one message to
// the next.
struct Message {
    std::vector<OmmKeyValue> fields;
    std::size_t used = 0;       // fields of this message
    std::size_t line = 0;       // where it begins
    std::string problem;        // a line that is no keyword value
};

}  // namespace

void read_omm_kvn(std::string_view text, SourceReading& reading) {
    std::size_t record = 0;
    Message message;
    const auto finish = [&]() {
        if (message.line == 0) return;
        ++record;
        message.fields.resize(message.used);
        const auto refuse = [&](const std::string& why) {
            reading.findings.push_back(
                {message.line, record_label(record, message.fields) + ": " + why, record});
        };
        if (!message.problem.empty()) {
            refuse(message.problem);
        } else {
            OmmOutcome outcome = read_omm_fields(message.fields);
            if (!outcome.problem.empty()) {
                refuse(outcome.problem);
            } else {
                SourcedElements set;
                set.elements = outcome.elements;
                set.name = std::move(outcome.name);
                set.object_id = std::move(outcome.object_id);
                set.line = message.line;
                set.record = record;
                reading.sets.push_back(std::move(set));
            }
        }
        message.used = 0;
        message.line = 0;
        message.problem.clear();
    };

    std::size_t at = 0;
    std::size_t line_number = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::size_t line_start = at;
        const std::string_view line = trim(text.substr(at, end - at));
        at = end + 1;
        ++line_number;
        if (line.empty()) continue;
        if (line.substr(0, 7) == "COMMENT" && (line.size() == 7 || is_blank(line[7]))) continue;
        const std::size_t equals = line.find('=');
        const std::string_view key = equals == std::string_view::npos ? line : trim(line.substr(0, equals));
        if (key == "CCSDS_OMM_VERS") {
            finish();
            // Room for the sets at once, from the first message's length
            // (the messages of a catalogue are much alike): growing the
            // list a set at a time costs fresh memory again and again.
            if (record == 1) {
                constexpr std::size_t kShortestMessage = 128;
                reading.sets.reserve(reading.sets.size() +
                                     text.size() / std::max(line_start, kShortestMessage) + 1);
            }
        }
        if (message.line == 0) message.line = line_number;
        if (equals == std::string_view::npos || key.empty()) {
            if (message.problem.empty()) {
                message.problem = "line " + std::to_string(line_number) + " " + element_sources::quoted(line) +
                                  " is not KEYWORD = value";
            }
            continue;
        }
        std::string_view value = trim(line.substr(equals + 1));
        // A unit in brackets after the value ("15.5 [rev/day]") is not part of it.
        if (!value.empty() && value.back() == ']') {
            const std::size_t open = value.rfind('[');
            if (open != std::string_view::npos) value = trim(value.substr(0, open));
        }
        if (message.used == message.fields.size()) message.fields.emplace_back();
        OmmKeyValue& field = message.fields[message.used++];
        // Messages mostly give the same keys in the same order: a key seen
        // at this place is not copied or looked up again.
        if (field.keyword == -2 || field.key != key) {
            field.key.assign(key);
            field.keyword = omm_keyword_index(key);
        }
        field.value.assign(value);
    }
    finish();
}

}  // namespace sgp4ecef::element_sources
