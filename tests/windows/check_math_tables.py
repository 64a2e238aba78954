#!/usr/bin/env python3
"""Checks that the constants written in windows/accurate_math.cpp are the
ones windows/math_tables.py computes from exact arithmetic, in the same
order: the bits of 2/pi, pi/2 and the Taylor coefficients.

    check_math_tables.py MATH_TABLES_PY ACCURATE_MATH_CPP
"""
import re
import subprocess
import sys

CONSTANT = re.compile(r"-?0x[0-9a-fA-F.]+(?:p[-+]?\d+|ULL)")


def main():
    generator, source = sys.argv[1:3]
    expected = CONSTANT.findall(subprocess.run(
        [sys.executable, generator], stdout=subprocess.PIPE, check=True,
        universal_newlines=True).stdout)
    with open(source, encoding="utf-8") as f:
        written = CONSTANT.findall(f.read())
    # Every expected constant, in order; the source may have others between.
    position = 0
    for constant in expected:
        try:
            position = written.index(constant, position) + 1
        except ValueError:
            sys.exit("FAIL: %s (constant %d of %d) is not in %s where expected"
                     % (constant, expected.index(constant) + 1, len(expected), source))
    print("%d constants agree" % len(expected))


if __name__ == "__main__":
    main()
