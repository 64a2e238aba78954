#pragma once
// The published worst-case lists of the maths layer's functions, read from
// the folder SGP4ECEF_MATHS_HARD_CASES (the build sets it to
// ../shared/maths-hard-cases beside the source tree; the environment
// variable of that name overrides it). Its README gives the format: one
// case a line, `x` or a pair `a,b` as C99 hexadecimal floats for pow(a, b)
// and atan2(a, b), `#` starting a comment, `snan` for a signalling NaN.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

inline std::string hard_case_folder() {
    const char* text = std::getenv("SGP4ECEF_MATHS_HARD_CASES");
    return text != nullptr ? text : SGP4ECEF_MATHS_HARD_CASES;
}

inline double parse_number(std::string text) {
    while (!text.empty() && text.front() == ' ') {
        text.erase(0, 1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    bool negative = false;
    std::string body = text;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.erase(0, 1);
    }
    if (body == "snan") {
        const std::uint64_t bits = 0x7ff4000000000000ULL | (negative ? 0x8000000000000000ULL : 0);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    EXPECT_TRUE(end != nullptr && *end == '\0') << "cannot read \"" << text << "\"";
    return v;
}

// The cases of one list file: one number or a pair a line.
inline std::vector<std::pair<double, double>> read_cases(const std::string& name, bool pairs) {
    const std::string path = hard_case_folder() + "/" + name;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << "cannot open " << path
                           << " (set SGP4ECEF_MATHS_HARD_CASES to the folder of the worst-case lists)";
    std::vector<std::pair<double, double>> cases;
    std::string line;
    while (std::getline(in, line)) {
        const auto hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        const auto comma = line.find(',');
        EXPECT_EQ(comma != std::string::npos, pairs) << name << ": " << line;
        if (pairs && comma != std::string::npos) {
            cases.emplace_back(parse_number(line.substr(0, comma)), parse_number(line.substr(comma + 1)));
        } else if (!pairs) {
            cases.emplace_back(parse_number(line), 0.0);
        }
    }
    return cases;
}

}  // namespace
