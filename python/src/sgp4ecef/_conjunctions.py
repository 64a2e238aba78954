"""Conjunction screening: every close approach of the element sets of a
catalogue in a window (``sgp4ecef_conjunctions``; docs/screening.md).

An event is a local minimum in time of the distance between two sets' theory
positions (TEME) below the threshold, inside the window; the relative
position and velocity are the second set's minus the first's in the first
set's radial, transverse and normal axes.
"""

from __future__ import annotations

import ctypes
import os
import threading
from typing import Any, Sequence

import numpy as np

from ._elements import ElementSet
from ._library import MeanElements, library
from ._times import unix_seconds

__all__ = ["CONJUNCTION_DTYPE", "catalogue_conjunctions"]

_LONGEST_WINDOW_S = 3660 * 86400


class _Conjunction(ctypes.Structure):
    _fields_ = [("first", ctypes.c_int32), ("second", ctypes.c_int32),
                ("tca_seconds", ctypes.c_int64), ("tca_fraction", ctypes.c_double),
                ("tca_unix_ms", ctypes.c_int64), ("miss_distance_m", ctypes.c_double),
                ("relative_speed_m_s", ctypes.c_double),
                ("relative_position_rtn_m", ctypes.c_double * 3),
                ("relative_velocity_rtn_m_s", ctypes.c_double * 3),
                ("first_state", ctypes.c_double * 6), ("second_state", ctypes.c_double * 6),
                ("window_edge", ctypes.c_int32), ("reserved", ctypes.c_int32)]


class _Summary(ctypes.Structure):
    _fields_ = [("events", ctypes.c_int32), ("failed_sets", ctypes.c_int32),
                ("reserved", ctypes.c_int32 * 2)]


# The record of one event: the C structure's fields (window_edge: 0 inside,
# 1 at the window's start, 2 at its end), with the two catalogue numbers.
CONJUNCTION_DTYPE = np.dtype([
    ("first", np.int32), ("second", np.int32),
    ("catalog_number_1", np.int64), ("catalog_number_2", np.int64),
    ("tca_seconds", np.int64), ("tca_fraction", np.float64), ("tca_unix_ms", np.int64),
    ("miss_distance_m", np.float64), ("relative_speed_m_s", np.float64),
    ("relative_position_rtn_m", np.float64, (3,)), ("relative_velocity_rtn_m_s", np.float64, (3,)),
    ("first_state", np.float64, (6,)), ("second_state", np.float64, (6,)),
    ("window_edge", np.int32)])

_declaring = threading.Lock()
_declared = False


def _function():
    global _declared
    function = library().sgp4ecef_conjunctions
    if _declared:
        return function
    with _declaring:
        function.argtypes = [ctypes.POINTER(MeanElements), ctypes.c_int32, ctypes.c_int64,
                             ctypes.c_int64, ctypes.c_double, ctypes.c_void_p, ctypes.c_int32,
                             ctypes.c_int32, ctypes.c_void_p, ctypes.c_int32,
                             ctypes.POINTER(_Summary)]
        function.restype = ctypes.c_int32
        _declared = True
    return function


def catalogue_conjunctions(sets: Sequence[ElementSet], start: Any, end: Any,
                           threshold_m: float = 5000.0, *,
                           primaries: Sequence[int] | None = None,
                           threads: int | None = None) -> np.ndarray:
    """Every close approach below ``threshold_m`` between the sets in the
    window ``start`` .. ``end`` (instants as :func:`unix_seconds` reads
    them), all-vs-all or, with ``primaries`` (indices into ``sets``),
    one-vs-all.

    Returns
    -------
    numpy.ndarray of CONJUNCTION_DTYPE
        One record per event, sorted by TCA then the catalogue numbers; the
        same for any ``threads`` (default ``os.cpu_count()``).
    """
    sets = list(sets)
    first, last = (int(t) for t in unix_seconds([start, end]))
    if last < first or last - first > _LONGEST_WINDOW_S:
        raise ValueError("the window must end after it starts and last at most 3660 days")
    if not threshold_m > 0.0 or not np.isfinite(threshold_m):
        raise ValueError(f"threshold_m must be a positive number of metres, not {threshold_m}")
    workers = threads if threads is not None else (os.cpu_count() or 1)
    if workers < 1:
        raise ValueError(f"threads must be at least 1, not {workers}")
    chosen = np.ascontiguousarray(primaries if primaries is not None else [], dtype=np.int32)
    if chosen.size and (chosen.min() < 0 or chosen.max() >= len(sets)):
        raise IndexError("a primary index is outside the sets")
    elements = (MeanElements * max(1, len(sets)))()
    for i, s in enumerate(sets):
        elements[i] = s.mean_elements
    function = _function()
    summary = _Summary()
    capacity = 1024
    while True:
        events = (_Conjunction * capacity)()
        written = function(elements, len(sets), first, last, float(threshold_m),
                           chosen.ctypes.data if chosen.size else None, int(chosen.size),
                           int(workers), ctypes.addressof(events), capacity,
                           ctypes.byref(summary))
        if written < 0:
            raise ValueError("the library refused the screening")
        if summary.events <= capacity:
            break
        capacity = summary.events
    raw = np.frombuffer(events, dtype=np.dtype({
        "names": [name for name, *_ in _Conjunction._fields_],
        "formats": ["i4", "i4", "i8", "f8", "i8", "f8", "f8", ("f8", (3,)), ("f8", (3,)),
                    ("f8", (6,)), ("f8", (6,)), "i4", "i4"],
        "offsets": [getattr(_Conjunction, name).offset for name, *_ in _Conjunction._fields_],
        "itemsize": ctypes.sizeof(_Conjunction)}), count=written)
    numbers = np.array([elements[i].catalog_number for i in range(len(sets))], dtype=np.int64)
    out = np.zeros(written, dtype=CONJUNCTION_DTYPE)
    for name in CONJUNCTION_DTYPE.names:
        if name in raw.dtype.names:
            out[name] = raw[name]
    out["catalog_number_1"] = numbers[out["first"]] if written else []
    out["catalog_number_2"] = numbers[out["second"]] if written else []
    return out
