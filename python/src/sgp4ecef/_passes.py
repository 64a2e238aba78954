"""Passes of element sets over a station: rise, culmination and set, the
satellite's illumination, the station's darkness and Doppler.

A pass is a maximal interval in which the satellite's elevation seen from the
station is at or above a threshold. The library searches it on the theory's
own states (``sgp4ecef_passes``): event times within 0.1 s of the crossing
(refined to 1 ms), culminations within 0.001° of elevation, no pass missed
whose highest elevation exceeds the threshold by 0.01° or more.
"""

from __future__ import annotations

import ctypes
import datetime as _dt
import math
import os
import threading
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from typing import Any, Sequence

import numpy as np

from ._elements import ElementSet, status_text
from ._library import MeanElements
from ._library import function as library_function
from ._times import unix_instants

__all__ = ["Pass", "PassEvent", "PassList", "Station", "catalogue_passes", "element_set_passes",
           "SPEED_OF_LIGHT_M_S", "SUNLIT", "PENUMBRA", "UMBRA"]

SPEED_OF_LIGHT_M_S = 299792458.0
SUNLIT, PENUMBRA, UMBRA = 0, 1, 2
_ILLUMINATION = {SUNLIT: "sunlit", PENUMBRA: "penumbra", UMBRA: "umbra"}
_STARTS, _ENDS, _FAILS = 1, 2, 4
# SGP4ECEF_LONGEST_PASS_WINDOW_DAYS of include/sgp4ecef.h (the tests compare).
_LONGEST_WINDOW_DAYS = 3660
_LONGEST_WINDOW_S = _LONGEST_WINDOW_DAYS * 86400


class _Station(ctypes.Structure):
    _fields_ = [("latitude_deg", ctypes.c_double), ("longitude_deg", ctypes.c_double),
                ("height_m", ctypes.c_double)]


class _Options(ctypes.Structure):
    _fields_ = [("min_elevation_deg", ctypes.c_double),
                ("twilight_sun_elevation_deg", ctypes.c_double),
                ("sunlight", ctypes.c_int32), ("reserved", ctypes.c_int32)]


class _Event(ctypes.Structure):
    _fields_ = [("seconds", ctypes.c_int64), ("fraction", ctypes.c_double),
                ("azimuth_deg", ctypes.c_double), ("elevation_deg", ctypes.c_double),
                ("range_m", ctypes.c_double), ("range_rate_m_s", ctypes.c_double),
                ("illumination", ctypes.c_int32), ("reserved", ctypes.c_int32)]


class _Pass(ctypes.Structure):
    _fields_ = [("aos", _Event), ("culmination", _Event), ("los", _Event),
                ("duration_s", ctypes.c_double), ("sunlit_s", ctypes.c_double),
                ("visible_s", ctypes.c_double), ("sun_elevation_deg", ctypes.c_double),
                ("flags", ctypes.c_int32), ("maxima_count", ctypes.c_int32),
                ("first_maximum", ctypes.c_int32), ("reserved", ctypes.c_int32)]


class _Summary(ctypes.Structure):
    _fields_ = [("passes", ctypes.c_int32), ("maxima", ctypes.c_int32),
                ("status", ctypes.c_int32), ("reserved", ctypes.c_int32),
                ("failure_seconds", ctypes.c_int64), ("failure_fraction", ctypes.c_double),
                ("states", ctypes.c_int64)]


_declaring = threading.Lock()
_declared = False


def _passes_function():
    # Declared once, under a lock: a thread that called before the argument
    # types were set would pass 64-bit addresses as C ints.
    global _declared
    function = library_function("sgp4ecef_passes")
    if _declared:
        return function
    with _declaring:
        function.argtypes = [ctypes.POINTER(MeanElements), ctypes.POINTER(_Station),
                             ctypes.c_int64, ctypes.c_int64, ctypes.POINTER(_Options),
                             ctypes.c_void_p, ctypes.c_int32, ctypes.c_void_p, ctypes.c_int32,
                             ctypes.POINTER(_Summary)]
        function.restype = ctypes.c_int32
        _declared = True
    return function


@dataclass(frozen=True)
class Station:
    """A station on the WGS-84 ellipsoid: geodetic latitude and longitude
    (degrees, east positive) and height above the ellipsoid (m)."""

    latitude_deg: float
    longitude_deg: float
    height_m: float = 0.0

    @classmethod
    def of(cls, value: "Station | Sequence[float]") -> "Station":
        if isinstance(value, Station):
            return value
        values = tuple(float(v) for v in value)
        if len(values) not in (2, 3):
            raise ValueError("a station is (latitude_deg, longitude_deg[, height_m])")
        station = cls(*values)
        if not all(math.isfinite(v) for v in values) or abs(station.latitude_deg) > 90.0:
            raise ValueError(f"station {values}: latitude must lie in -90 .. 90 degrees, "
                             "all values finite")
        return station


