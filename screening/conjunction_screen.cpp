#include "screening/conjunction_screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <unordered_set>

#include "earth_fixed/earth_fixed_states.h"

namespace sgp4ecef::screening {

namespace {

// Steps of samples evaluated together (the states of one block are held at
// once: sets × (block + 3) × 56 bytes, 110 MB for 30 000 sets).
constexpr std::int64_t kBlockSteps = 64;

// The golden-section search stops when the bracket is narrower than this
// (s): ten times finer than the theory's clock, whose Julian date resolves
// about 20 µs.
constexpr double kRefineWidth = 2.0e-6;

// The motion filter's margins (see motion_interval).
constexpr double kAccelerationSafety = 2.0;  // on the measured bound of |r''|
constexpr double kMotionMarginKm = 0.1;      // km, for the theory's velocity
                                             // departing from dr/dt

struct Sample {
    double r[3];  // km, TEME
    double v[3];  // km/s
};

// Runs body(begin, end) on `threads` contiguous slices of 0 .. count-1; the
// slices depend on the thread count, the work done for an index does not.
template <typename Body>
void parallel_slices(std::size_t count, unsigned threads, Body body) {
    const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(threads, count));
    if (parts == 1) {
        body(std::size_t{0}, count, std::size_t{0});
        return;
    }
    std::vector<std::thread> workers;
    workers.reserve(parts - 1);
    for (std::size_t p = 1; p < parts; ++p) {
        workers.emplace_back(
            [&body, count, parts, p] { body(count * p / parts, count * (p + 1) / parts, p); });
    }
    body(std::size_t{0}, count / parts, std::size_t{0});
    for (std::thread& worker : workers) worker.join();
}

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double squared_distance(const Vector3& a, const Vector3& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dz = b.z - a.z;
    return dx * dx + dy * dy + dz * dz;
}

Instant instant_after(std::int64_t base, double offset_s) {
    const double whole = std::floor(offset_s);
    return Instant{base + static_cast<std::int64_t>(whole), offset_s - whole};
}

// The motion filter. Over a reach τ from a sample, each position departs
// from the straight line r + v τ by at most ½ |r''|max τ² (Taylor's
// remainder), so the relative position departs from r0 + v0 τ by at most
// ½ (A_1 + A_2) τ². A_i is measured from the theory's own samples (the
// departure of the next and the previous sample from the line, over the
// whole step: a mean of r'' over the step, which over 30 s of an orbit of 88
// minutes or more stays within a few per cent of its largest value), doubled;
// the margin covers the theory's velocity not being exactly the derivative
// of its position (its short-period terms' rates are approximate: metres per
// second at most, well under 0.1 km over a reach of 16 s).
//
// A pair may come within the threshold between -back and +forward seconds of
// the sample only where |r0 + v0 τ| < threshold + pad, pad the bound at the
// longer reach. Returns false when it cannot; else the interval [t0, t1] of
// τ where it can (s, within -back .. forward).
bool motion_interval(const Sample& a, const Sample& b, double acceleration_bound, double back,
                     double forward, double threshold_km, double scale, double& t0, double& t1) {
    const double r0[3] = {b.r[0] - a.r[0], b.r[1] - a.r[1], b.r[2] - a.r[2]};
    const double v0[3] = {b.v[0] - a.v[0], b.v[1] - a.v[1], b.v[2] - a.v[2]};
    const double reach = std::max(back, forward);
    const double limit = threshold_km + (0.5 * acceleration_bound * reach * reach + kMotionMarginKm) * scale;
    const double vv = dot(v0, v0);
    const double rv = dot(r0, v0);
    const double c = dot(r0, r0) - limit * limit;
    if (!(vv > 0.0)) {  // no relative motion on the line: the whole reach or nothing
        t0 = -back;
        t1 = forward;
        return c < 0.0;
    }
    const double discriminant = rv * rv - vv * c;
    if (discriminant <= 0.0) return false;
    const double root = std::sqrt(discriminant);
    t0 = std::max(-back, (-rv - root) / vv);
    t1 = std::min(forward, (-rv + root) / vv);
    return t0 <= t1;
}

struct Candidate {
    std::uint32_t step;
    std::uint32_t first;
    std::uint32_t second;
    bool operator<(const Candidate& o) const {
        if (step != o.step) return step < o.step;
        if (first != o.first) return first < o.first;
        return second < o.second;
    }
    bool operator==(const Candidate& o) const {
        return step == o.step && first == o.first && second == o.second;
    }
};

// Cell coordinates of the spatial grid packed in 63 bits (21 a coordinate);
// coordinates are clamped, which only puts far objects together in a cell
// (their distance is checked all the same).
constexpr std::int64_t kCellBias = 1 << 20;

std::uint64_t cell_key(std::int64_t cx, std::int64_t cy, std::int64_t cz) {
    auto part = [](std::int64_t c) {
        return static_cast<std::uint64_t>(std::clamp<std::int64_t>(c, -kCellBias + 2, kCellBias - 2) +
                                          kCellBias);
    };
    return (part(cx) << 42) | (part(cy) << 21) | part(cz);
}

// The sets of one sample in grid cells: an open-addressing table from a
// cell's key to its number (numbered in set order), the sets counted and
// placed cell by cell, their positions copied in that order.
class CellGrid {
public:
    // What the pair loops read of a set, in cell order.
    struct Entry {
        double r[3];          // km
        double v[3];          // km/s
        double acceleration;  // km/s², the motion filter's bound
        std::uint32_t set;
    };

