// Reading a catalogue of 30 000 objects as two-line sets and as orbit
// mean-elements messages in each format, from text in memory to mean
// elements. The targets, beside the two-line time: CSV at most 1.5 times,
// JSON 1.3, KVN 2, XML 3 (bench/ratios.py prints them).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "element_sources/element_source.h"
#include "tests/support/omm_writer.h"

namespace {

using sgp4ecef::element_sources::InputFormat;
using sgp4ecef::element_sources::read_element_source;

// Number of generated objects; read() also requires each parse to return exactly this many sets,
// so changing it changes both the catalogue and that check.
constexpr int kObjects = 30000;

// 30 000 low orbits with their own numbers, names, nodes and anomalies.
struct Catalogue {
    // A name line followed by the two element lines for each object, three lines per object.
    std::string two_line;
    std::string csv;
    std::string json;
    std::string json_strings;  // every number written as a string
    std::string xml;
    std::string kvn;
};

// Builds all six texts once, on first call, through a function-local static whose initialisation
// C++ runs only once even across threads; each benchmark calls this while evaluating read()'s
// argument, so the building never falls inside a timed loop.
const Catalogue& catalogue() {
    static const Catalogue made = [] {
        Catalogue c;
        std::vector<sgp4ecef::testing::OmmFields> messages;
        messages.reserve(kObjects);
        // For i = 1 the object number is 40001 and the two line2 fields printed from i are 0.1 and
        // 3.7; for i = 100 they are 10.0 and 10.0, since 3700 % 3600 = 100; the modulo keeps both
        // below 360.0.
        for (int i = 0; i < kObjects; ++i) {
            char line1[80];
            char line2[80];
            const int number = 40000 + i;
            // snprintf truncates at the buffer size instead of writing past it, and the same two
            // lines feed both the two-line text and the message fields.
            std::snprintf(line1, sizeof line1,
                          "1 %05dU 24001A   24075.%08d  .00010000  12345-6  18000-3 0  9992",
                          number, (i * 7919) % 100000000);
            std::snprintf(line2, sizeof line2,
                          "2 %05d  51.6400 %8.4f 0005000  90.0000 %8.4f 15.50000000123459", number,
                          (i % 3600) / 10.0, (i * 37 % 3600) / 10.0);
            const std::string name = "OBJECT " + std::to_string(number);
            c.two_line += name + "\n" + line1 + "\n" + line2 + "\n";
            messages.push_back(sgp4ecef::testing::omm_fields_from_lines(line1, line2, name, 0));
        }
        // Every message format is written from one vector of fields, so all texts hold the same
        // objects.
        c.csv = sgp4ecef::testing::as_csv(messages);
        c.json = sgp4ecef::testing::as_json(messages, false);
        c.json_strings = sgp4ecef::testing::as_json(messages, true);
        c.xml = sgp4ecef::testing::as_xml(messages);
        c.kvn = sgp4ecef::testing::as_kvn(messages);
        return c;
    }();
    return made;
}

// Times one full read of the text per iteration; a wrong count or any finding stops the benchmark
// with an error instead of timing a partial read. Items per second count objects; bytes per second
// count input text.
void read(benchmark::State& state, const std::string& text, InputFormat format) {
    for (auto _ : state) {
        const auto reading = read_element_source(text, format);
        if (reading.sets.size() != kObjects || !reading.findings.empty()) {
            state.SkipWithError("the catalogue did not read whole");
            break;
        }
        benchmark::DoNotOptimize(reading.sets.data());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_ReadCatalogueTwoLine(benchmark::State& state) {
    // Every case passes InputFormat::automatic, so recognising the format is part of the timed
    // cost.
    read(state, catalogue().two_line, InputFormat::automatic);
}
void BM_ReadCatalogueOmmCsv(benchmark::State& state) {
    read(state, catalogue().csv, InputFormat::automatic);
}
void BM_ReadCatalogueOmmJson(benchmark::State& state) {
    read(state, catalogue().json, InputFormat::automatic);
}
void BM_ReadCatalogueOmmJsonStrings(benchmark::State& state) {
    read(state, catalogue().json_strings, InputFormat::automatic);
}
void BM_ReadCatalogueOmmXml(benchmark::State& state) {
    read(state, catalogue().xml, InputFormat::automatic);
}
void BM_ReadCatalogueOmmKvn(benchmark::State& state) {
    read(state, catalogue().kvn, InputFormat::automatic);
}

}  // namespace

BENCHMARK(BM_ReadCatalogueTwoLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCatalogueOmmCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCatalogueOmmJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCatalogueOmmJsonStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCatalogueOmmXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCatalogueOmmKvn)->Unit(benchmark::kMillisecond);
