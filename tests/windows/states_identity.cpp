// States of many instants in the Windows build against the Linux build's
// one-at-a-time results (states_reference.py), bit for bit and status for
// status, by three ways in:
//
//   earth_fixed_states_at       the theory library, linked in (the vector
//                               evaluation itself, on whole seconds and on
//                               instants with a fraction)
//   sgp4ecef_states_at          sgp4ecef.dll, from this program's directory
//   sgp4ecef_elements_states_at sgp4ecef.dll, on the lines' mean elements
//
// The vector target is the one SGP4ECEF_VECTOR chooses (off, emu, sse4,
// avx2, avx512), in this program and in the DLL alike. When the processor
// lacks the target named, the exit status is 77 (a skipped test): the
// comparison would only repeat a lesser target's.
//
//   states_identity REFERENCE
//
// Exit status 0 when everything agrees; 1 with the first differences of
// each case and way on standard output.

#include <windows.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "earth_fixed/earth_fixed_states.h"
#include "exports/state_slot.h"
#include "maths/vector_target.h"
#include "propagation/propagator.h"
#include "sgp4ecef.h"

namespace {

using StatesAtFunction = std::int32_t(SGP4ECEF_CALL*)(const char*, const char*, const std::int64_t*,
                                                      std::int32_t, double*, std::int32_t*);
using ElementsFromLinesFunction = std::int32_t(SGP4ECEF_CALL*)(const char*, const char*,
                                                               sgp4ecef_mean_elements*,
                                                               sgp4ecef_check_finding*, std::int32_t);
using ElementsStatesFunction = std::int32_t(SGP4ECEF_CALL*)(const sgp4ecef_mean_elements*,
                                                            const std::int64_t*, const double*,
                                                            std::int32_t, double*, std::int32_t*);

// Results of one way in: a status and six doubles (their bits) per instant.
struct Results {
    std::vector<std::int32_t> statuses;
    std::vector<std::uint64_t> slots;  // six per instant
};

struct Case {
    std::string name, line1, line2;
    std::vector<std::int64_t> whole;
    Results whole_expected;
    std::vector<std::int64_t> seconds;
    std::vector<double> fractions;
    Results fractional_expected;
};

double from_bits(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::uint64_t to_bits(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The rest of a line after its keyword, or a failure.
bool field(std::istream& in, const char* keyword, std::string& rest) {
    std::string line;
    if (!std::getline(in, line)) return false;
    const std::size_t n = std::strlen(keyword);
    if (line.compare(0, n, keyword) != 0 || line.size() <= n || line[n] != ' ') {
        std::printf("reference: expected a line \"%s ...\", read \"%.60s\"\n", keyword, line.c_str());
        std::exit(2);
    }
    rest = line.substr(n + 1);
    return true;
}

Results parse_results(const std::string& text) {
    Results r;
    std::istringstream in(text);
    std::int32_t status;
    while (in >> status) {
        r.statuses.push_back(status);
        for (int k = 0; k < 6; ++k) {
            std::string hex;
            in >> hex;
            r.slots.push_back(std::strtoull(hex.c_str(), nullptr, 16));
        }
    }
    return r;
}

std::vector<Case> read_reference(const char* path) {
    std::ifstream in(path);
    if (!in) {
        std::printf("cannot read %s\n", path);
        std::exit(2);
    }
    std::vector<Case> cases;
    std::string text;
    while (field(in, "orbit", text)) {
        Case c;
        c.name = text;
        field(in, "lines", text);
        const std::size_t bar = text.find('|');
        c.line1 = text.substr(0, bar);
        c.line2 = text.substr(bar + 1);
        field(in, "whole", text);
        std::istringstream whole(text);
        for (std::int64_t t; whole >> t;) c.whole.push_back(t);
        field(in, "whole-states", text);
        c.whole_expected = parse_results(text);
        field(in, "fractional", text);
        std::istringstream fractional(text);
        for (std::string pair; fractional >> pair;) {
            const std::size_t colon = pair.find(':');
            c.seconds.push_back(std::strtoll(pair.substr(0, colon).c_str(), nullptr, 10));
            c.fractions.push_back(from_bits(std::strtoull(pair.substr(colon + 1).c_str(), nullptr, 16)));
        }
        field(in, "fractional-states", text);
        c.fractional_expected = parse_results(text);
        if (c.whole_expected.statuses.size() != c.whole.size() ||
            c.fractional_expected.statuses.size() != c.seconds.size()) {
            std::printf("reference: case %s is incomplete\n", c.name.c_str());
            std::exit(2);
        }
        cases.push_back(c);
    }
    return cases;
}

Results from_slots(const std::vector<double>& output, const std::vector<std::int32_t>& statuses) {
    Results r;
    r.statuses = statuses;
    for (const double v : output) r.slots.push_back(to_bits(v));
    return r;
}

// earth_fixed_states_at on a record read from the lines, in the slots and
// codes of the exported functions.
template <class Instants>
Results library_states(const Case& c, const Instants& instants) {
    char line1[sgp4ecef::kElementLineLength + 1] = {};
    char line2[sgp4ecef::kElementLineLength + 1] = {};
    std::strncpy(line1, c.line1.c_str(), sgp4ecef::kElementLineLength);
    std::strncpy(line2, c.line2.c_str(), sgp4ecef::kElementLineLength);
    sgp4ecef::SatelliteRecord record;
    sgp4ecef::read_elements(line1, line2, record);
    const std::size_t n = instants.size();
    std::vector<sgp4ecef::EarthFixedState> states(n);
    std::vector<sgp4ecef::EvaluationStatus> reasons(n);
    sgp4ecef::earth_fixed_states_at(record, instants.data(), n, states.data(), reasons.data());
    std::vector<double> output(6 * n);
    std::vector<std::int32_t> statuses(n);
    for (std::size_t i = 0; i < n; ++i) {
        sgp4ecef::write_slot_and_status(states[i], reasons[i], output.data(), statuses.data(), i);
    }
    return from_slots(output, statuses);
}

// Compares one way's results with the reference; reports the first few
// differences. NaN slots compare by being NaN (the exported functions'
// failed slots), everything else by its bits.
int compare(const Case& c, const char* way, const std::vector<std::int64_t>& seconds,
            const Results& got, const Results& expected) {
    int differences = 0;
    for (std::size_t i = 0; i < expected.statuses.size(); ++i) {
        bool same = got.statuses[i] == expected.statuses[i];
        for (int k = 0; k < 6 && same; ++k) {
            const std::uint64_t a = got.slots[6 * i + k];
            const std::uint64_t b = expected.slots[6 * i + k];
            same = a == b || (from_bits(a) != from_bits(a) && from_bits(b) != from_bits(b));
        }
        if (!same && ++differences <= 3) {
            std::printf("%s, %s, instant %zu (%" PRId64 " s): status %d, expected %d; x %016" PRIx64
                        ", expected %016" PRIx64 "\n",
                        c.name.c_str(), way, i, seconds[i], got.statuses[i], expected.statuses[i],
                        got.slots[6 * i], expected.slots[6 * i]);
        }
    }
    if (differences > 3) std::printf("%s, %s: %d instants differ\n", c.name.c_str(), way, differences);
    return differences;
}

HMODULE load_dll() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    while (n > 0 && path[n - 1] != '\\' && path[n - 1] != '/') --n;
    path[n] = 0;
    std::strncat(path, "sgp4ecef.dll", sizeof path - n - 1);
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr) {
        std::printf("cannot load %s (error %lu)\n", path, static_cast<unsigned long>(GetLastError()));
        std::exit(2);
    }
    return module;
}

template <class F>
F resolve(HMODULE module, const char* name) {
    FARPROC p = GetProcAddress(module, name);
    if (p == nullptr) {
        std::printf("sgp4ecef.dll has no %s\n", name);
        std::exit(2);
    }
    return reinterpret_cast<F>(reinterpret_cast<void*>(p));
}

sgp4ecef::VectorTarget requested_target(const char* value) {
    using sgp4ecef::VectorTarget;
    if (std::strcmp(value, "emu") == 0) return VectorTarget::kEmulated;
    if (std::strcmp(value, "sse4") == 0) return VectorTarget::kSse4;
    if (std::strcmp(value, "avx2") == 0) return VectorTarget::kAvx2;
    if (std::strcmp(value, "avx512") == 0) return VectorTarget::kAvx512;
    return VectorTarget::kScalarLoop;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: states_identity REFERENCE\n");
        return 2;
    }
    const std::vector<Case> cases = read_reference(argv[1]);
    const char* setting = std::getenv("SGP4ECEF_VECTOR");
    const sgp4ecef::VectorTarget chosen = sgp4ecef::chosen_vector_target();
    std::printf("SGP4ECEF_VECTOR=%s: evaluating with %s\n", setting == nullptr ? "" : setting,
                sgp4ecef::vector_target_name(chosen));
    if (setting != nullptr && requested_target(setting) != chosen) {
        // Above the setting: the environment did not reach the program (or
        // the cap was not applied); below it, the processor or the build
        // lacks the target.
        if (static_cast<int>(chosen) > static_cast<int>(requested_target(setting))) {
            std::printf("the setting did not cap the choice\n");
            return 1;
        }
#ifdef SGP4ECEF_VECTOR
        std::printf("%s is not on this processor\n", setting);
        return 77;
#else
        std::printf("this build has no vector evaluation (SGP4ECEF_VECTOR)\n");
        return 1;
#endif
    }

