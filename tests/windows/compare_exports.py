#!/usr/bin/env python3
"""Every export called from a C host on both platforms: exports_host.c
built for Linux here (with the build host's C compiler, loading the Linux
library with dlopen) and for Windows by the build (loading sgp4ecef.dll
under Wine) must print the same lines, every double as the hexadecimal of
its bits: the same bits, but for the results of the observer layer, which
may differ in the last bits (OBSERVER_ULPS and OBSERVER_BOUND below).

    compare_exports.py CC HOST_SOURCE INCLUDE_DIRS LINUX_LIBRARY WINE WINDOWS_HOST
                       EXPORT_LIST EOP_FILE CATALOGUE...

INCLUDE_DIRS is a list separated by ":" (the public header and the version
header of the build). The Windows host loads sgp4ecef.dll from its own
folder.
"""
import os
import struct
import subprocess
import sys
import tempfile


def run(command, **settings):
    environment = dict(os.environ, WINEDEBUG="-all", **settings)
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600,
                            env=environment)
    return result.returncode, result.stdout.replace(b"\r\n", b"\n"), result.stderr


# The sections whose doubles come through the observer layer (geodesy and
# look angles by GeographicLib, the shadow's and the pass search's arcsines,
# arctangents, hypotenuses and cube roots) take those functions from each
# platform's C library, which differ in the last bits: their doubles may
# differ by OBSERVER_ULPS units in the last place, or by OBSERVER_BOUND
# (metres, seconds, degrees, radians: a pass time refined by another path
# moves by some 1e-10 s), far below what is printed (six decimals of a
# metre, milliseconds). Everything else (states in every frame, Earth
# orientation, the Sun's position, every status, count, flag and text) must
# be the same bits.
OBSERVER_SECTIONS = ("geodetic", "look angles", "passes", "sunlight", "geodesy")
OBSERVER_ULPS = 4
OBSERVER_BOUND = 1e-8


def as_double(hex_bits):
    return struct.unpack(">d", bytes.fromhex(hex_bits))[0]


def ulps_apart(x_bits, y_bits):
    """Units in the last place between two doubles of one sign."""
    x, y = (struct.unpack(">q", bytes.fromhex(b))[0] for b in (x_bits, y_bits))
    return abs(x - y) if (x < 0) == (y < 0) else float("inf")


def compare(linux, windows):
    linux_lines = linux.split("\n")
    windows_lines = windows.split("\n")
    if len(linux_lines) != len(windows_lines):
        return ["%d lines from Linux, %d from Windows" % (len(linux_lines), len(windows_lines))]
    failures = []
    identical = bounded = 0
    largest = 0.0
    section = ""
    for number, (a, b) in enumerate(zip(linux_lines, windows_lines), 1):
        if not a.startswith(" "):
            section = a
        observer = section.startswith(OBSERVER_SECTIONS)
        a_words, b_words = a.split(), b.split()
        problem = len(a_words) != len(b_words)
        for x, y in zip(a_words, b_words):
            if "=" not in x or x == y:
                problem = problem or x != y
                identical += "=" in x
                continue
            (x_key, x_bits), (y_key, y_bits) = x.split("=", 1), y.split("=", 1)
            difference = abs(as_double(x_bits) - as_double(y_bits))
            if observer and x_key == y_key and (difference <= OBSERVER_BOUND or
                                                ulps_apart(x_bits, y_bits) <= OBSERVER_ULPS):
                bounded += 1
                largest = max(largest, difference)
            else:
                problem = True
        if problem:
            failures.append("line %d differs:\n  Linux:   %s\n  Windows: %s" % (number, a, b))
            if len(failures) == 5:
                break
    print("%d lines: %d doubles bit for bit the Linux library's, %d of the observer layer "
          "within %d ulps or %g of it (the largest difference %.3g)" % (
              len(linux_lines), identical, bounded, OBSERVER_ULPS, OBSERVER_BOUND, largest))
    return failures


def main():
    cc, source, include_dirs, linux_library, wine, windows_host = sys.argv[1:7]
    inputs = sys.argv[7:]  # the export list, the Earth orientation file, the catalogues
    with tempfile.TemporaryDirectory() as work:
        linux_host = os.path.join(work, "exports_host")
        subprocess.run([cc, "-O2", "-ffp-contract=off", "-Wall", "-Wextra", "-Werror"]
                       + ["-I" + d for d in include_dirs.split(":")]
                       + ["-o", linux_host, source, "-ldl"], check=True)
        linux = run([linux_host, linux_library] + inputs, SGP4ECEF_VECTOR="off")
        windows = run([wine, windows_host, "sgp4ecef.dll"] + inputs)
    failures = []
    for label, (status, output, errors) in (("Linux", linux), ("Windows", windows)):
        if status != 0 or b"FAIL" in output:
            failures.append("%s host: exit status %d\n%s%s" % (
                label, status, output.decode(errors="replace")[-2000:], errors.decode(errors="replace")))
    failures += compare(linux[1].decode(), windows[1].decode())
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
