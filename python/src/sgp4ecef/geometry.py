"""Geodetic coordinates and look angles from Earth-fixed states (WGS-84).

The Earth-fixed axes of the library are those of EPSG:4978 (WGS-84
geocentric); geodetic latitude, longitude and ellipsoidal height are
EPSG:4979. The C library does the conversions (``sgp4ecef_geodetic`` and
``sgp4ecef_look_angles``, GeographicLib underneath), so the numbers are
those sgp4ecef-batch prints with ``--geodetic`` and ``--observer``, to the
last digit. Only numpy is needed here.
"""

from __future__ import annotations

import ctypes
import threading
from typing import Any

import numpy as np

from ._library import function

__all__ = ["geodetic", "look_angles", "observer_position"]

# WGS-84: equatorial radius (m) and flattening.
_A = 6378137.0
_F = 1.0 / 298.257223563
_E2 = _F * (2.0 - _F)


class _Station(ctypes.Structure):
    _fields_ = [("latitude_deg", ctypes.c_double), ("longitude_deg", ctypes.c_double),
                ("height_m", ctypes.c_double)]


_declaring = threading.Lock()
_declared: set[str] = set()
_ARGUMENTS = {
    "sgp4ecef_geodetic": [ctypes.c_void_p, ctypes.c_int32, ctypes.c_void_p],
    "sgp4ecef_look_angles": [ctypes.POINTER(_Station), ctypes.c_void_p, ctypes.c_int32,
                             ctypes.c_void_p],
}


def _function(name: str) -> Any:
    # Declared once, under a lock: a thread that called before the argument
    # types were set would pass 64-bit addresses as C ints.
    found = function(name)
    if name not in _declared:
        with _declaring:
            found.argtypes = _ARGUMENTS[name]
            found.restype = ctypes.c_int32
            _declared.add(name)
    return found


# The C functions take at most 2^31 - 1 states a call.
_CHUNK = 1 << 24


def _as_states(states: Any, positions_allowed: bool) -> np.ndarray:
    array = np.asarray(states, dtype=np.float64)
    shapes = ((3,), (6,)) if positions_allowed else ((6,),)
    if array.shape[-1:] not in shapes:
        what = ("x, y, z (m) or x, y, z, vx, vy, vz (m, m/s)" if positions_allowed
                else "x, y, z, vx, vy, vz (m, m/s)")
        raise ValueError(f"states have shape {array.shape}: the last axis must hold {what}")
    if array.shape[-1] == 3:
        padded = np.zeros(array.shape[:-1] + (6,), dtype=np.float64)
        padded[..., :3] = array
        array = padded
    return np.ascontiguousarray(array.reshape(-1, 6))


def _each_chunk(function: Any, flat: np.ndarray, out: np.ndarray, *first: Any) -> None:
    for start in range(0, len(flat), _CHUNK):
        piece = flat[start:start + _CHUNK]
        target = out[start:start + _CHUNK]
        written = function(*first, piece.ctypes.data, len(piece), target.ctypes.data)
        if written != len(piece):
            raise ValueError("the library refused the states")


def geodetic(states: Any) -> tuple[np.ndarray, np.ndarray, np.ndarray]:
    """Geodetic latitude, longitude and height of Earth-fixed positions.

    Parameters
    ----------
    states : array_like
        Shape (..., 6) states or (..., 3) positions; x, y, z in m.

    Returns
    -------
    lat_deg, lon_deg : numpy.ndarray
        Geodetic latitude and longitude on the WGS-84 ellipsoid, degrees;
        longitude in [-180, 180].
    height_m : numpy.ndarray
        Height above the ellipsoid, m.

    All three have the shape ``states.shape[:-1]``; NaN where the state is NaN.
    """
    array = np.asarray(states, dtype=np.float64)
    flat = _as_states(array, positions_allowed=True)
    out = np.empty((len(flat), 3), dtype=np.float64)
    _each_chunk(_function("sgp4ecef_geodetic"), flat, out)
    shape = array.shape[:-1]
    return (out[:, 0].reshape(shape), out[:, 1].reshape(shape), out[:, 2].reshape(shape))


def observer_position(lat_deg: float, lon_deg: float, height_m: float) -> np.ndarray:
    """Earth-fixed position (m) of a place given geodetically (deg, deg, m):
    the closed form on the WGS-84 ellipsoid."""
    phi = np.radians(lat_deg)
    lam = np.radians(lon_deg)
    sin_phi = np.sin(phi)
    normal = _A / np.sqrt(1.0 - _E2 * sin_phi * sin_phi)
    across = (normal + height_m) * np.cos(phi)
    return np.array([across * np.cos(lam), across * np.sin(lam),
                     (normal * (1.0 - _E2) + height_m) * sin_phi], dtype=np.float64)


def look_angles(states: Any, observer_lat_deg: float, observer_lon_deg: float,
                observer_height_m: float = 0.0
                ) -> tuple[np.ndarray, np.ndarray, np.ndarray, np.ndarray]:
    """Azimuth, elevation, range and range rate seen from a place on Earth.

    The line of sight is taken in the observer's local east-north-up frame
    (the normal to the WGS-84 ellipsoid as up); the observer is fixed to the
    Earth, so the Earth-fixed velocity of the satellite is the relative one.
    No refraction, no light time.

    Parameters
    ----------
    states : array_like
        Shape (..., 6): x, y, z in m and vx, vy, vz in m/s, Earth-fixed.
    observer_lat_deg, observer_lon_deg : float
        Geodetic latitude (-90 .. 90) and longitude of the observer, degrees.
    observer_height_m : float, default 0
        Observer's height above the ellipsoid, m.

    Returns
    -------
    azimuth_deg : numpy.ndarray
        From north through east, in [0, 360).
    elevation_deg : numpy.ndarray
        Above the local horizontal plane, in [-90, 90].
    range_m : numpy.ndarray
        Distance observer to satellite, m.
    range_rate_m_s : numpy.ndarray
        Rate of change of the range, m/s (positive: receding).

    All four have the shape ``states.shape[:-1]``; NaN where the position
    is NaN.
    """
    array = np.asarray(states, dtype=np.float64)
    flat = _as_states(array, positions_allowed=False)
    station = _Station(float(observer_lat_deg), float(observer_lon_deg),
                       float(observer_height_m))
    if not (np.isfinite([station.latitude_deg, station.longitude_deg, station.height_m]).all()
            and -90.0 <= station.latitude_deg <= 90.0):
        raise ValueError(f"observer ({observer_lat_deg}, {observer_lon_deg}, "
                         f"{observer_height_m}): the latitude must be within -90 .. 90 "
                         "and every coordinate finite")
    out = np.empty((len(flat), 4), dtype=np.float64)
    _each_chunk(_function("sgp4ecef_look_angles"), flat, out, ctypes.byref(station))
    shape = array.shape[:-1]
    return tuple(out[:, k].reshape(shape) for k in range(4))  # type: ignore[return-value]
