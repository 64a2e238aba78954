"""Pictures: written in the format of their suffix, of a plausible size; the
ground track on a map drawn offline, cut at the antimeridian, with a legend
that stays readable for many sets; sets chosen as sgp4ecef-batch's --select
chooses them."""

from __future__ import annotations

import os
import shutil
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

import sgp4ecef
from sgp4ecef import _maps, plot
from sgp4ecef._selection import selection_items, selects
from conftest import GEOSTATIONARY, LOW_ORBIT, MARCH_15, with_checksum

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _sets():
    return [sgp4ecef.ElementSet.from_lines(*LOW_ORBIT, name="LOW"),
            sgp4ecef.ElementSet.from_lines(*GEOSTATIONARY, name="GEO")]


@pytest.mark.parametrize("draw", [plot.ground_track, plot.height_speed])
@pytest.mark.parametrize("suffix", [".png", ".svg"])
def test_pictures_in_the_format_of_the_suffix(tmp_path, draw, suffix):
    path = tmp_path / f"picture{suffix}"
    draw(_sets(), MARCH_15 + 60 * np.arange(200), path)
    data = path.read_bytes()
    assert 5_000 < len(data) < 4_000_000  # the map carries a relief image
    if suffix == ".png":
        assert data.startswith(PNG_SIGNATURE)
        width, height = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
        assert 400 < width <= 1600 and 300 < height < 2000
        if draw is plot.ground_track:
            assert width == 1600
    else:
        assert b"<svg" in data[:2000] and data.rstrip().endswith(b"</svg>")


