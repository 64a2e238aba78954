#pragma once
// JSON strings, shared by the JSON formats (JSON Lines, GeoJSON, CZML).

#include <string>
#include <string_view>

namespace sgp4ecef::batch {

// Appends text as a JSON string: quotes, backslashes and control characters
// escaped; the text is UTF-8 already (the catalogue reader sees to that).
inline void append_json_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20) {
            out.append("\\u00");
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15u]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

}  // namespace sgp4ecef::batch
