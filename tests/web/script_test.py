#!/usr/bin/python3
"""Frame scripts read alike by the desktop tool and the browser driver: the
same plan for a good script (the shipped ones too), and the same line
refused for a bad one. A script the two read differently would compare
frames of different moments.

    script_test.py PLUMVAULT_FRAMES"""

import glob
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "web"))
import frame_script  # noqa: E402

FRAMES = None

GOOD = {
    "keys reach the frame after the step they follow":
        "step 2\nshot a\ndown Right\nstep 1\nshot b\nup Right\nstep 3\nshot c\n",
    "a reload starts counting again":
        "step 5\nshot a\nreload\nstep 1  # the new page\nshot b\n",
    "every kind of key name":
        "down Enter\ndown Escape\ndown Space\ndown Tab\ndown Backspace\ndown Left\n"
        "down Up\ndown Down\ndown A\ndown Z\ndown 0\ndown 9\ndown F1\ndown F12\nstep 1\n",
    "a key may stay down over a reload":
        "down A\nstep 1\nreload\ndown A\nstep 1\n",
    "a settle waits after the frames stepped, without one of its own":
        "down E\nstep 1\nup E\nstep 2\nsettle\nstep 1\nshot a\n",
    "settles in a row, last in a game and after a reload":
        "step 1\nsettle\nsettle\nreload\nstep 1\nsettle\n",
    "every gamepad button":
        "pad down a\npad down b\npad down x\npad down y\npad down back\npad down start\n"
        "pad down guide\npad down lb\npad down rb\npad down up\npad down down\n"
        "pad down left\npad down right\nstep 1\npad up a\nstep 1\n",
    "a pad's button and a key of one name are apart":
        "down Up\npad down up\nstep 1\nup Up\nstep 1\npad up up\nstep 1\n",
    "a pad's button may stay down over a reload":
        "pad down a\nstep 1\nreload\npad down a\nstep 1\n",
    "a finger taps, rests and taps again, at the frame's corners":
        "touch down 0 0\nstep 1\ntouch up\nstep 2\ntouch down 1535 815\nstep 3\n"
        "touch up\nstep 1\n",
    "a finger with keys and a pad's button at once":
        "touch down 1236 319\ndown Right\npad down a\nstep 2\ntouch up\nup Right\n"
        "pad up a\nstep 1\n",
    "a finger may stay down over a reload":
        "touch down 5 5\nstep 1\nreload\ntouch down 7 7\nstep 1\n",
    "blank lines, comments, spaces and CRLF":
        "\n# intro\r\n  step\t7  \r\n\nshot x_y-9\n",
}

# name, script, the line both must refuse (0: the end of the script)
BAD = [
    ("an unknown command", "step 1\njump 3\n", 2),
    ("a step of nothing", "step 0\n", 1),
    ("a step that is not a number", "step 1e3\n", 1),
    ("a step with a sign", "step +4\n", 1),
    ("a step with two numbers", "step 1 2\n", 1),
    ("too many frames in one game", "step 600000\nstep 400001\n", 2),
    ("an unknown key", "down Shift\nstep 1\n", 1),
    ("a lower-case letter", "down a\nstep 1\n", 1),
    ("F13", "down F13\nstep 1\n", 1),
    ("F0", "down F0\nstep 1\n", 1),
    ("F01", "down F01\nstep 1\n", 1),
    ("a key pressed twice", "down A\nstep 1\ndown A\nstep 1\n", 3),
    ("a key released unpressed", "up A\nstep 1\n", 1),
    ("a shot before any frame", "shot a\nstep 1\n", 1),
    ("a shot after a reload before any frame", "step 1\nreload\nshot a\nstep 1\n", 3),
    ("a shot name with a slash", "step 1\nshot ../a\n", 2),
    ("a shot name taken twice", "step 1\nshot a\nreload\nstep 1\nshot a\n", 5),
    ("reload with an argument", "step 1\nreload now\nstep 1\n", 2),
    ("a reload first", "reload\nstep 1\n", 1),
    ("two reloads in a row", "step 1\nreload\nreload\nstep 1\n", 3),
    ("a reload last", "step 1\nreload\n", 0),
    ("a key after the last step", "step 1\ndown A\n", 0),
    ("a settle before any frame", "settle\nstep 1\n", 1),
    ("a settle after a reload before any frame", "step 1\nreload\nsettle\nstep 1\n", 3),
    ("a settle with an argument", "step 1\nsettle 5\nstep 1\n", 2),
    ("a key before a settle", "step 1\ndown E\nsettle\nstep 1\n", 3),
    ("a key before a reload", "step 1\ndown A\nreload\nstep 1\n", 3),
    ("nothing at all", "# only a comment\n", 0),
    ("an unknown gamepad button", "pad down z\nstep 1\n", 1),
    ("an upper-case gamepad button", "pad down A\nstep 1\n", 1),
    ("a trigger, which the pad reads as an axis", "pad down lt\nstep 1\n", 1),
    ("a pad's button neither down nor up", "pad down a\nstep 1\npad press a\nstep 1\n", 3),
    ("a pad without its button", "step 1\npad down\nstep 1\n", 2),
    ("a pad with two buttons", "pad down a b\nstep 1\n", 1),
    ("a pad's button pressed twice", "pad down a\nstep 1\npad down a\nstep 1\n", 3),
    ("a pad's button released unpressed", "down A\nstep 1\npad up a\nstep 1\n", 3),
    ("a pad's button before a settle", "step 1\npad down y\nsettle\nstep 1\n", 3),
    ("a pad's button after the last step", "step 1\npad down a\n", 0),
    ("a pad's button before a reload", "step 1\npad down b\nreload\nstep 1\n", 3),
    ("a finger neither down nor up", "touch tap 3 4\nstep 1\n", 1),
    ("a touch with nothing after it", "step 1\ntouch\nstep 1\n", 2),
    ("a finger down without its point", "touch down 3\nstep 1\n", 1),
    ("a finger lifted at a point", "touch down 3 4\nstep 1\ntouch up 3 4\nstep 1\n", 3),
    ("a finger right of the frame", "touch down 1536 0\nstep 1\n", 1),
    ("a finger below the frame", "touch down 0 816\nstep 1\n", 1),
    ("a negative point", "touch down -1 5\nstep 1\n", 1),
    ("a point with a leading zero", "touch down 07 5\nstep 1\n", 1),
    ("a point that is not whole", "touch down 7.5 5\nstep 1\n", 1),
    ("a second finger down", "touch down 1 1\nstep 1\ntouch down 2 2\nstep 1\n", 3),
    ("a finger lifted that is not down", "step 1\ntouch up\nstep 1\n", 2),
    ("a finger before a settle", "step 1\ntouch down 1 1\nsettle\nstep 1\n", 3),
    ("a finger after the last step", "step 1\ntouch down 1 1\n", 0),
]


