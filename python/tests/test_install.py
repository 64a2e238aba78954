"""The package installed the ordinary way, and found (or not) the library."""

from __future__ import annotations

import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

import sgp4ecef
from conftest import LOW_ORBIT, MARCH_15, PYTHON_DIR

PROBE = ("import sgp4ecef, sys; "
         f"s = sgp4ecef.ElementSet.from_lines({LOW_ORBIT[0]!r}, {LOW_ORBIT[1]!r}); "
         f"states, _ = s.states([{MARCH_15}]); "
         "print(sgp4ecef.library_path()); print(states.tobytes().hex())")


def _clean_environment(**extra: str) -> dict[str, str]:
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("SGP4ECEF_LIBRARY", "PYTHONPATH")}
    environment.update(extra)
    return environment


@pytest.fixture(scope="module")
def installed(tmp_path_factory, library_path):
    """A virtual environment with the package, made by the install
    instructions' commands: its folder and its interpreter."""
    tmp_path = tmp_path_factory.mktemp("install")
    venv = tmp_path / "venv"
    # The interpreter that has Debian's numpy: /usr/bin/python3 in CI.
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)],
                   check=True)
    python = venv / ("Scripts" if os.name == "nt" else "bin") / "python"
    install = subprocess.run(
        [str(python), "-m", "pip", "install", "--no-index", "--no-build-isolation", "--quiet",
         str(PYTHON_DIR)], capture_output=True, text=True, cwd=tmp_path,
        env=_clean_environment(SGP4ECEF_LIBRARY=str(library_path)))
    assert install.returncode == 0, install.stdout + install.stderr
    return venv, python


def test_venv_install_with_the_library_beside_the_package(tmp_path, installed):
    venv, python = installed
    # Run away from the checkout, without SGP4ECEF_LIBRARY: the copy in
    # sgp4ecef/_lib/ is what it finds.
    run = subprocess.run([str(python), "-c", PROBE], capture_output=True, text=True,
                         cwd=tmp_path, env=_clean_environment())
    assert run.returncode == 0, run.stderr
    found, states_hex = run.stdout.split()
    assert Path(found).parent.name == "_lib" and str(venv) in found
    expected, _ = sgp4ecef.ElementSet.from_lines(*LOW_ORBIT).states([MARCH_15])
    assert states_hex == expected.tobytes().hex()
    assert run.stderr == ""
    # One version: the project's, in the distribution's metadata and the
    # package; the package is marked as typed.
    versions = subprocess.run(
        [str(python), "-c", "import importlib.metadata as m, pathlib, sgp4ecef; "
         "print(m.version('sgp4ecef'), sgp4ecef.__version__, "
         "(pathlib.Path(sgp4ecef.__file__).parent / 'py.typed').is_file())"],
        capture_output=True, text=True, cwd=tmp_path, env=_clean_environment())
    assert versions.stdout.split() == [_project_version()] * 2 + ["True"], versions.stderr


@pytest.mark.parametrize("command", [
    ["{sample}", "--start", "2024-03-15T12:00:00", "--minutes", "720", "--step", "60",
     "--ground-track", "track.png", "--profile", "profile.png"],
    ["sky", "{sample}", "--station", "48.21,16.37,200", "--start", "2024-03-15T18:00:00",
     "--hours", "12", "--min-elevation", "10", "--output", "sky.png"],
], ids=["ground track and profile", "sky"])
def test_the_pictures_draw_in_the_environment_without_a_word_on_stderr(tmp_path, installed,
                                                                       command):
    # pyproj (under cartopy) finds no PROJ data of its own in a
    # --system-site-packages environment and would warn on import; the
    # package shows it the system's, without setting PROJ_DATA.
    _, python = installed
    sample = str(PYTHON_DIR / "examples" / "sample.tle")
    environment = {k: v for k, v in _clean_environment().items()
                   if k not in ("PROJ_DATA", "PROJ_LIB")}
    run = subprocess.run([str(python), "-m", "sgp4ecef.plot"]
                         + [word.format(sample=sample) for word in command],
                         capture_output=True, text=True, cwd=tmp_path, env=environment)
    assert run.returncode == 0, run.stderr
    assert run.stderr == ""
    assert (tmp_path / command[-1]).read_bytes().startswith(b"\x89PNG")


def test_a_missing_library_is_an_error_that_lists_where_it_looked(tmp_path):
    run = subprocess.run([sys.executable, "-c", PROBE], capture_output=True, text=True,
                         cwd=tmp_path,
                         env=_clean_environment(SGP4ECEF_LIBRARY=str(tmp_path / "none.so"),
                                                PYTHONPATH=str(PYTHON_DIR / "src")))
    assert run.returncode != 0
    assert "LibraryNotFoundError" in run.stderr
    assert f"SGP4ECEF_LIBRARY: {tmp_path / 'none.so'} (no such file)" in run.stderr


def _project_version() -> str:
    project = (PYTHON_DIR.parent / "CMakeLists.txt").read_text()
    return re.search(r"project\(sgp4ecef VERSION ([0-9.]+)", project)[1]


def test_the_library_is_the_one_named_and_of_the_project_version(library_path):
    assert Path(sgp4ecef.library_path()).resolve() == library_path.resolve()
    assert sgp4ecef.version() == _project_version()
    assert sgp4ecef.__version__ == _project_version()
