"""A library without some functions (an older build, or a DLL that leaves
them out) still loads: what it has works, and what it lacks raises an error
naming the function, whatever the platform."""

from __future__ import annotations

import ctypes

import numpy as np
import pytest

import sgp4ecef
from sgp4ecef import _library
from conftest import LOW_ORBIT

# The functions a reduced build may leave out: frames, passes, the Sun and
# geodesy.
OPTIONAL = {"sgp4ecef_earth_orientation_read", "sgp4ecef_earth_orientation_free",
            "sgp4ecef_earth_orientation_span", "sgp4ecef_elements_states_in_frame",
            "sgp4ecef_passes", "sgp4ecef_elements_sunlight_at", "sgp4ecef_geodetic",
            "sgp4ecef_look_angles"}


class _Reduced(ctypes.CDLL):
    """The library as a build without the optional functions shows it."""

    def __getattr__(self, name):
        if name in OPTIONAL:
            raise AttributeError(f"function '{name}' not found")
        return super().__getattr__(name)


@pytest.fixture
def reduced(monkeypatch):
    monkeypatch.setattr(_library, "_loaded", None)
    monkeypatch.setattr(_library.ctypes, "CDLL", _Reduced)
    yield
    # monkeypatch puts the full library back.


def test_a_library_without_the_optional_functions_loads_and_names_what_it_lacks(reduced):
    one = sgp4ecef.ElementSet.from_lines(*LOW_ORBIT)
    states, status = one.states([1710504000, 1710504060])
    assert (status == 0).all() and np.isfinite(states).all()
    assert sgp4ecef.read_catalogue(_library._CHECKOUT_ROOT / "examples" / "catalogue.json")
    for call, missing in (
            (lambda: sgp4ecef.geodetic(states), "sgp4ecef_geodetic"),
            (lambda: sgp4ecef.look_angles(states, 48.0, 16.0), "sgp4ecef_look_angles"),
            (lambda: one.passes((48.0, 16.0), 1710504000, 1710590400), "sgp4ecef_passes"),
            (lambda: sgp4ecef.EarthOrientation.from_text("x"), "sgp4ecef_earth_orientation_read"),
            (lambda: one.states([1710504000], frame="teme"),
             "sgp4ecef_elements_states_in_frame")):
        with pytest.raises(sgp4ecef.MissingFunctionError, match=missing):
            call()


def test_the_full_library_has_every_function_the_package_calls():
    # Nothing is missing from this platform's build: every declared function
    # and every optional one resolves.
    for name in set(_library._declarations()) | OPTIONAL:
        assert _library.function(name) is not None
