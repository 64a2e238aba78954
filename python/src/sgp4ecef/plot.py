"""Pictures: ground tracks, height and speed against time, and the passes
over a station on a sky chart.

Command line::

    /usr/bin/python3 -m sgp4ecef.plot CATALOGUE --start 2024-03-15T12:00:00 \\
        --minutes 180 --step 30 --ground-track track.png --profile profile.svg
    /usr/bin/python3 -m sgp4ecef.plot sky CATALOGUE --station 48.21,16.37,200 \\
        --start 2024-03-15T18:00:00 --hours 12 --min-elevation 10 --output sky.png
    /usr/bin/python3 -m sgp4ecef.plot encounter CATALOGUE --sets 90001,90002 \\
        --start 2024-03-15T11:50:00 --hours 2 --threshold-m 5000 --output encounter.png

The format follows the output file's suffix (.png, .svg, .pdf). matplotlib
draws with its Agg backend, off screen. The ground track is drawn over
coastlines by cartopy (``_maps``) from the data Debian's python-cartopy-data
installs; nothing is downloaded.
"""

from __future__ import annotations

import argparse
import datetime as _dt
import os
import sys
from typing import Any, Sequence

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

from ._catalogue import read_catalogue  # noqa: E402
from ._elements import ElementSet  # noqa: E402
from ._parallel import catalogue_states  # noqa: E402
from ._selection import is_selected, selection_items  # noqa: E402
from ._sky import draw_sky  # noqa: E402
from ._times import unix_seconds  # noqa: E402
from .geometry import geodetic  # noqa: E402

__all__ = ["encounter", "ground_track", "height_speed", "main", "sky", "sky_figure"]


def _label(s: ElementSet) -> str:
    return s.name or s.catalogue_number


def ground_track(sets: Sequence[ElementSet], times: Any, path: str | os.PathLike[str], *,
                 title: str | None = None, dpi: int = 80) -> str:
    """Draw the ground tracks of element sets over the given instants, on a map.

    The map has coastlines and a relief background; each track is cut where
    it crosses the antimeridian and where an instant fails, and its start is
    marked with a dot. The picture is 1600 pixels wide; with many sets the
    legend stands beside the map and names the first 20 ("+N more").

    Parameters
    ----------
    sets : sequence of ElementSet
    times : array_like
        Instants (see :meth:`ElementSet.states`).
    path : path
        Output file; its suffix chooses the format (.png, .svg, .pdf).
    title : str, optional
    dpi : int, default 80
        Resolution of raster formats.

    Returns
    -------
    str
        The path written.
    """
    seconds = np.atleast_1d(unix_seconds(times)).reshape(-1)
    states, _ = catalogue_states(sets, seconds)
    lat, lon, _ = geodetic(states)
    from ._maps import draw_ground_tracks  # cartopy: only the maps need it
    tracks = [(_label(s), lon[index], lat[index]) for index, s in enumerate(sets)]
    draw_ground_tracks(tracks, path, title=title or _span_title("Ground track", seconds),
                       dpi=dpi)
    return os.fspath(path)


def height_speed(sets: Sequence[ElementSet], times: Any, path: str | os.PathLike[str], *,
                 title: str | None = None, dpi: int = 80) -> str:
    """Plot height above the ellipsoid (km) and Earth-fixed speed (km/s) against time.

    Parameters are those of :func:`ground_track`; the time axis is in
    minutes from the first instant.
    """
    seconds = np.atleast_1d(unix_seconds(times)).reshape(-1)
    states, _ = catalogue_states(sets, seconds)
    _, _, height = geodetic(states)
    speed = np.sqrt(np.sum(states[..., 3:] * states[..., 3:], axis=-1))
    minutes = (seconds - seconds[0]) / 60.0
    figure, (upper, lower) = plt.subplots(2, 1, sharex=True, figsize=(8, 5.5))
    for index, s in enumerate(sets):
        upper.plot(minutes, height[index] / 1000.0, linewidth=1.2, label=_label(s))
        lower.plot(minutes, speed[index] / 1000.0, linewidth=1.2, label=_label(s))
    upper.set_ylabel("height (km)")
    lower.set_ylabel("Earth-fixed speed (km/s)")
    lower.set_xlabel("minutes after " + _utc(seconds[0]))
    for axes in (upper, lower):
        axes.grid(True, linewidth=0.5, alpha=0.6)
    upper.legend(fontsize="small")
    upper.set_title(title or _span_title("Height and speed", seconds))
    figure.tight_layout()
    figure.savefig(path, dpi=dpi)
    plt.close(figure)
    return os.fspath(path)


