#!/usr/bin/env python3
"""Checks the machine code of Windows artefacts for the two faults that would
change or break the vector evaluation without a word:

  * a fused multiply-add (vfmadd*, vfmsub*, vfnmadd*, vfnmsub*, and their
    add-subtract forms): one rounding where the written arithmetic has two,
    so the bits would differ from the scalar code's;
  * an aligned move of a 32- or 64-byte vector (vmovapd, vmovaps, vmovdqa*,
    vmovntp* on ymm or zmm registers): the Windows x64 convention aligns the
    stack to 16 bytes only, and a compiler that took a spilled vector's slot
    for aligned would fault on it (the build assembles every vector move as
    an unaligned one, -Wa,-muse-unaligned-vector-move).

    check_vector_code.py OBJDUMP FILE...

FILE  static libraries, executables or DLLs. Exit status 0 when none has
either; 1 with each offending instruction and its function otherwise.
"""
import re
import subprocess
import sys

FUSED = re.compile(r"^v(f|fn)m(add|sub)\w*$")
ALIGNED_MOVE = re.compile(r"^(vmovap[sd]|vmovdqa\w*|vmovntp[sd]|vmovntdq)$")
WIDE_REGISTER = re.compile(r"%[yz]mm\d+")
# objdump -d: "0000000000000010 <function>:" and "  12:\tc4 e2 f1 a9 c2   \tvfmadd213sd %xmm2,%xmm1,%xmm0"
FUNCTION = re.compile(r"^[0-9a-f]+ <(.+)>:$", re.M)
CANDIDATE = re.compile(r"^ .*\tv(?:f|mov)[^\n]*$", re.M)
INSTRUCTION = re.compile(r"^\s*[0-9a-f]+:\t(?:[0-9a-f]{2} )+\s*\t(\S+)\s*(.*)$")


def main():
    objdump, files = sys.argv[1], sys.argv[2:]
    if not files:
        sys.exit("usage: check_vector_code.py OBJDUMP FILE...")
    faults = 0
    for path in files:
        run = subprocess.run([objdump, "-d", "-w", path], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, check=False)
        if run.returncode != 0:
            print("%s: %s failed: %s" % (path, objdump, run.stderr.decode(errors="replace").strip()))
            faults += 1
            continue
        text = run.stdout.decode(errors="replace")
        instructions = text.count("\n ")
        # Only lines of either kind go through the patterns (most lines are
        # neither); the function is looked up for an offending one.
        for candidate in CANDIDATE.finditer(text):
            m = INSTRUCTION.match(candidate.group(0))
            if not m:
                continue
            mnemonic, operands = m.group(1), m.group(2)
            if FUSED.match(mnemonic):
                kind = "fused multiply-add"
            elif ALIGNED_MOVE.match(mnemonic) and WIDE_REGISTER.search(operands):
                kind = "aligned wide vector move"
            else:
                continue
            functions = FUNCTION.findall(text, 0, candidate.start())
            print("%s: %s in %s: %s %s" % (path, kind, functions[-1] if functions else "?",
                                           mnemonic, operands))
            faults += 1
        if instructions == 0:
            print("%s: no instructions disassembled" % path)
            faults += 1
        else:
            print("%s: %d instructions" % (path, instructions))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
