// Fuzz target: the evaluation path of sgp4ecef-batch, from catalogue text and
// instants to rows, in every output format with every column group.
//
// Input: the first line holds instants separated by blanks (each in any form
// --at takes; those that do not read are ignored, and a few fixed instants
// are added); the rest is a catalogue.
//
// Invariants: evaluation returns normally for every set that the reader keeps
// and whose epoch is usable (epochs that scan as NaN, infinity or 1e300 are
// among the seeds); each set gives exactly one row per instant, failed
// instants included; every row ends with a line feed (a binary format's
// records are of one size and carry their instants); CSV rows have the
// header's number of fields (separators inside quotes not counted).

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "batch/formats/row_format.h"
#include "batch/instant_schedule.h"
#include "batch/parallel_run.h"
#include "element_sources/two_line_catalogue.h"
#include "fuzz/fuzz_support.h"
#include "propagation/mean_elements.h"
#include "propagation/propagator.h"
#include "text/instant_text.h"

namespace {

using namespace sgp4ecef;
using namespace sgp4ecef::batch;
using namespace sgp4ecef::element_sources;

// Fields of one CSV row, separators inside quotes not counted.
std::size_t csv_fields(std::string_view row) {
    std::size_t fields = 1;
    bool quoted = false;
    for (const char c : row) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) ++fields;
    }
    return fields;
}

std::vector<UnixTime> instants_of(std::string_view line) {
    std::vector<UnixTime> instants = {{1710504000, 0}, {1710504000, 500000000}, {-43200, 0},
                                      {32535291599, 0}};
    while (!line.empty()) {
        const std::size_t blank = line.find(' ');
        const std::string_view word = line.substr(0, blank);
        line.remove_prefix(blank == std::string_view::npos ? line.size() : blank + 1);
        const ParsedSeconds parsed = parse_instant(word);
        if (parsed.ok && instants.size() < 16) {
            instants.push_back(UnixTime{parsed.seconds, parsed.nanoseconds});
        }
    }
    return instants;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = sgp4ecef_fuzz::as_text(data, size);
    const std::size_t newline = text.find('\n');
    const std::vector<UnixTime> listed = instants_of(text.substr(0, newline));
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);

    const InstantSchedule schedule(listed, false, {}, {}, 0);
    std::vector<UnixTime> instants;
    InstantSchedule::Cursor(schedule).next_chunk(64, instants);

    const Catalogue catalogue = read_catalogue_text(text);
    std::vector<SetToRun> sets;
    for (const CatalogueEntry& entry : catalogue.entries) {
        SetToRun set{{}, catalogue_number(entry.line1), entry.name, "fuzz:1", "set", ""};
        std::string line1 = entry.line1;
        std::string line2 = entry.line2;
        read_mean_elements(line1.data(), line2.data(), set.elements);
        if (epoch_is_usable(set.elements)) {
            sets.push_back(std::move(set));
        }
        if (sets.size() == 4) break;  // bounded work per input
    }

    for (const std::string_view name : row_format_names()) {
        RunSettings settings;
        settings.format = find_row_format(name);
        settings.columns = {true, true};
        settings.observer.emplace(48.21, 16.37, 200.0);
        const std::string header = settings.format->header(settings.columns);
        for (const SetToRun& set : sets) {
            std::string rows;
            std::string messages;
            RunTotals totals;
            evaluate_set(set, instants.data(), instants.size(), settings, true, instants.front(),
                         instants.back(), rows, messages, totals);
            if (settings.format->draws_tracks()) {
                // One record per set: drawn instants and failed ones, no row per instant.
                FUZZ_CHECK(totals.rows + totals.failed_instants == instants.size());
                continue;
            }
            FUZZ_CHECK(totals.rows == instants.size());
            if (settings.format->writes_binary()) {
                // npy: records of one size (five keys in 32 bytes, then the 13
                // numbers of these columns), each with its instant.
                constexpr std::size_t kRecordBytes = 32 + 8 * 13;
                FUZZ_CHECK(rows.size() == instants.size() * kRecordBytes);
                for (std::size_t i = 0; i < instants.size(); ++i) {
                    std::int64_t seconds = 0;
                    std::memcpy(&seconds, rows.data() + i * kRecordBytes + 16, sizeof seconds);
                    FUZZ_CHECK(seconds == instants[i].seconds);
                }
                continue;
            }
            FUZZ_CHECK(rows.empty() || rows.back() == '\n');
            std::size_t count = 0;
            std::size_t begin = 0;
            while (begin < rows.size()) {
                const std::size_t end = rows.find('\n', begin);
                FUZZ_CHECK(end != std::string::npos);
                if (name == "csv") {
                    FUZZ_CHECK(csv_fields(std::string_view(rows).substr(begin, end - begin)) ==
                               csv_fields(header.substr(0, header.size() - 1)));
                }
                ++count;
                begin = end + 1;
            }
            FUZZ_CHECK(count == instants.size());
        }
    }
    return 0;
}
