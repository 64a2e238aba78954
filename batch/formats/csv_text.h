#pragma once
// CSV fields by RFC 4180, shared by the CSV rows and the CSV pass rows.

#include <string>
#include <string_view>

namespace sgp4ecef::batch {

// Appends a field, quoted when it holds a separator, a quote or a line break
// (quotes inside doubled).
inline void append_csv_field(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out.push_back('"');
    for (const char c : text) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
}

}  // namespace sgp4ecef::batch