@dataclass(frozen=True)
class PassEvent:
    """One instant of a pass and what the station sees there.

    time is Unix seconds (UTC) with the fraction of the second; azimuth from
    north through east and elevation in degrees; range in m, range rate in
    m/s (positive receding); illumination "sunlit", "penumbra" or "umbra".
    """

    time: float
    azimuth_deg: float
    elevation_deg: float
    range_m: float
    range_rate_m_s: float
    illumination: str

    @property
    def datetime(self) -> _dt.datetime:
        """The instant as an aware UTC datetime (to the microsecond)."""
        return _dt.datetime(1970, 1, 1, tzinfo=_dt.timezone.utc) + _dt.timedelta(seconds=self.time)

    def doppler_hz(self, frequency_hz: float) -> float:
        """Shift of a transmission at frequency_hz: -f rdot / c (Hz)."""
        return -frequency_hz * (self.range_rate_m_s / SPEED_OF_LIGHT_M_S)

    @classmethod
    def _of(cls, e: _Event) -> "PassEvent":
        return cls(e.seconds + e.fraction, e.azimuth_deg, e.elevation_deg, e.range_m,
                   e.range_rate_m_s, _ILLUMINATION.get(e.illumination, "sunlit"))


@dataclass(frozen=True)
class Pass:
    """A pass: rise (aos), culmination, set (los), every local maximum, the
    flags of a pass cut by the window or by a failure, sunlit and visible
    seconds, the Sun's elevation at the station at culmination (deg, NaN
    when not computed), and the Doppler shifts when a frequency was given."""

    aos: PassEvent
    culmination: PassEvent
    los: PassEvent
    maxima: tuple[PassEvent, ...]
    duration_s: float
    sunlit_s: float
    visible_s: float
    sun_elevation_deg: float
    starts_in_progress: bool
    ends_in_progress: bool
    ends_at_failure: bool
    frequency_hz: float | None = None

    @property
    def visible(self) -> bool:
        """Seen sunlit from a dark station for some of the pass."""
        return self.visible_s > 0.0


_EVENT_FIELDS = ("time", "azimuth_deg", "elevation_deg", "range_m", "range_rate_m_s")


def _pass_dtype(with_doppler: bool) -> np.dtype:
    fields: list[tuple[str, Any]] = []
    for which in ("aos", "culmination", "los"):
        fields += [(f"{which}_{name}", np.float64) for name in _EVENT_FIELDS]
        fields.append((f"{which}_illumination", "U8"))
        if with_doppler:
            fields.append((f"{which}_doppler_hz", np.float64))
    fields += [("duration_s", np.float64), ("sunlit_s", np.float64), ("visible_s", np.float64),
               ("sun_elevation_deg", np.float64), ("maxima", np.int32),
               ("starts_in_progress", np.bool_), ("ends_in_progress", np.bool_),
               ("ends_at_failure", np.bool_)]
    return np.dtype(fields)


class PassList(list):
    """The passes of one element set in a window, in time order (a list of
    :class:`Pass`), with how the search ended: ``status`` 0 when the whole
    window was searched, else the code of the failure (``status_text``)
    at ``failure_time`` (Unix seconds), after which nothing is listed.
    ``states`` is the number of states the search evaluated."""

    def __init__(self, passes: Sequence[Pass] = (), status: int = 0,
                 failure_time: float | None = None, states: int = 0,
                 frequency_hz: float | None = None) -> None:
        super().__init__(passes)
        self.status = status
        self.failure_time = failure_time
        self.states = states
        self.frequency_hz = frequency_hz

    @property
    def status_text(self) -> str:
        return status_text(self.status)

    def to_numpy(self) -> np.ndarray:
        """The passes as a structured array, one record per pass: for aos,
        culmination and los the time (Unix s), azimuth, elevation, range,
        range rate, illumination (and doppler_hz with a frequency), then
        duration_s, sunlit_s, visible_s, sun_elevation_deg, the number of
        maxima and the three flags."""
        with_doppler = self.frequency_hz is not None
        out = np.zeros(len(self), dtype=_pass_dtype(with_doppler))
        for i, p in enumerate(self):
            record = out[i]
            for which in ("aos", "culmination", "los"):
                event = getattr(p, which)
                for name in _EVENT_FIELDS:
                    record[f"{which}_{name}"] = getattr(event, name)
                record[f"{which}_illumination"] = event.illumination
                if with_doppler:
                    record[f"{which}_doppler_hz"] = event.doppler_hz(self.frequency_hz)
            for name in ("duration_s", "sunlit_s", "visible_s", "sun_elevation_deg",
                         "starts_in_progress", "ends_in_progress", "ends_at_failure"):
                record[name] = getattr(p, name)
            record["maxima"] = len(p.maxima)
        return out


