"""Reading catalogues: files of two- and three-line element sets, and orbit
mean-elements messages (OMM) in CSV, JSON, XML or KVN."""

from __future__ import annotations

import ctypes
import dataclasses
import io
import os
import warnings
from typing import IO, Iterable, Union

from ._elements import ElementSet, ElementSetWarning, quoted, set_label
from ._library import MeanElements, SourceFinding, library

__all__ = ["Catalogue", "CatalogueError", "Problem", "read_catalogue", "quoted", "set_label"]

_LINE_LENGTH = 69

Source = Union[str, "os.PathLike[str]", IO[str], IO[bytes]]


class CatalogueError(ValueError):
    """A catalogue entry that is not well formed, when reading strictly."""


@dataclasses.dataclass(frozen=True)
class Problem:
    """One thing wrong in a catalogue, at a line of its file.

    Attributes
    ----------
    source : str
        File name (or ``<stream>``).
    line : int
        1-based line number in the file.
    message : str
        What is wrong, in the words of ``sgp4ecef-batch`` (the library's
        reader gives them), e.g.
        ``line 2 of "ISS (ZARYA)" has 68 characters, expected 69``.
    skipped : bool
        True when the entry was left out of the catalogue; False for a
        finding of the element-set check on an entry that was kept.
    """

    source: str
    line: int
    message: str
    skipped: bool

    def __str__(self) -> str:
        # A JSON record, or the whole text, has no line: file and message.
        if self.line <= 0:
            return f"{self.source}: {self.message}"
        return f"{self.source}:{self.line}: {self.message}"


class Catalogue(list):
    """The element sets of a catalogue file, in file order (a ``list``).

    Attributes
    ----------
    source : str
        Where the sets were read from.
    problems : list of Problem
        Entries left out and check findings, in file order.
    """

    def __init__(self, sets: Iterable[ElementSet] = (), source: str = "<sets>",
                 problems: Iterable[Problem] = ()) -> None:
        super().__init__(sets)
        self.source = source
        self.problems = list(problems)


_BLANKS = b" \t\r\v\f"


def _starts_like(text: bytes, digit: bytes) -> bool:
    # An element line of that number: the digit, then a blank.
    return len(text) >= 2 and text[:1] == digit and text[1:2] == b" "


def _read_bytes(source: Source) -> tuple[str, bytes]:
    """The name and the whole content of a source."""
    if isinstance(source, (str, os.PathLike)):
        with open(source, "rb") as handle:
            data = handle.read()
        name = os.fspath(source)
    else:
        data = source.read()
        name = str(getattr(source, "name", "<stream>"))
    if isinstance(data, str):
        data = data.encode("utf-8", "surrogateescape")
    return name, data


# Formats by the library's codes (SGP4ECEF_FORMAT_*).
_FORMAT_CODES = {"tle": 1, "csv": 2, "json": 3, "xml": 4, "kvn": 5}


def _lines_of(data: bytes) -> list[tuple[int, bytes]]:
    """The non-blank lines with their 1-based numbers, trailing blanks (and
    the CR of CR LF) taken off."""
    lines = []
    for number, raw in enumerate(data.split(b"\n"), start=1):
        text = raw.rstrip(_BLANKS)
        if text.strip(_BLANKS):
            lines.append((number, text))
    return lines


def _library_reading(name: str, data: bytes, code: int
                     ) -> tuple[list[MeanElements], list[SourceFinding]]:
    """The sets and the findings of the library's reader on a text."""
    lib = library()
    capacity, finding_capacity = 1024, 64
    while True:
        sets = (MeanElements * capacity)()
        findings = (SourceFinding * finding_capacity)()
        found = ctypes.c_int32(0)
        count = lib.sgp4ecef_read_elements(data, len(data), code, sets, capacity, findings,
                                           finding_capacity, ctypes.byref(found))
        if count < 0:
            raise ValueError(f"{name}: the library refused the text")
        if count <= capacity and found.value <= finding_capacity:
            return list(sets[:count]), list(findings[:found.value])
        capacity, finding_capacity = max(count, 1), max(found.value, 1)


def _lines_of(data: bytes) -> list[tuple[int, bytes]]:
    """The non-blank lines with their 1-based numbers, trailing blanks (and
    the CR of CR LF) taken off."""
    lines = []
    for number, raw in enumerate(data.split(b"\n"), start=1):
        text = raw.rstrip(_BLANKS)
        if text.strip(_BLANKS):
            lines.append((number, text))
    return lines


def _element_values(elements: MeanElements) -> tuple:
    # The elements without the name: what the two lines alone give (a NaN
    # equal to itself).
    values = (getattr(elements, field) for field, _ in MeanElements._fields_ if field != "name")
    return tuple("nan" if value != value else value for value in values)


