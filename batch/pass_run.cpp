#include "batch/pass_run.h"

#include <algorithm>
#include <memory>
#include <string>

#include "batch/progress.h"
#include "batch/worker_pool.h"

namespace sgp4ecef::batch {

namespace {

// Sets in flight per thread (being searched or waiting to be written): a
// set's search takes from a fraction of a millisecond to tens of them, so
// that a slow set does not leave the other threads idle.
constexpr std::size_t kSetsPerThread = 64;

// One set's search and the rows it made.
struct PassUnit {
    const SetToRun* set = nullptr;
    std::string rows;
    std::uint64_t passes = 0;
    bool stopped = false;  // the evaluation failed inside the window
    bool done = false;     // the pool's flag
};

}  // namespace

PassRunTotals run_passes(const std::vector<SetToRun>& sets, const PassRunSettings& settings,
                         std::FILE* out) {
    PassRunTotals totals;
    const observer::SunEphemeris sun(settings.from, settings.to);
    const RowFormat& format = *settings.format;
    const std::string header = format.pass_header(settings.columns);
    std::fwrite(header.data(), 1, header.size(), out);

    // The bar counts sets, drawn as they are written.
    Progress progress(settings.progress, settings.progress != nullptr, sets.size());
    std::size_t next = 0;
    std::size_t written = 0;
    const auto work = [&](PassUnit& unit) {
        const SetToRun& set = *unit.set;
        const observer::PassList list = observer::find_passes(
            set.elements, settings.station, settings.from, settings.to, settings.search, &sun);
        for (const observer::Pass& p : list.passes) {
            if (settings.visible_only && !(p.visible_s > 0.0)) continue;
            format.pass_row(unit.rows, settings.columns, set.catalog, set.name, p);
            ++unit.passes;
        }
        unit.stopped = list.status != EvaluationStatus::kSuccess;
        if (unit.stopped) {
            format.pass_failure(unit.rows, settings.columns, set.catalog, set.name, list);
        }
    };
    const unsigned threads = std::max(
        1u, static_cast<unsigned>(std::min<std::size_t>(settings.threads, sets.size())));
    run_in_order<PassUnit>(
        threads, threads * kSetsPerThread,
        [&]() -> std::unique_ptr<PassUnit> {
            if (next == sets.size()) return nullptr;
            auto unit = std::make_unique<PassUnit>();
            unit->set = &sets[next++];
            return unit;
        },
        work,
        [&](PassUnit& unit) {
            std::fwrite(unit.rows.data(), 1, unit.rows.size(), out);
            totals.passes += unit.passes;
            totals.sets_stopped_early += unit.stopped ? 1 : 0;
            progress.update(++written);
        });
    return totals;
}

}  // namespace sgp4ecef::batch
