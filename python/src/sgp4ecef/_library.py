"""Finding and loading the C library, and the declarations of its functions.

The library is looked for, in this order:

1. the path in the environment variable ``SGP4ECEF_LIBRARY``;
2. a copy installed beside the package, in ``sgp4ecef/_lib/``;
3. the build tree of the checkout the package is imported from
   (``build/default`` and ``build/tests`` under the repository root);
4. the system's library path (``ctypes.util.find_library("sgp4ecef")``).

The first that exists is loaded; when none does, the error lists every place
that was tried.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import os
import sys
import threading
from pathlib import Path
from typing import Any

__all__ = ["CheckFinding", "LibraryNotFoundError", "MeanElements", "MissingFunctionError",
           "SourceFinding", "function", "library", "library_path"]

if sys.platform == "win32":
    _FILE_NAMES = ("sgp4ecef.dll",)
elif sys.platform == "darwin":
    _FILE_NAMES = ("libsgp4ecef.dylib",)
else:
    _FILE_NAMES = ("libsgp4ecef.so", "libsgp4ecef.so.1")

_PACKAGE_DIR = Path(__file__).resolve().parent
# python/src/sgp4ecef -> the repository root, when imported from a checkout.
_CHECKOUT_ROOT = _PACKAGE_DIR.parents[2] if len(_PACKAGE_DIR.parents) > 2 else None
_BUILD_TREES = ("build/default", "build/tests")


class LibraryNotFoundError(OSError):
    """The C library (libsgp4ecef.so, sgp4ecef.dll) was found nowhere."""


class MissingFunctionError(RuntimeError):
    """The loaded C library has no such function (an older or reduced build)."""


class CheckFinding(ctypes.Structure):
    """One finding of the element-set check (``sgp4ecef_check_finding``)."""

    _fields_ = [
        ("code", ctypes.c_int32),
        ("line", ctypes.c_int32),
        ("column", ctypes.c_int32),
        ("message", ctypes.c_char * 128),
    ]


class MeanElements(ctypes.Structure):
    """Mean elements of one satellite at its epoch (``sgp4ecef_mean_elements``)."""

    _fields_ = [
        ("catalog_number", ctypes.c_int64),
        ("epoch_year", ctypes.c_int32),
        ("ephemeris_type", ctypes.c_int32),
        ("element_set_number", ctypes.c_int32),
        ("revolution_number", ctypes.c_int32),
        ("epoch_day_of_year", ctypes.c_double),
        ("mean_motion_rev_per_day", ctypes.c_double),
        ("eccentricity", ctypes.c_double),
        ("inclination_deg", ctypes.c_double),
        ("raan_deg", ctypes.c_double),
        ("arg_perigee_deg", ctypes.c_double),
        ("mean_anomaly_deg", ctypes.c_double),
        ("bstar_per_earth_radius", ctypes.c_double),
        ("mean_motion_dot_rev_per_day2", ctypes.c_double),
        ("mean_motion_ddot_rev_per_day3", ctypes.c_double),
        ("classification", ctypes.c_char),
        ("international_designator", ctypes.c_char * 16),
        ("name", ctypes.c_char * 80),
    ]


class SourceFinding(ctypes.Structure):
    """One thing a reader could not read (``sgp4ecef_source_finding``)."""

    _fields_ = [
        ("record", ctypes.c_int32),
        ("line", ctypes.c_int32),
        ("message", ctypes.c_char * 256),
    ]


class Identity(ctypes.Structure):
    """The identity of a set (``sgp4ecef_identity``)."""

    _fields_ = [
        ("catalog_number", ctypes.c_int64),
        ("catalogue_number", ctypes.c_char * 16),
        ("object_id", ctypes.c_char * 16),
    ]


class CatalogueEntry(ctypes.Structure):
    """One entry of a catalogue (``sgp4ecef_catalogue_entry``)."""

    _fields_ = [
        ("elements", MeanElements),
        ("identity", Identity),
        ("name", ctypes.c_char_p),
        ("label", ctypes.c_char_p),
        ("line1", ctypes.c_char_p),
        ("line2", ctypes.c_char_p),
        ("line", ctypes.c_int32),
        ("record", ctypes.c_int32),
        ("line1_number", ctypes.c_int32),
        ("line2_number", ctypes.c_int32),
        ("first_finding", ctypes.c_int32),
        ("finding_count", ctypes.c_int32),
    ]


class CatalogueFinding(ctypes.Structure):
    """One finding of a catalogue (``sgp4ecef_catalogue_finding``)."""

    _fields_ = [
        ("code", ctypes.c_int32),
        ("skipped", ctypes.c_int32),
        ("line", ctypes.c_int32),
        ("record", ctypes.c_int32),
        ("entry", ctypes.c_int32),
        ("element_line", ctypes.c_int32),
        ("column", ctypes.c_int32),
        ("text", ctypes.c_char_p),
    ]


class CatalogueCounts(ctypes.Structure):
    """Counts of a catalogue read (``sgp4ecef_catalogue_counts``)."""

    _fields_ = [
        ("format", ctypes.c_int32),
        ("entries", ctypes.c_int32),
        ("findings", ctypes.c_int32),
    ]


def _candidates() -> list[tuple[str, Path | str | None]]:
    """Places to look, in order, as (description, path or None) pairs."""
    places: list[tuple[str, Path | str | None]] = []
    env = os.environ.get("SGP4ECEF_LIBRARY")
    places.append(("SGP4ECEF_LIBRARY", Path(env) if env else None))
    for name in _FILE_NAMES:
        places.append(("beside the package", _PACKAGE_DIR / "_lib" / name))
    if _CHECKOUT_ROOT is not None and (_CHECKOUT_ROOT / "include" / "sgp4ecef.h").is_file():
        for tree in _BUILD_TREES:
            for name in _FILE_NAMES:
                places.append(("build tree", _CHECKOUT_ROOT / tree / name))
    places.append(("system library path", ctypes.util.find_library("sgp4ecef")))
    return places


def _declarations() -> dict[str, tuple[list, Any]]:
    # The arrays go in as plain addresses (ndarray.ctypes.data): no copy, and
    # no pointer objects to build on every call of a catalogue's thousands.
    # Functions with structures of other modules (passes, geodesy) are
    # declared there, on first use.
    c_char_p, c_int32, c_int64, c_void_p = (ctypes.c_char_p, ctypes.c_int32, ctypes.c_int64,
                                            ctypes.c_void_p)
    elements = ctypes.POINTER(MeanElements)
    findings = ctypes.POINTER(CheckFinding)
    int32_out = ctypes.POINTER(ctypes.c_int32)
    return {
        "sgp4ecef_states_at": ([c_char_p, c_char_p, c_void_p, c_int32, c_void_p, c_void_p],
                               c_int32),
        "sgp4ecef_status_text": ([c_int32], c_char_p),
        "sgp4ecef_version": ([], c_char_p),
        "sgp4ecef_check_elements": ([c_char_p, c_char_p, findings, c_int32], c_int32),
        "sgp4ecef_elements_from_lines": ([c_char_p, c_char_p, elements, findings, c_int32],
                                         c_int32),
        "sgp4ecef_elements_states_at": ([elements, c_void_p, c_void_p, c_int32, c_void_p,
                                         c_void_p], c_int32),
        "sgp4ecef_instant_from_text": ([c_char_p, c_int32, ctypes.POINTER(ctypes.c_int64),
                                        int32_out, c_char_p, c_int32], c_int32),
        "sgp4ecef_earth_orientation_read": ([c_char_p, c_int64, c_char_p, c_int32], c_void_p),
        "sgp4ecef_earth_orientation_free": ([c_void_p], None),
        "sgp4ecef_earth_orientation_span": ([c_void_p, int32_out, int32_out, int32_out],
                                            c_int32),
        "sgp4ecef_elements_states_in_frame": ([elements, c_void_p, c_void_p, c_int32, c_int32,
                                               c_void_p, c_int32, c_void_p, c_void_p], c_int32),
        "sgp4ecef_elements_from_omm": ([ctypes.POINTER(c_char_p), ctypes.POINTER(c_char_p),
                                        c_int32, elements, c_char_p, c_int32], c_int32),
        "sgp4ecef_read_elements": ([c_char_p, c_int64, c_int32, elements, c_int32,
                                    ctypes.POINTER(SourceFinding), c_int32, int32_out], c_int32),
        "sgp4ecef_detect_format": ([c_char_p, c_int64], c_int32),
        "sgp4ecef_identity_of": ([elements, ctypes.POINTER(Identity)], c_int32),
        "sgp4ecef_read_catalogue": ([c_char_p, c_int64, c_int32, c_int32,
                                     ctypes.POINTER(CatalogueCounts)], c_void_p),
        "sgp4ecef_catalogue_entry_at": ([c_void_p, c_int32, ctypes.POINTER(CatalogueEntry)],
                                        c_int32),
        "sgp4ecef_catalogue_finding_at": ([c_void_p, c_int32, ctypes.POINTER(CatalogueFinding)],
                                          c_int32),
        "sgp4ecef_catalogue_free": ([c_void_p], None),
        "sgp4ecef_selects": ([ctypes.POINTER(c_char_p), c_int32, c_int64, c_char_p], c_int32),
    }


def _declare(lib: ctypes.CDLL) -> ctypes.CDLL:
    # Only the functions this build of the library has: a library without
    # some (an older one, or a reduced build) still loads, and a call of a
    # missing one raises MissingFunctionError naming it (function()).
    for name, (argtypes, restype) in _declarations().items():
        found = getattr(lib, name, None)
        if found is not None:
            found.argtypes = argtypes
            found.restype = restype
    return lib


_lock = threading.Lock()
_loaded: tuple[ctypes.CDLL, str] | None = None


def _load() -> tuple[ctypes.CDLL, str]:
    global _loaded
    with _lock:
        if _loaded is not None:
            return _loaded
        tried = []
        for where, path in _candidates():
            if path is None:
                tried.append(f"{where}: not set" if where == "SGP4ECEF_LIBRARY"
                             else f"{where}: nothing found")
                continue
            if isinstance(path, Path) and not path.is_file():
                tried.append(f"{where}: {path} (no such file)")
                if where == "SGP4ECEF_LIBRARY":
                    # A path given on purpose that does not exist is an error,
                    # not a reason to pick some other copy silently.
                    break
                continue
            try:
                lib = ctypes.CDLL(str(path))
            except OSError as error:
                tried.append(f"{where}: {path} ({error})")
                if where == "SGP4ECEF_LIBRARY":
                    break
                continue
            _loaded = (_declare(lib), str(path))
            return _loaded
        raise LibraryNotFoundError(
            "the sgp4ecef C library was not found; looked in:\n  "
            + "\n  ".join(tried)
            + "\nbuild it (cmake --preset default && cmake --build --preset default) "
              "and set SGP4ECEF_LIBRARY to the path of libsgp4ecef.so (sgp4ecef.dll on Windows)")


def library() -> ctypes.CDLL:
    """The loaded C library, with argument and result types declared."""
    return (_loaded or _load())[0]


def function(name: str) -> Any:
    """A function of the loaded library, by name.

    Raises
    ------
    MissingFunctionError
        This build of the library does not export it.
    """
    found = getattr(library(), name, None)
    if found is None:
        raise MissingFunctionError(
            f"the sgp4ecef library {library_path()} has no function {name} (an older or "
            "reduced build): build the library of this package's version and set "
            "SGP4ECEF_LIBRARY to it")
    return found


def library_path() -> str:
    """Path (or name) of the C library that was loaded."""
    return (_loaded or _load())[1]
