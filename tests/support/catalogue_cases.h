#pragma once
// The case table of the catalogue rules (tests/data/catalogue_cases.tsv, its
// head says the format), read for the C++ tests of every face: the layer and
// the exported functions (element_sources/tests), the batch program
// (batch/tests). The Python tests read the same file.

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace sgp4ecef::testing {

// "a | b" into {"a", "b"}; "" into none.
inline std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end - at));
        if (end == std::string::npos) return parts;
        at = end + separator.size();
    }
}

inline std::string unescaped(const std::string& text, const std::map<std::string, std::string>& sets) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            out.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c);
        } else if (text[i] == '{') {
            const std::size_t end = text.find('}', i);
            out += sets.at(text.substr(i + 1, end - i - 1));
            i = end;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

struct CaseTable {
    std::vector<std::vector<std::string>> identity, selection, designator;
    std::map<std::string, std::string> sets;
};

inline CaseTable read_cases() {
    std::ifstream in(SGP4ECEF_SOURCE_DIR "/tests/data/catalogue_cases.tsv");
    CaseTable table;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = split(line, "\t");
        const std::string kind = fields.front();
        fields.erase(fields.begin());
        if (kind == "set") table.sets[fields[0]] = fields[1];
        if (kind == "identity") table.identity.push_back(fields);
        if (kind == "selection") table.selection.push_back(fields);
        if (kind == "designator") table.designator.push_back(fields);
    }
    return table;
}

}  // namespace sgp4ecef::testing
