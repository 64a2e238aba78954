#!/usr/bin/python3
"""sgp4ecef-batch --format npy read back by NumPy (Debian python3-numpy).

Every record against two other faces: its numbers bit for bit against the
library's own states (sgp4ecef_states_at through ctypes, which evaluates
without the batch program's run) and, printed with "%.6f" and "%.9f",
against the CSV rows of the same run, whose keys (catalogue number, epoch,
instant, status) it must have too. Then the optional columns, a frame other
than pef, fractions of a second, a long schedule written in chunks, 1 and 8
threads byte-identical, and the header written again with --skip-failed
(to a file; refused to a pipe and to a file opened for appending).

usage: npy_check.py SGP4ECEF_BATCH LIBSGP4ECEF
"""

import csv
import ctypes
import io
import os
import subprocess
import sys
import tempfile

import numpy as np

from sample_sets import DECAYING, GEO, LOW

BATCH, LIBRARY = sys.argv[1], sys.argv[2]

SETS = [GEO, LOW, DECAYING]

KEYS = [("catalog_number", "<i8"), ("epoch_unix_rounded", "<i8"), ("time_unix", "<i8"),
        ("time_ns", "<i4"), ("status", "<i4")]
STATE_COLUMNS = ["x_m", "y_m", "z_m", "vx_m_s", "vy_m_s", "vz_m_s"]
DAYS = ["--from", "2024-03-15T12:00Z", "--to", "2024-03-25T12:00Z", "--step", "1h"]

library = ctypes.CDLL(LIBRARY)
library.sgp4ecef_states_at.argtypes = [
    ctypes.c_char_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int64), ctypes.c_int32,
    ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_int32)]
library.sgp4ecef_status_text.restype = ctypes.c_char_p


def run(arguments, catalogue, threads=2, stdout=subprocess.PIPE, expect=(0, 1)):
    done = subprocess.run([BATCH, *arguments, "--threads", str(threads), catalogue],
                          stdout=stdout, stderr=subprocess.PIPE)
    assert done.returncode in expect, (arguments, done.returncode, done.stderr.decode())
    return done


def load(data):
    return np.load(io.BytesIO(data), allow_pickle=False)


def csv_rows(arguments, catalogue):
    return list(csv.DictReader(io.StringIO(run(arguments, catalogue).stdout.decode())))


def unix_of(iso):
    return int(np.datetime64(iso.rstrip("Z"), "s").astype(np.int64))


def library_states(line1, line2, instants):
    count = len(instants)
    times = (ctypes.c_int64 * count)(*instants)
    out = (ctypes.c_double * (6 * count))()
    status = (ctypes.c_int32 * count)()
    assert library.sgp4ecef_states_at(line1.encode(), line2.encode(), times, count, out, status) >= 0
    return np.frombuffer(out, dtype=np.float64).reshape(count, 6).copy(), list(status)


def check_against_csv(records, rows, number_columns):
    """Keys equal, numbers printed as the CSV prints them, NaN where it is empty."""
    assert len(records) == len(rows), (len(records), len(rows))
    for record, row in zip(records, rows):
        assert record["catalog_number"] == int(row["catalog_number"]), (record, row)
        assert record["epoch_unix_rounded"] == unix_of(row["epoch_utc"]), (record, row)
        seconds, _, fraction = row["time_unix"].partition(".")
        assert record["time_unix"] == int(seconds), (record, row)
        assert record["time_ns"] == int((fraction + "000000000")[:9]), (record, row)
        status = int(record["status"])
        if row["status"] == "ok":
            assert status == 0, (record, row)
        else:
            assert status > 0 and library.sgp4ecef_status_text(status).decode() == row["status"], \
                (status, row["status"])
        numbers = list(record["state"]) + [record[name] for name in number_columns[6:]]
        for name, value in zip(number_columns, numbers):
            if row["status"] != "ok":
                assert np.isnan(value) and row[name] == "", (name, value, row)
                continue
            decimals = 9 if name.endswith("_deg") else 6
            assert "%.*f" % (decimals, value) == row[name], (name, value, row[name])


def check_layout(records, extra_columns, byte_order="<"):
    expected = [(name, byte_order + kind[1:]) for name, kind in KEYS]
    expected.append(("state", byte_order + "f8", (6,)))
    expected += [(name, byte_order + "f8") for name in extra_columns]
    assert records.dtype.descr == expected, records.dtype.descr
    assert records["state"].shape == (len(records), 6) and records["state"].dtype == np.float64


