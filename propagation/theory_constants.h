#pragma once
// Constants of the propagation theory shared by its steps.

namespace sgp4ecef {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kDegreesToRadians = 0.017453292519943295;  // π / 180
inline constexpr double kTwoThirds = 0.6666666666666666;  // exponent 2/3 of Kepler's third law
inline constexpr double kOneThird = 0.3333333333333333;

// WGS-84 gravity model.
inline constexpr double kWgs84Mu = 398600.5;                // km^3/s^2
inline constexpr double kWgs84EarthRadiusKm = 6378.137;     // equatorial radius, km
// 6378.137 · 6378.137 · 6378.137 as one double, km^3.
inline constexpr double kWgs84EarthRadiusKmCubed = 259466641532.45258;
inline constexpr double kWgs84J2 = 0.00108262998905;
inline constexpr double kWgs84J3 = -0.00000253215306;
inline constexpr double kWgs84J4 = -0.00000161098761;

// Time scales. The theory counts its epoch in days from JD 2433281.5
// (1949 December 31 00:00 UT); the sidereal-time expressions count Julian
// centuries of 36525 days from J2000.0 (JD 2451545.0, 2000 January 1 12:00).
inline constexpr double kJulianDateOfEpochOrigin = 2433281.5;  // days
inline constexpr double kJulianDateJ2000 = 2451545.0;          // days
inline constexpr double kUnixEpochJulianDate = 2440587.5;      // days, 1970-01-01 00:00 UTC
inline constexpr double kDaysPerJulianCentury = 36525.0;       // days

}  // namespace sgp4ecef
