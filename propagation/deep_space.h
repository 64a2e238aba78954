#pragma once
// The deep-space (SDP4) branch: lunar-solar terms and the geopotential
// resonances of orbits with periods of 225 minutes or more.

#include "propagation/satellite_record.h"

namespace sgp4ecef {

// Intermediate values of the lunar-solar set-up that the resonance
// initialisation consumes; not stored in the record.
struct DeepSpaceWorkingValues {
    double sini;   // sin of the epoch inclination
    double cosi;   // cos of the epoch inclination
    double eccsq;  // square of the epoch eccentricity
    // solar set
    double ss1, ss2, ss3, ss4, ss5;
    double sz1, sz3, sz11, sz13, sz21, sz23, sz31, sz33;
    // lunar set
    double s1, s2, s3, s4, s5;
    double z1, z3, z11, z13, z21, z23, z31, z33;
};

// Lunar and solar long-period coefficients and mean anomalies at epoch.
//
// epoch        days since Julian date 2433281.5
// ecc          eccentricity at epoch
// argp, incl, raan   rad, at epoch
// tc           minutes after epoch at which the lunar and solar angles are taken
// xnodp        rad/min, Brouwer mean motion
// record       receives se2..sh3, ee2..xh3, zmos, zmol and the zero offsets
//              pe0, pinc0, pl0, pgh0, ph0
// returns the working values for deep_space_resonance_init
DeepSpaceWorkingValues deep_space_common(double epoch, double ecc, double argp, double tc,
                                         double incl, double raan, double xnodp,
                                         SatelliteRecord& record);

// Adds the lunar-solar long-period periodics to five mean elements.
//
// record   coefficients set by deep_space_common (only read)
// t        minutes since epoch
// flag     kInitialised ('n') applies the corrections; any other value leaves
//          the elements alone
// ecc, incl, node, argp, mean_anomaly   working elements, in/out:
//          eccentricity (1), angles (rad)
// mode     operation mode; in kOperationModeA ('a') negative nodes are lifted
//          into [0, 2π)
void deep_space_periodics(const SatelliteRecord& record, double t, char flag, double& ecc,
                          double& incl, double& node, double& argp, double& mean_anomaly,
                          char mode);

// Lunar-solar secular rates, the resonance kind, the resonance coefficients
// and the integrator's start state.
//
// record   reads gravity.xke, eccentricity, inclination, xnodp, mean_anomaly,
//          raan, arg_perigee, xmdot, xnodot, gst_epoch; writes resonance,
//          sse, ssi, ssl, ssh, ssg and, when resonant, the resonance terms,
//          xlamo, xfact, xli, xni, atime
// working  values returned by deep_space_common
// xpidot   omgdot + xnodot, rad/min
// tc       minutes after epoch for the sidereal angle
void deep_space_resonance_init(SatelliteRecord& record, const DeepSpaceWorkingValues& working,
                               double xpidot, double tc);

// Lunar-solar secular update and, for resonant orbits, the numerical
// integration of the resonance from epoch (or from the stored state) to t.
//
// record  rates and resonance terms (read); atime, xli, xni (read and written)
// t       minutes since epoch
// tc      minutes since epoch at which the sidereal angle is taken
// ecc, incl, node, argp, mean_anomaly, mean_motion   working elements, in/out:
//         eccentricity (1), angles (rad), mean motion (rad/min)
void deep_space_secular(SatelliteRecord& record, double t, double tc, double& ecc, double& incl,
                        double& node, double& argp, double& mean_anomaly, double& mean_motion);

}  // namespace sgp4ecef
