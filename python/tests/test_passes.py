"""Passes over a station: the events against the per-instant look angles of
pyproj's geometry (another implementation of the station's frame), the
numpy record, threads, a decaying set, a station that never loses a
geostationary object, and the sky chart."""

from __future__ import annotations

import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

import sgp4ecef
from sgp4ecef import plot
from conftest import DECAYING, GEOSTATIONARY, LOW_ORBIT, MARCH_15, TWELVE_HOUR_ECCENTRIC

VIENNA = (48.21, 16.37, 200.0)
DAY = 86400


def _low():
    return sgp4ecef.ElementSet.from_lines(*LOW_ORBIT, name="LOW")


def _look(element_set, time, station=VIENNA):
    states, status = element_set.states(np.array([time]))
    assert status[0] == 0
    azimuth, elevation, range_m, rate = sgp4ecef.look_angles(states, *station)
    return float(azimuth[0]), float(elevation[0]), float(range_m[0]), float(rate[0])


def test_events_agree_with_the_look_angles_at_their_instants():
    low = _low()
    passes = low.passes(VIENNA, MARCH_15, MARCH_15 + 2 * DAY, min_elevation=10.0)
    assert passes.status == 0 and len(passes) >= 6
    for p in passes:
        assert p.aos.time < p.culmination.time < p.los.time
        assert p.duration_s == pytest.approx(p.los.time - p.aos.time, abs=1e-6)
        for event in (p.aos, p.culmination, p.los):
            azimuth, elevation, range_m, rate = _look(low, event.time)
            assert elevation == pytest.approx(event.elevation_deg, abs=1e-5)
            # A float instant (Unix s) carries 2.4e-7 s; the theory's own
            # minutes since epoch come from a Julian date whose sum has
            # steps of 4e-5 s: one such step at 7 km/s is 0.3 m.
            assert range_m == pytest.approx(event.range_m, abs=abs(event.range_rate_m_s) * 1e-4 + 1e-3)
            assert rate == pytest.approx(event.range_rate_m_s, abs=1e-3)
            assert (azimuth - event.azimuth_deg + 180.0) % 360.0 - 180.0 == pytest.approx(0.0, abs=1e-5)
        # The threshold crossings: within 0.1 s at the elevation's rate.
        assert p.aos.elevation_deg == pytest.approx(10.0, abs=0.01)
        assert p.los.elevation_deg == pytest.approx(10.0, abs=0.01)
        # The culmination is a maximum: a second either side is lower.
        for side in (-1.0, 1.0):
            assert _look(low, p.culmination.time + side)[1] < p.culmination.elevation_deg
        assert p.culmination in p.maxima


def _station_ecef(lat_deg, lon_deg, height_m):
    """The station's Earth-fixed position on the WGS-84 ellipsoid, m."""
    a, f = 6378137.0, 1.0 / 298.257223563
    e2 = f * (2.0 - f)
    lat, lon = np.radians(lat_deg), np.radians(lon_deg)
    n = a / np.sqrt(1.0 - e2 * np.sin(lat) ** 2)
    return np.array([(n + height_m) * np.cos(lat) * np.cos(lon),
                     (n + height_m) * np.cos(lat) * np.sin(lon),
                     (n * (1.0 - e2) + height_m) * np.sin(lat)])


def _doppler_from_ranges(element_set, time, frequency_hz, station=VIENNA):
    """-f dr/dt / c with dr/dt the change of the range over the second
    around `time`, from the states alone."""
    states, status = element_set.states(np.array([time - 0.5, time + 0.5]))
    assert np.all(status == 0)
    before, after = np.linalg.norm(states[:, :3] - _station_ecef(*station), axis=1)
    return -frequency_hz * (after - before) / 299792458.0


def test_numpy_record_and_doppler():
    low = _low()
    passes = low.passes(VIENNA, MARCH_15, MARCH_15 + DAY, 10.0, frequency=437.8e6)
    table = passes.to_numpy()
    assert table.shape == (len(passes),)
    assert np.all(table["aos_doppler_hz"] > 0) and np.all(table["los_doppler_hz"] < 0)
    # The instants reach the theory as minutes from a Julian date whose
    # doubles are 4e-5 s apart, so each range may be that of an instant 2e-5 s
    # off: the difference is 4e-5 |rdot| off the rate (the centred
    # difference's own error is under 0.02 m/s). A shift of the wrong sign is
    # kilohertz off.
    for row, p in zip(table, passes):
        for which, event in (("aos", p.aos), ("culmination", p.culmination), ("los", p.los)):
            want = _doppler_from_ranges(low, event.time, 437.8e6)
            assert row[f"{which}_doppler_hz"] == pytest.approx(want, abs=5e-5 * abs(want) + 0.05), which
    assert np.all(np.abs(table["aos_doppler_hz"]) < 437.8e6 * 8000 / 299792458)
    assert set(table["culmination_illumination"]) <= {"sunlit", "penumbra", "umbra"}
    assert np.array_equal(table["culmination_elevation_deg"],
                          [p.culmination.elevation_deg for p in passes])


