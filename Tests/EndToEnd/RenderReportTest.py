"""tools/render_report.py: a box lands in the camera view where the projection puts it, a box behind
the camera is not drawn there, and a report without a view target is drawn as the plan alone.

    RenderReportTest.py RENDER_REPORT_PY

Exits 77 (skipped) when matplotlib is missing.
"""

import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

try:
    from matplotlib import image
except ImportError:
    print("SKIPPED: matplotlib is missing (apt-get install python3-matplotlib)")
    sys.exit(77)

RENDERER = None
WIDTH, HEIGHT = 160, 90


def camera_actor(name, location, rotation, field_of_view):
    return {"name": name, "class": "/Script/Engine.CameraActor", "location": location, "rotation": rotation,
            "hidden": False, "box": {"corner": location, "edges": [[0, 0, 0]] * 3}, "bounds": None,
            "fieldOfView": field_of_view}


def cube(name, centre, size, hidden=False):
    corner = [c - size / 2 for c in centre]
    return {"name": name, "class": "/Script/Engine.StaticMeshActor", "location": centre, "rotation": [0, 0, 0],
            "hidden": hidden, "box": {"corner": corner, "edges": [[size, 0, 0], [0, size, 0], [0, 0, size]]},
            "bounds": None}


def bluish(pixel):
    """The colour of a visible box's lines, or a blend of it with the white background."""
    r, g, b = pixel[0], pixel[1], pixel[2]
    return b - r > 0.2 and b > 0.5


class RenderReportTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def render(self, report):
        path = os.path.join(self.folder.name, "report.json")
        png = os.path.join(self.folder.name, "view.png")
        with open(path, "w", encoding="utf-8") as stream:
            json.dump(report, stream)
        environment = dict(os.environ, MPLCONFIGDIR=os.path.join(self.folder.name, "mpl"))
        subprocess.run([sys.executable, RENDERER, path, png, "--width", str(WIDTH), "--height", str(HEIGHT)],
                       check=True, env=environment)
        return image.imread(png)

    def box_pixels(self, picture, left, right):
        """The bounding box (x0, y0, x1, y1) of the box-coloured pixels in the columns [left, right)."""
        found = [(x, y) for y in range(picture.shape[0]) for x in range(left, right) if bluish(picture[y][x])]
        if not found:
            return None
        return (min(x for x, _ in found), min(y for _, y in found), max(x for x, _ in found),
                max(y for _, y in found))

    def test_a_box_in_front_lands_where_the_projection_puts_it(self):
        # The camera at the origin looks along X, turned 30 degrees to the right (yaw), with a field
        # of view of 90 degrees; the cube straight ahead of it, 1000 units away, 20 units above.
        yaw = math.radians(30)
        centre = [1000 * math.cos(yaw), 1000 * math.sin(yaw), 20]
        # The cube is turned with the camera, so that the camera faces it squarely.
        turned = cube("Cube", centre, 100)
        forward, right = [math.cos(yaw), math.sin(yaw), 0], [-math.sin(yaw), math.cos(yaw), 0]
        turned["box"]["edges"] = [[100 * c for c in forward], [100 * c for c in right], [0, 0, 100]]
        turned["box"]["corner"] = [centre[n] - 50 * (forward[n] + right[n]) - (50 if n == 2 else 0) for n in range(3)]
        picture = self.render({"viewTarget": "Eye", "changesSeen": 0, "actors": [
            camera_actor("Eye", [0, 0, 0], [0, 30, 0], 90), turned]})
        self.assertEqual(picture.shape[:2], (HEIGHT, WIDTH + HEIGHT))

        # Seen straight on: the near face (depth 950) spans +-50 sideways and from -30 to 70 up; the
        # focal length is half the width, since tan(45 degrees) is 1.
        focal = WIDTH / 2
        expected = (WIDTH / 2 - focal * 50 / 950, HEIGHT / 2 - focal * 70 / 950,
                    WIDTH / 2 + focal * 50 / 950, HEIGHT / 2 + focal * 30 / 950)
        found = self.box_pixels(picture, 0, WIDTH)
        self.assertIsNotNone(found, "no box drawn in the camera view")
        for got, want in zip(found, expected):
            self.assertAlmostEqual(got, want, delta=1.6, msg="box at %s, projected at %s" % (found, expected))

    def test_a_box_behind_the_camera_is_not_drawn_in_its_view(self):
        picture = self.render({"viewTarget": "Eye", "changesSeen": 0, "actors": [
            camera_actor("Eye", [0, 0, 0], [0, 0, 0], 90), cube("Behind", [-1000, 0, 0], 100)]})
        self.assertIsNone(self.box_pixels(picture, 0, WIDTH))
        # The plan shows it all the same.
        self.assertIsNotNone(self.box_pixels(picture, WIDTH, WIDTH + HEIGHT))

    def test_a_box_reaching_behind_the_camera_is_cut_at_the_near_plane(self):
        # A long bar from behind the camera to ahead of it, below the line of sight: what is drawn
        # keeps to the lower half of the view.
        bar = cube("Bar", [0, 0, -100], 100)
        bar["box"]["edges"][0] = [4000, 0, 0]
        bar["box"]["corner"][0] = -2000
        picture = self.render({"viewTarget": "Eye", "changesSeen": 0, "actors": [
            camera_actor("Eye", [0, 0, 0], [0, 0, 0], 90), bar]})
        found = self.box_pixels(picture, 0, WIDTH)
        self.assertIsNotNone(found)
        self.assertGreaterEqual(found[1], HEIGHT / 2 - 1)

    def test_without_a_view_target_only_the_plan_is_drawn(self):
        for view_target in (None, "Elsewhere"):
            with self.subTest(view_target=view_target):
                picture = self.render({"viewTarget": view_target, "changesSeen": 0, "actors": [
                    camera_actor("Eye", [0, 0, 0], [0, 0, 0], 90), cube("Cube", [1000, 0, 0], 100)]})
                self.assertEqual(picture.shape[:2], (HEIGHT, HEIGHT))
                self.assertIsNotNone(self.box_pixels(picture, 0, HEIGHT))


if __name__ == "__main__":
    RENDERER = sys.argv.pop(1)
    unittest.main()
