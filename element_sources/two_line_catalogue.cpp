#include "element_sources/two_line_catalogue.h"

#include <optional>
#include <streambuf>

namespace sgp4ecef::element_sources {

namespace {

// One line of the catalogue with its number; CR and trailing blanks taken off.
// The length is the line's as a user counts it (awk's length, an editor's
// column): every character but the line end.
struct Line {
    std::string text;
    std::size_t number = 0;
    std::size_t length = 0;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// Looks like an element line of the given number: that digit, then a blank.
bool starts_like(const std::string& text, char digit) {
    return text.size() >= 2 && text[0] == digit && text[1] == ' ';
}
bool starts_like_number_line(const std::string& text) {
    return starts_like(text, '1') || starts_like(text, '2');
}

// Pulls the non-blank lines of a catalogue, with one line of look-ahead.
class LineSource {
public:
    explicit LineSource(std::istream& in) : in_(in) {}

    const Line* peek() {
        if (!ahead_) {
            ahead_ = read();
        }
        return ahead_ ? &*ahead_ : nullptr;
    }
    std::optional<Line> next() {
        peek();
        std::optional<Line> line = std::move(ahead_);
        ahead_.reset();
        return line;
    }

private:
    std::optional<Line> read() {
        std::string raw;
        while (std::getline(in_, raw)) {
            ++number_;
            if (!raw.empty() && raw.back() == '\r') {
                raw.pop_back();  // the CR of a CR LF line end
            }
            const std::size_t length = raw.size();
            while (!raw.empty() && is_blank(raw.back())) {
                raw.pop_back();
            }
            if (!trim(raw).empty()) {
                return Line{std::move(raw), number_, length};
            }
        }
        return std::nullopt;
    }

    std::istream& in_;
    std::size_t number_ = 0;
    std::optional<Line> ahead_;
};

// The check of one element line's length; empty when it is 69 characters
// without its trailing blanks. The message counts as the user does, and says
// the count without the blanks when they made the difference.
std::string length_problem(const Line& line, int which, std::string_view label) {
    if (line.text.size() == kElementLineLength) {
        return {};
    }
    std::string counted = std::to_string(line.length) + " characters";
    if (line.length != line.text.size()) {
        counted += " (" + std::to_string(line.text.size()) + " without the trailing blanks)";
    }
    return "line " + std::to_string(which) + " of " + std::string(label) + " has " + counted +
           ", expected 69";
}

}  // namespace

// Valid UTF-8 kept, every other byte replaced by U+FFFD; control characters
// become blanks so that a name never breaks a line of output.
std::string clean_name(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out.push_back(byte < 0x20 || byte == 0x7f ? ' ' : static_cast<char>(byte));
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned code = 0;
        if (byte >= 0xc2 && byte <= 0xdf) {
            length = 2;
            code = byte & 0x1fu;
        } else if (byte >= 0xe0 && byte <= 0xef) {
            length = 3;
            code = byte & 0x0fu;
        } else if (byte >= 0xf0 && byte <= 0xf4) {
            length = 4;
            code = byte & 0x07u;
        }
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xc0u) == 0x80u;
            code = (code << 6) | (next & 0x3fu);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are invalid.
        if (valid && ((length == 3 && code < 0x800) || (code >= 0xd800 && code <= 0xdfff) ||
                      (length == 4 && (code < 0x10000 || code > 0x10ffff)))) {
            valid = false;
        }
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out.append("\xef\xbf\xbd");
            ++i;
        }
    }
    return out;
}

std::string catalogue_number(std::string_view line1) {
    if (line1.size() < 3) {
        return {};
    }
    return std::string(trim(line1.substr(2, 5)));
}

std::string quoted(std::string_view text) {
    constexpr std::size_t kLongest = 60;  // characters shown of a long text
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kLongest; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        out.push_back(byte < 0x20 || byte >= 0x7f ? '?' : text[i]);
    }
    out += text.size() > kLongest ? "...\"" : "\"";
    return out;
}

