#!/usr/bin/python3
"""The browser driver against a stand-in page (standin/index.html) whose
frames are coloured by what reached them: each shot must show the frame the
script names, the key events the plan says were polled before it, the key
presses saved before a reload, and the answers of searches settled before
it, and the gamepad's buttons held at the poll before it. A key or button
sent a frame early or late or to the wrong place, a step lost, a reload that
forgets the page's storage, or a settle that does not wait shows in the
colours.

    driver_test.py [CHROMIUM]"""

import functools
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import unittest

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "web"))
import frame_script  # noqa: E402

DRIVER = os.path.join(HERE, "..", "..", "tools", "web", "driver.py")
CHROMIUM = "chromium"

SCRIPT = """step 2
shot before_keys
down Right
step 1
shot key_sent
step 1
shot key_polled
up Right
down A
step 3
shot three_later
reload
step 1
shot after_reload
down Enter
pad down a
pad down right
step 2
shot polled_after_reload
pad up a
step 2
shot pad_released
down E
step 1
up E
step 2
settle
shot settled
step 1
shot answered
"""


def expected_answers(plan):
    """shot -> how many searches a frame before it has taken the answer of:
    each settle of this script follows an E, and its answer is taken by the
    frame after it."""
    out = {}
    for segment in plan:
        for frame, kind, name in segment.events:
            if kind == "shot":
                out[name] = sum(1 for e in segment.events if e[1] == "settle" and e[0] < frame)
    return out


def expected_colours(plan):
    """shot -> (frame, key events polled before it, downs saved before it)."""
    out, saved = {}, 0
    for segment in plan:
        for frame, kind, name in segment.events:
            if kind != "shot":
                continue
            before = [e for e in segment.events if e[1] != "shot" and e[1] != "settle"
                      and e[0] < frame]
            downs = sum(1 for e in before if e[1].endswith("down"))
            out[name] = (frame, len(before), saved + downs)
        saved += sum(1 for e in segment.events if e[1].endswith("down"))
    return out


def expected_pad(plan):
    """shot -> the sum of (standard index + 1) over the pad's buttons held at
    the poll before it."""
    out = {}
    for segment in plan:
        for frame, kind, name in segment.events:
            if kind != "shot":
                continue
            held = set()
            for e in segment.events:
                if e[1].startswith("pad") and e[0] < frame:
                    (held.add if e[1] == "pad down" else held.discard)(e[2])
            out[name] = sum(frame_script.PAD_BUTTONS[b] + 1 for b in held)
    return out


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class DriverTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        handler = functools.partial(Quiet, directory=os.path.join(HERE, "standin"))
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.url = f"http://127.0.0.1:{cls.server.server_address[1]}/index.html"

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def test_shots_show_the_planned_frames_and_keys(self):
        with tempfile.TemporaryDirectory() as tmp:
            script = os.path.join(tmp, "script.txt")
            with open(script, "w") as f:
                f.write(SCRIPT)
            page = os.path.join(tmp, "page.png")
            done = subprocess.run([sys.executable, DRIVER, self.url, script,
                                   os.path.join(tmp, "out"), "--page-shot", page,
                                   "--chromium", CHROMIUM],
                                  capture_output=True, text=True, timeout=180)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            plan = frame_script.parse(SCRIPT)
            answers, pad = expected_answers(plan), expected_pad(plan)
            for name, colour in expected_colours(plan).items():
                with self.subTest(name):
                    shot = np.asarray(Image.open(os.path.join(tmp, "out", name + ".png")))
                    self.assertEqual(shot.shape[:2], (816, 1536))
                    self.assertEqual(tuple(shot[400, 700, :3]), colour)
                    self.assertEqual(tuple(shot[50, 50, :3]), (answers[name], 0, 0))
                    self.assertEqual(tuple(shot[50, 1486, :3]), (pad[name], 0, 0))
            # The page as a player sees it: the canvas scaled into a wider window.
            with Image.open(page) as whole:
                self.assertEqual(whole.size[0], 1600)

    def test_a_search_that_never_answers_fails_in_time(self):
        with tempfile.TemporaryDirectory() as tmp:
            script = os.path.join(tmp, "script.txt")
            with open(script, "w") as f:
                f.write("down N\nstep 1\nup N\nstep 1\nsettle\nstep 1\nshot a\n")
            done = subprocess.run([sys.executable, DRIVER, self.url, script,
                                   os.path.join(tmp, "out"), "--chromium", CHROMIUM,
                                   "--settle-timeout", "1"],
                                  capture_output=True, text=True, timeout=120)
            self.assertNotEqual(done.returncode, 0)
            self.assertIn("waiting for the hint's search", done.stderr)

    def test_a_page_that_never_gets_ready_fails_in_time(self):
        with tempfile.TemporaryDirectory() as tmp:
            script = os.path.join(tmp, "script.txt")
            with open(script, "w") as f:
                f.write("step 1\nshot a\n")
            done = subprocess.run([sys.executable, DRIVER, "about:blank#", script,
                                   os.path.join(tmp, "out"), "--chromium", CHROMIUM,
                                   "--ready-timeout", "3"],
                                  capture_output=True, text=True, timeout=120)
            self.assertNotEqual(done.returncode, 0)
            self.assertIn("waiting for the game to open", done.stderr)


if __name__ == "__main__":
    if len(sys.argv) > 1:
        CHROMIUM = sys.argv.pop(1)
    unittest.main()