def sky(sets: Sequence[ElementSet], station: Any, start: Any, end: Any,
        path: str | os.PathLike[str], *, min_elevation: float = 0.0, visible_only: bool = False,
        title: str | None = None, dpi: int = 80) -> str:
    """Draw the passes of element sets over a station on a polar sky chart.

    Azimuth runs clockwise from north at the top; the zenith is the centre
    and the horizon the rim (radius 90 - elevation). Each pass is a line
    from its rise (a dot, labelled with its UTC time) to its set (an arrow
    head), with its culmination's time and elevation beside its highest
    point. Each set has its colour (and, past 20 sets, a line style) and an
    entry in the legend beside the chart with its number of passes (the
    first 20 sets, "+N more"). A label stands where it overlaps no other
    text; one that fits nowhere near its point is left out, and their
    number is written under the legend.

    Parameters
    ----------
    sets : sequence of ElementSet
    station : Station or (latitude_deg, longitude_deg[, height_m])
    start, end : instant
        The window.
    path : path
        Output file; its suffix chooses the format (.png, .svg, .pdf).
    min_elevation : float, default 0
        Threshold of the passes, degrees (drawn as a dashed circle).
    visible_only : bool, default False
        Only passes seen sunlit from a dark station.
    title : str, optional
    dpi : int, default 80

    Returns
    -------
    str
        The path written.
    """
    figure = sky_figure(sets, station, start, end, min_elevation=min_elevation,
                        visible_only=visible_only, title=title)
    figure.savefig(path, dpi=dpi)
    plt.close(figure)
    return os.fspath(path)


def sky_figure(sets: Sequence[ElementSet], station: Any, start: Any, end: Any, *,
               min_elevation: float = 0.0, visible_only: bool = False,
               title: str | None = None) -> Any:
    """The chart of :func:`sky` as a matplotlib ``Figure``, not yet saved
    (close it with ``matplotlib.pyplot.close`` when done)."""
    from ._passes import Station, catalogue_passes
    from .geometry import look_angles

    where = Station.of(station)
    lists = catalogue_passes(sets, where, start, end, min_elevation)

    def look(s: ElementSet, times: np.ndarray) -> tuple[np.ndarray, np.ndarray]:
        states, _ = s.states(times)
        azimuth, elevation, _, _ = look_angles(states, where.latitude_deg,
                                               where.longitude_deg, where.height_m)
        return azimuth, elevation

    first, last = (int(unix_seconds(start)), int(unix_seconds(end)))
    return draw_sky(sets, lists, look, min_elevation, visible_only,
                    title or f"Passes over {where.latitude_deg:.2f}°, "
                             f"{where.longitude_deg:.2f}°, {_utc(first)} to {_utc(last)}"
                    + (f", above {min_elevation:g}°" if min_elevation else ""))


_CATALOGUE_HELP = ("catalogue file in any format sgp4ecef-batch reads, told from its first "
                   "bytes: tle (two- or three-line element sets), or orbit mean-elements "
                   "messages in csv (a header of keywords), json (an array of objects, or "
                   "one), xml (CCSDS NDM/XML) or kvn (KEYWORD = value lines)")


_SELECT_HELP = ("draw only these sets: comma-separated catalogue numbers (digits or Alpha-5, "
                "ranges 25544-25600) and name globs, case ignored, as sgp4ecef-batch's "
                "--select (25544,'STARLINK-*'); repeatable")


