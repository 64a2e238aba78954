"""Ground tracks drawn over coastlines, offline.

cartopy draws the map in a plate carrée projection with the coarse GSHHS
coastlines that Debian's python-cartopy-data ships, land filled in a light
colour (flat colours keep the tracks in front and the picture small; the
package's Natural Earth relief image is there too, but a photograph under
thin lines reads worse). Nothing is downloaded: while a map is drawn,
cartopy's downloaders refuse with a message instead of fetching a file
that is not installed.
"""

from __future__ import annotations

import contextlib
import copy
import logging
import os
from typing import Iterator, Sequence

import matplotlib

matplotlib.use("Agg")
from ._proj import import_pyproj  # noqa: E402

import_pyproj()  # before cartopy imports it: see _proj
import cartopy  # noqa: E402
import cartopy.crs as ccrs  # noqa: E402
import cartopy.feature as cfeature  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.lines import Line2D  # noqa: E402

from ._sky import LEGEND_ENTRIES  # noqa: E402  tracks named in the legend at most

# Above this many tracks the legend goes beside the map instead of on it.
LEGEND_INSIDE = 6
WIDTH_PX = 1600
OCEAN = "#dce9f2"
LAND = "#f1ede2"


def split_at_antimeridian(lon: np.ndarray, lat: np.ndarray) -> list[tuple[np.ndarray, np.ndarray]]:
    """Pieces of a track that never jump across the map.

    A step of more than 180 degrees of longitude crosses the antimeridian:
    the piece ends there and the next begins there, at the point
    interpolated linearly in longitude on the boundary (as sgp4ecef-batch's
    GeoJSON and KML do). A NaN longitude (an instant that failed) ends a
    piece as well.
    """
    pieces: list[tuple[np.ndarray, np.ndarray]] = []
    piece_lon: list[float] = []
    piece_lat: list[float] = []

    def close() -> None:
        if piece_lon:
            pieces.append((np.array(piece_lon), np.array(piece_lat)))
        piece_lon.clear()
        piece_lat.clear()

    previous: tuple[float, float] | None = None
    for x, y in zip(np.asarray(lon, dtype=float), np.asarray(lat, dtype=float)):
        if not (np.isfinite(x) and np.isfinite(y)):
            close()
            previous = None
            continue
        if previous is not None and abs(x - previous[0]) > 180.0:
            eastward = x < previous[0]
            boundary = 180.0 if eastward else -180.0
            unwrapped = x + 360.0 if eastward else x - 360.0
            fraction = (boundary - previous[0]) / (unwrapped - previous[0])
            crossing = previous[1] + fraction * (y - previous[1])
            piece_lon.append(boundary)
            piece_lat.append(crossing)
            close()
            piece_lon.append(-boundary)
            piece_lat.append(crossing)
        piece_lon.append(x)
        piece_lat.append(y)
        previous = (x, y)
    close()
    return pieces


@contextlib.contextmanager
def offline_cartopy() -> Iterator[None]:
    """cartopy reads only the files installed; a missing one is an error, not a download."""
    saved = cartopy.config["downloaders"]

    def refuse(downloader):
        # Every download of cartopy's downloaders opens its URL here; the
        # installed files are found before it.
        def urlopen(url):
            raise RuntimeError(f"cartopy has no local copy of {url} and sgp4ecef downloads "
                               "nothing: install Debian's python-cartopy-data")
        offline = copy.copy(downloader)
        offline._urlopen = urlopen
        return offline

    cartopy.config["downloaders"] = {key: refuse(d) for key, d in saved.items()}
    # The coarse coastlines hold a few rings the shapefile reader warns about
    # (holes without an island); they draw as they should.
    reader_log = logging.getLogger("shapefile")
    level = reader_log.level
    reader_log.setLevel(logging.ERROR)
    try:
        yield
    finally:
        cartopy.config["downloaders"] = saved
        reader_log.setLevel(level)


def draw_ground_tracks(tracks: Sequence[tuple[str, np.ndarray, np.ndarray]],
                       path: str | os.PathLike[str], *, title: str, dpi: int = 80) -> list[str]:
    """Draw ground tracks over coastlines and write the picture.

    Parameters
    ----------
    tracks : sequence of (label, lon, lat)
        Longitudes and geodetic latitudes in degrees; NaN where an instant failed.
    path : path
        Output file; its suffix chooses the format (.png, .svg, .pdf).
    title : str
    dpi : int, default 80
        Resolution of raster formats; the figure is 1600 pixels wide.

    Returns
    -------
    list of str
        The legend's entries, in order.
    """
    outside = len(tracks) > LEGEND_INSIDE
    width_in = WIDTH_PX / dpi
    # The map's axes keep the projection's 2:1 shape; a legend beside it
    # takes a fifth of the width.
    map_width = 0.76 if outside else 0.94
    height_in = width_in * map_width / 2.0 / 0.86
    figure = plt.figure(figsize=(width_in, height_in), dpi=dpi)
    with offline_cartopy():
        axes = figure.add_axes([0.03, 0.06, map_width, 0.86], projection=ccrs.PlateCarree())
        axes.set_global()
        axes.set_facecolor(OCEAN)
        axes.add_feature(cfeature.GSHHSFeature(scale="coarse", levels=[1]),
                         facecolor=LAND, edgecolor="0.35", linewidth=0.5)
        grid = axes.gridlines(draw_labels=True, linewidth=0.4, color="0.4", alpha=0.6,
                              xlocs=range(-180, 181, 30), ylocs=range(-90, 91, 30))
        grid.top_labels = grid.right_labels = False
        handles: list[Line2D] = []
        for label, lon, lat in tracks:
            color = None
            line = None
            for piece_lon, piece_lat in split_at_antimeridian(lon, lat):
                (line,) = axes.plot(piece_lon, piece_lat, linewidth=1.4, color=color,
                                    transform=ccrs.PlateCarree())
                color = line.get_color()
            finite = np.flatnonzero(np.isfinite(lon) & np.isfinite(lat))
            if finite.size:
                axes.plot(lon[finite[0]], lat[finite[0]], "o", color=color, markersize=7,
                          markeredgecolor="black", markeredgewidth=0.8,
                          transform=ccrs.PlateCarree())
            if line is not None:
                handles.append(Line2D([], [], color=color, linewidth=2, label=label))
        axes.set_title(title, fontsize="x-large")
        shown = handles[:LEGEND_ENTRIES]
        shown.append(Line2D([], [], marker="o", linestyle="none", color="0.6",
                            markeredgecolor="black", markersize=7, label="start of a track"))
        if len(handles) > LEGEND_ENTRIES:
            shown.append(Line2D([], [], linestyle="none",
                                label=f"+{len(handles) - LEGEND_ENTRIES} more"))
        if outside:
            legend = figure.legend(handles=shown, loc="center left",
                                   bbox_to_anchor=(0.03 + map_width + 0.01, 0.5),
                                   fontsize="medium", frameon=False)
        else:
            legend = axes.legend(handles=shown, loc="lower left", fontsize="medium",
                                 framealpha=0.85)
        figure.savefig(path, dpi=dpi)
    plt.close(figure)
    return [text.get_text() for text in legend.get_texts()]
