#!/usr/bin/python3
"""Writes the C functions' reference page (Markdown) from include/sgp4ecef.h:
each exported function and each type, its declaration as the header writes it
and the comment before it, in the header's order. The header is the one
source; the page is made when the HTML documentation is built.

    docs/tools/c_reference.py HEADER OUTPUT.md
"""

from __future__ import annotations

import re
import sys
from pathlib import Path

DECLARATION = re.compile(r"^(SGP4ECEF_API\b|typedef\b|enum\b)")


def comment_text(block: list[str]) -> str:
    """The text of a /* ... */ block, without its frame of stars."""
    text = "\n".join(block).strip()
    text = re.sub(r"^/\*+\s?", "", text)
    text = re.sub(r"\s*\*+/$", "", text)
    lines = [re.sub(r"^\s*\* ?", "", line) for line in text.split("\n")]
    return "\n".join(lines).strip("\n")


def declaration_name(text: str) -> str:
    if text.startswith("SGP4ECEF_API"):
        return re.search(r"SGP4ECEF_CALL\s+(\w+)\s*\(", text).group(1)
    named = re.findall(r"(\w+)\s*;\s*$", text)
    if named:
        return named[-1]
    # An unnamed enum: named by its constants' common prefix and first name.
    return "constants " + re.search(r"\{\s*(\w+)", text).group(1) + ", ..."


def entries(header: str) -> list[tuple[str, str, str]]:
    """(name, declaration, comment) of every exported function and type."""
    lines = header.split("\n")
    found: list[tuple[str, str, str]] = []
    comment: list[str] = []
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.lstrip().startswith("/*"):
            comment = [line]
            while "*/" not in comment[-1]:
                i += 1
                comment.append(lines[i])
            i += 1
            continue
        if DECLARATION.match(line):
            declaration = [line]
            depth = line.count("{") - line.count("}")
            while not (depth == 0 and declaration[-1].rstrip().endswith(";")):
                i += 1
                declaration.append(lines[i])
                depth += lines[i].count("{") - lines[i].count("}")
            text = "\n".join(declaration)
            found.append((declaration_name(text), text, comment_text(comment) if comment else ""))
            comment = []
        elif line.strip() and not line.startswith("#"):
            comment = []
        i += 1
    return found


def main() -> int:
    header, output = Path(sys.argv[1]), Path(sys.argv[2])
    found = entries(header.read_text(encoding="utf-8"))
    functions = [e for e in found if e[1].startswith("SGP4ECEF_API")]
    types = [e for e in found if not e[1].startswith("SGP4ECEF_API")]
    page = ["# C functions and types", "",
            f"Taken from `include/{header.name}` as it stands: {len(functions)} exported "
            f"functions and {len(types)} types, each with the comment the header gives it.", ""]
    for title, group in (("Functions", functions), ("Types", types)):
        page += [f"## {title}", ""]
        for name, declaration, comment in group:
            page += [f"### `{name}`", "", "```c", declaration, "```", ""]
            if comment:
                page += ["```text", comment, "```", ""]
    output.write_text("\n".join(page), encoding="utf-8")
    print(f"{output}: {len(functions)} functions, {len(types)} types")
    return 0


if __name__ == "__main__":
    sys.exit(main())