def _selected(catalogue: Sequence[ElementSet], lists: Sequence[str]) -> list[ElementSet]:
    # The library's selection rule, the one sgp4ecef-batch --select follows.
    items = selection_items(lists)
    return [s for s in catalogue if is_selected(items, s)]


def encounter(first: ElementSet, second: ElementSet, event: np.void,
              path: str | os.PathLike[str], *, half_width_s: float | None = None,
              title: str | None = None, dpi: int = 80) -> str:
    """Draw one close approach: the distance around TCA, and the encounter
    plane (perpendicular to the relative velocity at TCA) with the second
    set's place relative to the first.

    Parameters
    ----------
    first, second : ElementSet
        The event's two sets (``event["first"]`` and ``event["second"]`` of
        the screened list).
    event : record of CONJUNCTION_DTYPE
        One record of :func:`catalogue_conjunctions`.
    half_width_s : float, optional
        Seconds either side of TCA (default: the time the relative speed
        takes to cover 20 km, at least 2 s).
    """
    speed = float(event["relative_speed_m_s"])
    width = half_width_s if half_width_s else max(2.0, 20000.0 / max(speed, 1e-3))
    tca = float(event["tca_seconds"]) + float(event["tca_fraction"])
    offsets = np.linspace(-width, width, 401)
    a, _ = first.states(tca + offsets, frame="teme")
    b, _ = second.states(tca + offsets, frame="teme")
    distance = np.linalg.norm(b[:, :3] - a[:, :3], axis=1)
    figure, (left, right) = plt.subplots(1, 2, figsize=(10, 4.2))
    left.plot(offsets, distance / 1000.0, linewidth=1.2)
    left.axvline(0.0, color="0.5", linewidth=0.8, linestyle="--")
    left.set_xlabel("seconds from TCA")
    left.set_ylabel("distance, km")
    left.grid(True, linewidth=0.5, alpha=0.6)
    left.set_title(f"miss {event['miss_distance_m']:.1f} m at {speed:.0f} m/s")
    # The encounter plane: x along the miss vector, y along v × x.
    r = np.asarray(event["relative_position_rtn_m"], dtype=float)
    v = np.asarray(event["relative_velocity_rtn_m_s"], dtype=float)
    x = r / np.linalg.norm(r) if np.linalg.norm(r) > 0 else np.array([1.0, 0.0, 0.0])
    y = np.cross(v / max(np.linalg.norm(v), 1e-12), x)
    miss = float(event["miss_distance_m"])
    right.plot([0.0], [0.0], "o", color="C0", label=_label(first))
    right.plot([float(r @ x)], [float(r @ y)], "o", color="C3", label=_label(second))
    circle = plt.Circle((0.0, 0.0), miss, fill=False, linestyle=":", color="0.5")
    right.add_patch(circle)
    right.set_xlim(-1.5 * miss - 1.0, 1.5 * miss + 1.0)
    right.set_ylim(-1.5 * miss - 1.0, 1.5 * miss + 1.0)
    right.set_aspect("equal")
    right.set_xlabel("along the miss vector, m")
    right.set_ylabel("along v × miss, m")
    right.set_title("encounter plane")
    right.legend(fontsize="small")
    moment = _dt.datetime(1970, 1, 1) + _dt.timedelta(milliseconds=int(event["tca_unix_ms"]))
    figure.suptitle(title or f"{_label(first)} and {_label(second)}, TCA "
                    f"{moment.strftime('%Y-%m-%d %H:%M:%S.%f')[:-3]} UTC")
    figure.tight_layout()
    figure.savefig(path, dpi=dpi)
    plt.close(figure)
    return os.fspath(path)


