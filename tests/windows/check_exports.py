#!/usr/bin/env python3
"""Checks the export table of a Windows module, plain undecorated names at
fixed ordinals.

    check_exports.py OBJDUMP MODULE            the executable: exactly
                                               GenerateXYZByPeriod at 1 and
                                               GenerateXYZByTimes at 2
    check_exports.py OBJDUMP MODULE LIST       the DLL: exactly the functions
                                               of LIST ("name ordinal" a line,
                                               written from the header by
                                               cmake/ExportTable.cmake)

Reads the "[Ordinal/Name Pointer] Table" and the export address table that
`objdump -p` prints; the ordinal of a name is its export address table
index plus the ordinal base. The DLL's ordinals of the releases before the
list was written from the header are checked as well: a program may import
by ordinal, so they never move.
"""
import re
import subprocess
import sys

EXE_EXPORTS = {"GenerateXYZByPeriod": 1, "GenerateXYZByTimes": 2}
RELEASED_DLL_EXPORTS = dict(EXE_EXPORTS, sgp4ecef_states_at=3, sgp4ecef_status_text=4,
                            sgp4ecef_version=5, sgp4ecef_check_elements=6,
                            sgp4ecef_elements_from_lines=7, sgp4ecef_elements_states_at=8,
                            sgp4ecef_elements_from_omm=9, sgp4ecef_read_elements=10,
                            sgp4ecef_detect_format=11, sgp4ecef_instant_from_text=12)


def read_list(path):
    expected = {}
    with open(path) as listing:
        for line in listing:
            name, ordinal = line.split()
            expected[name] = int(ordinal)
    return expected


def main():
    objdump, module = sys.argv[1:3]
    expected = read_list(sys.argv[3]) if len(sys.argv) > 3 else EXE_EXPORTS
    text = subprocess.run([objdump, "-p", module], stdout=subprocess.PIPE, check=True,
                          universal_newlines=True).stdout
    base = re.search(r"^Export Address Table -- Ordinal Base (\d+)", text, re.M)
    if not base:
        sys.exit("%s: no export table" % module)
    base = int(base.group(1))
    addresses = re.findall(r"^\s*\[\s*(\d+)\] \+base\[\s*(\d+)\]\s+([0-9a-f]+)", text, re.M)
    table = text.split("[Ordinal/Name Pointer] Table", 1)
    names = re.findall(r"^\s*\[\s*(\d+)\] (\S+)\s*$", table[1], re.M) if len(table) == 2 else []
    found = {name: base + int(index) for index, name in names}
    print("%s: ordinal base %d, %d addresses, names %s" % (module, base, len(addresses), found))
    problems = []
    if found != expected:
        problems.append("names and ordinals %s, expected %s" % (found, expected))
    if len(sys.argv) > 3:
        moved = {name: ordinal for name, ordinal in RELEASED_DLL_EXPORTS.items()
                 if expected.get(name) != ordinal}
        if moved:
            problems.append("released ordinals moved or gone from the list: %s" % moved)
    if sorted(int(ordinal) for _, ordinal, _ in addresses) != sorted(expected.values()):
        problems.append("export address table ordinals %s" % [o for _, o, _ in addresses])
    if len({rva for _, _, rva in addresses}) != len(addresses):
        problems.append("two ordinals share one address")
    for problem in problems:
        print("FAIL: " + problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
