"""The catalogue reader: layouts, line ends, and malformed entries reported
as file:line: reason."""

from __future__ import annotations

import io
import re
import warnings

import pytest

import sgp4ecef
from conftest import GEOSTATIONARY, LOW_ORBIT, REPOSITORY

A1, A2 = LOW_ORBIT
B1, B2 = GEOSTATIONARY

# (what, file content, expected (name, catalogue number) per set kept,
#  expected problems as "line: message", in file order)
CATALOGUE_CASES = [
    ("two-line sets", f"{A1}\n{A2}\n{B1}\n{B2}\n",
     [(None, "99001"), (None, "99002")], []),
    ("three-line sets", f"LOW ORBIT\n{A1}\n{A2}\nGEO\n{B1}\n{B2}\n",
     [("LOW ORBIT", "99001"), ("GEO", "99002")], []),
    ("two- and three-line sets mixed", f"{A1}\n{A2}\nGEO\n{B1}\n{B2}\n",
     [(None, "99001"), ("GEO", "99002")], []),
    ("CR LF, no final line end", f"LOW ORBIT\r\n{A1}\r\n{A2}\r\n{B1}\r\n{B2}",
     [("LOW ORBIT", "99001"), (None, "99002")], []),
    ("blank lines and trailing blanks", f"\n\nLOW ORBIT   \n\n{A1}   \n{A2}\t\n\n \n{B1}\n{B2}  \n\n",
     [("LOW ORBIT", "99001"), (None, "99002")], []),
    ("the 0 NAME form", f"0 LOW ORBIT\n{A1}\n{A2}\n", [("LOW ORBIT", "99001")], []),
    ("name lines that look like element lines: ambiguous, skipped",
     f"1 WEB\n{A1}\n{A2}\n2 GEO\n{B1}\n{B2}\n{A1}\n{A2}\n", [(None, "99001")],
     ['1: name line "1 WEB" looks like an element line (it starts with "1 ")',
      '4: name line "2 GEO" looks like an element line (it starts with "2 ")']),
    ("non-ASCII name", f"ÉTOILE Ø 1\n{A1}\n{A2}\n",
     [("ÉTOILE Ø 1", "99001")], []),
    ("truncated last set", f"LOW ORBIT\n{A1}\n{A2}\nGEO\n{B1}\n",
     [("LOW ORBIT", "99001")], ['5: line 1 of "GEO" at the end of the input without line 2 (truncated set)']),
    ("truncated last two-line set", f"{A1}\n{A2}\n{B1}",
     [(None, "99001")], ["3: line 1 of 99002 at the end of the input without line 2 (truncated set)"]),
    ("short line two", f"ISS (ZARYA)\n{A1}\n{A2[:68]}\nGEO\n{B1}\n{B2}\n",
     [("GEO", "99002")], ['3: line 2 of "ISS (ZARYA)" has 68 characters, expected 69']),
    ("long line one", f"{A1}0\n{A2}\n{B1}\n{B2}\n",
     [(None, "99002")], ["1: line 1 of 99001 has 70 characters, expected 69"]),
    ("line one without line two", f"LOW ORBIT\n{A1}\nGEO\n{B1}\n{B2}\n",
     [("GEO", "99002")], ['2: line 1 of "LOW ORBIT" is not followed by line 2']),
    ("stray text between sets", f"{A1}\n{A2}\nNAME\nMORE TEXT\n{B1}\n{B2}\n",
     [(None, "99001"), ("MORE TEXT", "99002")],
     ['3: name line "NAME" is not followed by line 1']),
    ("line 2 without line 1", f"{A2}\n{B1}\n{B2}\n", [(None, "99002")],
     ["1: line 2 of 99001 without line 1 before it"]),
    ("name at the end", f"{A1}\n{A2}\nLAST\n", [(None, "99001")],
     ['3: name line "LAST" at the end of the input without its element lines']),
    ("bad checksum: warned, kept", f"LOW ORBIT\n{A1[:68]}{(int(A1[68]) + 1) % 10}\n{A2}\n",
     [("LOW ORBIT", "99001")], ['2: warning: line 1 column 69 of "LOW ORBIT": checksum is']),
]


def _problems(catalogue):
    return [f"{p.line}: {p.message}" for p in catalogue.problems]


@pytest.mark.parametrize("what, content, sets, problems", CATALOGUE_CASES,
                         ids=[c[0] for c in CATALOGUE_CASES])
def test_catalogue_layouts_and_problems(tmp_path, what, content, sets, problems):
    path = tmp_path / "catalogue.tle"
    path.write_bytes(content.encode("utf-8"))
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        catalogue = sgp4ecef.read_catalogue(path)
    assert [(s.name, s.catalogue_number) for s in catalogue] == sets
    found = _problems(catalogue)
    assert len(found) == len(problems), found
    for got, expected in zip(found, problems):
        assert got.startswith(expected), (got, expected)
    # Every problem is also a warning "file:line: reason".
    assert [str(w.message) for w in caught if w.category is sgp4ecef.ElementSetWarning] == \
        [f"{path}:{p}" for p in found]
    for s in catalogue:
        assert len(s.line1) == len(s.line2) == 69


def test_the_sets_read_evaluate_as_the_lines_given_directly():
    catalogue = sgp4ecef.read_catalogue(io.BytesIO(f"X\r\n{A1}  \r\n{A2}\r\n".encode()))
    direct = sgp4ecef.ElementSet.from_lines(A1, A2)
    assert catalogue[0].states([1710504000])[0].tobytes() == \
        direct.states([1710504000])[0].tobytes()