def test_command_line_draws_both_pictures(tmp_path):
    catalogue = Path(__file__).resolve().parents[1] / "examples" / "sample.tle"
    track, profile = tmp_path / "track.png", tmp_path / "profile.svg"
    run = subprocess.run([sys.executable, "-m", "sgp4ecef.plot", str(catalogue),
                          "--start", "2024-03-15T12:00:00", "--minutes", "120", "--step", "60",
                          "--set", "low orbit*", "--set", "099002,nothing",
                          "--ground-track", str(track), "--profile", str(profile)],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert track.read_bytes().startswith(PNG_SIGNATURE)
    assert b"<svg" in profile.read_bytes()[:2000]


def test_command_line_without_an_output_is_a_usage_error(tmp_path):
    run = subprocess.run([sys.executable, "-m", "sgp4ecef.plot", "x.tle", "--start", "0"],
                         capture_output=True, text=True)
    assert run.returncode == 2 and "nothing to draw" in run.stderr


def _png_width(path):
    return int.from_bytes(path.read_bytes()[16:20], "big")


def test_many_sets_put_the_legend_beside_the_map_capped_with_a_count(tmp_path):
    sets = []
    for i in range(30):
        number = f"{10000 + i:05d}"
        line1 = with_checksum("1 " + number + LOW_ORBIT[0][7:])
        line2 = with_checksum("2 " + number + LOW_ORBIT[1][7:17] + f"{12.0 * i:8.4f}" +
                              LOW_ORBIT[1][25:])
        sets.append(sgp4ecef.ElementSet.from_lines(line1, line2, name=f"SAT-{i}"))
    seconds = MARCH_15 + 60 * np.arange(100)
    states, _ = sgp4ecef.catalogue_states(sets, seconds)
    lat, lon, _ = sgp4ecef.geodetic(states)
    tracks = [(s.name, lon[i], lat[i]) for i, s in enumerate(sets)]
    path = tmp_path / "many.png"
    labels = _maps.draw_ground_tracks(tracks, path, title="many")
    assert labels == [f"SAT-{i}" for i in range(20)] + ["start of a track", "+10 more"]
    assert _png_width(path) == 1600
    few = _maps.draw_ground_tracks(tracks[:2], tmp_path / "few.png", title="few")
    assert few == ["SAT-0", "SAT-1", "start of a track"]


@pytest.mark.parametrize("lon, lat, pieces", [
    # 170 to -170 eastward: the crossing halfway, at latitude 5.
    ([160, 170, -170, -160], [0, 0, 10, 10],
     [([160, 170, 180], [0, 0, 5]), ([-180, -170, -160], [5, 10, 10])]),
    # -175 to 165 westward: a quarter of the way, at latitude -2.
    ([-175, 165], [0, -8], [([-175, -180], [0, -2]), ([180, 165], [-2, -8])]),
    # A failed instant (NaN) ends a piece; 180 degrees exactly is no crossing.
    ([10, 20, np.nan, -90, 90], [0, 1, np.nan, 2, 3],
     [([10, 20], [0, 1]), ([-90, 90], [2, 3])]),
])
def test_tracks_split_at_the_antimeridian_on_the_boundary(lon, lat, pieces):
    got = _maps.split_at_antimeridian(np.array(lon, float), np.array(lat, float))
    assert [(list(x), list(y)) for x, y in got] == [(list(map(float, x)), list(map(float, y)))
                                                    for x, y in pieces]


@pytest.mark.parametrize("items, number, name, selected", [
    ([], "99001", "LOW", True),                      # no items: every set
    (["99001"], "99001", "LOW", True),
    (["099001"], "99001", "LOW", True),              # the number's value
    (["9900"], "99001", "LOW", False),               # digits are no prefix
    (["low*"], "99001", "LOW ORBIT", True),          # globs ignore case
    (["LOW"], "99001", "LOW ORBIT", False),          # a glob matches the whole name
    (["990?1"], "99001", "", True),                  # globs match the number too
    (["GEO-[0-9]"], "99002", "geo-4", True),
    (["STARLINK-*", "25544"], "25544", "ISS", True),
])
def test_selection_as_sgp4ecef_batch_select(items, number, name, selected):
    assert selects(items, int(number), name) is selected


def test_selection_items_are_comma_separated_and_repeatable():
    assert selection_items(["25544,STARLINK-*", "", "GEO,,"]) == ["25544", "STARLINK-*", "GEO"]


def test_map_is_drawn_with_the_network_unreachable(tmp_path):
    """No socket may be opened, and cartopy's own data folders are empty:
    the coastlines and the background come from the installed data package."""
    catalogue = Path(__file__).resolve().parents[1] / "examples" / "sample.tle"
    track = tmp_path / "track.png"
    script = (
        "import socket, sys, runpy\n"
        "def refuse(*args, **kwargs):\n"
        "    raise OSError('network unreachable in this test')\n"
        "socket.socket.connect = socket.socket.connect_ex = refuse\n"
        "socket.create_connection = socket.getaddrinfo = refuse\n"
        "sys.argv = ['plot'] + sys.argv[1:]\n"
        "runpy.run_module('sgp4ecef.plot', run_name='__main__')\n")
    command = [sys.executable, "-c", script, str(catalogue), "--start", "2024-03-15T12:00:00",
               "--minutes", "100", "--ground-track", str(track)]
    if shutil.which("unshare") and subprocess.run(["unshare", "-n", "true"],
                                                  capture_output=True).returncode == 0:
        command = ["unshare", "-n"] + command  # no network namespace at all
    environment = dict(os.environ, XDG_DATA_HOME=str(tmp_path / "data"),
                       HOME=str(tmp_path), CARTOPY_DATA_DIR="")
    run = subprocess.run(command, capture_output=True, text=True, env=environment)
    assert run.returncode == 0, run.stderr
    assert _png_width(track) == 1600
    assert not (tmp_path / "data").exists(), "cartopy wrote to its download folder"


def test_a_missing_map_file_is_an_error_not_a_download():
    downloader = next(iter(cartopy_downloaders().values()))
    with _maps.offline_cartopy():
        offline = next(iter(cartopy_downloaders().values()))
        with pytest.raises(RuntimeError, match="downloads nothing"):
            offline._urlopen("https://example.invalid/coastlines.zip")
    assert next(iter(cartopy_downloaders().values())) is downloader


def cartopy_downloaders():
    import cartopy
    return cartopy.config["downloaders"]


def _dozen_passes():
    # Six low orbits in planes 25 degrees apart: 21 passes above 10 degrees
    # over Vienna in one night, many rising in the same part of the sky.
    sets = []
    for k in range(6):
        number = f"{99101 + k:05d}"
        line1 = with_checksum("1 " + number + LOW_ORBIT[0][7:])
        line2 = with_checksum("2 " + number + f" {51.64 + 5 * k:8.4f} {100.0 + 25.0 * k:8.4f}"
                              + LOW_ORBIT[1][25:43] + f"{40.0 * k:8.4f}" + LOW_ORBIT[1][51:])
        sets.append(sgp4ecef.ElementSet.from_lines(line1, line2, name=f"SAMPLE {'ABCDEF'[k]}"))
    return sets


def test_the_sky_chart_of_many_passes_is_readable(tmp_path):
    # One colour per set, a legend naming each with its passes, and no two
    # texts overlapping anywhere on the chart; every pass labelled at its
    # rise and its culmination unless a label is counted as left out.
    import matplotlib.pyplot as plt
    from matplotlib.colors import to_hex
    sets = _dozen_passes()
    station, start, end = (48.21, 16.37, 200.0), "2024-03-15T18:00", "2024-03-16T06:00"
    counts = [len(p) for p in sgp4ecef.catalogue_passes(sets, station, start, end, 10.0)]
    assert sum(counts) >= 12 and all(counts)
    figure = plot.sky_figure(sets, station, start, end, min_elevation=10.0)
    try:
        figure.canvas.draw()
        renderer = figure.canvas.get_renderer()
        axes = figure.axes[0]
        legend = figure.legends[0]
        assert [t.get_text() for t in legend.get_texts()][:len(sets)] == [
            f"{s.name} ({n} pass{'es' if n > 1 else ''})" for s, n in zip(sets, counts)]
        handles = getattr(legend, "legend_handles", None) or legend.legendHandles  # 3.7 renamed it
        legend_colours = [to_hex(h.get_color()) for h in handles[:len(sets)]]
        assert len(set(legend_colours)) == len(sets)
        # Lines of a pass (more than two points) carry their set's colour.
        pass_colours = [to_hex(line.get_color()) for line in axes.get_lines()
                        if len(line.get_xdata()) > 2 and line.get_linestyle() == "-"]
        assert sorted(pass_colours) == sorted(c for c, n in zip(legend_colours, counts)
                                              for _ in range(n))
        texts = [t for t in axes.texts if t.get_text()]
        left_out = [t.get_text() for t in figure.texts]
        missing = int(left_out[0].split()[0]) if left_out else 0
        assert len(texts) + missing == 2 * sum(counts)
        assert missing <= 2
        boxes = [t.get_window_extent(renderer) for t in texts + figure.texts
                 + legend.get_texts() + axes.get_xticklabels() + axes.get_yticklabels()
                 + [axes.title] if t.get_text()]
        for i, one in enumerate(boxes):
            assert figure.bbox.contains(one.x0, one.y0) and figure.bbox.contains(one.x1, one.y1)
            for other in boxes[i + 1:]:
                assert not one.overlaps(other), (one, other)
    finally:
        plt.close(figure)
    path = tmp_path / "sky.png"
    plot.sky(sets, station, start, end, path, min_elevation=10.0)
    assert path.read_bytes().startswith(PNG_SIGNATURE)


@pytest.mark.parametrize("command", [[], ["sky"]], ids=["pictures", "sky"])
def test_the_help_names_every_catalogue_format(command):
    run = subprocess.run([sys.executable, "-m", "sgp4ecef.plot", *command, "--help"],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    words = run.stdout.replace(",", " ").replace(")", " ").replace("(", " ").split()
    for name in ("tle", "csv", "json", "xml", "kvn"):
        assert name in words, run.stdout


@pytest.mark.parametrize("suffix", ["tle", "csv", "json", "xml", "kvn"])
def test_the_sky_command_draws_from_every_catalogue_format(tmp_path, suffix):
    # What the help promises: the bundled catalogue in each format.
    catalogue = Path(__file__).resolve().parents[2] / "examples" / f"catalogue.{suffix}"
    output = tmp_path / "sky.png"
    run = subprocess.run([sys.executable, "-m", "sgp4ecef.plot", "sky", str(catalogue),
                          "--station", "48.21,16.37,200", "--start", "2024-03-15T18:00:00",
                          "--hours", "12", "--min-elevation", "10", "--output", str(output)],
                         capture_output=True, text=True)
    assert run.returncode == 0 and run.stderr == "", run.stderr
    assert output.read_bytes().startswith(PNG_SIGNATURE)
