#include "batch/pass_run.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "batch/progress.h"

namespace sgp4ecef::batch {

namespace {

constexpr std::size_t kSetsPerGroup = 1024;

}  // namespace

PassRunTotals run_passes(const std::vector<SetToRun>& sets, const PassRunSettings& settings,
                         std::FILE* out) {
    PassRunTotals totals;
    const observer::SunEphemeris sun(settings.from, settings.to);
    const std::string header = settings.format->header(settings.columns);
    std::fwrite(header.data(), 1, header.size(), out);

    // The bar counts sets; this thread draws it as it finishes its own.
    Progress progress(settings.progress, settings.progress != nullptr, sets.size());
    std::atomic<std::size_t> finished{0};
    std::vector<std::string> rows(std::min(kSetsPerGroup, sets.size()));
    std::vector<std::uint64_t> passes(rows.size());
    std::vector<char> stopped(rows.size());
    for (std::size_t first = 0; first < sets.size(); first += kSetsPerGroup) {
        const std::size_t count = std::min(kSetsPerGroup, sets.size() - first);
        std::atomic<std::size_t> next{0};
        const auto work = [&](bool draws) {
            for (std::size_t i = next++; i < count; i = next++) {
                const SetToRun& set = sets[first + i];
                std::string& text = rows[i];
                text.clear();
                passes[i] = 0;
                const observer::PassList list = observer::find_passes(
                    set.elements, settings.station, settings.from, settings.to, settings.search, &sun);
                for (const observer::Pass& p : list.passes) {
                    if (settings.visible_only && !(p.visible_s > 0.0)) continue;
                    settings.format->pass(text, settings.columns, set.catalog, set.name, p);
                    ++passes[i];
                }
                stopped[i] = list.status != EvaluationStatus::kSuccess;
                if (stopped[i]) {
                    settings.format->failure(text, settings.columns, set.catalog, set.name, list);
                }
                const std::size_t done = ++finished;
                if (draws) progress.update(done);
            }
        };
        const unsigned threads = std::max(1u, std::min<unsigned>(settings.threads, static_cast<unsigned>(count)));
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work, false);
        work(true);
        for (std::thread& t : pool) t.join();
        for (std::size_t i = 0; i < count; ++i) {
            std::fwrite(rows[i].data(), 1, rows[i].size(), out);
            totals.passes += passes[i];
            totals.sets_stopped_early += stopped[i] ? 1 : 0;
        }
    }
    return totals;
}

}  // namespace sgp4ecef::batch