def _encounter_main(argv: Sequence[str]) -> int:
    from ._conjunctions import catalogue_conjunctions
    parser = argparse.ArgumentParser(
        prog="python3 -m sgp4ecef.plot encounter",
        description="One close approach of two element sets: the distance around TCA and the "
                    "encounter plane.",
        epilog="example: python3 -m sgp4ecef.plot encounter pair.tle --sets 90001,90002 "
               "--start 2024-03-15T11:50:00 --hours 2 --output encounter.png")
    parser.add_argument("catalogue", help=_CATALOGUE_HELP)
    parser.add_argument("--sets", required=True, metavar="FIRST,SECOND",
                        help="the two sets: catalogue numbers or names")
    parser.add_argument("--start", required=True, type=_instant,
                        help="start of the window: ISO date and time (UTC) or Unix seconds")
    parser.add_argument("--hours", type=float, default=24.0, help="length of the window (default 24)")
    parser.add_argument("--threshold-m", type=float, default=5000.0,
                        help="events below this distance, m (default 5000)")
    parser.add_argument("--event", type=int, default=0,
                        help="which event of the pair in the window, from 0 (default the first)")
    parser.add_argument("--output", "-o", required=True, metavar="FILE", help="picture to write")
    parser.add_argument("--dpi", type=int, default=80, help="raster resolution (default 80)")
    arguments = parser.parse_args(argv)
    names = arguments.sets.split(",")
    if len(names) != 2:
        parser.error("--sets needs two sets, FIRST,SECOND")
    catalogue = _read_reporting(arguments.catalogue)
    if catalogue is None:
        return 2
    pair = []
    for name in names:
        found = [s for s in catalogue if name in (s.name, s.catalogue_number)]
        if not found:
            print(f"{arguments.catalogue}: no set {name}", file=sys.stderr)
            return 1
        pair.append(found[0])
    end = arguments.start + int(round(arguments.hours * 3600.0))
    events = catalogue_conjunctions(pair, arguments.start, end, arguments.threshold_m,
                                    primaries=[0])
    if not 0 <= arguments.event < len(events):
        print(f"{len(events)} events of the pair below {arguments.threshold_m:g} m in the "
              f"window; no event {arguments.event}", file=sys.stderr)
        return 1
    encounter(pair[0], pair[1], events[arguments.event], arguments.output, dpi=arguments.dpi)
    return 0


def _read_reporting(path: str):
    """The catalogue of a command line, its problems said on standard error;
    None (said too) when the file cannot be read."""
    try:
        catalogue = read_catalogue(path, warn=False)
    except OSError as error:
        print(f"{path}: {error.strerror}", file=sys.stderr)
        return None
    for problem in catalogue.problems:
        print(problem, file=sys.stderr)
    return catalogue


def _sky_main(argv: Sequence[str]) -> int:
    parser = argparse.ArgumentParser(
        prog="python3 -m sgp4ecef.plot sky",
        description="The passes of element sets over a station on a polar sky chart.",
        epilog="example: python3 -m sgp4ecef.plot sky examples.tle --station 48.21,16.37,200 "
               "--start 2024-03-15T18:00:00 --hours 12 --min-elevation 10 --output sky.png")
    parser.add_argument("catalogue", help=_CATALOGUE_HELP)
    parser.add_argument("--station", required=True, metavar="LAT,LON,H",
                        help="geodetic latitude, longitude (deg) and height (m)")
    parser.add_argument("--start", required=True, type=_instant,
                        help="start of the window: ISO date and time (UTC) or Unix seconds")
    parser.add_argument("--hours", type=float, default=12.0, help="length of the window (default 12)")
    parser.add_argument("--min-elevation", type=float, default=0.0,
                        help="threshold of the passes, degrees (default 0)")
    parser.add_argument("--visible-only", action="store_true",
                        help="only passes seen sunlit from a dark station")
    parser.add_argument("--set", "--select", dest="select", action="append", default=[],
                        metavar="LIST", help=_SELECT_HELP)
    parser.add_argument("--output", "-o", required=True, metavar="FILE", help="picture to write")
    parser.add_argument("--dpi", type=int, default=80, help="raster resolution (default 80)")
    arguments = parser.parse_args(argv)
    try:
        station = tuple(float(v) for v in arguments.station.split(","))
        from ._passes import Station
        Station.of(station)
    except ValueError as error:
        parser.error(f"--station {arguments.station}: {error}")
    from ._passes import _LONGEST_WINDOW_DAYS
    if not 0.0 < arguments.hours <= 24.0 * _LONGEST_WINDOW_DAYS:
        parser.error("--hours must be above 0")
    catalogue = _read_reporting(arguments.catalogue)
    if catalogue is None:
        return 2
    sets = _selected(catalogue, arguments.select)
    if not sets:
        print(f"{arguments.catalogue}: no element set to draw", file=sys.stderr)
        return 1
    end = arguments.start + int(round(arguments.hours * 3600.0))
    sky(sets, station, arguments.start, end, arguments.output,
        min_elevation=arguments.min_elevation, visible_only=arguments.visible_only,
        dpi=arguments.dpi)
    return 1 if any(p.skipped for p in catalogue.problems) else 0


