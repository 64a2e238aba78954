#pragma once
// One frame: its name, what it needs, how it prepares an instant and how it
// turns a state. One file per frame (teme_frame.cpp, pef_frame.cpp,
// itrf_frame.cpp, gcrs_frame.cpp), chosen from the table in frame.cpp;
// nothing else branches on the frame.

#include <cstddef>
#include <string_view>

#include "frames/frame.h"

namespace sgp4ecef::frames {

struct FrameVariant {
    Frame frame;
    std::string_view name;
    bool needs_earth_orientation;
    bool earth_fixed;  // turns with the Earth: geodetic coordinates and tracks apply
    // Fills the frame's part of `out`; jd, jf and eop are set already (eop
    // zeros when the frame needs none). Returns false when the instant
    // cannot be oriented (a date ERFA cannot convert).
    bool (*prepare)(InstantOrientation& out);
    // The theory's state (km, km/s) in this frame (m, m/s).
    FrameState (*apply)(const InstantOrientation& orientation, const Vector3& position,
                        const Vector3& velocity);
    // A frame the Earth-fixed service gives directly, without an orientation
    // per instant (pef: earth_fixed_state_at and earth_fixed_states_at, bit
    // for bit what prepare and apply give, faster); null for the others.
    EarthFixedState (*direct_state)(SatelliteRecord& record, const Instant& instant,
                                    EvaluationStatus& status);
    void (*direct_states)(SatelliteRecord& record, const Instant* instants, std::size_t count,
                          EarthFixedState* states, EvaluationStatus* statuses);
};

// The table's row of a frame.
const FrameVariant& frame_variant(Frame frame);

extern const FrameVariant kTemeFrame;
extern const FrameVariant kPefFrame;
extern const FrameVariant kItrfFrame;
extern const FrameVariant kGcrsFrame;

// Prepares what itrf needs (UT1 date, sidereal angle, W); gcrs builds on it.
bool prepare_itrf(InstantOrientation& out);

// success: all six numbers finite.
void mark_finite(FrameState& state);

}  // namespace sgp4ecef::frames
