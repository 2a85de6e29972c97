"""Frame scripts (tests/web/*.txt), read the way the desktop tool reads them
(tools/frames/frames_script.cpp): frames count from 1, a key written after
`step`s totalling N frames reaches the game at the input poll that ends frame
N + 1, and a shot written there keeps frame N; a `settle` there waits, after
frame N and in real time, until no hint's search is out, so that the frame
after it shows the answer. `pad down NAME` and `pad up NAME` press and release
a gamepad's button as a key is; a script that names the pad anywhere plays
every game with gamepad 0 plugged in from the first input poll. `touch down X Y`
puts one finger on the logical pixel (X, Y) of the game's frame (both sides
touch its middle) and `touch up` lifts it; it reaches the game as a key does.
`--describe` of both programs prints the same text for the same script; the
web test checks that it does."""

import re
import string

MAX_SEGMENT_FRAMES = 1000000
# The game's logical frame, where a finger may land.
FRAME_WIDTH, FRAME_HEIGHT = 1536, 816
COORDINATE = re.compile(r"0|[1-9][0-9]{0,3}")
SHOT_NAME = re.compile(r"[A-Za-z0-9_-]{1,64}")

# A script's key name -> the DOM's (key, code, keyCode), as a US keyboard
# without modifiers sends them.
NAMED_KEYS = {
    "Enter": ("Enter", "Enter", 13),
    "Escape": ("Escape", "Escape", 27),
    "Space": (" ", "Space", 32),
    "Tab": ("Tab", "Tab", 9),
    "Backspace": ("Backspace", "Backspace", 8),
    "Left": ("ArrowLeft", "ArrowLeft", 37),
    "Right": ("ArrowRight", "ArrowRight", 39),
    "Up": ("ArrowUp", "ArrowUp", 38),
    "Down": ("ArrowDown", "ArrowDown", 40),
}
FUNCTION_KEY_CODE_1 = 112

# A script's gamepad button -> its index in the browser's standard mapping
# (the desktop tool names the same buttons in the game's codes).
PAD_BUTTONS = {
    "a": 0, "b": 1, "x": 2, "y": 3, "lb": 4, "rb": 5, "back": 8, "start": 9,
    "up": 12, "down": 13, "left": 14, "right": 15, "guide": 16,
}


def dom_key(name):
    """The DOM's (key, code, keyCode) for a script's key name, or None."""
    if name in NAMED_KEYS:
        return NAMED_KEYS[name]
    if len(name) == 1 and name in string.ascii_uppercase:
        return (name.lower(), "Key" + name, ord(name))
    if len(name) == 1 and name in string.digits:
        return (name, "Digit" + name, ord(name))
    if re.fullmatch(r"F[1-9][0-9]?", name) and 1 <= int(name[1:]) <= 12:
        return (name, name, FUNCTION_KEY_CODE_1 + int(name[1:]) - 1)
    return None


WANTED_WORDS = {0: "nothing", 1: "one word", 2: "two words"}


class ScriptError(Exception):
    pass


class Segment:
    """The frames of one page load: events are (frame, kind, name), a settle's
    name empty, a gamepad's kinds "pad down" and "pad up", a finger's
    "touch down" with the name "X Y" and "touch up" with the same point."""

    def __init__(self):
        self.events = []
        self.frames = 0


class Plan(list):
    """The games in order, and whether the gamepad is plugged in for them."""

    uses_pad = False


def _close(plan, segment, pending_keys):
    if segment.frames == 0:
        raise ValueError("a game between reloads must run at least one frame")
    if pending_keys:
        raise ValueError("a key has no step after it to reach the game")
    plan.append(segment)


