"""Geodetic coordinates and look angles, against geometry that does not
come from the code under test."""

from __future__ import annotations

import numpy as np
import pytest

import sgp4ecef
from sgp4ecef.geometry import observer_position
from conftest import LOW_ORBIT, MARCH_15

A = 6378137.0                      # WGS-84 equatorial radius, m
B = A * (1.0 - 1.0 / 298.257223563)  # polar radius, m

# (what, x, y, z in m, latitude deg, longitude deg, height m)
GEODETIC_CASES = [
    ("equator, Greenwich", A, 0.0, 0.0, 0.0, 0.0, 0.0),
    ("equator, 90 east, 1000 km up", 0.0, A + 1e6, 0.0, 0.0, 90.0, 1e6),
    ("north pole", 0.0, 0.0, B, 90.0, 0.0, 0.0),
    ("south pole, 500 m up", 0.0, 0.0, -B - 500.0, -90.0, 0.0, 500.0),
    ("equator, 180", -A - 10.0, 0.0, 0.0, 0.0, 180.0, 10.0),
]


@pytest.mark.parametrize("what, x, y, z, lat, lon, height", GEODETIC_CASES,
                         ids=[c[0] for c in GEODETIC_CASES])
def test_geodetic_of_points_on_the_axes(what, x, y, z, lat, lon, height):
    got_lat, got_lon, got_height = sgp4ecef.geodetic([[x, y, z, 0.0, 0.0, 0.0]])
    assert got_lat[0] == pytest.approx(lat, abs=1e-9)
    if abs(lat) < 90.0:
        assert abs(((got_lon[0] - lon) + 180.0) % 360.0 - 180.0) < 1e-9
    assert got_height[0] == pytest.approx(height, abs=1e-6)


def test_geodetic_round_trip_and_nan_rows():
    states, status = sgp4ecef.ElementSet.from_lines(*LOW_ORBIT).states(
        MARCH_15 + 300 * np.arange(20))
    states[3] = np.nan
    lat, lon, height = sgp4ecef.geodetic(states)
    assert np.isnan([lat[3], lon[3], height[3]]).all()
    keep = np.isfinite(lat)
    back = np.array([observer_position(a, o, h) for a, o, h in
                     zip(lat[keep], lon[keep], height[keep])])
    # PROJ's inverse is Bowring's closed form: millimetres at these heights.
    assert np.abs(back - states[keep, :3]).max() < 0.01
    assert ((height[keep] > 300e3) & (height[keep] < 500e3)).all()


@pytest.mark.parametrize("where, lat, lon, azimuth", [
    ("due north", 1.0, 0.0, 0.0), ("due east", 0.0, 1.0, 90.0),
    ("due south", -1.0, 0.0, 180.0), ("due west", 0.0, -1.0, 270.0),
])
def test_azimuth_of_points_on_the_compass(where, lat, lon, azimuth):
    target = observer_position(lat, lon, 400e3)
    az, el, distance, _ = sgp4ecef.look_angles(
        np.concatenate([target, [0.0, 0.0, 0.0]])[None, :], 0.0, 0.0, 0.0)
    assert abs((az[0] - azimuth + 180.0) % 360.0 - 180.0) < 1e-6
    assert 0.0 < el[0] < 90.0
    assert distance[0] == pytest.approx(np.linalg.norm(target - observer_position(0, 0, 0)))


def test_overhead_pass_and_range_rate_against_differences():
    one = sgp4ecef.ElementSet.from_lines(*LOW_ORBIT)
    times = MARCH_15 + 60 * np.arange(0, 90)
    states, _ = one.states(times)
    lat, lon, height = sgp4ecef.geodetic(states[40])
    # An observer right below the satellite sees it at the zenith, at the
    # satellite's height.
    _, el, distance, _ = sgp4ecef.look_angles(states[40], lat, lon, 0.0)
    assert el == pytest.approx(90.0, abs=1e-6)
    assert distance == pytest.approx(height, abs=1e-3)
    # Range rate: the centred difference of the range over ±1 s.
    observer = (48.0, 11.0, 520.0)
    t = times[:, None] + np.array([-1, 0, 1])
    around, _ = one.states(t)
    _, _, ranges, rates = sgp4ecef.look_angles(around, *observer)
    difference = (ranges[:, 2] - ranges[:, 0]) / 2.0
    assert np.abs(rates[:, 1] - difference).max() < 0.05


def test_importing_geometry_in_a_virtual_environment_leaves_the_environment_alone(tmp_path, library_path):
    # In a --system-site-packages environment pyproj cannot find PROJ's data
    # by itself; the package tells pyproj, not the process: no PROJ_DATA for
    # this process or the programs it starts, and no warning.
    import os
    import subprocess
    import sys
    from conftest import SOURCE_DIR
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--without-pip", "--system-site-packages",
                    str(venv)], check=True)
    probe = ("import os, subprocess, sys, sgp4ecef.geometry as g; "
             "lat, lon, h = g.geodetic([[6379137.0, 0.0, 0.0]]); "
             "print('PROJ_DATA' in os.environ, round(float(h[0]), 6), "
             "subprocess.run([sys.executable, '-c', 'import os; print(\"PROJ_DATA\" in os.environ)'], "
             "capture_output=True, text=True).stdout.strip())")
    environment = {k: v for k, v in os.environ.items() if k not in ("PROJ_DATA", "PROJ_LIB")}
    environment.update(PYTHONPATH=str(SOURCE_DIR), SGP4ECEF_LIBRARY=str(library_path))
    run = subprocess.run([str(venv / "bin" / "python"), "-W", "error", "-c", probe],
                         capture_output=True, text=True, cwd=tmp_path, env=environment)
    assert run.returncode == 0, run.stderr
    assert run.stdout.split() == ["False", "1000.0", "False"]
    assert run.stderr == ""
