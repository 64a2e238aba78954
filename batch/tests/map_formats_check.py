#!/usr/bin/python3
"""The map formats of sgp4ecef-batch read back by independent parsers.

GeoJSON and CZML with Python's json, KML with xml.etree; each compared with
the CSV rows of the same run (instants and values), GeoJSON geometry checked
with shapely (is_valid, no segment longer than 180 degrees of longitude),
and every format byte-identical for 1 and 8 threads. Two runs: a long
schedule (more than 4096 instants: each set is written in chunks) with a
set that decays partway, and a short one with many sets.

usage: map_formats_check.py SGP4ECEF_BATCH
"""

import csv
import io
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from shapely.geometry import shape

from sample_sets import DECAYING, GEO, LOW

BATCH = sys.argv[1]
KML_NS = "{http://www.opengis.net/kml/2.2}"


def with_checksum(line):
    total = sum(int(c) if c.isdigit() else (1 if c == "-" else 0) for c in line[:68])
    return line[:68] + str(total % 10)


def many_sets(count):
    """Low orbits in planes 1.2 degrees apart, names with XML's markup characters."""
    sets = []
    for i in range(count):
        number = f"{10000 + i:05d}"
        line1 = with_checksum("1 " + number + LOW[1][7:])
        line2 = with_checksum("2 " + number + LOW[2][7:17] + f"{(1.2 * i) % 360:8.4f}" + LOW[2][25:])
        name = 'A & <B> "C"' if i == 7 else f"SAT-{i}"
        sets.append((name, line1, line2))
    return sets


def run(arguments, threads):
    done = subprocess.run([BATCH, *arguments, "--threads", str(threads)], capture_output=True)
    assert done.returncode in (0, 1), done.stderr.decode()
    return done.stdout, done.stderr.decode()


def csv_sets(text):
    """The CSV rows grouped by set, in order: (catalog, name, rows)."""
    groups = []
    for row in csv.DictReader(io.StringIO(text.decode())):
        key = (row["catalog_number"], row["name"])
        if not groups or groups[-1][0] != key or groups[-1][2] is None:
            groups.append([key, row["epoch_utc"], []])
        groups[-1][2].append(row)
    return groups


def close(a, b, tolerance):
    return abs(a - b) <= tolerance


def expected_parts(rows):
    """Runs of two or more successive ok rows: the lines a track must have."""
    runs, current = [], []
    for row in rows:
        if row["status"] == "ok":
            current.append(row)
        else:
            if len(current) >= 2:
                runs.append(current)
            current = []
    if len(current) >= 2:
        runs.append(current)
    return runs


def check_geojson(text, groups, first, last):
    document = json.loads(text)
    assert document["type"] == "FeatureCollection"
    features = document["features"]
    tracks = [f for f in features if f["geometry"]["type"] == "MultiLineString"]
    assert len(tracks) == len(groups), (len(tracks), len(groups))
    for feature, ((catalog, name), epoch, rows) in zip(tracks, groups):
        p = feature["properties"]
        assert (p["catalog_number"], p["name"], p["epoch_utc"]) == (catalog, name, epoch), p
        assert (p["first_utc"], p["last_utc"]) == (first, last), p
        geometry = shape(feature["geometry"])
        assert geometry.is_valid, (name, geometry)
        parts = feature["geometry"]["coordinates"]
        # No segment jumps across the map; crossings are on the boundary.
        for part in parts:
            assert len(part) >= 2, part
            for a, b in zip(part, part[1:]):
                assert abs(b[0] - a[0]) <= 180.0, (name, a, b)
        for a, b in zip(parts, parts[1:]):
            if abs(a[-1][0]) == 180.0 and abs(b[0][0]) == 180.0:
                assert a[-1][0] == -b[0][0] and a[-1][1:] == b[0][1:], (a[-1], b[0])
        # Without the interpolated points, the vertices are the CSV rows of
        # the runs of ok rows, and the parts are the runs cut at crossings.
        runs = expected_parts(rows)
        vertices = [v for part in parts for v in part if abs(v[0]) != 180.0]
        wanted = [r for run_ in runs for r in run_]
        assert len(vertices) == len(wanted), (name, len(vertices), len(wanted))
        for v, r in zip(vertices, wanted):
            assert close(v[0], float(r["lon_deg"]), 5.1e-9) and \
                close(v[1], float(r["lat_deg"]), 5.1e-9) and \
                close(v[2], float(r["height_m"]), 5.1e-4), (v, r)
        crossings = sum(abs(float(b["lon_deg"]) - float(a["lon_deg"])) > 180.0
                        for run_ in runs for a, b in zip(run_, run_[1:]))
        assert len(parts) == len(runs) + crossings, (name, len(parts), len(runs), crossings)
    return tracks


def check_points(text, jsonl, groups):
    """Each set's track, then a Point per ok row: the row's JSON Lines object."""
    features = json.loads(text)["features"]
    kinds = [f["geometry"]["type"] for f in features]
    starts = [i for i, kind in enumerate(kinds) if kind == "MultiLineString"]
    assert len(starts) == len(groups)
    points = [f for f in features if f["geometry"]["type"] == "Point"]
    rows = [json.loads(line) for line in jsonl.decode().splitlines()]
    rows = [r for r in rows if r["status"] == "ok"]
    geodetic = [r for g in groups for r in g[2] if r["status"] == "ok"]
    assert len(points) == len(rows) == len(geodetic), (len(points), len(rows))
    for point, row, g in zip(points, rows, geodetic):
        assert point["properties"] == row, (point, row)
        lon, lat, height = point["geometry"]["coordinates"]
        assert close(lon, float(g["lon_deg"]), 5.1e-9) and close(lat, float(g["lat_deg"]), 5.1e-9)
        assert close(height, float(g["height_m"]), 5.1e-4)