    // Places the sets `members` in cells of `size` km by the positions of
    // their samples.
    template <typename SampleOf>
    void build(const std::vector<std::uint32_t>& members, SampleOf sample_of,
               const std::vector<double>& acceleration, double size) {
        std::size_t table = 16;
        while (table < members.size() * 2) table *= 2;
        mask_ = table - 1;
        slots_.assign(table, Slot{kEmpty, 0});
        keys_.clear();
        count_.clear();
        cell_of_.resize(members.size());
        for (std::size_t m = 0; m < members.size(); ++m) {
            const double* r = sample_of(members[m]).r;
            const std::uint64_t key = cell_key(static_cast<std::int64_t>(std::floor(r[0] / size)),
                                               static_cast<std::int64_t>(std::floor(r[1] / size)),
                                               static_cast<std::int64_t>(std::floor(r[2] / size)));
            std::size_t h = hash(key);
            while (slots_[h].key != kEmpty && slots_[h].key != key) h = (h + 1) & mask_;
            if (slots_[h].key == kEmpty) {
                slots_[h] = Slot{key, static_cast<std::uint32_t>(keys_.size())};
                keys_.push_back(key);
                count_.push_back(0);
            }
            cell_of_[m] = slots_[h].cell;
            ++count_[slots_[h].cell];
        }
        begin_.assign(keys_.size() + 1, 0);
        for (std::size_t c = 0; c < keys_.size(); ++c) begin_[c + 1] = begin_[c] + count_[c];
        entries_.resize(members.size());
        rough_.resize(members.size());
        std::vector<std::uint32_t>& next = count_;  // reused as the fill position
        for (std::size_t c = 0; c < keys_.size(); ++c) next[c] = begin_[c];
        for (std::size_t m = 0; m < members.size(); ++m) {
            const std::uint32_t at = next[cell_of_[m]]++;
            const Sample& sample = sample_of(members[m]);
            entries_[at] = Entry{{sample.r[0], sample.r[1], sample.r[2]},
                                 {sample.v[0], sample.v[1], sample.v[2]},
                                 acceleration[members[m]], members[m]};
            rough_[at] = Rough{{static_cast<float>(sample.r[0]), static_cast<float>(sample.r[1]),
                                static_cast<float>(sample.r[2])},
                               {static_cast<float>(sample.v[0]), static_cast<float>(sample.v[1]),
                                static_cast<float>(sample.v[2])},
                               static_cast<float>(acceleration[members[m]]), 0.0f};
        }
    }
    std::size_t cells() const { return keys_.size(); }
    std::uint64_t key(std::size_t cell) const { return keys_[cell]; }
    std::uint32_t begin(std::size_t cell) const { return begin_[cell]; }
    std::uint32_t end(std::size_t cell) const { return begin_[cell + 1]; }
    // The cell of a key; -1 when no set is in it.
    std::int64_t find(std::uint64_t key) const {
        std::size_t h = hash(key);
        while (slots_[h].key != kEmpty) {
            if (slots_[h].key == key) return slots_[h].cell;
            h = (h + 1) & mask_;
        }
        return -1;
    }
    const Entry& entry(std::uint32_t at) const { return entries_[at]; }
    // The sample in single precision (32 bytes a set), for the first tests.
    struct Rough {
        float r[3];
        float v[3];
        float acceleration;
        float unused;
    };
    const Rough& rough(std::uint32_t at) const { return rough_[at]; }

private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    struct Slot {
        std::uint64_t key;
        std::uint32_t cell;
    };
    std::size_t hash(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> count_;
    std::vector<std::uint32_t> begin_;
    std::vector<std::uint32_t> cell_of_;
    std::vector<Entry> entries_;
    std::vector<Rough> rough_;
};

// The sample schedule: t_k = from + k h, the last one at `to`; sample k owns
// the whole seconds [b_k, b_(k+1)), b_k halfway between t_(k-1) and t_k.
struct Schedule {
    std::int64_t from;
    std::int64_t to;
    std::int64_t step;
    std::int64_t last;  // K: samples 0 .. K

