// OMM in CCSDS NDM/XML: one <omm>, or an <ndm> holding several, each with
// header, body/segment/metadata and body/segment/data (meanElements,
// tleParameters).
//
// The common text (an optional declaration, then elements with attributes
// and plain text: no reference, comment, CDATA section, processing
// instruction or document type, no NUL, no carriage return inside a value)
// is read by a scanner of its own, which builds no tree. Anything else, a
// fault included, is read again from the start with pugixml, which gives
// the findings; both give the same sets for the text the scanner takes.
// pugixml expands no entity declared in a document type (only the five of
// XML and character references), so an entity bomb stays a few bytes of
// text.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "element_sources/element_source.h"
#include "element_sources/omm_record.h"

namespace sgp4ecef::element_sources {

namespace {

// The name without a namespace prefix ("ndm:omm" -> "omm").
std::string_view local_name(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}
std::string_view local_name(const pugi::xml_node& node) { return local_name(std::string_view(node.name())); }

bool has_element_child(const pugi::xml_node& node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) return true;
    }
    return false;
}

// The element after `node` in document order within `root`, children first
// when `descend`; a loop, not recursion, so any depth of nesting is safe.
pugi::xml_node next_in(const pugi::xml_node& root, pugi::xml_node node, bool descend) {
    if (descend && node.first_child()) return node.first_child();
    while (node != root) {
        if (node.next_sibling()) return node.next_sibling();
        node = node.parent();
    }
    return pugi::xml_node();
}

// Every element of the message that holds text only, as keyword = text.
void collect_fields(const pugi::xml_node& message, std::vector<OmmKeyValue>& fields) {
    for (pugi::xml_node node = next_in(message, message, true); node;) {
        const bool leaf = node.type() == pugi::node_element && !has_element_child(node);
        if (leaf) fields.push_back({std::string(local_name(node)), node.text().get(), false});
        node = next_in(message, node, !leaf);
    }
}

// 1-based line of a byte offset.
class LineIndex {
public:
    explicit LineIndex(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') starts_.push_back(i + 1);
        }
    }
    std::size_t line_of(std::ptrdiff_t offset) const {
        if (offset < 0) return 0;
        return static_cast<std::size_t>(
            std::upper_bound(starts_.begin(), starts_.end(), static_cast<std::size_t>(offset)) -
            starts_.begin()) + 1;
    }

private:
    std::vector<std::size_t> starts_;
};

// The <omm> elements in document order (not looked into: an <omm> holds no
// other).
void find_messages(const pugi::xml_node& document, std::vector<pugi::xml_node>& messages) {
    for (pugi::xml_node node = next_in(document, document, true); node;) {
        const bool message = node.type() == pugi::node_element && local_name(node) == "omm";
        if (message) messages.push_back(node);
        node = next_in(document, node, !message);
    }
}

// The <omm> start and end tags (any namespace prefix) in text[from, to):
// a message begun there and not closed, or the messages a fault keeps from
// being read.
struct MessageTags {
    std::size_t starts = 0;
    std::size_t ends = 0;
};

MessageTags message_tags(std::string_view text, std::size_t from, std::size_t to) {
    MessageTags tags;
    to = std::min(to, text.size());
    for (std::size_t at = text.find('<', from); at < to; at = text.find('<', at + 1)) {
        const bool end_tag = at + 1 < text.size() && text[at + 1] == '/';
        std::size_t name_end = at + (end_tag ? 2 : 1);
        const std::size_t name_start = name_end;
        while (name_end < text.size() && text[name_end] != '>' && text[name_end] != '/' &&
               text[name_end] != ' ' && text[name_end] != '\t' && text[name_end] != '\r' &&
               text[name_end] != '\n' && text[name_end] != '<') {
            ++name_end;
        }
        std::string_view name = text.substr(name_start, name_end - name_start);
        const std::size_t colon = name.find(':');
        if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
        if (name == "omm") ++(end_tag ? tags.ends : tags.starts);
    }
    return tags;
}

// One message's fields to a set, or to a finding naming the record.
void add_message(std::size_t record, std::size_t line, const std::vector<OmmKeyValue>& fields,
                 SourceReading& reading) {
    OmmOutcome outcome = read_omm_fields(fields);
    if (!outcome.problem.empty()) {
        reading.findings.push_back({line, record_label(record, fields) + ": " + outcome.problem, record});
        return;
    }
    SourcedElements set;
    set.elements = outcome.elements;
    set.name = std::move(outcome.name);
    set.object_id = std::move(outcome.object_id);
    set.line = line;
    set.record = record;
    reading.sets.push_back(std::move(set));
}

// The classes of bytes the scanner tells apart, one table lookup a byte.
// Names: ASCII letters, '_' and ':' first, then digits, '-' and '.' too
// (pugixml takes more, and bytes above 0x7f: such a name sends the text to
// it). A stop ends plain text: '<', or what the scanner does not take in
// text (a reference to expand, or a NUL, which ends pugixml's text).
constexpr unsigned char kNameStart = 1;
constexpr unsigned char kNameChar = 2;
constexpr unsigned char kSpace = 4;
constexpr unsigned char kStop = 8;

struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses() {
        for (int c = 0; c < 256; ++c) {
            const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
            const bool name = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
            of[c] = static_cast<unsigned char>((start ? kNameStart : 0) | (name ? kNameChar : 0) |
                                               (c == ' ' || c == '\t' || c == '\n' || c == '\r' ? kSpace : 0) |
                                               (c == '<' || c == '&' || c == 0 ? kStop : 0));
        }
    }
};
constexpr ByteClasses kClasses;

bool is(char c, unsigned char what) { return (kClasses.of[static_cast<unsigned char>(c)] & what) != 0; }
bool is_name_start(char c) { return is(c, kNameStart); }
bool is_name_char(char c) { return is(c, kNameChar); }
bool is_space(char c) { return is(c, kSpace); }

// The end of plain text from `at`: the next stop, or the end of the text.
// Eight bytes at a time while none of them is a stop (a word holds one of
// '<', '&', NUL exactly when one of its bytes xor that byte is zero).
std::size_t plain_text_end(std::string_view text, std::size_t at) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    const auto has_zero_byte = [](std::uint64_t word) { return ((word - kOnes) & ~word & kHighs) != 0; };
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        if (has_zero_byte(word ^ (kOnes * '<')) || has_zero_byte(word ^ (kOnes * '&')) ||
            has_zero_byte(word)) {
            break;
        }
    }
    while (at < text.size() && !is(text[at], kStop)) ++at;
    return at;
}

// Whether a name is another, byte by byte (names are short: no call).
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k] != b[k]) return false;
    }
    return true;
}

// Text the scanner takes as it is: no reference to expand and no NUL.
bool plain(std::string_view text) {
    for (const char c : text) {
        if (c == '&' || c == '\0') return false;
    }
    return true;
}

// The scanner: the messages of a text of the common form, appended to
// `reading`; false when pugixml must read it (what was appended is then
// taken back by the caller). Elements nest to any depth (a stack, no
// recursion). A leaf is an element with no element inside; its value is
// its text as written, which the record's rule trims of the blanks XML
// allows around it.
bool read_plain_xml(std::string_view text, SourceReading& reading) {
    constexpr std::size_t npos = std::string_view::npos;
    const std::size_t size = text.size();
    std::size_t at = 0;
    const auto skip_blanks = [&] {
        while (at < size && is_space(text[at])) ++at;
    };
    if (text.substr(0, 3) == "\xef\xbb\xbf") at = 3;
    // The declaration, skipped as pugixml skips it when not asked to keep it.
    if (text.substr(at, 5) == "<?xml" && at + 5 < size && is_space(text[at + 5])) {
        const std::size_t end = text.find("?>", at + 5);
        if (end == npos || !plain(text.substr(at, end - at)) ||
            text.substr(at + 1, end - at - 1).find('<') != npos) {
            return false;
        }
        at = end + 2;
    }
    skip_blanks();

    struct Open {
        std::string_view name;
        std::size_t content = 0;  // where its content begins
        bool parent = false;      // an element inside it
    };
    std::vector<Open> open;
    std::size_t message = npos;  // the depth of the message being read
    std::size_t record = 0;
    std::size_t message_line = 0;
    std::size_t line = 1;  // of text[counted]
    std::size_t counted = 0;
    std::vector<OmmKeyValue> fields;
    std::size_t used = 0;
    bool root_read = false;

    // The element on top ends; its content ends at `content_end`.
    const auto close = [&](std::size_t content_end) {
        const Open top = open.back();
        open.pop_back();
        if (message == npos) {
            root_read = open.empty();
            return true;
        }
        if (open.size() > message && !top.parent) {
            std::string_view value = text.substr(top.content, content_end - top.content);
            while (!value.empty() && is_space(value.front())) value.remove_prefix(1);
            while (!value.empty() && is_space(value.back())) value.remove_suffix(1);
            // pugixml makes "\r\n" and "\r" a "\n" in text.
            if (value.find('\r') != npos) return false;
            if (used == fields.size()) fields.emplace_back();
            OmmKeyValue& field = fields[used++];
            // The messages of a catalogue mostly name the same keys in the
            // same order: a key seen at this place is not copied or looked
            // up again.
            const std::string_view key = local_name(top.name);
            if (field.keyword == -2 || !same_name(field.key, key)) {
                field.key.assign(key);
                field.keyword = omm_keyword_index(key);
            }
            field.value.assign(value);
        } else if (open.size() == message) {
            fields.resize(used);
            add_message(record, message_line, fields, reading);
            message = npos;
            // Room for the sets at once, from the first message's length
            // (the messages of a catalogue are much alike): growing the
            // list a set at a time costs fresh memory again and again.
            if (record == 1) {
                constexpr std::size_t kShortestMessage = 128;
                reading.sets.reserve(reading.sets.size() +
                                     size / std::max(content_end, kShortestMessage) + 1);
            }
        }
        root_read = open.empty();
        return true;
    };

    for (;;) {
        if (open.empty()) {
            if (root_read) {
                skip_blanks();
                return at == size && record > 0;
            }
            if (at >= size || text[at] != '<') return false;
        } else {
            at = plain_text_end(text, at);
            if (at >= size || text[at] != '<') return false;
        }
        // text[at] is '<'.
        if (++at >= size) return false;
        if (text[at] == '/') {
            if (open.empty()) return false;  // an end tag before the root
            const std::size_t name_start = ++at;
            while (at < size && is_name_char(text[at])) ++at;
            if (!same_name(text.substr(name_start, at - name_start), open.back().name)) return false;
            skip_blanks();
            if (at >= size || text[at] != '>') return false;
            ++at;
            if (!close(name_start - 2)) return false;
            continue;
        }
        if (!is_name_start(text[at])) return false;  // a comment, a CDATA section, ...
        const std::size_t name_start = at;
        while (at < size && is_name_char(text[at])) ++at;
        const std::string_view name = text.substr(name_start, at - name_start);
        // The attributes, checked and passed over.
        bool empty = false;
        for (;;) {
            const std::size_t before = at;
            skip_blanks();
            if (at >= size) return false;
            if (text[at] == '>') {
                ++at;
                break;
            }
            if (text[at] == '/') {
                if (at + 1 >= size || text[at + 1] != '>') return false;
                at += 2;
                empty = true;
                break;
            }
            if (at == before || !is_name_start(text[at])) return false;
            while (at < size && is_name_char(text[at])) ++at;
            skip_blanks();
            if (at >= size || text[at] != '=') return false;
            ++at;
            skip_blanks();
            if (at >= size || (text[at] != '"' && text[at] != '\'')) return false;
            const std::size_t end = text.find(text[at], at + 1);
            if (end == npos) return false;
            const std::string_view value = text.substr(at + 1, end - at - 1);
            if (!plain(value) || value.find('<') != npos) return false;
            at = end + 1;
        }
        if (!open.empty()) open.back().parent = true;
        if (message == npos && local_name(name) == "omm") {
            message = open.size();
            ++record;
            // The line of its name, counted on from the last message's.
            for (const char* c = text.data() + counted, *end = text.data() + name_start;
                 (c = static_cast<const char*>(std::memchr(c, '\n', static_cast<std::size_t>(end - c)))) != nullptr;
                 ++c) {
                ++line;
            }
            counted = name_start;
            message_line = line;
            used = 0;
        }
        open.push_back({name, at, false});
        if (empty && !close(at)) return false;
    }
}

