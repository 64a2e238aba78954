#include "screening/conjunction_screen.h"

#include <algorithm>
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

// The motion filter's margins (see motion_may_come_close).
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

// Smallest |r0 + v0 τ| for τ between 0 and reach (s; negative reaches look
// back), km.
double closest_on_line(const double* r0, const double* v0, double reach) {
    const double vv = dot(v0, v0);
    double tau = 0.0;
    if (vv > 0.0) {
        tau = -dot(r0, v0) / vv;
        tau = reach >= 0.0 ? std::clamp(tau, 0.0, reach) : std::clamp(tau, reach, 0.0);
    }
    const double p[3] = {r0[0] + v0[0] * tau, r0[1] + v0[1] * tau, r0[2] + v0[2] * tau};
    return std::sqrt(dot(p, p));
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
bool motion_may_come_close(const Sample& a, const Sample& b, double acceleration_bound,
                           double back_reach, double forward_reach, double threshold_km,
                           double scale) {
    const double r0[3] = {b.r[0] - a.r[0], b.r[1] - a.r[1], b.r[2] - a.r[2]};
    const double v0[3] = {b.v[0] - a.v[0], b.v[1] - a.v[1], b.v[2] - a.v[2]};
    const double margin = kMotionMarginKm * scale;
    const double back_pad = 0.5 * acceleration_bound * scale * back_reach * back_reach;
    const double forward_pad = 0.5 * acceleration_bound * scale * forward_reach * forward_reach;
    return closest_on_line(r0, v0, -back_reach) < threshold_km + back_pad + margin ||
           closest_on_line(r0, v0, forward_reach) < threshold_km + forward_pad + margin;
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

// An open-addressing table from a cell's key to its run in the sorted list.
class CellTable {
public:
    void build(const std::vector<std::pair<std::uint64_t, std::uint32_t>>& sorted) {
        std::size_t size = 16;
        while (size < sorted.size() * 2) size *= 2;
        mask_ = size - 1;
        slots_.assign(size, Slot{~std::uint64_t{0}, 0, 0});
        std::size_t i = 0;
        while (i < sorted.size()) {
            std::size_t end = i + 1;
            while (end < sorted.size() && sorted[end].first == sorted[i].first) ++end;
            std::size_t h = hash(sorted[i].first);
            while (slots_[h].key != ~std::uint64_t{0}) h = (h + 1) & mask_;
            slots_[h] = Slot{sorted[i].first, static_cast<std::uint32_t>(i),
                             static_cast<std::uint32_t>(end)};
            i = end;
        }
    }
    // The run [begin, end) of a key; empty when the cell has no object.
    std::pair<std::uint32_t, std::uint32_t> find(std::uint64_t key) const {
        std::size_t h = hash(key);
        while (slots_[h].key != ~std::uint64_t{0}) {
            if (slots_[h].key == key) return {slots_[h].begin, slots_[h].end};
            h = (h + 1) & mask_;
        }
        return {0, 0};
    }

private:
    struct Slot {
        std::uint64_t key;
        std::uint32_t begin;
        std::uint32_t end;
    };
    std::size_t hash(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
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
            std::vector<std::pair<std::uint64_t, std::uint32_t>> cells;
            CellTable table;
            for (std::size_t s = begin; s < end; ++s) {
                const std::int64_t k = k0 + static_cast<std::int64_t>(s);
                grid_step(k, grid_distance, ending_distance, cells, table, found[part], grid_pairs[part]);
            }
        });
        std::vector<Candidate> candidates;
        for (std::size_t p = 0; p < found.size(); ++p) {
            candidates.insert(candidates.end(), found[p].begin(), found[p].end());
            result_.statistics.grid_pairs += grid_pairs[p];
        }
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        result_.statistics.motion_pairs += candidates.size();

        // Whole seconds and refinement of each candidate.
        std::vector<std::vector<ConjunctionEvent>> events(threads_);
        std::vector<std::uint64_t> refined(threads_, 0);
        parallel_slices(candidates.size(), threads_,
                        [&](std::size_t begin, std::size_t end, std::size_t part) {
                            for (std::size_t c = begin; c < end; ++c) {
                                examine(candidates[c], events[part], refined[part]);
                            }
                        });
        for (std::size_t p = 0; p < events.size(); ++p) {
            result_.events.insert(result_.events.end(), events[p].begin(), events[p].end());
            result_.statistics.minima_refined += refined[p];
        }
    }

    void consider(std::int64_t k, std::size_t i, std::size_t j, std::vector<Candidate>& out) {
        if (one_vs_all_ && !primary_[i] && !primary_[j]) return;
        // The first of the pair: the primary, else the earlier set.
        std::size_t first = std::min(i, j);
        std::size_t second = std::max(i, j);
        if (one_vs_all_ && !primary_[first]) std::swap(first, second);
        const double back = static_cast<double>(k == 0 ? 0 : schedule_.time(k) - schedule_.owned_start(k) + 1);
        const double forward = static_cast<double>(
            ends_after(k, i, j) ? schedule_.time(k + 1) - schedule_.time(k)
                                : schedule_.owned_end(k) - schedule_.time(k));
        if (motion_may_come_close(sample(k, first), sample(k, second),
                                  acceleration_[first] + acceleration_[second], back, forward,
                                  threshold_km_, settings_.motion_padding_scale)) {
            out.push_back(Candidate{static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(first),
                                    static_cast<std::uint32_t>(second)});
        }
    }

    void grid_step(std::int64_t k, double grid_distance, double ending_distance,
                   std::vector<std::pair<std::uint64_t, std::uint32_t>>& cells, CellTable& table,
                   std::vector<Candidate>& out, std::uint64_t& grid_pairs) {
        const std::size_t n = sets_.size();
        cells.clear();
        for (std::size_t i = 0; i < n; ++i) {
            if (!alive(k, i)) continue;
            const Sample& s = sample(k, i);
            cells.emplace_back(cell_key(static_cast<std::int64_t>(std::floor(s.r[0] / grid_distance)),
                                        static_cast<std::int64_t>(std::floor(s.r[1] / grid_distance)),
                                        static_cast<std::int64_t>(std::floor(s.r[2] / grid_distance))),
                               static_cast<std::uint32_t>(i));
        }
        std::sort(cells.begin(), cells.end());
        table.build(cells);
        const double limit = grid_distance * grid_distance;
        auto check = [&](std::size_t i, std::size_t j) {
            const Sample& a = sample(k, i);
            const Sample& b = sample(k, j);
            const double d[3] = {b.r[0] - a.r[0], b.r[1] - a.r[1], b.r[2] - a.r[2]};
            if (dot(d, d) < limit) {
                ++grid_pairs;
                consider(k, i, j, out);
            }
        };
        auto neighbours = [&](std::size_t at, bool half, auto&& visit) {
            const std::uint64_t key = cells[at].first;
            const std::int64_t cx = static_cast<std::int64_t>(key >> 42);
            const std::int64_t cy = static_cast<std::int64_t>((key >> 21) & ((1u << 21) - 1));
            const std::int64_t cz = static_cast<std::int64_t>(key & ((1u << 21) - 1));
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dz = -1; dz <= 1; ++dz) {
                        // Half the neighbourhood (and the cell itself
                        // separately) visits each pair of cells once.
                        const int code = dx * 9 + dy * 3 + dz;
                        if (half && code <= 0) continue;
                        const std::uint64_t other = (static_cast<std::uint64_t>(cx + dx) << 42) |
                                                    (static_cast<std::uint64_t>(cy + dy) << 21) |
                                                    static_cast<std::uint64_t>(cz + dz);
                        const auto [b, e] = table.find(other);
                        for (std::uint32_t m = b; m < e; ++m) visit(cells[m].second);
                    }
                }
            }
        };
        if (!one_vs_all_) {
            std::size_t run = 0;
            while (run < cells.size()) {
                std::size_t run_end = run + 1;
                while (run_end < cells.size() && cells[run_end].first == cells[run].first) ++run_end;
                for (std::size_t a = run; a < run_end; ++a) {
                    for (std::size_t b = a + 1; b < run_end; ++b) check(cells[a].second, cells[b].second);
                }
                neighbours(run, true, [&](std::uint32_t j) {
                    for (std::size_t a = run; a < run_end; ++a) check(cells[a].second, j);
                });
                run = run_end;
            }
        } else {
            for (std::size_t a = 0; a < cells.size(); ++a) {
                const std::size_t p = cells[a].second;
                if (!primary_[p]) continue;
                neighbours(a, false, [&](std::uint32_t j) {
                    if (j == p || (primary_[j] && j < p)) return;
                    check(p, j);
                });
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
        const std::int64_t lo = std::max(schedule_.from, own_start - 1);
        const std::int64_t hi = std::min(schedule_.to, own_end);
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
        for (std::size_t c = 0; c < count; ++c) {
            if (sa[c] != EvaluationStatus::kSuccess || sb[c] != EvaluationStatus::kSuccess) {
                last = lo + static_cast<std::int64_t>(c) - 1;
                pair_end = true;
                break;
            }
        }
        if (ending && last == hi) pair_end = true;  // the next sample fails
        std::vector<double> d(count);
        for (std::size_t c = 0; lo + static_cast<std::int64_t>(c) <= last; ++c) {
            d[c] = squared_distance(a[c].position, b[c].position);
        }
        for (std::int64_t s = std::max(own_start, lo); s < own_end && s <= last; ++s) {
            const std::size_t c = static_cast<std::size_t>(s - lo);
            const bool starts = s == schedule_.from;
            const bool ends = s == last && pair_end;
            if (!starts && !(d[c - 1] > d[c])) continue;
            if (!ends && !(d[c] <= d[c + 1])) continue;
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
