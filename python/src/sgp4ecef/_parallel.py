"""Many element sets at the same instants, on every core."""

from __future__ import annotations

import os
from concurrent.futures import ThreadPoolExecutor
from typing import Any, Sequence

import numpy as np

from ._elements import ElementSet
from ._frames import EarthOrientation, frame_evaluator
from ._times import unix_instants

__all__ = ["catalogue_states"]


def catalogue_states(sets: Sequence[ElementSet], times: Any, threads: int | None = None,
                     out: tuple[np.ndarray, np.ndarray] | None = None, *,
                     frame: str = "pef", eop: EarthOrientation | None = None,
                     accept_predicted: bool = True) -> tuple[np.ndarray, np.ndarray]:
    """States of every element set at the same instants.

    One C call per set writes straight into its row of the result; the calls
    run on a pool of threads and release the GIL, so they use the cores
    without copies. The result is the same, bit for bit, for any number of
    threads.

    Parameters
    ----------
    sets : sequence of ElementSet
        For example a :class:`Catalogue`.
    times : array_like
        n instants (see :meth:`ElementSet.states`), one-dimensional or scalar.
    threads : int, optional
        Worker threads; default ``os.cpu_count()``. 1 evaluates in the
        calling thread.
    out : (numpy.ndarray, numpy.ndarray), optional
        Arrays to write the result into, as returned by an earlier call
        (float64 of shape (sets, n, 6) and int32 of shape (sets, n),
        C-contiguous and writeable); they are returned. Evaluating day after
        day into the same arrays spares the operating system the clearing
        of fresh memory (a few per cent of a large catalogue's time).
    frame, eop, accept_predicted
        The frame of the states and the Earth orientation data of ``itrf``
        and ``gcrs``, as for :meth:`ElementSet.states`; the result equals
        that of each set's ``states`` in the frame, bit for bit.

    Returns
    -------
    states : numpy.ndarray
        float64, shape (sets, n, 6): x, y, z in m, vx, vy, vz in m/s,
        in the frame (Earth-fixed by default); NaN rows for failed instants
        (a NaT among the instants is one: status INSTANT_OUTSIDE_CALENDAR).
    status : numpy.ndarray
        int32, shape (sets, n): 0 or the reason the row is NaN.
    """
    evaluator = frame_evaluator(frame, eop, accept_predicted)
    seconds, fractions = unix_instants(times, keep_nat=True)
    seconds = np.ascontiguousarray(np.atleast_1d(seconds).reshape(-1))
    if fractions is not None:
        fractions = np.ascontiguousarray(np.atleast_1d(fractions).reshape(-1))
    sets = list(sets)
    if out is None:
        states = np.empty((len(sets), seconds.size, 6), dtype=np.float64)
        status = np.empty((len(sets), seconds.size), dtype=np.int32)
    else:
        states, status = out
        for array, dtype, shape in ((states, np.float64, (len(sets), seconds.size, 6)),
                                    (status, np.int32, (len(sets), seconds.size))):
            if (not isinstance(array, np.ndarray) or array.dtype != dtype or
                    array.shape != shape or not array.flags.c_contiguous or
                    not array.flags.writeable):
                raise ValueError("out must be writeable C-contiguous float64 and int32 arrays "
                                 f"of shapes {(len(sets), seconds.size, 6)} and "
                                 f"{(len(sets), seconds.size)}")
    workers = threads if threads is not None else (os.cpu_count() or 1)
    if workers < 1:
        raise ValueError(f"threads must be at least 1, not {workers}")

    count = seconds.size
    times_address = seconds.ctypes.data
    fractions_address = 0 if fractions is None else fractions.ctypes.data
    output_address = states.ctypes.data
    status_address = status.ctypes.data

    def evaluate(block: range) -> None:
        # Set i writes row i of both arrays: 6 n doubles and n codes.
        for index in block:
            sets[index]._evaluate(times_address, count, output_address + 48 * count * index,
                                  status_address + 4 * count * index, fractions_address,
                                  evaluator)

    if workers == 1 or len(sets) <= 1:
        evaluate(range(len(sets)))
    else:
        # Blocks of sets rather than single sets: fewer tasks to hand out
        # under the GIL, still small enough (8 per thread) that slow
        # deep-space sets do not leave threads idle at the end.
        size = max(1, len(sets) // (8 * workers))
        blocks = [range(start, min(start + size, len(sets)))
                  for start in range(0, len(sets), size)]
        with ThreadPoolExecutor(max_workers=min(workers, len(blocks))) as pool:
            # list() re-raises the first exception of any call.
            list(pool.map(evaluate, blocks))
    return states, status