def main():
    with tempfile.TemporaryDirectory() as folder:
        catalogue = os.path.join(folder, "sets.tle")
        with open(catalogue, "w") as f:
            for name, line1, line2 in SETS:
                f.write(f"{name}\n{line1}\n{line2}\n")

        # Every set at every instant; the decaying set fails partway.
        data = run(DAYS + ["--format", "npy"], catalogue).stdout
        assert data[:8] == b"\x93NUMPY\x01\x00" and (10 + int.from_bytes(data[8:10], "little")) % 64 == 0
        records = load(data)
        instants = list(range(unix_of("2024-03-15T12:00"), unix_of("2024-03-25T12:00") + 1, 3600))
        assert records.shape == (len(SETS) * len(instants),), records.shape
        check_layout(records, [])
        rows = csv_rows(DAYS, catalogue)
        check_against_csv(records, rows, STATE_COLUMNS)
        statuses = records["status"]
        assert (statuses == 0).any() and (statuses != 0).any(), "the decaying set must fail partway"

        # Bit for bit the library's states, and its statuses, set by set.
        for i, (_, line1, line2) in enumerate(SETS):
            block = records[i * len(instants):(i + 1) * len(instants)]
            assert list(block["time_unix"]) == instants
            states, status = library_states(line1, line2, instants)
            assert list(block["status"]) == status, (i, list(block["status"]), status)
            same = (block["state"].view(np.uint64) == states.view(np.uint64))
            assert same.all(), (i, np.argwhere(~same)[:5])

        # Threads and chunks (a long schedule is written in chunks of 4096
        # instants) give the same bytes.
        long_run = ["--from", "2024-03-15T00:00Z", "--to", "2024-03-16T00:00Z", "--step", "10s",
                    "--format", "npy"]
        one = run(long_run, catalogue, threads=1).stdout
        assert one == run(long_run, catalogue, threads=8).stdout
        assert load(one).shape == (len(SETS) * 8641,)
        assert data == run(DAYS + ["--format", "npy"], catalogue, threads=8).stdout

        # The optional columns, named as the CSV names them.
        options = ["--geodetic", "--observer", "48.21,16.37,200", "--frequency", "437.8e6"]
        columns = STATE_COLUMNS + ["lat_deg", "lon_deg", "height_m", "azimuth_deg",
                                   "elevation_deg", "range_m", "range_rate_m_s", "doppler_hz"]
        records = load(run(DAYS + options + ["--format", "npy"], catalogue).stdout)
        check_layout(records, columns[6:])
        check_against_csv(records, csv_rows(DAYS + options, catalogue), columns)

        # A frame other than pef, and instants with fractions of a second.
        listed = ["--at", "2024-03-15T12:00:00.25Z", "--at", "@1710504000.000000001",
                  "--at", "2024-03-20T00:00:00.5Z", "--frame", "teme"]
        records = load(run(listed + ["--format", "npy"], catalogue).stdout)
        check_against_csv(records, csv_rows(listed, catalogue), STATE_COLUMNS)
        assert set(records["time_ns"]) == {250000000, 1, 500000000}

        # Rows left out: the header is written again with the number of rows
        # when standard output is a file it can write again, and refused
        # otherwise, before anything is written.
        full = load(data)
        path = os.path.join(folder, "ok.npy")
        with open(path, "wb") as out:
            run(DAYS + ["--format", "npy", "--skip-failed"], catalogue, stdout=out)
        kept = np.load(path)
        assert kept.tobytes() == full[full["status"] == 0].tobytes()
        assert os.path.getsize(path) == len(data) - (full["status"] != 0).sum() * full.dtype.itemsize
        refused = run(DAYS + ["--format", "npy", "--skip-failed"], catalogue, expect=(2,))
        assert refused.stdout == b"" and b"standard output must be a file" in refused.stderr
        with open(path, "ab") as out:
            refused = run(DAYS + ["--format", "npy", "--skip-failed"], catalogue,
                          stdout=out, expect=(2,))
        assert os.path.getsize(path) == len(kept.tobytes()) + (len(data) - len(full.tobytes()))
        elevation = ["--observer", "48.21,16.37,200", "--min-elevation", "10"]
        with open(path, "wb") as out:
            run(DAYS + elevation + ["--format", "npy"], catalogue, stdout=out)
        seen = np.load(path)
        rows = csv_rows(DAYS + elevation, catalogue)
        assert len(seen) == len(rows) > 0
        check_against_csv(seen, rows, STATE_COLUMNS + ["azimuth_deg", "elevation_deg", "range_m",
                                                       "range_rate_m_s"])
    print("npy read back: every check passed")


main()
