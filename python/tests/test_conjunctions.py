"""Conjunction screening from Python: the records against the batch
program's rows for the same sets, one-vs-all, thread counts, refusals."""

from __future__ import annotations

import csv
import io
import subprocess
import sys

import numpy as np
import pytest

import sgp4ecef
from conftest import MARCH_15

# Two low orbits crossing at the ascending node at the epoch (2.2 km) and
# half an orbit later (13.6 km), as OMM CSV (the batch program reads it too).
CSV = (
    "OBJECT_NAME,OBJECT_ID,NORAD_CAT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,"
    "RA_OF_ASC_NODE,ARG_OF_PERICENTER,MEAN_ANOMALY,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\n"
    "CROSSER A,2024-001A,90001,2024-03-15T12:00:00.000000,15.05,0.0001,53.0,10.0,0.0,0.0,0,0,0\n"
    "CROSSER B,2024-001B,90002,2024-03-15T12:00:00.000000,15.05,0.0001,97.6,10.0,0.0,0.02,0,0,0\n"
    "FAR AWAY,2024-001C,90003,2024-03-15T12:00:00.000000,1.0027,0.0001,0.1,10.0,0.0,0.02,0,0,0\n")


def _sets():
    return list(sgp4ecef.read_catalogue(io.BytesIO(CSV.encode())))


def test_records_hold_the_batch_rows(tmp_path, batch_program):
    events = sgp4ecef.catalogue_conjunctions(_sets(), MARCH_15 - 600, MARCH_15 + 7200, 15000.0)
    assert events.dtype == sgp4ecef.CONJUNCTION_DTYPE
    assert len(events) == 2
    path = tmp_path / "pair.csv"
    path.write_text(CSV)
    out = subprocess.run([str(batch_program), "--screen", "--threshold", "15km", "--from",
                          f"@{MARCH_15 - 600}", "--to", f"@{MARCH_15 + 7200}", str(path)],
                         check=True, capture_output=True, text=True).stdout
    rows = list(csv.DictReader(io.StringIO(out)))
    assert len(rows) == len(events)
    for row, event in zip(rows, events):
        assert int(row["tca_unix_ms"]) == event["tca_unix_ms"]
        assert int(row["catalog_number_1"]) == event["catalog_number_1"]
        assert row["miss_distance_m"] == "%.6f" % event["miss_distance_m"]
        assert row["vz_2_km_s"] == "%.9f" % event["second_state"][5]
    # At a minimum the relative velocity is perpendicular to the position.
    r, v = events["relative_position_rtn_m"], events["relative_velocity_rtn_m_s"]
    assert np.all(np.abs(np.sum(r * v, axis=1)) < 1e-3 * events["miss_distance_m"]
                  * events["relative_speed_m_s"])


def test_one_versus_all_and_threads():
    sets = _sets()
    one = sgp4ecef.catalogue_conjunctions(sets, MARCH_15, MARCH_15 + 86400, 50_000_000.0,
                                          primaries=[2], threads=1)
    many = sgp4ecef.catalogue_conjunctions(sets, MARCH_15, MARCH_15 + 86400, 50_000_000.0,
                                           primaries=[2], threads=5)
    assert len(one) > 0 and np.all(one["first"] == 2)
    assert one.tobytes() == many.tobytes()


def test_refusals():
    with pytest.raises(ValueError):
        sgp4ecef.catalogue_conjunctions(_sets(), MARCH_15, MARCH_15 - 1)
    with pytest.raises(ValueError):
        sgp4ecef.catalogue_conjunctions(_sets(), MARCH_15, MARCH_15 + 60, 0.0)
    with pytest.raises(IndexError):
        sgp4ecef.catalogue_conjunctions(_sets(), MARCH_15, MARCH_15 + 60, primaries=[3])


def test_encounter_picture(tmp_path):
    path = tmp_path / "pair.csv"
    path.write_text(CSV)
    picture = tmp_path / "encounter.png"
    completed = subprocess.run(
        [sys.executable, "-m", "sgp4ecef.plot", "encounter", str(path), "--sets", "90001,90002",
         "--start", str(MARCH_15 - 600), "--hours", "2", "--output", str(picture)],
        capture_output=True, text=True)
    assert completed.returncode == 0, completed.stderr
    assert picture.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    # The distance drawn has its minimum at TCA: the states at TCA are those
    # of the event.
    sets = _sets()
    event = sgp4ecef.catalogue_conjunctions(sets, MARCH_15 - 600, MARCH_15 + 6600)[0]
    tca = event["tca_seconds"] + event["tca_fraction"]
    a, _ = sets[0].states(np.array([tca - 0.5, tca, tca + 0.5]), frame="teme")
    b, _ = sets[1].states(np.array([tca - 0.5, tca, tca + 0.5]), frame="teme")
    distance = np.linalg.norm(b[:, :3] - a[:, :3], axis=1)
    assert distance[1] < distance[0] and distance[1] < distance[2]
    assert abs(distance[1] - event["miss_distance_m"]) < 0.01
