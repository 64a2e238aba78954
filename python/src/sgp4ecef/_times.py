"""Instants as the C library wants them: Unix seconds in int64, and where an
instant has one, its fraction of a second as the nearest double.

Instants written as text ("2024-03-15T12:00", "@1710504000.25") are read by
the C library's reader (``sgp4ecef_instant_from_text``), the one that
sgp4ecef-batch's --at uses: the same forms, refused with the same words.
"""

from __future__ import annotations

import ctypes
import datetime as _dt
from typing import Any

import numpy as np

from ._library import library

__all__ = ["unix_instants", "unix_seconds"]

_EPOCH = _dt.datetime(1970, 1, 1, tzinfo=_dt.timezone.utc)
_ONE_SECOND = np.timedelta64(1, "s")
_REASON_CAPACITY = 256  # characters of a refusal's reason, with its NUL


def _text_instant(text: str | bytes) -> tuple[int, int]:
    """Unix seconds and the nanoseconds after them of an instant written as
    text: ISO 8601 UTC (2024-03-15T12:00:00.25Z, 2024-03-15T12:00) or @ and
    Unix seconds, as sgp4ecef-batch reads --at. ValueError with the command
    line's reason otherwise."""
    data = text.encode("utf-8", "surrogateescape") if isinstance(text, str) else bytes(text)
    seconds = ctypes.c_int64()
    nanoseconds = ctypes.c_int32()
    reason = ctypes.create_string_buffer(_REASON_CAPACITY)
    if len(data) > 2**31 - 1 or library().sgp4ecef_instant_from_text(
            data, len(data), ctypes.byref(seconds), ctypes.byref(nanoseconds), reason,
            _REASON_CAPACITY) != 0:
        shown = text if isinstance(text, str) else data.decode("utf-8", "replace")
        raise ValueError(f'"{shown}": {reason.value.decode("utf-8", "replace") or "too long"}')
    return seconds.value, nanoseconds.value


def _text_seconds(text: str | bytes) -> int:
    seconds, nanoseconds = _text_instant(text)
    if nanoseconds:
        raise ValueError(f'"{text}" has a fraction of a second; '
                         "the theory is evaluated at whole seconds")
    return seconds


def _text_fraction(nanoseconds: int) -> float:
    # The double nearest to nanoseconds / 10^9, one rounding (both exact), as
    # sgp4ecef-batch forms it.
    return nanoseconds / 1e9


def _datetime_seconds(value: _dt.datetime) -> int:
    # Naive datetimes are UTC; aware ones are converted. Integer arithmetic
    # throughout, so instants far from 1970 stay exact.
    if value.tzinfo is None or value.tzinfo.utcoffset(value) is None:
        value = value.replace(tzinfo=_dt.timezone.utc)
    delta = value - _EPOCH
    if delta.microseconds:
        raise ValueError(f"{value.isoformat()} has a fraction of a second; "
                         "the theory is evaluated at whole seconds")
    return delta.days * 86400 + delta.seconds


def _datetime64_seconds(values: np.ndarray) -> np.ndarray:
    if np.isnat(values).any():
        raise ValueError("NaT is not an instant")
    unit, _ = np.datetime_data(values.dtype)
    if unit in ("Y", "M", "W", "D", "h", "m", "s", "generic"):
        return values.astype("datetime64[s]").astype(np.int64)
    # Finer than a second: keep only whole seconds, refuse fractions.
    seconds = values.astype("datetime64[s]")
    if (seconds.astype(values.dtype) != values).any():
        raise ValueError("an instant has a fraction of a second; "
                         "the theory is evaluated at whole seconds")
    return seconds.astype(np.int64)


def _scalar_seconds(value: Any) -> int:
    if isinstance(value, (str, bytes, np.str_, np.bytes_)):
        return _text_seconds(value)
    if isinstance(value, _dt.datetime):
        return _datetime_seconds(value)
    if isinstance(value, _dt.date):
        raise TypeError(f"{value!r} is a date, not an instant: give a datetime")
    if isinstance(value, np.datetime64):
        return int(_datetime64_seconds(np.asarray(value)))
    if isinstance(value, (bool, np.bool_)):
        raise TypeError("a boolean is not an instant")
    if isinstance(value, (int, np.integer)):
        return int(value)
    if isinstance(value, (float, np.floating)) and float(value).is_integer():
        return int(value)
    raise ValueError(f"{value!r} is not an instant in whole Unix seconds")


