"""Instants with a fraction of a second, in every form the package takes, and
the mean elements the library evaluates."""

from __future__ import annotations

import datetime as dt

import numpy as np
import pytest

import sgp4ecef
from conftest import GEOSTATIONARY, LOW_ORBIT

EPOCH = 1710504000  # 2024-03-15T12:00:00Z, the low orbit's epoch

# One instant, a quarter second after a whole second, written five ways.
QUARTER_PAST = [
    EPOCH + 0.25,
    np.datetime64("2024-03-15T12:00:00.250", "ms"),
    np.datetime64("2024-03-15T12:00:00.250000", "us"),
    np.datetime64("2024-03-15T12:00:00.250000000", "ns"),
    dt.datetime(2024, 3, 15, 12, 0, 0, 250000),
]


def test_every_form_of_an_instant_gives_the_same_bits():
    low = sgp4ecef.ElementSet.from_lines(*LOW_ORBIT)
    first, status = low.states([QUARTER_PAST[0]])
    assert status.tolist() == [0]
    for form in QUARTER_PAST[1:]:
        states, _ = low.states([form])
        assert states.tobytes() == first.tobytes(), form


def test_whole_seconds_as_floats_are_the_integer_instants_bit_for_bit():
    low = sgp4ecef.ElementSet.from_lines(*LOW_ORBIT)
    seconds = EPOCH + np.arange(-3600, 3600, 61)
    as_integers, _ = low.states(seconds)
    as_floats, _ = low.states(seconds.astype(np.float64))
    assert as_floats.tobytes() == as_integers.tobytes()


@pytest.mark.parametrize("fraction", [0.5, 1e-6, 0.999999, 0.75])
def test_a_fraction_lies_between_its_whole_seconds_as_the_orbit_says(fraction):
    # The cubic through four whole seconds misses the orbit by micrometres;
    # the theory's clock (one double Julian date) resolves about 20 us.
    low = sgp4ecef.ElementSet.from_lines(*LOW_ORBIT)
    whole, _ = low.states(EPOCH + np.arange(-1, 3))
    state, status = low.states(EPOCH + fraction)
    assert status == 0
    f = fraction
    weights = np.array([-f * (f - 1) * (f - 2) / 6, (f + 1) * (f - 1) * (f - 2) / 2,
                        -(f + 1) * f * (f - 2) / 2, (f + 1) * f * (f - 1) / 6])
    expected = weights @ whole[:, :3]
    speed = np.linalg.norm(whole[1, 3:])
    assert np.abs(state[:3] - expected).max() < speed * 86400 / 2**32 + 0.001


def test_catalogue_states_take_fractions_like_each_set():
    sets = [sgp4ecef.ElementSet.from_lines(*LOW_ORBIT),
            sgp4ecef.ElementSet.from_lines(*GEOSTATIONARY)]
    times = EPOCH + np.array([0.0, 0.5, 59.999999, 86399.75])
    states, status = sgp4ecef.catalogue_states(sets, times, threads=2)
    for index, one in enumerate(sets):
        alone, alone_status = one.states(times)
        assert states[index].tobytes() == alone.tobytes()
        assert (status[index] == alone_status).all()


def test_the_mean_elements_carry_the_catalogue_number_as_an_integer():
    elements = sgp4ecef.ElementSet.from_lines(*LOW_ORBIT).mean_elements
    assert elements.catalog_number == 99001
    assert elements.epoch_year == 2024
    assert elements.epoch_day_of_year == 75.5
    assert elements.mean_motion_rev_per_day == 15.5
    assert elements.international_designator == b"24001A"
    assert sgp4ecef.status_text(13) == "fraction of a second outside 0 .. 1"
