// OMM in CCSDS NDM/XML: one <omm>, or an <ndm> holding several, each with
// header, body/segment/metadata and body/segment/data (meanElements,
// tleParameters). Parsed with pugixml, which expands no entity declared in
// a document type (only the five of XML and character references), so an
// entity bomb stays a few bytes of text.

#include <algorithm>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "element_sources/element_source.h"
#include "element_sources/omm_record.h"

namespace sgp4ecef::element_sources {

namespace {

// The name without a namespace prefix ("ndm:omm" -> "omm").
std::string_view local_name(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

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

}  // namespace

void read_omm_xml(std::string_view text, SourceReading& reading) {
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
        const std::size_t line = lines.line_of(message.offset_debug());
        const std::string label = record_label(record, fields);
        if (broken_last && record == messages.size()) {
            broken_label = label;
            break;
        }
        OmmOutcome outcome = read_omm_fields(fields);
        if (!outcome.problem.empty()) {
            reading.findings.push_back({line, label + ": " + outcome.problem, record});
            continue;
        }
        SourcedElements set;
        set.elements = outcome.elements;
        set.name = std::move(outcome.name);
        set.object_id = std::move(outcome.object_id);
        set.line = line;
        set.record = record;
        reading.sets.push_back(std::move(set));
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

}  // namespace sgp4ecef::element_sources
