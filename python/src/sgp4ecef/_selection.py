"""Which element sets a command takes: the selection rules of sgp4ecef-batch's --select."""

from __future__ import annotations

import fnmatch
from typing import Iterable, Sequence


def selection_items(texts: Iterable[str]) -> list[str]:
    """The items of comma-separated lists (empty items dropped)."""
    return [item for text in texts for item in text.split(",") if item]


def is_selected(items: Sequence[str], catalogue_number: str, name: str | None) -> bool:
    """Whether a set matches one of the items (every set when there are none).

    An item of digits matches the set whose catalogue number has the same
    value (``25544`` and ``025544`` alike); any other item is a shell glob
    (``*``, ``?``, ``[...]``) matched against the name and against the
    catalogue number, case ignored.
    """
    if not items:
        return True
    number = str(catalogue_number)
    for item in items:
        if item.isdigit() and item.isascii():
            if number.isdigit() and int(item) == int(number):
                return True
            continue
        pattern = item.casefold()
        if fnmatch.fnmatchcase((name or "").casefold(), pattern) or \
                fnmatch.fnmatchcase(number.casefold(), pattern):
            return True
    return False
