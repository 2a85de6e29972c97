#!/usr/bin/python3
"""compare.py: where the web test's tolerance stops. A busy picture stands in
for a frame; each case changes it as a renderer could (rounding, an edge
sampled a texel off) or as a fault would (a wrong digit, a shifted screen)."""

import os
import subprocess
import sys
import tempfile
import unittest

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "..", "tools", "web", "compare.py")
sys.path.insert(0, os.path.dirname(TOOL))
import compare  # noqa: E402

W, H = 1536, 816


def frame(w=W, h=H):
    rng = np.random.default_rng(7)
    return rng.integers(20, 236, size=(h, w, 3)).astype(np.int16)


def small():
    """For the command line's cases, where only match or not counts."""
    return frame(192, 102)


def noise(level):
    def change(a):
        rng = np.random.default_rng(11)
        return a + rng.integers(-level, level + 1, size=a.shape)
    return change


def patch(x, y, w, h, delta):
    def change(a):
        a = a.copy()
        a[y:y + h, x:x + w] += delta
        return a
    return change


def rows(*ys):
    def change(a):
        a = a.copy()
        for y in ys:
            a[y] = a[y + 1]
        return a
    return change


def shift(a):
    return np.roll(a, 1, axis=1)


# name, change, whether it must still match
CASES = [
    ("identical", lambda a: a, True),
    ("rounding of a level or two everywhere", noise(2), True),
    ("every channel off by the whole tolerance", lambda a: a + compare.CHANNEL_TOLERANCE, True),
    ("every channel one level past it", lambda a: a + compare.CHANNEL_TOLERANCE + 1, False),
    ("three edges sampled a texel off", rows(100, 400, 700), True),
    ("a wrong digit: 21 x 24 pixels", patch(1435, 170, 21, 24, 60), False),
    ("a dark sprite a shade lighter", patch(300, 300, 64, 64, 12), False),
    ("the screen one pixel to the right", shift, False),
]


class VerdictTest(unittest.TestCase):
    def test_cases(self):
        base = frame()
        for name, change, matches in CASES:
            with self.subTest(name):
                why, _ = compare.verdict(base, np.clip(change(base), 0, 255))
                self.assertEqual(why is None, matches, why)

    def test_blank_frames_do_not_match(self):
        blank = np.zeros_like(frame())
        why, _ = compare.verdict(blank, blank.copy())
        self.assertIn("blank", why)

    def test_a_rectangle_left_out_is_not_judged_and_nothing_else_is(self):
        base = frame()
        kept = base.copy()
        panel = (1040, 254, 484, 250)
        inside = np.clip(patch(*panel, 90)(base), 0, 255)
        why, _ = compare.verdict(base, inside, leave_out=panel)
        self.assertIsNone(why)
        # A band under the rectangle, as tall as a square, is judged.
        beyond = np.clip(patch(1040, 254, 484, 250 + 2 * compare.BLOCK, 90)(base), 0, 255)
        why, _ = compare.verdict(base, beyond, leave_out=panel)
        self.assertIsNotNone(why)
        self.assertTrue((base == kept).all(), "the pictures compared are left alone")

    def test_other_size(self):
        why, _ = compare.verdict(frame(), frame()[:, :-1])
        self.assertIn("size", why)


class FoldersTest(unittest.TestCase):
    """The command line: every shot of either side is looked at."""

    def run_tool(self, expected, actual, *options):
        with tempfile.TemporaryDirectory() as tmp:
            dirs = [os.path.join(tmp, n) for n in ("desktop", "web", "diff")]
            for d, shots in zip(dirs, (expected, actual)):
                os.makedirs(d)
                for name, picture in shots.items():
                    Image.fromarray(picture.astype(np.uint8)).save(os.path.join(d, name + ".png"))
            done = subprocess.run([sys.executable, TOOL, dirs[0], dirs[1], "--diff-dir", dirs[2],
                                   *options], capture_output=True, text=True)
            diffs = sorted(os.listdir(dirs[2])) if os.path.isdir(dirs[2]) else []
            return done.returncode, done.stdout, diffs

    def test_all_match(self):
        a = small()
        code, out, diffs = self.run_tool({"x": a, "y": a}, {"x": a, "y": a})
        self.assertEqual(code, 0, out)
        self.assertEqual(diffs, [])

    def test_a_failing_shot_fails_the_run_and_leaves_its_diff(self):
        a = small()
        code, out, diffs = self.run_tool({"x": a, "y": a}, {"x": a, "y": shift(a)})
        self.assertNotEqual(code, 0)
        self.assertIn("FAIL y", out)
        self.assertEqual(diffs, ["y.diff.png"])

    def test_a_shot_missing_on_either_side_fails(self):
        a = small()
        for expected, actual in (({"x": a, "y": a}, {"x": a}), ({"x": a}, {"x": a, "y": a})):
            code, out, _ = self.run_tool(expected, actual)
            self.assertNotEqual(code, 0)
            self.assertIn("FAIL y: missing", out)

    def test_pairs_compare_shots_of_other_names_and_only_those(self):
        a = small()
        pair = ("--pair", "keys_won=touch_won")
        code, out, _ = self.run_tool({"keys_won": a, "x": a}, {"touch_won": a, "x": shift(a)},
                                     *pair)
        self.assertEqual(code, 0, out)
        self.assertIn("1 of 1", out)
        code, out, _ = self.run_tool({"keys_won": a}, {"touch_won": shift(a)}, *pair)
        self.assertNotEqual(code, 0)
        code, out, _ = self.run_tool({"keys_won": a}, {"won": a}, *pair)
        self.assertIn("missing", out)

    def test_no_shots_at_all_fails(self):
        code, _, _ = self.run_tool({}, {})
        self.assertNotEqual(code, 0)


if __name__ == "__main__":
    unittest.main()