def check_czml(text, groups, first, last, first_unix):
    packets = json.loads(text)
    assert packets[0]["id"] == "document" and packets[0]["version"] == "1.0"
    assert len(packets) == len(groups) + 1
    ids = set()
    for packet, ((catalog, name), _, rows) in zip(packets[1:], groups):
        ids.add(packet["id"])
        assert packet["name"] == (name or catalog) and packet["availability"] == f"{first}/{last}"
        position = packet["position"]
        assert position["referenceFrame"] == "FIXED" and position["epoch"] == first
        assert position["interpolationAlgorithm"] == "LAGRANGE"
        samples = position["cartesian"]
        ok = [r for r in rows if r["status"] == "ok"]
        assert len(samples) == 4 * len(ok), (name, len(samples), len(ok))
        for i, r in enumerate(ok):
            t, x, y, z = samples[4 * i:4 * i + 4]
            assert t == float(r["time_unix"]) - first_unix, (t, r["time_unix"])
            assert (x, y, z) == (float(r["x_m"]), float(r["y_m"]), float(r["z_m"])), (x, r)
    assert len(ids) == len(groups), "packet ids repeat"


def check_kml(text, groups, tracks, first, last):
    root = ET.fromstring(text)
    assert root.tag == KML_NS + "kml", root.tag
    placemarks = root.findall(f"{KML_NS}Document/{KML_NS}Placemark")
    assert len(placemarks) == len(groups)
    for placemark, ((catalog, name), _, _), track in zip(placemarks, groups, tracks):
        assert placemark.findtext(KML_NS + "name") == (name or catalog)
        assert placemark.findtext(f"{KML_NS}TimeSpan/{KML_NS}begin") == first
        assert placemark.findtext(f"{KML_NS}TimeSpan/{KML_NS}end") == last
        lines = placemark.findall(f"{KML_NS}MultiGeometry/{KML_NS}LineString")
        parts = []
        for line in lines:
            assert line.findtext(KML_NS + "altitudeMode") == "absolute"
            parts.append([[float(v) for v in t.split(",")]
                          for t in line.findtext(KML_NS + "coordinates").split()])
        # The same parts as GeoJSON's, to the digit.
        assert parts == track["geometry"]["coordinates"], name


def check_run(label, catalogue, schedule, first, last, first_unix):
    csv_text, _ = run([*schedule, "--geodetic", catalogue], 8)
    groups = csv_sets(csv_text)
    outputs = {}
    for form in (["--format", "geojson"], ["--format", "geojson", "--points"],
                 ["--format", "kml"], ["--format", "czml"]):
        one, one_err = run([*schedule, *form, catalogue], 1)
        eight, eight_err = run([*schedule, *form, catalogue], 8)
        assert one == eight, f"{label} {form}: 1 and 8 threads differ"
        assert one_err == eight_err, (one_err, eight_err)
        outputs[" ".join(form[1:])] = (one, one_err)
    tracks = check_geojson(outputs["geojson"][0], groups, first, last)
    jsonl, _ = run([*schedule, "--format", "jsonl", catalogue], 8)
    check_points(outputs["geojson --points"][0], jsonl, groups)
    check_kml(outputs["kml"][0], groups, tracks, first, last)
    check_czml(outputs["czml"][0], groups, first, last, first_unix)
    print(f"{label}: {len(groups)} sets, "
          f"{sum(len(g[2]) for g in groups)} rows: GeoJSON, KML, CZML agree with CSV")
    return outputs


def check_one_warning(outputs):
    """Failed instants are left out of the track with one warning per set."""
    for form, (_, messages) in outputs.items():
        warnings = [m for m in messages.splitlines() if "left out of the track" in m]
        assert len(warnings) == 1 and '"DECAYING"' in warnings[0], (form, messages)


def main():
    with tempfile.TemporaryDirectory() as folder:
        long_catalogue = os.path.join(folder, "long.tle")
        with open(long_catalogue, "w") as f:
            f.write("".join("\n".join(s) + "\n" for s in (GEO, LOW, DECAYING)))
        # 5761 instants: two chunks and a part of one per set; DECAYING fails
        # from 14:16 on, all through its later chunks.
        outputs = check_run("long schedule", long_catalogue,
                            ["--from", "2024-03-15T10:00Z", "--to", "2024-03-17T10:00Z",
                             "--step", "30s"],
                            "2024-03-15T10:00:00Z", "2024-03-17T10:00:00Z", 1710496800)
        check_one_warning(outputs)

        short_catalogue = os.path.join(folder, "short.tle")
        with open(short_catalogue, "w") as f:
            f.write("".join("\n".join(s) + "\n" for s in many_sets(200)))
            f.write("\n".join(DECAYING) + "\n")
        # 181 instants: whole sets in a unit; DECAYING fails from 14:16 on.
        outputs = check_run("short schedule", short_catalogue,
                            ["--from", "2024-03-15T12:00Z", "--to", "2024-03-15T15:00Z",
                             "--step", "1m"],
                            "2024-03-15T12:00:00Z", "2024-03-15T15:00:00Z", 1710504000)
        check_one_warning(outputs)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
