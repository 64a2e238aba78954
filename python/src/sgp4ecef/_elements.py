"""One element set and its Earth-fixed states."""

from __future__ import annotations

import dataclasses
import warnings
from typing import Any

import numpy as np

import ctypes

from collections.abc import Mapping

from ._library import CheckFinding, Identity, MeanElements, library
from ._times import unix_instants

__all__ = ["ElementSet", "ElementSetWarning", "Finding", "quoted", "set_label", "status_text",
           "version",
           "SUCCESS", "DECAYED", "INSTANT_OUTSIDE_CALENDAR", "TOO_FAR_FROM_EPOCH",
           "NOT_FINITE", "FRACTION_OUT_OF_RANGE", "NO_EARTH_ORIENTATION_DATA",
           "MEAN_ECCENTRICITY_OUT_OF_RANGE", "MEAN_MOTION_NOT_POSITIVE",
           "PERTURBED_ECCENTRICITY_OUT_OF_RANGE", "SEMI_LATUS_RECTUM_NEGATIVE"]

# Status codes of the C library: the SGP4ECEF_* status enum of
# include/sgp4ecef.h under the same names (the tests read the header and
# compare, both ways).
SUCCESS = 0
MEAN_ECCENTRICITY_OUT_OF_RANGE = 1
MEAN_MOTION_NOT_POSITIVE = 2
PERTURBED_ECCENTRICITY_OUT_OF_RANGE = 3
SEMI_LATUS_RECTUM_NEGATIVE = 4
DECAYED = 6
INSTANT_OUTSIDE_CALENDAR = 10
TOO_FAR_FROM_EPOCH = 11
NOT_FINITE = 12
FRACTION_OUT_OF_RANGE = 13
NO_EARTH_ORIENTATION_DATA = 14

_LINE_LENGTH = 69            # characters of an element line
_LONGEST_QUOTED = 60         # characters of a text shown in a message
_BLANKS = b" \t\r\v\f"
_MAX_CALL = 2**31 - 1        # instants one C call takes (int32 count)
_FINDINGS_CAPACITY = 16      # findings read back from one check


class ElementSetWarning(UserWarning):
    """An element set, or a catalogue entry, that is not well formed."""


@dataclasses.dataclass(frozen=True)
class Finding:
    """One finding of the element-set check.

    Attributes
    ----------
    code : int
        What is wrong (``SGP4ECEF_CHECK_*`` of the C header).
    line : int
        1 or 2; 0 when it concerns the pair.
    column : int
        1-based column; 0 when it concerns the whole line.
    message : str
        English text, e.g. ``"checksum is 7, the line sums to 2"``.
    """

    code: int
    line: int
    column: int
    message: str


def status_text(code: int) -> str:
    """Short English text of a status code (``"success"``, ``"decayed"``, ...).

    Parameters
    ----------
    code : int
        A status as returned by :meth:`ElementSet.states`.

    Returns
    -------
    str
        The library's text; ``"unknown status"`` for a code it does not know.
    """
    return library().sgp4ecef_status_text(int(code)).decode("ascii")


def version() -> str:
    """Version of the loaded C library, ``"MAJOR.MINOR.PATCH"``."""
    return library().sgp4ecef_version().decode("ascii")


def quoted(text: str | bytes) -> str:
    """Text in double quotes for a message: bytes outside printable ASCII as
    '?', at most 60 characters shown (as the library's reader shows them)."""
    data = text.encode("utf-8", "surrogateescape") if isinstance(text, str) else text
    shown = "".join(chr(b) if 0x20 <= b < 0x7F else "?" for b in data[:_LONGEST_QUOTED])
    return f'"{shown}..."' if len(data) > _LONGEST_QUOTED else f'"{shown}"'


def set_label(name: str | None, line1: str | bytes) -> str:
    """How a set is named in messages: its name in quotes, or else the
    catalogue number of line 1 (columns 3-7)."""
    if name:
        return quoted(name)
    data = line1.encode("utf-8", "surrogateescape") if isinstance(line1, str) else line1
    number = "".join(chr(b) if 0x20 <= b < 0x7F else "?" for b in data[2:7].strip(_BLANKS))
    return number or "(no catalogue number)"


