"""Mock-ups of the level screen and the intro, composed from assets/ exactly
as the game draws them: every picture enlarged three times at its window
position, text through our TrueType fonts rasterized at 64 pixels without
smoothing and scaled to its size.

Writes level_play.png (gravity down, keycard in the level), level_play_up.png
(gravity up, keycard carried and used, exit open), level_complete.png (the
level-complete overlay) and intro.png / intro_curtain.png.
"""
import math
import pathlib

from PIL import Image, ImageDraw, ImageFont

WINDOW = (1536, 816)
GREEN = (6, 255, 4, 255)
ROWS, COLS = 15, 20
NOT_PLACED = (15, 20)


# ------------------------------------------------------------ drawing

class Screen:
    def __init__(self, assets):
        self.assets = pathlib.Path(assets)
        self.img = Image.new("RGBA", WINDOW, (0, 0, 0, 255))
        self._tex = {}
        self._fonts = {}

    def tex(self, name):
        if name not in self._tex:
            self._tex[name] = Image.open(self.assets / name).convert("RGBA")
        return self._tex[name]

    def has(self, name):
        return (self.assets / name).exists()

    def draw(self, name, src, dst, flip_x=False, flip_y=False):
        """DrawTexturePro with nearest-neighbour scaling, white tint."""
        sx, sy, sw, sh = src
        part = self.tex(name).crop((sx, sy, sx + sw, sy + sh))
        if flip_x:
            part = part.transpose(Image.FLIP_LEFT_RIGHT)
        if flip_y:
            part = part.transpose(Image.FLIP_TOP_BOTTOM)
        dx, dy, dw, dh = dst
        part = part.resize((int(dw), int(dh)), Image.NEAREST)
        self.img.alpha_composite(part, (int(dx), int(dy)))

    def cell(self, col, row, x, y, flip_x=False, flip_y=False):
        self.draw("sprites.png", (16 * col, 16 * row, 16, 16), (x, y, 48, 48), flip_x, flip_y)

    def rect(self, x, y, w, h, colour):
        ImageDraw.Draw(self.img).rectangle((x, y, x + w - 1, y + h - 1), fill=colour)

    def font(self, name):
        if name not in self._fonts:
            self._fonts[name] = ImageFont.truetype(str(self.assets / name), 64)
        return self._fonts[name]

    def measure(self, s, font, size):
        """MeasureTextEx: the sum of the advances at 64 pixels, scaled."""
        return self.font(font).getlength(s) * size / 64

    def text(self, s, x, y, font, size, colour):
        """DrawTextEx: glyphs rasterized at 64 pixels, hard-edged, scaled."""
        f = self.font(font)
        width = int(math.ceil(f.getlength(s))) + 64
        mask = Image.new("L", (width, 80), 0)
        d = ImageDraw.Draw(mask)
        d.fontmode = "1"
        d.text((0, 0), s, font=f, fill=255, anchor="la")
        scale = size / 64
        mask = mask.resize((max(1, round(width * scale)), round(80 * scale)), Image.NEAREST)
        layer = Image.new("RGBA", mask.size, colour)
        self.img.paste(layer, (int(x), int(y)), mask)

    def save(self, path):
        self.img.convert("RGB").save(path, format="PNG", optimize=False, compress_level=9)


def digits(scr, value, maximum, xs, y):
    shown = min(value, maximum)
    slots = [int(c) for c in f"{shown:05d}"]
    for x, d in zip(xs, slots[5 - len(xs):]):
        scr.draw("digits.png", (12 * d, 0, 12, 18), (x, y, 36, 54))


def large_button(scr, x, y, label, status=0):
    """A BUTTON_LARGE: its frame, then the label fitted into 151 x 62."""
    if scr.has("btn_lg.png"):
        scr.draw("btn_lg.png", (72 * status, 0, 72, 24), (x, y, 216, 72))
    else:  # until the interface pictures exist: a plain plate
        scr.rect(x, y, 216, 72, (138, 138, 153, 255))
        scr.rect(x + 3, y + 3, 210, 66, (200, 200, 210, 255))
    size, measured = 40, (216, 72)
    while measured[0] >= 151 or measured[1] >= 62:
        measured = (scr.measure(label, "font1.ttf", size), size)
        size -= 1
    offset = (15, 5 + 62 / 2 - measured[1] / 2)
    shift = 4 if status == 2 else 0
    scr.text(label, int(offset[0] + x) + shift, int(offset[1] + y) + shift, "font1.ttf",
             size, (0, 0, 0, 255))


# ------------------------------------------------------------ the level

CODES = {"#": 10, "%": 11, ".": 0, ",": 1, "P": 12, "Q": 3, "K": 14, "L": 5,
         "^": 16, "v": 17}

