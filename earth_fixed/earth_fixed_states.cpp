// States of one satellite at many instants: blocks of instants evaluated
// one per vector lane, on the instruction set that chosen_vector_target()
// names, with the bits of the single-instant evaluation.
//
// The per-instant calendar work (the Julian date, the minutes since the
// epoch and their checks) is scalar; the theory and the rotation run on
// vectors (propagation/propagate_lanes-inl.h, earth_fixed_lanes-inl.h). The
// vector code never writes the record: afterwards the record's working
// fields are brought to what the sequence of single-instant evaluations
// leaves by propagating again, with the scalar code, the last instants that
// wrote each group of them (see replay_last_writers).
//
// Compiled once per instruction set through hwy/foreach_target.h (this file
// includes itself); the dispatch is the project's own, by VectorTarget.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "earth_fixed/earth_fixed_states.h"
#include "earth_fixed/earth_fixed_states_detail.h"
#include "earth_fixed/state_block.h"
#include "earth_fixed/utc_calendar.h"
#include "maths/vector_target.h"
#include "propagation/propagator.h"

#if defined(SGP4ECEF_VECTOR)
// SSSE3 is never chosen (VectorTarget has no such level): not compiled.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS HWY_SSSE3
#endif
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "earth_fixed/earth_fixed_states.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "earth_fixed/earth_fixed_lanes-inl.h"
#include "hwy/highway.h"
#include "propagation/lane_maths-inl.h"
#include "propagation/propagate_lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace sgp4ecef::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using StateTag = hn::CappedTag<double, kMaxStateLanes>;

std::size_t StateBlockLanes() { return hn::Lanes(StateTag()); }

// Every lane of `block`: propagate, then the rotation to the Earth-fixed
// frame (or the inertial state as it is), and the finiteness check.
void EvaluateStateBlock(const SatelliteRecord& record, StateBlock& block) {
    const StateTag d;
    using D = StateTag;
    using V = hn::Vec<D>;
    const V t = hn::LoadU(d, block.minutes);
    const ResonanceLanes<D> stored{hn::Set(d, block.atime), hn::Set(d, block.xli),
                                   hn::Set(d, block.xni)};
    const SharedRecordValues shared{block.mean_motion_power, block.sin_inclination,
                                    block.cos_inclination};
    const PropagationLanes<D> theory = PropagateLanes(d, record, t, stored, shared);

    V x = theory.x, y = theory.y, z = theory.z;
    V vx = theory.vx, vy = theory.vy, vz = theory.vz;
    if (block.earth_fixed) {
        V sin_theta, cos_theta;
        SinCosLanes(
            d,
            EarthFixedRotationAngleLanes(d, hn::LoadU(d, block.jd_day),
                                         hn::LoadU(d, block.jd_fraction)),
            sin_theta, cos_theta);
        const EarthFixedLanes<D> fixed =
            RotateToEarthFixedLanes(d, x, y, z, vx, vy, vz, sin_theta, cos_theta);
        x = fixed.x;
        y = fixed.y;
        z = fixed.z;
        vx = fixed.vx;
        vy = fixed.vy;
        vz = fixed.vz;
    }
    const auto finite =
        hn::And(hn::And(hn::And(hn::IsFinite(x), hn::IsFinite(y)), hn::IsFinite(z)),
                hn::And(hn::And(hn::IsFinite(vx), hn::IsFinite(vy)), hn::IsFinite(vz)));
    const auto succeeded = theory.status == hn::Zero(d);
    const V status = hn::IfThenElse(
        hn::AndNot(finite, succeeded),
        hn::Set(d, static_cast<double>(EvaluationStatus::kNotFinite)), theory.status);

    hn::StoreU(x, d, block.state[0]);
    hn::StoreU(y, d, block.state[1]);
    hn::StoreU(z, d, block.state[2]);
    hn::StoreU(vx, d, block.state[3]);
    hn::StoreU(vy, d, block.state[4]);
    hn::StoreU(vz, d, block.state[5]);
    hn::StoreU(status, d, block.status);
    hn::StoreU(theory.reached.atime, d, block.end_atime);
    hn::StoreU(theory.reached.xli, d, block.end_xli);
    hn::StoreU(theory.reached.xni, d, block.end_xni);
}

}  // namespace sgp4ecef::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif  // SGP4ECEF_VECTOR

#if !defined(SGP4ECEF_VECTOR) || HWY_ONCE

