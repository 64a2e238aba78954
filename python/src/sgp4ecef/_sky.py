"""The sky chart: passes over a station on polar axes, one colour per
element set, a legend of the sets, and labels placed where they overlap
nothing else written on the chart.

Only matplotlib is needed (no map).
"""

from __future__ import annotations

import datetime as _dt
from dataclasses import dataclass
from typing import Any, Sequence

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.figure import Figure  # noqa: E402
from matplotlib.lines import Line2D  # noqa: E402
from matplotlib.transforms import Bbox  # noqa: E402

__all__ = ["LEGEND_ENTRIES", "capped_legend", "draw_sky", "set_styles"]

# Sets named in a legend at most; the others are counted as "+N more".
LEGEND_ENTRIES = 20
_LINE_STYLES = ("-", "--", ":", "-.")
# Where a label may stand beside its point: directions (x, y) and distances
# in points, nearest first. Labels that fit nowhere are left out and counted.
_DIRECTIONS = ((1, 1), (1, -1), (-1, 1), (-1, -1), (1, 0), (-1, 0), (0, 1), (0, -1))
_DISTANCES_PT = (3.0, 10.0, 18.0)
_PADDING_PX = 1.0


def capped_legend(handles: list[Line2D]) -> list[Line2D]:
    """The first LEGEND_ENTRIES handles and, when there are more, an entry
    "+N more"."""
    shown = handles[:LEGEND_ENTRIES]
    if len(handles) > LEGEND_ENTRIES:
        shown.append(Line2D([], [], linestyle="none",
                            label=f"+{len(handles) - LEGEND_ENTRIES} more"))
    return shown


