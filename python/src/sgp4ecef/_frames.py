"""Frames beside the pseudo-Earth-fixed one: the theory's TEME, a true ITRF
and GCRS, with the Earth orientation data of an IERS file."""

from __future__ import annotations

import ctypes
import os
from typing import Any, Callable, Union

import numpy as np

from ._library import function

__all__ = ["EarthOrientation", "FRAMES"]

# The frames by name, as the library numbers them (SGP4ECEF_FRAME_*).
FRAMES = {"pef": 0, "teme": 1, "itrf": 2, "gcrs": 3}
_NEEDS_DATA = {"itrf", "gcrs"}

_SOURCES = ("itrf and gcrs need an Earth orientation file of the IERS: finals2000A.all "
            "(IERS Rapid Service/Prediction Centre) or an eopc04 series (IERS Earth "
            "Orientation Centre); download one and read it with EarthOrientation.read(path)")


class EarthOrientation:
    """UT1-UTC and polar motion from an IERS file, for the frames itrf and gcrs.

    Read one with :meth:`read` (a path) or :meth:`from_text` (the file's
    text): ``finals2000A.all`` / ``finals.data`` (Bulletin B values where a
    line has them, Bulletin A elsewhere) or an EOP C04 series, recognised
    from the text. Values are interpolated linearly in time between the daily
    entries; a leap second is not interpolated through. Nothing is
    downloaded. An instant outside the data fails with the status
    "no Earth orientation data for this instant" (14).
    """

    def __init__(self, handle: int, source: str) -> None:
        self._handle = handle
        self.source = source

    @classmethod
    def from_text(cls, text: Union[str, bytes], source: str = "(text)") -> "EarthOrientation":
        data = text.encode("latin-1") if isinstance(text, str) else bytes(text)
        error = ctypes.create_string_buffer(256)
        handle = function("sgp4ecef_earth_orientation_read")(data, len(data), error, len(error))
        if not handle:
            raise ValueError(f"{source}:{error.value.decode('utf-8', 'replace')}")
        return cls(handle, source)

    @classmethod
    def read(cls, path: Union[str, os.PathLike]) -> "EarthOrientation":
        """The data of an IERS file.

        Raises
        ------
        OSError
            The file cannot be read.
        ValueError
            It is no Earth orientation file; the message names the line.
        """
        with open(path, "rb") as file:
            return cls.from_text(file.read(), os.fspath(path))

    def _span(self) -> tuple[int, int, int]:
        first, last, measured = ctypes.c_int32(), ctypes.c_int32(), ctypes.c_int32()
        if function("sgp4ecef_earth_orientation_span")(
                self._handle, ctypes.byref(first), ctypes.byref(last),
                ctypes.byref(measured)) != 0:
            raise ValueError(f"{self.source}: the library refused the data")
        return first.value, last.value, measured.value

    @property
    def first(self) -> np.datetime64:
        """The first day of the data (its 0h UTC is the first instant
        inside), ``numpy.datetime64`` of unit day."""
        return _day(self._span()[0])

    @property
    def last(self) -> np.datetime64:
        """The last day of the data, predictions included (its 0h UTC is the
        last instant inside)."""
        return _day(self._span()[1])

    @property
    def last_measured(self) -> np.datetime64:
        """The last day whose values are no prediction (measured, or final
        values of Bulletin B or C04); NaT when every day is predicted. With
        ``accept_predicted=False`` instants after its 0h fail."""
        first, _, measured = self._span()
        return _day(measured) if measured >= first else np.datetime64("NaT", "D")

    def __del__(self) -> None:
        handle, self._handle = getattr(self, "_handle", None), None
        if handle:
            function("sgp4ecef_earth_orientation_free")(handle)

    def __repr__(self) -> str:
        return f"EarthOrientation.read({self.source!r})"


# Modified Julian Date 40587 is 1970-01-01.
_MJD_OF_1970 = 40587


def _day(mjd: int) -> np.datetime64:
    return np.datetime64(mjd - _MJD_OF_1970, "D")


def frame_number(frame: str, eop: EarthOrientation | None) -> int:
    """The library's number of a frame, after checking that it has its data."""
    if frame not in FRAMES:
        raise ValueError(f"frame {frame!r}: expected one of {', '.join(FRAMES)}")
    if frame in _NEEDS_DATA and eop is None:
        raise ValueError(f"frame {frame!r}: {_SOURCES}")
    return FRAMES[frame]


def frame_evaluator(frame: str, eop: EarthOrientation | None, accept_predicted: bool
                    ) -> Callable[..., int] | None:
    """A function of the arguments of ``sgp4ecef_elements_states_at`` that
    evaluates in a frame; None for pef, which that function itself gives."""
    number = frame_number(frame, eop)
    if frame == "pef":
        return None
    call = function("sgp4ecef_elements_states_in_frame")
    accept = 1 if accept_predicted else 0

    def evaluate(elements: Any, seconds: int, fractions: int | None, count: int, output: int,
                 status: int) -> int:
        # eop is held here, so its data lives as long as the evaluator.
        return call(elements, seconds, fractions, count, number,
                    None if eop is None else eop._handle, accept, output, status)

    return evaluate