def describe_desktop(text):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(text)
    try:
        done = subprocess.run([FRAMES, "--describe", f.name], capture_output=True, text=True)
    finally:
        os.unlink(f.name)
    return done.returncode, done.stdout, done.stderr


def describe_web(text):
    try:
        return 0, frame_script.describe(frame_script.parse(text)), ""
    except frame_script.ScriptError as e:
        return 1, "", str(e)


def both(text):
    return describe_desktop(text), describe_web(text)


class ScriptTest(unittest.TestCase):
    def test_good_scripts_give_one_plan(self):
        cases = dict(GOOD)
        for path in glob.glob(os.path.join(HERE, "*.txt")):
            with open(path) as f:
                cases[os.path.basename(path)] = f.read()
        for name, text in cases.items():
            with self.subTest(name):
                desktop, web = both(text)
                self.assertEqual(desktop[0], 0, desktop[2])
                self.assertEqual(web[0], 0, web[2])
                self.assertEqual(desktop[1], web[1])

    def test_the_plan_counts_frames_as_the_web_page_does(self):
        desktop, _ = both(GOOD["keys reach the frame after the step they follow"])
        self.assertEqual(desktop[1], "game 0 frames 6\n2 shot a\n3 down Right\n3 shot b\n"
                                     "4 up Right\n6 shot c\n")
        desktop, _ = both(GOOD["a reload starts counting again"])
        self.assertEqual(desktop[1], "game 0 frames 5\n5 shot a\ngame 1 frames 1\n1 shot b\n")
        desktop, _ = both(GOOD["a settle waits after the frames stepped, without one of its own"])
        self.assertEqual(desktop[1], "game 0 frames 4\n1 down E\n2 up E\n3 settle\n4 shot a\n")
        # A script that names the pad has it plugged in for all its games.
        desktop, _ = both("step 1\nreload\npad down a\nstep 1\n")
        self.assertEqual(desktop[1], "gamepad plugged in\ngame 0 frames 1\ngame 1 frames 1\n"
                                     "1 pad down a\n")
        # A finger is lifted where it landed, and reaches the game as a key.
        desktop, _ = both("step 1\ntouch down 12 34\nstep 2\ntouch up\nstep 1\n")
        self.assertEqual(desktop[1], "game 0 frames 4\n2 touch down 12 34\n4 touch up\n")

    def test_bad_scripts_are_refused_at_the_same_line(self):
        for name, text, line in BAD:
            with self.subTest(name):
                where = f"line {line}:" if line else "at the end:"
                for code, out, err in both(text):
                    self.assertNotEqual(code, 0, out)
                    self.assertIn(where, err)


if __name__ == "__main__":
    FRAMES = sys.argv.pop(1)
    unittest.main()
