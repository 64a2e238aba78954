#pragma once
// The one data structure of the orbit propagation core: everything known about
// one satellite, from the element-set fields to the resonance integrator state.
//
// Units inside the record are those of the theory: lengths in Earth radii,
// times in minutes, angles in radians, mean motions in radians per minute.
// Exceptions: epoch_days (days), the Julian dates (days), epoch_unix (s), and
// the gravity constants (km, s).
//
// The record is a plain aggregate: no operations, no pointers, no resources.
// Field order is part of the contract (tools read it as plain data).

#include <cstdint>

namespace sgp4ecef {

// Three doubles: a position (km) or a velocity (km/s) of the theory.
struct Vector3 {
    double x;
    double y;
    double z;
};

// The WGS-84 gravity model with which a record is initialised.
struct GravityConstants {
    double tumin;            // minutes per time unit, 1 / xke
    double mu;               // km^3/s^2
    double earth_radius_km;  // km, the unit of length of the theory
    double xke;              // (Earth radii)^1.5 per minute
    double j2;
    double j3;
    double j4;
    double j3oj2;            // j3 / j2
};

struct SatelliteRecord {
    // Identity and control
    char catalog_number[6];  // up to 5 characters and NUL, as in the lines
    int epoch_year;          // two-digit year of line 1
    int error_code;          // 0, or 1, 2, 3, 4, 6 after a failed propagation
    char operation_mode;     // always 'a'
    char init_flag;          // 'y' while initialising, 'n' afterwards
    char method;             // 'n' near-Earth, 'd' deep space
    int isimp;               // 1 simplified drag model, 0 full

    // Near-Earth coefficients
    double aycof;
    double x3thm1;
    double c1;
    double c4;
    double c5;
    double d2;
    double d3;
    double d4;
    double delmo;
    double eta;
    double omgdot;    // rad/min
    double omgcof;
    double sinmo;
    double last_time; // min since epoch of the most recent propagation
    double t2cof;
    double t3cof;
    double t4cof;
    double t5cof;
    double x1mth2;
    double x7thm1;
    double xmdot;     // rad/min
    double xnodot;    // rad/min
    double xlcof;
    double xmcof;
    double xnodcf;

    // Deep-space terms
    int resonance;    // 0 none, 1 one-day, 2 half-day
    double d2201, d2211, d3210, d3222, d4410, d4422, d5220, d5232, d5421, d5433;  // rad/min^2
    double sse;       // 1/min
    double del1, del2, del3;  // rad/min^2
    double ssi;       // rad/min
    double ssl;       // rad/min
    double ssh;       // rad/min
    double ssg;       // rad/min
    double e3, ee2;
    double pe0, pgh0, ph0, pinc0, pl0;
    double se2, se3, sgh2, sgh3, sgh4, sh2, sh3, si2, si3, sl2, sl3, sl4;
    double gst_epoch; // rad, Greenwich sidereal angle at epoch (IAU 1982)
    double xfact;     // rad/min
    double xgh2, xgh3, xgh4, xh2, xh3, xi2, xi3, xl2, xl3, xl4;
    double xlamo;     // rad
    double zmol;      // rad
    double zmos;      // rad
    double atime;     // min, integrator: time reached
    double xli;       // rad, integrator: resonance angle
    double xni;       // rad/min, integrator: mean motion

    // Epoch and mean elements
    double aodp;              // Earth radii
    double perigee_altitude;  // Earth radii above the equatorial radius
    double apogee_altitude;   // Earth radii
    double epoch_days;        // day of the year with fraction, 1.0 = 1 Jan 00:00
    double epoch_jd;          // Julian date of the epoch, day part
    double epoch_jd_fraction; // Julian date of the epoch, fraction
    double nddot;             // rad/min^3
    double ndot;              // rad/min^2
    double bstar;             // 1/Earth radii
    double inclination;       // rad
    double raan;              // rad
    double eccentricity;
    double arg_perigee;       // rad
    double mean_anomaly;      // rad
    double mean_motion_kozai; // rad/min

    // Remaining fields of the element lines
    char classification;
    char intl_designator[11];
    int ephemeris_type;
    std::int32_t element_number;
    std::int32_t revolution_number;

    // Derived mean motion and current mean elements
    double xnodp;             // rad/min, Brouwer mean motion
    double cur_sma;           // Earth radii
    double cur_ecc;
    double cur_incl;          // rad
    double cur_raan;          // rad
    double cur_argp;          // rad
    double cur_mean_anomaly;  // rad
    double cur_mean_motion;   // rad/min

    // Gravity constants and Unix epoch
    GravityConstants gravity;
    std::int64_t epoch_unix;  // s since 1970-01-01 00:00:00 UTC, -1 before 1970
};

}  // namespace sgp4ecef
