// The format of a text, and the table of readers.

#include "element_sources/element_source.h"

#include <cstring>
#include <vector>

#include "element_sources/omm_record.h"

namespace sgp4ecef::element_sources {

namespace {

void read_omm_json_or_lines(std::string_view text, SourceReading& reading);

struct FormatEntry {
    InputFormat format;
    const char* name;
    void (*read)(std::string_view, SourceReading&);
};

constexpr FormatEntry kFormats[] = {
    {InputFormat::two_line, "tle", read_two_line_text},
    {InputFormat::csv, "csv", read_omm_csv},
    {InputFormat::json, "json", read_omm_json_or_lines},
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

// A line without the blanks around it.
std::string_view stripped(std::string_view line) {
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
    return line;
}

// JSON Lines: a first line that is one whole object ('{' to '}') and more
// lines after it.
bool is_json_lines(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && is_blank(text[at])) ++at;
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return false;
    const std::string_view line = stripped(text.substr(at, end - at));
    return line.size() >= 2 && line.front() == '{' && line.back() == '}' &&
           !stripped(text.substr(end)).empty();
}

// "record 1" of a finding of one line read alone, as record `record` of
// the whole text.
std::string renumbered(const std::string& message, std::size_t record) {
    static constexpr std::string_view kFirst = "record 1";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = message.find(kFirst); at != std::string::npos; at = message.find(kFirst, from)) {
        const std::size_t after = at + kFirst.size();
        const bool whole = after == message.size() || message[after] < '0' || message[after] > '9';
        out.append(message, from, at - from);
        out += whole ? "record " + std::to_string(record) : std::string(kFirst);
        from = after;
    }
    out.append(message, from, std::string::npos);
    return out;
}

// OMM as JSON Lines (one object a line, as the batch program writes its
// rows): each line read as a JSON text of one record, numbered and placed
// in the whole text. Blank lines are no records.
void read_omm_json_lines(std::string_view text, SourceReading& reading) {
    std::size_t line_number = 0;
    std::size_t record = 0;
    SourceReading one;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = stripped(text.substr(at, end - at));
        at = end + 1;
        ++line_number;
        if (line.empty()) continue;
        ++record;
        one.sets.clear();
        one.findings.clear();
        read_omm_json(line, one);
        for (SourcedElements& set : one.sets) {
            set.line = line_number;
            set.record = record;
            reading.sets.push_back(std::move(set));
        }
        for (SourceFinding& finding : one.findings) {
            reading.findings.push_back(
                {line_number, renumbered(finding.message, record), record});
        }
    }
}

void read_omm_json_or_lines(std::string_view text, SourceReading& reading) {
    if (is_json_lines(text)) {
        read_omm_json_lines(text, reading);
    } else {
        read_omm_json(text, reading);
    }
}

// The words of a header line split at `separator`, each without blanks and
// quotes around it.
std::vector<std::string_view> header_words(std::string_view line, char separator) {
    std::vector<std::string_view> words;
    for (;;) {
        const std::size_t end = line.find(separator);
        std::string_view word = line.substr(0, end);
        while (!word.empty() && is_blank(word.front())) word.remove_prefix(1);
        while (!word.empty() && is_blank(word.back())) word.remove_suffix(1);
        if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
            word = word.substr(1, word.size() - 2);
        }
        words.push_back(word);
        if (end == std::string_view::npos) return words;
        line.remove_prefix(end + 1);
    }
}

// A header of OMM columns separated by `separator`: one of its words is
// NORAD_CAT_ID or CCSDS_OMM_VERS (first, last, anywhere, or the only word
// when the separator is a comma), and no word holds '=' (a KVN line).
bool is_header_separated_by(std::string_view line, char separator) {
    if (line.find('=') != std::string_view::npos) return false;
    const std::vector<std::string_view> words = header_words(line, separator);
    if (words.size() < 2 && separator != ',') return false;
    for (const std::string_view word : words) {
        if (word == "NORAD_CAT_ID" || word == "CCSDS_OMM_VERS") return true;
    }
    return false;
}

}  // namespace

char csv_header_separator(std::string_view line) {
    for (const char separator : {',', ';', '\t', '|'}) {
        if (is_header_separated_by(line, separator)) return separator;
    }
    return '\0';
}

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
    std::string_view line = first_line(text.substr(first));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A header of columns first: the public catalogues' full CSV starts
    // with CCSDS_OMM_VERS, the word that also starts a KVN message. A header
    // separated by ';' or a tab is CSV too, which its reader refuses by name.
    if (csv_header_separator(line) != '\0') return InputFormat::csv;
    const bool comment = line.substr(0, 8) == "COMMENT " || line.substr(0, 8) == "COMMENT\t";
    if (line.substr(0, 14) == "CCSDS_OMM_VERS" || comment || looks_like_kvn_line(line)) {
        return InputFormat::kvn;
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