    std::int64_t time(std::int64_t k) const { return k >= last ? to : from + k * step; }
    std::int64_t owned_start(std::int64_t k) const {
        if (k <= 0) return from;
        const std::int64_t previous = time(k - 1);
        return previous + (time(k) - previous) / 2;
    }
    std::int64_t owned_end(std::int64_t k) const {  // exclusive
        return k >= last ? to + 1 : owned_start(k + 1);
    }
};

}  // namespace

bool refine_minimum(SatelliteRecord& a, SatelliteRecord& b, std::int64_t lo, std::int64_t hi,
                    Instant& at, double& distance_squared_km2) {
    InertialState sa{};
    InertialState sb{};
    EvaluationStatus status{};
    bool ok = true;
    auto distance_at = [&](double u) {
        const Instant instant = instant_after(lo, u);
        if (!inertial_state_at(a, instant, sa, status) || !inertial_state_at(b, instant, sb, status)) {
            ok = false;
            return 0.0;
        }
        const double d = squared_distance(sa.position, sb.position);
        if (d < distance_squared_km2) {
            distance_squared_km2 = d;
            at = instant;
        }
        return d;
    };
    distance_squared_km2 = INFINITY;
    const double golden = 0.6180339887498949;  // (√5 - 1) / 2
    double left = 0.0;
    double right = static_cast<double>(hi - lo);
    double inner_left = right - golden * (right - left);
    double inner_right = left + golden * (right - left);
    double f_left = distance_at(inner_left);
    double f_right = distance_at(inner_right);
    while (ok && right - left > kRefineWidth) {
        if (f_left <= f_right) {
            right = inner_right;
            inner_right = inner_left;
            f_right = f_left;
            inner_left = right - golden * (right - left);
            f_left = distance_at(inner_left);
        } else {
            left = inner_left;
            inner_left = inner_right;
            f_left = f_right;
            inner_right = left + golden * (right - left);
            f_right = distance_at(inner_right);
        }
    }
    return ok;
}

void describe_event(const InertialState& first, const InertialState& second, const Instant& tca,
                    ConjunctionEvent& event) {
    event.tca = tca;
    std::int64_t ms = static_cast<std::int64_t>(std::llround(tca.fraction * 1000.0));
    event.tca_unix_ms = tca.seconds * 1000 + ms;
    event.first_state = first;
    event.second_state = second;
    const double r1[3] = {first.position.x, first.position.y, first.position.z};
    const double v1[3] = {first.velocity.x, first.velocity.y, first.velocity.z};
    // km and km/s to m and m/s
    const double dr[3] = {(second.position.x - first.position.x) * 1000.0,
                          (second.position.y - first.position.y) * 1000.0,
                          (second.position.z - first.position.z) * 1000.0};
    const double dv[3] = {(second.velocity.x - first.velocity.x) * 1000.0,
                          (second.velocity.y - first.velocity.y) * 1000.0,
                          (second.velocity.z - first.velocity.z) * 1000.0};
    const double r_norm = std::sqrt(dot(r1, r1));
    const double radial[3] = {r1[0] / r_norm, r1[1] / r_norm, r1[2] / r_norm};
    double normal[3] = {r1[1] * v1[2] - r1[2] * v1[1], r1[2] * v1[0] - r1[0] * v1[2],
                        r1[0] * v1[1] - r1[1] * v1[0]};
    const double n_norm = std::sqrt(dot(normal, normal));
    for (double& c : normal) c /= n_norm;
    const double transverse[3] = {normal[1] * radial[2] - normal[2] * radial[1],
                                  normal[2] * radial[0] - normal[0] * radial[2],
                                  normal[0] * radial[1] - normal[1] * radial[0]};
    event.relative_position_rtn_m[0] = dot(dr, radial);
    event.relative_position_rtn_m[1] = dot(dr, transverse);
    event.relative_position_rtn_m[2] = dot(dr, normal);
    event.relative_velocity_rtn_m_s[0] = dot(dv, radial);
    event.relative_velocity_rtn_m_s[1] = dot(dv, transverse);
    event.relative_velocity_rtn_m_s[2] = dot(dv, normal);
    event.miss_distance_m = std::sqrt(dot(dr, dr));
    event.relative_speed_m_s = std::sqrt(dot(dv, dv));
}

namespace {

class Screener {
public:
    Screener(const std::vector<MeanElements>& sets, const ScreeningSettings& settings)
        : sets_(sets), settings_(settings), threads_(std::max(1u, settings.threads)) {
        const std::int64_t step = std::max<std::int64_t>(2, settings.sample_step_s);
        const std::int64_t span = settings.to - settings.from;
        schedule_ = Schedule{settings.from, settings.to, step, (span + step - 1) / step};
        threshold_km_ = settings.threshold_m / 1000.0;
        primary_.assign(sets.size(), false);
        for (std::size_t p : settings.primaries) {
            if (p < sets.size()) primary_[p] = true;
        }
        one_vs_all_ = !settings.primaries.empty();
    }

