"""Shared fixtures: the library, the console program, element sets."""

from __future__ import annotations

import os
import shutil
import sys
from pathlib import Path

import pytest

PYTHON_DIR = Path(__file__).resolve().parents[1]
SOURCE_DIR = PYTHON_DIR / "src"
REPOSITORY = PYTHON_DIR.parent

# Dask workers are separate interpreters: they find the package through
# PYTHONPATH, like any other process started from here.
os.environ["PYTHONPATH"] = os.pathsep.join(
    [str(SOURCE_DIR)] + [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p])
if str(SOURCE_DIR) not in sys.path:
    sys.path.insert(0, str(SOURCE_DIR))


def with_checksum(line: str) -> str:
    """The 68 first characters of a line and its checksum in column 69
    (sum of the digits, '-' counting 1, modulo 10)."""
    body = line[:68]
    total = sum(int(c) if c.isdigit() else (1 if c == "-" else 0) for c in body)
    return body + str(total % 10)


def element_set(line1: str, line2: str) -> tuple[str, str]:
    return with_checksum(line1), with_checksum(line2)


# Element sets built for the tests (not real satellites), one per kind of
# orbit the theory treats differently (the C tests' samples, checksums fixed).
LOW_ORBIT = element_set(
    "1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992",
    "2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459")
GEOSTATIONARY = element_set(
    "1 99002U 24002A   24075.00000000 -.00000100  00000-0  00000-0 0  9998",
    "2 99002   0.0500  90.0000 0001000 180.0000 180.0000  1.00270000 12345")
TWELVE_HOUR_ECCENTRIC = element_set(
    "1 99003U 24003A   24075.25000000  .00000100  00000-0  10000-3 0  9990",
    "2 99003  63.4000 300.0000 7000000 270.0000  10.0000  2.00600000123450")
TWELVE_HOUR_CIRCULAR = element_set(
    "1 99004U 24004A   24075.75000000  .00000010  00000-0  00000-0 0  9990",
    "2 99004  55.0000  40.0000 0100000  30.0000  60.0000  2.00560000123450")
# Perigee ~160 km and heavy drag: fails some five hours after its epoch.
DECAYING = element_set(
    "1 99005U 24005A   24075.50000000  .05000000  12345-4  50000-2 0  9990",
    "2 99005  51.6000  10.0000 0010000   0.0000   0.0000 16.40000000123450")
EPOCH_1965 = element_set(
    "1 99006U 65006A   65100.50000000  .00000100  00000-0  10000-3 0  9990",
    "2 99006  30.0000  10.0000 0100000   0.0000   0.0000 14.20000000123450")

ALL_SETS = {
    "low orbit": LOW_ORBIT,
    "geostationary": GEOSTATIONARY,
    "12-hour eccentric": TWELVE_HOUR_ECCENTRIC,
    "12-hour circular": TWELVE_HOUR_CIRCULAR,
    "decaying": DECAYING,
    "1965 epoch": EPOCH_1965,
}

# 2024-03-15 12:00:00 UTC: the epoch day of most sets above.
MARCH_15 = 1710504000


def _library_path() -> Path:
    given = os.environ.get("SGP4ECEF_LIBRARY")
    if given:
        return Path(given)
    for tree in ("build/default", "build/tests"):
        candidate = REPOSITORY / tree / "libsgp4ecef.so"
        if candidate.is_file():
            return candidate
    pytest.fail("libsgp4ecef.so not found: build it (cmake --preset default && "
                "cmake --build --preset default) or set SGP4ECEF_LIBRARY")


@pytest.fixture(scope="session")
def library_path() -> Path:
    return _library_path()


@pytest.fixture(scope="session")
def console_program(library_path: Path) -> str:
    """The console program built beside the library (or SGP4ECEF_CONSOLE)."""
    given = os.environ.get("SGP4ECEF_CONSOLE")
    candidate = Path(given) if given else library_path.parent / "sgp4ecef"
    if not candidate.is_file():
        found = shutil.which("sgp4ecef")
        if not found:
            pytest.fail(f"console program not found at {candidate}: build the target "
                        "sgp4ecef or set SGP4ECEF_CONSOLE")
        return found
    return str(candidate)


@pytest.fixture(scope="session")
def batch_program(library_path: Path) -> str:
    """sgp4ecef-batch built beside the library (or SGP4ECEF_BATCH)."""
    given = os.environ.get("SGP4ECEF_BATCH")
    candidate = Path(given) if given else library_path.parent / "batch" / "sgp4ecef-batch"
    if not candidate.is_file():
        found = shutil.which("sgp4ecef-batch")
        if not found:
            pytest.skip(f"sgp4ecef-batch not found at {candidate} (built when GeographicLib "
                        "and CLI11 are installed), nor SGP4ECEF_BATCH")
        return found
    return str(candidate)


# In CI (SGP4ECEF_NO_SKIPS=1) a skipped test or module is a failure: a
# missing dependency must not pass for a green run.
_skipped: list[str] = []


def _no_skips() -> bool:
    return os.environ.get("SGP4ECEF_NO_SKIPS") == "1"


def pytest_runtest_logreport(report):
    if report.skipped and not hasattr(report, "wasxfail"):
        _skipped.append(report.nodeid)


def pytest_collectreport(report):
    if report.skipped:
        _skipped.append(report.nodeid)


def pytest_sessionfinish(session, exitstatus):
    if _no_skips() and _skipped:
        print(f"\nskipped, and skips are failures here: {', '.join(_skipped)}")
        session.exitstatus = 1
