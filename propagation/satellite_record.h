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
    double j2;               // second zonal harmonic, 1
    double j3;               // third zonal harmonic, 1
    double j4;               // fourth zonal harmonic, 1
    double j3oj2;            // j3 / j2, 1
};

// Codes of a failed propagation, the values the record's error_code holds.
// The values are the theory's; earth_fixed/earth_fixed_state.h extends them
// (EvaluationStatus) with the failures of the Earth-fixed evaluation.
enum class PropagationError : int {
    kNone = 0,
    kMeanEccentricityOutOfRange = 1,       // mean eccentricity >= 1 or < -0.001
    kMeanMotionNotPositive = 2,            // mean motion <= 0
    kPerturbedEccentricityOutOfRange = 3,  // lunar-solar eccentricity outside 0..1
    kSemiLatusRectumNegative = 4,          // the osculating orbit is no ellipse
    kDecayed = 6,                          // the satellite is below the surface
};

// Values of the record's character flags.
inline constexpr char kMethodNearEarth = 'n';   // method: period under 225 minutes (SGP4)
inline constexpr char kMethodDeepSpace = 'd';   // method: period of 225 minutes or more (SDP4)
inline constexpr char kOperationModeA = 'a';    // operation_mode: the theory's mode 'a', the
                                                // only one here (a negative node is lifted by
                                                // 2π in the lunar-solar periodics)
inline constexpr char kInitialising = 'y';      // init_flag during init_propagator
inline constexpr char kInitialised = 'n';       // init_flag afterwards

// Field names follow the variable names of the published theory (Spacetrack
// Report No. 3 and its 2006 revision), so that each formula can be checked
// against the text; the comment beside each gives its meaning and unit.
// "ER" is the Earth's equatorial radius, the theory's unit of length.
struct SatelliteRecord {
    // Identity and control
    char catalog_number[6];  // up to 5 characters and NUL, as in the lines
    int epoch_year;          // two-digit year of line 1
    int error_code;          // a PropagationError value: 0, or why the last propagation failed
    char operation_mode;     // always kOperationModeA
    char init_flag;          // kInitialising, then kInitialised
    char method;             // kMethodNearEarth or kMethodDeepSpace
    int isimp;               // 1 simplified drag model (perigee below 220 km or deep space), 0 full

    // Near-Earth coefficients
    double aycof;     // long-period coefficient of a·y_N (j3/j2 and sin i), 1
    double x3thm1;    // 3 cos²i - 1, 1
    double c1;        // first drag coefficient C1 (includes B*), 1/min
    double c4;        // drag coefficient C4 of the eccentricity decay (without B*), 1/min
    double c5;        // drag coefficient C5 of the eccentricity's periodic part (without B*), 1
    double d2;        // t² coefficient of the semi-major axis decay, 1/min²
    double d3;        // t³ coefficient of the semi-major axis decay, 1/min³
    double d4;        // t⁴ coefficient of the semi-major axis decay, 1/min⁴
    double delmo;     // (1 + η cos M0)³ at epoch, 1
    double eta;       // η = a0 e0 / (a0 - s), the drag model's eccentricity function, 1
    double omgdot;    // secular rate of the argument of perigee, rad/min
    double omgcof;    // drag coefficient of the argument of perigee (B* C3 cos ω0), rad/min
    double sinmo;     // sin M0, 1
    double last_time; // min since epoch of the most recent propagation
    double t2cof;     // t² coefficient of the mean-longitude drag term (1.5 C1), 1/min
    double t3cof;     // t³ coefficient of the mean-longitude drag term, 1/min²
    double t4cof;     // t⁴ coefficient of the mean-longitude drag term, 1/min³
    double t5cof;     // t⁵ coefficient of the mean-longitude drag term, 1/min⁴
    double x1mth2;    // 1 - cos²i, 1
    double x7thm1;    // 7 cos²i - 1, 1
    double xmdot;     // secular rate of the mean anomaly, rad/min
    double xnodot;    // secular rate of the node, rad/min
    double xlcof;     // long-period coefficient of the mean longitude (j3/j2 and i), 1
    double xmcof;     // drag coefficient of the mean anomaly (-2/3 coef B* / (e0 η)), 1
    double xnodcf;    // t² coefficient of the node's drag term, rad/min²

