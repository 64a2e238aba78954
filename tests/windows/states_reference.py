#!/usr/bin/env python3
"""Writes the Linux library's states of many instants for the Windows
identity test (states_identity.cpp):

    states_reference.py LINUX_LIBRARY OUTPUT CASES...

CASES   case tables (name|line 1|line 2|start|step|count, as orbit_cases.txt)
OUTPUT  for each case, six lines:

    orbit NAME
    lines LINE1|LINE2
    whole T...        Unix seconds: the grid in order, then shuffled, then
                      backwards (order matters to a deep-space record, whose
                      resonance integrator goes on from where it stopped)
    whole-states R... for each, the status and the six doubles that
                      sgp4ecef_states_at gives, as 16 hex digits of their bits
    fractional S:F... the grid shuffled, each instant with a fraction of a
                      second (its bits in hex; 0 for a few)
    fractional-states R...  as sgp4ecef_elements_states_at gives them

The library is evaluated one instant at a time (SGP4ECEF_VECTOR=off): the
Windows build, with each of its vector targets, must give these bits. Both
builds use the correctly rounded maths layer (SGP4ECEF_SYSTEM_MATH=OFF).
"""
import ctypes
import os
import random
import struct
import sys

# The choice of the vector code is read on the library's first evaluation.
os.environ["SGP4ECEF_VECTOR"] = "off"

MEAN_ELEMENTS_BYTES = 208  # sizeof(sgp4ecef_mean_elements)


def bits(value):
    return "%016x" % struct.unpack("<Q", struct.pack("<d", value))[0]


def results(statuses, output):
    return " ".join(
        "%d %s" % (statuses[i], " ".join(bits(output[6 * i + k]) for k in range(6)))
        for i in range(len(statuses)))


def main():
    library, output_path = sys.argv[1:3]
    lib = ctypes.CDLL(library)
    i64p = ctypes.POINTER(ctypes.c_int64)
    f64p = ctypes.POINTER(ctypes.c_double)
    i32p = ctypes.POINTER(ctypes.c_int32)
    lib.sgp4ecef_states_at.argtypes = [ctypes.c_char_p, ctypes.c_char_p, i64p, ctypes.c_int32,
                                       f64p, i32p]
    lib.sgp4ecef_states_at.restype = ctypes.c_int32
    lib.sgp4ecef_elements_from_lines.argtypes = [ctypes.c_char_p, ctypes.c_char_p,
                                                 ctypes.c_void_p, ctypes.c_void_p,
                                                 ctypes.c_int32]
    lib.sgp4ecef_elements_from_lines.restype = ctypes.c_int32
    lib.sgp4ecef_elements_states_at.argtypes = [ctypes.c_void_p, i64p, f64p, ctypes.c_int32,
                                                f64p, i32p]
    lib.sgp4ecef_elements_states_at.restype = ctypes.c_int32

    shuffle = random.Random(20261215)
    blocks = []
    for cases_path in sys.argv[3:]:
        with open(cases_path, encoding="ascii") as cases:
            for row in cases:
                row = row.rstrip("\r\n")
                if not row or row.startswith("#"):
                    continue
                name, line1, line2, start, step, count = row.split("|")
                grid = [int(start) + k * int(step) for k in range(int(count))]
                mixed = grid[:]
                shuffle.shuffle(mixed)
                whole = grid + mixed + grid[::-1]
                n = len(whole)
                out = (ctypes.c_double * (6 * n))()
                status = (ctypes.c_int32 * n)()
                lib.sgp4ecef_states_at(line1.encode("ascii"), line2.encode("ascii"),
                                       (ctypes.c_int64 * n)(*whole), n, out, status)
                whole_states = results(list(status), out)

                seconds = grid[:]
                shuffle.shuffle(seconds)
                fractions = [0.0 if k % 7 == 0 else shuffle.random() for k in range(len(seconds))]
                m = len(seconds)
                elements = ctypes.create_string_buffer(MEAN_ELEMENTS_BYTES)
                if lib.sgp4ecef_elements_from_lines(line1.encode("ascii"), line2.encode("ascii"),
                                                    elements, None, 0) < 0:
                    sys.exit("%s: the lines are refused" % name)
                out = (ctypes.c_double * (6 * m))()
                status = (ctypes.c_int32 * m)()
                lib.sgp4ecef_elements_states_at(elements, (ctypes.c_int64 * m)(*seconds),
                                                (ctypes.c_double * m)(*fractions), m, out, status)
                blocks.append("\n".join([
                    "orbit " + name,
                    "lines %s|%s" % (line1, line2),
                    "whole " + " ".join(str(t) for t in whole),
                    "whole-states " + whole_states,
                    "fractional " + " ".join("%d:%s" % (s, bits(f))
                                             for s, f in zip(seconds, fractions)),
                    "fractional-states " + results(list(status), out),
                ]))
    with open(output_path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(blocks) + "\n")


if __name__ == "__main__":
    main()
