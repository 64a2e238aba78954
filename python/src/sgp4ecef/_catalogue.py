"""Reading catalogues: files of two- and three-line element sets, and orbit
mean-elements messages (OMM) in CSV, JSON, XML or KVN."""

from __future__ import annotations

import ctypes
import dataclasses
import io
import os
import warnings
from typing import IO, Iterable, Union

from ._elements import ElementSet, ElementSetWarning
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
        What is wrong, in the words of ``sgp4ecef-batch``, e.g.
        ``line 2 of "ISS (ZARYA)" has 68 characters, expected 69; set skipped``.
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
_LONGEST_QUOTED = 60   # characters of a text shown in a message


def _starts_like(text: bytes, digit: bytes) -> bool:
    # An element line of that number: the digit, then a blank.
    return len(text) >= 2 and text[:1] == digit and text[1:2] == b" "


def quoted(text: str | bytes) -> str:
    """Text in double quotes for a message: bytes outside printable ASCII as
    '?', at most 60 characters shown."""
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


def _clean_name(text: bytes) -> str:
    # Valid UTF-8 kept, other bytes as U+FFFD; control characters as blanks,
    # so that a name never breaks a line of output.
    name = text.decode("utf-8", "replace")
    return "".join(" " if ord(c) < 0x20 or ord(c) == 0x7F else c for c in name)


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


def _read_messages(name: str, data: bytes, code: int, report) -> Catalogue:
    """A text of orbit mean-elements messages through the library's reader
    (the one sgp4ecef-batch uses): its sets and its findings."""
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
            break
        capacity, finding_capacity = max(count, 1), max(found.value, 1)
    catalogue = Catalogue(source=name)
    for finding in findings[:found.value]:
        report(finding.line, finding.message.decode("utf-8", "replace"), True, 4)
    for elements in sets[:count]:
        catalogue.append(ElementSet._from_elements(elements))
    return catalogue


def read_catalogue(source: Source, *, strict: bool = False,
                   warn: bool = True, check: bool = True,
                   format: str | None = None) -> Catalogue:
    """Read every element set of a catalogue file.

    The file holds two-line sets, three-line sets (a name line first, also
    in the ``0 NAME`` form) or a mix; LF or CR LF line ends, blank lines
    anywhere, trailing blanks and a missing final line end are accepted. Or
    it holds orbit mean-elements messages: CSV under a header of keywords,
    JSON (an array of objects, or one), CCSDS NDM/XML or KVN. The rules and
    the messages are those of the command-line tool ``sgp4ecef-batch``, so
    both read a catalogue alike; messages are read by the library's own
    reader, the one that tool uses.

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
        characters, expected 69; set skipped``.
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

    if code != _FORMAT_CODES["tle"]:
        catalogue = _read_messages(name, data, code, report)
        catalogue.problems = problems
        return catalogue
    lines = _lines_of(data)
    catalogue = Catalogue(source=name)
    catalogue.problems = problems
    # A text without a single element line (a wrong file): one problem, not
    # one a line, in the library's words.
    if len(lines) > 1 and not any(_starts_like(text.lstrip(_BLANKS), b"1")
                                  or _starts_like(text.lstrip(_BLANKS), b"2")
                                  for _, text in lines):
        count = data.count(b"\n") + (1 if data and not data.endswith(b"\n") else 0)
        report(0, f"no element sets: none of the {count} lines is an element line, and the "
                  "text is no OMM CSV, JSON, XML or KVN (the formats read)", True)
        return catalogue

    def length_problem(line: tuple[int, bytes], which: int, label: str) -> bool:
        if len(line[1]) == _LINE_LENGTH:
            return False
        report(line[0], f"line {which} of {label} has {len(line[1])} characters, "
                        f"expected {_LINE_LENGTH}; set skipped", True, 4)
        return True

    i, n = 0, len(lines)
    while i < n:
        first = lines[i]
        i += 1
        after = lines[i] if i < n else None
        title: str | None = None
        if _starts_like(first[1], b"1") or _starts_like(first[1], b"2"):
            # A line that starts like an element line but is not one, with a
            # line 1 after it: a name that looks like a number line. Which it
            # is cannot be told, so the set is skipped.
            if (len(first[1]) != _LINE_LENGTH and after is not None
                    and _starts_like(after[1], b"1")):
                report(first[0], f"name line {quoted(first[1])} looks like an element line "
                                 f'(it starts with "{first[1][:2].decode("ascii")}"); '
                                 "set skipped", True)
                i += 1
                if i < n and _starts_like(lines[i][1], b"2"):
                    i += 1
                continue
            if _starts_like(first[1], b"2"):
                report(first[0], f"line 2 of {set_label(None, first[1])} without line 1 "
                                 "before it; skipped", True)
                continue
            line1 = first
        else:
            text = first[1].strip(_BLANKS)
            if after is None:
                report(first[0], f"name line {quoted(text)} at the end of the input without "
                                 "its element lines", True)
                break
            if not _starts_like(after[1], b"1"):
                report(first[0], f"name line {quoted(text)} is not followed by line 1; "
                                 "skipped", True)
                continue
            if text[:2] == b"0 ":
                text = text[2:].strip(_BLANKS)  # the "0 NAME" form of some catalogues
            title = _clean_name(text)
            line1 = after
            i += 1
        label = set_label(title, line1[1])
        if i >= n:
            report(line1[0], f"line 1 of {label} at the end of the input without line 2 "
                             "(truncated set)", True)
            break
        if not _starts_like(lines[i][1], b"2"):
            report(line1[0], f"line 1 of {label} is not followed by line 2; skipped", True)
            continue
        line2 = lines[i]
        i += 1
        if length_problem(line1, 1, label) or length_problem(line2, 2, label):
            continue
        made = ElementSet(line1[1].decode("utf-8", "surrogateescape"),
                          line2[1].decode("utf-8", "surrogateescape"), title or None)
        if check:
            for finding in made.check():
                number = line2[0] if finding.line == 2 else line1[0]
                where = "the lines" if finding.line == 0 else f"line {finding.line}"
                if finding.column > 0:
                    where += f" column {finding.column}"
                report(number, f"warning: {where} of {label}: {finding.message}", False)
        catalogue.append(made)
    return catalogue


def parse_catalogue(text: str, **options) -> Catalogue:
    """:func:`read_catalogue` on a string."""
    return read_catalogue(io.StringIO(text), **options)
