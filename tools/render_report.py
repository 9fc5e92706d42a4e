#!/usr/bin/env python3
"""Draws a host report (KestovanHost --report) as a picture.

    tools/render_report.py REPORT PNG [--width PIXELS] [--height PIXELS]

On the left, what the view target sees: a perspective with the engine's camera conventions (X
forward, Y right, Z up; rotation pitch, yaw, roll in degrees; the field of view horizontal, 90 for a
view target that is no camera actor), every actor's box in wireframe with the actor's name, hidden
actors dashed, and whatever lies behind the camera clipped away. On the right, the plan from above
(X to the right, Y down, as the engine's top view shows a left-handed world) with every camera
actor and its view cone. Without a view target among the report's actors the picture is the plan
alone. The camera view is WIDTH x HEIGHT pixels and the plan HEIGHT x HEIGHT.
"""

import argparse
import json
import math
import sys

try:
    import matplotlib

    matplotlib.use("Agg")
    from matplotlib import pyplot
except ImportError:
    pyplot = None

BOX_COLOUR = "#1f5fbf"
HIDDEN_COLOUR = "#8c8c8c"
CAMERA_COLOUR = "#d2691e"
VIEW_TARGET_COLOUR = "#c0392b"
LABEL_COLOUR = "#222222"
BACKGROUND = "#ffffff"
# The engine's default near clipping plane, in engine units.
NEAR_PLANE = 10.0
# The player camera's field of view for a view target that has no camera of its own.
DEFAULT_FIELD_OF_VIEW = 90.0
DPI = 100


def axes_of(rotation):
    """Forward, right and up of an engine rotation (pitch, yaw, roll in degrees)."""
    pitch, yaw, roll = (math.radians(a) for a in rotation)
    sp, cp = math.sin(pitch), math.cos(pitch)
    sy, cy = math.sin(yaw), math.cos(yaw)
    sr, cr = math.sin(roll), math.cos(roll)
    forward = (cp * cy, cp * sy, sp)
    right = (sr * sp * cy - cr * sy, sr * sp * sy + cr * cy, -sr * cp)
    up = (-(cr * sp * cy + sr * sy), cy * sr - cr * sp * sy, cr * cp)
    return forward, right, up


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def box_edges(box):
    """The twelve edges of a box given as corner and three edges, or none for an empty box."""
    corner, edges = box["corner"], box["edges"]
    if all(abs(c) == 0 for edge in edges for c in edge):
        return []

    def point(i, j, k):
        return tuple(corner[n] + i * edges[0][n] + j * edges[1][n] + k * edges[2][n] for n in range(3))

    lines = []
    for a in range(3):
        for i in (0, 1):
            for j in (0, 1):
                start, end = [0, 0, 0], [0, 0, 0]
                others = [n for n in range(3) if n != a]
                start[others[0]] = end[others[0]] = i
                start[others[1]] = end[others[1]] = j
                end[a] = 1
                lines.append((point(*start), point(*end)))
    return lines


def box_centre(box):
    corner, edges = box["corner"], box["edges"]
    return tuple(corner[n] + 0.5 * (edges[0][n] + edges[1][n] + edges[2][n]) for n in range(3))


class Camera:
    """A pinhole camera of the engine's conventions, projecting onto a WIDTH x HEIGHT picture."""

    def __init__(self, location, rotation, field_of_view, width, height):
        self.location = location
        self.forward, self.right, self.up = axes_of(rotation)
        self.width, self.height = width, height
        self.focal = (width / 2.0) / math.tan(math.radians(field_of_view) / 2.0)

    def to_camera(self, point):
        d = tuple(point[n] - self.location[n] for n in range(3))
        return (dot(d, self.right), dot(d, self.up), dot(d, self.forward))

    def to_picture(self, camera_point):
        x, y, z = camera_point
        return (self.width / 2.0 + self.focal * x / z, self.height / 2.0 - self.focal * y / z)

    def project_segment(self, start, end):
        """The segment in picture pixels, clipped at the near plane; None when wholly behind it."""
        a, b = self.to_camera(start), self.to_camera(end)
        if a[2] < NEAR_PLANE and b[2] < NEAR_PLANE:
            return None
        if a[2] < NEAR_PLANE or b[2] < NEAR_PLANE:
            t = (NEAR_PLANE - a[2]) / (b[2] - a[2])
            cut = tuple(a[n] + t * (b[n] - a[n]) for n in range(3))
            if a[2] < NEAR_PLANE:
                a = cut
            else:
                b = cut
        return self.to_picture(a), self.to_picture(b)


def style_of(actor):
    hidden = bool(actor.get("hidden"))
    return {"color": HIDDEN_COLOUR if hidden else BOX_COLOUR, "linestyle": "--" if hidden else "-", "linewidth": 1.2}


def view_target_of(report):
    name = report.get("viewTarget")
    for actor in report.get("actors", []):
        if name is not None and actor.get("name") == name:
            return actor
    return None


def field_of_view_of(actor):
    value = actor.get("fieldOfView")
    return DEFAULT_FIELD_OF_VIEW if value is None else float(value)