MAP = [
    "####################",
    "#.....#.....,......#",
    "#.....#............#",
    "#.....K............#",
    "#.....K....%%%%vvvv#",
    "#.....#............#",
    "#^^^^^#............#",
    "#.....#............#",
    "#.....Q............#",
    "#######....####L####",
    "#..........#.......#",
    "#,.........#.......#",
    "#......P...#.......#",
    "#......P...........#",
    "####################",
]

NORMAL = {0: (0, 16), 1: (1, 16), 2: (2, 16), 3: (3, 16), 4: (4, 16), 5: (5, 16),
          10: (0, 3), 11: (1, 3), 12: (2, 3), 13: (3, 3), 14: (4, 3), 15: (5, 3),
          16: (6, 3), 17: (7, 3)}


def pos(row, col):
    return col * 48 + 48, row * 48 + 48


def run_gates(grid, plate_pressed, keycard_activated):
    """The gate table, applied until the grid is settled."""
    rules = {2: (12, not plate_pressed), 12: (2, plate_pressed),
             3: (13, plate_pressed), 13: (3, not plate_pressed),
             4: (14, not keycard_activated), 14: (4, keycard_activated),
             5: (15, keycard_activated), 15: (5, not keycard_activated)}
    for r in range(ROWS):
        for c in range(COLS):
            code = grid[r][c]
            if code in rules and rules[code][1]:
                grid[r][c] = rules[code][0]


def beam_lit(grid, row, col, d):
    lit, r = [], row
    while 0 <= r < ROWS and not 10 <= grid[r][col] <= 17:
        lit.append(r)
        r -= d
    return lit


def draw_level(scr, st):
    """The play field, layer by layer as the game draws it."""
    grid = [[CODES[ch] for ch in row] for row in MAP]
    run_gates(grid, st["plate_pressed"], st["keycard_activated"])
    frame = st["frame"]
    for r in range(ROWS):
        for c in range(COLS):
            scr.cell(*NORMAL[grid[r][c]], *pos(r, c))
    er, ec = st["exit"]
    x, y = pos(er, ec)
    if st["exit_open"]:
        scr.cell(0, 11, x, y)
        scr.cell(frame % 2, 14, x, y - 48)
    else:
        scr.cell(0, 10, x, y)
        scr.cell(0, 13, x, y - 48)
    g = st["gravity"]
    for r, c, d in st["switches"]:
        x, y = pos(r, c)
        if d == -1:
            scr.cell(frame % 2 + 1 if g == 1 else 0, 5, x, y)
            scr.cell(3, 5, x, y - 48)
        else:
            scr.cell(frame % 2 + 1 if g == -1 else 0, 4, x, y)
            scr.cell(3, 4, x, y + 48)
    for r, c in st["goals"]:
        scr.cell(frame % 2, 2, *pos(r, c))
    for i, (r, c, d) in enumerate(st["beams"]):
        x, y = pos(r, c)
        scr.cell(frame % 8, 6 if d == 1 else 8, x, y)
        for lr in beam_lit(grid, r, c, d):
            if lr != r:
                scr.cell((frame + i) % 8, 7 if d == 1 else 9, x, lr * 48 + 48)
    plate_col = 1 if st["plate_pressed"] else 0
    for r, c, d in st["plates"]:
        x, y = pos(r, c)
        if d == 1:
            scr.cell(2, 18, x, y + 48)
            scr.cell(plate_col, 18, x, y)
        else:
            scr.cell(2, 18, x, y - 48, flip_y=True)
            scr.cell(plate_col, 18, x, y, flip_y=True)
    if st["keycard"] != NOT_PLACED and not st["keycard_carried"]:
        x, y = pos(*st["keycard"])
        scr.cell(0, 20, x, y + 3 * math.sin(st["keycard_phase"]))
    x, y = pos(*st["reader"])
    if st["keycard_activated"]:
        scr.cell(0, 21, x, y)
    else:
        scr.cell(frame % 10, 22, x, y)
    for kind, r, c, extra in st["solids"]:
        x, y = pos(r, c)
        if kind == "barrel":
            scr.cell(2, 1, x, y)
        elif kind == "box":
            scr.cell(1 if extra else 0, 1, x, y)
        else:
            facing, pframe = extra
            scr.cell(pframe, 0, x, y, flip_x=facing == -1, flip_y=g == -1)


def shorten(scr, name, limit):
    """The level name as the HUD keeps it: cut with "..." until it fits."""
    chars, n = list(name), len(name)
    while scr.measure("".join(chars), "font2.ttf", 31) > limit:
        chars = chars[:n]
        if n > 2:
            chars[n - 3:n] = list("...")
        n -= 1
    return "".join(chars)


