"""Reading catalogues: files of two- and three-line element sets."""

from __future__ import annotations

import dataclasses
import io
import os
import warnings
from typing import IO, Iterable, Union

from ._elements import ElementSet, ElementSetWarning

__all__ = ["Catalogue", "CatalogueError", "Problem", "read_catalogue"]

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
        What is wrong, e.g. ``line 2 of "ISS (ZARYA)" has 68 characters,
        expected 69``.
    skipped : bool
        True when the entry was left out of the catalogue; False for a
        finding of the element-set check on an entry that was kept.
    """

    source: str
    line: int
    message: str
    skipped: bool

    def __str__(self) -> str:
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


def _is_line(text: str, number: str) -> bool:
    return text[:1] == number and text[1:2] in (" ", "")


def _read_lines(source: Source) -> tuple[str, list[str]]:
    if isinstance(source, (str, os.PathLike)):
        with open(source, "rb") as handle:
            data = handle.read()
        name = os.fspath(source)
    else:
        data = source.read()
        name = str(getattr(source, "name", "<stream>"))
    if isinstance(data, bytes):
        # Names may be UTF-8; bytes that are not go back to the library as
        # they were (surrogateescape).
        data = data.decode("utf-8", "surrogateescape")
    if data.startswith("\ufeff"):
        data = data[1:]
    # Only CR LF and LF end lines; a lone CR is kept as a character.
    lines = data.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return name, [line[:-1] if line.endswith("\r") else line for line in lines]


def read_catalogue(source: Source, *, strict: bool = False,
                   warn: bool = True, check: bool = True) -> Catalogue:
    """Read every element set of a catalogue file.

    The file holds two-line sets, three-line sets (a name line first) or a
    mix; LF or CR LF line ends, blank lines anywhere, trailing blanks and a
    missing final line end are accepted.

    Parameters
    ----------
    source : str, os.PathLike or file object
        Path, or an open file in text or binary mode.
    strict : bool, default False
        Raise :class:`CatalogueError` at the first problem instead of
        leaving the entry out (or keeping it, for a check finding).
    warn : bool, default True
        Emit every problem as an :class:`ElementSetWarning`
        (``file:line: reason``) besides collecting it in
        ``Catalogue.problems``.
    check : bool, default True
        Run the library's element-set check (line numbers, checksums, fixed
        columns) on every set; its findings are problems of sets that are
        kept.

    Returns
    -------
    Catalogue
        A list of :class:`ElementSet` with ``.problems`` and ``.source``.
    """
    name, raw = _read_lines(source)
    lines = [(number, text.rstrip()) for number, text in enumerate(raw, start=1)
             if text.strip()]
    catalogue = Catalogue(source=name)

    def report(line: int, message: str, skipped: bool, depth: int = 3) -> None:
        problem = Problem(name, line, message, skipped)
        if strict:
            raise CatalogueError(str(problem))
        catalogue.problems.append(problem)
        if warn:
            # depth: the frames between here and the caller of read_catalogue.
            warnings.warn(str(problem), ElementSetWarning, stacklevel=depth)

    def label(title: str | None, line1: str) -> str:
        return f'"{title}"' if title else f'"{line1[2:7].strip()}"'

    def add(title: str | None, first: tuple[int, str], second: tuple[int, str]) -> None:
        entry = label(title, first[1])
        bad = False
        for index, (number, text) in enumerate((first, second), start=1):
            if len(text) != _LINE_LENGTH:
                report(number, f"line {index} of {entry} has {len(text)} characters, "
                               f"expected {_LINE_LENGTH}", True, 4)
                bad = True
        if bad:
            return
        made = ElementSet(first[1], second[1], title)
        if check:
            for finding in made.check():
                number = second[0] if finding.line == 2 else first[0]
                where = f"line {finding.line} of {entry}" if finding.line else entry
                if finding.column:
                    where += f", column {finding.column}"
                report(number, f"{where}: {finding.message}", False, 4)
        catalogue.append(made)

    i, n = 0, len(lines)
    while i < n:
        number, text = lines[i]
        following = lines[i + 1] if i + 1 < n else None
        after = lines[i + 2] if i + 2 < n else None
        if _is_line(text, "1") and following and _is_line(following[1], "2"):
            add(None, lines[i], following)
            i += 2
        elif following and _is_line(following[1], "1") and after and _is_line(after[1], "2"):
            add(text.strip(), following, after)
            i += 3
        elif _is_line(text, "1"):
            entry = label(None, text)
            if following is None:
                report(number, f"{entry} ends after line 1, expected line 2", True)
            else:
                report(following[0], f"line 1 of {entry} is followed by {following[1][:24]!r}, "
                                     "expected line 2", True)
            i += 1
        elif following and _is_line(following[1], "1"):
            entry = label(text.strip(), following[1])
            if after is None:
                report(following[0], f"{entry} ends after line 1, expected line 2", True)
            else:
                report(after[0], f"line 1 of {entry} is followed by {after[1][:24]!r}, "
                                 "expected line 2", True)
            i += 2
        else:
            if following is None:
                report(number, f'"{text.strip()}" is not followed by element lines', True)
            else:
                report(number, f"expected a name or line 1 of an element set, found "
                               f"{text.strip()[:24]!r}", True)
            i += 1
    return catalogue


def parse_catalogue(text: str, **options) -> Catalogue:
    """:func:`read_catalogue` on a string."""
    return read_catalogue(io.StringIO(text), **options)
