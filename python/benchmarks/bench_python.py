#!/usr/bin/env python3
"""Speed of the Python package against the C function it calls (run by hand,
and by scripts/bench; not a test).

    /usr/bin/python3 python/benchmarks/bench_python.py [PATH/libsgp4ecef.so] [--repeat N]

1. One element set at 1 440 instants (a day in minutes): the package's
   ElementSet.states against the bare C function, whose cost is the ctypes
   call of sgp4ecef_states_at with preallocated arrays less the cost of a
   call the library refuses at once (the ctypes overhead alone).
   Target: per-instant cost of the package <= 1.1 x the C function's.
2. A catalogue of 2 000 sets x 1 440 instants with catalogue_states on 8
   threads against 1 thread (target: >= 6 x), and on 8 threads into the
   arrays of an earlier call (out=).

Every figure is the median of the repetitions; the machine's load average is
printed first, since other work on the machine slows the threaded figure most.
"""

from __future__ import annotations

import argparse
import os
import statistics
import sys
import time
import timeit
from pathlib import Path

import numpy as np

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "src"))

# Element sets built for the tests (not real satellites): a low orbit, a
# 12-hour orbit and a geostationary one, so the catalogue mixes the
# near-Earth and the deep-space branches.
SETS = [
    ("1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992",
     "2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459"),
    ("1 99004U 24004A   24075.75000000  .00000010  00000-0  00000-0 0  9993",
     "2 99004  55.0000  40.0000 0100000  30.0000  60.0000  2.00560000123456"),
    ("1 99002U 24002A   24075.00000000 -.00000100  00000-0  00000-0 0  9998",
     "2 99002   0.0500  90.0000 0001000 180.0000 180.0000  1.00270000 12345"),
]
START = 1710504000  # 2024-03-15 12:00:00 UTC