    ScreeningResult run() {
        const std::size_t n = sets_.size();
        records_.resize(n);
        first_failure_.assign(n, schedule_.last + 1);
        failure_status_.assign(n, EvaluationStatus::kSuccess);
        parallel_slices(n, threads_, [&](std::size_t begin, std::size_t end, std::size_t) {
            for (std::size_t i = begin; i < end; ++i) {
                initialise_from_mean_elements(sets_[i], records_[i]);
                if (records_[i].error_code != 0) {
                    first_failure_[i] = 0;
                    failure_status_[i] = static_cast<EvaluationStatus>(records_[i].error_code);
                }
            }
        });
        for (std::int64_t k0 = 0; k0 <= schedule_.last; k0 += kBlockSteps) {
            screen_block(k0, std::min(schedule_.last, k0 + kBlockSteps - 1));
        }
        finish();
        return std::move(result_);
    }

private:
    // Sample k of set i in the block's arrays (steps first_ .. first_+count_-1).
    const Sample& sample(std::int64_t k, std::size_t i) const {
        return samples_[static_cast<std::size_t>(k - block_first_) * sets_.size() + i];
    }
    bool alive(std::int64_t k, std::size_t i) const { return k < first_failure_[i]; }
    // The pair ends with one of its sets between samples k and k+1.
    bool ends_after(std::int64_t k, std::size_t i, std::size_t j) const {
        return k < schedule_.last && (first_failure_[i] == k + 1 || first_failure_[j] == k + 1);
    }

    void screen_block(std::int64_t k0, std::int64_t k1) {
        const std::size_t n = sets_.size();
        block_first_ = std::max<std::int64_t>(0, k0 - 1);
        const std::int64_t block_last = std::min(schedule_.last, k1 + 1);
        const std::size_t count = static_cast<std::size_t>(block_last - block_first_ + 1);
        samples_.resize(count * n);
        acceleration_.assign(n, 0.0);
        std::vector<double> speed(n, 0.0);
        std::vector<Instant> instants(count);
        for (std::size_t c = 0; c < count; ++c) {
            instants[c] = Instant{schedule_.time(block_first_ + static_cast<std::int64_t>(c)), 0.0};
        }
        auto clock = std::chrono::steady_clock::now();
        auto lap = [&clock](double& total) {
            const auto now = std::chrono::steady_clock::now();
            total += std::chrono::duration<double>(now - clock).count();
            clock = now;
        };
        // States of each set at the block's samples, on vector lanes.
        parallel_slices(n, threads_, [&](std::size_t begin, std::size_t end, std::size_t) {
            std::vector<InertialState> states(count);
            std::vector<EvaluationStatus> statuses(count);
            for (std::size_t i = begin; i < end; ++i) {
                if (first_failure_[i] <= block_first_) continue;
                SatelliteRecord record = records_[i];
                inertial_states_at(record, instants.data(), count, states.data(), statuses.data());
                for (std::size_t c = 0; c < count; ++c) {
                    const std::int64_t k = block_first_ + static_cast<std::int64_t>(c);
                    if (statuses[c] != EvaluationStatus::kSuccess) {
                        if (k < first_failure_[i]) {
                            first_failure_[i] = k;
                            failure_status_[i] = statuses[c];
                        }
                        break;
                    }
                    Sample& s = samples_[c * n + i];
                    s = Sample{{states[c].position.x, states[c].position.y, states[c].position.z},
                               {states[c].velocity.x, states[c].velocity.y, states[c].velocity.z}};
                }
                // The largest departure of a neighbouring sample from a
                // sample's tangent line, as an acceleration (km/s²), and the
                // largest speed.
                double a_max = 0.0;
                double v_max = 0.0;
                for (std::size_t c = 0; c < count && block_first_ + static_cast<std::int64_t>(c) < first_failure_[i]; ++c) {
                    const Sample& s = samples_[c * n + i];
                    v_max = std::max(v_max, std::sqrt(dot(s.v, s.v)));
                    if (c + 1 >= count || block_first_ + static_cast<std::int64_t>(c) + 1 >= first_failure_[i]) continue;
                    const Sample& t = samples_[(c + 1) * n + i];
                    const double h = static_cast<double>(instants[c + 1].seconds - instants[c].seconds);
                    if (h <= 0.0) continue;
                    for (int direction = 0; direction < 2; ++direction) {
                        const Sample& from = direction == 0 ? s : t;
                        const Sample& to = direction == 0 ? t : s;
                        const double sign = direction == 0 ? h : -h;
                        const double d[3] = {to.r[0] - from.r[0] - from.v[0] * sign,
                                             to.r[1] - from.r[1] - from.v[1] * sign,
                                             to.r[2] - from.r[2] - from.v[2] * sign};
                        a_max = std::max(a_max, 2.0 * std::sqrt(dot(d, d)) / (h * h));
                    }
                }
                acceleration_[i] = a_max * kAccelerationSafety;
                speed[i] = v_max;
            }
        });
        lap(result_.statistics.sampling_s);
        ends_at_.assign(count, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const std::int64_t f = first_failure_[i];
            if (f >= block_first_ && f <= block_last) ends_at_[static_cast<std::size_t>(f - block_first_)] = 1;
        }
        double v_max = 0.0;
        double a_max = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            v_max = std::max(v_max, speed[i]);
            a_max = std::max(a_max, acceleration_[i]);
        }
        for (std::size_t c = 0; c < count; ++c) {
            if (block_first_ + static_cast<std::int64_t>(c) >= k0) {
                for (std::size_t i = 0; i < n; ++i) {
                    if (alive(block_first_ + static_cast<std::int64_t>(c), i)) ++result_.statistics.samples;
                }
            }
        }
        // The grid's padding: between samples a set's speed exceeds the
        // largest sampled one by at most A × (half a step), so over a reach R
        // from a sample the distance of a pair changes by at most
        // 2 (v_max + A R) R. The reach of a sample is half a step and one
        // second (the whole-second minima at the edge of its seconds).
        const double reach = static_cast<double>(schedule_.step) / 2.0 + 2.0;
        const double speed_bound = v_max + a_max * reach;
        const double grid_distance =
            threshold_km_ + 2.0 * speed_bound * reach * settings_.grid_padding_scale;
        // A pair that ends with a failure before the next sample is covered
        // up to that sample: a whole step.
        const double long_reach = static_cast<double>(schedule_.step) + 2.0;
        const double ending_distance =
            threshold_km_ + 2.0 * (v_max + a_max * long_reach) * long_reach * settings_.grid_padding_scale;

