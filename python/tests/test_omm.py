"""Orbit mean-elements messages: every format of the bundled samples gives
the two-line sets' states bit for bit, through the library's reader; one
message from a mapping; catalogue numbers as ints, Alpha-5 decoded; bad
messages reported as file: record: reason."""

from __future__ import annotations

import json
import pickle
import warnings

import numpy as np
import pytest

import sgp4ecef
from conftest import EPOCH_1965, REPOSITORY

EXAMPLES = REPOSITORY / "examples"
TIMES = np.arange(1710460800, 1710460800 + 86400 * 3, 3607, dtype=np.int64)


def two_line_states():
    catalogue = sgp4ecef.read_catalogue(EXAMPLES / "catalogue.tle")
    return catalogue, [s.states(TIMES) for s in catalogue]


@pytest.mark.parametrize("suffix", ["csv", "json", "xml", "kvn"])
def test_each_format_gives_the_two_line_states_bit_for_bit(suffix):
    reference, expected = two_line_states()
    catalogue = sgp4ecef.read_catalogue(EXAMPLES / f"catalogue.{suffix}")
    assert catalogue.problems == []
    assert [s.name for s in catalogue] == [s.name for s in reference]
    assert [s.catalog_number for s in catalogue] == [s.catalog_number for s in reference]
    for made, (states, status) in zip(catalogue, expected):
        got, got_status = made.states(TIMES)
        assert got.tobytes() == states.tobytes()
        assert (got_status == status).all()


def test_the_format_can_be_forced_and_is_checked():
    text = (EXAMPLES / "catalogue.csv").read_bytes()
    import io
    assert len(sgp4ecef.read_catalogue(io.BytesIO(text), format="csv")) == 2
    with pytest.warns(sgp4ecef.ElementSetWarning):
        assert len(sgp4ecef.read_catalogue(io.BytesIO(text), format="json")) == 0
    with pytest.raises(ValueError, match="format 'yaml'"):
        sgp4ecef.read_catalogue(io.BytesIO(text), format="yaml")


def test_from_omm_takes_a_row_of_json_load():
    rows = json.loads((EXAMPLES / "catalogue.json").read_text())
    reference, expected = two_line_states()
    for row, (states, _) in zip(rows, expected):
        made = sgp4ecef.ElementSet.from_omm(row)
        assert made.states(TIMES)[0].tobytes() == states.tobytes()
        assert made.object_id == row["OBJECT_ID"]
        assert isinstance(made.catalog_number, int) and made.catalog_number == row["NORAD_CAT_ID"]
    bad = dict(rows[0], EPOCH="2026-13-01T00:00:00")
    with pytest.raises(ValueError, match=r'EPOCH "2026-13-01T00:00:00" is not a date'):
        sgp4ecef.ElementSet.from_omm(bad)
    with pytest.raises(ValueError, match="REF_FRAME"):
        sgp4ecef.ElementSet.from_omm(dict(rows[0], REF_FRAME="GCRF"))


def test_catalogue_numbers_are_ints_with_alpha5_decoded():
    line1 = "1 A5544U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992"
    line2 = "2 A5544  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459"
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        made = sgp4ecef.ElementSet.from_lines(line1, line2)
    assert made.catalog_number == 105544
    assert made.catalogue_number == "105544"
    low = sgp4ecef.read_catalogue(EXAMPLES / "catalogue.tle")[1]
    assert low.catalog_number == 99001 and low.catalogue_number == "99001"


def test_a_bad_message_is_reported_and_the_others_read(tmp_path):
    rows = json.loads((EXAMPLES / "catalogue.json").read_text())
    rows[0]["MEAN_MOTION"] = "NaN"
    path = tmp_path / "gp.json"
    path.write_text(json.dumps(rows))
    with pytest.warns(sgp4ecef.ElementSetWarning, match="record 1"):
        catalogue = sgp4ecef.read_catalogue(path)
    assert [s.name for s in catalogue] == ["LOW ORBIT SAMPLE"]
    (problem,) = catalogue.problems
    assert str(problem) == (f'{path}: record 1 (OBJECT_NAME "GEOSTATIONARY SAMPLE"): '
                            'MEAN_MOTION "NaN" is not a finite number')
    with pytest.raises(sgp4ecef.CatalogueError, match="record 1"):
        sgp4ecef.read_catalogue(path, strict=True)