def median_seconds(statement, number: int, repeat: int) -> float:
    return statistics.median(t / number for t in timeit.repeat(statement, number=number,
                                                               repeat=repeat))


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("library", nargs="?", help="path of libsgp4ecef.so")
    parser.add_argument("--repeat", type=int, default=15, help="repetitions (default 15)")
    parser.add_argument("--sets", type=int, default=2000, help="catalogue size (default 2000)")
    parser.add_argument("--threads", type=int, default=8, help="threads (default 8)")
    arguments = parser.parse_args()
    if arguments.library:
        os.environ["SGP4ECEF_LIBRARY"] = arguments.library

    import sgp4ecef
    from sgp4ecef._library import library

    lib = library()
    print(f"library: {sgp4ecef.library_path()} ({sgp4ecef.version()})")
    print(f"CPU: {os.cpu_count()} logical; load average before the run: "
          f"{' '.join(f'{v:.2f}' for v in os.getloadavg())}")

    # 1. One set, 1 440 instants.
    times = START + 60 * np.arange(1440, dtype=np.int64)
    one = sgp4ecef.ElementSet.from_lines(*SETS[0])
    line1, line2 = SETS[0][0].encode(), SETS[0][1].encode()
    output = np.empty((times.size, 6))
    status = np.empty(times.size, dtype=np.int32)
    p_times, p_output, p_status = times.ctypes.data, output.ctypes.data, status.ctypes.data
    call = lib.sgp4ecef_states_at
    number = 100

    def bare_call():
        call(line1, line2, p_times, 1440, p_output, p_status)

    def refused_call():
        call(None, line2, p_times, 1440, p_output, p_status)

    # The two are timed in alternation, so that a change of load on the
    # machine weighs on both; the ratio is the median of the pairs' ratios.
    package_runs, bare_runs = [], []
    for _ in range(arguments.repeat):
        package_runs.append(timeit.timeit(lambda: one.states(times), number=number) / number)
        bare_runs.append(timeit.timeit(bare_call, number=number) / number)
    refused = median_seconds(refused_call, 20000, arguments.repeat)
    package = statistics.median(package_runs)
    c_function = statistics.median(bare_runs) - refused
    ratio = statistics.median(p / (b - refused) for p, b in zip(package_runs, bare_runs))
    single = np.array([START])
    overhead = median_seconds(lambda: one.states(single), 20000, arguments.repeat) - \
        median_seconds(lambda: call(line1, line2, single.ctypes.data, 1, p_output, p_status),
                       20000, arguments.repeat)
    print("\none set, 1 440 instants (median per call)")
    print(f"  ElementSet.states             {package * 1e6:10.1f} us  "
          f"{package / 1440 * 1e9:7.1f} ns/instant")
    print(f"  C function                    {c_function * 1e6:10.1f} us  "
          f"{c_function / 1440 * 1e9:7.1f} ns/instant  (ctypes call with the arrays ready,")
    print(f"                                               less {refused * 1e6:.2f} us of a "
          "call refused at once)")
    print(f"  package's own cost per call   {overhead * 1e6:10.2f} us  (1 instant: "
          "states() less the bare call)")
    print(f"  package / C function          {ratio:10.3f}  (target <= 1.1: "
          f"{'met' if ratio <= 1.1 else 'NOT met'})")

    # 2. A catalogue on 1 and on 8 threads.
    catalogue = [sgp4ecef.ElementSet.from_lines(*SETS[i % len(SETS)])
                 for i in range(arguments.sets)]
    serial_runs, threaded_runs, reused_runs, cores = [], [], [], []
    arrays = sgp4ecef.catalogue_states(catalogue, times, threads=arguments.threads)
    for _ in range(max(3, arguments.repeat // 3)):
        serial_runs.append(timeit.timeit(
            lambda: sgp4ecef.catalogue_states(catalogue, times, threads=1), number=1))
        cpu = time.process_time()
        threaded_runs.append(timeit.timeit(
            lambda: sgp4ecef.catalogue_states(catalogue, times, threads=arguments.threads),
            number=1))
        # CPU time of all threads over wall time: the cores the run obtained.
        cores.append((time.process_time() - cpu) / threaded_runs[-1])
        # The same into the arrays of an earlier call (out=): no fresh
        # memory for the operating system to clear.
        reused_runs.append(timeit.timeit(
            lambda: sgp4ecef.catalogue_states(catalogue, times, threads=arguments.threads,
                                              out=arrays), number=1))
    serial = statistics.median(serial_runs)
    threaded = statistics.median(threaded_runs)
    speedup = statistics.median(s / t for s, t in zip(serial_runs, threaded_runs))
    evaluations = arguments.sets * times.size
    print(f"\ncatalogue, {arguments.sets} sets x 1 440 instants (median per run)")
    print(f"  1 thread                      {serial:10.3f} s   "
          f"{serial / evaluations * 1e9:7.1f} ns/instant")
    print(f"  {arguments.threads} threads                     {threaded:10.3f} s")
    print(f"  {arguments.threads} threads, out= arrays reused {statistics.median(reused_runs):8.3f} s")
    print(f"  speed-up                      {speedup:10.2f}  (target >= 6: "
          f"{'met' if speedup >= 6 else 'NOT met'})")
    # What runs under the GIL is the package's own cost per set; the rest
    # runs in C on any core. Amdahl's bound for this many threads:
    serial_share = overhead * arguments.sets / serial
    bound = 1.0 / (serial_share + (1.0 - serial_share) / arguments.threads)
    print(f"  under the GIL                 {serial_share * 100:10.2f} %  (bound on the "
          f"speed-up with {arguments.threads} free cores: {bound:.2f})")
    print(f"  cores obtained, {arguments.threads} threads   {statistics.median(cores):10.2f}  "
          "(CPU time of the process / wall time; below the thread count when the machine "
          "is busy)")
    print(f"load average after the run: {' '.join(f'{v:.2f}' for v in os.getloadavg())}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
