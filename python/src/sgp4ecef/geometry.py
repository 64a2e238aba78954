"""Geodetic coordinates and look angles from Earth-fixed states (WGS-84).

The Earth-fixed axes of the library are those of EPSG:4978 (WGS-84
geocentric); geodetic latitude, longitude and ellipsoidal height are
EPSG:4979. pyproj does the conversions.
"""

from __future__ import annotations

import os
import sys
import threading
import warnings
from typing import Any

import numpy as np


def _system_proj_data() -> str | None:
    """PROJ's data of the system, when pyproj will not find it by itself: in
    a virtual environment made with --system-site-packages, pyproj looks under
    the environment's prefix, while the system's proj.db lives under the base
    prefix. None when nothing is to be done."""
    if os.environ.get("PROJ_DATA") or os.environ.get("PROJ_LIB") or sys.prefix == sys.base_prefix:
        return None
    shared = os.path.join(sys.base_prefix, "share", "proj")
    return shared if os.path.isfile(os.path.join(shared, "proj.db")) else None


def _import_pyproj() -> Any:
    # pyproj warns on import when it finds no data; it is then told where
    # the system's is through its own setting, which leaves the process's
    # environment (and so every other program it starts) as it was.
    shared = _system_proj_data()
    if shared is None:
        import pyproj
        return pyproj
    with warnings.catch_warnings():
        warnings.filterwarnings("ignore", message="Valid PROJ data directory not found",
                                category=UserWarning)
        import pyproj
        import pyproj.datadir
    try:
        pyproj.datadir.get_data_dir()
    except pyproj.exceptions.DataDirError:
        pyproj.datadir.set_data_dir(shared)
    return pyproj


Transformer = _import_pyproj().Transformer

__all__ = ["geodetic", "look_angles"]

# A pyproj Transformer is not to be shared between threads: one per thread.
_local = threading.local()


def _transformer(name: str, source: str, target: str) -> Transformer:
    made = getattr(_local, name, None)
    if made is None:
        made = Transformer.from_crs(source, target, always_xy=True)
        setattr(_local, name, made)
    return made


def _positions(states: Any) -> np.ndarray:
    array = np.asarray(states, dtype=np.float64)
    if array.shape[-1:] not in ((3,), (6,)):
        raise ValueError(f"states have shape {array.shape}: the last axis must hold "
                         "x, y, z (m) or x, y, z, vx, vy, vz (m, m/s)")
    return array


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
        longitude in (-180, 180].
    height_m : numpy.ndarray
        Height above the ellipsoid, m.

    All three have the shape ``states.shape[:-1]``; NaN where the state is NaN.
    """
    array = _positions(states)
    x, y, z = array[..., 0], array[..., 1], array[..., 2]
    lon, lat, height = _transformer("to_geodetic", "EPSG:4978", "EPSG:4979").transform(x, y, z)
    lat, lon, height = (np.asarray(v, dtype=np.float64).reshape(x.shape)
                        for v in (lat, lon, height))
    missing = ~(np.isfinite(x) & np.isfinite(y) & np.isfinite(z))
    for values in (lat, lon, height):
        values[missing] = np.nan
    return lat, lon, height


def observer_position(lat_deg: float, lon_deg: float, height_m: float) -> np.ndarray:
    """Earth-fixed position (m) of a place given geodetically (deg, deg, m)."""
    x, y, z = _transformer("to_geocentric", "EPSG:4979", "EPSG:4978").transform(
        lon_deg, lat_deg, height_m)
    return np.array([x, y, z], dtype=np.float64)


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
        Geodetic latitude and longitude of the observer, degrees.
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
    """
    array = np.asarray(states, dtype=np.float64)
    if array.shape[-1:] != (6,):
        raise ValueError(f"states have shape {array.shape}: the last axis must hold "
                         "x, y, z, vx, vy, vz (m, m/s)")
    origin = observer_position(observer_lat_deg, observer_lon_deg, observer_height_m)
    phi = np.radians(observer_lat_deg)
    lam = np.radians(observer_lon_deg)
    sin_phi, cos_phi = np.sin(phi), np.cos(phi)
    sin_lam, cos_lam = np.sin(lam), np.cos(lam)
    # Rows: unit vectors east, north, up in Earth-fixed axes.
    rotation = np.array([
        [-sin_lam, cos_lam, 0.0],
        [-sin_phi * cos_lam, -sin_phi * sin_lam, cos_phi],
        [cos_phi * cos_lam, cos_phi * sin_lam, sin_phi],
    ])
    relative = array[..., :3] - origin
    east, north, up = np.moveaxis(relative @ rotation.T, -1, 0)
    distance = np.sqrt(np.sum(relative * relative, axis=-1))
    azimuth = np.degrees(np.arctan2(east, north)) % 360.0
    elevation = np.degrees(np.arctan2(up, np.hypot(east, north)))
    rate = np.sum(relative * array[..., 3:], axis=-1) / distance
    return azimuth, elevation, distance, rate