def _utc(second: int) -> str:
    moment = _dt.datetime(1970, 1, 1) + _dt.timedelta(seconds=int(second))
    return moment.strftime("%Y-%m-%d %H:%M:%S UTC")


def _span_title(what: str, seconds: np.ndarray) -> str:
    return f"{what}, {_utc(seconds[0])} + {(seconds[-1] - seconds[0]) / 60:g} min"


def _instant(text: str) -> int:
    if text.lstrip("-").isdigit():
        return int(text)
    moment = _dt.datetime.fromisoformat(text.replace("Z", "+00:00"))
    return int(unix_seconds(moment))


def main(argv: Sequence[str] | None = None) -> int:
    """The command line ``python -m sgp4ecef.plot``; returns the exit status."""
    argv = list(sys.argv[1:] if argv is None else argv)
    if argv[:1] == ["sky"]:
        return _sky_main(argv[1:])
    if argv[:1] == ["encounter"]:
        return _encounter_main(argv[1:])
    parser = argparse.ArgumentParser(
        prog="python3 -m sgp4ecef.plot",
        description="Ground tracks, and height and speed against time, of element sets "
                    "from a catalogue (and 'sky': passes over a station, see "
                    "'python3 -m sgp4ecef.plot sky --help').",
        epilog="example: python3 -m sgp4ecef.plot examples.tle --start 2024-03-15T12:00:00 "
               "--minutes 180 --ground-track track.png --profile profile.svg")
    parser.add_argument("catalogue", help=_CATALOGUE_HELP)
    parser.add_argument("--start", required=True, type=_instant,
                        help="first instant: ISO date and time (UTC unless it says) "
                             "or Unix seconds")
    parser.add_argument("--minutes", type=float, default=180.0,
                        help="length of the span, minutes (default 180)")
    parser.add_argument("--step", type=int, default=30, help="seconds between points (default 30)")
    parser.add_argument("--set", "--select", dest="select", action="append", default=[],
                        metavar="LIST", help=_SELECT_HELP)
    parser.add_argument("--ground-track", metavar="FILE", help="ground-track picture to write")
    parser.add_argument("--profile", metavar="FILE",
                        help="height and speed against time, picture to write")
    parser.add_argument("--dpi", type=int, default=80, help="raster resolution (default 80)")
    arguments = parser.parse_args(argv)
    if not arguments.ground_track and not arguments.profile:
        parser.error("nothing to draw: give --ground-track FILE and/or --profile FILE")
    if arguments.step < 1:
        parser.error("--step must be at least 1 second")
    catalogue = _read_reporting(arguments.catalogue)
    if catalogue is None:
        return 2
    sets = _selected(catalogue, arguments.select)
    if not sets:
        print(f"{arguments.catalogue}: no element set to draw", file=sys.stderr)
        return 1
    count = int(arguments.minutes * 60 // arguments.step) + 1
    times = arguments.start + arguments.step * np.arange(count, dtype=np.int64)
    if arguments.ground_track:
        ground_track(sets, times, arguments.ground_track, dpi=arguments.dpi)
    if arguments.profile:
        height_speed(sets, times, arguments.profile, dpi=arguments.dpi)
    return 1 if any(p.skipped for p in catalogue.problems) else 0


if __name__ == "__main__":
    sys.exit(main())
