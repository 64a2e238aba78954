// The format of a text, and the table of readers.

#include "element_sources/element_source.h"

#include <cstring>

#include "element_sources/omm_record.h"

namespace sgp4ecef::element_sources {

namespace {

struct FormatEntry {
    InputFormat format;
    const char* name;
    void (*read)(std::string_view, SourceReading&);
};

constexpr FormatEntry kFormats[] = {
    {InputFormat::two_line, "tle", read_two_line_text},
    {InputFormat::csv, "csv", read_omm_csv},
    {InputFormat::json, "json", read_omm_json},
    {InputFormat::xml, "xml", read_omm_xml},
    {InputFormat::kvn, "kvn", read_omm_kvn},
};

constexpr std::string_view kUtf8Mark = "\xef\xbb\xbf";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view first_line(std::string_view text) {
    const std::size_t end = text.find('\n');
    return end == std::string_view::npos ? text : text.substr(0, end);
}

// "KEYWORD =" with a keyword of capitals, digits and underscores.
bool looks_like_kvn_line(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && ((line[i] >= 'A' && line[i] <= 'Z') || (line[i] >= '0' && line[i] <= '9') ||
                               line[i] == '_')) {
        ++i;
    }
    if (i == 0) return false;
    const std::string_view key = line.substr(0, i);
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return i < line.size() && line[i] == '=' && (is_omm_keyword(key) || key == "COMMENT");
}

// A line of the text that starts like an element line ("1 " or "2 ").
bool has_element_like_line(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
        if (line.size() >= 2 && (line[0] == '1' || line[0] == '2') && line[1] == ' ') return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

bool input_format_from_name(std::string_view name, InputFormat& format) {
    if (name == "auto") {
        format = InputFormat::automatic;
        return true;
    }
    for (const FormatEntry& entry : kFormats) {
        if (name == entry.name) {
            format = entry.format;
            return true;
        }
    }
    return false;
}

std::vector<std::string_view> input_format_names() {
    std::vector<std::string_view> names;
    for (const FormatEntry& entry : kFormats) names.push_back(entry.name);
    return names;
}

const char* input_format_name(InputFormat format) {
    for (const FormatEntry& entry : kFormats) {
        if (entry.format == format) return entry.name;
    }
    return "auto";
}

InputFormat detect_input_format(std::string_view text) {
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) text.remove_prefix(kUtf8Mark.size());
    std::size_t first = 0;
    while (first < text.size() && is_blank(text[first])) ++first;
    if (first == text.size()) return InputFormat::two_line;
    const char c = text[first];
    if (c == '[' || c == '{') return InputFormat::json;
    if (c == '<') return InputFormat::xml;
    const std::string_view line = first_line(text.substr(first));
    const bool comment = line.substr(0, 8) == "COMMENT " || line.substr(0, 8) == "COMMENT\t";
    if (line.find("CCSDS_OMM_VERS") != std::string_view::npos || comment ||
        looks_like_kvn_line(line)) {
        return InputFormat::kvn;
    }
    if (line.find("NORAD_CAT_ID") != std::string_view::npos && line.find(',') != std::string_view::npos) {
        return InputFormat::csv;
    }
    return InputFormat::two_line;
}

SourceReading read_element_source(std::string_view text, InputFormat format) {
    SourceReading reading;
    // Text in UTF-16 or UTF-32 is none of the formats; say so once.
    if (text.size() >= 2 && ((text[0] == '\xff' && text[1] == '\xfe') ||
                             (text[0] == '\xfe' && text[1] == '\xff'))) {
        reading.findings.push_back(
            {0, "the text is UTF-16 or UTF-32 (it starts with a byte order mark of those); "
                "element sets are read as ASCII or UTF-8"});
        return reading;
    }
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        // The mark is kept out of the readers, but as a blank, so that the
        // line numbers and byte positions stay those of the file.
        std::string copy(text);
        copy.replace(0, kUtf8Mark.size(), "   ");
        return read_element_source(copy, format);
    }
    reading.format = format == InputFormat::automatic ? detect_input_format(text) : format;
    for (const FormatEntry& entry : kFormats) {
        if (entry.format == reading.format) entry.read(text, reading);
    }
    // A text that never looked like element sets (a wrong file): one finding,
    // not one for every line.
    if (reading.format == InputFormat::two_line && reading.sets.empty() &&
        reading.findings.size() > 1 && !has_element_like_line(text)) {
        std::size_t lines = 0;
        for (const char ch : text) lines += ch == '\n' ? 1 : 0;
        if (!text.empty() && text.back() != '\n') ++lines;
        reading.findings.clear();
        reading.findings.push_back(
            {0, "no element sets: none of the " + std::to_string(lines) +
                    " lines is an element line, and the text is no OMM CSV, JSON, XML or KVN "
                    "(the formats read)"});
    }
    return reading;
}

}  // namespace sgp4ecef::element_sources
