#!/usr/bin/python3
"""The browser driver against a stand-in page (standin/index.html) whose
frames are coloured by what reached them: each shot must show the frame the
script names, the key events the plan says were polled before it, and the
key presses saved before a reload. A key sent a frame early or late, a step
lost, or a reload that forgets the page's storage shows in the colours.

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
step 2
shot polled_after_reload
"""


def expected_colours(plan):
    """shot -> (frame, key events polled before it, downs saved before it)."""
    out, saved = {}, 0
    for segment in plan:
        for frame, kind, name in segment.events:
            if kind != "shot":
                continue
            before = [e for e in segment.events if e[1] != "shot" and e[0] < frame]
            downs = sum(1 for e in before if e[1] == "down")
            out[name] = (frame, len(before), saved + downs)
        saved += sum(1 for e in segment.events if e[1] == "down")
    return out


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class DriverTest(unittest.TestCase):
    def test_shots_show_the_planned_frames_and_keys(self):
        handler = functools.partial(Quiet, directory=os.path.join(HERE, "standin"))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            with tempfile.TemporaryDirectory() as tmp:
                script = os.path.join(tmp, "script.txt")
                with open(script, "w") as f:
                    f.write(SCRIPT)
                url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
                page = os.path.join(tmp, "page.png")
                done = subprocess.run([sys.executable, DRIVER, url, script, os.path.join(tmp, "out"),
                                       "--page-shot", page, "--chromium", CHROMIUM],
                                      capture_output=True, text=True, timeout=180)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                for name, colour in expected_colours(frame_script.parse(SCRIPT)).items():
                    with self.subTest(name):
                        shot = np.asarray(Image.open(os.path.join(tmp, "out", name + ".png")))
                        self.assertEqual(shot.shape[:2], (816, 1536))
                        self.assertEqual(tuple(shot[400, 700, :3]), colour)
                # The page as a player sees it: the canvas scaled into a wider window.
                self.assertEqual(Image.open(page).size[0], 1600)
        finally:
            server.shutdown()
            server.server_close()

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
