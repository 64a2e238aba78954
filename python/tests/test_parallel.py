"""Many sets on many threads: the same bits as one set at a time."""

from __future__ import annotations

import numpy as np
import pytest

import sgp4ecef
from conftest import ALL_SETS, MARCH_15


@pytest.fixture(scope="module")
def sets():
    # Every kind of orbit, repeated so that threads share work unevenly.
    return [sgp4ecef.ElementSet.from_lines(*lines, name=name)
            for _ in range(5) for name, lines in ALL_SETS.items()]


TIMES = MARCH_15 + 97 * np.arange(-200, 900, dtype=np.int64)


@pytest.mark.parametrize("threads", [1, 2, 8, 64])
def test_threads_give_identical_arrays(sets, threads):
    states, status = sgp4ecef.catalogue_states(sets, TIMES, threads=threads)
    assert states.shape == (len(sets), TIMES.size, 6) and status.shape == (len(sets), TIMES.size)
    for index, s in enumerate(sets):
        one, codes = s.states(TIMES)
        assert states[index].tobytes() == one.tobytes()
        assert (status[index] == codes).all()
    # The decaying set fails in its tail, and those rows are NaN.
    assert (status != 0).any()
    assert np.isnan(states[status != 0]).all() and np.isfinite(states[status == 0]).all()


def test_out_arrays_receive_the_result_and_wrong_ones_are_refused(sets):
    want_states, want_status = sgp4ecef.catalogue_states(sets, TIMES, threads=2)
    states = np.full((len(sets), TIMES.size, 6), 7.0)
    status = np.full((len(sets), TIMES.size), 99, dtype=np.int32)
    got = sgp4ecef.catalogue_states(sets, TIMES, threads=2, out=(states, status))
    assert got[0] is states and got[1] is status
    assert states.tobytes() == want_states.tobytes() and (status == want_status).all()
    read_only = np.zeros_like(states)
    read_only.flags.writeable = False
    strided = np.empty((len(sets), TIMES.size, 12))[..., ::2]
    for bad in [(states.astype(np.float32), status), (states, status.astype(np.int64)),
                (states[:-1], status[:-1]), (strided, status), (read_only, status),
                (states.tolist(), status)]:
        with pytest.raises(ValueError):
            sgp4ecef.catalogue_states(sets, TIMES, out=bad)


def test_no_sets_and_bad_thread_counts():
    states, status = sgp4ecef.catalogue_states([], TIMES)
    assert states.shape == (0, TIMES.size, 6) and status.shape == (0, TIMES.size)
    with pytest.raises(ValueError):
        sgp4ecef.catalogue_states([], TIMES, threads=0)


def test_element_sets_travel_by_pickle_to_other_processes():
    import pickle
    one = sgp4ecef.ElementSet.from_lines(*ALL_SETS["low orbit"], name="LOW")
    copy = pickle.loads(pickle.dumps(one))
    assert copy == one and copy.name == "LOW"
    assert copy.states(TIMES)[0].tobytes() == one.states(TIMES)[0].tobytes()


def test_states_into_refuses_arrays_it_cannot_write_through():
    one = sgp4ecef.ElementSet.from_lines(*ALL_SETS["low orbit"])
    seconds = TIMES.copy()
    with pytest.raises(ValueError):
        one.states_into(seconds, np.empty((seconds.size, 6), dtype=np.float32),
                        np.empty(seconds.size, dtype=np.int32))
    with pytest.raises(ValueError):
        one.states_into(seconds, np.empty((seconds.size, 12))[:, ::2],
                        np.empty(seconds.size, dtype=np.int32))
    output = np.empty((seconds.size, 6))
    status = np.empty(seconds.size, dtype=np.int32)
    assert one.states_into(seconds, output, status) == int((status == 0).sum())
    assert output.tobytes() == one.states(seconds)[0].tobytes()
