"""The level screen's background (back_lvl.png), the level-complete splash
(end_level_splash.png) and the studio logo of the intro (intro_logo.png).

Every readout the game draws over these pictures is framed here. Positions
are given in window pixels, as the game draws them, and divided by three,
because every picture is shown three times enlarged.
"""
import pathlib

import numpy as np

import gen_level_art as art
import pvimg
from gen_level_art import box, canvas, fill, rivet, text, text_width

BACK_W, BACK_H = 512, 272
SPLASH_W, SPLASH_H = 320, 240
LOGO_W, LOGO_H = 183, 129
GRID = (16, 16, 336, 256)  # the 20 x 15 cells, window (48, 48)-(1008, 768)


def px(window):
    """Window pixels to picture pixels (a third, truncated)."""
    return int(window // 3)


# Where the game draws over back_lvl, window pixels: (x, y, width, height).
NAME_TEXT = (1208, 54, 257, 31)
MOVES_DIGITS = (1293, 165, 4 * 45 - 9, 54)
BOXES_DIGITS = (1395, 597, 2 * 45 - 9, 54)
GRAV_UPPER = (1257, 300, 216, 51)
GRAV_LOWER = (1257, 414, 216, 51)
LED = (984, 792, 48, 24)
KEYCARD = (1175, 616, 48, 48)
BUTTONS = (1104, 744, 432, 72)
# The verdict of the level-complete overlay: window (558, 289), font size 95.
# Its capitals span window y 311 to 363; "WELL PLAYED!" ends near x 1041,
# a little right of the grid, so the plate it sits on reaches past the grid.
VERDICT = (558, 311, 490, 52)
SPLASH_DIGITS = (281, 303, 5 * 45 - 9, 54)
# The level's vault record, "VAULT RECORD 019" in font2 at 31 (223 pixels),
# and the seal beside it when the count is at the record.
RECORD_TEXT = (600, 392, 223, 31)
RECORD_MARK = (861, 384, 48, 48)
CONSOLE = (349, 6, 507, 243)
BOTTOM_LABELS_Y = 186  # the captions over the keycard slot and the boxes field


def frame_of(window_rect, margin):
    """Picture rectangle (x0, y0, x1, y1) around a window rectangle."""
    x, y, w, h = window_rect
    x0, y0 = int(np.floor(x / 3)), int(np.floor(y / 3))
    x1, y1 = int(np.ceil((x + w) / 3)), int(np.ceil((y + h) / 3))
    return x0 - margin, y0 - margin, x1 + margin, y1 + margin


def screen(a, rect, inside="void"):
    """A sunken readout: dark glass in a bevelled bezel."""
    x0, y0, x1, y1 = rect
    box(a, x0 - 2, y0 - 2, x1 + 2, y1 + 2, "metal_700", "metal_300")
    box(a, x0 - 1, y0 - 1, x1 + 1, y1 + 1, "black", "metal_500")
    fill(a, x0, y0, x1, y1, inside)
    fill(a, x0, y0, x1, y0 + 1, "green_dark")


def label(a, x, y, s, align="right", name="green_term"):
    text(a, x, y, s, name, "font2", 1, align)


def centre_caps(rect):
    """Top row of 7-pixel capitals centred in a picture rectangle."""
    return (rect[1] + rect[3]) // 2 - 3


# ---------------------------------------------------------------- back_lvl

def vault_wall(a):
    """Riveted plum plates over the whole picture."""
    fill(a, 0, 0, BACK_W, BACK_H, "plum_800")
    for y in range(0, BACK_H, 68):
        fill(a, 0, y, BACK_W, y + 1, "plum_900")
        fill(a, 0, y + 1, BACK_W, y + 2, "plum_700")
    for x in range(0, BACK_W, 128):
        fill(a, x, 0, x + 1, BACK_H, "plum_900")
        fill(a, x + 1, 0, x + 2, BACK_H, "plum_700")
    for y in range(4, BACK_H, 68):
        for x in range(4, BACK_W, 16):
            rivet(a, x, y)


def grid_frame(a):
    x0, y0, x1, y1 = GRID
    fill(a, x0 - 5, y0 - 5, x1 + 5, y1 + 5, "black")
    box(a, x0 - 4, y0 - 4, x1 + 4, y1 + 4, "metal_300", "metal_900", "metal_700")
    box(a, x0 - 1, y0 - 1, x1 + 1, y1 + 1, "metal_900", "metal_500")
    for x in range(x0 + 6, x1 - 6, 32):
        rivet(a, x, y0 - 3)
        rivet(a, x, y1 + 1)
    for y in range(y0 + 6, y1 - 6, 32):
        rivet(a, x0 - 3, y)
        rivet(a, x1 + 1, y)
    fill(a, x0, y0, x1, y1, "plum_900")


def clamp(a, y0, y1):
    """A light clamp holding the grid frame to the console."""
    x0, x1 = GRID[2], CONSOLE[0]
    fill(a, x0, y0 - 1, x1, y1 + 1, "black")
    box(a, x0, y0, x1, y1, "white", "metal_300", "metal_100")
    for y in (y0 + 2, y1 - 4):
        fill(a, x1 - 5, y, x1 - 3, y + 2, "metal_300")
        fill(a, x1 - 4, y + 1, x1 - 3, y + 2, "metal_500")


def clamps(a):
    """The level-complete verdict runs a little past the grid; the upper
    clamp carries its end, the lower one keeps the frame symmetric."""
    _, y0, _, y1 = frame_of(VERDICT, 2)
    clamp(a, y0, y1)
    clamp(a, GRID[3] - (y1 - GRID[1]), GRID[3] - (y0 - GRID[1]))


def hud_console(a):
    x0, y0, x1, y1 = CONSOLE
    fill(a, x0 - 1, y0 - 1, x1 + 1, y1 + 1, "black")
    box(a, x0, y0, x1, y1, "metal_500", "black", "metal_900")
    box(a, x0 + 1, y0 + 1, x1 - 1, y1 - 1, "metal_700", "metal_900")
    for x, y in ((x0 + 3, y0 + 3), (x1 - 5, y0 + 3), (x0 + 3, y1 - 5), (x1 - 5, y1 - 5)):
        rivet(a, x, y)
    for y in (41, 84, 168, 226):  # section seams
        fill(a, x0 + 4, y, x1 - 4, y + 1, "black")
        fill(a, x0 + 4, y + 1, x1 - 4, y + 2, "metal_700")


def hud_name(a):
    x, y, w, h = NAME_TEXT
    rect = (px(x) - 4, px(y) - 2, px(x + w) + 5, px(y + h) + 3)
    screen(a, rect)
    label(a, rect[0] - 5, centre_caps(rect), "LEVEL")


def hud_moves(a):
    rect = frame_of(MOVES_DIGITS, 2)
    screen(a, rect)
    label(a, rect[0] - 5, centre_caps(rect), "MOVES")


def hud_gravity(a):
    upper, lower = frame_of(GRAV_UPPER, 0), frame_of(GRAV_LOWER, 0)
    # conduits between the two panels
    for x in (upper[0] + 10, upper[2] - 12):
        fill(a, x - 1, upper[3], x + 3, lower[1], "black")
        fill(a, x, upper[3], x + 2, lower[1], "metal_500")
        fill(a, x, upper[3], x + 1, lower[1], "metal_300")
    for rect, word in ((upper, "UP"), (lower, "DOWN")):
        box(a, rect[0] - 2, rect[1] - 2, rect[2] + 2, rect[3] + 2, "metal_700", "metal_300")
        box(a, rect[0] - 1, rect[1] - 1, rect[2] + 1, rect[3] + 1, "black", "black", "black")
        label(a, rect[0] - 6, centre_caps(rect), word)
    label(a, (upper[0] + upper[2]) // 2, 89, "GRAVITY", "centre")
    gravity_core(a, 373, 127)


def gravity_core(a, cx, cy):
    """A small machine between the gravity labels: the core that flips the
    world, its upper half in the upward colour, its lower in the downward."""
    r = 13
    for y in range(cy - r - 2, cy + r + 3):
        for x in range(cx - r - 2, cx + r + 3):
            d = ((x - cx + 0.5) ** 2 + (y - cy + 0.5) ** 2) ** 0.5
            if d <= r + 2:
                name = "black"
                if d <= r + 1:
                    name = "metal_500" if (x < cx) == (y < cy) else "metal_700"
                if d <= r - 1:
                    name = "plum_900"
                if d <= r - 3:
                    up = y < cy
                    ring = (d > r - 6)
                    if ring:
                        name = "magenta_500" if up else "cyan_500"
                    else:
                        name = "plum_600" if up else "cyan_800"
                if d <= 3:
                    name = "white"
                fill(a, x, y, x + 1, y + 1, name)
    fill(a, cx - r + 3, cy, cx + r - 3, cy + 1, "black")


def hud_keycard(a):
    x0, y0, x1, y1 = frame_of(KEYCARD, 1)
    screen(a, (x0, y0, x1, y1), "plum_900")
    label(a, (x0 + x1) // 2, BOTTOM_LABELS_Y, "KEYCARD", "centre")
    # the outline of a card shows where the keycard goes
    card = (px(KEYCARD[0] + 6), px(KEYCARD[1] + 12), px(KEYCARD[0] + 42), px(KEYCARD[1] + 36))
    for x in range(card[0], card[2]):
        if x % 2 == 0:
            fill(a, x, card[1], x + 1, card[1] + 1, "plum_600")
            fill(a, x, card[3], x + 1, card[3] + 1, "plum_600")
    for y in range(card[1], card[3] + 1):
        if y % 2 == 0:
            fill(a, card[0], y, card[0] + 1, y + 1, "plum_600")
            fill(a, card[2] - 1, y, card[2], y + 1, "plum_600")


def hud_boxes(a):
    rect = frame_of(BOXES_DIGITS, 2)
    screen(a, rect)
    label(a, (rect[0] + rect[2]) // 2, BOTTOM_LABELS_Y, "BOXES", "centre")


def keycap(a, cx, y, s):
    w = text_width(s) + 6
    x0 = cx - w // 2
    fill(a, x0 - 1, y - 1, x0 + w + 1, y + 12, "black")
    box(a, x0, y, x0 + w, y + 11, "metal_300", "metal_900", "metal_500")
    fill(a, x0 + 1, y + 9, x0 + w - 1, y + 10, "metal_700")
    text(a, x0 + 3, y + 2, s, "metal_100")


# The face buttons' colours, as on the help page's gamepad column.
PAD_COLOURS = {"A": "green_term", "B": "red_500", "X": "cyan_500", "Y": "amber_500"}


def padcap(a, cx, y, s):
    """A gamepad's round face button (one letter, in its colour) or its long
    middle button (a word, on dark metal), the height of a keycap."""
    if s in PAD_COLOURS:
        r = 5.5
        for yy in range(12):
            for xx in range(12):
                d = ((xx - r) ** 2 + (yy - r) ** 2) ** 0.5
                if d <= r + 0.6:
                    name = "black" if d > r - 0.6 else PAD_COLOURS[s]
                    fill(a, cx - 6 + xx, y + yy - 1, cx - 5 + xx, y + yy, name)
        fill(a, cx - 3, y + 1, cx - 2, y + 2, "white")
        text(a, cx, y + 2, s, "black", align="centre")
        return
    w = text_width(s) + 8
    x0 = cx - w // 2
    fill(a, x0, y - 1, x0 + w, y + 12, "black")
    fill(a, x0 + 1, y, x0 + w - 1, y + 11, "metal_700")
    fill(a, x0 + 2, y - 1 + 1, x0 + w - 2, y + 1, "metal_500")
    text(a, x0 + 4, y + 2, s, "metal_100")


# Key hints over the two buttons, each {cap, caption}: R resets, S undoes a
# move, E asks for a hint, Escape leaves; on a pad X, B, Y and Start.
HUD_PROMPTS_KEYS = (("R", None), ("S", "UNDO"), ("E", "HINT"), ("ESC", None))
HUD_PROMPTS_PAD = (("X", None), ("B", "UNDO"), ("Y", "HINT"), ("START", None))
HUD_PROMPTS_X = (10, 26, 67, 114)  # each cap's middle, right of the buttons' panel
HUD_PROMPTS_Y = 229
# Where the game draws the pad's row over the keys' one: window pixels
# (x, y, width, height), whole picture pixels.
HUD_PAD_ROW = (1104, 225 * 3, 137 * 3, 18 * 3)


# Start is wider than Esc: its cap sits a little further right, clear of HINT.
HUD_START_SHIFT = 5


def hud_prompts(a, x0, prompts, pad):
    for (cap, caption), dx in zip(prompts, HUD_PROMPTS_X):
        if cap == "START":
            dx += HUD_START_SHIFT
        (padcap if pad else keycap)(a, x0 + dx, HUD_PROMPTS_Y, cap)
        if caption:
            label(a, x0 + dx + 9, HUD_PROMPTS_Y + 2, caption, "left", "green_dim")


def hud_buttons(a, pad=False):
    x, y, w, h = BUTTONS
    x0, y0 = px(x), px(y)
    fill(a, x0 - 3, y0 - 3, BACK_W, BACK_H, "black")
    fill(a, x0 - 2, y0 - 2, BACK_W, y0 - 1, "metal_500")
    fill(a, x0 - 2, y0 - 2, x0 - 1, BACK_H, "metal_500")
    fill(a, x0, y0, BACK_W, BACK_H, "metal_900")
    hud_prompts(a, x0, HUD_PROMPTS_PAD if pad else HUD_PROMPTS_KEYS, pad)


def hud_led(a):
    x0, y0, x1, y1 = frame_of(LED, 0)
    fill(a, x0 - 2, y0 - 2, x1 + 2, BACK_H, "black")
    fill(a, x0 - 1, y0 - 1, x1 + 1, y0, "metal_500")
    label(a, x0 - 5, y0, "GRAVITY", name="green_dim")


def build_back_lvl(pad=False):
    a = canvas(BACK_W, BACK_H)
    vault_wall(a)
    grid_frame(a)
    hud_console(a)
    clamps(a)
    hud_name(a)
    hud_moves(a)
    hud_gravity(a)
    hud_keycard(a)
    hud_boxes(a)
    hud_buttons(a, pad)
    hud_led(a)
    return a


def build_hud_pad():
    """The row of hints with a gamepad's buttons, cut from the background
    drawn for a pad, to lie over the keys' row."""
    x, y, w, h = (v // 3 for v in HUD_PAD_ROW)
    return build_back_lvl(pad=True)[y:y + h, x:x + w].copy()


# ------------------------------------------------------------------ splash

def to_splash(window_rect, margin):
    """A window rectangle in splash pixels (the splash covers the grid)."""
    x0, y0, x1, y1 = frame_of(window_rect, margin)
    return x0 - GRID[0], y0 - GRID[1], x1 - GRID[0], y1 - GRID[1]


def build_splash():
    a = canvas(SPLASH_W, SPLASH_H, "plum_900")
    # rays from the open door behind the title
    cx, cy = 160, 250
    for y in range(SPLASH_H):
        for x in range(SPLASH_W):
            angle = np.degrees(np.arctan2(x - cx, cy - y))
            if int((angle + 90) // 7.5) % 2 == 0:
                fill(a, x, y, x + 1, y + 1, "plum_800")
    box(a, 0, 0, SPLASH_W, SPLASH_H, "black", "black")
    box(a, 1, 1, SPLASH_W - 1, SPLASH_H - 1, "metal_300", "metal_900")
    box(a, 2, 2, SPLASH_W - 2, SPLASH_H - 2, "metal_500", "metal_700")
    box(a, 3, 3, SPLASH_W - 3, SPLASH_H - 3, "black", "black")
    for x, y in ((6, 6), (SPLASH_W - 8, 6), (6, SPLASH_H - 8), (SPLASH_W - 8, SPLASH_H - 8)):
        rivet(a, x, y)

    # title, lettered like the other screens' titles
    title = "LEVEL COMPLETE"
    bands = ("white", "amber_300", "amber_300", "gold_400", "amber_500", "amber_500",
             "rust_500")
    art.title_text(a, (SPLASH_W - text_width(title, "font1", 3)) // 2, 14, title, 3, bands,
                   "rust_700", 2)
    tag = "EVERY BOX ON ITS GOAL"
    tw = text_width(tag)
    x0 = (SPLASH_W - tw) // 2
    fill(a, x0 - 6, 46, x0 + tw + 6, 58, "void")
    box(a, x0 - 6, 46, x0 + tw + 6, 58, "plum_600", "plum_600")
    text(a, x0 + 1, 49, tag, "green_dark")
    text(a, x0, 48, tag, "green_term")

    # pack total
    digits = to_splash(SPLASH_DIGITS, 3)
    screen(a, digits)
    text(a, (digits[0] + digits[2]) // 2, digits[1] - 13, "PACK TOTAL", "green_term",
         align="centre")
    # the plate of the verdict runs to the splash's right edge and on
    # over the bracket of the background
    verdict = to_splash(VERDICT, 2)
    fill(a, verdict[0] - 4, verdict[1] - 1, SPLASH_W, verdict[3] + 1, "black")
    box(a, verdict[0] - 3, verdict[1], SPLASH_W + 1, verdict[3], "white", "metal_300",
        "metal_100")
    text(a, (digits[0] + digits[2]) // 2, digits[3] + 5, "BEST MOVES, ALL LEVELS",
         "green_dim", align="centre")
    # the level's own record, under the verdict
    screen(a, to_splash(RECORD_TEXT, 2))
    x0, y0, x1, y1 = to_splash(RECORD_MARK, 1)
    box(a, x0 - 1, y0 - 1, x1 + 1, y1 + 1, "black", "plum_600")
    fill(a, x0, y0, x1, y1, "void")

    diorama(a)
    return a


def diorama(a):
    """A stretch of vault corridor under the readouts: the boxes home, the
    exit open, the diver on the way out, sprites at their size in play."""
    cells = art.atlas_cells()

    def put(col, row, x, y):
        a[:] = art.over(a, cells[(col, row)], x, y)

    ceiling_y, floor_y = 136, 200
    for x in range(8, SPLASH_W - 8, 16):
        put(1 if (x // 16) % 4 == 1 else 0, 3, x, ceiling_y)
        for y in range(ceiling_y + 16, floor_y, 16):
            put(0 if (x // 16) % 5 else 1, 16, x, y)
        put(1 if (x // 16) % 3 == 0 else 0, 3, x, floor_y)
    for x in (40, 72, 104):
        put(0, 2, x, floor_y - 16)
        put(1, 1, x, floor_y - 16)
    put(1, 5, 136, ceiling_y + 16)
    put(3, 5, 136, ceiling_y)
    put(3, 8, 184, ceiling_y + 16)
    for y in range(ceiling_y + 32, floor_y, 16):
        put(3, 9, 184, y)
    put(2, 1, 152, floor_y - 16)
    put(0, 11, 248, floor_y - 16)
    put(0, 14, 248, floor_y - 32)
    put(2, 0, 218, floor_y - 16)
    fill(a, 8, floor_y + 16, SPLASH_W - 8, SPLASH_H - 4, "plum_900")
    text(a, 160, floor_y + 21, "THE VAULT DOOR IS OPEN", "green_dim", align="centre")


# -------------------------------------------------------------------- logo

def build_logo():
    a = canvas(LOGO_W, LOGO_H)
    glow(a, 91, 52)
    lantern(a, 91, 1)
    text(a, 91, 82, "QUINCE", "amber_300", "font1", 2, "centre", shadow="rust_700")
    text(a, 91, 100, "LANTERN", "amber_300", "font1", 2, "centre", shadow="rust_700")
    left = text(a, 91, 120, "G A M E S", "plum_300", "font1", 1, "centre")
    width = text_width("G A M E S", "font1")
    for x0, x1 in ((left - 30, left - 4), (left + width + 4, left + width + 30)):
        fill(a, x0, 123, x1, 124, "plum_500")
    return a


def glow(a, cx, cy):
    """Sparse warm dots around the lantern, thinning outward."""
    for y in range(LOGO_H):
        for x in range(LOGO_W):
            d = ((x - cx) ** 2 + ((y - cy) * 1.1) ** 2) ** 0.5
            if 30 < d < 52 and (x * 7 + y * 13) % 11 == 0 and (x + y) % 2 == 0:
                fill(a, x, y, x + 1, y + 1, "rust_700" if d > 40 else "rust_500")


def lantern(a, cx, top):
    """A quince-shaped lantern hanging from a ring, glowing from inside."""
    # ring and chain
    for y in range(top, top + 10):
        fill(a, cx - 1, y, cx + 1, y + 1, "metal_300" if y % 3 else "metal_500")
    for dx, dy in ((-3, -2), (-2, -3), (-1, -3), (0, -3), (1, -2), (2, -1), (2, 0),
                   (1, 1), (-2, 1), (-3, 0), (-3, -1)):
        fill(a, cx + dx, top + 3 + dy, cx + dx + 1, top + 4 + dy, "metal_100")
    # the fruit: narrow at the stalk, swelling to a round lower body
    body_top, height = top + 12, 62

    def half_width(v):
        t = v / height
        return 33 * np.sin(np.pi * t) ** 0.7 * (0.36 + 0.64 * t ** 1.4)

    for y in range(body_top, body_top + height):
        v = y - body_top + 0.5
        w = half_width(v)
        for x in range(cx - 34, cx + 35):
            u = x - cx + 0.5
            if abs(u) > w:
                continue
            edge = abs(u) / max(w, 1)
            light = ((u + 5) ** 2 + ((v - 38) * 1.1) ** 2) ** 0.5
            if edge > 0.88 or v > height - 2:
                name = "rust_700"
            elif light < 9:
                name = "white" if light < 4.5 else "amber_300"
            elif light < 17:
                name = "gold_400" if (x + y) % 2 == 0 or light < 14 else "amber_500"
            elif light < 25:
                name = "amber_500"
            else:
                name = "rust_500" if (x + y) % 2 == 0 or light < 27 else "rust_700"
            fill(a, x, y, x + 1, y + 1, name)
    # the cage: ribs that follow the curve, and a band round the middle
    for y in range(body_top + 8, body_top + height - 3):
        v = y - body_top + 0.5
        for k in (-0.55, 0.0, 0.55):
            x = cx + int(round(k * half_width(v)))
            fill(a, x, y, x + 1, y + 1, "rust_700")
    band = body_top + 30
    w = int(half_width(band - body_top))
    fill(a, cx - w + 1, band, cx + w, band + 1, "rust_700")
    # stalk and leaf on top
    fill(a, cx - 1, body_top - 3, cx + 2, body_top + 1, "wood_300")
    for i in range(7):
        fill(a, cx + 2 + i, body_top - 3 - i // 2, cx + 4 + i, body_top - 1 - i // 2,
             "green_dim" if i % 3 else "green_term")
    # cap and base of metal
    fill(a, cx - 7, body_top, cx + 8, body_top + 3, "metal_500")
    fill(a, cx - 7, body_top, cx + 8, body_top + 1, "metal_100")
    fill(a, cx - 12, body_top + height - 2, cx + 13, body_top + height + 2, "metal_500")
    fill(a, cx - 12, body_top + height - 2, cx + 13, body_top + height - 1, "metal_100")
    fill(a, cx - 12, body_top + height + 1, cx + 13, body_top + height + 2, "metal_700")


# -------------------------------------------------------------------- build

def build(out_dir):
    out_dir = pathlib.Path(out_dir)
    pictures = {
        "back_lvl.png": build_back_lvl(),
        "hud_pad.png": build_hud_pad(),
        "end_level_splash.png": build_splash(),
        "intro_logo.png": build_logo(),
    }
    for name, a in pictures.items():
        pvimg.save_png(art.to_image(a), out_dir / name)
    return list(pictures)
