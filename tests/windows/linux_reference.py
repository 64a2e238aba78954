#!/usr/bin/env python3
"""Writes the Linux build's results for each case of a case table, for the
Windows library host (load_host.c):

    linux_reference.py LINUX_PROGRAM LINUX_LIBRARY CASES OUTPUT SLOTS

OUTPUT  one line per case: the console program's output for
        -a LINE1 -b LINE2 -t START -p STEP -c COUNT
SLOTS   one line per case: the six doubles of each slot that the library's
        GenerateXYZByPeriod fills for the same instants, as the 16 hex digits
        of their bits, separated by spaces (a slot that no evaluation wrote
        keeps the marker -1e300).

Both Linux artefacts must be built with the correctly rounded maths layer
(SGP4ECEF_SYSTEM_MATH=OFF), as the Windows ones are: then every slot must
agree bit for bit. They evaluate one instant at a time (SGP4ECEF_VECTOR=off),
the Windows ones with their best vector target.
"""
import ctypes
import os
import struct
import subprocess
import sys

# Read by the library on its first evaluation, and by the program.
os.environ["SGP4ECEF_VECTOR"] = "off"

MARKER = -1.0e300


def main():
    program, library, cases_path, output_path, slots_path = sys.argv[1:6]
    lib = ctypes.CDLL(library)
    lib.GenerateXYZByPeriod.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int64,
                                        ctypes.c_int32, ctypes.c_int32,
                                        ctypes.POINTER(ctypes.c_double)]
    lib.GenerateXYZByPeriod.restype = None
    lines = []
    slot_lines = []
    with open(cases_path, encoding="ascii") as cases:
        for row in cases:
            row = row.rstrip("\r\n")
            if not row or row.startswith("#"):
                continue
            _, line1, line2, start, step, count = row.split("|")
            run = subprocess.run(
                [program, "-a", line1, "-b", line2, "-t", start, "-p", step, "-c", count],
                stdout=subprocess.PIPE, check=True)
            text = run.stdout.decode("ascii")
            if "\n" in text or not text:
                sys.exit("unexpected output for %r: %r" % (row, text[:200]))
            lines.append(text)
            n = int(count)
            out = (ctypes.c_double * (6 * n))(*([MARKER] * (6 * n)))
            lib.GenerateXYZByPeriod(ctypes.create_string_buffer(line1.encode("ascii")),
                                    ctypes.create_string_buffer(line2.encode("ascii")),
                                    int(start), int(step), n, out)
            slot_lines.append(" ".join("%016x" % struct.unpack("<Q", struct.pack("<d", v))[0]
                                       for v in out))
    with open(output_path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    with open(slots_path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(slot_lines) + "\n")


if __name__ == "__main__":
    main()