def unix_seconds(times: Any) -> np.ndarray:
    """Instants as a C-contiguous int64 array of Unix seconds (UTC).

    Parameters
    ----------
    times : array_like
        Unix seconds (integers, or floats holding whole numbers), numpy
        ``datetime64`` of any unit, Python ``datetime`` objects (naive ones
        are taken as UTC, aware ones are converted), or text as
        sgp4ecef-batch reads ``--at``: ``"2024-03-15T12:00:00Z"``,
        ``"2024-03-15T12:00"`` (UTC; seconds and Z may be left out) or
        ``"@1710504000"``; a scalar or an array of any shape.

    Returns
    -------
    numpy.ndarray
        int64 seconds since 1970-01-01 00:00:00 UTC, the shape of ``times``.

    Raises
    ------
    ValueError
        An instant with a fraction of a second (the theory is evaluated at
        whole seconds), NaT, NaN, a value that is no instant, or text that
        is none, with the command line's reason
        (``'"2024-13-01": month 13 is not 1 to 12'``).
    """
    if isinstance(times, _dt.datetime):
        return np.asarray(_datetime_seconds(times), dtype=np.int64)
    if isinstance(times, (str, bytes)):
        return np.asarray(_text_seconds(times), dtype=np.int64)
    array = np.asarray(times)
    kind = array.dtype.kind
    if kind in "iu":
        if kind == "u" and array.size and array.max() > np.iinfo(np.int64).max:
            raise ValueError("an instant does not fit in 64-bit Unix seconds")
        return np.asarray(array, dtype=np.int64, order="C")
    if kind == "M":
        return np.asarray(_datetime64_seconds(array), order="C")
    if kind == "f":
        if not np.isfinite(array).all() or (array != np.floor(array)).any():
            raise ValueError("an instant is not a whole number of Unix seconds")
        return np.asarray(array, dtype=np.int64, order="C")
    if kind in "OUS":
        flat = [_scalar_seconds(value) for value in array.ravel()]
        return np.asarray(flat, dtype=np.int64).reshape(array.shape)
    raise ValueError(f"instants of dtype {array.dtype} are not understood: "
                     "give Unix seconds, datetime64 or datetime")


_UNITS_PER_SECOND = {"ms": 10**3, "us": 10**6, "ns": 10**9, "ps": 10**12, "fs": 10**15,
                     "as": 10**18}


# The seconds a NaT stands for when it is evaluated: numpy's own tick of NaT,
# the least int64, which lies outside the library's calendar, so that slot
# fails with INSTANT_OUTSIDE_CALENDAR and the others are evaluated.
NAT_SECONDS = np.iinfo(np.int64).min


def _datetime64_instants(values: np.ndarray, keep_nat: bool = False
                         ) -> tuple[np.ndarray, np.ndarray]:
    missing = np.isnat(values)
    if missing.any():
        if not keep_nat:
            raise ValueError("NaT is not an instant")
        # The other instants as they are; each NaT a slot of NAT_SECONDS.
        present = np.where(missing, np.zeros((), dtype=values.dtype), values)
        seconds, fractions = _datetime64_instants(present)
        return np.where(missing, NAT_SECONDS, seconds), np.where(missing, 0.0, fractions)
    unit, count = np.datetime_data(values.dtype)
    seconds = values.astype("datetime64[s]").astype(np.int64)  # floor, also before 1970
    if unit not in _UNITS_PER_SECOND:
        return seconds, np.zeros(seconds.shape)
    ticks = values.astype(np.int64)
    per_second = _UNITS_PER_SECOND[unit] // count if _UNITS_PER_SECOND[unit] % count == 0 else None
    if per_second is None:
        raise ValueError(f"datetime64 unit {count}{unit} does not divide a second")
    remainder = ticks - seconds * per_second  # 0 <= remainder < per_second, exact
    # One division of two exact doubles: the nearest double to the fraction
    # (units finer than a picosecond lose their last digits first).
    return seconds, remainder.astype(np.float64) / float(per_second)