def test_message_sets_pickle_and_travel_in_catalogue_states():
    catalogue = sgp4ecef.read_catalogue(EXAMPLES / "catalogue.xml")
    copy = pickle.loads(pickle.dumps(catalogue[1]))
    assert copy == catalogue[1]
    assert copy.states(TIMES)[0].tobytes() == catalogue[1].states(TIMES)[0].tobytes()
    together, _ = sgp4ecef.catalogue_states(catalogue, TIMES, threads=2)
    assert together[1].tobytes() == catalogue[1].states(TIMES)[0].tobytes()


def test_dask_reads_message_catalogues_the_same_way():
    pytest.importorskip("dask")
    import sgp4ecef.dask
    bag = sgp4ecef.dask.catalogue_bag(EXAMPLES / "catalogue.kvn", npartitions=2)
    states, status = sgp4ecef.dask.states(bag, TIMES)
    _, expected = two_line_states()
    assert states.tobytes() == np.stack([s for s, _ in expected]).tobytes()


def test_a_file_that_is_no_catalogue_is_one_problem(tmp_path):
    path = tmp_path / "services"
    path.write_text("".join(f"svc{i}\t{i}/tcp\n" for i in range(1, 356)))
    with pytest.warns(sgp4ecef.ElementSetWarning) as caught:
        catalogue = sgp4ecef.read_catalogue(path)
    assert len(catalogue) == 0 and len(caught) == 1
    (problem,) = catalogue.problems
    assert str(problem) == (f"{path}: no element sets: none of the 355 lines is an element "
                            "line, and the text is no OMM CSV, JSON, XML or KVN (the formats read)")


@pytest.mark.parametrize("epoch_text, expected", [
    ("2024-03-15T12:00:00.000000", "2024-03-15T12:00:00.000000"),
    ("2024-03-15T12:34:56.789012", "2024-03-15T12:34:56.789012"),
    ("2023-12-31T23:59:59.999999", "2023-12-31T23:59:59.999999"),
    ("2024-12-31T00:00:00", "2024-12-31T00:00:00.000000"),
], ids=["noon", "microseconds", "last microsecond of a year", "leap year's last day"])
def test_a_message_has_its_epoch_and_shows_number_name_and_epoch(epoch_text, expected):
    row = json.loads((EXAMPLES / "catalogue.json").read_text())[1]
    row["EPOCH"] = epoch_text
    made = sgp4ecef.ElementSet.from_omm(row)
    assert made.epoch == np.datetime64(expected)
    assert made.epoch.dtype == np.dtype("datetime64[us]")
    assert repr(made) == (f"ElementSet(catalog_number=99001, name='LOW ORBIT SAMPLE', "
                          f"epoch='{expected}')")


def test_every_form_of_a_set_has_the_epoch_of_its_lines():
    # Day 075.5 of 2024 and day 075.0: the sets of every format agree with
    # the two-line file, and its repr still shows the lines.
    for suffix in ("tle", "csv", "json", "xml", "kvn"):
        catalogue = sgp4ecef.read_catalogue(EXAMPLES / f"catalogue.{suffix}")
        assert [s.epoch for s in catalogue] == [np.datetime64("2024-03-15T00:00"),
                                                np.datetime64("2024-03-15T12:00")]
    lines = sgp4ecef.read_catalogue(EXAMPLES / "catalogue.tle")[1]
    assert repr(lines).startswith("ElementSet(line1='1 99001U 24001A   24075.50000000")
    assert lines.line1 in repr(lines) and "LOW ORBIT SAMPLE" in repr(lines)
    # A two-digit year before 57 is of the 20th century's second half: 65 is 1965.
    assert sgp4ecef.ElementSet.from_lines(*EPOCH_1965).epoch == np.datetime64("1965-04-10T12:00")