        // Pairs per sample: the grid, then the motion filter.
        const std::size_t steps = static_cast<std::size_t>(k1 - k0 + 1);
        std::vector<std::vector<Candidate>> found(threads_);
        std::vector<std::uint64_t> grid_pairs(threads_, 0);
        parallel_slices(steps, threads_, [&](std::size_t begin, std::size_t end, std::size_t part) {
            std::vector<std::uint32_t> members;
            CellGrid grid;
            std::uint64_t pairs = 0;  // counted here: a shared line would be written by every thread
            for (std::size_t s = begin; s < end; ++s) {
                const std::int64_t k = k0 + static_cast<std::int64_t>(s);
                grid_step(k, grid_distance, ending_distance, members, grid, found[part], pairs);
            }
            grid_pairs[part] = pairs;
        });
        std::vector<Candidate> candidates;
        for (std::size_t p = 0; p < found.size(); ++p) {
            candidates.insert(candidates.end(), found[p].begin(), found[p].end());
            result_.statistics.grid_pairs += grid_pairs[p];
        }
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        result_.statistics.motion_pairs += candidates.size();
        lap(result_.statistics.filtering_s);

        // Whole seconds and refinement of each candidate.
        std::vector<std::vector<ConjunctionEvent>> events(threads_);
        std::vector<std::uint64_t> refined(threads_, 0);
        parallel_slices(candidates.size(), threads_,
                        [&](std::size_t begin, std::size_t end, std::size_t part) {
                                std::uint64_t count = 0;
                            for (std::size_t c = begin; c < end; ++c) {
                                examine(candidates[c], events[part], count);
                            }
                            refined[part] = count;
                        });
        for (std::size_t p = 0; p < events.size(); ++p) {
            result_.events.insert(result_.events.end(), events[p].begin(), events[p].end());
            result_.statistics.minima_refined += refined[p];
        }
        lap(result_.statistics.refining_s);
    }

    // The reaches of sample k for a pair (s): back to the second before its
    // first owned second, forward to its last owned second and one more, or
    // to the next sample when the pair ends before it.
    void reaches(std::int64_t k, std::size_t i, std::size_t j, double& back, double& forward) const {
        back = static_cast<double>(k == 0 ? 0 : schedule_.time(k) - schedule_.owned_start(k) + 1);
        const bool ends = i < sets_.size() && ends_after(k, i, j);
        forward = static_cast<double>(ends ? schedule_.time(k + 1) - schedule_.time(k)
                                                          : schedule_.owned_end(k) - schedule_.time(k));
    }

    bool motion_filter(std::int64_t k, std::size_t first, std::size_t second, double& t0,
                       double& t1) const {
        double back = 0.0;
        double forward = 0.0;
        reaches(k, first, second, back, forward);
        return motion_interval(sample(k, first), sample(k, second),
                               acceleration_[first] + acceleration_[second], back, forward,
                               threshold_km_, settings_.motion_padding_scale, t0, t1);
    }

    void consider(std::int64_t k, std::size_t i, std::size_t j, std::vector<Candidate>& out) {
        if (one_vs_all_ && !primary_[i] && !primary_[j]) return;
        // The first of the pair: the primary, else the earlier set.
        std::size_t first = std::min(i, j);
        std::size_t second = std::max(i, j);
        if (one_vs_all_ && !primary_[first]) std::swap(first, second);
        double t0 = 0.0;
        double t1 = 0.0;
        if (motion_filter(k, first, second, t0, t1)) {
            out.push_back(Candidate{static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(first),
                                    static_cast<std::uint32_t>(second)});
        }
    }