def set_styles(count: int) -> list[tuple[Any, str]]:
    """A colour and a line style per set, no two alike for up to 80 sets:
    the 10 colours of tab10 up to 10 sets, else the 20 of tab20, in turn
    with four line styles."""
    palette = plt.get_cmap("tab10" if count <= 10 else "tab20").colors
    return [(palette[index % len(palette)], _LINE_STYLES[(index // len(palette)) % 4])
            for index in range(count)]


@dataclass
class _Label:
    text: str
    theta: float
    radius: float
    color: Any
    size: float


def _clock(second: float) -> str:
    moment = _dt.datetime(1970, 1, 1) + _dt.timedelta(seconds=round(second))
    return moment.strftime("%H:%M")


def _fits(box: Bbox, taken: list[Bbox], inside: Bbox) -> bool:
    padded = box.padded(_PADDING_PX)
    return (inside.x0 <= box.x0 and box.x1 <= inside.x1 and inside.y0 <= box.y0
            and box.y1 <= inside.y1 and not any(padded.overlaps(other) for other in taken))


def _place(figure: Figure, axes: Any, labels: list[_Label], taken: list[Bbox]) -> int:
    """Writes each label beside its point where it overlaps no text already
    on the figure (taken grows with each); returns how many fit nowhere."""
    renderer = figure.canvas.get_renderer()
    inside = figure.bbox
    left_out = 0
    for label in labels:
        # On a light ground: the label stays legible where it crosses a line.
        text = axes.annotate(label.text, (label.theta, label.radius), fontsize=label.size,
                             color=label.color, textcoords="offset points", xytext=(0, 0),
                             bbox=dict(boxstyle="square,pad=0.05", facecolor="white",
                                       edgecolor="none", alpha=0.7))
        for distance in _DISTANCES_PT:
            placed = False
            for dx, dy in _DIRECTIONS:
                text.set_position((dx * distance, dy * distance))
                text.set_horizontalalignment({1: "left", -1: "right", 0: "center"}[dx])
                text.set_verticalalignment({1: "bottom", -1: "top", 0: "center"}[dy])
                box = text.get_window_extent(renderer)
                if _fits(box, taken, inside):
                    taken.append(box)
                    placed = True
                    break
            if placed:
                break
        else:
            text.remove()
            left_out += 1
    return left_out


def draw_sky(sets: Sequence[Any], lists: Sequence[Any], states_of: Any, min_elevation: float,
             visible_only: bool, title: str) -> Figure:
    """The chart of the passes ``lists[i]`` of ``sets[i]``; states_of(set,
    times) gives the look angles (azimuth, elevation) along a pass."""
    figure = plt.figure(figsize=(10.0, 7.5))
    axes = figure.add_axes((0.04, 0.05, 0.64, 0.86), projection="polar")
    axes.set_theta_zero_location("N")
    axes.set_theta_direction(-1)
    axes.set_rlim(0, 90)
    axes.set_rticks([0, 30, 60, 90])
    axes.set_yticklabels(["90°", "60°", "30°", "0°"], fontsize=7, color="0.45")
    axes.set_rlabel_position(180.0 + 22.5)
    axes.set_xticks(np.radians(np.arange(0, 360, 45)))
    axes.set_xticklabels(["N", "NE", "E", "SE", "S", "SW", "W", "NW"])
    if min_elevation > 0.0:
        circle = np.linspace(0.0, 2.0 * np.pi, 361)
        axes.plot(circle, np.full_like(circle, 90.0 - min_elevation), "--", color="0.6",
                  linewidth=0.8)
    rises: list[_Label] = []
    culminations: list[_Label] = []
    handles: list[Line2D] = []
    for (color, style), s, passes in zip(set_styles(len(sets)), sets, lists):
        drawn = 0
        for p in passes:
            if visible_only and not p.visible:
                continue
            times = np.linspace(p.aos.time, p.los.time, max(2, int(p.duration_s // 5) + 2))
            azimuth, elevation = states_of(s, times)
            theta, radius = np.radians(azimuth), 90.0 - np.clip(elevation, -1.0, 90.0)
            axes.plot(theta, radius, linewidth=1.4, color=color, linestyle=style)
            axes.plot(theta[0], radius[0], "o", color=color, markersize=4)
            axes.annotate("", xy=(theta[-1], radius[-1]), xytext=(theta[-2], radius[-2]),
                          arrowprops=dict(arrowstyle="->", color=color, lw=1.4))
            rises.append(_Label(_clock(p.aos.time), theta[0], radius[0], color, 8.0))
            top = p.culmination
            culminations.append(_Label(f"{_clock(top.time)} {top.elevation_deg:.0f}°",
                                       np.radians(top.azimuth_deg), 90.0 - top.elevation_deg,
                                       color, 7.0))
            drawn += 1
        if drawn:
            name = getattr(s, "name", None) or s.catalogue_number
            handles.append(Line2D([], [], color=color, linestyle=style, linewidth=2,
                                  label=f"{name} ({drawn} pass{'es' if drawn > 1 else ''})"))
    axes.set_title(title + ("" if handles else " (none)"), fontsize=9)
    shown = capped_legend(handles)
    shown.append(Line2D([], [], marker="o", linestyle="none", color="0.5", markersize=4,
                        label="rise, UTC"))
    shown.append(Line2D([], [], marker=r"$\rightarrow$", linestyle="none", color="0.5",
                        markersize=9, label="set"))
    shown.append(Line2D([], [], linestyle="none", label="hh:mm el°: culmination"))
    figure.legend(handles=shown, loc="upper left", bbox_to_anchor=(0.71, 0.92),
                  fontsize=8, frameon=False)
    # Everything written so far is an obstacle: the title, the legend and
    # the axes' labels. Rises first: they tell the passes apart in time.
    figure.canvas.draw()
    renderer = figure.canvas.get_renderer()
    taken = [artist.get_window_extent(renderer)
             for artist in (axes.title, *figure.legends,
                            *axes.get_xticklabels(), *axes.get_yticklabels())
             if artist.get_visible() and (not hasattr(artist, "get_text") or artist.get_text())]
    left_out = _place(figure, axes, rises + culminations, taken)
    if left_out:
        figure.text(0.71, 0.05, f"{left_out} time label{'s' if left_out > 1 else ''} left out "
                    "where {} would overlap".format("they" if left_out > 1 else "it"),
                    fontsize=7, color="0.4")
    return figure