namespace sgp4ecef {

namespace {

// The compiled code of one instruction set.
struct BlockKernel {
    void (*evaluate)(const SatelliteRecord&, StateBlock&) = nullptr;  // null: scalar loop
    std::size_t lanes = 1;
    VectorTarget target = VectorTarget::kScalarLoop;
};

BlockKernel kernel_for(VectorTarget wanted) {
    [[maybe_unused]] const int level = static_cast<int>(wanted);
#if defined(SGP4ECEF_VECTOR)
#if HWY_TARGETS & HWY_AVX3
    if (level >= static_cast<int>(VectorTarget::kAvx512)) {
        return {&N_AVX3::EvaluateStateBlock, N_AVX3::StateBlockLanes(), VectorTarget::kAvx512};
    }
#endif
#if HWY_TARGETS & HWY_AVX2
    if (level >= static_cast<int>(VectorTarget::kAvx2)) {
        return {&N_AVX2::EvaluateStateBlock, N_AVX2::StateBlockLanes(), VectorTarget::kAvx2};
    }
#endif
#if HWY_TARGETS & HWY_SSE4
    if (level >= static_cast<int>(VectorTarget::kSse4)) {
        return {&N_SSE4::EvaluateStateBlock, N_SSE4::StateBlockLanes(), VectorTarget::kSse4};
    }
#endif
    // The portable code: EMU128, or SCALAR (one lane) where the compiler
    // cannot build EMU128 (GCC before 12.3).
#if HWY_TARGETS & HWY_EMU128
    if (level >= static_cast<int>(VectorTarget::kEmulated)) {
        return {&N_EMU128::EvaluateStateBlock, N_EMU128::StateBlockLanes(),
                VectorTarget::kEmulated};
    }
#elif HWY_TARGETS & HWY_SCALAR
    if (level >= static_cast<int>(VectorTarget::kEmulated)) {
        return {&N_SCALAR::EvaluateStateBlock, N_SCALAR::StateBlockLanes(),
                VectorTarget::kEmulated};
    }
#endif
#endif
    return {};
}

// Below this many instants the public functions evaluate one at a time: a
// vector block and the scalar re-evaluation at the end would cost more.
constexpr std::size_t kFewestForVectors = 4;

// The last instants whose propagation wrote each group of the record's
// working fields, by their statuses: every propagation writes error_code,
// last_time and the resonance integrator; those that pass the mean
// eccentricity check write the current mean elements (cur_*); deep space
// writes the long-period coefficients (aycof, xlcof) after the perturbed
// eccentricity check, and the inclination functions (x3thm1, x1mth2, x7thm1)
// after the semi-latus rectum check. A scalar propagation at each of them,
// in order, leaves the record as the whole sequence leaves it: what one
// propagation writes depends on its time and the initialisation alone (the
// integrator's step points are the same multiples of 720 minutes whatever
// it integrated before).
class LastWriters {
public:
    void note(std::size_t index, double minutes, EvaluationStatus status) {
        set(kReached, index, minutes);
        switch (status) {
            case EvaluationStatus::kSuccess:
            case EvaluationStatus::kDecayed:
            case EvaluationStatus::kNotFinite:
                set(kEveryField, index, minutes);
                [[fallthrough]];
            case EvaluationStatus::kSemiLatusRectumNegative:
                set(kCoefficients, index, minutes);
                [[fallthrough]];
            case EvaluationStatus::kPerturbedEccentricityOutOfRange:
                set(kCurrentElements, index, minutes);
                break;
            default:
                break;
        }
    }

    // Propagates `record` again at each noted instant, earliest first.
    void replay(SatelliteRecord& record) const {
        std::array<Writer, kGroups> order = writers_;
        std::sort(order.begin(), order.end(),
                  [](const Writer& a, const Writer& b) { return a.index < b.index; });
        std::ptrdiff_t done = -1;
        for (const Writer& w : order) {
            if (w.index < 0 || w.index == done) continue;
            Vector3 position{};
            Vector3 velocity{};
            propagate(record, w.minutes, position, velocity);
            done = w.index;
        }
    }

private:
    enum Group { kReached, kCurrentElements, kCoefficients, kEveryField, kGroups };
    struct Writer {
        std::ptrdiff_t index = -1;
        double minutes = 0.0;
    };
    void set(Group group, std::size_t index, double minutes) {
        writers_[group] = {static_cast<std::ptrdiff_t>(index), minutes};
    }
    std::array<Writer, kGroups> writers_{};
};

// The UTC Julian dates of instants as instant_julian_date forms them, with
// the day part of a whole second kept from the previous instant of the same
// Unix day: utc_julian_date's day part depends on the date alone, and its
// fraction is the second of the day (an exact whole number) / 86400.
class InstantDates {
public:
    bool date(const Instant& instant, double& jd, double& jf, EvaluationStatus& status) {
        if (instant.fraction != 0.0 || instant.seconds < kEarliestUnixTime ||
            instant.seconds > kLatestUnixTime) {
            return instant_julian_date(instant, jd, jf, status);
        }
        std::int64_t day = instant.seconds / 86400;
        std::int64_t second = instant.seconds % 86400;
        if (second < 0) {
            second += 86400;
            day -= 1;
        }
        if (!held_ || day != day_) {
            UtcCalendarTime utc{};
            unix_to_utc_calendar(instant.seconds, utc);
            double fraction = 0.0;
            utc_julian_date(utc, day_jd_, fraction);
            day_ = day;
            day_start_ = day * 86400;
            held_ = true;
        }
        jd = day_jd_;
        jf = static_cast<double>(second) / 86400.0;
        return true;
    }

