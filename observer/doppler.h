#pragma once
// The received frequency of a transmitter on the satellite, first order in
// the range rate: f_received = f (1 - rdot / c), shift = -f rdot / c
// (positive while the satellite approaches). The relativistic terms,
// (rdot / c)^2 and the transverse v^2 / 2c^2, are below 1e-9 f.

namespace sgp4ecef::observer {

inline constexpr double kSpeedOfLightMS = 299792458.0;  // m/s, exact

// frequency_hz  transmitted, Hz;  range_rate_m_s  positive receding
inline double doppler_shift_hz(double frequency_hz, double range_rate_m_s) {
    return -frequency_hz * (range_rate_m_s / kSpeedOfLightMS);
}

inline double received_frequency_hz(double frequency_hz, double range_rate_m_s) {
    return frequency_hz * (1.0 - range_rate_m_s / kSpeedOfLightMS);
}

}  // namespace sgp4ecef::observer
