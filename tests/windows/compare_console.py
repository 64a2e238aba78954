#!/usr/bin/env python3
"""Runs the Windows console program under Wine and the Linux console program
on the same argument lists and requires the same standard output bytes and
the same exit status (0).

    compare_console.py WINE WINDOWS_PROGRAM LINUX_PROGRAM

Reports, over all entries printed, the share of entries that are identical
and the largest difference of a numeric field. The Linux program evaluates
one instant at a time (SGP4ECEF_VECTOR=off); the Windows one with the best
vector target it has (the environment's SGP4ECEF_VECTOR, if set).
"""
import os
import subprocess
import sys

# Element lines (made up, 69 columns with valid checksums).
LEO1 = "1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992"
LEO2 = "2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459"
GEO1 = "1 99002U 24002A   24075.00000000 -.00000100  00000-0  00000-0 0  9998"
GEO2 = "2 99002   0.0500  90.0000 0001000 180.0000 180.0000  1.00270000 12345"
HEO1 = "1 99005U 24005A   24075.50000000  .00000100  00000-0  10000-3 0  9992"
HEO2 = "2 99005  63.4000 280.0000 7200000 270.0000  10.0000  2.00600000 12345"
DEC1 = "1 99003U 24003A   24075.50000000  .05000000  00000-0  50000-1 0  9994"
DEC2 = "2 99003  51.6400 120.0000 0005000  90.0000 270.0000 16.30000000  1231"
# A 1960s epoch: the epoch field prints as -1.
OLD1 = "1 99007U 65001A   65001.00000000  .00000023  00000-0  28098-4 0  4754"
OLD2 = "2 99007  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667"
# 6-hour orbit, e 0.6: deep space without resonance.
SIX1 = "1 99006U 24006A   24075.50000000  .00000000  00000-0  00000-0 0  9999"
SIX2 = "2 99006  28.5000  45.0000 6000000 180.0000  90.0000  4.00000000 12348"

T0 = "1710504000"

# (what the row shows, argument list)
CASES = [
    ("low orbit, one instant at the epoch", ["-a", LEO1, "-b", LEO2, "-t", T0]),
    ("low orbit, 1500 instants 61 s apart", ["-a", LEO1, "-b", LEO2, "-t", T0, "-p", "61", "-c", "1500"]),
    ("low orbit, a year on, daily", ["-a", LEO1, "-b", LEO2, "-t", "1741000000", "-p", "86400", "-c", "60"]),
    ("geostationary, one instant", ["-a", GEO1, "-b", GEO2, "-t", T0]),
    ("geostationary, hourly for 40 days", ["-a", GEO1, "-b", GEO2, "-t", "1710000000", "-p", "3600", "-c", "960"]),
    ("geostationary, the year 2037 (instants past 2^31 s)", ["-a", GEO1, "-b", GEO2, "-t", "2147000000", "-p", "7200", "-c", "600"]),
    ("12-hour eccentric, every 7 minutes for 5 days", ["-a", HEO1, "-b", HEO2, "-t", T0, "-p", "420", "-c", "1000"]),
    ("12-hour eccentric, long options with =", ["--aa=" + HEO1, "--bb=" + HEO2, "--tt=1712000000", "--pp=3600", "--cc=100"]),
    ("6-hour eccentric, every 5 minutes", ["-a", SIX1, "-b", SIX2, "-t", T0, "-p", "300", "-c", "600"]),
    ("decaying: the later instants print nothing", ["-a", DEC1, "-b", DEC2, "-t", "1710500000", "-p", "600", "-c", "100"]),
    ("epoch before 1970", ["-a", OLD1, "-b", OLD2, "-t", "1000000", "-p", "86400", "-c", "30"]),
    ("joined short options", ["-a" + LEO1, "-b" + LEO2, "-t" + T0, "-p60", "-c5"]),
    ("long options, values apart", ["--aa", LEO1, "--bb", LEO2, "--tt", T0]),
    ("start with trailing text", ["-a", LEO1, "-b", LEO2, "-t", "1710504000abc"]),
    ("count without step: one instant", ["-a", LEO1, "-b", LEO2, "-t", T0, "-c", "5"]),
    ("no arguments", []),
    ("line 1 of 68 characters", ["-a", LEO1[:68], "-b", LEO2, "-t", T0]),
    ("line 2 of 70 characters", ["-a", LEO1, "-b", LEO2 + " ", "-t", T0]),
    ("start 0", ["-a", LEO1, "-b", LEO2, "-t", "0"]),
    ("start -5", ["-a", LEO1, "-b", LEO2, "-t", "-5"]),
    ("start abc", ["-a", LEO1, "-b", LEO2, "-t", "abc"]),
    ("step 0", ["-a", LEO1, "-b", LEO2, "-t", T0, "-p", "0", "-c", "3"]),
    ("step without count", ["-a", LEO1, "-b", LEO2, "-t", T0, "-p", "60"]),
    ("line 1 under both names", ["-a", LEO1, "--aa", LEO1, "-b", LEO2, "-t", T0]),
    ("undefined option", ["-a", LEO1, "-b", LEO2, "-t", T0, "-x", "1"]),
    ("words after -- are not options", ["-a", LEO1, "--", "-b", LEO2, "-t", T0]),
    ("extra plain words are ignored", ["word", "-a", LEO1, "-b", LEO2, "-t", T0, "more"]),
]


LINUX_ENVIRONMENT = dict(os.environ, SGP4ECEF_VECTOR="off")


def run(command, environment=None):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120,
                            env=environment)
    return result.returncode, result.stdout, result.stderr


def entries(output):
    return [e for e in output.decode("latin-1").split(";") if e]


def numeric_difference(a, b):
    """Largest difference of the numeric fields of two entries."""
    largest = 0.0
    for x, y in zip(a.split(","), b.split(",")):
        try:
            largest = max(largest, abs(float(x) - float(y)))
        except ValueError:
            if x != y:
                return float("inf")
    return largest


def main():
    wine, windows_program, linux_program = sys.argv[1:4]
    failures = 0
    total = identical = 0
    largest = 0.0
    for what, args in CASES:
        w_status, w_out, w_err = run([wine, windows_program] + args)
        l_status, l_out, l_err = run([linux_program] + args, LINUX_ENVIRONMENT)
        w_entries, l_entries = entries(w_out), entries(l_out)
        total += max(len(w_entries), len(l_entries))
        row_identical = sum(1 for a, b in zip(w_entries, l_entries) if a == b)
        identical += row_identical
        for a, b in zip(w_entries, l_entries):
            largest = max(largest, numeric_difference(a, b))
        problems = []
        if w_out != l_out:
            problems.append("stdout differs: %d of %d entries identical" %
                            (row_identical, max(len(w_entries), len(l_entries))))
        if w_status != 0 or l_status != 0:
            problems.append("exit status %d under Wine, %d on Linux" % (w_status, l_status))
        if l_err:
            problems.append("Linux wrote to stderr: %r" % l_err[:200])
        if w_err:
            problems.append("stderr under Wine: %r" % w_err[:200])
        print("%-4s %s (%d entries)" % ("ok" if not problems else "FAIL", what, len(l_entries)))
        for problem in problems:
            print("     " + problem)
        if problems and w_out != l_out:
            for a, b in zip(w_entries, l_entries):
                if a != b:
                    print("     first difference:\n       wine  %s\n       linux %s" % (a, b))
                    break
        failures += bool(problems)
    share = 100.0 * identical / total if total else 100.0
    print("%d of %d entries identical (%.4f%%); largest difference %g" %
          (identical, total, share, largest))
    print("%d of %d argument lists differ" % (failures, len(CASES)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
