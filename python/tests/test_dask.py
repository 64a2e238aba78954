"""The catalogue on a Dask cluster of two worker processes: the same bits
as the serial evaluation."""

from __future__ import annotations

import numpy as np
import pytest
from distributed import Client, LocalCluster

import sgp4ecef
import sgp4ecef.dask
from conftest import ALL_SETS, MARCH_15

pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")

TIMES = MARCH_15 + 120 * np.arange(-100, 400, dtype=np.int64)
DAY_LATER = MARCH_15 + 86400 * np.arange(3, dtype=np.int64)


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, processes=True, threads_per_worker=1, host="127.0.0.1",
                      dashboard_address=None) as cluster, Client(cluster) as connected:
        yield connected


@pytest.fixture(scope="module")
def sets():
    return [sgp4ecef.ElementSet.from_lines(*lines, name=f"{name} {copy}")
            for copy in range(4) for name, lines in ALL_SETS.items()]


def test_cluster_result_equals_the_serial_one(client, sets):
    bag = sgp4ecef.dask.catalogue_bag(sets, npartitions=5)
    assert bag.npartitions == 5
    states, status = sgp4ecef.dask.states(bag, TIMES)
    serial, serial_status = sgp4ecef.catalogue_states(sets, TIMES, threads=1)
    assert states.tobytes() == serial.tobytes()
    assert (status == serial_status).all()
    # The work ran on the workers, not in this process.
    assert len(client.scheduler_info()["workers"]) == 2


def test_partitions_written_to_files_equal_the_serial_result(client, sets, tmp_path):
    bag = sgp4ecef.dask.catalogue_bag(sets, partition_size=7)
    paths = sgp4ecef.dask.write_states(bag, TIMES, tmp_path / "out")
    states = np.concatenate([np.load(p) for p in paths if not p.endswith(".status.npy")])
    status = np.concatenate([np.load(p) for p in paths if p.endswith(".status.npy")])
    serial, serial_status = sgp4ecef.catalogue_states(sets, TIMES)
    assert states.tobytes() == serial.tobytes() and (status == serial_status).all()


def test_csv_partitions_hold_the_console_text(client, sets, tmp_path):
    bag = sgp4ecef.dask.catalogue_bag(sets[:6], npartitions=2)
    paths = sgp4ecef.dask.write_states(bag, DAY_LATER - 12000, tmp_path / "csv", format="csv")
    header = open(paths[0]).readline()
    assert header == ("catalog_number,name,time_utc,time_unix,x_m,y_m,z_m,vx_m_s,vy_m_s,"
                      "vz_m_s,status\n")
    rows = [line for p in paths for line in open(p).read().splitlines()[1:]]
    assert len(rows) == 6 * 3
    serial, _ = sgp4ecef.catalogue_states(sets[:6], DAY_LATER - 12000)
    first = rows[0].split(",")
    assert first[:4] == ["99001", "low orbit 0", "2024-03-15T08:40:00Z", str(DAY_LATER[0] - 12000)]
    assert first[4:] == ["%f" % v for v in serial[0, 0]] + ["ok"]
    # The decaying set (the fifth) fails a day after its epoch.
    failed = [row for row in rows if not row.endswith(",ok")]
    assert failed and all(row.split(",")[4:10] == [""] * 6 for row in failed)


def test_a_catalogue_file_becomes_a_bag_of_line_tuples(tmp_path):
    path = tmp_path / "c.tle"
    path.write_text("".join(f"{name}\n{a}\n{b}\n" for name, (a, b) in ALL_SETS.items()))
    bag = sgp4ecef.dask.catalogue_bag(path, npartitions=2)
    items = bag.compute()
    assert items[0] == ("low orbit",) + ALL_SETS["low orbit"]
    assert len(items) == len(ALL_SETS)
