#pragma once
// The regression capture of tests/data/regression_capture (written by
// scripts/regression-capture): what this implementation printed and filled
// when the capture was made. The files describe their own format in their
// first lines; this header reads them.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace sgp4ecef::testing {

// Where the capture lies in the source tree.
inline std::string capture_path(const std::string& file) {
    return std::string(SGP4ECEF_SOURCE_DIR) + "/tests/data/regression_capture/" + file;
}

// What a failing comparison tells the reader.
inline constexpr const char* kCaptureHint =
    "\n  the capture holds what this implementation gave when it was made; if the change is "
    "meant to move these numbers, regenerate it with scripts/regression-capture and say why "
    "in the commit";

inline std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One element set of orbits.tle.
struct CapturedOrbit {
    std::string name;
    std::string line1;
    std::string line2;
};

inline std::vector<CapturedOrbit> captured_orbits() {
    std::istringstream in(file_bytes(capture_path("orbits.tle")));
    std::vector<CapturedOrbit> orbits;
    CapturedOrbit orbit;
    while (std::getline(in, orbit.name) && std::getline(in, orbit.line1) &&
           std::getline(in, orbit.line2)) {
        orbits.push_back(orbit);
    }
    return orbits;
}

// One instant of a call: status and the raw bits of the six doubles.
struct CapturedState {
    std::int64_t instant;
    std::int32_t status;
    std::uint64_t bits[6];
};

// One call of sgp4ecef_states_at: on which set, how its instants were made,
// and what it gave.
struct CapturedCall {
    std::string catalogue_number;
    bool period = false;  // the instants are start + i step, i = 0 .. count-1
    std::int64_t start = 0;
    std::int32_t step = 0;
    std::vector<CapturedState> states;

    std::vector<std::int64_t> instants() const {
        std::vector<std::int64_t> times;
        for (const CapturedState& s : states) times.push_back(s.instant);
        return times;
    }
};

inline std::vector<CapturedCall> captured_calls() {
    std::istringstream in(file_bytes(capture_path("states.txt")));
    std::vector<CapturedCall> calls;
    std::string line;
    std::size_t remaining = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        if (remaining == 0) {
            std::string keyword;
            std::string kind;
            CapturedCall call;
            words >> keyword >> call.catalogue_number >> kind;
            if (keyword != "call" || (kind != "period" && kind != "times")) {
                throw std::runtime_error("states.txt: expected a call, got: " + line);
            }
            call.period = kind == "period";
            if (call.period) words >> call.start >> call.step;
            words >> remaining;
            calls.push_back(call);
            continue;
        }
        CapturedState state{};
        words >> state.instant >> state.status;
        for (std::uint64_t& b : state.bits) words >> std::hex >> b;
        if (!words) {
            throw std::runtime_error("states.txt: bad row: " + line);
        }
        calls.back().states.push_back(state);
        --remaining;
    }
    return calls;
}

inline std::uint64_t bits_of(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double double_of(std::uint64_t bits) {
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// One run of a program: its arguments after the program name ("{catalogue}"
// standing for orbits.tle's path, in the streams too), exit status, streams.
struct CapturedRun {
    std::vector<std::string> words;
    int exit_status = 0;
    std::string out;
    std::string err;
};

// Replaces every occurrence of `from` in `text` by `to`.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

inline std::vector<CapturedRun> captured_runs(const std::string& file) {
    const std::string bytes = file_bytes(capture_path(file));
    std::vector<CapturedRun> runs;
    std::size_t at = 0;
    const auto next_line = [&]() {
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) throw std::runtime_error(file + ": truncated");
        std::string line = bytes.substr(at, end - at);
        at = end + 1;
        return line;
    };
    const auto field = [&](const char* key) {
        const std::string line = next_line();
        const std::string prefix = std::string(key) + " ";
        if (line.compare(0, prefix.size(), prefix) != 0) {
            throw std::runtime_error(file + ": expected " + key + ", got: " + line);
        }
        return line.substr(prefix.size());
    };
    const auto stream = [&](const char* key) {
        const std::size_t size = std::stoul(field(key));
        std::string text = bytes.substr(at, size);
        at += size;
        if (text.size() != size || next_line() != "") {
            throw std::runtime_error(file + ": bad length of " + key);
        }
        return text;
    };
    while (at < bytes.size()) {
        if (bytes[at] == '#') {
            next_line();
            continue;
        }
        CapturedRun run;
        const int words = std::stoi(field("run"));
        for (int i = 0; i < words; ++i) run.words.push_back(field("arg"));
        run.exit_status = std::stoi(field("exit"));
        run.out = stream("stdout");
        run.err = stream("stderr");
        runs.push_back(run);
    }
    return runs;
}

}  // namespace sgp4ecef::testing
