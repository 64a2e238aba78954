#!/usr/bin/env python3
"""Earth-fixed satellite states from Python through ctypes (standard library only).

    python3 examples/python_ctypes.py [PATH/libsgp4ecef.so] [ELEMENT_FILE]

Loads the shared library: the path given, else build/default/ of the
checkout this file lies in, else the installed libsgp4ecef.so.1 (the system's
library path: the Debian package, or an install under /usr/local after
ldconfig). Reads a two-line element set (by default low_orbit.tle beside
this file), asks
GenerateXYZByPeriod for a few evenly spaced states and GenerateXYZByTimes for
the same instants listed one by one, and prints them. Exits with status 1 if
any state is missing, not finite, or differs between the two functions.
"""

import ctypes
import ctypes.util
import datetime
import math
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
CHECKOUT_LIBRARY = HERE.parent / "build" / "default" / "libsgp4ecef.so"
INSTALLED_LIBRARY = "libsgp4ecef.so.1"  # the SONAME: needs no development link
DEFAULT_ELEMENTS = HERE / "low_orbit.tle"

SLOT_DOUBLES = 6  # x, y, z in m; vx, vy, vz in m/s (Earth-fixed)


def default_library():
    """The library of the checkout when built there, else the installed one."""
    if CHECKOUT_LIBRARY.is_file():
        return str(CHECKOUT_LIBRARY)
    return ctypes.util.find_library("sgp4ecef") or INSTALLED_LIBRARY


def load(path):
    library = ctypes.CDLL(str(path))
    library.GenerateXYZByPeriod.argtypes = [
        ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int64, ctypes.c_int32, ctypes.c_int32,
        ctypes.POINTER(ctypes.c_double)]
    library.GenerateXYZByPeriod.restype = None
    library.GenerateXYZByTimes.argtypes = [
        ctypes.c_char_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int64), ctypes.c_int32,
        ctypes.POINTER(ctypes.c_double)]
    library.GenerateXYZByTimes.restype = None
    return library


def fresh_lines(line1, line2):
    # The library edits the lines in place: give it new writable buffers on
    # every call. create_string_buffer adds the terminating NUL.
    return ctypes.create_string_buffer(line1.encode("ascii")), \
        ctypes.create_string_buffer(line2.encode("ascii"))


def states_by_period(library, line1, line2, start, step, count):
    output = (ctypes.c_double * (SLOT_DOUBLES * count))(*([math.nan] * (SLOT_DOUBLES * count)))
    buffer1, buffer2 = fresh_lines(line1, line2)
    library.GenerateXYZByPeriod(buffer1, buffer2, start, step, count, output)
    return [tuple(output[SLOT_DOUBLES * i:SLOT_DOUBLES * (i + 1)]) for i in range(count)]


def states_by_times(library, line1, line2, times):
    count = len(times)
    output = (ctypes.c_double * (SLOT_DOUBLES * count))(*([math.nan] * (SLOT_DOUBLES * count)))
    instants = (ctypes.c_int64 * count)(*times)
    buffer1, buffer2 = fresh_lines(line1, line2)
    library.GenerateXYZByTimes(buffer1, buffer2, instants, count, output)
    return [tuple(output[SLOT_DOUBLES * i:SLOT_DOUBLES * (i + 1)]) for i in range(count)]


def epoch_unix(line1):
    # Two-digit year in columns 19-20, day of the year with fraction in 21-32.
    year = int(line1[18:20])
    year += 2000 if year < 57 else 1900
    day = float(line1[20:32])
    start = datetime.datetime(year, 1, 1, tzinfo=datetime.timezone.utc)
    return int((start + datetime.timedelta(days=day - 1.0)).timestamp())


def main(argv):
    library_path = argv[1] if len(argv) > 1 else default_library()
    elements_path = pathlib.Path(argv[2]) if len(argv) > 2 else DEFAULT_ELEMENTS
    line1, line2 = elements_path.read_text(encoding="ascii").splitlines()[:2]

    try:
        library = load(library_path)
    except OSError as error:
        print("cannot load %s (%s): build the library (cmake --preset default && "
              "cmake --build --preset default), install the package, or give its path"
              % (library_path, error), file=sys.stderr)
        return 1
    start, step, count = epoch_unix(line1), 600, 4
    by_period = states_by_period(library, line1, line2, start, step, count)
    by_times = states_by_times(library, line1, line2, [start + i * step for i in range(count)])

    ok = True
    print("unix_time, x_m, y_m, z_m, vx_m_s, vy_m_s, vz_m_s")
    for i, state in enumerate(by_period):
        print("%d, %s" % (start + i * step, ", ".join("%.6f" % value for value in state)))
        if not all(math.isfinite(value) for value in state):
            print("slot %d was not written" % i, file=sys.stderr)
            ok = False
        elif state != by_times[i]:
            print("slot %d differs between the two functions" % i, file=sys.stderr)
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
