"""Frames beside the pseudo-Earth-fixed one: the theory's TEME, a true ITRF
and GCRS, with the Earth orientation data of an IERS file."""

from __future__ import annotations

import ctypes
import os
from typing import Union

import numpy as np

from ._library import library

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
        handle = library().sgp4ecef_earth_orientation_read(data, len(data), error, len(error))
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

    def __del__(self) -> None:
        handle, self._handle = getattr(self, "_handle", None), None
        if handle:
            library().sgp4ecef_earth_orientation_free(handle)

    def __repr__(self) -> str:
        return f"EarthOrientation.read({self.source!r})"


def frame_number(frame: str, eop: EarthOrientation | None) -> int:
    """The library's number of a frame, after checking that it has its data."""
    if frame not in FRAMES:
        raise ValueError(f"frame {frame!r}: expected one of {', '.join(FRAMES)}")
    if frame in _NEEDS_DATA and eop is None:
        raise ValueError(f"frame {frame!r}: {_SOURCES}")
    return FRAMES[frame]


def evaluate_in_frame(elements: ctypes.Structure, seconds: np.ndarray,
                      fractions: np.ndarray | None, frame: str,
                      eop: EarthOrientation | None, accept_predicted: bool,
                      output: np.ndarray, status: np.ndarray) -> int:
    """States of mean elements in a frame into the caller's arrays."""
    number = frame_number(frame, eop)
    result = library().sgp4ecef_elements_states_in_frame(
        ctypes.byref(elements), seconds.ctypes.data,
        None if fractions is None else fractions.ctypes.data, seconds.size, number,
        None if eop is None else eop._handle, 1 if accept_predicted else 0,
        output.ctypes.data, status.ctypes.data)
    if result < 0:
        raise ValueError("the library refused the evaluation")
    return result
