"""Earth-fixed satellite states from two-line element sets, on numpy arrays.

A thin layer over the C library libsgp4ecef (SGP4/SDP4, WGS-84, Earth-fixed
axes): arrays are handed to it without copies and it runs without the GIL, so
threads scale over the cores. Results equal the library's to the last bit.

>>> import sgp4ecef, numpy as np
>>> iss = sgp4ecef.ElementSet.from_lines(line1, line2)          # doctest: +SKIP
>>> states, status = iss.states(1710504000 + 60 * np.arange(1440))  # doctest: +SKIP
"""

from ._catalogue import Catalogue, CatalogueError, Place, Problem, read_catalogue
from ._conjunctions import CONJUNCTION_DTYPE, catalogue_conjunctions
from ._elements import (DECAYED, FRACTION_OUT_OF_RANGE, INSTANT_OUTSIDE_CALENDAR,
                        MEAN_ECCENTRICITY_OUT_OF_RANGE, MEAN_MOTION_NOT_POSITIVE,
                        NO_EARTH_ORIENTATION_DATA, NOT_FINITE,
                        PERTURBED_ECCENTRICITY_OUT_OF_RANGE, SEMI_LATUS_RECTUM_NEGATIVE, SUCCESS,
                        TOO_FAR_FROM_EPOCH, ElementSet, ElementSetWarning, Finding,
                        status_text, version)
from ._frames import FRAMES, EarthOrientation
from ._library import LibraryNotFoundError, MissingFunctionError, library_path
from ._parallel import catalogue_states
from ._selection import selects
from ._passes import Pass, PassEvent, PassList, Station, catalogue_passes
from ._times import unix_instants, unix_seconds

__all__ = [
    "Catalogue", "CatalogueError", "DECAYED", "EarthOrientation", "ElementSet",
    "ElementSetWarning", "FRAMES", "Finding", "Pass", "PassEvent", "PassList", "Station",
    "catalogue_passes", "CONJUNCTION_DTYPE", "catalogue_conjunctions",
    "INSTANT_OUTSIDE_CALENDAR", "LibraryNotFoundError", "MissingFunctionError", "NOT_FINITE", "Problem", "SUCCESS",
    "TOO_FAR_FROM_EPOCH", "catalogue_states", "geodetic", "library_path", "look_angles",
    "read_catalogue", "status_text", "unix_instants", "unix_seconds", "version",
    "FRACTION_OUT_OF_RANGE", "MEAN_ECCENTRICITY_OUT_OF_RANGE", "MEAN_MOTION_NOT_POSITIVE",
    "NO_EARTH_ORIENTATION_DATA", "PERTURBED_ECCENTRICITY_OUT_OF_RANGE",
    "SEMI_LATUS_RECTUM_NEGATIVE", "selects", "Place",
]


def __getattr__(name: str):
    # The version is the library's, the project's one version (CMake's
    # project() line, built into the library): read when first asked for.
    if name == "__version__":
        return version()
    # geodetic and look_angles: the library's geodesy, loaded when first
    # used.
    if name in ("geodetic", "look_angles"):
        from . import geometry
        return getattr(geometry, name)
    raise AttributeError(f"module 'sgp4ecef' has no attribute {name!r}")