def _scalar_instant(value: Any, keep_nat: bool = False) -> tuple[int, float]:
    if isinstance(value, (str, bytes, np.str_, np.bytes_)):
        seconds, nanoseconds = _text_instant(value)
        return seconds, _text_fraction(nanoseconds)
    if isinstance(value, _dt.datetime):
        if value.tzinfo is None or value.tzinfo.utcoffset(value) is None:
            value = value.replace(tzinfo=_dt.timezone.utc)
        delta = value - _EPOCH
        return delta.days * 86400 + delta.seconds, delta.microseconds / 1e6
    if isinstance(value, np.datetime64):
        seconds, fractions = _datetime64_instants(np.asarray(value).reshape(1), keep_nat)
        return int(seconds[0]), float(fractions[0])
    if isinstance(value, (float, np.floating)):
        return _float_instant(float(value))
    return _scalar_seconds(value), 0.0


def _float_instant(value: float) -> tuple[int, float]:
    if not np.isfinite(value):
        raise ValueError(f"{value!r} is not an instant")
    whole = np.floor(value)
    return int(whole), float(value - whole)  # exact: the difference needs no rounding


def unix_instants(times: Any, *, keep_nat: bool = False
                  ) -> tuple[np.ndarray, np.ndarray | None]:
    """Instants as Unix seconds and fractions of a second.

    Parameters
    ----------
    times : array_like
        Unix seconds (integers or floats), numpy ``datetime64`` of any unit,
        ``datetime`` objects (naive = UTC), or text in the forms of
        sgp4ecef-batch's ``--at`` (``"2024-03-15T12:00:00.25Z"``,
        ``"2024-03-15T12:00"``, ``"@1710504000.25"``: UTC, up to nine
        decimals, refused with the command line's reason as a ValueError); a
        scalar or an array of any shape.
    keep_nat : bool, default False
        False: a NaT is refused (ValueError). True: each NaT gives the
        seconds ``numpy.iinfo(numpy.int64).min`` (numpy's tick of NaT) and
        the fraction 0, an instant the library fails with
        ``INSTANT_OUTSIDE_CALENDAR``.

    Returns
    -------
    seconds : numpy.ndarray
        int64, C-contiguous, the whole second at or before each instant.
    fractions : numpy.ndarray or None
        float64 in [0, 1), the nearest double to each instant's fraction of a
        second (a float instant's own: ``t - floor(t)``, exact; a text's
        nanoseconds / 10^9, as sgp4ecef-batch forms it); None when every
        instant is a whole second.
    """
    if isinstance(times, (_dt.datetime, str, bytes)):
        seconds, fraction = _scalar_instant(times)
        fractions = np.asarray(fraction)
        seconds_array = np.asarray(seconds, dtype=np.int64)
    else:
        array = np.asarray(times)
        kind = array.dtype.kind
        if kind == "M":
            seconds_array, fractions = _datetime64_instants(array, keep_nat)
        elif kind == "f":
            if not np.isfinite(array).all():
                raise ValueError("an instant is NaN or infinite")
            whole = np.floor(array)
            seconds_array = whole.astype(np.int64)
            fractions = (array - whole).astype(np.float64)
        elif kind in "OUS":
            pairs = [_scalar_instant(value, keep_nat) for value in array.ravel()]
            seconds_array = np.asarray([p[0] for p in pairs], dtype=np.int64).reshape(array.shape)
            fractions = np.asarray([p[1] for p in pairs], dtype=np.float64).reshape(array.shape)
        else:
            return unix_seconds(times), None
    seconds_array = np.asarray(seconds_array, dtype=np.int64, order="C")  # keeps 0-d
    fractions = np.asarray(fractions, dtype=np.float64, order="C")
    if not fractions.any():
        return seconds_array, None
    return seconds_array, fractions
