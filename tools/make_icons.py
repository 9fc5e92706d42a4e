#!/usr/bin/python3
"""Draws the plug-in's icons into Plugins/KestovanPlugin/Resources.

Each icon is drawn in its own pixel units (0 to its size) on a canvas SCALE times larger and then
reduced by area averaging, so that edges on the pixel grid stay sharp and slanted ones are smoothed.
The background is transparent. Run it again after changing a drawing:

    tools/make_icons.py

Pillow comes from Debian's python3-pil, installed when missing as tools/common.sh installs packages.
"""

import math
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RESOURCES = os.path.join(ROOT, "Plugins", "KestovanPlugin", "Resources")
DEBIAN_PYTHON = "/usr/bin/python3"


def import_pillow():
    try:
        from PIL import Image, ImageDraw
        return Image, ImageDraw
    except ImportError:
        pass
    common = os.path.join(ROOT, "tools", "common.sh")
    subprocess.run(["bash", "-c", 'source "$0" && kestovan_require_packages python3-pil', common], check=True)
    try:
        from PIL import Image, ImageDraw
        return Image, ImageDraw
    except ImportError:
        # Debian's package serves Debian's interpreter, which may not be the one running this.
        if os.path.realpath(sys.executable) != os.path.realpath(DEBIAN_PYTHON) and os.path.exists(DEBIAN_PYTHON):
            os.execv(DEBIAN_PYTHON, [DEBIAN_PYTHON] + sys.argv)
        raise


Image, ImageDraw = import_pillow()

# Filled polygons take in one canvas pixel beyond their edges; at this scale that is below what
# finish() keeps.
SCALE = 64
# Coverage below this (of 255) is dropped, so no near-invisible specks surround a shape.
MIN_ALPHA = 8

LIGHT = (226, 226, 226, 255)
DARK = (38, 52, 66, 255)
GREEN = (108, 194, 74, 255)
RED = (224, 86, 76, 255)
BLUE = (80, 164, 224, 255)
ORANGE_TOP = (250, 178, 72, 255)
ORANGE_LEFT = (226, 132, 44, 255)
ORANGE_RIGHT = (184, 98, 28, 255)
CLEAR = (0, 0, 0, 0)


class Canvas:
    """A drawing surface in icon pixels."""

    def __init__(self, size):
        self.size = size
        self.image = Image.new("RGBA", (size * SCALE, size * SCALE), CLEAR)
        self.draw = ImageDraw.Draw(self.image)

    @staticmethod
    def _points(points):
        return [(x * SCALE, y * SCALE) for x, y in points]

    def rect(self, x0, y0, x1, y1, fill, radius=0):
        box = [x0 * SCALE, y0 * SCALE, x1 * SCALE - 1, y1 * SCALE - 1]
        if radius:
            self.draw.rounded_rectangle(box, radius=radius * SCALE, fill=fill)
        else:
            self.draw.rectangle(box, fill=fill)

    def polygon(self, points, fill):
        self.draw.polygon(self._points(points), fill=fill)

    def line(self, start, end, width, fill):
        """A straight stroke with square ends flush with its end points."""
        (x0, y0), (x1, y1) = start, end
        length = math.hypot(x1 - x0, y1 - y0)
        nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], fill)

    def arc(self, centre, radius, width, start_deg, end_deg, fill):
        """A stroke along a circle, clockwise (y down) from start to end, as one polygon."""
        cx, cy = centre
        steps = max(8, int(abs(end_deg - start_deg) / 3))
        outer, inner = [], []
        for step in range(steps + 1):
            angle = math.radians(start_deg + (end_deg - start_deg) * step / steps)
            outer.append((cx + (radius + width / 2) * math.cos(angle), cy + (radius + width / 2) * math.sin(angle)))
            inner.append((cx + (radius - width / 2) * math.cos(angle), cy + (radius - width / 2) * math.sin(angle)))
        self.polygon(outer + inner[::-1], fill)

    def finish(self):
        # Averaged with premultiplied alpha, so that transparent pixels lend no colour to the edges.
        small = self.image.convert("RGBa").resize((self.size, self.size), Image.BOX).convert("RGBA")
        alpha = small.getchannel("A").point(lambda a: a if a >= MIN_ALPHA else 0)
        small.putalpha(alpha)
        return small


