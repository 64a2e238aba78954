#!/usr/bin/env python3
"""Checks the export table of a Windows module: exactly GenerateXYZByPeriod
at ordinal 1 and GenerateXYZByTimes at ordinal 2, plain undecorated names;
with --dll also the functions that explain themselves, the mean-elements functions, the
element-source functions, the reader of instants and the catalogue functions at
ordinals 3 to 18.

    check_exports.py OBJDUMP MODULE [--dll]

Reads the "[Ordinal/Name Pointer] Table" and the export address table that
`objdump -p` prints; the ordinal of a name is its export address table
index plus the ordinal base.
"""
import re
import subprocess
import sys

EXE_EXPORTS = {"GenerateXYZByPeriod": 1, "GenerateXYZByTimes": 2}
DLL_EXPORTS = dict(EXE_EXPORTS, sgp4ecef_states_at=3, sgp4ecef_status_text=4,
                   sgp4ecef_version=5, sgp4ecef_check_elements=6,
                   sgp4ecef_elements_from_lines=7, sgp4ecef_elements_states_at=8,
                   sgp4ecef_elements_from_omm=9, sgp4ecef_read_elements=10,
                   sgp4ecef_detect_format=11, sgp4ecef_instant_from_text=12,
                   sgp4ecef_identity_of=13, sgp4ecef_read_catalogue=14,
                   sgp4ecef_catalogue_entry_at=15, sgp4ecef_catalogue_finding_at=16,
                   sgp4ecef_catalogue_free=17, sgp4ecef_selects=18)


def main():
    objdump, module = sys.argv[1:3]
    EXPECTED = DLL_EXPORTS if "--dll" in sys.argv[3:] else EXE_EXPORTS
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
    if found != EXPECTED:
        problems.append("names and ordinals %s, expected %s" % (found, EXPECTED))
    if sorted(int(ordinal) for _, ordinal, _ in addresses) != sorted(EXPECTED.values()):
        problems.append("export address table ordinals %s" % [o for _, o, _ in addresses])
    if len({rva for _, _, rva in addresses}) != len(addresses):
        problems.append("two ordinals share one address")
    for problem in problems:
        print("FAIL: " + problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
