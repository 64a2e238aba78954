"""pyproj imported with the system's PROJ data, also in a virtual environment.

A virtual environment made with ``--system-site-packages`` (as the
package's install instructions make it) sees Debian's pyproj, but pyproj
looks for PROJ's data (``proj.db``) under the environment's prefix, not under
the system's, and warns "Valid PROJ data directory not found" when it is
imported. cartopy imports pyproj, so the maps import it through here first:
pyproj is told where the system's data is through its own setting, which
leaves the process's environment (and every program it starts) as it was.
"""

from __future__ import annotations

import os
import sys
import warnings
from typing import Any

__all__ = ["import_pyproj"]


def _system_proj_data() -> str | None:
    """The system's PROJ data when pyproj will not find it by itself: in an
    environment whose prefix is not the system's, with no PROJ_DATA or
    PROJ_LIB set. None when there is nothing to do."""
    if os.environ.get("PROJ_DATA") or os.environ.get("PROJ_LIB") or sys.prefix == sys.base_prefix:
        return None
    shared = os.path.join(sys.base_prefix, "share", "proj")
    return shared if os.path.isfile(os.path.join(shared, "proj.db")) else None


def import_pyproj() -> Any:
    """The pyproj module, its data directory found."""
    shared = _system_proj_data()
    if shared is None:
        import pyproj
        return pyproj
    with warnings.catch_warnings():
        warnings.filterwarnings("ignore", message="Valid PROJ data directory not found",
                                category=UserWarning)
        import pyproj
        import pyproj.datadir
    try:
        pyproj.datadir.get_data_dir()
    except pyproj.exceptions.DataDirError:
        pyproj.datadir.set_data_dir(shared)
    return pyproj
