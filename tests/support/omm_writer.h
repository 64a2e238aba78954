#pragma once
// Test support: an orbit mean-elements message with the values of a two-line
// set, written the way catalogue publishers write them (decimal numbers
// without the implied points and exponents, ISO epochs to the microsecond),
// and that message in each of the four file formats.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sgp4ecef::testing {

using OmmFields = std::vector<std::pair<std::string, std::string>>;

inline std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The decimal text of a two-line "mantissa and exponent" field (" 12345-6"
// is 0.12345e-6): spelled as plain decimals ("0.00000012345") or in
// scientific notation ("1.2345E-7"), by `style`.
inline std::string exponent_field_as_decimal(const std::string& field, int style) {
    const std::string f = trimmed(field);
    const bool negative = f[0] == '-';
    const std::string body = (f[0] == '-' || f[0] == '+') ? f.substr(1) : f;
    // body: five digits, then a signed exponent digit
    const std::string digits = body.substr(0, body.size() - 2);
    const int exponent = std::stoi(body.substr(body.size() - 2));
    if (digits.find_first_not_of('0') == std::string::npos) return style == 0 ? "0" : "0.0";
    std::string out = negative ? "-" : "";
    if (style == 0) {
        // 0.d1..d5 x 10^e as plain decimals
        if (exponent <= 0) {
            out += "0." + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
        } else {
            out += digits.substr(0, static_cast<std::size_t>(exponent)) + "." +
                   digits.substr(static_cast<std::size_t>(exponent));
        }
    } else {
        // d1.d2..d5E(e-1)
        out += digits.substr(0, 1) + "." + digits.substr(1) + "E" + std::to_string(exponent - 1);
    }
    return out;
}

// A two-line field's number as a publisher writes it: leading '.' as "0."
// in one style, as it stands in the other.
inline std::string decimal_field(const std::string& field, int style) {
    std::string f = trimmed(field);
    if (style == 0) {
        const bool negative = f[0] == '-';
        std::string body = negative ? f.substr(1) : f;
        if (body[0] == '.') body = "0" + body;
        f = (negative ? "-" : "") + body;
    }
    return f;
}

// The message fields of a two-line set. The epoch's eight decimals of a day
// are a whole number of 864 us steps, written to the microsecond.
inline OmmFields omm_fields_from_lines(const std::string& line1, const std::string& line2,
                                       const std::string& name, int style) {
    const int two_digit_year = std::stoi(line1.substr(18, 2));
    const int year = two_digit_year < 57 ? 2000 + two_digit_year : 1900 + two_digit_year;
    const int day = std::stoi(line1.substr(20, 3));
    const std::int64_t microseconds = std::stoll(line1.substr(24, 8)) * 864;
    static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int month = 0;
    int month_day = day;
    while (month_day > kMonthDays[month] + (month == 1 && leap ? 1 : 0)) {
        month_day -= kMonthDays[month] + (month == 1 && leap ? 1 : 0);
        ++month;
    }
    const std::int64_t seconds = microseconds / 1000000;
    char epoch[64];
    std::snprintf(epoch, sizeof epoch, "%04d-%02d-%02dT%02d:%02d:%02d.%06d%s", year, month + 1,
                  month_day, static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60), static_cast<int>(microseconds % 1000000),
                  style == 0 ? "" : "Z");

    // The catalogue number: digits, or Alpha-5 decoded.
    const std::string catalog = line1.substr(2, 5);
    std::int64_t number = 0;
    if (catalog[0] >= 'A' && catalog[0] <= 'Z') {
        static constexpr char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
        number = (10 + static_cast<std::int64_t>(std::string(kLetters).find(catalog[0]))) * 10000 +
                 std::stoll(catalog.substr(1));
    } else {
        number = std::stoll(catalog);
    }
    const std::string designator = trimmed(line1.substr(9, 8));
    const std::string launch_year =
        (std::stoi(designator.substr(0, 2)) < 57 ? "20" : "19") + designator.substr(0, 2);

    std::string eccentricity = "." + line2.substr(26, 7);
    if (style == 0) eccentricity = "0" + eccentricity;
    return {
        {"OBJECT_NAME", name},
        {"OBJECT_ID", launch_year + "-" + designator.substr(2)},
        {"EPOCH", epoch},
        {"MEAN_MOTION", decimal_field(line2.substr(52, 11), style)},
        {"ECCENTRICITY", eccentricity},
        {"INCLINATION", decimal_field(line2.substr(8, 8), style)},
        {"RA_OF_ASC_NODE", decimal_field(line2.substr(17, 8), style)},
        {"ARG_OF_PERICENTER", decimal_field(line2.substr(34, 8), style)},
        {"MEAN_ANOMALY", decimal_field(line2.substr(43, 8), style)},
        {"EPHEMERIS_TYPE", "0"},
        {"CLASSIFICATION_TYPE", line1.substr(7, 1)},
        {"NORAD_CAT_ID", std::to_string(number)},
        {"ELEMENT_SET_NO", trimmed(line1.substr(64, 4))},
        {"REV_AT_EPOCH", trimmed(line2.substr(63, 5))},
        {"BSTAR", exponent_field_as_decimal(line1.substr(53, 8), style)},
        {"MEAN_MOTION_DOT", decimal_field(line1.substr(33, 10), style)},
        {"MEAN_MOTION_DDOT", exponent_field_as_decimal(line1.substr(44, 8), style)},
    };
}

