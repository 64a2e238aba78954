"""Geodetic coordinates and look angles, against geometry that does not
come from the code under test."""

from __future__ import annotations

import subprocess

import numpy as np
import pytest

import sgp4ecef
from sgp4ecef.geometry import observer_position
from conftest import ALL_SETS, LOW_ORBIT, MARCH_15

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
    # The library's inverse (GeographicLib) against the closed-form forward
    # conversion: far below a millimetre.
    assert np.abs(back - states[keep, :3]).max() < 1e-4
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


# Stations for the comparison with sgp4ecef-batch: mid-latitudes, the
# southern hemisphere, a pole, the antimeridian, a high one.
STATIONS = [(48.0, 11.0, 520.0), (-33.0, 151.0, 50.0), (90.0, 0.0, 0.0),
            (0.0, -180.0, 0.0), (27.98, 86.92, 8848.0)]


def _batch_columns(batch_program, catalogue, station, instants):
    # The batch program's rows, by catalogue number and instant.
    arguments = [batch_program, "--geodetic", "--observer", ",".join(map(repr, station)),
                 "--skip-failed"]
    for instant in instants:
        arguments += ["--at", f"@{instant}"]
    result = subprocess.run(arguments + [str(catalogue)], capture_output=True, text=True,
                            check=False)
    # Exit status 1: the decaying set fails at some instants (said on stderr).
    assert result.returncode in (0, 1) and result.stdout, result.stderr
    lines = result.stdout.splitlines()
    header = lines[0].split(",")
    rows = {}
    for line in lines[1:]:
        row = dict(zip(header, line.split(",")))
        rows[(row["catalog_number"], int(row["time_unix"]))] = row
    return rows


@pytest.mark.parametrize("station", STATIONS, ids=[str(s) for s in STATIONS])
def test_geodetic_and_look_angles_print_the_batch_programs_digits(batch_program, tmp_path,
                                                                   station):
    catalogue = tmp_path / "sets.tle"
    catalogue.write_text("".join(f"{name}\n{a}\n{b}\n" for name, (a, b) in ALL_SETS.items()))
    instants = MARCH_15 + np.array([-86400, -3600, 0, 1, 600, 5400, 43200, 86400 * 3])
    rows = _batch_columns(batch_program, catalogue, station, instants)
    compared = 0
    for a, b in ALL_SETS.values():
        one = sgp4ecef.ElementSet.from_lines(a, b, check=False)
        states, status = one.states(instants)
        lat, lon, height = sgp4ecef.geodetic(states)
        az, el, distance, rate = sgp4ecef.look_angles(states, *station)
        for k, instant in enumerate(instants):
            if status[k] != 0:
                continue
            row = rows[(one.catalogue_number, int(instant))]
            ours = {"lat_deg": "%.9f" % lat[k], "lon_deg": "%.9f" % lon[k],
                    "height_m": "%.6f" % height[k], "azimuth_deg": "%.9f" % az[k],
                    "elevation_deg": "%.9f" % el[k], "range_m": "%.6f" % distance[k],
                    "range_rate_m_s": "%.6f" % rate[k]}
            assert ours == {key: row[key] for key in ours}, (one.catalogue_number, instant)
            compared += 1
    assert compared > 30


def test_azimuth_just_west_of_north_is_zero_not_360():
    # Straight north of a station at (0, 0) and a hair to the west: the
    # azimuth is -5e-17 degrees, which is 0 once taken into [0, 360) (adding
    # 360 gives 360.0 exactly).
    north = observer_position(10.0, 0.0, 0.0)
    state = np.array([north[0], -1e-12, north[2], 0.0, 0.0, 0.0])
    az, el, _, _ = sgp4ecef.look_angles(state, 0.0, 0.0, 0.0)
    assert 0.0 <= az < 360.0
    assert az == 0.0
    states = np.array([[north[0], y, north[2], 0.0, 0.0, 0.0] for y in (-1e-3, -1e-12, 0.0, 1e-12)])
    az, _, _, _ = sgp4ecef.look_angles(states, 0.0, 0.0, 0.0)
    assert ((az >= 0.0) & (az < 360.0)).all()


def test_shapes_nan_rows_and_refused_stations():
    states, _ = sgp4ecef.ElementSet.from_lines(*LOW_ORBIT).states(
        MARCH_15 + 60 * np.arange(6).reshape(2, 3))
    states[1, 2] = np.nan
    for values in sgp4ecef.look_angles(states, 48.0, 11.0) + sgp4ecef.geodetic(states):
        assert values.shape == (2, 3)
        assert np.isnan(values[1, 2]) and np.isfinite(values[0]).all()
    lat, _, _ = sgp4ecef.geodetic(states[..., :3])
    assert lat.shape == (2, 3)
    for station in ((91.0, 0.0, 0.0), (float("nan"), 0.0, 0.0), (0.0, 0.0, float("inf"))):
        with pytest.raises(ValueError, match="observer"):
            sgp4ecef.look_angles(states, *station)
    with pytest.raises(ValueError, match="last axis"):
        sgp4ecef.look_angles(states[..., :3], 0.0, 0.0)


def test_geometry_imports_no_pyproj(library_path):
    import os
    import sys
    probe = ("import sys, sgp4ecef; sgp4ecef.geodetic([[7e6, 0, 0]]); "
             "sgp4ecef.look_angles([[7e6, 0, 0, 0, 0, 0]], 0, 0); "
             "print('pyproj' in sys.modules)")
    run = subprocess.run([sys.executable, "-c", probe], capture_output=True, text=True,
                         env=dict(os.environ, SGP4ECEF_LIBRARY=str(library_path)))
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == "False"
