"""Catalogues on a Dask cluster: one partition of element sets per task.

The catalogue travels as a ``dask.bag`` of ``(name, line1, line2)`` tuples;
each worker evaluates its partition with :func:`sgp4ecef.catalogue_states`
(the C library, on the worker's threads) and either sends the arrays back or
writes them to one file per partition, for results larger than memory.

The same code runs on a laptop and on a cluster::

    from distributed import Client, LocalCluster
    client = Client(LocalCluster(n_workers=4, threads_per_worker=1))
    # or a running scheduler:   client = Client("tcp://scheduler:8786")
    bag = sgp4ecef.dask.catalogue_bag("catalogue.tle", npartitions=64)
    states, status = sgp4ecef.dask.states(bag, times)

Every worker needs the package and the C library (``SGP4ECEF_LIBRARY`` in
the workers' environment, or the library in ``sgp4ecef/_lib/``).
"""

from __future__ import annotations

import datetime as _dt
import os
from pathlib import Path
from typing import Any, Iterable, Sequence

import dask
import dask.bag
import numpy as np

from ._catalogue import Source, read_catalogue
from ._elements import ElementSet, status_text
from ._parallel import catalogue_states
from ._times import unix_seconds

__all__ = ["catalogue_bag", "states", "write_states"]

# The columns of sgp4ecef-batch's CSV, less the element epoch.
_CSV_HEADER = "catalog_number,name,time_utc,time_unix,x_m,y_m,z_m,vx_m_s,vy_m_s,vz_m_s,status\n"


def _csv_field(text: str) -> str:
    if not any(c in text for c in ',"\r\n'):
        return text
    return '"' + text.replace('"', '""') + '"'


def _utc_text(instant: int) -> str:
    moment = _dt.datetime(1970, 1, 1) + _dt.timedelta(seconds=int(instant))
    return moment.strftime("%Y-%m-%dT%H:%M:%SZ") if moment.year >= 1000 else \
        f"{moment.year:04d}" + moment.strftime("-%m-%dT%H:%M:%SZ")


def catalogue_bag(sets: Source | Iterable[ElementSet], *, npartitions: int | None = None,
                  partition_size: int | None = None) -> dask.bag.Bag:
    """A Dask bag of ``(name, line1, line2)`` tuples, in catalogue order; a
    set read from a message carries its mean elements as a fourth item.

    Parameters
    ----------
    sets : path, file object or iterable of ElementSet
        A catalogue file in any format (read with
        :func:`sgp4ecef.read_catalogue`) or sets.
    npartitions : int, optional
        Number of partitions.
    partition_size : int, optional
        Sets per partition (instead of ``npartitions``); default 256.
    """
    if isinstance(sets, (str, os.PathLike)) or hasattr(sets, "read"):
        sets = read_catalogue(sets)  # type: ignore[arg-type]
    items = [(s.name, s.line1, s.line2) if s.elements is None  # type: ignore[union-attr]
             else (s.name, s.line1, s.line2, s.elements) for s in sets]  # type: ignore[union-attr]
    if npartitions is None and partition_size is None:
        partition_size = 256
    return dask.bag.from_sequence(items, npartitions=npartitions,
                                  partition_size=partition_size)


def _element_sets(partition: Iterable[Sequence[Any]]) -> list[ElementSet]:
    # The sets were checked when they were read: no second check here.
    return [ElementSet(item[1], item[2], item[0], item[3] if len(item) > 3 else None)
            for item in partition]


def _evaluate(partition: Iterable[Sequence[Any]], seconds: np.ndarray,
              threads: int | None) -> tuple[np.ndarray, np.ndarray]:
    return catalogue_states(_element_sets(partition), seconds, threads=threads)