// The whole text with pugixml: every form, and the findings of a fault.
void read_xml_tree(std::string_view text, SourceReading& reading) {
    pugi::xml_document document;
    // The default parse less the document type (skipped, never expanded).
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    const LineIndex lines(text);

    std::vector<pugi::xml_node> messages;
    find_messages(document, messages);
    // A fault in the text stops the parse: the message it falls in (begun
    // and not closed before it) is broken, and is refused whole, never
    // read from what came before the fault.
    const std::size_t fault = result ? text.size() : static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
    const std::size_t last_start =
        messages.empty() ? 0 : static_cast<std::size_t>(std::max<std::ptrdiff_t>(messages.back().offset_debug(), 0));
    // (A node's offset is that of its name, after the '<'.)
    const MessageTags since_last = message_tags(text, last_start == 0 ? 0 : last_start - 1, fault);
    const bool broken_last = !result && !messages.empty() && since_last.starts > since_last.ends;
    std::string broken_label;
    std::size_t record = 0;
    std::vector<OmmKeyValue> fields;
    for (const pugi::xml_node& message : messages) {
        ++record;
        fields.clear();
        collect_fields(message, fields);
        if (broken_last && record == messages.size()) {
            broken_label = record_label(record, fields);
            break;
        }
        add_message(record, lines.line_of(message.offset_debug()), fields, reading);
    }
    if (!result) {
        // The messages closed before the fault were read above.
        // The messages begun after the broken one (or after the fault when
        // it falls between messages) are not read.
        const std::size_t after =
            message_tags(text, broken_label.empty() ? fault : last_start + 1, text.size()).starts;
        std::string what = std::string("the XML text is malformed or cut short (") +
                           result.description() + ")";
        if (!broken_label.empty()) what += "; " + broken_label + ", where it is, is not read";
        what += after == 0 ? std::string("; no record after it")
                           : "; " + std::to_string(after) + (after == 1 ? " record" : " records") +
                                 " after it not read";
        reading.findings.push_back({lines.line_of(result.offset), what,
                                    broken_label.empty() ? 0 : messages.size()});
    } else if (messages.empty()) {
        reading.findings.push_back({0, "the XML text holds no <omm> message"});
    }
}

}  // namespace

void read_omm_xml(std::string_view text, SourceReading& reading) {
    const std::size_t sets = reading.sets.size();
    const std::size_t findings = reading.findings.size();
    if (!read_plain_xml(text, reading)) {
        reading.sets.resize(sets);
        reading.findings.resize(findings);
        read_xml_tree(text, reading);
    }
}

void read_omm_xml_tree(std::string_view text, SourceReading& reading) { read_xml_tree(text, reading); }

}  // namespace sgp4ecef::element_sources
