"""Draws the value and speed graphs of properties, or layers' bars against
their keys, from samples hostsim wrote.

Usage: plot_curves.py PICTURES.json

The file lists pictures; each has an output path (.png or .svg), a title
and rows, one per property. A row has axis labels, the names of the value's
and the speed's dimensions, and one or two series (the project before and
after a command), each with sampled times, values, speeds and the keys. A
row is drawn as the Graph Editor shows a property: its value graph on the
left, its speed graph on the right, time in seconds across, before dashed
and after solid on the same axes, keys marked.

A picture with layers instead of rows draws them as the timeline does: one
lane per layer, its bar from the in point to the out point (before dashed,
after solid, each end's time written beside it) and a diamond at every
time one of its properties has a key.
"""

import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (after choosing the backend)
from matplotlib.lines import Line2D  # noqa: E402
from matplotlib.patches import Rectangle  # noqa: E402

# One size for every picture: this many inches per row, at DPI.
WIDTH = 12.0
ROW_HEIGHT = 4.5
DPI = 100
# A picture of layers: this many inches per layer, and for the title, axis and legend (sums
# of these stay exact in binary, so the picture is exactly as many dots high as it should be).
LANE_HEIGHT = 1.25
LANES_MARGIN = 1.5

# Dimension colours as the Graph Editor draws them: X red, Y green, Z blue.
COLOURS = ["#d62728", "#2ca02c", "#1f77b4", "#7f7f7f"]
STYLES = {"before": (0, (5, 3)), "after": "-"}


def colour(index, count, label="after"):
    if count == 1:
        return "#8c8c8c" if label == "before" else "#1f77b4"
    return COLOURS[index % len(COLOURS)]


def draw_keys(axes, series, fields, count):
    label = series["label"]
    hollow = label == "before"
    for key in series["keys"]:
        for field in fields:
            numbers = key.get(field)
            if numbers is None:
                continue
            for d in range(count):
                axes.plot(key["time"], numbers[d], marker="s",
                          markersize=5, color=colour(d, count, label),
                          markerfacecolor="white" if hollow else None,
                          linestyle="none", zorder=3)


def draw_handles(axes, series, count):
    """The speed graph's handles: from a key, as far into the segment as
    the side's influence reaches, at the side's speed."""
    label = series["label"]
    for key in series["keys"]:
        for field, lengths_field, direction in (
                ("inSpeed", "inHandle", -1), ("outSpeed", "outHandle", 1)):
            speeds = key.get(field)
            lengths = key.get(lengths_field)
            if speeds is None or lengths is None:
                continue
            for d in range(count):
                end = key["time"] + direction * lengths[d]
                axes.plot([key["time"], end], [speeds[d], speeds[d]],
                          color=colour(d, count, label), linewidth=0.9,
                          linestyle=STYLES.get(label, "-"), zorder=2)
                axes.plot(end, speeds[d], marker="o", markersize=3.5,
                          color=colour(d, count, label), zorder=3)


def draw_series(axes, series, field, names, key_fields):
    label = series["label"]
    style = STYLES.get(label, "-")
    count = len(names)
    for d in range(count):
        axes.plot(series["times"], series[field][d], linestyle=style,
                  color=colour(d, count, label), linewidth=1.6,
                  alpha=0.7 if label == "before" else 1.0)
    draw_keys(axes, series, key_fields, count)
    if field == "speeds":
        draw_handles(axes, series, count)


def legend(axes, row):
    handles = []
    labels = []
    single = len(row["dimensions"]) == 1
    for series in row["series"]:
        label = series["label"]
        if not label:
            continue
        handles.append(Line2D([], [], linestyle=STYLES.get(label, "-"),
                              color=colour(0, 1, label) if single
                              else "black"))
        labels.append(label)
    names = row["dimensions"]
    if not single:
        for d, name in enumerate(names):
            handles.append(Line2D([], [], color=colour(d, len(names))))
            labels.append(name)
    handles.append(Line2D([], [], color="black", marker="s",
                          linestyle="none", markerfacecolor="white"))
    labels.append("keys")
    axes.legend(handles, labels, loc="best", fontsize="small")


def draw_row(value_axes, speed_axes, row):
    for series in row["series"]:
        draw_series(value_axes, series, "values", row["dimensions"],
                    ["value"])
        draw_series(speed_axes, series, "speeds", row["speedDimensions"],
                    ["inSpeed", "outSpeed"])
    value_axes.set_title(row["path"] + ": value graph", loc="left")
    speed_axes.set_title(row["path"] + ": speed graph", loc="left")
    value_axes.set_ylabel(row["valueLabel"])
    speed_axes.set_ylabel(row["speedLabel"])
    speed_axes.axhline(0, color="black", linewidth=0.6)
    for axes in (value_axes, speed_axes):
        axes.set_xlabel("time (s)")
        axes.grid(True, color="#dddddd", linewidth=0.6)
    legend(value_axes, row)