def test_catalogue_passes_are_the_same_on_any_number_of_threads():
    sets = [_low(), sgp4ecef.ElementSet.from_lines(*TWELVE_HOUR_ECCENTRIC, name="HEO"),
            sgp4ecef.ElementSet.from_lines(*GEOSTATIONARY, name="GEO")] * 3
    one = sgp4ecef.catalogue_passes(sets, VIENNA, MARCH_15, MARCH_15 + DAY, 5.0, threads=1)
    many = sgp4ecef.catalogue_passes(sets, VIENNA, MARCH_15, MARCH_15 + DAY, 5.0, threads=4)
    assert [list(x) for x in one] == [list(x) for x in many]
    assert [len(x) for x in one[:3]] == [len(x) for x in one[3:6]]


def test_a_decaying_set_ends_its_list_with_the_reason():
    gone = sgp4ecef.ElementSet.from_lines(*DECAYING, name="GONE")
    passes = gone.passes(VIENNA, MARCH_15, MARCH_15 + 7 * DAY)
    assert passes.status != 0
    assert passes.status_text == sgp4ecef.status_text(passes.status)
    assert MARCH_15 < passes.failure_time < MARCH_15 + DAY
    assert all(p.los.time <= passes.failure_time for p in passes)


def test_a_geostationary_object_above_the_threshold_is_one_flagged_pass():
    geo = sgp4ecef.ElementSet.from_lines(*GEOSTATIONARY, name="GEO")
    states, _ = geo.states(np.array([MARCH_15]))
    lat, lon, _ = sgp4ecef.geodetic(states)
    below = (float(lat[0]) + 20.0, float(lon[0]), 0.0)
    passes = geo.passes(below, MARCH_15, MARCH_15 + 3 * DAY, min_elevation=10.0)
    assert len(passes) == 1
    p = passes[0]
    assert p.starts_in_progress and p.ends_in_progress and not p.ends_at_failure
    assert p.duration_s == 3 * DAY


@pytest.mark.parametrize("station", [(91.0, 0.0, 0.0), (0.0, 0.0, float("nan")), (1.0,)])
def test_refuses_a_station_it_cannot_use(station):
    with pytest.raises(ValueError):
        _low().passes(station, MARCH_15, MARCH_15 + DAY)


def test_refuses_a_window_that_ends_before_it_starts():
    with pytest.raises(ValueError):
        _low().passes(VIENNA, MARCH_15, MARCH_15 - 1)


@pytest.mark.parametrize("suffix", [".png", ".svg"])
def test_sky_chart_in_the_format_of_the_suffix(tmp_path, suffix):
    path = tmp_path / f"sky{suffix}"
    plot.sky([_low()], VIENNA, MARCH_15 + 6 * 3600, MARCH_15 + 18 * 3600, path, min_elevation=10.0)
    data = path.read_bytes()
    assert 5_000 < len(data) < 2_000_000
    if suffix == ".svg":
        assert b"LOW" in data  # the passes are labelled


def test_sky_command_line(tmp_path):
    catalogue = Path(__file__).resolve().parents[1] / "examples" / "sample.tle"
    output = tmp_path / "sky.png"
    run = subprocess.run([sys.executable, "-m", "sgp4ecef.plot", "sky", str(catalogue),
                          "--station", "48.21,16.37,200", "--start", "2024-03-15T18:00:00",
                          "--hours", "12", "--min-elevation", "10", "--output", str(output)],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert output.read_bytes().startswith(b"\x89PNG")
    bad = subprocess.run([sys.executable, "-m", "sgp4ecef.plot", "sky", str(catalogue),
                          "--station", "95,0,0", "--start", "2024-03-15T18:00:00",
                          "--output", str(output)], capture_output=True, text=True)
    assert bad.returncode == 2 and "--station" in bad.stderr