    // The dates of instants first .. first + n - 1 at once where each is a
    // whole second inside the calendar on the Unix day held (the usual
    // block of a series): what date() gives each of them, with one test per
    // instant instead of its division into day and second. Returns false,
    // writing nothing, where any instant is another kind.
    template <class InstantAt>
    bool held_day_whole_seconds(InstantAt instant_at, std::size_t first, std::size_t n,
                                double* jd, double* jf) const {
        if (!held_) return false;
        std::array<std::int64_t, kMaxStateLanes> second{};
        bool all = true;
        for (std::size_t j = 0; j < n; ++j) {
            const Instant instant = instant_at(first + j);
            const bool inside =
                instant.seconds >= kEarliestUnixTime && instant.seconds <= kLatestUnixTime;
            second[j] = inside ? instant.seconds - day_start_ : -1;
            all = all && inside && instant.fraction == 0.0 && second[j] >= 0 && second[j] < 86400;
        }
        if (!all) return false;
        for (std::size_t j = 0; j < n; ++j) {
            jd[j] = day_jd_;
            jf[j] = static_cast<double>(second[j]) / 86400.0;
        }
        return true;
    }

private:
    bool held_ = false;  // day_, day_start_ and day_jd_ are those of a day
    std::int64_t day_ = 0;
    std::int64_t day_start_ = 0;  // Unix time of its 00:00:00
    double day_jd_ = 0.0;
};

// What the calendar work found for one lane of a block.
struct LaneInstant {
    EvaluationStatus status = EvaluationStatus::kSuccess;  // kSuccess: evaluated
    bool dated = false;       // the Julian date was formed (jd, jf written)
    double jd = 0.0;          // days
    double jf = 0.0;          // days
    double minutes = 0.0;     // since the epoch
};

EvaluationStatus block_status(const StateBlock& block, std::size_t j) {
    return static_cast<EvaluationStatus>(static_cast<int>(block.status[j]));
}

// The evaluation of count instants in blocks. instant_at(i) gives instant
// i; write(i, lane, block) stores the result of instant i from `block`
// (lane.status kSuccess) or from the calendar work alone.
template <class InstantAt, class Write>
void evaluate_in_blocks(const BlockKernel& kernel, SatelliteRecord& record, std::size_t count,
                        bool earth_fixed, InstantAt instant_at, Write write) {
    StateBlock block{};
    block.earth_fixed = earth_fixed;
    shared_record_values(record, block);
    block.atime = record.atime;
    block.xli = record.xli;
    block.xni = record.xni;
    LastWriters writers;
    InstantDates dates;
    std::array<LaneInstant, kMaxStateLanes> lanes{};
    for (std::size_t start = 0; start < count; start += kernel.lanes) {
        const std::size_t used = std::min(kernel.lanes, count - start);
        std::size_t evaluated = 0;  // lanes whose instant goes to the theory
        std::ptrdiff_t first_evaluated = -1;
        // The usual block of a series: whole seconds of the day held, every
        // one near enough to the epoch.
        bool at_once = dates.held_day_whole_seconds(instant_at, start, used, block.jd_day,
                                                    block.jd_fraction);
        for (std::size_t j = 0; at_once && j < used; ++j) {
            LaneInstant& lane = lanes[j];
            lane.status = EvaluationStatus::kSuccess;
            lane.dated = true;
            lane.jd = block.jd_day[j];
            lane.jf = block.jd_fraction[j];
            at_once = minutes_since_epoch(record, lane.jd, lane.jf, lane.minutes, lane.status);
            block.minutes[j] = lane.minutes;
        }
        if (at_once) {
            evaluated = used;
            first_evaluated = 0;
        }
        // Otherwise lane by lane, each with its own checks.
        for (std::size_t j = 0; !at_once && j < used; ++j) {
            LaneInstant& lane = lanes[j];
            lane.status = EvaluationStatus::kSuccess;
            lane.dated = dates.date(instant_at(start + j), lane.jd, lane.jf, lane.status);
            if (lane.dated &&
                minutes_since_epoch(record, lane.jd, lane.jf, lane.minutes, lane.status)) {
                block.minutes[j] = lane.minutes;
                block.jd_day[j] = lane.jd;
                block.jd_fraction[j] = lane.jf;
                if (first_evaluated < 0) first_evaluated = static_cast<std::ptrdiff_t>(j);
                ++evaluated;
                continue;
            }
            block.minutes[j] = std::numeric_limits<double>::quiet_NaN();  // filled below
        }
        // A lane without an instant takes an evaluated lane's: ordinary
        // arguments keep the elementary functions on their fast paths, and
        // the integrator takes no step of its own for it. (Nothing to fill
        // in the usual block, every lane evaluated.)
        if (evaluated < kernel.lanes) {
            for (std::size_t j = 0; j < kernel.lanes; ++j) {
                if (j < used && !std::isnan(block.minutes[j])) continue;
                if (first_evaluated >= 0) {
                    block.minutes[j] = block.minutes[first_evaluated];
                    block.jd_day[j] = block.jd_day[first_evaluated];
                    block.jd_fraction[j] = block.jd_fraction[first_evaluated];
                } else {
                    block.minutes[j] = 0.0;
                    block.jd_day[j] = record.epoch_jd;
                    block.jd_fraction[j] = record.epoch_jd_fraction;
                }
            }
        }
        kernel.evaluate(record, block);
        std::ptrdiff_t last_evaluated = -1;
        if (evaluated == used) {
            // Every instant evaluated: where every lane also succeeded, the
            // last lane is the last writer of every group of fields.
            bool all_succeeded = true;
            for (std::size_t j = 0; j < used; ++j) {
                all_succeeded =
                    all_succeeded && block_status(block, j) == EvaluationStatus::kSuccess;
                write(start + j, lanes[j], block, j);
            }
            last_evaluated = static_cast<std::ptrdiff_t>(used) - 1;
            if (all_succeeded) {
                writers.note(start + used - 1, lanes[used - 1].minutes, EvaluationStatus::kSuccess);
            } else {
                for (std::size_t j = 0; j < used; ++j) {
                    writers.note(start + j, lanes[j].minutes, block_status(block, j));
                }
            }
        } else {
            for (std::size_t j = 0; j < used; ++j) {
                const bool evaluated_lane =
                    lanes[j].dated && lanes[j].status == EvaluationStatus::kSuccess;
                if (evaluated_lane) {
                    writers.note(start + j, lanes[j].minutes, block_status(block, j));
                    last_evaluated = static_cast<std::ptrdiff_t>(j);
                }
                write(start + j, lanes[j], block, j);
            }
        }
        // The next block's lanes may start from the step point of this
        // block's last instant, as the next scalar evaluation would.
        if (last_evaluated >= 0) {
            block.atime = block.end_atime[last_evaluated];
            block.xli = block.end_xli[last_evaluated];
            block.xni = block.end_xni[last_evaluated];
        }
    }
    record.atime = block.atime;
    record.xli = block.xli;
    record.xni = block.xni;
    writers.replay(record);
}

template <class InstantAt>
void earth_fixed_in_blocks(const BlockKernel& kernel, SatelliteRecord& record,
                           std::size_t count, InstantAt instant_at, EarthFixedState* states,
                           EvaluationStatus* statuses) {
    evaluate_in_blocks(
        kernel, record, count, true, instant_at,
        [states, statuses](std::size_t i, const LaneInstant& lane, const StateBlock& block,
                           std::size_t j) {
            EarthFixedState state{};
            state.success = false;
            EvaluationStatus status = lane.status;
            if (lane.dated && status == EvaluationStatus::kSuccess) {
                status = block_status(block, j);
                if (status == EvaluationStatus::kSuccess || status == EvaluationStatus::kNotFinite) {
                    state.x = block.state[0][j];
                    state.y = block.state[1][j];
                    state.z = block.state[2][j];
                    state.vx = block.state[3][j];
                    state.vy = block.state[4][j];
                    state.vz = block.state[5][j];
                    state.success = status == EvaluationStatus::kSuccess;
                }
            }
            states[i] = state;
            statuses[i] = status;
        });
}

}  // namespace

namespace detail {

VectorTarget compiled_vector_target(VectorTarget wanted) { return kernel_for(wanted).target; }

std::size_t vector_lanes(VectorTarget wanted) { return kernel_for(wanted).lanes; }

void earth_fixed_states_at_on(VectorTarget target, SatelliteRecord& record,
                              const Instant* instants, std::size_t count,
                              EarthFixedState* states, EvaluationStatus* statuses) {
    const BlockKernel kernel = kernel_for(target);
    if (kernel.evaluate == nullptr) {
        for (std::size_t i = 0; i < count; ++i) {
            states[i] = earth_fixed_state_at(record, instants[i], statuses[i]);
        }
        return;
    }
    earth_fixed_in_blocks(
        kernel, record, count, [instants](std::size_t i) { return instants[i]; }, states,
        statuses);
}

void earth_fixed_states_at_on(VectorTarget target, SatelliteRecord& record,
                              const std::int64_t* unix_times, std::size_t count,
                              EarthFixedState* states, EvaluationStatus* statuses) {
    const BlockKernel kernel = kernel_for(target);
    if (kernel.evaluate == nullptr) {
        for (std::size_t i = 0; i < count; ++i) {
            states[i] = earth_fixed_state_at(record, Instant{unix_times[i], 0.0}, statuses[i]);
        }
        return;
    }
    earth_fixed_in_blocks(
        kernel, record, count,
        [unix_times](std::size_t i) { return Instant{unix_times[i], 0.0}; }, states, statuses);
}

void inertial_states_at_on(VectorTarget target, SatelliteRecord& record, const Instant* instants,
                           std::size_t count, InertialState* states,
                           EvaluationStatus* statuses) {
    const BlockKernel kernel = kernel_for(target);
    if (kernel.evaluate == nullptr) {
        for (std::size_t i = 0; i < count; ++i) {
            inertial_state_at(record, instants[i], states[i], statuses[i]);
        }
        return;
    }
    // As inertial_state_at: the Julian date is written once formed, the
    // position and velocity wherever the propagation wrote them (also for a
    // decayed orbit), nothing else.
    evaluate_in_blocks(
        kernel, record, count, false, [instants](std::size_t i) { return instants[i]; },
        [states, statuses](std::size_t i, const LaneInstant& lane, const StateBlock& block,
                           std::size_t j) {
            EvaluationStatus status = lane.status;
            if (lane.dated) {
                states[i].jd_day = lane.jd;
                states[i].jd_fraction = lane.jf;
            }
            if (lane.dated && status == EvaluationStatus::kSuccess) {
                status = block_status(block, j);
                if (status == EvaluationStatus::kSuccess || status == EvaluationStatus::kNotFinite ||
                    status == EvaluationStatus::kDecayed) {
                    states[i].position = {block.state[0][j], block.state[1][j], block.state[2][j]};
                    states[i].velocity = {block.state[3][j], block.state[4][j], block.state[5][j]};
                }
            }
            statuses[i] = status;
        });
}

}  // namespace detail

void earth_fixed_states_at(SatelliteRecord& record, const Instant* instants, std::size_t count,
                           EarthFixedState* states, EvaluationStatus* statuses) {
    const VectorTarget target =
        count < kFewestForVectors ? VectorTarget::kScalarLoop : chosen_vector_target();
    detail::earth_fixed_states_at_on(target, record, instants, count, states, statuses);
}

void earth_fixed_states_at(SatelliteRecord& record, const std::int64_t* unix_times,
                           std::size_t count, EarthFixedState* states,
                           EvaluationStatus* statuses) {
    const VectorTarget target =
        count < kFewestForVectors ? VectorTarget::kScalarLoop : chosen_vector_target();
    detail::earth_fixed_states_at_on(target, record, unix_times, count, states, statuses);
}

void inertial_states_at(SatelliteRecord& record, const Instant* instants, std::size_t count,
                        InertialState* states, EvaluationStatus* statuses) {
    const VectorTarget target =
        count < kFewestForVectors ? VectorTarget::kScalarLoop : chosen_vector_target();
    detail::inertial_states_at_on(target, record, instants, count, states, statuses);
}

}  // namespace sgp4ecef

#endif  // !SGP4ECEF_VECTOR || HWY_ONCE
