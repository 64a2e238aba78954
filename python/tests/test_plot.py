"""Pictures: written in the format of their suffix, of a plausible size."""

from __future__ import annotations

import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

import sgp4ecef
from sgp4ecef import plot
from conftest import GEOSTATIONARY, LOW_ORBIT, MARCH_15

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _sets():
    return [sgp4ecef.ElementSet.from_lines(*LOW_ORBIT, name="LOW"),
            sgp4ecef.ElementSet.from_lines(*GEOSTATIONARY, name="GEO")]


@pytest.mark.parametrize("draw", [plot.ground_track, plot.height_speed])
@pytest.mark.parametrize("suffix", [".png", ".svg"])
def test_pictures_in_the_format_of_the_suffix(tmp_path, draw, suffix):
    path = tmp_path / f"picture{suffix}"
    draw(_sets(), MARCH_15 + 60 * np.arange(200), path)
    data = path.read_bytes()
    assert 5_000 < len(data) < 2_000_000
    if suffix == ".png":
        assert data.startswith(PNG_SIGNATURE)
        width, height = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
        assert 400 < width < 2000 and 300 < height < 2000
    else:
        assert b"<svg" in data[:2000] and data.rstrip().endswith(b"</svg>")


def test_command_line_draws_both_pictures(tmp_path):
    catalogue = Path(__file__).resolve().parents[1] / "examples" / "sample.tle"
    track, profile = tmp_path / "track.png", tmp_path / "profile.svg"
    run = subprocess.run([sys.executable, "-m", "sgp4ecef.plot", str(catalogue),
                          "--start", "2024-03-15T12:00:00", "--minutes", "120", "--step", "60",
                          "--set", "LOW ORBIT 99001", "--set", "99002",
                          "--ground-track", str(track), "--profile", str(profile)],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert track.read_bytes().startswith(PNG_SIGNATURE)
    assert b"<svg" in profile.read_bytes()[:2000]


def test_command_line_without_an_output_is_a_usage_error(tmp_path):
    run = subprocess.run([sys.executable, "-m", "sgp4ecef.plot", "x.tle", "--start", "0"],
                         capture_output=True, text=True)
    assert run.returncode == 2 and "nothing to draw" in run.stderr
