// SGP4/SDP4 initialisation: from mean elements at epoch to every coefficient
// the propagation step needs (Spacetrack Report No. 3, revised in AIAA
// 2006-6753), WGS-84 constants.

#include <cmath>
#include <cstring>

#include "propagation/deep_space.h"
#include "propagation/long_period_coefficients.h"
#include "propagation/math_functions.h"
#include "propagation/propagator.h"
#include "propagation/theory_constants.h"
#include "propagation/time_scales.h"

namespace sgp4ecef {

namespace {

// Every derived near-Earth and deep-space field back to zero, flags to the
// near-Earth defaults.
void reset_derived_fields(SatelliteRecord& r) {
    r.isimp = 0;
    r.method = kMethodNearEarth;
    r.aycof = r.x3thm1 = r.c1 = r.c4 = r.c5 = r.d2 = r.d3 = r.d4 = 0.0;
    r.delmo = r.eta = r.omgdot = r.omgcof = r.sinmo = r.last_time = 0.0;
    r.t2cof = r.t3cof = r.t4cof = r.t5cof = 0.0;
    r.x1mth2 = r.x7thm1 = r.xmdot = r.xnodot = r.xlcof = r.xmcof = r.xnodcf = 0.0;
    r.resonance = 0;
    r.d2201 = r.d2211 = r.d3210 = r.d3222 = r.d4410 = 0.0;
    r.d4422 = r.d5220 = r.d5232 = r.d5421 = r.d5433 = 0.0;
    r.sse = r.del1 = r.del2 = r.del3 = 0.0;
    r.ssi = r.ssl = r.ssh = r.ssg = 0.0;
    r.e3 = r.ee2 = 0.0;
    r.pe0 = r.pgh0 = r.ph0 = r.pinc0 = r.pl0 = 0.0;
    r.se2 = r.se3 = r.sgh2 = r.sgh3 = r.sgh4 = r.sh2 = 0.0;
    r.sh3 = r.si2 = r.si3 = r.sl2 = r.sl3 = r.sl4 = 0.0;
    r.gst_epoch = r.xfact = 0.0;
    r.xgh2 = r.xgh3 = r.xgh4 = r.xh2 = r.xh3 = 0.0;
    r.xi2 = r.xi3 = r.xl2 = r.xl3 = r.xl4 = 0.0;
    r.xlamo = r.zmol = r.zmos = 0.0;
    r.atime = r.xli = r.xni = 0.0;
}

}  // namespace

GravityConstants wgs84_gravity() {
    GravityConstants g{};
    g.mu = kWgs84Mu;
    g.earth_radius_km = kWgs84EarthRadiusKm;
    g.xke = 60.0 / std::sqrt(kWgs84EarthRadiusKmCubed / g.mu);
    g.tumin = 1.0 / g.xke;
    g.j2 = kWgs84J2;
    g.j3 = kWgs84J3;
    g.j4 = kWgs84J4;
    g.j3oj2 = g.j3 / g.j2;
    return g;
}

bool init_propagator(const char* catalog_number, double epoch, double bstar, double ndot,
                     double nddot, double eccentricity, double arg_perigee, double inclination,
                     double mean_anomaly, double mean_motion_kozai, double raan,
                     SatelliteRecord& r) {
    // Start from a clean record: every derived field zero, the WGS-84
    // constants, the identity and the epoch elements as given.
    reset_derived_fields(r);
    r.gravity = wgs84_gravity();
    r.error_code = static_cast<int>(PropagationError::kNone);
    r.operation_mode = kOperationModeA;
    {
        // The caller may pass the record's own field: copy through a temporary.
        char text[6] = {0, 0, 0, 0, 0, 0};
        for (int k = 0; k < 5 && catalog_number[k] != '\0'; ++k) {
            text[k] = catalog_number[k];
        }
        std::memcpy(r.catalog_number, text, sizeof text);
    }
    r.bstar = bstar;
    r.ndot = ndot;
    r.nddot = nddot;
    r.eccentricity = eccentricity;
    r.arg_perigee = arg_perigee;
    r.inclination = inclination;
    r.mean_anomaly = mean_anomaly;
    r.mean_motion_kozai = mean_motion_kozai;
    r.raan = raan;
    r.cur_sma = r.cur_ecc = r.cur_incl = r.cur_raan = 0.0;
    r.cur_mean_anomaly = r.cur_mean_motion = 0.0;
    r.init_flag = kInitialising;
    r.last_time = 0.0;

    const double radius = r.gravity.earth_radius_km;
    const double xke = r.gravity.xke;
    const double j2 = r.gravity.j2;
    const double j4 = r.gravity.j4;
    const double j3oj2 = r.gravity.j3oj2;
    const double e0 = eccentricity;
    const double cosio = math::cos(inclination);

    // The atmosphere's density function, for the drag terms: s and (q0 - s)^4
    // with q0 = 120 km and s = 78 km above the surface, in Earth radii.
    const double ss = 78.0 / radius + 1.0;
    const double qoms2t_base = (120.0 - 78.0) / radius;
    const double qoms2t = qoms2t_base * qoms2t_base * qoms2t_base * qoms2t_base;

    // Epoch quantities, and the Brouwer mean motion recovered from the
    // distributed Kozai one (the theory's secular rates are written in
    // Brouwer's elements).
    const double eccsq = e0 * e0;
    const double betao2 = 1.0 - eccsq;
    const double betao = std::sqrt(betao2);
    const double cosio2 = cosio * cosio;
    const double a1 = math::pow(xke / mean_motion_kozai, kTwoThirds);
    const double d1 = 0.75 * j2 * (3.0 * cosio2 - 1.0) / (betao * betao2);
    const double del1 = d1 / (a1 * a1);
    const double a0 =
        a1 * (1.0 - del1 * del1 - del1 * (kOneThird + 134.0 * del1 * del1 / 81.0));
    const double del0 = d1 / (a0 * a0);
    r.xnodp = mean_motion_kozai / (1.0 + del0);

    const double ao = math::pow(xke / r.xnodp, kTwoThirds);
    const double sinio = math::sin(inclination);
    const double po = ao * betao2;
    const double posq = po * po;
    const double rp = ao * (1.0 - e0);  // perigee radius, Earth radii
    const double x1m5th = 1.0 - 5.0 * cosio2;
    r.x3thm1 = -x1m5th - cosio2 - cosio2;  // 3 cos²i - 1
    r.method = kMethodNearEarth;

    // Sidereal angle at epoch (IAU 1982, as the theory has it), rad: the
    // resonance terms measure the orbit against the rotating Earth.
    r.gst_epoch = sidereal_time_iau82(epoch + kJulianDateOfEpochOrigin);

    // Mean semi-major axis and the heights of perigee and apogee above the
    // equatorial radius, Earth radii (stored for callers; the theory does
    // not use them further).
    r.aodp = math::pow(r.xnodp * r.gravity.tumin, -kTwoThirds);
    r.apogee_altitude = r.aodp * (1.0 + e0) - 1.0;
    r.perigee_altitude = r.aodp * (1.0 - e0) - 1.0;
    r.error_code = static_cast<int>(PropagationError::kNone);

    // The coefficients are computed unless 1 - e² and the mean motion are
    // both negative: the theory joins the two tests with "or", so only
    // elements failing both skip the block (the propagation then reports
    // what is wrong with them).
    if (betao2 >= 0.0 || r.xnodp >= 0.0) {
        // A perigee below 220 km gets the simplified drag model: the
        // higher-order drag terms are not accurate that low.
        r.isimp = (rp < 220.0 / radius + 1.0) ? 1 : 0;

        // Below 156 km the density function's s follows the perigee
        // (perigee - 78 km, at least 20 km), since the fixed s = 78 km
        // would lie too close to it.
        double s4 = ss;
        double qoms24 = qoms2t;
        const double perigee_km = (rp - 1.0) * radius;
        if (perigee_km < 156.0) {
            double s4km = perigee_km - 78.0;
            if (perigee_km < 98.0) {
                s4km = 20.0;
            }
            const double base = (120.0 - s4km) / radius;
            qoms24 = base * base * base * base;
            s4 = s4km / radius + 1.0;
        }

        // Drag coefficients C1..C5 and the secular rates of M, ω and Ω from
        // the J2 and J4 zonal harmonics; units in satellite_record.h.
        const double pinvsq = 1.0 / posq;
        const double tsi = 1.0 / (ao - s4);
        r.eta = ao * e0 * tsi;
        const double etasq = r.eta * r.eta;
        const double eeta = e0 * r.eta;
        const double psisq = std::fabs(1.0 - etasq);
        // The theory writes these two as powers, evaluated by pow.
        const double coef = qoms24 * math::pow(tsi, 4.0);
        const double coef1 = coef / math::pow(psisq, 3.5);
        const double cc2 =
            coef1 * r.xnodp *
            (ao * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
             0.375 * j2 * tsi / psisq * r.x3thm1 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
        r.c1 = bstar * cc2;
        double cc3 = 0.0;
        if (e0 > 1.0e-4) {
            cc3 = -2.0 * coef * tsi * j3oj2 * r.xnodp * sinio / e0;
        }
        r.x1mth2 = 1.0 - cosio2;
        r.c4 = 2.0 * r.xnodp * coef1 * ao * betao2 *
               (r.eta * (2.0 + 0.5 * etasq) + e0 * (0.5 + 2.0 * etasq) -
                j2 * tsi / (ao * psisq) *
                    (-3.0 * r.x3thm1 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                     0.75 * r.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) *
                         math::cos(2.0 * arg_perigee)));
        r.c5 = 2.0 * coef1 * ao * betao2 * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);
        const double cosio4 = cosio2 * cosio2;
        const double temp1 = 1.5 * j2 * pinvsq * r.xnodp;
        const double temp2 = 0.5 * temp1 * j2 * pinvsq;
        const double temp3 = -0.46875 * j4 * pinvsq * pinvsq * r.xnodp;
        r.xmdot = r.xnodp + 0.5 * temp1 * betao * r.x3thm1 +
                  0.0625 * temp2 * betao * (13.0 - 78.0 * cosio2 + 137.0 * cosio4);
        r.omgdot = -0.5 * temp1 * x1m5th +
                   0.0625 * temp2 * (7.0 - 114.0 * cosio2 + 395.0 * cosio4) +
                   temp3 * (3.0 - 36.0 * cosio2 + 49.0 * cosio4);
        const double xhdot1 = -temp1 * cosio;
        r.xnodot = xhdot1 +
                   (0.5 * temp2 * (4.0 - 19.0 * cosio2) + 2.0 * temp3 * (3.0 - 7.0 * cosio2)) *
                       cosio;
        const double xpidot = r.omgdot + r.xnodot;
        r.omgcof = bstar * cc3 * math::cos(arg_perigee);
        r.xmcof = 0.0;
        if (e0 > 1.0e-4) {
            r.xmcof = -kTwoThirds * coef * bstar / eeta;
        }
        r.xnodcf = 3.5 * betao2 * xhdot1 * r.c1;
        r.t2cof = 1.5 * r.c1;
        r.xlcof = long_period_l_coefficient(j3oj2, sinio, cosio);
        r.aycof = long_period_ay_coefficient(j3oj2, sinio);
        const double delmo_base = 1.0 + r.eta * math::cos(mean_anomaly);
        r.delmo = delmo_base * delmo_base * delmo_base;
        r.sinmo = math::sin(mean_anomaly);
        r.x7thm1 = 7.0 * cosio2 - 1.0;

        // An orbital period of 225 minutes or more is deep space: the Sun and
        // Moon (and, near one or two turns a day, the Earth's resonant
        // harmonics) matter, and the drag model is the simplified one.
        if (kTwoPi / r.xnodp >= 225.0) {
            r.method = kMethodDeepSpace;
            r.isimp = 1;
            const double tc = 0.0;
            const DeepSpaceWorkingValues working = deep_space_common(
                epoch, e0, arg_perigee, tc, inclination, raan, r.xnodp, r);
            deep_space_periodics(r, r.last_time, r.init_flag, r.eccentricity, r.inclination,
                                 r.raan, r.arg_perigee, r.mean_anomaly, r.operation_mode);
            deep_space_resonance_init(r, working, xpidot, tc);
        }

        // Higher-order drag terms (t² to t⁵ of the semi-major axis and the
        // mean longitude), for the full drag model only.
        if (r.isimp != 1) {
            const double c1sq = r.c1 * r.c1;
            r.d2 = 4.0 * ao * tsi * c1sq;
            const double temp = r.d2 * tsi * r.c1 / 3.0;
            r.d3 = (17.0 * ao + s4) * temp;
            r.d4 = 0.5 * temp * ao * tsi * (221.0 * ao + 31.0 * s4) * r.c1;
            r.t3cof = r.d2 + 2.0 * c1sq;
            r.t4cof = 0.25 * (3.0 * r.d3 + r.c1 * (12.0 * r.d2 + 10.0 * c1sq));
            r.t5cof = 0.2 * (3.0 * r.d4 + 12.0 * r.c1 * r.d3 + 6.0 * r.d2 * r.d2 +
                             15.0 * c1sq * (2.0 * r.d2 + c1sq));
        }
    }

    // Propagate to the epoch so the record's error code and current mean
    // elements describe it; the state itself is discarded.
    Vector3 position{};
    Vector3 velocity{};
    propagate(r, 0.0, position, velocity);

    // From here on the deep-space periodics use the propagated angles, not
    // the epoch ones.
    r.init_flag = kInitialised;
    return true;
}

}  // namespace sgp4ecef
