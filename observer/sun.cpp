#include "observer/sun.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

#include "propagation/theory_constants.h"

namespace sgp4ecef::observer {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kTtMinusUtcFallbackDays = 69.184 / 86400.0;  // when the leap-second table has no entry

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

void unix_julian_date(std::int64_t seconds, double fraction, double& jd_day, double& jd_fraction) {
    const std::int64_t day = floor_div(seconds, 86400);
    // The second of the day, 0 .. 86399, as the remainder of that division
    // (seconds - day * 86400 overflows near the ends of the int64 range).
    std::int64_t second_of_day = seconds % 86400;
    if (second_of_day < 0) second_of_day += 86400;
    jd_day = kUnixEpochJulianDate + static_cast<double>(day);
    jd_fraction = (static_cast<double>(second_of_day) + fraction) / kSecondsPerDay;
}

Vector3 sun_position_teme_km(double jd_utc_day, double jd_utc_fraction) {
    double tai1 = 0.0;
    double tai2 = 0.0;
    double tt1 = jd_utc_day;
    double tt2 = jd_utc_fraction + kTtMinusUtcFallbackDays;
    if (eraUtctai(jd_utc_day, jd_utc_fraction, &tai1, &tai2) >= 0) {
        eraTaitt(tai1, tai2, &tt1, &tt2);
    }

    // Geocentric Sun = -(heliocentric Earth), au; the Earth's barycentric
    // velocity in au/day for the aberration.
    double heliocentric[2][3];
    double barycentric[2][3];
    eraEpv00(tt1, tt2, heliocentric, barycentric);  // status 1 (outside 1900-2100) is a warning
    double sun[3] = {-heliocentric[0][0], -heliocentric[0][1], -heliocentric[0][2]};
    double distance_au = 0.0;
    double direction[3];
    eraPn(sun, &distance_au, direction);

    // Velocity in units of c; eraAb also bends by the Sun's own light
    // deflection, which is zero for the Sun itself.
    double velocity_c[3];
    for (int i = 0; i < 3; ++i) velocity_c[i] = barycentric[1][i] * ERFA_AULT / ERFA_DAYSEC;
    const double speed2 = velocity_c[0] * velocity_c[0] + velocity_c[1] * velocity_c[1] +
                          velocity_c[2] * velocity_c[2];
    double apparent[3];
    eraAb(direction, velocity_c, distance_au, std::sqrt(1.0 - speed2), apparent);

    double bpn[3][3];
    eraPnm00b(tt1, tt2, bpn);
    double true_of_date[3];
    eraRxp(bpn, apparent, true_of_date);
    double mean_equinox[3];
    double turn[3][3];
    eraIr(turn);
    eraRz(eraEe00b(tt1, tt2), turn);
    eraRxp(turn, true_of_date, mean_equinox);

    const double km = distance_au * kAstronomicalUnitKm;
    return Vector3{mean_equinox[0] * km, mean_equinox[1] * km, mean_equinox[2] * km};
}

SunEphemeris::SunEphemeris(std::int64_t start_unix, std::int64_t end_unix) {
    // Nodes from one spacing before the window's first day to two after its
    // last, so that every instant has two nodes on either side.
    first_node_ = (floor_div(start_unix, kNodeSpacing) - 1) * kNodeSpacing;
    const std::int64_t last_node = (floor_div(std::max(start_unix, end_unix), kNodeSpacing) + 2) * kNodeSpacing;
    for (std::int64_t t = first_node_; t <= last_node; t += kNodeSpacing) {
        double day = 0.0;
        double fraction = 0.0;
        unix_julian_date(t, 0.0, day, fraction);
        nodes_.push_back(sun_position_teme_km(day, fraction));
    }
}

Vector3 SunEphemeris::teme_km(std::int64_t seconds, double fraction) const {
    const double offset = static_cast<double>(seconds - first_node_) + fraction;
    double position = offset / static_cast<double>(kNodeSpacing);
    const double lowest = 1.0;
    const double highest = static_cast<double>(nodes_.size()) - 2.0;  // nodes i-1 .. i+2 exist
    position = std::clamp(position, lowest, highest);
    std::size_t i = static_cast<std::size_t>(position);
    if (i + 2 >= nodes_.size()) i = nodes_.size() - 3;
    const double u = position - static_cast<double>(i);
    // Lagrange weights of the nodes at -1, 0, 1, 2 for the point u in [0, 1].
    const double w0 = -u * (u - 1.0) * (u - 2.0) / 6.0;
    const double w1 = (u + 1.0) * (u - 1.0) * (u - 2.0) / 2.0;
    const double w2 = -(u + 1.0) * u * (u - 2.0) / 2.0;
    const double w3 = (u + 1.0) * u * (u - 1.0) / 6.0;
    const Vector3& a = nodes_[i - 1];
    const Vector3& b = nodes_[i];
    const Vector3& c = nodes_[i + 1];
    const Vector3& d = nodes_[i + 2];
    return Vector3{w0 * a.x + w1 * b.x + w2 * c.x + w3 * d.x, w0 * a.y + w1 * b.y + w2 * c.y + w3 * d.y,
                   w0 * a.z + w1 * b.z + w2 * c.z + w3 * d.z};
}

}  // namespace sgp4ecef::observer
