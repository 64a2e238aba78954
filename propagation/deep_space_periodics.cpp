// Lunar-solar long-period periodics of the deep-space theory (Spacetrack
// Report No. 3, the DPPER section as revised in "Revisiting Spacetrack Report
// #3", AIAA 2006-6753), with Lyddane's modification for small inclinations.
//
// Expressions are evaluated in the published order and grouping, left to
// right; the results are compared bit for bit.

#include <cmath>

#include "propagation/deep_space.h"
#include "propagation/deep_space_constants.h"
#include "propagation/math_functions.h"

namespace sgp4ecef {
namespace {

using deep_space::kPi;
using deep_space::kSmallInclination;
using deep_space::kTwoPi;
using deep_space::kZelTwice;
using deep_space::kZesTwice;
using deep_space::kZnl;
using deep_space::kZns;

// Mean-anomaly-dependent factors of one body's periodics.
struct AnomalyFactors {
    double sinzf;  // sin of the true-anomaly approximation
    double f2;     // 0.5 sin^2 zf - 0.25
    double f3;     // -0.5 sin zf cos zf
};

// zm is the body's mean anomaly (rad), deliberately not reduced to any range;
// twice_e its doubled orbit eccentricity.
AnomalyFactors anomaly_factors(double zm, double twice_e) {
    const double zf = zm + twice_e * math::sin(zm);
    AnomalyFactors a{};
    const math::SineCosine true_anomaly = math::sin_cos(zf);
    a.sinzf = true_anomaly.sin;
    a.f2 = 0.5 * a.sinzf * a.sinzf - 0.25;
    a.f3 = -0.5 * a.sinzf * true_anomaly.cos;
    return a;
}

}  // namespace

void deep_space_periodics(const SatelliteRecord& record, double t, char flag, double& ecc,
                          double& incl, double& node, double& argp, double& mean_anomaly,
                          char mode) {
    // Solar terms. During initialisation (flag 'y') the angles are those of
    // epoch, with no time term.
    double zm = record.zmos + kZns * t;
    if (flag == kInitialising) {
        zm = record.zmos;
    }
    const AnomalyFactors sun = anomaly_factors(zm, kZesTwice);
    const double ses = record.se2 * sun.f2 + record.se3 * sun.f3;
    const double sis = record.si2 * sun.f2 + record.si3 * sun.f3;
    const double sls = record.sl2 * sun.f2 + record.sl3 * sun.f3 + record.sl4 * sun.sinzf;
    const double sghs = record.sgh2 * sun.f2 + record.sgh3 * sun.f3 + record.sgh4 * sun.sinzf;
    const double shs = record.sh2 * sun.f2 + record.sh3 * sun.f3;

    // Lunar terms.
    zm = record.zmol + kZnl * t;
    if (flag == kInitialising) {
        zm = record.zmol;
    }
    const AnomalyFactors moon = anomaly_factors(zm, kZelTwice);
    const double sel = record.ee2 * moon.f2 + record.e3 * moon.f3;
    const double sil = record.xi2 * moon.f2 + record.xi3 * moon.f3;
    const double sll = record.xl2 * moon.f2 + record.xl3 * moon.f3 + record.xl4 * moon.sinzf;
    const double sghl =
        record.xgh2 * moon.f2 + record.xgh3 * moon.f3 + record.xgh4 * moon.sinzf;
    const double shl = record.xh2 * moon.f2 + record.xh3 * moon.f3;

    double pe = ses + sel;
    double pinc = sis + sil;
    double pl = sls + sll;
    double pgh = sghs + sghl;
    double ph = shs + shl;

    if (flag != kInitialised) {
        return;
    }

    pe = pe - record.pe0;
    pinc = pinc - record.pinc0;
    pl = pl - record.pl0;
    pgh = pgh - record.pgh0;
    ph = ph - record.ph0;

    incl = incl + pinc;
    ecc = ecc + pe;
    const math::SineCosine inclination = math::sin_cos(incl);
    const double sinip = inclination.sin;
    const double cosip = inclination.cos;

    if (incl >= kSmallInclination) {
        // Direct form. No angle is reduced to a range here.
        ph = ph / sinip;
        pgh = pgh - cosip * ph;
        argp = argp + pgh;
        node = node + ph;
        mean_anomaly = mean_anomaly + pl;
        return;
    }

    // Lyddane's form: perturb the node through the components of the unit
    // normal (sin i sin node, sin i cos node), which stay defined at i = 0.
    const math::SineCosine node_angle = math::sin_cos(node);
    const double sinop = node_angle.sin;
    const double cosop = node_angle.cos;
    double alfdp = sinip * sinop;
    double betdp = sinip * cosop;
    const double dalf = ph * cosop + pinc * cosip * sinop;
    const double dbet = -ph * sinop + pinc * cosip * cosop;
    alfdp = alfdp + dalf;
    betdp = betdp + dbet;

    // Truncated remainder (sign of the dividend); mode 'a' lifts a negative
    // node into [0, 2pi).
    node = std::fmod(node, kTwoPi);
    if (node < 0.0 && mode == kOperationModeA) {
        node = node + kTwoPi;
    }
    double xls = mean_anomaly + argp + cosip * node;
    const double dls = pl + pgh - pinc * node * sinip;
    xls = xls + dls;
    const double xnoh = node;
    node = math::atan2(alfdp, betdp);
    if (node < 0.0 && mode == kOperationModeA) {
        node = node + kTwoPi;
    }
    // Keep the new node on the same branch as the old one.
    if (std::fabs(xnoh - node) > kPi) {
        if (node < xnoh) {
            node = node + kTwoPi;
        } else {
            node = node - kTwoPi;
        }
    }
    mean_anomaly = mean_anomaly + pl;
    argp = xls - mean_anomaly - cosip * node;
}

}  // namespace sgp4ecef
