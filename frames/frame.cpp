// The table of frames, the per-instant orientation and the state in a frame.

#include "frames/frame.h"

#include <cmath>

#include "frames/frame_variant.h"

namespace sgp4ecef::frames {

namespace {

// Indexed by Frame's value.
const FrameVariant* const kFrames[] = {&kPefFrame, &kTemeFrame, &kItrfFrame, &kGcrsFrame};

// The Frame's int indexes kFrames directly, with no check, so callers pass valid Frame values only
// and the array's order must follow the enum's numbers (kPef 0, kTeme 1, kItrf 2, kGcrs 3).
const FrameVariant& variant_of(Frame frame) { return *kFrames[static_cast<int>(frame)]; }

}  // namespace

const FrameVariant& frame_variant(Frame frame) { return variant_of(frame); }

// A frame with a direct_state function has its states given whole by that function, so it gets no
// per-instant orientation.
bool orients_per_instant(Frame frame) { return variant_of(frame).direct_state == nullptr; }

void mark_finite(FrameState& s) {
    // success is true only when all six components are finite; one NaN or infinity makes the whole
    // state fail.
    s.success = std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z) &&
                std::isfinite(s.vx) && std::isfinite(s.vy) && std::isfinite(s.vz);
}

std::string_view frame_status_text(FrameStatus status) {
    switch (status) {
        case FrameStatus::kSuccess:
            return "ok";
        case FrameStatus::kNotFinite:
            return "the state is not finite";
        case FrameStatus::kNoEarthOrientationData:
            return "no Earth orientation data for this instant";
    }
    // Reached only for an int cast to FrameStatus that is none of the three listed values.
    return "unknown status";
}

std::string_view frame_name(Frame frame) { return variant_of(frame).name; }

std::optional<Frame> frame_from_name(std::string_view name) {
    for (const FrameVariant* v : kFrames) {
        // Exact, case-sensitive comparison with each variant's name, so "PEF" gives nullopt.
        if (v->name == name) {
            return v->frame;
        }
    }
    return std::nullopt;
}

std::optional<Frame> frame_from_value(int value) {
    for (const FrameVariant* v : kFrames) {
        // Each variant's value is compared rather than casting, so an outside int such as 7 gives
        // nullopt instead of an invalid Frame.
        if (static_cast<int>(v->frame) == value) {
            return v->frame;
        }
    }
    return std::nullopt;
}

bool needs_earth_orientation(Frame frame) { return variant_of(frame).needs_earth_orientation; }

bool is_earth_fixed(Frame frame) { return variant_of(frame).earth_fixed; }

std::vector<std::string_view> frame_names(bool earth_fixed_only) {
    std::vector<std::string_view> names;
    for (const FrameVariant* v : kFrames) {
        if (!earth_fixed_only || v->earth_fixed) names.push_back(v->name);
    }
    return names;
}

FrameStatus orient(Frame frame, double jd, double jf, const EarthOrientationInput& eop,
                   InstantOrientation& out) {
    // Resetting out first is what leaves frame, jd and jf as the only fields written when either
    // check below fails.
    out = InstantOrientation{};
    out.frame = frame;
    out.jd = jd;
    out.jf = jf;
    const FrameVariant& variant = variant_of(frame);
    // A null table short-circuits before values_at is called; values_at may have written part of
    // out.eop before refusing, hence the reset.
    if (variant.needs_earth_orientation &&
        (eop.table == nullptr || !eop.table->values_at(jd, jf, eop.options, out.eop))) {
        out.eop = EarthOrientationValues{};
        return FrameStatus::kNoEarthOrientationData;
    }
    // prepare fills the rest of out from jd, jf and out.eop; its failure is reported as missing
    // Earth orientation data too.
    if (!variant.prepare(out)) {
        return FrameStatus::kNoEarthOrientationData;
    }
    return FrameStatus::kSuccess;
}

FrameState to_frame(const InstantOrientation& orientation, const Vector3& position,
                    const Vector3& velocity) {
    return variant_of(orientation.frame).apply(orientation, position, velocity);
}

}  // namespace sgp4ecef::frames