    HMODULE dll = load_dll();
    const auto states_at = resolve<StatesAtFunction>(dll, "sgp4ecef_states_at");
    const auto elements_from_lines =
        resolve<ElementsFromLinesFunction>(dll, "sgp4ecef_elements_from_lines");
    const auto elements_states_at = resolve<ElementsStatesFunction>(dll, "sgp4ecef_elements_states_at");

    int differences = 0;
    std::size_t instants = 0;
    for (const Case& c : cases) {
        const std::int32_t n = static_cast<std::int32_t>(c.whole.size());
        const std::int32_t m = static_cast<std::int32_t>(c.seconds.size());
        instants += 2 * static_cast<std::size_t>(n) + 2 * static_cast<std::size_t>(m);

        differences += compare(c, "earth_fixed_states_at", c.whole, library_states(c, c.whole),
                               c.whole_expected);

        std::vector<sgp4ecef::Instant> fine(c.seconds.size());
        for (std::size_t i = 0; i < fine.size(); ++i) fine[i] = {c.seconds[i], c.fractions[i]};
        differences += compare(c, "earth_fixed_states_at with fractions", c.seconds,
                               library_states(c, fine), c.fractional_expected);

        std::vector<double> output(6 * static_cast<std::size_t>(n));
        std::vector<std::int32_t> statuses(static_cast<std::size_t>(n));
        states_at(c.line1.c_str(), c.line2.c_str(), c.whole.data(), n, output.data(), statuses.data());
        differences += compare(c, "sgp4ecef_states_at", c.whole, from_slots(output, statuses),
                               c.whole_expected);

        sgp4ecef_mean_elements elements;
        if (elements_from_lines(c.line1.c_str(), c.line2.c_str(), &elements, nullptr, 0) < 0) {
            std::printf("%s: sgp4ecef_elements_from_lines refuses the lines\n", c.name.c_str());
            return 1;
        }
        output.assign(6 * static_cast<std::size_t>(m), 0.0);
        statuses.assign(static_cast<std::size_t>(m), 0);
        elements_states_at(&elements, c.seconds.data(), c.fractions.data(), m, output.data(),
                           statuses.data());
        differences += compare(c, "sgp4ecef_elements_states_at", c.seconds,
                               from_slots(output, statuses), c.fractional_expected);
    }
    std::printf("%zu orbits, %zu evaluations: %s\n", cases.size(), instants,
                differences == 0 ? "the Linux bits" : "DIFFERENCES");
    return differences == 0 ? 0 : 1;
}
