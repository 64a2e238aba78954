"""States of one element set: agreement with the console program's text,
failed instants, and the forms instants may take."""

from __future__ import annotations

import datetime as dt
import subprocess

import numpy as np
import pytest

import sgp4ecef
from conftest import ALL_SETS, DECAYING, GEOSTATIONARY, LOW_ORBIT, MARCH_15, with_checksum

# (set, start, step, count): series the console program prints as text.
AGREEMENT_CASES = [
    ("low orbit", MARCH_15, 60, 97),                  # one revolution and a bit, minute steps
    ("low orbit", MARCH_15 - 30 * 86400, 3607, 40),   # a month before the epoch
    ("geostationary", MARCH_15, 1800, 49),            # a day of the synchronous resonance
    ("geostationary", MARCH_15 + 400 * 86400, 86400, 5),  # far from the epoch
    ("12-hour eccentric", MARCH_15, 600, 73),         # half-day resonance, perigee passes
    ("12-hour circular", MARCH_15 + 7 * 86400, 900, 40),
    ("decaying", MARCH_15, 600, 60),                  # across the decay: the tail fails
    ("1965 epoch", 100, 86400, 8),                    # epoch before 1970
]


def console_entries(program: str, lines: tuple[str, str], start: int, step: int,
                    count: int) -> dict[int, list[str]]:
    """The console program's entries, instant -> the six "%f" fields."""
    text = subprocess.run([program, "-a", lines[0], "-b", lines[1], "-t", str(start),
                           "-p", str(step), "-c", str(count)],
                          check=True, capture_output=True, text=True).stdout
    entries = {}
    for entry in filter(None, text.split(";")):
        fields = entry.split(",")
        entries[int(fields[2])] = fields[3:9]
    return entries


@pytest.mark.parametrize("name, start, step, count", AGREEMENT_CASES,
                         ids=[f"{c[0]}@{c[1]}" for c in AGREEMENT_CASES])
def test_states_print_as_the_console_program_prints_them(console_program, name, start, step,
                                                          count):
    lines = ALL_SETS[name]
    times = start + step * np.arange(count, dtype=np.int64)
    states, status = sgp4ecef.ElementSet.from_lines(*lines).states(times)
    expected = console_entries(console_program, lines, start, step, count)
    assert expected, "the console program printed nothing"
    # The console prints exactly the instants that succeed.
    assert sorted(expected) == times[status == 0].tolist()
    for instant, row in zip(times[status == 0], states[status == 0]):
        assert ["%f" % value for value in row] == expected[int(instant)]


def test_single_instant_and_array_shapes(console_program):
    lines = LOW_ORBIT
    one = sgp4ecef.ElementSet.from_lines(*lines)
    state, status = one.states(MARCH_15 + 3600)
    assert state.shape == (6,) and status.shape == () and status == sgp4ecef.SUCCESS
    text = subprocess.run([console_program, "-a", lines[0], "-b", lines[1], "-t",
                           str(MARCH_15 + 3600)], check=True, capture_output=True,
                          text=True).stdout
    assert ",".join("%f" % v for v in state) == ",".join(text.split(",")[3:9])
    grid = MARCH_15 + 60 * np.arange(12).reshape(3, 4)
    states, codes = one.states(grid)
    assert states.shape == (3, 4, 6) and codes.shape == (3, 4)
    flat, _ = one.states(grid.ravel())
    assert states.reshape(-1, 6).tobytes() == flat.tobytes()
    # A strided view and an empty list are instants too.
    strided, _ = one.states(grid.T)
    assert strided.tobytes() == np.ascontiguousarray(states.transpose(1, 0, 2)).tobytes()
    empty, codes = one.states([])
    assert empty.shape == (0, 6) and codes.shape == (0,)


def unix(year, month, day, hour=0, minute=0, second=0) -> int:
    moment = dt.datetime(year, month, day, hour, minute, second, tzinfo=dt.timezone.utc)
    return int(moment.timestamp())


# (what, lines, instant, expected status)
FAILURE_CASES = [
    ("decayed orbit a day after its epoch", DECAYING, MARCH_15 + 86400, None),
    ("last second of the calendar", LOW_ORBIT, unix(3001, 1, 1, 20, 59, 59), "not calendar"),
    ("first second after the calendar", LOW_ORBIT, unix(3001, 1, 1, 21, 0, 0),
     sgp4ecef.INSTANT_OUTSIDE_CALENDAR),
    ("before 1969-12-31 12:00", LOW_ORBIT, -43201, sgp4ecef.INSTANT_OUTSIDE_CALENDAR),
    ("mean motion zero", (LOW_ORBIT[0], with_checksum(LOW_ORBIT[1][:52] + " 0.00000000123459")),
     MARCH_15, 2),
    ("eccentricity 0.9999999 with a low perigee", (
        LOW_ORBIT[0], with_checksum(LOW_ORBIT[1][:26] + "9999999" + LOW_ORBIT[1][33:])),
     MARCH_15 + 600, None),
]


@pytest.mark.parametrize("what, lines, instant, expected", FAILURE_CASES,
                         ids=[c[0] for c in FAILURE_CASES])