def _two_line_sets(lines: list[tuple[int, bytes]], kept: list[MeanElements],
                   skipped_after: set[int]
                   ) -> list[tuple[tuple[int, bytes], tuple[int, bytes]]]:
    """The element lines (number, text) of each set the library kept, in
    order: the next pair of a line 1 and a line 2 of 69 characters that
    gives the same elements. A pair right after a line in skipped_after (a
    name line that looks like an element line, whose set the reader skips)
    is passed over."""
    lib = library()
    pairs = []
    k = 0
    for elements in kept:
        wanted = _element_values(elements)
        while k + 1 < len(lines):
            line1, line2 = lines[k], lines[k + 1]
            after_skipping_name = k > 0 and lines[k - 1][0] in skipped_after
            k += 1
            if after_skipping_name or not (
                    _starts_like(line1[1], b"1") and _starts_like(line2[1], b"2")
                    and len(line1[1]) == len(line2[1]) == 69):
                continue
            made = MeanElements()
            lib.sgp4ecef_elements_from_lines(line1[1], line2[1], ctypes.byref(made), None, 0)
            if _element_values(made) == wanted:
                pairs.append((line1, line2))
                k += 1
                break
        else:
            raise RuntimeError("the library's sets and the text's element lines disagree")
    return pairs


def read_catalogue(source: Source, *, strict: bool = False,
                   warn: bool = True, check: bool = True,
                   format: str | None = None) -> Catalogue:
    """Read every element set of a catalogue file.

    The file holds two-line sets, three-line sets (a name line first, also
    in the ``0 NAME`` form) or a mix; LF or CR LF line ends, blank lines
    anywhere, trailing blanks and a missing final line end are accepted. Or
    it holds orbit mean-elements messages: CSV under a header of keywords,
    JSON (an array of objects, or one), CCSDS NDM/XML or KVN. Every format
    is read by the library's own reader, the one the command-line tool
    ``sgp4ecef-batch`` uses: the same sets, names and messages.

    Parameters
    ----------
    source : str, os.PathLike or file object
        Path, or an open file in text or binary mode.
    format : {"tle", "csv", "json", "xml", "kvn"}, optional
        The format; by default it is told from the first non-blank bytes
        (``[`` or ``{`` JSON, ``<`` XML, a header naming NORAD_CAT_ID CSV,
        ``KEYWORD =`` KVN, anything else two-line sets).
    strict : bool, default False
        Raise :class:`CatalogueError` at the first problem, a finding of the
        element-set check included, instead of reporting it.
    warn : bool, default True
        Emit every problem as an :class:`ElementSetWarning`
        (``file:line: reason``) besides collecting it in
        ``Catalogue.problems``.
    check : bool, default True
        Run the library's element-set check (line numbers, checksums, fixed
        columns) on every set; its findings are warnings, and the set is
        kept.

    Returns
    -------
    Catalogue
        A list of :class:`ElementSet` with ``.problems`` and ``.source``.
        A set that is not well formed (a line of other than 69 characters,
        a line missing) is left out and reported with the line where it goes
        wrong, e.g. ``catalogue.tle:14: line 2 of "ISS (ZARYA)" has 68
        characters, expected 69``.
    """
    name, data = _read_bytes(source)
    if format is not None and format not in _FORMAT_CODES:
        raise ValueError(f"format {format!r}: expected one of {', '.join(_FORMAT_CODES)}")
    code = _FORMAT_CODES[format] if format is not None else \
        library().sgp4ecef_detect_format(data, len(data))
    problems: list[Problem] = []

    def report(line: int, message: str, skipped: bool, depth: int = 3) -> None:
        problem = Problem(name, line, message, skipped)
        if strict:
            raise CatalogueError(str(problem))
        problems.append(problem)
        if warn:
            # depth: the frames between here and the caller of read_catalogue.
            warnings.warn(str(problem), ElementSetWarning, stacklevel=depth)

    sets, findings = _library_reading(name, data, code)
    messages = [(finding.line, finding.message.decode("utf-8", "replace"))
                for finding in findings]
    for line, message in messages:
        report(line, message, True)
    catalogue = Catalogue(source=name)
    catalogue.problems = problems
    if code != _FORMAT_CODES["tle"]:
        catalogue.extend(ElementSet._from_elements(elements) for elements in sets)
        return catalogue
    # Two-line sets keep their lines: the check reads them, and rows print
    # the catalogue number as written.
    skipped_after = {line for line, message in messages if message.startswith("name line ")
                     and "looks like an element line" in message}
    for elements, (line1, line2) in zip(sets, _two_line_sets(_lines_of(data), sets,
                                                             skipped_after)):
        title = elements.name.decode("utf-8", "replace") or None
        made = ElementSet(line1[1].decode("utf-8", "surrogateescape"),
                          line2[1].decode("utf-8", "surrogateescape"), title)
        if check:
            for finding in made.check():
                number = line2[0] if finding.line == 2 else line1[0]
                report(number, f"warning: {made.describe(finding)}", False)
        catalogue.append(made)
    return catalogue


def parse_catalogue(text: str, **options) -> Catalogue:
    """:func:`read_catalogue` on a string."""
    return read_catalogue(io.StringIO(text), **options)