def states(bag: dask.bag.Bag, times: Any, *, threads: int | None = 1
           ) -> tuple[np.ndarray, np.ndarray]:
    """States of every set of the bag at the same instants, gathered.

    Parameters
    ----------
    bag : dask.bag.Bag
        From :func:`catalogue_bag`.
    times : array_like
        n instants (see :meth:`sgp4ecef.ElementSet.states`).
    threads : int, optional
        Threads per task on the worker; default 1 (Dask runs one task per
        worker thread already). None: every core of the worker.

    Returns
    -------
    states : numpy.ndarray
        float64, (sets, n, 6), m and m/s, in bag order; equal bit for bit to
        :func:`sgp4ecef.catalogue_states` on the same sets.
    status : numpy.ndarray
        int32, (sets, n).
    """
    seconds = np.atleast_1d(unix_seconds(times)).reshape(-1)
    tasks = [dask.delayed(_evaluate)(part, seconds, threads) for part in bag.to_delayed()]
    results = dask.compute(*tasks)
    if not results:
        return np.empty((0, seconds.size, 6)), np.empty((0, seconds.size), dtype=np.int32)
    return (np.concatenate([r[0] for r in results], axis=0),
            np.concatenate([r[1] for r in results], axis=0))


def _write(partition: Iterable[Sequence[Any]], index: int, seconds: np.ndarray,
           directory: str, kind: str, threads: int | None) -> list[str]:
    sets = _element_sets(partition)
    values, status = catalogue_states(sets, seconds, threads=threads)
    base = Path(directory) / f"part-{index:05d}"
    if kind == "npy":
        np.save(f"{base}.npy", values)
        np.save(f"{base}.status.npy", status)
        return [f"{base}.npy", f"{base}.status.npy"]
    with open(f"{base}.csv", "w", encoding="utf-8", newline="\n") as out:
        out.write(_CSV_HEADER)
        times_text = [f"{_utc_text(t)},{t}" for t in seconds.tolist()]
        for s, rows, codes in zip(sets, values, status):
            leading = f"{_csv_field(s.catalogue_number)},{_csv_field(s.name or '')},"
            for when, row, code in zip(times_text, rows, codes.tolist()):
                if code == 0:
                    # "%f": the console program's text of the same doubles.
                    out.write(f"{leading}{when},{','.join('%f' % v for v in row)},ok\n")
                else:
                    out.write(f"{leading}{when},,,,,,,{_csv_field(status_text(code))}\n")
    return [f"{base}.csv"]


def write_states(bag: dask.bag.Bag, times: Any, directory: str | os.PathLike[str], *,
                 format: str = "npy", threads: int | None = 1) -> list[str]:
    """Evaluate every partition on the workers and write one file per partition.

    Nothing but the file names comes back, so the result may be larger than
    the memory of any one machine (the directory must be one all workers
    reach, e.g. a shared file system).

    Parameters
    ----------
    bag : dask.bag.Bag
        From :func:`catalogue_bag`.
    times : array_like
        n instants.
    directory : path
        Created if missing.
    format : {"npy", "csv"}
        ``npy``: ``part-NNNNN.npy`` (float64, (sets, n, 6), NaN rows for
        failed instants) and ``part-NNNNN.status.npy`` (int32, (sets, n)).
        ``csv``: ``part-NNNNN.csv``, the columns of ``sgp4ecef-batch``
        (less the element epoch): ``catalog_number, name, time_utc,
        time_unix, x_m ... vz_m_s, status``, one row per set and instant,
        the numbers in ``%f`` (the console program's text), empty with the
        reason in ``status`` for a failed instant.
    threads : int, optional
        Threads per task on the worker (see :func:`states`).

    Returns
    -------
    list of str
        Paths of the files written, in partition order.
    """
    if format not in ("npy", "csv"):
        raise ValueError(f'format is "npy" or "csv", not {format!r}')
    seconds = np.atleast_1d(unix_seconds(times)).reshape(-1)
    os.makedirs(directory, exist_ok=True)
    tasks = [dask.delayed(_write)(part, index, seconds, os.fspath(directory), format, threads)
             for index, part in enumerate(bag.to_delayed())]
    return [path for paths in dask.compute(*tasks) for path in paths]
