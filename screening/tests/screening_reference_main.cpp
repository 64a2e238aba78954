// screening_reference FROM TO THRESHOLD_M THREADS < catalogue
//
// The brute-force reference's events of a catalogue (any element format) as
// CSV on standard output: catalogue numbers, TCA (Unix s with nine
// decimals), miss distance (m), window-edge flags. For
// scripts/screening-no-miss; slow by design.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

#include "element_sources/element_source.h"
#include "screening/tests/brute_force_reference.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: screening_reference FROM TO THRESHOLD_M THREADS < catalogue\n");
        return 2;
    }
    const std::int64_t from = std::strtoll(argv[1], nullptr, 10);
    const std::int64_t to = std::strtoll(argv[2], nullptr, 10);
    const double threshold_m = std::strtod(argv[3], nullptr);
    const unsigned threads = static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10));
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const auto reading = sgp4ecef::element_sources::read_element_source(
        text, sgp4ecef::element_sources::InputFormat::automatic);
    std::vector<sgp4ecef::MeanElements> sets;
    for (const auto& set : reading.sets) sets.push_back(set.elements);
    const auto events =
        sgp4ecef::screening::reference::brute_force_events(sets, from, to, threshold_m, threads);
    std::printf("catalog_number_1,catalog_number_2,tca_unix_s,miss_distance_m,at_window_start,at_window_end\n");
    for (const auto& e : events) {
        std::printf("%" PRId64 ",%" PRId64 ",%" PRId64 ".%09" PRId64 ",%.6f,%d,%d\n",
                    sets[e.first].catalog_number, sets[e.second].catalog_number, e.seconds,
                    static_cast<std::int64_t>(e.fraction * 1e9), e.miss_distance_m,
                    e.at_window_start ? 1 : 0, e.at_window_end ? 1 : 0);
    }
    return 0;
}