def draw_path(axes, row):
    """A position's motion path in the composition, X across and Y down as
    the composition panel shows it: the path the samples trace, before
    dashed and after solid, keys marked."""
    for series in row["series"]:
        label = series["label"]
        hollow = label == "before"
        values = series["values"]
        axes.plot(values[0], values[1], linestyle=STYLES.get(label, "-"),
                  color=colour(0, 1, label), linewidth=1.6,
                  alpha=0.7 if hollow else 1.0)
        for key in series["keys"]:
            axes.plot(key["value"][0], key["value"][1], marker="s",
                      markersize=5, color=colour(0, 1, label),
                      markerfacecolor="white" if hollow else None,
                      linestyle="none", zorder=3)
    axes.set_title("motion path", loc="left")
    axes.set_xlabel(row["dimensions"][0])
    axes.set_ylabel(row["dimensions"][1])
    axes.set_aspect("equal", adjustable="datalim")
    axes.invert_yaxis()
    axes.grid(True, color="#dddddd", linewidth=0.6)


def draw_lane(axes, lane, place):
    """One layer: its bars (before above after) and its keys' times."""
    bars = lane["bars"]
    for slot, bar in enumerate(bars):
        label = bar["label"]
        top = place + 0.85 - slot * 0.4 if len(bars) > 1 else place + 0.65
        before = label == "before"
        axes.barh(top - 0.15, bar["out"] - bar["in"], left=bar["in"],
                  height=0.3, color="none" if before else "#1f77b4",
                  alpha=1.0 if before else 0.55, edgecolor="#555555",
                  linestyle=STYLES.get(label, "-"), linewidth=1.2)
        for end, side in ((bar["in"], "right"), (bar["out"], "left")):
            axes.annotate("%g s" % end, (end, top - 0.15), fontsize="small",
                          xytext=(-4 if side == "right" else 4, 0),
                          textcoords="offset points", ha=side, va="center")
    axes.plot(lane["keys"], [place + 0.5] * len(lane["keys"]), marker="D",
              markersize=6, color="black", linestyle="none", zorder=3)


def draw_layers(picture):
    lanes = picture["layers"]
    figure, axes = plt.subplots(
        figsize=(WIDTH, LANES_MARGIN + LANE_HEIGHT * len(lanes)), dpi=DPI,
        layout="constrained")
    times = []
    for place, lane in enumerate(reversed(lanes)):
        draw_lane(axes, lane, place)
        times += lane["keys"]
        for bar in lane["bars"]:
            times += [bar["in"], bar["out"]]
    first, last = min(times), max(times)
    margin = (last - first) * 0.08 if last > first else 0.5
    axes.set_xlim(first - margin, last + margin)
    axes.set_ylim(0, len(lanes))
    axes.set_yticks([place + 0.5 for place in range(len(lanes))])
    axes.set_yticklabels([lane["path"] for lane in reversed(lanes)])
    axes.set_xlabel("time (s)")
    axes.grid(True, axis="x", color="#dddddd", linewidth=0.6)
    handles, labels = [], []
    for label in sorted({bar["label"] for lane in lanes for bar in lane["bars"]},
                        reverse=True):
        before = label == "before"
        handles.append(Rectangle((0, 0), 1, 1, facecolor="none" if before
                                 else "#1f77b4", alpha=1.0 if before else 0.55,
                                 edgecolor="#555555",
                                 linestyle=STYLES.get(label, "-")))
        labels.append((label + ": " if label else "") + "in point to out point")
    handles.append(Line2D([], [], color="black", marker="D",
                          linestyle="none"))
    labels.append("keys (markers aside)")
    axes.legend(handles, labels, loc="upper left", fontsize="small",
                bbox_to_anchor=(1.0, 1.0))
    figure.suptitle(picture["title"])
    figure.savefig(picture["out"], dpi=DPI)
    plt.close(figure)


def draw_picture(picture):
    if picture.get("layers"):
        draw_layers(picture)
        return
    rows = picture["rows"]
    figure = plt.figure(figsize=(WIDTH, ROW_HEIGHT * len(rows)), dpi=DPI,
                        layout="constrained")
    # One band per row: a position's holds its motion path too.
    bands = figure.subfigures(len(rows), 1, squeeze=False)[:, 0]
    for row, band in zip(rows, bands):
        path = row.get("motionPath", False)
        panels = band.subplots(1, 3 if path else 2, squeeze=False,
                               width_ratios=[1, 1, 0.8] if path else None)[0]
        draw_row(panels[0], panels[1], row)
        if path:
            draw_path(panels[2], row)
    figure.suptitle(picture["title"])
    figure.savefig(picture["out"], dpi=DPI)
    plt.close(figure)


def main(arguments):
    if len(arguments) != 2:
        sys.stderr.write("usage: plot_curves.py PICTURES.json\n")
        return 2
    with open(arguments[1], encoding="utf-8") as job:
        pictures = json.load(job)["pictures"]
    for picture in pictures:
        draw_picture(picture)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
