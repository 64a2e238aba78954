"""Reading catalogues: files of two- and three-line element sets, and orbit
mean-elements messages (OMM) in CSV, JSON, XML or KVN."""

from __future__ import annotations

import ctypes
import dataclasses
import os
import warnings
from typing import IO, Iterable, Union

from ._elements import ElementSet, ElementSetWarning, quoted, set_label
from ._library import CatalogueCounts, CatalogueEntry, CatalogueFinding, MeanElements, library

__all__ = ["Catalogue", "CatalogueError", "Place", "Problem", "read_catalogue", "quoted",
           "set_label"]

Source = Union[str, bytes, "os.PathLike[str]", IO[str], IO[bytes]]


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
    code : int
        What it is, as the library codes it (``SGP4ECEF_FINDING_*`` of
        include/sgp4ecef.h: 1 to 11 for what was left out, e.g. 7 an element
        line of other than 69 characters, 10 an Alpha-5 number with I or O;
        100 plus the check's code for a warning); 0 when not given.
    """

    source: str
    line: int
    message: str
    skipped: bool
    code: int = 0

    def __str__(self) -> str:
        # A JSON record, or the whole text, has no line: file and message.
        if self.line <= 0:
            return f"{self.source}: {self.message}"
        return f"{self.source}:{self.line}: {self.message}"


@dataclasses.dataclass(frozen=True)
class Place:
    """Where a set stands in its catalogue.

    Attributes
    ----------
    line : int
        1-based line where the set begins (its name line, or line 1); 0 for
        a JSON record.
    record : int
        1-based index of the message; 0 for two-line sets.
    line1, line2 : int
        The lines holding the element lines of a two-line set; 0 for a
        message.
    """

    line: int
    record: int
    line1: int
    line2: int


class Catalogue(list):
    """The element sets of a catalogue file, in file order (a ``list``).

    Attributes
    ----------
    source : str
        Where the sets were read from.
    problems : list of Problem
        Entries left out and check findings, in file order.
    places : list of Place
        Where each set stands in the file, in the order of the sets.
    """

    def __init__(self, sets: Iterable[ElementSet] = (), source: str = "<sets>",
                 problems: Iterable[Problem] = ()) -> None:
        super().__init__(sets)
        self.source = source
        self.problems = list(problems)
        self.places: list[Place] = []


def _read_bytes(source: Source) -> tuple[str, bytes]:
    """The name and the whole content of a source: a path, the bytes of a
    file, a text (a str with a line break in it is the text, not a file's
    name) or a file object in text or binary mode."""
    if isinstance(source, (bytes, bytearray, memoryview)):
        return "<bytes>", bytes(source)
    if isinstance(source, str) and ("\n" in source or "\r" in source):
        return "<text>", source.encode("utf-8", "surrogateescape")
    if isinstance(source, (str, os.PathLike)):
        with open(source, "rb") as handle:
            data = handle.read()
        name = os.fspath(source)
    else:
        data = source.read()
        name = str(getattr(source, "name", "<stream>"))
    if isinstance(data, str):
        data = data.encode("utf-8", "surrogateescape")
    return name, bytes(data)


# Formats by the library's codes (SGP4ECEF_FORMAT_*).
_FORMAT_CODES = {"tle": 1, "csv": 2, "json": 3, "xml": 4, "kvn": 5}


def _entries(name: str, data: bytes, code: int, check: bool
             ) -> tuple[list[CatalogueEntry], list[CatalogueFinding]]:
    """The library's catalogue of a text: its entries and findings, copied
    out (texts as bytes) before the catalogue is freed."""
    lib = library()
    counts = CatalogueCounts()
    handle = lib.sgp4ecef_read_catalogue(data, len(data), code, 1 if check else 0,
                                         ctypes.byref(counts))
    if not handle:
        raise ValueError(f"{name}: the library refused the text")
    try:
        entries = []
        for index in range(counts.entries):
            entry = CatalogueEntry()
            lib.sgp4ecef_catalogue_entry_at(handle, index, ctypes.byref(entry))
            entries.append((MeanElements.from_buffer_copy(entry.elements),
                            Place(entry.line, entry.record, entry.line1_number,
                                  entry.line2_number),
                            entry.name, entry.line1, entry.line2,
                            entry.first_finding, entry.finding_count))
        findings = []
        for index in range(counts.findings):
            finding = CatalogueFinding()
            lib.sgp4ecef_catalogue_finding_at(handle, index, ctypes.byref(finding))
            findings.append((finding.line, finding.text, bool(finding.skipped), finding.code))
        return entries, findings
    finally:
        lib.sgp4ecef_catalogue_free(handle)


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
    source : str, bytes, os.PathLike or file object
        Path, the catalogue's bytes, its text (a str with a line break in it
        is taken as the text), or an open file in text or binary mode.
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
    code = _FORMAT_CODES[format] if format is not None else 0
    problems: list[Problem] = []
    catalogue = Catalogue(source=name)
    catalogue.problems = problems

    def report(line: int, message: str, skipped: bool, code: int) -> None:
        problem = Problem(name, line, message, skipped, code)
        if strict:
            raise CatalogueError(str(problem))
        problems.append(problem)
        if warn:
            # The frames between here and the caller of read_catalogue: 2.
            warnings.warn(str(problem), ElementSetWarning, stacklevel=3)

    entries, findings = _entries(name, data, code, check)
    for line, text, skipped, kind in findings:
        if skipped:
            report(line, text.decode("utf-8", "replace"), True, kind)
    for elements, place, title, line1, line2, first, count in entries:
        catalogue.places.append(place)
        label = title.decode("utf-8", "replace") or None
        for line, text, _, kind in findings[first:first + count]:
            report(line, "warning: " + text.decode("utf-8", "replace"), False, kind)
        if line1:
            # Two-line sets keep their lines: the check reads them.
            catalogue.append(ElementSet(line1.decode("utf-8", "surrogateescape"),
                                        line2.decode("utf-8", "surrogateescape"), label))
        else:
            catalogue.append(ElementSet("", "", label, bytes(elements)))
    return catalogue
