"""Which element sets a command takes: the library's selection rule, the one
sgp4ecef-batch's --select follows."""

from __future__ import annotations

import ctypes
from typing import Iterable, Sequence

from ._library import library

__all__ = ["selection_items", "selects", "is_selected"]


def selection_items(texts: Iterable[str]) -> list[str]:
    """The items of comma-separated lists (empty items dropped)."""
    return [item for text in texts for item in text.split(",") if item]


def selects(items: Sequence[str], catalog_number: int, name: str | None) -> bool:
    """Whether a set is among the items (every set when there are none).

    An item of digits, or an Alpha-5 number, selects the set of that number
    (``25544`` and ``025544`` alike, ``A0000`` = 100000); two such numbers
    joined by ``-`` select those between them, both included
    (``25544-25600``); any other item is a shell glob (``*``, ``?``,
    ``[...]``, ``[!...]``) matched against the name and against the printed
    catalogue number ("00666"), ASCII case ignored.
    """
    encoded = [str(item).encode("utf-8", "surrogateescape") for item in items]
    array = (ctypes.c_char_p * max(len(encoded), 1))(*encoded)
    answer = library().sgp4ecef_selects(
        array, len(encoded), int(catalog_number),
        None if name is None else name.encode("utf-8", "surrogateescape"))
    if answer < 0:
        raise ValueError("the library refused the selection")
    return answer == 1


def is_selected(items: Sequence[str], element_set) -> bool:
    """:func:`selects` for an :class:`ElementSet`."""
    return selects(items, element_set.catalog_number, element_set.name)
