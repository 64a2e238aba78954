"""Build hooks: the project's version, and a copy of the C library in the
package when asked.

The version is the one of the project() line of ../CMakeLists.txt (the one
place it is written), or, when the package is built outside the source
tree, the version of the library named by SGP4ECEF_LIBRARY.

    SGP4ECEF_LIBRARY=/path/to/libsgp4ecef.so pip install --no-index --no-build-isolation ./python

puts a copy of that library in sgp4ecef/_lib/ of the installed package, where
the package looks for it before the build tree and the system's library path.
Without the variable the package is installed alone and finds the library at
run time (SGP4ECEF_LIBRARY, the build tree, the system library path).
"""

import ctypes
import os
import re
import shutil
from pathlib import Path

from setuptools import setup
from setuptools.command.build_py import build_py


class BuildWithLibrary(build_py):
    def run(self):
        super().run()
        library = os.environ.get("SGP4ECEF_LIBRARY")
        if not library:
            return
        source = Path(library)
        if not source.is_file():
            raise SystemExit(f"SGP4ECEF_LIBRARY={library}: no such file")
        target = Path(self.build_lib) / "sgp4ecef" / "_lib"
        target.mkdir(parents=True, exist_ok=True)
        # The loader looks for the plain name (libsgp4ecef.so, sgp4ecef.dll).
        name = "sgp4ecef.dll" if source.suffix == ".dll" else (
            "libsgp4ecef.dylib" if source.suffix == ".dylib" else "libsgp4ecef.so")
        shutil.copy2(source.resolve(), target / name)


def project_version():
    cmake = Path(__file__).resolve().parent.parent / "CMakeLists.txt"
    if cmake.is_file():
        found = re.search(r"^project\(sgp4ecef VERSION ([0-9.]+)", cmake.read_text(), re.M)
        if found:
            return found[1]
    library = os.environ.get("SGP4ECEF_LIBRARY")
    if library:
        version = ctypes.CDLL(library).sgp4ecef_version
        version.restype = ctypes.c_char_p
        return version().decode("ascii")
    raise SystemExit("no version for the package: build it from the source tree (the project() "
                     "line of CMakeLists.txt) or set SGP4ECEF_LIBRARY to the built library")


setup(version=project_version(), cmdclass={"build_py": BuildWithLibrary})