def draw_hud(scr, st):
    scr.draw("back_lvl.png", (0, 0, 512, 272), (0, 0, 1536, 816))
    scr.text(shorten(scr, st["name"], 257), 1208, 54, "font2.ttf", 31, GREEN)
    digits(scr, st["moves"], 9999, [1293, 1338, 1383, 1428], 165)
    left = st["boxes_left"]
    scr.draw("digits.png", (12 * (left // 10), 0, 12, 18), (1395, 597, 36, 54))
    scr.draw("digits.png", (12 * (left % 10), 0, 12, 18), (1440, 597, 36, 54))
    up = st["gravity"] == -1
    scr.draw("grav.png", (72 * (2 if up else 3), 0, 72, 17), (1257, 300, 216, 51))
    scr.draw("grav.png", (72 * (1 if up else 0), 0, 72, 17), (1257, 414, 216, 51))
    scr.draw("led.png", (16 * (0 if up else 1), 0, 16, 8), (984, 792, 48, 24))
    if st["keycard_carried"]:
        scr.cell(0, 20, 1175, 616)
    large_button(scr, 1104, 744, "Reset", st.get("reset_status", 0))
    large_button(scr, 1320, 744, "Quit")


SCENE_DOWN = {
    "name": "Plum Crate Junction", "moves": 57, "boxes_left": 2, "gravity": 1, "frame": 0,
    "plate_pressed": True, "keycard_activated": False, "keycard_carried": False,
    "keycard": (7, 10), "keycard_phase": 1.0, "reader": (8, 12), "exit": (13, 17),
    "exit_open": False,
    "switches": [(5, 3, 1), (1, 9, -1)],
    "goals": [(13, 9), (13, 10), (3, 13)],
    "beams": [(8, 17, 1), (10, 13, -1)],
    "plates": [(13, 4, 1), (10, 18, -1)],
    "solids": [("player", 13, 2, (1, 0)), ("box", 13, 4, False), ("box", 13, 9, True),
               ("box", 3, 12, False), ("barrel", 8, 3, None)],
}

SCENE_UP = {
    "name": "Upside Down Deposit Box Number Nine", "moves": 1234, "boxes_left": 0,
    "gravity": -1, "frame": 1,
    "plate_pressed": False, "keycard_activated": True, "keycard_carried": True,
    "keycard": (7, 10), "keycard_phase": 0.0, "reader": (8, 12), "exit": (13, 17),
    "exit_open": True,
    "switches": [(5, 3, 1), (1, 9, -1)],
    "goals": [(5, 12), (5, 13), (1, 2)],
    "beams": [(8, 17, 1), (10, 13, -1)],
    "plates": [(13, 4, 1), (10, 18, -1)],
    "solids": [("player", 10, 12, (-1, 2)), ("box", 5, 12, True), ("box", 5, 13, True),
               ("box", 1, 2, True), ("barrel", 1, 4, None)],
}


def level_play(assets, out, scene, name):
    scr = Screen(assets)
    draw_hud(scr, scene)
    draw_level(scr, scene)
    scr.save(out / name)
    return name


def level_complete(assets, out):
    scr = Screen(assets)
    st = dict(SCENE_DOWN, boxes_left=0)
    draw_hud(scr, st)
    scr.draw("end_level_splash.png", (0, 0, 320, 240), (48, 48, 960, 720))
    scr.text("WELL PLAYED!", 558, 289, "font2.ttf", 95, (0, 0, 126, 255))
    digits(scr, 1873, 99999, [281, 326, 371, 416, 461], 303)
    scr.save(out / "level_complete.png")
    scr2 = Screen(assets)
    draw_hud(scr2, st)
    scr2.draw("end_level_splash.png", (0, 0, 320, 240), (48, 48, 960, 720))
    scr2.text("NEW RECORD!", 558, 289, "font2.ttf", 95, (254, 0, 0, 255))
    digits(scr2, 41, 99999, [281, 326, 371, 416, 461], 303)
    scr2.save(out / "level_complete_record.png")
    return ["level_complete.png", "level_complete_record.png"]


def intro(assets, out, counter, name):
    scr = Screen(assets)
    width = scr.measure("A game by", "font2.ttf", 72)
    scr.text("A game by", 768 - int(width / 2), 108, "font2.ttf", 72, (190, 190, 190, 255))
    scr.draw("intro_logo.png", (0, 0, 183, 129), (494, 245, 549, 387))
    if counter > 0:
        scr.rect(0, 816 - counter * 32, 1536, counter * 32, (0, 0, 0, 255))
    scr.save(out / name)
    return name


def build(assets_dir, out_dir):
    out = pathlib.Path(out_dir)
    written = [
        level_play(assets_dir, out, SCENE_DOWN, "level_play.png"),
        level_play(assets_dir, out, SCENE_UP, "level_play_up.png"),
    ]
    written += level_complete(assets_dir, out)
    written.append(intro(assets_dir, out, 0, "intro.png"))
    written.append(intro(assets_dir, out, 12, "intro_curtain.png"))
    return written
