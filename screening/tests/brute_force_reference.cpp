/*
 * Test reference for the screening: every set is evaluated at every whole second, an hour's chunk
 * at a time, into one shared position array. Every pair is then checked at each second for a
 * discrete distance minimum, which is refined by repeated 21-point searches and kept when below
 * the threshold. Threads take sets by stride (part, part + threads, ...) in both phases, each
 * writing only its own sets' rows, last_valid entries and found vector, and the phases are
 * separated by joins. The merged events are sorted, so the output does not depend on the thread
 * count.
 */
#include "screening/tests/brute_force_reference.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "earth_fixed/earth_fixed_state.h"

namespace sgp4ecef::screening::reference {

namespace {

// Bounds memory at n × (kChunk + 2) × 3 doubles.
constexpr std::int64_t kChunk = 3600;  // s of positions held at once

// Distance between the two at base + offset seconds; the offset is split into whole seconds and a
// fraction for the Instant. A failed evaluation clears ok and returns infinity, which can never
// become a best.
double distance_km(SatelliteRecord& a, SatelliteRecord& b, std::int64_t base, double offset,
                   bool& ok) {
    const double whole = std::floor(offset);
    const Instant at{base + static_cast<std::int64_t>(whole), offset - whole};
    InertialState sa{};
    InertialState sb{};
    EvaluationStatus status{};
    if (!inertial_state_at(a, at, sa, status) || !inertial_state_at(b, at, sb, status)) {
        ok = false;
        return INFINITY;
    }
    const double dx = sa.position.x - sb.position.x;
    const double dy = sa.position.y - sb.position.y;
    const double dz = sa.position.z - sb.position.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The smallest distance in [lo, hi] (s after base): 21 instants, then the
// two spacings around the best, until the spacing is under a microsecond.
void shrink_to_minimum(SatelliteRecord a, SatelliteRecord b, std::int64_t base, double lo,
                       double hi, double& best_offset, double& best_km) {
    while (hi - lo > 1.0e-6) {
        const double spacing = (hi - lo) / 20.0;
        for (int m = 0; m <= 20; ++m) {
            const double offset = lo + spacing * m;
            bool ok = true;
            const double d = distance_km(a, b, base, offset, ok);
            if (ok && d < best_km) {
                best_km = d;
                best_offset = offset;
            }
        }
        // Keeps one spacing either side of the best, clamped to the interval: from [0, 2] the
        // spacing is 0.1, and a best at 1.3 leaves [1.2, 1.4], so each round narrows tenfold. If
        // no sample beats the caller's starting best, the interval closes around that starting
        // offset.
        lo = std::max(lo, best_offset - spacing);
        hi = std::min(hi, best_offset + spacing);
    }
}

}  // namespace

std::vector<ReferenceEvent> brute_force_events(const std::vector<MeanElements>& sets,
                                               std::int64_t from, std::int64_t to,
                                               double threshold_m, unsigned threads) {
    const std::size_t n = sets.size();
    const double threshold_km = threshold_m / 1000.0;
    std::vector<SatelliteRecord> records(n);
    // Last valid whole second of each set (from - 1 when none).
    std::vector<std::int64_t> last_valid(n, to);
    for (std::size_t i = 0; i < n; ++i) {
        initialise_from_mean_elements(sets[i], records[i]);
        // A set that cannot be initialised is valid for no second, so it is never evaluated or
        // paired.
        if (records[i].error_code != 0) last_valid[i] = from - 1;
    }
    // A thread count of 0 runs as 1.
    threads = std::max(1u, threads);
    std::vector<std::vector<ReferenceEvent>> found(threads);
    // Positions of one chunk of seconds, with one second either side.
    std::vector<double> positions;
    for (std::int64_t chunk = from; chunk <= to; chunk += kChunk) {
        // The chunk plus one second either side, clipped to the window, so the minimum test at the
        // chunk's edges sees both neighbours. Example: from 0, to 10000, chunk 3600 gives first
        // 3599, last 7200, count 3602; index c is s - first.
        const std::int64_t first = std::max(from, chunk - 1);
        const std::int64_t last = std::min(to, chunk + kChunk);
        const std::size_t count = static_cast<std::size_t>(last - first + 1);
        // Seconds after a set's last valid one stay NaN, and the pair loop never reaches them.
        positions.assign(n * count * 3, NAN);
        auto evaluate = [&](unsigned part) {
        for (std::size_t i = part; i < n; i += threads) {
            // Each thread evaluates its own copy of the record.
            SatelliteRecord record = records[i];
            for (std::size_t c = 0; c < count; ++c) {
                const std::int64_t t = first + static_cast<std::int64_t>(c);
                // Skips seconds already past a failure found in an earlier chunk.
                if (t > last_valid[i]) break;
                InertialState state{};
                EvaluationStatus status{};
                if (!inertial_state_at(record, Instant{t, 0.0}, state, status)) {
                    // The first failure ends the set for this chunk and every later one.
                    last_valid[i] = t - 1;
                    break;
                }
                double* p = &positions[(i * count + c) * 3];
                p[0] = state.position.x;
                p[1] = state.position.y;
                p[2] = state.position.z;
            }
        }
        };
        {
            std::vector<std::thread> workers;
            for (unsigned part = 1; part < threads; ++part) workers.emplace_back(evaluate, part);
            evaluate(0);
            for (std::thread& worker : workers) worker.join();
        }
        auto work = [&](unsigned part) {
            std::vector<double> d(count);
            for (std::size_t i = part; i < n; i += threads) {
                for (std::size_t j = i + 1; j < n; ++j) {
                    // The last second at which both sets were evaluated.
                    const std::int64_t end = std::min(last_valid[i], last_valid[j]);
                    for (std::size_t c = 0; c < count; ++c) {
                        const double* p = &positions[(i * count + c) * 3];
                        const double* q = &positions[(j * count + c) * 3];
                        const double dx = p[0] - q[0];
                        const double dy = p[1] - q[1];
                        const double dz = p[2] - q[2];
                        d[c] = std::sqrt(dx * dx + dy * dy + dz * dz);
                    }
                    // Only the chunk's own seconds are tested; the extra seconds are just
                    // neighbours.
                    for (std::int64_t s = chunk; s < chunk + kChunk && s <= end; ++s) {
                        const std::size_t c = static_cast<std::size_t>(s - first);
                        const bool starts = s == from;
                        const bool ends = s == end;
                        // Strictly below the previous second and not above the next: for distances
                        // 5, 3, 3, 4 only the first 3 counts. The side beyond the window start or
                        // the pair's end is not tested.
                        if (!starts && !(d[c - 1] > d[c])) continue;
                        if (!ends && !(d[c] <= d[c + 1])) continue;
                        if (d[c] > threshold_km + 20.0) continue;  // 20 km/s for one second
                        double best_offset = 1.0;
                        double best_km = d[c];
                        // Offsets 0..2 after s - 1 cover s ± 1 s; at the window start lo is 1 and
                        // at the pair's end hi is 1, so refinement never leaves the valid span.
                        // The search starts from the whole second itself, offset 1.
                        shrink_to_minimum(records[i], records[j], s - 1, starts ? 1.0 : 0.0,
                                          ends ? 1.0 : 2.0, best_offset, best_km);
                        // Written negated so a NaN distance is rejected as well.
                        if (!(best_km < threshold_km)) continue;
                        ReferenceEvent event;
                        event.first = i;
                        event.second = j;
                        const double whole = std::floor(best_offset);
                        event.seconds = s - 1 + static_cast<std::int64_t>(whole);
                        event.fraction = best_offset - whole;
                        event.miss_distance_m = best_km * 1000.0;
                        // An edge flag is set only when the refinement stayed exactly on the edge
                        // second.
                        event.at_window_start = starts && best_offset == 1.0;
                        event.at_window_end = ends && best_offset == 1.0;
                        found[part].push_back(event);
                    }
                }
            }
        };
        std::vector<std::thread> workers;
        for (unsigned part = 1; part < threads; ++part) workers.emplace_back(work, part);
        work(0);
        for (std::thread& worker : workers) worker.join();
    }
    std::vector<ReferenceEvent> events;
    for (const auto& part : found) events.insert(events.end(), part.begin(), part.end());
    // Time first, then the set indices, so the merged order is the same for any split of the work.
    std::sort(events.begin(), events.end(), [](const ReferenceEvent& x, const ReferenceEvent& y) {
        if (x.seconds != y.seconds) return x.seconds < y.seconds;
        if (x.fraction != y.fraction) return x.fraction < y.fraction;
        if (x.first != y.first) return x.first < y.first;
        return x.second < y.second;
    });
    return events;
}

}  // namespace sgp4ecef::screening::reference