def _encode(line: str | bytes) -> bytes:
    if isinstance(line, bytes):
        return line
    # surrogateescape: bytes that were not UTF-8 in a file go back unchanged.
    return line.encode("utf-8", "surrogateescape")


def _decode(line: str | bytes) -> str:
    if isinstance(line, str):
        return line
    return line.decode("utf-8", "surrogateescape")


def _strip_end(line: str) -> str:
    # A line end (CR, LF) goes; blanks go only past column 69, where nothing
    # is read, so that a line whose last columns are blank keeps its length.
    line = line.rstrip("\r\n")
    return line[:_LINE_LENGTH] + line[_LINE_LENGTH:].rstrip()


def _omm_text(value: Any) -> str:
    # A message value as text: numbers by their shortest round-trip text
    # (the digits the double was read from), texts as they are.
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, float):
        return repr(value)
    return str(value)


@dataclasses.dataclass(frozen=True)
class ElementSet:
    """An element set, ready to evaluate: two element lines, or the mean
    elements of an orbit mean-elements message (OMM, :meth:`from_omm`,
    :func:`read_catalogue`), whose lines are "".

    Attributes
    ----------
    line1, line2 : str
        The two element lines as given (line ends removed).
    name : str or None
        The name line of a three-line set, without trailing blanks.

    Build one with :meth:`from_lines` or :meth:`from_text`; evaluate it with
    :meth:`states`. Instances are immutable, hashable and picklable, so they
    travel to threads and to Dask workers as they are.
    """

    line1: str
    line2: str
    name: str | None = None
    # A message's mean elements (the bytes of sgp4ecef_mean_elements); None
    # for a set of lines, whose elements the library reads from them.
    elements: bytes | None = dataclasses.field(default=None, repr=False)

    @classmethod
    def from_lines(cls, line1: str | bytes, line2: str | bytes, name: str | bytes | None = None,
                   *, check: bool = True) -> "ElementSet":
        """An element set from its two lines (and an optional name).

        Parameters
        ----------
        line1, line2 : str or bytes
            The element lines, 69 characters each; a line end (CR, LF) and
            blanks past column 69 are removed.
        name : str or bytes, optional
            The satellite's name (the first line of a three-line set).
        check : bool, default True
            Run the library's element-set check (line numbers, checksums,
            fixed blanks and points, matching catalogue numbers) and emit one
            :class:`ElementSetWarning` per finding. The check is advice: the
            set is evaluated as it is either way.

        Raises
        ------
        ValueError
            A line shorter than 69 characters (the library refuses it).
        """
        first = _strip_end(_decode(line1))
        second = _strip_end(_decode(line2))
        label = None if name is None else _decode(name).strip()
        made = cls(first, second, label)
        for number, text in ((1, first), (2, second)):
            if len(_encode(text)) < _LINE_LENGTH:
                raise ValueError(f"line {number} of {made.label} has {len(text)} characters, "
                                 f"expected {_LINE_LENGTH}")
        if check:
            for finding in made.check():
                warnings.warn(made.describe(finding), ElementSetWarning,
                              stacklevel=2)
        return made

    @classmethod
    def from_text(cls, text: str, *, check: bool = True) -> "ElementSet":
        """An element set from two or three lines of text (name first).

        Blank lines and CR LF line ends are accepted.
        """
        lines = [line for line in text.splitlines() if line.strip()]
        if len(lines) == 2:
            return cls.from_lines(lines[0], lines[1], check=check)
        if len(lines) == 3:
            return cls.from_lines(lines[1], lines[2], lines[0], check=check)
        raise ValueError(f"an element set has two or three lines, not {len(lines)}")

    @classmethod
    def from_omm(cls, mapping: Mapping[str, Any]) -> "ElementSet":
        """An element set from one orbit mean-elements message given as a
        mapping of its keywords, e.g. a row of ``json.load`` or of
        ``csv.DictReader``.

        Numbers may be numbers or texts; each becomes the double the
        two-line reader makes of the same value, so a message with the values
        of a two-line set gives that set's states bit for bit. None counts
        as absent; keywords the reader does not use are ignored.

        Raises
        ------
        ValueError
            A message that cannot be read or is not SGP4's (another theory,
            frame, centre or time system), with the library's reason, e.g.
            ``EPOCH "2026-13-01T00:00:00" is not a date``.
        """
        keys = [str(key).encode("utf-8") for key in mapping]
        values = [None if value is None else _omm_text(value).encode("utf-8")
                  for value in mapping.values()]
        count = len(keys)
        key_array = (ctypes.c_char_p * max(count, 1))(*keys)
        value_array = (ctypes.c_char_p * max(count, 1))(*values)
        elements = MeanElements()
        reason = ctypes.create_string_buffer(256)
        if library().sgp4ecef_elements_from_omm(key_array, value_array, count,
                                                ctypes.byref(elements), reason, 256) != 0:
            raise ValueError(reason.value.decode("utf-8", "replace") or "message refused")
        return cls._from_elements(elements)

    @classmethod
    def _from_elements(cls, elements: MeanElements) -> "ElementSet":
        name = elements.name.decode("utf-8", "replace") or None
        return cls("", "", name, bytes(elements))

    @property
    def catalog_number(self) -> int:
        """The catalogue number as an int: NORAD_CAT_ID, or columns 3-7 of
        line 1 decoded (digits, or Alpha-5: A0000 = 100000 .. Z9999 =
        339999); -1 when the lines' field is unreadable."""
        return int(self._read_elements().catalog_number)

    @property
    def epoch(self) -> np.datetime64:
        """The epoch of the elements (UTC) as ``numpy.datetime64`` of unit
        microsecond: the day of the year of line 1 (or of EPOCH) to the
        nearest microsecond; NaT when it is not finite."""
        elements = self._read_elements()
        day = elements.epoch_day_of_year
        if not np.isfinite(day):
            return np.datetime64("NaT", "us")
        # The day of the year counts from 1.0 at 1 January 00:00; a double
        # of it resolves far below a microsecond.
        return (np.datetime64(f"{elements.epoch_year:04d}-01-01", "us")
                + np.timedelta64(round((day - 1.0) * 86400e6), "us"))

    def __repr__(self) -> str:
        if self.elements is None:
            return f"ElementSet(line1={self.line1!r}, line2={self.line2!r}, name={self.name!r})"
        # A message's set has no lines to show: what identifies it.
        return (f"ElementSet(catalog_number={self.catalog_number}, name={self.name!r}, "
                f"epoch='{self.epoch}')")

    @property
    def object_id(self) -> str:
        """The international designator in one form whatever the source,
        "1998-067A": OBJECT_ID, or the lines' columns 10-17 ("98067A") with
        the century of a two-digit launch year (57..99 the 1900s, 00..56 the
        2000s), as ``sgp4ecef-batch --object-id`` prints it."""
        return self._identity().object_id.decode("utf-8", "replace")

    @property
    def catalogue_number(self) -> str:
        """The catalogue number as rows print it, whatever the source: five
        digits with leading zeros below 100000 ("00666"), all of them above
        (Alpha-5 decoded: "A0000" is "100000"); "" when the lines' field is no
        number."""
        return self._identity().catalogue_number.decode("ascii")

    def _identity(self) -> Identity:
        # The library's identity rule, the one the rows follow.
        identity = Identity()
        library().sgp4ecef_identity_of(ctypes.byref(self._read_elements()), ctypes.byref(identity))
        return identity

    @property
    def label(self) -> str:
        """The name in quotes, or the catalogue number when there is no name
        (as messages show the set)."""
        if self.elements is not None:
            return quoted(self.name) if self.name else self.catalogue_number
        return set_label(self.name, self.line1)

    def describe(self, finding: Finding) -> str:
        """A finding as the command-line tools word it:
        ``line 1 column 69 of "NAME": checksum is 7, the digits sum to 2 (mod 10)``."""
        where = "the lines" if finding.line == 0 else f"line {finding.line}"
        if finding.column > 0:
            where += f" column {finding.column}"
        return f"{where} of {self.label}: {finding.message}"

    def check(self) -> list[Finding]:
        """Findings of the library's element-set check (empty: well formed;
        always empty for a set read from a message)."""
        if self.elements is not None:
            return []
        buffer = (CheckFinding * _FINDINGS_CAPACITY)()
        count = library().sgp4ecef_check_elements(_encode(self.line1), _encode(self.line2),
                                                  buffer, _FINDINGS_CAPACITY)
        return [Finding(item.code, item.line, item.column,
                        item.message.decode("utf-8", "replace"))
                for item in buffer[:max(0, min(count, _FINDINGS_CAPACITY))]]

    def __post_init__(self) -> None:
        object.__setattr__(self, "_elements", None)

    def _read_elements(self) -> MeanElements:
        # The mean elements the library reads from the lines, once: every
        # evaluation starts from them (bit for bit what the lines give). Two
        # threads that get here first both read the same values.
        elements = self._elements
        if elements is None and self.elements is not None:
            elements = MeanElements.from_buffer_copy(self.elements)
            object.__setattr__(self, "_elements", elements)
        if elements is None:
            elements = MeanElements()
            if library().sgp4ecef_elements_from_lines(_encode(self.line1), _encode(self.line2),
                                                      ctypes.byref(elements), None, 0) < 0:
                raise ValueError(f"the library refused element set {self.label}")
            object.__setattr__(self, "_elements", elements)
        return elements

    @property
    def mean_elements(self) -> MeanElements:
        """The mean elements the library evaluates, as a copy of its C
        structure (``sgp4ecef_mean_elements``: catalogue number as an
        integer, epoch year and day of the year, degrees, revolutions per
        day, B* in 1/Earth radii)."""
        copy = MeanElements()
        ctypes.pointer(copy)[0] = self._read_elements()
        return copy

    def __getstate__(self) -> dict:
        return {"line1": self.line1, "line2": self.line2, "name": self.name,
                "elements": self.elements}

    def __setstate__(self, state: dict) -> None:
        for key, value in state.items():
            object.__setattr__(self, key, value)
        self.__post_init__()

    def _evaluate(self, times_address: int, count: int, output_address: int,
                  status_address: int, fractions_address: int = 0,
                  evaluator: Any = None) -> int:
        # count instants at times_address (int64 seconds; with their
        # fractions of a second at fractions_address, float64, when not 0)
        # into output_address (6 doubles each) and status_address (int32
        # each); one C call per 2**31 - 1 instants. ctypes releases the GIL
        # for each call. evaluator: a frame's (frame_evaluator), None for pef.
        call = evaluator or library().sgp4ecef_elements_states_at
        elements = ctypes.byref(self._read_elements())
        successes = 0
        done = 0
        while True:
            part = min(count - done, _MAX_CALL)
            fractions = fractions_address + 8 * done if fractions_address else None
            result = call(elements, times_address + 8 * done, fractions, part,
                          output_address + 48 * done, status_address + 4 * done)
            if result < 0:
                raise ValueError(f"the library refused element set {self.label}")
            successes += result
            done += part
            if done >= count:
                return successes

    def passes(self, station: Any, start: Any, end: Any, min_elevation: float = 0.0,
               frequency: float | None = None, **options: Any) -> "PassList":
        """Passes over a station between two instants.

        Parameters
        ----------
        station : Station or (latitude_deg, longitude_deg[, height_m])
            Geodetic, WGS-84; height above the ellipsoid in m.
        start, end : instant
            The window (Unix seconds, datetime, datetime64); at most 3660 days.
        min_elevation : float, default 0
            The threshold, degrees.
        frequency : float, optional
            Transmitted frequency, Hz: the passes' ``to_numpy()`` gets the
            Doppler shift -f rdot / c at AOS, culmination and LOS.
        sunlight : bool, default True
            Illumination, sunlit and visible seconds (costs the Sun).
        twilight : float, default -6
            The station is dark when the Sun is below this elevation, degrees.

        Returns
        -------
        PassList
            A list of :class:`Pass` in time order, with ``status`` and
            ``failure_time`` when the set could not be evaluated to the end,
            and ``to_numpy()``.
        """
        from ._passes import element_set_passes
        return element_set_passes(self, station, start, end, min_elevation, frequency, **options)

    def states_into(self, seconds: np.ndarray, output: np.ndarray, status: np.ndarray) -> int:
        """Evaluate into arrays the caller owns, without copies.

        Parameters
        ----------
        seconds : numpy.ndarray
            int64, C-contiguous, n Unix seconds.
        output : numpy.ndarray
            float64, C-contiguous, 6 n values: receives x, y, z (m) and
            vx, vy, vz (m/s) per instant, NaN for a failed instant.
        status : numpy.ndarray
            int32, C-contiguous, n codes.

        Returns
        -------
        int
            Number of instants evaluated successfully.
        """
        for array, dtype, size in ((seconds, np.int64, seconds.size),
                                   (output, np.float64, 6 * seconds.size),
                                   (status, np.int32, seconds.size)):
            if array.dtype != dtype or not array.flags.c_contiguous or array.size != size:
                raise ValueError(f"states_into needs C-contiguous {np.dtype(dtype)} arrays "
                                 "of n, 6 n and n elements")
        if not (output.flags.writeable and status.flags.writeable):
            raise ValueError("states_into needs writeable output arrays")
        return self._evaluate(seconds.ctypes.data, seconds.size, output.ctypes.data,
                              status.ctypes.data)

    def states(self, times: Any, frame: str = "pef", eop: Any = None,
               accept_predicted: bool = True) -> tuple[np.ndarray, np.ndarray]:
        """Earth-fixed position and velocity at each instant.

        Parameters
        ----------
        times : array_like
            Instants: Unix seconds (integers, or floats with a fraction of a
            second), numpy ``datetime64`` of any unit (to the nanosecond and
            finer), or ``datetime`` objects (naive = UTC); scalar or any
            shape. A fraction joins the calendar seconds before the Julian
            date is formed (the theory's clock resolves about 20 µs); a whole
            second gives bit for bit the state of an integer instant.
        frame : {"pef", "teme", "itrf", "gcrs"}, default "pef"
            ``pef``: pseudo-Earth-fixed (UTC taken as UT1, no polar motion).
            ``teme``: the theory's inertial frame. ``itrf``: a true ITRF
            (UT1 and polar motion from ``eop``). ``gcrs``: GCRS, IAU
            2006/2000A, inertial velocity (needs ``eop``).
        eop : EarthOrientation, optional
            The Earth orientation data of ``itrf`` and ``gcrs``.
        accept_predicted : bool, default True
            False: instants that draw on the file's predictions fail.

        Returns
        -------
        states : numpy.ndarray
            float64, shape ``times.shape + (6,)``: x, y, z in m and vx, vy,
            vz in m/s in the Earth-fixed frame; a row of NaN where the
            instant failed.
        status : numpy.ndarray
            int32, shape ``times.shape``: 0 where the state is valid, else
            the reason (see :func:`status_text`).

        Raises
        ------
        ValueError
            A value that is no instant (NaN, infinity, text), an unknown
            frame, or itrf or gcrs without ``eop``. A NaT (a missing
            datetime64) is no error: its slot is NaN with the status
            ``INSTANT_OUTSIDE_CALENDAR``, the others are evaluated.
        """
        seconds, fractions = unix_instants(times, keep_nat=True)
        output = np.empty(seconds.shape + (6,), dtype=np.float64)
        status = np.empty(seconds.shape, dtype=np.int32)
        from ._frames import frame_evaluator
        evaluator = frame_evaluator(frame, eop, accept_predicted)
        self._evaluate(seconds.ctypes.data, seconds.size, output.ctypes.data,
                       status.ctypes.data, 0 if fractions is None else fractions.ctypes.data,
                       evaluator)
        return output, status
