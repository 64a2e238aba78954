#!/usr/bin/env python3
"""Runs sgp4ecef-batch.exe under Wine and the Linux sgp4ecef-batch on the same
catalogues and argument lists and requires the same standard output bytes,
the same exit status and the same messages (standard error, whose line ends
are the platform's).

    compare_batch.py WINE WINDOWS_BATCH LINUX_BATCH CATALOGUE [THREADS...]

The same sets as orbit mean-elements messages are read from the files
catalogue.csv, .json, .xml and .kvn beside CATALOGUE.

Each case runs with one thread and with eight (or with the THREADS given):
the rows must not depend on how many threads made them, on either platform. The Linux program evaluates
one instant at a time (SGP4ECEF_VECTOR=off); the Windows one with the best
vector target it has (the environment's SGP4ECEF_VECTOR, if set).
"""
import os
import subprocess
import sys
import tempfile

# A set whose line 2 lost its last eleven columns: reported and skipped,
# the other sets still evaluated (exit status 1).
CUT_SET = (
    "CUT SAMPLE\n"
    "1 99004U 24004A   24075.50000000  .00010000  00000-0  18000-3 0  9994\n"
    "2 99004  51.6400 120.0000 0005000  90.0000 270.0000 15.50\n"
)

# Earth orientation for 2024-03-13 to 2024-03-18 as an EOP 14 C04 series
# (made-up values of the usual size: arcseconds, seconds).
C04_HEADER = (
    "               EARTH ORIENTATION PARAMETER (EOP) PRODUCT CENTER CENTER (PARIS OBSERVATORY)\n"
    "                                    EOP (IERS) 14 C04 TIME SERIES\n"
    "  \n"
    "             FORMAT(3(I4),I7,2(F11.6),2(F12.7),2(F11.6),2(F11.6),2(F11.7),2(F12.6))\n"
    "##################################################################################\n"
    "      Date      MJD      x          y        UT1-UTC       LOD         dX        dY\n"
    "                         \"          \"           s           s          \"         \"\n"
    "     (0h UTC)\n"
    "\n"
)
EOP = C04_HEADER + "".join(
    "%4d%4d%4d%7d%11.6f%11.6f%12.7f%12.7f%11.6f%11.6f%11.6f%11.6f%11.7f%11.7f%12.6f%12.6f\n"
    % (2024, 3, day, 60382 + day - 13, 0.0321 + 0.0011 * day, 0.2874 - 0.0007 * day,
       -0.0102 - 0.0003 * day, 0.0017230, 0.0, 0.0, 0.03, 0.03, 0.002, 0.0014, 0.004774, 0.002)
    for day in range(13, 19))

DAY = ["--from", "2024-03-15T00:00Z", "--to", "2024-03-16T00:00Z", "--step", "10m"]
PARIS = ["--observer", "48.8566,2.3522,35"]

# (what the case shows, argument list with {catalogue} and {damaged} for the
# files, standard input or None, exit status)
CASES = [
    ("a day at 10 minutes, geodetic, look angles", DAY + ["--geodetic"] + PARIS + ["{catalogue}"], None, 0),
    ("the same as JSON Lines", DAY + ["--geodetic", "--format", "jsonl"] + PARIS + ["{catalogue}"], None, 0),
    ("the observer south and west, on standard input",
     DAY + ["--observer", "-33.8688,-151.2093,-12.5", "-"], "{catalogue_text}", 0),
    ("the theory's inertial frame", DAY + ["--frame", "teme", "{catalogue}"], None, 0),
    ("ITRF with Earth orientation (ERFA), geodetic, look angles",
     DAY + ["--frame", "itrf", "--eop", "{eop}", "--geodetic"] + PARIS + ["{catalogue}"], None, 0),
    ("GCRS by the IAU 2006/2000A matrix (ERFA)",
     DAY + ["--frame", "gcrs", "--eop", "{eop}", "{catalogue}"], None, 0),
    ("a damaged set among good ones: reported, skipped",
     DAY + ["--geodetic"] + PARIS + ["{damaged}"], None, 1),
    ("passes over Paris for three days, with the Sun",
     ["--passes", "--from", "2024-03-15T00:00Z", "--to", "2024-03-18T00:00Z"] + PARIS
     + ["{catalogue}"], None, 0),
    # The catalogue's sets as orbit mean-elements messages, in each of the
    # four forms (the examples beside the catalogue); XML through the
    # cross-built pugixml.
    ("OMM as CSV", DAY + ["--geodetic"] + PARIS + ["{csv}"], None, 0),
    ("OMM as JSON", DAY + ["--geodetic"] + PARIS + ["{json}"], None, 0),
    ("OMM as XML", DAY + ["--geodetic"] + PARIS + ["{xml}"], None, 0),
    ("OMM as KVN", DAY + ["--geodetic"] + PARIS + ["{kvn}"], None, 0),
    ("OMM as XML on standard input", DAY + ["--input-format", "xml", "-"], "{xml_text}", 0),
    # pugixml's own words for where and why a text is no XML: the same
    # release on both platforms.
    ("XML cut short: the parser's message", DAY + ["{cut_xml}"], None, 1),
]
OMM_FORMS = ("csv", "json", "xml", "kvn")


