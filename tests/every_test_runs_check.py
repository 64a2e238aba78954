#!/usr/bin/env python3
"""Every test file in the tree is built and run.

A test file is a C or C++ source named *_test.cpp or *_test.c, a Python
module named test_*.py or a shell script named *_test.sh. It counts as run
when:

- a C or C++ source is named in an add_executable (or target_sources) of a
  CMake file reached from the top-level CMakeLists.txt through
  add_subdirectory and include, and that target is run by
  gtest_discover_tests, gtest_add_tests or an add_test command;
- a Python module lies under a folder that a stage script (scripts/test,
  scripts/test.d/*) hands to pytest, or is named by an add_test;
- a shell script is named by a stage script or by an add_test.

The CMake files are read, not configured: a source is found by its name as
written (file(GLOB) finds nothing, so a globbed test folder fails here),
with ${CMAKE_CURRENT_SOURCE_DIR}, ${CMAKE_CURRENT_LIST_DIR} and
${PROJECT_SOURCE_DIR} replaced. Sources of conditional blocks count (a
platform's tests are run on that platform).

Usage: every_test_runs_check.py SOURCE_DIR     exit 1 and the orphans listed
       every_test_runs_check.py --self-test    the check on scratch trees
"""

from __future__ import annotations

import os
import re
import shlex
import sys
import tempfile
from pathlib import Path

SKIPPED_FOLDERS = {"build", "node_modules", "__pycache__"}
TEST_FILE = re.compile(r"(_test\.(cpp|c|sh)|^test_[^/]*\.py)$")
COMMAND = re.compile(r"\b([A-Za-z_][A-Za-z0-9_]*)\s*\(")


def test_files(root: Path) -> list[Path]:
    found = []
    for folder, folders, files in os.walk(root):
        folders[:] = sorted(f for f in folders
                            if not f.startswith(".") and f not in SKIPPED_FOLDERS
                            and not f.startswith(("build-", "build_")))
        found.extend(Path(folder, name) for name in sorted(files) if TEST_FILE.search(name))
    return found


def without_comments(text: str) -> str:
    """CMake text with its # comments blanked (not inside quotes)."""
    out = []
    for line in text.splitlines():
        quoted = False
        for i, c in enumerate(line):
            if c == '"':
                quoted = not quoted
            elif c == "#" and not quoted:
                line = line[:i]
                break
        out.append(line)
    return "\n".join(out)


def commands(text: str) -> list[tuple[str, list[str]]]:
    """The command invocations of a CMake file: (lower-case name, arguments)."""
    text = without_comments(text)
    found = []
    at = 0
    while True:
        match = COMMAND.search(text, at)
        if not match:
            return found
        depth, i = 1, match.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        body = text[match.end():i - 1]
        try:
            words = shlex.split(body.replace("\\", "/"), posix=True)
        except ValueError:
            words = body.split()
        found.append((match.group(1).lower(), words))
        at = i


class CMakeTree:
    """The CMake files reached from the top level, and their commands."""

    def __init__(self, root: Path):
        self.root = root
        self.sources: dict[Path, set[str]] = {}  # source file -> targets naming it
        self.run_targets: set[str] = set()
        self.named_by_tests: set[Path] = set()
        self.reached: list[Path] = []
        self._read(root / "CMakeLists.txt", root)

    def _resolve(self, word: str, current: Path, list_dir: Path) -> Path:
        word = (word.replace("${CMAKE_CURRENT_SOURCE_DIR}", str(current))
                    .replace("${CMAKE_CURRENT_LIST_DIR}", str(list_dir))
                    .replace("${PROJECT_SOURCE_DIR}", str(self.root))
                    .replace("${CMAKE_SOURCE_DIR}", str(self.root)))
        path = Path(word)
        return (path if path.is_absolute() else current / path).resolve()

    def _read(self, path: Path, current: Path) -> None:
        path = path.resolve()
        if path in self.reached or not path.is_file():
            return
        self.reached.append(path)
        for name, words in commands(path.read_text(encoding="utf-8")):
            resolve = lambda w: self._resolve(w, current, path.parent)  # noqa: E731
            if name == "add_subdirectory" and words:
                folder = resolve(words[0])
                self._read(folder / "CMakeLists.txt", folder)
            elif name == "include" and words and ("/" in words[0] or words[0].endswith(".cmake")):
                self._read(resolve(words[0]), current)
            elif name in ("add_executable", "add_library", "target_sources") and words:
                for word in words[1:]:
                    self.sources.setdefault(resolve(word), set()).add(words[0])
            elif name in ("gtest_discover_tests", "gtest_add_tests") and words:
                self.run_targets.add(words[0])
            elif name == "add_test":
                command = words[words.index("COMMAND") + 1:] if "COMMAND" in words else words[1:]
                for word in command:
                    for target in re.findall(r"\$<TARGET_FILE:([^>]+)>", word):
                        self.run_targets.add(target)
                    self.run_targets.add(word)
                    self.named_by_tests.add(resolve(word))


def stage_scripts(root: Path) -> list[Path]:
    stages = [root / "scripts" / "test"]
    folder = root / "scripts" / "test.d"
    if folder.is_dir():
        stages.extend(sorted(p for p in folder.iterdir() if p.is_file()))
    return [p for p in stages if p.is_file()]


