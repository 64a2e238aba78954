"""Instants written as text: the forms and refusals of sgp4ecef-batch's --at,
read by the library's one reader, checked against the batch program's own
rows and messages."""

from __future__ import annotations

import datetime as dt
import subprocess

import numpy as np
import pytest

import sgp4ecef
from sgp4ecef._times import unix_instants, unix_seconds
from conftest import LOW_ORBIT

# Every form the command line takes, one instant each (some the same one).
FORMS = [
    "2024-03-15T12:00:00Z",
    "2024-03-15T12:00:00",
    "2024-03-15T12:00Z",
    "2024-03-15T12:00",
    "2024-03-15 12:00",
    "2024-03-15",
    "2024-03-15T12:00:00.25Z",
    "2024-03-15T12:07:30.123456789Z",
    "@1710504000",
    "@1710504000.5",
]

# Texts that are no instant: the command line's reason is the message.
REFUSED = [
    "",
    "2024-13-01T00:00Z",
    "2024-02-30",
    "2016-12-31T23:59:60Z",
    "2024-03-15T12:00+01:00",
    "2024-03-15T12:00:00.1234567891Z",
    "3001-01-02T00:00:00Z",
    "tomorrow",
]


def _batch_rows(batch_program: str, catalogue: str, texts: list[str]) -> dict[str, list[str]]:
    """The batch program's row for each text, by its time_utc column."""
    arguments = [batch_program]
    for text in texts:
        arguments += ["--at", text]
    result = subprocess.run(arguments + [catalogue], capture_output=True, text=True, check=True)
    lines = result.stdout.splitlines()
    header = lines[0].split(",")
    return {row.split(",")[header.index("time_utc")]: row.split(",") for row in lines[1:]}


def test_text_instants_give_the_batch_programs_numbers(batch_program, tmp_path):
    catalogue = tmp_path / "low.tle"
    catalogue.write_text("LOW\n" + "\n".join(LOW_ORBIT) + "\n")
    rows = _batch_rows(batch_program, str(catalogue), FORMS)
    low = sgp4ecef.ElementSet.from_lines(*LOW_ORBIT)
    states, status = low.states(FORMS)
    assert status.tolist() == [0] * len(FORMS)
    for text, state in zip(FORMS, states):
        seconds, fractions = unix_instants(text)
        nanoseconds = 0 if fractions is None else round(float(fractions) * 1e9)
        shown = dt.datetime.fromtimestamp(int(seconds), dt.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S")
        if nanoseconds:
            shown += ("." + f"{nanoseconds:09d}").rstrip("0")
        row = rows[shown + "Z"]
        assert ["%f" % value for value in state] == row[5:11], text


def test_text_refusals_say_what_the_command_line_says(batch_program, tmp_path):
    catalogue = tmp_path / "low.tle"
    catalogue.write_text("\n".join(LOW_ORBIT) + "\n")
    for text in REFUSED:
        result = subprocess.run([batch_program, "--at", text, str(catalogue)],
                                capture_output=True, text=True, check=False)
        assert result.returncode == 2
        said = result.stderr.splitlines()[0]
        with pytest.raises(ValueError) as raised:
            unix_instants(text)
        assert said == "sgp4ecef-batch: --at " + str(raised.value), text
        with pytest.raises(ValueError):
            unix_seconds([text])


def test_text_in_arrays_lists_bytes_and_beside_other_forms():
    expected = np.array([[1710504000, 1710504060]])
    assert unix_seconds(np.array([["2024-03-15T12:00", "2024-03-15T12:01"]])).tolist() == expected.tolist()
    assert unix_seconds([b"@1710504000", b"2024-03-15T12:01:00Z"]).tolist() == expected[0].tolist()
    mixed = np.array(["2024-03-15T12:00:00.5Z", dt.datetime(2024, 3, 15, 12, 1), 1710504120],
                     dtype=object)
    seconds, fractions = unix_instants(mixed)
    assert seconds.tolist() == [1710504000, 1710504060, 1710504120]
    assert fractions.tolist() == [0.5, 0.0, 0.0]
    assert unix_seconds("2024-03-15").shape == ()


def test_whole_second_readers_refuse_a_text_with_a_fraction():
    with pytest.raises(ValueError, match="fraction of a second"):
        unix_seconds("2024-03-15T12:00:00.25Z")
    assert unix_seconds("2024-03-15T12:00:00.000Z") == 1710504000