def run(command, stdin_text, work, **settings):
    # Wine quiet on standard error, where the programs' messages are compared.
    environment = dict(os.environ, WINEDEBUG="-all", **settings)
    result = subprocess.run(command, input=None if stdin_text is None else stdin_text.encode(),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300,
                            cwd=work, env=environment)
    return result.returncode, result.stdout, result.stderr.replace(b"\r\n", b"\n")


def main():
    wine = sys.argv[1]
    windows, linux, catalogue = (os.path.abspath(a) for a in sys.argv[2:5])
    thread_counts = sys.argv[5:] or ["1", "8"]
    with open(catalogue) as f:
        catalogue_text = f.read()
    failures = 0
    rows = 0
    # The catalogues by relative names, in the folder where both programs
    # run: the Windows option parser takes a word that starts with '/' for
    # an option.
    with tempfile.TemporaryDirectory() as work:
        for name, text in (("catalogue.tle", catalogue_text), ("damaged.tle", catalogue_text + CUT_SET),
                           ("eop.c04", EOP)):
            with open(os.path.join(work, name), "w") as f:
                f.write(text)
        files = {"catalogue": "catalogue.tle", "damaged": "damaged.tle", "eop": "eop.c04",
                 "catalogue_text": catalogue_text}
        for form in OMM_FORMS:
            with open(os.path.join(os.path.dirname(catalogue), "catalogue." + form)) as f:
                files[form + "_text"] = f.read()
            with open(os.path.join(work, "catalogue." + form), "w") as f:
                f.write(files[form + "_text"])
            files[form] = "catalogue." + form
        with open(os.path.join(work, "cut.xml"), "w") as f:
            f.write(files["xml_text"][: len(files["xml_text"]) * 2 // 3])
        files["cut_xml"] = "cut.xml"
        for what, arguments, stdin_text, status in CASES:
            arguments = [a.format(**files) for a in arguments]
            stdin_text = None if stdin_text is None else stdin_text.format(**files)
            for threads in thread_counts:
                command = ["--threads", threads] + arguments
                expected = run([linux] + command, stdin_text, work, SGP4ECEF_VECTOR="off")
                actual = run([wine, windows] + command, stdin_text, work)
                problems = []
                if expected[0] != status or expected[1].count(b"\n") < 2:
                    problems.append(f"the Linux program exited with {expected[0]} (not {status}) "
                                    f"or printed no rows")
                if actual[0] != expected[0]:
                    problems.append(f"exit status {actual[0]}, Linux {expected[0]}")
                if actual[1] != expected[1]:
                    problems.append("standard output differs")
                if actual[2] != expected[2]:
                    problems.append(f"messages differ:\n  Windows: {actual[2]!r}\n  Linux:   {expected[2]!r}")
                if problems:
                    failures += 1
                    print(f"FAILED: {what}, {threads} thread(s): " + "; ".join(problems))
                rows += expected[1].count(b"\n")
    print(f"{rows} rows compared")
    print(f"{len(CASES) * len(thread_counts) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
