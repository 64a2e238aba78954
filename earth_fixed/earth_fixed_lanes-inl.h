// The Earth-fixed part of the evaluation over the lanes of a vector: the
// sidereal angle of each lane's Julian date, and the rotation of the
// theory's inertial state into the Earth-fixed frame with the transport
// term of the Earth's rotation.
//
// The lane-wise twins of sidereal_time_iau2006, earth_fixed_rotation_angle
// and the rotation in earth_fixed_state.cpp: every lane performs the scalar
// operations in the scalar order and grouping (no fused multiply-add), so
// that each lane's bits are the scalar ones. Keep both files in step.
//
// Included once per instruction set by code compiled with
// hwy/foreach_target.h; hence the toggling include guard.

#if defined(SGP4ECEF_EARTH_FIXED_EARTH_FIXED_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SGP4ECEF_EARTH_FIXED_EARTH_FIXED_LANES_INL_H_
#undef SGP4ECEF_EARTH_FIXED_EARTH_FIXED_LANES_INL_H_
#else
#define SGP4ECEF_EARTH_FIXED_EARTH_FIXED_LANES_INL_H_
#endif

#include "earth_fixed/earth_fixed_state.h"
#include "hwy/highway.h"
#include "propagation/theory_constants.h"

HWY_BEFORE_NAMESPACE();
namespace sgp4ecef::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// earth_fixed_rotation_angle on lanes: the sidereal angle in radians, not
// reduced to one turn, at the UTC Julian dates jd_day + jd_fraction (days).
template <class D>
HWY_INLINE hn::Vec<D> EarthFixedRotationAngleLanes(D d, hn::Vec<D> jd_day,
                                                   hn::Vec<D> jd_fraction) {
    using V = hn::Vec<D>;
    const auto k = [d](double value) { return hn::Set(d, value); };
    // sidereal_time_iau2006(jd_day + jd_fraction), in revolutions.
    const V jd = jd_day + jd_fraction;
    const V du = jd - k(kJulianDateJ2000);
    const V t = du / k(kDaysPerJulianCentury);
    const V era_seconds = (du * k(1.0027378119113546) + k(0.779057273264)) * k(86400.0);
    const V t2 = t * t;
    const V t3 = t2 * t;
    const V t4 = t3 * t;
    const V t5 = t4 * t;
    V p = t * k(4612.156534) + k(0.014506);
    p = p + t2 * k(1.3915817);
    p = p - t3 * k(4.4e-07);
    p = p - t4 * k(2.9956e-05);
    p = p - t5 * k(3.68e-08);
    const V g = (p / k(15.0) + era_seconds) / k(86400.0);
    return (g + g) * k(kPi);
}

// An Earth-fixed state on lanes: x, y, z (m) and vx, vy, vz (m/s).
template <class D>
struct EarthFixedLanes {
    hn::Vec<D> x, y, z;
    hn::Vec<D> vx, vy, vz;
};

// The rotation through the angle whose sine and cosine are given, and the
// transport term -ω × r: position in km and velocity in km/s in, metres and
// metres per second out, each bracket scaled on its own.
template <class D>
HWY_INLINE EarthFixedLanes<D> RotateToEarthFixedLanes(D d, hn::Vec<D> rx, hn::Vec<D> ry,
                                                      hn::Vec<D> rz, hn::Vec<D> vx,
                                                      hn::Vec<D> vy, hn::Vec<D> vz,
                                                      hn::Vec<D> sin_theta,
                                                      hn::Vec<D> cos_theta) {
    const auto k = [d](double value) { return hn::Set(d, value); };
    const auto w = k(kEarthRotationRate);
    const auto minus_w = k(-kEarthRotationRate);
    EarthFixedLanes<D> s;
    s.x = (ry * sin_theta + rx * cos_theta) * k(1000.0);
    s.y = (ry * cos_theta - rx * sin_theta) * k(1000.0);
    s.z = rz * k(1000.0);
    s.vx = (w * cos_theta * ry - w * sin_theta * rx) * k(1000.0) +
           (vy * sin_theta + vx * cos_theta) * k(1000.0);
    s.vy = (minus_w * cos_theta * rx - w * sin_theta * ry) * k(1000.0) +
           (vy * cos_theta - vx * sin_theta) * k(1000.0);
    s.vz = vz * k(1000.0);
    return s;
}

}  // namespace sgp4ecef::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