def _window(start: Any, end: Any) -> tuple[int, int]:
    def whole(value: Any, up: bool) -> int:
        seconds, fractions = unix_instants(value)
        s = int(np.asarray(seconds).reshape(-1)[0])
        if up and fractions is not None and float(np.asarray(fractions).reshape(-1)[0]) > 0.0:
            s += 1
        return s
    first, last = whole(start, False), whole(end, True)
    if last < first:
        raise ValueError("the window ends before it starts")
    if last - first > _LONGEST_WINDOW_S:
        raise ValueError(f"the window is longer than {_LONGEST_WINDOW_DAYS} days")
    return first, last


def element_set_passes(element_set: ElementSet, station: Any, start: Any, end: Any,
                       min_elevation: float = 0.0, frequency: float | None = None, *,
                       sunlight: bool = True, twilight: float = -6.0) -> PassList:
    """See :meth:`ElementSet.passes`."""
    where = Station.of(station)
    first, last = _window(start, end)
    if frequency is not None and not (math.isfinite(frequency) and frequency > 0.0):
        raise ValueError("frequency must be a positive number of hertz")
    if not (math.isfinite(min_elevation) and abs(min_elevation) <= 90.0):
        raise ValueError("min_elevation must lie in -90 .. 90 degrees")
    call = _passes_function()
    elements = ctypes.byref(element_set._read_elements())
    c_station = _Station(where.latitude_deg, where.longitude_deg, where.height_m)
    options = _Options(min_elevation, twilight, 1 if sunlight else 0, 0)
    summary = _Summary()
    capacity, maxima_capacity = 64, 256
    while True:
        passes = (_Pass * capacity)()
        maxima = (_Event * maxima_capacity)()
        written = call(elements, ctypes.byref(c_station), first, last, ctypes.byref(options),
                       ctypes.addressof(passes), capacity, ctypes.addressof(maxima),
                       maxima_capacity, ctypes.byref(summary))
        if written < 0:
            raise ValueError(f"the library refused the pass search of {element_set.label}")
        if summary.passes <= capacity and summary.maxima <= maxima_capacity:
            break
        capacity = max(capacity, summary.passes)
        maxima_capacity = max(maxima_capacity, summary.maxima)

    result = []
    for p in passes[:written]:
        own = tuple(PassEvent._of(maxima[p.first_maximum + k]) for k in range(p.maxima_count))
        result.append(Pass(PassEvent._of(p.aos), PassEvent._of(p.culmination), PassEvent._of(p.los),
                           own, p.duration_s, p.sunlit_s, p.visible_s, p.sun_elevation_deg,
                           bool(p.flags & _STARTS), bool(p.flags & _ENDS), bool(p.flags & _FAILS),
                           frequency))
    failure = None if summary.status == 0 else summary.failure_seconds + summary.failure_fraction
    return PassList(result, summary.status, failure, summary.states, frequency)


def catalogue_passes(sets: Sequence[ElementSet], station: Any, start: Any, end: Any,
                     min_elevation: float = 0.0, frequency: float | None = None, *,
                     sunlight: bool = True, twilight: float = -6.0,
                     threads: int | None = None) -> list[PassList]:
    """The passes of every element set over one station, on every core.

    Parameters are those of :meth:`ElementSet.passes`, and ``threads``
    (default ``os.cpu_count()``; 1 searches in the calling thread). The C
    calls release the GIL; the result is the same for any number of threads.

    Returns
    -------
    list of PassList
        One per set, in the order of ``sets``.
    """
    sets = list(sets)
    workers = threads if threads is not None else (os.cpu_count() or 1)
    if workers < 1:
        raise ValueError(f"threads must be at least 1, not {workers}")

    def one(s: ElementSet) -> PassList:
        return element_set_passes(s, station, start, end, min_elevation, frequency,
                                  sunlight=sunlight, twilight=twilight)

    if workers == 1 or len(sets) < 2:
        return [one(s) for s in sets]
    with ThreadPoolExecutor(max_workers=min(workers, len(sets))) as pool:
        return list(pool.map(one, sets))