def cube(canvas, cx, cy, r):
    """An upright cube seen from above a corner, its outline a hexagon of radius r."""
    dx, dy = r * math.cos(math.radians(30)), r / 2
    top, bottom = (cx, cy - r), (cx, cy + r)
    upper_left, upper_right = (cx - dx, cy - dy), (cx + dx, cy - dy)
    lower_left, lower_right = (cx - dx, cy + dy), (cx + dx, cy + dy)
    centre = (cx, cy)
    canvas.polygon([top, upper_right, centre, upper_left], ORANGE_TOP)
    canvas.polygon([upper_left, centre, bottom, lower_left], ORANGE_LEFT)
    canvas.polygon([centre, upper_right, lower_right, bottom], ORANGE_RIGHT)


def draw_main_large(c):
    # A presentation screen on its stand, showing a scene's cube.
    c.rect(3, 3, 37, 28, LIGHT, radius=2)
    c.rect(6, 6, 34, 25, DARK)
    cube(c, 20, 15.5, 7.5)
    c.rect(19, 28, 21, 33, LIGHT)
    c.line((20, 31), (11, 38), 3, LIGHT)
    c.line((20, 31), (29, 38), 3, LIGHT)


def draw_main_small(c):
    # The same screen on a foot; the cube's upright edges fall on whole pixels.
    c.rect(1, 1, 15, 12, LIGHT, radius=1)
    c.rect(2, 2, 14, 11, DARK)
    cube(c, 8, 6.5, 2 * math.sqrt(3))
    c.rect(7, 12, 9, 14, LIGHT)
    c.rect(4, 14, 12, 16, LIGHT)


def draw_plus(c):
    c.rect(2, 7, 14, 9, GREEN)
    c.rect(7, 2, 9, 14, GREEN)


def draw_minus(c):
    c.rect(2, 7, 14, 9, RED)


def draw_bin(c):
    # Handle, lid and a tapered can with two slots cut through it.
    c.rect(6, 1, 10, 2, LIGHT)
    c.rect(6, 1, 7, 3, LIGHT)
    c.rect(9, 1, 10, 3, LIGHT)
    c.rect(2, 3, 14, 5, LIGHT)
    c.polygon([(3, 6), (13, 6), (12, 15), (4, 15)], LIGHT)
    c.rect(6, 8, 7, 13, CLEAR)
    c.rect(9, 8, 10, 13, CLEAR)


def draw_enlarge(c):
    # Four arrows pointing out of the middle to the corners.
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        corner_x = 1 if sx > 0 else 15
        corner_y = 1 if sy > 0 else 15
        c.polygon([(corner_x, corner_y), (corner_x + 5 * sx, corner_y), (corner_x, corner_y + 5 * sy)], LIGHT)
        c.line((corner_x + 2.5 * sx, corner_y + 2.5 * sy), (corner_x + 5.5 * sx, corner_y + 5.5 * sy), 2, LIGHT)


def draw_play(c):
    c.polygon([(4, 2), (14, 8), (4, 14)], GREEN)


def draw_stop(c):
    c.rect(3, 3, 13, 13, RED, radius=1)


def draw_loop(c):
    # Two half circles chasing each other clockwise, each ending in an arrow head.
    centre, radius, width = (8, 8), 5, 2
    for start in (200, 20):
        end = start + 120
        c.arc(centre, radius, width, start, end, BLUE)
        base, tip_angle = math.radians(end), math.radians(end + 45)
        ox, oy = math.cos(base), math.sin(base)
        tip = (centre[0] + radius * math.cos(tip_angle), centre[1] + radius * math.sin(tip_angle))
        c.polygon([(centre[0] + (radius + 3) * ox, centre[1] + (radius + 3) * oy), tip,
                   (centre[0] + (radius - 3) * ox, centre[1] + (radius - 3) * oy)], BLUE)


# Relative path below Resources (without ".png"), size in pixels, drawing.
ICONS = [
    ("Editor40", 40, draw_main_large),
    ("Editor16", 16, draw_main_small),
    ("16px/267-plus", 16, draw_plus),
    ("16px/268-minus", 16, draw_minus),
    ("16px/173-bin", 16, draw_bin),
    ("16px/140-enlarge2", 16, draw_enlarge),
    ("16px/285-play3", 16, draw_play),
    ("16px/287-stop2", 16, draw_stop),
    ("16px/302-loop", 16, draw_loop),
]


def main():
    for relative, size, draw in ICONS:
        canvas = Canvas(size)
        draw(canvas)
        path = os.path.join(RESOURCES, *relative.split("/")) + ".png"
        os.makedirs(os.path.dirname(path), exist_ok=True)
        canvas.finish().save(path, optimize=True)
        print(os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
