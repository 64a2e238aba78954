#!/usr/bin/env python3
"""Runs the Linux console program on each case of a case table and writes
its output, one line per case, for the Windows library host (load_host.c).

    linux_reference.py LINUX_PROGRAM CASES OUTPUT
"""
import subprocess
import sys


def main():
    program, cases_path, output_path = sys.argv[1:4]
    lines = []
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
    with open(output_path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