def test_failed_instants_are_nan_rows_with_a_reason(what, lines, instant, expected):
    good = MARCH_15 + 60
    states, status = sgp4ecef.ElementSet.from_lines(*lines).states([instant, good])
    if expected == "not calendar":
        assert status[0] != sgp4ecef.INSTANT_OUTSIDE_CALENDAR
        return
    assert status[0] != sgp4ecef.SUCCESS
    if expected is not None:
        assert status[0] == expected
    assert np.isnan(states[0]).all()
    assert sgp4ecef.status_text(status[0]) not in ("success", "unknown status")
    # One failed instant does not spoil its neighbours in the same call.
    if lines in (LOW_ORBIT, DECAYING):
        assert status[1] == sgp4ecef.SUCCESS and np.isfinite(states[1]).all()


def test_status_texts():
    assert sgp4ecef.status_text(0) == "success"
    assert sgp4ecef.status_text(sgp4ecef.DECAYED) != sgp4ecef.status_text(0)
    assert sgp4ecef.status_text(9999) == "unknown status"


def test_a_short_line_is_refused_with_the_command_line_wording():
    with pytest.raises(ValueError, match=r"line 2 of 99001 has 68 characters, expected 69"):
        sgp4ecef.ElementSet.from_lines(LOW_ORBIT[0], LOW_ORBIT[1][:68])


def test_line_ends_and_three_line_text_are_accepted():
    plain = sgp4ecef.ElementSet.from_lines(*LOW_ORBIT)
    text = sgp4ecef.ElementSet.from_text(f"LOW ORBIT  \r\n{LOW_ORBIT[0]}  \r\n{LOW_ORBIT[1]}\r\n")
    assert text.name == "LOW ORBIT"
    assert (text.line1, text.line2) == (plain.line1, plain.line2)


# The same instant, 2024-03-15 13:00:00 UTC, in every form the package takes.
INSTANT = MARCH_15 + 3600
INSTANT_FORMS = [
    ("int", INSTANT),
    ("numpy int32", np.int32(INSTANT)),
    ("whole float", float(INSTANT)),
    ("datetime64[s]", np.datetime64(INSTANT, "s")),
    ("datetime64[m]", np.datetime64("2024-03-15T13:00", "m")),
    ("datetime64[ns]", np.datetime64("2024-03-15T13:00:00.000000000", "ns")),
    ("naive datetime = UTC", dt.datetime(2024, 3, 15, 13, 0, 0)),
    ("aware datetime +02:00",
     dt.datetime(2024, 3, 15, 15, 0, 0, tzinfo=dt.timezone(dt.timedelta(hours=2)))),
]


@pytest.mark.parametrize("what, instant", INSTANT_FORMS, ids=[f[0] for f in INSTANT_FORMS])
def test_every_form_of_an_instant_gives_the_same_state(what, instant):
    one = sgp4ecef.ElementSet.from_lines(*GEOSTATIONARY)
    expected, _ = one.states([INSTANT])
    states, _ = one.states([instant])
    assert states.tobytes() == expected.tobytes()
    assert sgp4ecef.unix_seconds(instant) == INSTANT


@pytest.mark.parametrize("instant", [
    float("nan"),
    float("inf"),
], ids=["NaN", "infinity"])
def test_values_that_are_no_instant_are_refused(instant):
    with pytest.raises(ValueError):
        sgp4ecef.ElementSet.from_lines(*GEOSTATIONARY).states([instant])


@pytest.mark.parametrize("unit", ["s", "ms", "ns"])
def test_a_nat_fails_its_own_slot_only(unit):
    # A missing instant of a datetime64 column: that slot is NaN with a
    # status, the others are the states of the instants without it, in the
    # default frame and in another, for one set and for a catalogue; a
    # fraction of a second beside it keeps its bits.
    one = sgp4ecef.ElementSet.from_lines(*GEOSTATIONARY)
    given = np.array(["2024-03-15T13:00", "NaT", "2024-03-15T13:00:00.250", "NaT"],
                     dtype=f"datetime64[{unit}]")
    kept = given[[0, 2]]
    for frame in ("pef", "teme"):
        expected, expected_status = one.states(kept, frame=frame)
        states, status = one.states(given, frame=frame)
        assert status.tolist() == [0, sgp4ecef.INSTANT_OUTSIDE_CALENDAR, 0,
                                   sgp4ecef.INSTANT_OUTSIDE_CALENDAR]
        assert np.isnan(states[[1, 3]]).all()
        assert states[[0, 2]].tobytes() == expected.tobytes()
        rows, codes = sgp4ecef.catalogue_states([one, one], given, frame=frame)
        assert rows[1].tobytes() == states.tobytes() and (codes[0] == status).all()
    # Only the evaluations take a NaT; a conversion still refuses it.
    with pytest.raises(ValueError, match="NaT"):
        sgp4ecef.unix_instants(given)
    seconds, _ = sgp4ecef.unix_instants(given, keep_nat=True)
    assert seconds[1] == np.iinfo(np.int64).min