def _touch(args, finger):
    """The event's kind and point for `touch`'s words, given the finger down
    (its point) or None."""
    down = args[:1] == ["down"]
    if not args or (not down and args[0] != "up"):
        raise ValueError("'touch' takes 'down X Y' or 'up'")
    if len(args) != (3 if down else 1):
        raise ValueError("'touch down' takes a point, X and Y" if down
                         else "'touch up' takes nothing after it")
    if down == (finger is not None):
        raise ValueError("a finger is already down" if down else "no finger is down")
    if not down:
        return "touch up", finger
    x, y = args[1], args[2]
    if not (COORDINATE.fullmatch(x) and int(x) < FRAME_WIDTH and COORDINATE.fullmatch(y)
            and int(y) < FRAME_HEIGHT):
        raise ValueError(f"a finger lands inside the frame: X from 0 to {FRAME_WIDTH - 1}, "
                         f"Y from 0 to {FRAME_HEIGHT - 1}")
    return "touch down", f"{x} {y}"


def parse(text):
    """The script's games, in order; ScriptError names the faulty line."""
    plan, segment, held, shots, pending = Plan(), Segment(), set(), set(), 0
    finger = None
    for number, line in enumerate(text.split("\n"), 1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        try:
            command, args = words[0], words[1:]
            if command == "touch":
                kind, point = _touch(args, finger)
                finger = point if kind == "touch down" else None
                segment.events.append((segment.frames + 1, kind, point))
                pending += 1
                continue
            if command not in ("reload", "step", "down", "up", "shot", "settle", "pad"):
                raise ValueError(f"unknown command '{command}'")
            want = {"reload": 0, "settle": 0, "pad": 2}.get(command, 1)
            if len(args) != want:
                raise ValueError(f"'{command}' takes {WANTED_WORDS[want]} after it")
            if command == "reload":
                _close(plan, segment, pending)
                segment, held, pending, finger = Segment(), set(), 0, None
                continue
            if command == "settle":
                if segment.frames == 0:
                    raise ValueError("no frame has run yet to settle after")
                # The driver sends a key a frame before the poll that takes it,
                # the desktop tool at that poll: a key not yet stepped in would
                # come before the wait on one side and after it on the other.
                if pending:
                    raise ValueError("a key before 'settle' has no step after it to reach "
                                     "the game")
                segment.events.append((segment.frames, "settle", ""))
                continue
            arg = args[0]
            if command == "step":
                if not re.fullmatch(r"[1-9][0-9]{0,6}", arg):
                    raise ValueError("'step' needs a whole number of frames from 1")
                if segment.frames + int(arg) > MAX_SEGMENT_FRAMES:
                    raise ValueError(f"more than {MAX_SEGMENT_FRAMES} frames in one game")
                segment.frames += int(arg)
                pending = 0
            elif command == "shot":
                if not SHOT_NAME.fullmatch(arg):
                    raise ValueError("a shot's name is 1 to 64 letters, digits, '_' or '-'")
                if segment.frames == 0:
                    raise ValueError("no frame has been drawn yet to shoot")
                if arg in shots:
                    raise ValueError(f"the shot '{arg}' is taken twice")
                shots.add(arg)
                segment.events.append((segment.frames, "shot", arg))
            else:
                if command == "pad":
                    command, arg = args
                    if command not in ("down", "up"):
                        raise ValueError("'pad' takes 'down' or 'up' and a button")
                    if arg not in PAD_BUTTONS:
                        raise ValueError(f"unknown gamepad button '{arg}'")
                    command, what = "pad " + command, "the pad's " + arg
                    plan.uses_pad = True
                elif dom_key(arg) is None:
                    raise ValueError(f"unknown key '{arg}'")
                else:
                    what = arg
                down = command.endswith("down")
                if down == (what in held):
                    raise ValueError(what + (" is already down" if down else " is not down"))
                (held.add if down else held.discard)(what)
                segment.events.append((segment.frames + 1, command, arg))
                pending += 1
        except ValueError as e:
            raise ScriptError(f"line {number}: {e}") from None
    try:
        _close(plan, segment, pending)
    except ValueError as e:
        raise ScriptError(f"at the end: {e}") from None
    return plan


def describe(plan):
    out = ["gamepad plugged in"] if plan.uses_pad else []
    for i, segment in enumerate(plan):
        out.append(f"game {i} frames {segment.frames}")
        out.extend(f"{frame} {kind} {'' if kind == 'touch up' else name}".rstrip()
                   for frame, kind, name in segment.events)
    return "".join(line + "\n" for line in out)