def stage_commands(script: Path) -> str:
    """A stage script's text without its comments and quoted strings: what
    is left names the programs it runs (a path in a message is not a run)."""
    kept = []
    for line in script.read_text(encoding="utf-8").splitlines():
        if line.lstrip().startswith("#"):
            continue
        line = re.sub(r'"(?:\\.|[^"\\])*"' + r"|'[^']*'", " ", line)
        kept.append(re.sub(r"(^|\s)#.*", "", line))
    return "\n".join(kept)


def runs_script(commands: str, relative: str) -> bool:
    return re.search(r"(^|[\s;&|(])(\./)?" + re.escape(relative) + r"($|[\s;&|)])", commands,
                     re.MULTILINE) is not None


def pytest_folders(root: Path, script: Path) -> list[Path]:
    """The paths a stage script hands to pytest (after a `cd DIR` on the same
    line, relative to it; a stage script runs from the top of the tree)."""
    folders = []
    for line in script.read_text(encoding="utf-8").splitlines():
        if "pytest" not in line or line.lstrip().startswith("#"):
            continue
        base = root
        cd = re.search(r"\bcd\s+([^\s;&|)]+)", line.split("pytest")[0])
        if cd:
            base = root / cd.group(1).strip("\"'")
        for word in line.split("pytest", 1)[1].split():
            candidate = (base / word.strip("\"');")).resolve()
            if not word.startswith("-") and candidate.exists():
                folders.append(candidate)
    return folders


def orphans(root: Path) -> list[str]:
    root = root.resolve()
    tree = CMakeTree(root)
    stages = stage_scripts(root)
    stage_text = "\n".join(stage_commands(p) for p in stages)
    folders = [f for stage in stages for f in pytest_folders(root, stage)]
    found = []
    for path in test_files(root):
        path = path.resolve()
        relative = path.relative_to(root).as_posix()
        if path.suffix in (".cpp", ".c"):
            targets = tree.sources.get(path, set())
            if not targets:
                found.append(f"{relative}: in no add_executable of the CMake files the build reads")
            elif not targets & tree.run_targets:
                found.append(f"{relative}: its target ({', '.join(sorted(targets))}) is run by no test")
        elif path.suffix == ".py":
            if path not in tree.named_by_tests and not any(
                    path == f or f in path.parents for f in folders):
                found.append(f"{relative}: under no folder that a stage script runs pytest on")
        elif path not in tree.named_by_tests and not runs_script(stage_text, relative):
            found.append(f"{relative}: run by no stage script and no add_test")
    return found


def self_test() -> int:
    """The check on scratch trees: one of each kind of orphan, then the same
    tree with every file run."""
    files = {
        "CMakeLists.txt": "add_subdirectory(a)\ninclude(cmake/More.cmake)\n",
        "cmake/More.cmake": "add_subdirectory(${PROJECT_SOURCE_DIR}/c ${PROJECT_BINARY_DIR}/c)\n",
        "a/CMakeLists.txt": ("add_executable(a_tests\n    one_test.cpp # two_test.cpp\n)\n"
                             "gtest_discover_tests(a_tests)\n"
                             "add_executable(unrun lone_test.c)\n"
                             "add_test(NAME s COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/named_test.sh)\n"),
        "a/one_test.cpp": "", "a/two_test.cpp": "", "a/lone_test.c": "", "a/named_test.sh": "",
        "b/CMakeLists.txt": "file(GLOB t *_test.cpp)\nadd_executable(b ${t})\ngtest_discover_tests(b)\n",
        "b/globbed_test.cpp": "",
        "c/CMakeLists.txt": "add_executable(c c_test.cpp)\nadd_test(NAME c COMMAND $<TARGET_FILE:c>)\n",
        "c/c_test.cpp": "",
        "py/tests/test_run.py": "", "py/other/test_lost.py": "",
        "scripts/test": "(cd py && python3 -m pytest -q -p no:cacheprovider tests)\n",
        "scripts/test.d/50-x": ("tests/x/staged_test.sh >log 2>&1 &\n# tests/x/lost_test.sh\n"
                                "echo \"FAILED: tests/x/lost_test.sh\" >&2\n"),
        "tests/x/staged_test.sh": "", "tests/x/lost_test.sh": "",
        "build/tests/ignored_test.cpp": "",
    }
    expected = [
        "a/lone_test.c: its target (unrun) is run by no test",
        "a/two_test.cpp: in no add_executable of the CMake files the build reads",
        "b/globbed_test.cpp: in no add_executable of the CMake files the build reads",
        "py/other/test_lost.py: under no folder that a stage script runs pytest on",
        "tests/x/lost_test.sh: run by no stage script and no add_test",
    ]
    with tempfile.TemporaryDirectory() as scratch:
        root = Path(scratch)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        got = orphans(root)
        if got != expected:
            print("self-test: expected\n  " + "\n  ".join(expected) + "\ngot\n  " + "\n  ".join(got))
            return 1
        for name in ("a/two_test.cpp", "a/lone_test.c", "b/globbed_test.cpp",
                     "py/other/test_lost.py", "tests/x/lost_test.sh"):
            (root / name).unlink()
        got = orphans(root)
        if got:
            print("self-test: the tree without orphans gave\n  " + "\n  ".join(got))
            return 1
    print("self-test: every kind of orphan found, none in the tree without them")
    return 0


def main() -> int:
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = Path(sys.argv[1])
    found = orphans(root)
    for line in found:
        print(f"not run: {line}")
    if found:
        print(f"{len(found)} test file(s) are never run: list each by name in a CMake "
              "target run by a test, or in a stage script", file=sys.stderr)
        return 1
    print(f"{len(test_files(root))} test files, each built and run")
    return 0


if __name__ == "__main__":
    sys.exit(main())