def test_text_streams_and_streams_without_names():
    catalogue = sgp4ecef.read_catalogue(io.StringIO(f"{A1}\n{A2}\n"))
    assert catalogue.source == "<stream>" and len(catalogue) == 1


def test_bytes_that_are_not_utf8_in_a_name_become_replacement_characters():
    catalogue = sgp4ecef.read_catalogue(io.BytesIO(b"SAT \xe9\xff\x01X\n" + f"{A1}\n{A2}\n".encode()))
    assert len(catalogue) == 1 and catalogue.problems == []
    assert catalogue[0].name == "SAT \ufffd\ufffd X"


def test_strict_reading_raises_at_the_first_problem(tmp_path):
    path = tmp_path / "catalogue.tle"
    path.write_text(f"ISS (ZARYA)\n{A1}\n{A2[:68]}\n")
    with pytest.raises(sgp4ecef.CatalogueError,
                       match=r'catalogue\.tle:3: line 2 of "ISS \(ZARYA\)" has 68 characters, '
                             r"expected 69$"):
        sgp4ecef.read_catalogue(path, strict=True)


def test_check_findings_of_a_single_set_are_warnings():
    bad = A1[:68] + str((int(A1[68]) + 1) % 10)
    with pytest.warns(sgp4ecef.ElementSetWarning, match="checksum"):
        made = sgp4ecef.ElementSet.from_lines(bad, A2, "LOW ORBIT")
    # The check is advice: the set evaluates all the same.
    _, status = made.states([1710504000])
    assert status[0] == sgp4ecef.SUCCESS
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        sgp4ecef.ElementSet.from_lines(A1, A2)


def _reader_cases():
    """The table of reader cases the C++ tests run too (its head says the
    format): (what, text as bytes, names, problems)."""
    table = REPOSITORY / "element_sources" / "tests" / "two_line_reader_cases.tsv"
    sets: dict[bytes, bytes] = {}
    cases = []

    def unescaped(text: str) -> bytes:
        def element_line(match: re.Match) -> bytes:
            line = sets[match.group(1)]
            return line if match.group(2) is None else line[:int(match.group(2))]
        out = re.sub(rb"\{(\w+)(?::(\d+))?\}", element_line, text.encode("utf-8"))
        return re.sub(rb"\\(x[0-9a-fA-F]{2}|.)", lambda m: bytes([int(m.group(1)[1:], 16)])
                      if m.group(1)[:1] == b"x" else
                      {b"n": b"\n", b"r": b"\r", b"t": b"\t"}.get(m.group(1), m.group(1)), out)

    for row in table.read_text(encoding="utf-8").split("\n"):
        field = row.split("\t")
        if field[0] == "set":
            sets[field[1].encode("ascii")] = field[2].encode("ascii")
        elif field[0] == "case":
            assert len(field) == 5, row
            names = [None if n == "-" else unescaped(n).decode("utf-8")
                     for n in (field[3].split(" | ") if field[3] else [])]
            problems = field[4].split(" | ") if field[4] else []
            cases.append((field[1], unescaped(field[2]), names, problems))
    return cases


READER_CASES = _reader_cases()


@pytest.mark.parametrize("what, text, names, problems", READER_CASES,
                         ids=[c[0] for c in READER_CASES])
def test_the_shared_reader_cases_read_as_in_the_library(what, text, names, problems):
    catalogue = sgp4ecef.read_catalogue(io.BytesIO(text), warn=False, check=False)
    assert [s.name for s in catalogue] == names
    assert _problems(catalogue) == problems
    for s in catalogue:
        assert len(s.line1) == len(s.line2) == 69


def test_the_table_of_reader_cases_is_read_whole():
    assert len(READER_CASES) > 20


def test_check_warnings_name_the_lines_of_the_set_kept_not_of_a_skipped_copy():
    # The same set twice: first after a name that looks like line 1 (the
    # reader skips it), then on its own. Its checksum warning is at line 4.
    bad = A1[:68] + str((int(A1[68]) + 1) % 10)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        text = f"1 WEB\n{bad}\n{A2}\n{bad}\n{A2}\n"
        catalogue = sgp4ecef.read_catalogue(io.BytesIO(text.encode()))
    assert len(catalogue) == 1
    assert [p.line for p in catalogue.problems] == [1, 4]
    assert catalogue.problems[1].message.startswith("warning: line 1 column 69 of 99001: checksum")


def test_problems_are_the_batch_programs_lines_word_for_word(batch_program, tmp_path):
    import subprocess
    bad = A1[:68] + str((int(A1[68]) + 1) % 10)
    path = tmp_path / "mixed.tle"
    # Skipped sets, a warning, a cleaned name, a name of invalid UTF-8.
    path.write_bytes(f"1 WEB\n{bad}\n{A2}\n{bad}\n{A2}\nLOW\n{A1[:67]}  \n{A2}\r\n"
                     f"\x01SAT\tONE\x7f\x02\n{A1}\n{A2}\n".encode()
                     + b"SAT \xe2\x82 X\n" + f"{B1}\n{B2[:60]}\nX\n".encode())
    result = subprocess.run([batch_program, "--at", "@1710504000", str(path)],
                            capture_output=True, text=True, errors="surrogateescape")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        catalogue = sgp4ecef.read_catalogue(path)
    assert [str(p) for p in catalogue.problems] == result.stderr.splitlines()
    assert len(catalogue.problems) == 5
    names = [row.split(",")[1] for row in result.stdout.splitlines()[1:]]
    assert [s.name or "" for s in catalogue] == names == ["", "SAT ONE"]
