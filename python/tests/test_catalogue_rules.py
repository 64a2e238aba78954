"""The catalogue layer's rules from the case table the C++ tests and the batch
program's tests run too (tests/data/catalogue_cases.tsv): one identity of a
set whatever its source, one selection rule, one form of the object id; and
the constants the package shares with the C header, read from the header."""

from __future__ import annotations

import re
import warnings

import pytest

import sgp4ecef
from sgp4ecef import _passes

from conftest import REPOSITORY

TABLE = REPOSITORY / "tests" / "data" / "catalogue_cases.tsv"
HEADER = REPOSITORY / "include" / "sgp4ecef.h"


def _table() -> dict[str, list[list[str]]]:
    rows: dict[str, list[list[str]]] = {"set": [], "identity": [], "selection": [],
                                        "designator": []}
    for row in TABLE.read_text(encoding="utf-8").split("\n"):
        if row and not row.startswith("#"):
            field = row.split("\t")
            rows[field[0]].append(field[1:])
    return rows


ROWS = _table()
SETS = {key: line for key, line in ROWS["set"]}


def _unescaped(text: str) -> str:
    text = re.sub(r"\{(\w+)\}", lambda m: SETS[m.group(1)], text)
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


def _split(text: str) -> list[str]:
    return text.split(" | ") if text else []


@pytest.mark.parametrize("what, text, entries, refused", ROWS["identity"],
                         ids=[row[0] for row in ROWS["identity"]])
def test_identity_whatever_the_source(what, text, entries, refused):
    # Bytes in: the catalogue's own bytes are a source like a file.
    catalogue = sgp4ecef.read_catalogue(_unescaped(text).encode("utf-8"), warn=False,
                                        check=False)
    got = [f"{s.catalog_number} {s.catalogue_number} {s.object_id or '-'}" for s in catalogue]
    assert got == _split(entries)
    assert [f"{p.line} {p.code}" for p in catalogue.problems if p.skipped] == _split(refused)


@pytest.mark.parametrize("what, items, number, name, selected", ROWS["selection"],
                         ids=[row[0] for row in ROWS["selection"]])
def test_selection_rule(what, items, number, name, selected):
    chosen = [_unescaped(item) for item in _split(items)]
    assert sgp4ecef.selects(chosen, int(number), name) is (selected == "yes")


@pytest.mark.parametrize("text, object_id", ROWS["designator"])
def test_object_id_in_one_form(text, object_id):
    message = {"NORAD_CAT_ID": 5, "EPOCH": "2024-03-15T12:00:00", "MEAN_MOTION": 15.5,
               "ECCENTRICITY": 0.0005, "INCLINATION": 51.64, "RA_OF_ASC_NODE": 120,
               "ARG_OF_PERICENTER": 90, "MEAN_ANOMALY": 270, "BSTAR": 0.00018,
               "OBJECT_ID": text}
    assert sgp4ecef.ElementSet.from_omm(message).object_id == object_id


def test_a_message_without_a_name_is_labelled_by_its_printed_number():
    message = {"NORAD_CAT_ID": 5, "EPOCH": "2024-03-15T12:00:00", "MEAN_MOTION": 15.5,
               "ECCENTRICITY": 0.0005, "INCLINATION": 51.64, "RA_OF_ASC_NODE": 120,
               "ARG_OF_PERICENTER": 90, "MEAN_ANOMALY": 270, "BSTAR": 0.00018}
    assert sgp4ecef.ElementSet.from_omm(message).label == "00005"


def test_a_set_from_its_lines_has_the_catalogues_identity():
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        made = sgp4ecef.ElementSet.from_lines(SETS["B666a"], SETS["B666b"])
        read = sgp4ecef.read_catalogue(f"{SETS['B666a']}\n{SETS['B666b']}\n", warn=False)[0]
    assert (made.catalogue_number, made.object_id) == ("00666", "1957-001A")
    assert (read.catalogue_number, read.object_id) == ("00666", "1957-001A")