inline bool is_text_field(const std::string& key) {
    return key == "OBJECT_NAME" || key == "OBJECT_ID" || key == "EPOCH" ||
           key == "CLASSIFICATION_TYPE";
}

// CSV: the header in the order given, fields quoted when they hold a comma
// or a quote, CR LF line ends.
inline std::string as_csv(const std::vector<OmmFields>& messages) {
    std::string out;
    const auto quote = [](const std::string& text) {
        if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
        std::string q = "\"";
        for (const char c : text) {
            if (c == '"') q += '"';
            q += c;
        }
        return q + "\"";
    };
    for (std::size_t k = 0; k < messages.front().size(); ++k) {
        out += (k ? "," : "") + messages.front()[k].first;
    }
    out += "\r\n";
    for (const OmmFields& m : messages) {
        for (std::size_t k = 0; k < m.size(); ++k) out += (k ? "," : "") + quote(m[k].second);
        out += "\r\n";
    }
    return out;
}

// JSON: numbers as JSON numbers (numbers_as_strings false) or as strings, as
// the two big publishers do; header keys beside them.
inline std::string as_json(const std::vector<OmmFields>& messages, bool numbers_as_strings) {
    std::string out = "[\n";
    for (std::size_t i = 0; i < messages.size(); ++i) {
        out += i ? ",\n {" : " {";
        out += "\"CCSDS_OMM_VERS\": \"2.0\", \"CENTER_NAME\": \"EARTH\", \"REF_FRAME\": \"TEME\", "
               "\"TIME_SYSTEM\": \"UTC\", \"MEAN_ELEMENT_THEORY\": \"SGP4\", \"DECAY_DATE\": null";
        for (const auto& [key, value] : messages[i]) {
            const bool text = is_text_field(key) || numbers_as_strings;
            std::string escaped;
            for (const char c : value) {
                if (c == '"' || c == '\\') escaped += '\\';
                escaped += c;
            }
            // A JSON number has a digit before its point.
            std::string number = value;
            if (number[0] == '.') number = "0" + number;
            if (number.rfind("-.", 0) == 0) number = "-0" + number.substr(1);
            out += ", \"" + key + "\": " + (text ? "\"" + escaped + "\"" : number);
        }
        out += "}";
    }
    return out + "\n]\n";
}

// JSON Lines: the records of as_json, one a line, each ended by `line_end`.
inline std::string as_json_lines(const std::vector<OmmFields>& messages, bool numbers_as_strings,
                                 const std::string& line_end = "\n") {
    std::string out;
    for (const OmmFields& m : messages) {
        const std::string one = as_json({m}, numbers_as_strings);  // "[\n {...}\n]\n"
        out += one.substr(3, one.size() - 6) + line_end;
    }
    return out;
}

inline std::string xml_escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// CCSDS NDM/XML: an <ndm> of <omm> messages.
inline std::string as_xml(const std::vector<OmmFields>& messages) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ndm>\n";
    for (const OmmFields& m : messages) {
        const auto value = [&m](const char* key) {
            for (const auto& [k, v] : m) {
                if (k == key) return xml_escaped(v);
            }
            return std::string();
        };
        const auto element = [&](const char* key) {
            return std::string("        <") + key + ">" + value(key) + "</" + key + ">\n";
        };
        out += "  <omm id=\"CCSDS_OMM_VERS\" version=\"2.0\">\n"
               "    <header><CREATION_DATE>2026-05-13T12:00:00</CREATION_DATE>"
               "<ORIGINATOR>TEST</ORIGINATOR></header>\n"
               "    <body><segment>\n      <metadata>\n" +
               element("OBJECT_NAME") + element("OBJECT_ID") +
               "        <CENTER_NAME>EARTH</CENTER_NAME><REF_FRAME>TEME</REF_FRAME>\n"
               "        <TIME_SYSTEM>UTC</TIME_SYSTEM><MEAN_ELEMENT_THEORY>SGP4</MEAN_ELEMENT_THEORY>\n"
               "      </metadata>\n      <data>\n        <meanElements>\n" +
               element("EPOCH") + element("MEAN_MOTION") + element("ECCENTRICITY") +
               element("INCLINATION") + element("RA_OF_ASC_NODE") + element("ARG_OF_PERICENTER") +
               element("MEAN_ANOMALY") + "        </meanElements>\n        <tleParameters>\n" +
               element("EPHEMERIS_TYPE") + element("CLASSIFICATION_TYPE") +
               element("NORAD_CAT_ID") + element("ELEMENT_SET_NO") + element("REV_AT_EPOCH") +
               element("BSTAR") + element("MEAN_MOTION_DOT") + element("MEAN_MOTION_DDOT") +
               "        </tleParameters>\n      </data>\n    </segment></body>\n  </omm>\n";
    }
    return out + "</ndm>\n";
}

// KVN: one message after another, each opened by CCSDS_OMM_VERS.
inline std::string as_kvn(const std::vector<OmmFields>& messages) {
    std::string out;
    for (const OmmFields& m : messages) {
        out += "CCSDS_OMM_VERS = 2.0\nCOMMENT written by the tests\nCREATION_DATE = "
               "2026-05-13T12:00:00\nORIGINATOR = TEST\n\nCENTER_NAME = EARTH\nREF_FRAME = TEME\n"
               "TIME_SYSTEM = UTC\nMEAN_ELEMENT_THEORY = SGP4\n";
        for (const auto& [key, value] : m) out += key + " = " + value + "\n";
        out += "\n";
    }
    return out;
}

}  // namespace sgp4ecef::testing
