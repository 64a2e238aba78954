"""The regression capture of this implementation (tests/data/regression_capture,
written by scripts/regression-capture): the package's ``states`` gives exactly
the captured statuses and bits for every element set of the tests, over
±30 days and near each epoch. The capture is this program's own output, not
reference values: it catches any change of a number that a refactoring was
not meant to make."""

from __future__ import annotations

import numpy as np
import pytest

import sgp4ecef
from conftest import REPOSITORY

CAPTURE = REPOSITORY / "tests" / "data" / "regression_capture"
HINT = ("the capture holds what this implementation gave when it was made; if the change is "
        "meant to move these numbers, regenerate it with scripts/regression-capture")


def captured_orbits() -> dict[str, tuple[str, str, str]]:
    """Catalogue number -> (name, line 1, line 2), from orbits.tle."""
    lines = (CAPTURE / "orbits.tle").read_text().splitlines()
    return {lines[i + 2][2:7]: (lines[i], lines[i + 1], lines[i + 2])
            for i in range(0, len(lines), 3)}


def captured_calls() -> list[tuple[str, np.ndarray, np.ndarray, np.ndarray]]:
    """(catalogue number, instants, statuses, bits (n, 6) uint64) per call."""
    calls = []
    rows: list[list[str]] = []
    number = None

    def close():
        if number is not None:
            calls.append((number, np.array([int(r[0]) for r in rows], dtype=np.int64),
                          np.array([int(r[1]) for r in rows], dtype=np.int32),
                          np.array([[int(b, 16) for b in r[2:8]] for r in rows], dtype=np.uint64)))

    for line in (CAPTURE / "states.txt").read_text().splitlines():
        if not line or line.startswith("#"):
            continue
        words = line.split()
        if words[0] == "call":
            close()
            number, rows = words[1], []
        else:
            rows.append(words)
    close()
    return calls


ORBITS = captured_orbits()
CALLS = captured_calls()


def test_the_capture_holds_a_series_and_near_epoch_instants_per_set():
    assert len(ORBITS) >= 16
    assert sorted({c[0] for c in CALLS}) == sorted(ORBITS)
    assert len(CALLS) == 2 * len(ORBITS)


@pytest.mark.parametrize("number, instants, statuses, bits", CALLS,
                         ids=[f"{c[0]}-{'series' if i % 2 == 0 else 'near-epoch'}"
                              for i, c in enumerate(CALLS)])
def test_states_give_the_captured_bits(number, instants, statuses, bits):
    name, line1, line2 = ORBITS[number]
    states, status = sgp4ecef.ElementSet.from_lines(line1, line2, name).states(instants)
    assert status.tolist() == statuses.tolist(), HINT
    got = np.ascontiguousarray(states).view(np.uint64)
    differing = np.flatnonzero((got != bits).any(axis=1))
    if differing.size:
        first = differing[0]
        captured = bits[differing, :3].view(np.float64)
        metres = np.linalg.norm(states[differing, :3] - captured, axis=1)
        pytest.fail(f"{name}: {differing.size} of {instants.size} instants differ, the position "
                    f"by up to {np.nanmax(metres)} m; first at {instants[first]}: "
                    f"{states[first].tolist()} against "
                    f"{bits[first].view(np.float64).tolist()}; {HINT}")