def draw_view(axes, report, target, width, height):
    axes.set_xlim(0, width)
    axes.set_ylim(height, 0)
    axes.set_facecolor(BACKGROUND)
    axes.set_xticks([])
    axes.set_yticks([])
    for spine in axes.spines.values():
        spine.set_visible(False)
    field_of_view = field_of_view_of(target)
    camera = Camera(target["location"], target["rotation"], field_of_view, width, height)
    for actor in report.get("actors", []):
        if actor is target:
            continue
        style = style_of(actor)
        drawn = False
        for start, end in box_edges(actor["box"]):
            segment = camera.project_segment(start, end)
            if segment is not None:
                (x0, y0), (x1, y1) = segment
                axes.plot([x0, x1], [y0, y1], **style)
                drawn = True
        centre = camera.to_camera(box_centre(actor["box"]))
        if drawn and centre[2] >= NEAR_PLANE:
            x, y = camera.to_picture(centre)
            if 0 <= x <= width and 0 <= y <= height:
                axes.text(x, y, actor["name"], color=LABEL_COLOUR, fontsize=8, ha="center", va="center", clip_on=True)
    axes.text(
        6, 6, "view from %s, field of view %g\N{DEGREE SIGN}" % (target["name"], field_of_view),
        color=LABEL_COLOUR, fontsize=9, ha="left", va="top")


def draw_plan(axes, report, target):
    axes.set_facecolor(BACKGROUND)
    axes.set_aspect("equal", adjustable="datalim")
    axes.invert_yaxis()
    axes.tick_params(labelsize=7)
    xs, ys = [], []
    for actor in report.get("actors", []):
        style = style_of(actor)
        for start, end in box_edges(actor["box"]):
            axes.plot([start[0], end[0]], [start[1], end[1]], **style)
            xs += [start[0], end[0]]
            ys += [start[1], end[1]]
        xs.append(actor["location"][0])
        ys.append(actor["location"][1])
    span = max(max(xs) - min(xs), max(ys) - min(ys), 100.0) if xs else 100.0
    for actor in report.get("actors", []):
        is_camera = "fieldOfView" in actor
        if not is_camera and actor is not target:
            if box_edges(actor["box"]):
                centre = box_centre(actor["box"])
                axes.text(centre[0], centre[1], actor["name"], color=LABEL_COLOUR, fontsize=7, ha="center",
                          va="center", clip_on=True)
            continue
        colour = VIEW_TARGET_COLOUR if actor is target else CAMERA_COLOUR
        x, y = actor["location"][0], actor["location"][1]
        yaw = math.radians(actor["rotation"][1])
        half = math.radians(min(max(field_of_view_of(actor), 0.0), 179.0)) / 2.0
        reach = span * 0.35
        for side in (-half, half):
            axes.plot([x, x + reach * math.cos(yaw + side)], [y, y + reach * math.sin(yaw + side)], color=colour,
                      linewidth=1.0)
        axes.plot([x], [y], marker="o", color=colour, markersize=4)
        axes.text(x, y, " " + actor["name"], color=colour, fontsize=7, ha="left", va="bottom", clip_on=True)
    axes.set_title("plan: X right, Y down", fontsize=8)


def render(report, png, width, height):
    target = view_target_of(report)
    if target is not None and not 0.0 < field_of_view_of(target) < 180.0:
        print("render_report.py: the view target's field of view %s cannot be drawn; the plan only"
              % target.get("fieldOfView"), file=sys.stderr)
        target = None
    total = width + height if target is not None else height
    figure = pyplot.figure(figsize=(total / DPI, height / DPI), dpi=DPI, facecolor=BACKGROUND)
    if target is not None:
        draw_view(figure.add_axes([0.0, 0.0, width / total, 1.0]), report, target, width, height)
    # The plan keeps room for its ticks and title inside its square.
    left = (total - height) / total
    draw_plan(figure.add_axes([left + 0.12 * height / total, 0.08, 0.84 * height / total, 0.84]), report, target)
    figure.savefig(png, dpi=DPI, facecolor=BACKGROUND)
    pyplot.close(figure)


def main(argv):
    parser = argparse.ArgumentParser(description="Draws a host report as the view target sees it, beside its plan.")
    parser.add_argument("report", help="the report written by KestovanHost --report")
    parser.add_argument("png", help="the picture to write")
    parser.add_argument("--width", type=int, default=960, help="width of the camera view in pixels (default 960)")
    parser.add_argument("--height", type=int, default=540, help="height of the picture in pixels (default 540)")
    args = parser.parse_args(argv)
    if pyplot is None:
        print("render_report.py needs matplotlib: apt-get install python3-matplotlib", file=sys.stderr)
        return 1
    if args.width < 16 or args.height < 16:
        print("render_report.py: the picture needs at least 16 x 16 pixels", file=sys.stderr)
        return 2
    try:
        with open(args.report, encoding="utf-8") as stream:
            report = json.load(stream)
    except (OSError, ValueError) as error:
        print("render_report.py: %s: %s" % (args.report, error), file=sys.stderr)
        return 1
    render(report, args.png, args.width, args.height)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