def test_places_of_the_sets_are_the_libraries():
    text = f"\nISS\n{SETS['ISSa']}\n\n{SETS['ISSb']}\n{SETS['N666a']}\n{SETS['N666b']}\n"
    catalogue = sgp4ecef.read_catalogue(text, warn=False)
    assert [(p.line, p.record, p.line1, p.line2) for p in catalogue.places] == \
        [(2, 0, 3, 5), (6, 0, 6, 7)]
    rows = "NORAD_CAT_ID,OBJECT_NAME,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION," \
           "RA_OF_ASC_NODE,ARG_OF_PERICENTER,MEAN_ANOMALY,BSTAR\n" + \
           "".join(f"{n},X,2024-03-15T12:00:00,15.5,0.0005,51.64,120,90,270,0.00018\n"
                   for n in (1, 2))
    assert [(p.line, p.record) for p in sgp4ecef.read_catalogue(rows).places] == [(2, 1), (3, 2)]


def test_sources_bytes_text_and_file_objects_read_alike(tmp_path):
    import io
    text = f"ISS\n{SETS['ISSa']}\n{SETS['ISSb']}\n"
    path = tmp_path / "one.tle"
    path.write_text(text)
    for source in (text, text.encode(), io.StringIO(text), io.BytesIO(text.encode()), path,
                   str(path)):
        catalogue = sgp4ecef.read_catalogue(source, warn=False)
        assert [(s.name, s.catalogue_number) for s in catalogue] == [("ISS", "25544")], source


def _header_enum(first: str) -> dict[str, int]:
    """The enum of the header that holds the constant `first`: names without
    the SGP4ECEF_ prefix, and values."""
    text = HEADER.read_text(encoding="utf-8")
    body = next(block for block in re.findall(r"enum \{(.*?)\};", text, re.S) if first in block)
    body = re.sub(r"/\*.*?\*/", "", body, flags=re.S)
    return {name: int(value) for name, value in re.findall(r"SGP4ECEF_(\w+) = (\d+)", body)}


def test_status_constants_are_the_headers_both_ways():
    header = _header_enum("SGP4ECEF_SUCCESS")
    assert "NO_EARTH_ORIENTATION_DATA" in header
    package = {name: getattr(sgp4ecef, name) for name in header if hasattr(sgp4ecef, name)}
    assert package == header
    for name, code in header.items():
        assert sgp4ecef.status_text(code) != "unknown status", name


def test_longest_pass_window_is_the_headers():
    days = re.search(r"#define SGP4ECEF_LONGEST_PASS_WINDOW_DAYS (\d+)",
                     HEADER.read_text(encoding="utf-8"))
    assert days and int(days.group(1)) == _passes._LONGEST_WINDOW_DAYS


@pytest.mark.parametrize("command, select", [
    ([], "A0000"),                                   # ground tracks by the Alpha-5 number
    ([], "ALPH*"),
    (["sky", "--station", "0,0,0", "--hours", "2"], "A0000"),  # the sky chart alike
    (["sky", "--station", "0,0,0", "--hours", "2"], "ALPH*"),
])
def test_both_plots_select_as_the_batch_program(tmp_path, command, select):
    from sgp4ecef import plot
    catalogue = tmp_path / "alpha5.tle"
    catalogue.write_text(f"ALPHA 5\n{SETS['A5a']}\n{SETS['A5b']}\n{SETS['ISSa']}\n{SETS['ISSb']}\n")
    picture = tmp_path / "out.png"
    output = ["--output", str(picture)] if command else ["--ground-track", str(picture)]
    arguments = command[:1] + [str(catalogue), "--start", "2024-03-15T12:00:00"] + command[1:]
    assert plot.main(arguments + ["--set", select] + output) == 0
    assert picture.stat().st_size > 0
    assert plot.main(arguments + ["--select", "NOTHING*"] + output) == 1
