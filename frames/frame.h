#pragma once
// The frames a state can be reported in, and the per-instant orientation
// that takes the theory's inertial state into one of them.
//
//   teme  the theory's own true-equator, mean-equinox frame: the state as
//         the propagation step gives it, km -> m and km/s -> m/s
//   pef   pseudo-Earth-fixed: teme turned about the pole by the sidereal
//         angle of sidereal_time_iau2006 with UTC taken as UT1, velocity
//         relative to the rotating Earth (earth_fixed_state_at's frame,
//         bit for bit)
//   itrf  the same rotation at UT1 = UTC + (UT1-UTC), then the polar-motion
//         matrix W (ERFA eraPom00, s' from eraSp00): r = W R3(theta(UT1)) r_teme
//   gcrs  the itrf state taken to GCRS by ERFA's IAU 2006/2000A
//         celestial-to-terrestrial matrix, inertial velocity
//
// An orientation is computed once per instant (orient) and applied to any
// number of states (to_frame): a catalogue evaluated at shared instants pays
// for the nutation series of gcrs once per instant, not once per set. Both
// functions are pure; an EarthOrientationTable is only read, so one table
// and one orientation may serve any number of threads at once.

#include <optional>
#include <string_view>
#include <vector>

#include "earth_fixed/earth_fixed_state.h"
#include "frames/earth_orientation.h"
#include "propagation/satellite_record.h"

namespace sgp4ecef::frames {

enum class Frame : int { kPef = 0, kTeme = 1, kItrf = 2, kGcrs = 3 };

// A state in the frame asked for: x, y, z in m, vx, vy, vz in m/s; success
// is true when all six are finite. The Earth-fixed service's type, so that
// the faces carry every frame alike.
using FrameState = EarthFixedState;

// Why a frame's orientation or state could not be had. The numbers continue
// the Earth-fixed service's EvaluationStatus (12 is its kNotFinite), so that
// a face can report either in one status column.
enum class FrameStatus : int {
    kSuccess = 0,
    kNotFinite = 12,               // the state came out as NaN or infinity
    kNoEarthOrientationData = 14,  // outside the table's span, in its predictions
                                   // when they are refused, or no table at all
};

// "ok", "the state is not finite", or exactly
// "no Earth orientation data for this instant".
std::string_view frame_status_text(FrameStatus status);

// The frame's name as the faces spell it ("pef", "teme", "itrf", "gcrs"),
// and back; nullopt for any other name.
std::string_view frame_name(Frame frame);
std::optional<Frame> frame_from_name(std::string_view name);

// The frame of an enum value from outside C++ (a C or Python face's int);
// nullopt for any value that is not one of Frame's. Every function here
// takes valid Frame values only.
std::optional<Frame> frame_from_value(int value);

// Whether the frame needs Earth orientation data (itrf, gcrs).
bool needs_earth_orientation(Frame frame);

// Whether states in the frame are taken by an orientation per instant
// (orient, to_frame); false for pef, which the Earth-fixed service gives
// directly.
bool orients_per_instant(Frame frame);

// Whether the frame turns with the Earth (pef, itrf): geodetic coordinates,
// look angles and ground tracks are taken from its states.
bool is_earth_fixed(Frame frame);

// The frames' names in the table's order (the default, pef, first); those
// of the Earth-fixed frames alone with earth_fixed_only.
std::vector<std::string_view> frame_names(bool earth_fixed_only = false);

// The Earth orientation data an instant is answered from.
struct EarthOrientationInput {
    const EarthOrientationTable* table = nullptr;  // not owned; null: none
    EarthOrientationOptions options;
};

// Everything a frame needs at one instant; computed by orient, read by
// to_frame. Plain data, cheap to copy.
struct InstantOrientation {
    Frame frame = Frame::kPef;
    double jd = 0.0;           // the instant, UTC Julian date day part, days
    double jf = 0.0;           // and fraction
    EarthOrientationValues eop{};  // values used; zeros for teme and pef
    double ut1_jd = 0.0;       // UT1 Julian date of the sidereal angle, day part, days
    double ut1_jf = 0.0;       // and fraction (pef, and a zero UT1-UTC: 0, the date one double)
    double theta = 0.0;        // sidereal angle, rad (pef: at UTC, not reduced; itrf,
                               // gcrs: reduced to [0, 2 pi) unless ut1_jf is 0)
    bool polar_motion = false;     // w is not the identity
    double w[3][3] = {};           // polar-motion matrix W, TIRS -> ITRS
    double teme_to_gcrs[3][3] = {};  // gcrs: the whole rotation, applied to r and v
};

// The orientation of a frame at a UTC instant.
//
// frame    the frame wanted
// jd, jf   UTC Julian date, day part and fraction (as earth_fixed_state_at
//          forms them: jd whole + 0.5, jf in [0, 1))
// eop      the table and options; read for itrf and gcrs only
// out      written in full on success; on failure frame, jd and jf only
//          (the rest as a default InstantOrientation)
// returns kSuccess, or kNoEarthOrientationData for itrf and gcrs when there
//         is no table, the instant lies outside its span, or it draws on
//         predictions that eop.options refuses
FrameStatus orient(Frame frame, double jd, double jf, const EarthOrientationInput& eop,
                   InstantOrientation& out);

// The theory's state in the orientation's frame.
//
// orientation  from orient (success)
// position     TEME, km;  velocity  TEME, km/s
// returns the state in m and m/s; success false (kNotFinite) when any of
// the six numbers is not finite
FrameState to_frame(const InstantOrientation& orientation, const Vector3& position,
                    const Vector3& velocity);

}  // namespace sgp4ecef::frames