std::string set_label(std::string_view name, std::string_view line1) {
    if (!name.empty()) {
        return quoted(name);
    }
    std::string label = catalogue_number(line1);
    for (char& c : label) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            c = '?';
        }
    }
    return label.empty() ? "(no catalogue number)" : label;
}

Catalogue read_catalogue(std::istream& in) {
    Catalogue catalogue;
    LineSource source(in);
    const auto problem = [&catalogue](std::size_t line_number, std::string message,
                                      FindingCode code) {
        catalogue.problems.push_back({line_number, std::move(message), code});
    };

    while (std::optional<Line> first = source.next()) {
        std::optional<Line> name;
        Line line1;
        if (starts_like_number_line(first->text)) {
            const Line* after = source.peek();
            // A line that starts like an element line but is not one, with
            // an element line after it: a name that looks like a number line.
            if (first->text.size() != kElementLineLength && after != nullptr &&
                starts_like(after->text, '1')) {
                problem(first->number, "name line " + quoted(first->text) +
                                           " looks like an element line (it starts with \"" +
                                           first->text.substr(0, 2) + "\")",
                        FindingCode::name_line_like_element_line);
                // Its set follows; it is skipped with it when complete.
                source.next();
                if (const Line* l2 = source.peek(); l2 != nullptr && starts_like(l2->text, '2')) {
                    source.next();
                }
                continue;
            }
            if (starts_like(first->text, '2')) {
                problem(first->number, "line 2 of " + set_label({}, first->text) +
                                           " without line 1 before it",
                        FindingCode::line2_without_line1);
                continue;
            }
            line1 = std::move(*first);
        } else {
            name = std::move(first);
            const Line* after = source.peek();
            if (after == nullptr) {
                problem(name->number, "name line " + quoted(trim(name->text)) +
                                          " at the end of the input without its element lines",
                        FindingCode::name_line_at_end);
                break;
            }
            if (!starts_like(after->text, '1')) {
                problem(name->number, "name line " + quoted(trim(name->text)) +
                                          " is not followed by line 1",
                        FindingCode::name_line_without_line1);
                continue;  // the line after it starts the next set
            }
            line1 = *source.next();
        }

        std::string set_name;
        if (name) {
            std::string_view text = trim(name->text);
            if (text.size() >= 2 && text[0] == '0' && text[1] == ' ') {
                text = trim(text.substr(2));  // the "0 NAME" form of some catalogues
            }
            // Cleaned first: a control character at either end becomes a
            // blank, which the trim then takes off.
            set_name = std::string(trim(clean_name(text)));
        }
        const std::string label = set_label(set_name, line1.text);
        const std::size_t begins = name ? name->number : line1.number;

        const Line* after = source.peek();
        if (after == nullptr) {
            problem(line1.number, "line 1 of " + label +
                                      " at the end of the input without line 2 (truncated set)",
                    FindingCode::line1_at_end);
            break;
        }
        if (!starts_like(after->text, '2')) {
            problem(line1.number, "line 1 of " + label + " is not followed by line 2",
                    FindingCode::line1_without_line2);
            continue;
        }
        Line line2 = *source.next();

        std::string wrong = length_problem(line1, 1, label);
        if (!wrong.empty()) {
            problem(line1.number, wrong, FindingCode::line_length);
            continue;
        }
        wrong = length_problem(line2, 2, label);
        if (!wrong.empty()) {
            problem(line2.number, wrong, FindingCode::line_length);
            continue;
        }
        catalogue.entries.push_back({std::move(set_name), std::move(line1.text),
                                     std::move(line2.text), begins, line1.number, line2.number});
    }
    return catalogue;
}

namespace {

// A stream over text in memory, without a copy of it.
class TextBuffer : public std::streambuf {
public:
    explicit TextBuffer(std::string_view text) {
        char* first = const_cast<char*>(text.data());  // only read through the get area
        setg(first, first, first + text.size());
    }
};

}  // namespace

Catalogue read_catalogue_text(std::string_view text) {
    TextBuffer buffer(text);
    std::istream in(&buffer);
    return read_catalogue(in);
}

}  // namespace sgp4ecef::element_sources