    void grid_step(std::int64_t k, double grid_distance, double ending_distance,
                   std::vector<std::uint32_t>& members, CellGrid& grid,
                   std::vector<Candidate>& out, std::uint64_t& grid_pairs) {
        const std::size_t n = sets_.size();
        members.clear();
        for (std::size_t i = 0; i < n; ++i) {
            if (alive(k, i)) members.push_back(static_cast<std::uint32_t>(i));
        }
        grid.build(members, [&](std::uint32_t i) -> const Sample& { return sample(k, i); },
                   acceleration_, grid_distance);
        const double limit = grid_distance * grid_distance;
        auto close = [limit](const CellGrid::Entry& a, const CellGrid::Entry& b) {
            const double dx = b.r[0] - a.r[0];
            const double dy = b.r[1] - a.r[1];
            const double dz = b.r[2] - a.r[2];
            return dx * dx + dy * dy + dz * dz < limit;
        };
        // All-vs-all pairs of sets that both go on past the next sample: the
        // motion filter of motion_interval inline, on the grid's copies (the
        // same test: the line's closest point within the reaches).
        double back = 0.0;
        double forward = 0.0;
        reaches(k, sets_.size(), sets_.size(), back, forward);
        const double reach = std::max(back, forward);
        const double half_square = 0.5 * reach * reach * settings_.motion_padding_scale;
        const double margin = threshold_km_ + kMotionMarginKm * settings_.motion_padding_scale;
        const bool some_end = k < schedule_.last && ends_at_[static_cast<std::size_t>(k + 1 - block_first_)];
        // First tests in single precision on 32 bytes a set (the exact ones,
        // on 64 bytes, follow for the pairs left): the grid's distance and
        // the motion filter, each with 50 m more (a float resolves 4 m at
        // the geostationary radius, and its relative velocity to 1 mm/s).
        const float rough_limit = static_cast<float>((grid_distance + 0.05) * (grid_distance + 0.05));
        const float rough_back = static_cast<float>(back);
        const float rough_forward = static_cast<float>(forward);
        const float rough_half_square = static_cast<float>(half_square);
        const float rough_margin = static_cast<float>(margin + 0.05);
        auto rough_pair = [&](std::uint32_t p, std::uint32_t q) {
            const CellGrid::Rough& a = grid.rough(p);
            const CellGrid::Rough& b = grid.rough(q);
            const float r0[3] = {b.r[0] - a.r[0], b.r[1] - a.r[1], b.r[2] - a.r[2]};
            const float rr = r0[0] * r0[0] + r0[1] * r0[1] + r0[2] * r0[2];
            if (!(rr < rough_limit)) return false;
            ++grid_pairs;
            if (some_end) return true;  // a pair may reach to the next sample: the exact tests
            const float v0[3] = {b.v[0] - a.v[0], b.v[1] - a.v[1], b.v[2] - a.v[2]};
            const float vv = v0[0] * v0[0] + v0[1] * v0[1] + v0[2] * v0[2];
            const float rv = r0[0] * v0[0] + r0[1] * v0[1] + r0[2] * v0[2];
            const float tau = vv > 0.0f ? std::clamp(-rv / vv, -rough_back, rough_forward) : 0.0f;
            const float d[3] = {r0[0] + v0[0] * tau, r0[1] + v0[1] * tau, r0[2] + v0[2] * tau};
            const float bound = rough_margin + (a.acceleration + b.acceleration) * rough_half_square;
            return d[0] * d[0] + d[1] * d[1] + d[2] * d[2] < bound * bound;
        };
        auto pair = [&](const CellGrid::Entry& a, const CellGrid::Entry& b) {
            if (!close(a, b)) return;
            if (some_end && ends_after(k, a.set, b.set)) {
                consider(k, a.set, b.set, out);
                return;
            }
            const double r0[3] = {b.r[0] - a.r[0], b.r[1] - a.r[1], b.r[2] - a.r[2]};
            const double v0[3] = {b.v[0] - a.v[0], b.v[1] - a.v[1], b.v[2] - a.v[2]};
            const double vv = dot(v0, v0);
            const double tau = vv > 0.0 ? std::clamp(-dot(r0, v0) / vv, -back, forward) : 0.0;
            const double p[3] = {r0[0] + v0[0] * tau, r0[1] + v0[1] * tau, r0[2] + v0[2] * tau};
            const double bound = margin + (a.acceleration + b.acceleration) * half_square;
            if (dot(p, p) < bound * bound) {
                out.push_back(Candidate{static_cast<std::uint32_t>(k), std::min(a.set, b.set),
                                        std::max(a.set, b.set)});
            }
        };
        // The cells next to a cell: all 26 (one-vs-all) or the 13 of one
        // half of the neighbourhood, so that each pair of cells meets once.
        auto neighbours = [&](std::size_t cell, bool half, auto&& visit) {
            const std::uint64_t key = grid.key(cell);
            const std::uint64_t cx = key >> 42;
            const std::uint64_t cy = (key >> 21) & ((1u << 21) - 1);
            const std::uint64_t cz = key & ((1u << 21) - 1);
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dz = -1; dz <= 1; ++dz) {
                        const int code = dx * 9 + dy * 3 + dz;
                        if (code == 0 || (half && code < 0)) continue;
                        const std::uint64_t other = ((cx + dx) << 42) | ((cy + dy) << 21) | (cz + dz);
                        const std::int64_t found = grid.find(other);
                        if (found >= 0) visit(static_cast<std::size_t>(found));
                    }
                }
            }
        };
        for (std::size_t cell = 0; cell < grid.cells(); ++cell) {
            const std::uint32_t b = grid.begin(cell);
            const std::uint32_t e = grid.end(cell);
            if (!one_vs_all_) {
                for (std::uint32_t p = b; p < e; ++p) {
                    for (std::uint32_t q = p + 1; q < e; ++q) {
                        if (rough_pair(p, q)) pair(grid.entry(p), grid.entry(q));
                    }
                }
                neighbours(cell, true, [&](std::size_t other) {
                    const std::uint32_t ob = grid.begin(other);
                    const std::uint32_t oe = grid.end(other);
                    for (std::uint32_t p = b; p < e; ++p) {
                        for (std::uint32_t q = ob; q < oe; ++q) {
                            if (rough_pair(p, q)) pair(grid.entry(p), grid.entry(q));
                        }
                    }
                });
                continue;
            }
            for (std::uint32_t p = b; p < e; ++p) {
                const std::uint32_t primary = grid.entry(p).set;
                if (!primary_[primary]) continue;
                auto against = [&](std::uint32_t ob, std::uint32_t oe) {
                    for (std::uint32_t q = ob; q < oe; ++q) {
                        const std::uint32_t j = grid.entry(q).set;
                        if (j == primary || (primary_[j] && j < primary)) continue;
                        if (close(grid.entry(p), grid.entry(q))) {
                            ++grid_pairs;
                            consider(k, primary, j, out);
                        }
                    }
                };
                against(b, e);
                neighbours(cell, false, [&](std::size_t other) { against(grid.begin(other), grid.end(other)); });
            }
        }
        // Sets failing before the next sample, against every other: their
        // reach is a whole step, beyond the grid's padding.
        const double ending_limit = ending_distance * ending_distance;
        for (std::size_t i = 0; i < n; ++i) {
            if (k >= schedule_.last || first_failure_[i] != k + 1) continue;
            for (std::size_t j = 0; j < n; ++j) {
                if (j == i || !alive(k, j)) continue;
                const Sample& a = sample(k, i);
                const Sample& b = sample(k, j);
                const double d[3] = {b.r[0] - a.r[0], b.r[1] - a.r[1], b.r[2] - a.r[2]};
                if (dot(d, d) < ending_limit) consider(k, i, j, out);
            }
        }
    }

    // Every whole second a candidate sample owns, the discrete minima among
    // them, each refined.
    void examine(const Candidate& candidate, std::vector<ConjunctionEvent>& out, std::uint64_t& refined) {
        const std::int64_t k = candidate.step;
        const std::size_t i = candidate.first;
        const std::size_t j = candidate.second;
        const bool ending = ends_after(k, i, j);
        const std::int64_t own_start = schedule_.owned_start(k);
        const std::int64_t own_end = ending ? schedule_.time(k + 1) : schedule_.owned_end(k);  // exclusive
        // The seconds where the motion filter allows the threshold, two more
        // either side (a minimum there lies within a second of a whole
        // second, whose neighbours are needed).
        double t0 = 0.0;
        double t1 = 0.0;
        motion_filter(k, i, j, t0, t1);
        const std::int64_t t = schedule_.time(k);
        const std::int64_t lo = std::max({schedule_.from, own_start - 1,
                                          t + static_cast<std::int64_t>(std::floor(t0)) - 2});
        const std::int64_t hi = std::min({schedule_.to, own_end,
                                          t + static_cast<std::int64_t>(std::ceil(t1)) + 2});
        if (hi < lo) return;
        const std::size_t count = static_cast<std::size_t>(hi - lo + 1);
        std::vector<Instant> instants(count);
        for (std::size_t c = 0; c < count; ++c) instants[c] = Instant{lo + static_cast<std::int64_t>(c), 0.0};
        std::vector<InertialState> a(count), b(count);
        std::vector<EvaluationStatus> sa(count), sb(count);
        SatelliteRecord ra = records_[i];
        SatelliteRecord rb = records_[j];
        inertial_states_at(ra, instants.data(), count, a.data(), sa.data());
        inertial_states_at(rb, instants.data(), count, b.data(), sb.data());
        // The pair's seconds end at the first failure of either.
        std::int64_t last = hi;
        bool pair_end = hi == schedule_.to;
        const bool whole_end = hi == std::min(schedule_.to, own_end);
        for (std::size_t c = 0; c < count; ++c) {
            if (sa[c] != EvaluationStatus::kSuccess || sb[c] != EvaluationStatus::kSuccess) {
                last = lo + static_cast<std::int64_t>(c) - 1;
                pair_end = true;
                break;
            }
        }
        if (ending && whole_end && last == hi) pair_end = true;  // the next sample fails
        std::vector<double> d(count);
        for (std::size_t c = 0; lo + static_cast<std::int64_t>(c) <= last; ++c) {
            d[c] = squared_distance(a[c].position, b[c].position);
        }
        for (std::int64_t s = std::max(own_start, lo); s < own_end && s <= last; ++s) {
            const std::size_t c = static_cast<std::size_t>(s - lo);
            const bool starts = s == schedule_.from;
            const bool ends = s == last && pair_end;
            if (!starts && (s == lo || !(d[c - 1] > d[c]))) continue;
            if (!ends && (s == last || !(d[c] <= d[c + 1]))) continue;
            // Within a second of s the distance is at least d(s) minus the
            // relative speed's second (and a little for its change).
            const double vx = b[c].velocity.x - a[c].velocity.x;
            const double vy = b[c].velocity.y - a[c].velocity.y;
            const double vz = b[c].velocity.z - a[c].velocity.z;
            const double reach = std::sqrt(vx * vx + vy * vy + vz * vz) * 1.0 + 1.0;
            if (std::sqrt(d[c]) - reach >= threshold_km_) continue;
            ++refined;
            refine(i, j, s, starts, ends, d[c], out);
        }
    }

    void refine(std::size_t i, std::size_t j, std::int64_t s, bool starts, bool ends,
                double at_second, std::vector<ConjunctionEvent>& out) {
        SatelliteRecord ra = records_[i];
        SatelliteRecord rb = records_[j];
        const std::int64_t lo = starts ? s : s - 1;
        const std::int64_t hi = ends ? s : s + 1;
        Instant best{s, 0.0};
        double best_d = at_second;
        if (hi > lo) {
            Instant found{};
            double found_d = 0.0;
            if (refine_minimum(ra, rb, lo, hi, found, found_d) && found_d < best_d) {
                best = found;
                best_d = found_d;
            }
        }
        if (!(best_d < threshold_km_ * threshold_km_)) return;
        ConjunctionEvent event;
        event.first = i;
        event.second = j;
        // The window's edge second itself when nothing inside is closer.
        event.at_window_start = starts && best.seconds == s && best.fraction == 0.0;
        event.at_window_end = ends && best.seconds == s && best.fraction == 0.0;
        InertialState first{};
        InertialState second{};
        EvaluationStatus status{};
        if (!inertial_state_at(ra, best, first, status) || !inertial_state_at(rb, best, second, status)) return;
        describe_event(first, second, best, event);
        out.push_back(event);
    }

    void finish() {
        const std::size_t n = sets_.size();
        // Each failing set's last whole second.
        for (std::size_t i = 0; i < n; ++i) {
            if (first_failure_[i] > schedule_.last) continue;
            ScreeningFinding finding;
            finding.set = i;
            finding.status = failure_status_[i];
            finding.last_valid = schedule_.from - 1;
            if (first_failure_[i] > 0 && records_[i].error_code == 0) {
                SatelliteRecord record = records_[i];
                const std::int64_t good = schedule_.time(first_failure_[i] - 1);
                finding.last_valid = good;
                for (std::int64_t t = good + 1; t < schedule_.time(first_failure_[i]); ++t) {
                    EvaluationStatus status{};
                    InertialState state{};
                    if (!inertial_state_at(record, Instant{t, 0.0}, state, status)) {
                        finding.status = status;
                        break;
                    }
                    finding.last_valid = t;
                }
            }
            result_.findings.push_back(finding);
        }
        std::vector<ConjunctionEvent>& events = result_.events;
        std::sort(events.begin(), events.end(), [&](const ConjunctionEvent& x, const ConjunctionEvent& y) {
            if (x.tca_unix_ms != y.tca_unix_ms) return x.tca_unix_ms < y.tca_unix_ms;
            if (sets_[x.first].catalog_number != sets_[y.first].catalog_number)
                return sets_[x.first].catalog_number < sets_[y.first].catalog_number;
            if (sets_[x.second].catalog_number != sets_[y.second].catalog_number)
                return sets_[x.second].catalog_number < sets_[y.second].catalog_number;
            if (x.first != y.first) return x.first < y.first;
            if (x.second != y.second) return x.second < y.second;
            if (x.tca.seconds != y.tca.seconds) return x.tca.seconds < y.tca.seconds;
            return x.tca.fraction < y.tca.fraction;
        });
        result_.statistics.events = events.size();
    }

    const std::vector<MeanElements>& sets_;
    const ScreeningSettings& settings_;
    unsigned threads_;
    Schedule schedule_{};
    double threshold_km_ = 0.0;
    std::vector<bool> primary_;
    bool one_vs_all_ = false;
    std::vector<SatelliteRecord> records_;
    std::vector<std::int64_t> first_failure_;  // first failed sample; last + 1 when none
    std::vector<EvaluationStatus> failure_status_;
    std::int64_t block_first_ = 0;
    std::vector<Sample> samples_;
    std::vector<double> acceleration_;  // km/s², the motion filter's bound per set
    std::vector<char> ends_at_;         // per block sample: some set's first failure
    ScreeningResult result_;
};

}  // namespace

ScreeningResult screen_conjunctions(const std::vector<MeanElements>& sets,
                                    const ScreeningSettings& settings) {
    if (sets.empty() || settings.to < settings.from) return {};
    Screener screener(sets, settings);
    return screener.run();
}

}  // namespace sgp4ecef::screening