    // Deep-space terms
    int resonance;    // 0 none, 1 one-day, 2 half-day
    double d2201, d2211, d3210, d3222, d4410, d4422, d5220, d5232, d5421, d5433;  // rad/min^2
    double sse;       // lunar-solar secular rate of the eccentricity, 1/min
    double del1, del2, del3;  // one-day resonance coefficients, rad/min^2
    double ssi;       // lunar-solar secular rate of the inclination, rad/min
    double ssl;       // lunar-solar secular rate of the mean anomaly, rad/min
    double ssh;       // lunar-solar secular rate of the node, rad/min
    double ssg;       // lunar-solar secular rate of the argument of perigee, rad/min
    double e3, ee2;   // solar coefficients of the eccentricity periodics, 1
    double pe0, pgh0, ph0, pinc0, pl0;  // lunar-solar periodics at epoch: e (1), ω, Ω, i, M (rad)
    double se2, se3, sgh2, sgh3, sgh4, sh2, sh3, si2, si3, sl2, sl3, sl4;  // solar periodic
                      // coefficients of e (se, 1) and of ω, Ω, i, M (sgh, sh, si, sl; rad)
    double gst_epoch; // rad, Greenwich sidereal angle at epoch (IAU 1982)
    double xfact;     // resonance: rate of the resonance angle minus the Earth's, rad/min
    double xgh2, xgh3, xgh4, xh2, xh3, xi2, xi3, xl2, xl3, xl4;  // lunar periodic
                      // coefficients of ω, Ω, i, M (rad), as the solar ones above
    double xlamo;     // rad, resonance angle at epoch
    double zmol;      // rad, the Moon's mean anomaly at epoch
    double zmos;      // rad, the Sun's mean anomaly at epoch
    double atime;     // min, integrator: time reached
    double xli;       // rad, integrator: resonance angle
    double xni;       // rad/min, integrator: mean motion

    // Epoch and mean elements
    double aodp;              // Earth radii, Brouwer mean semi-major axis at epoch
    double perigee_altitude;  // Earth radii above the equatorial radius
    double apogee_altitude;   // Earth radii above the equatorial radius
    double epoch_days;        // day of the year with fraction, 1.0 = 1 Jan 00:00
    double epoch_jd;          // Julian date of the epoch, day part
    double epoch_jd_fraction; // Julian date of the epoch, fraction
    double nddot;             // rad/min^3, second derivative of the mean motion / 6 (stored only)
    double ndot;              // rad/min^2, first derivative of the mean motion / 2 (stored only)
    double bstar;             // 1/Earth radii, drag term B*
    double inclination;       // rad
    double raan;              // rad, right ascension of the ascending node
    double eccentricity;      // 1
    double arg_perigee;       // rad
    double mean_anomaly;      // rad
    double mean_motion_kozai; // rad/min, as distributed in line 2

    // Remaining fields of the element lines
    char classification;             // column 8 of line 1 ('U' when blank)
    char intl_designator[11];        // columns 10-17 of line 1, blanks in 11-16 as '_'
    int ephemeris_type;              // column 63 of line 1 (0 when blank)
    std::int32_t element_number;     // columns 65-69 of line 1, checksum digit included
    std::int32_t revolution_number;  // columns 64-69 of line 2, checksum digit included

    // Derived mean motion and current mean elements
    double xnodp;             // rad/min, Brouwer mean motion
    double cur_sma;           // Earth radii
    double cur_ecc;           // 1
    double cur_incl;          // rad
    double cur_raan;          // rad
    double cur_argp;          // rad
    double cur_mean_anomaly;  // rad
    double cur_mean_motion;   // rad/min

    // Gravity constants and Unix epoch
    GravityConstants gravity;
    // The element epoch's second, truncated (not rounded: the batch rows'
    // epoch_unix_rounded is the nearest one), s since 1970-01-01 00:00:00 UTC;
    // -1 before 1970.
    std::int64_t epoch_unix;
};

}  // namespace sgp4ecef
