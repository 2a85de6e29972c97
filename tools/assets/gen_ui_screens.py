"""Full-screen pictures of the menu, editor and game-over screens, and the
help and about pages.

Every picture is a third of the window (512 x 272 for 1536 x 816). The game
draws text, buttons and rows over them at fixed window positions; the
comments give each position divided by three, where the picture leaves
room for it.
"""
import pathlib
import re

import pvimg
from pvimg import fill_rect, put, draw_text, text_width, new_image
from gen_ui_art import (hline, vline, outline_rect, bevel, rivet, metal_plate, screen, socket,
                        lamp, sprite_atlas, sprite)

W, H = 512, 272


class Rng:
    """A tiny fixed generator, so the scenery is the same on every machine."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state >> 8

    def below(self, n):
        return self.next() % n


# ---------------------------------------------------------------------------
# Scenery

def vault_wall(img, x0, y0, w, h, seed=1, plate_w=40, plate_h=24):
    """Riveted plum plates laid like bricks, with the odd vent and lamp."""
    rng = Rng(seed)
    fill_rect(img, x0, y0, w, h, "void")
    row = 0
    for py in range(y0, y0 + h, plate_h):
        offset = (row % 2) * (plate_w // 2)
        for px in range(x0 - offset, x0 + w, plate_w):
            _wall_plate(img, px, py, plate_w - 1, plate_h - 1, rng.below(12), x0, y0, w, h)
        row += 1


def _wall_plate(img, px, py, pw, ph, kind, x0, y0, w, h):
    def clip_rect(x, y, rw, rh, c):
        xa, ya = max(x, x0), max(y, y0)
        xb, yb = min(x + rw, x0 + w), min(y + rh, y0 + h)
        fill_rect(img, xa, ya, xb - xa, yb - ya, c)

    clip_rect(px, py, pw, ph, "plum_800")
    clip_rect(px, py, pw, 1, "plum_700")
    clip_rect(px, py, 1, ph, "plum_700")
    clip_rect(px, py + ph - 1, pw, 1, "plum_900")
    clip_rect(px + pw - 1, py, 1, ph, "plum_900")
    for rx, ry in ((px + 2, py + 2), (px + pw - 4, py + 2), (px + 2, py + ph - 4), (px + pw - 4, py + ph - 4)):
        if x0 <= rx < x0 + w - 1 and y0 <= ry < y0 + h - 1:
            put(img, rx, ry, "plum_500")
            put(img, rx + 1, ry + 1, "void")
    if kind == 0:
        for vy in range(py + 7, py + ph - 6, 3):
            clip_rect(px + 8, vy, pw - 16, 1, "void")
            clip_rect(px + 8, vy + 1, pw - 16, 1, "plum_700")
    elif kind == 1:
        clip_rect(px + pw // 2 - 1, py + ph // 2 - 1, 3, 3, "plum_900")
        clip_rect(px + pw // 2, py + ph // 2, 1, 1, "magenta_500")
    elif kind == 2:
        clip_rect(px + 5, py + 5, pw - 10, ph - 10, "plum_900")
        clip_rect(px + 6, py + 6, pw - 12, ph - 12, "plum_800")


def pipe_h(img, x, y, w, joint=40):
    """A horizontal pipe, 6 pixels thick, with collars."""
    bands = ("metal_300", "metal_100", "metal_300", "metal_500", "metal_700", "metal_900")
    for i, c in enumerate(bands):
        hline(img, x, y + i, w, c)
    for jx in range(x + joint // 2, x + w, joint):
        fill_rect(img, jx, y - 1, 4, 8, "metal_500")
        vline(img, jx, y - 1, 8, "metal_300")
        vline(img, jx + 3, y - 1, 8, "metal_900")
        put(img, jx + 1, y + 1, "metal_100")


def pipe_v(img, x, y, h, joint=40):
    bands = ("metal_300", "metal_100", "metal_300", "metal_500", "metal_700", "metal_900")
    for i, c in enumerate(bands):
        vline(img, x + i, y, h, c)
    for jy in range(y + joint // 2, y + h, joint):
        fill_rect(img, x - 1, jy, 8, 4, "metal_500")
        hline(img, x - 1, jy, 8, "metal_300")
        hline(img, x - 1, jy + 3, 8, "metal_900")


def glow_h(img, x, y, w, tone="cyan"):
    """A glowing gravity conduit, 3 pixels high."""
    hline(img, x, y - 1, w, f"{tone}_800" if tone == "cyan" else "plum_600")
    hline(img, x, y, w, f"{tone}_300" if tone == "cyan" else "magenta_500")
    hline(img, x, y + 1, w, f"{tone}_500" if tone == "cyan" else "plum_400")


def glow_v(img, x, y, h, tone="cyan"):
    vline(img, x - 1, y, h, "cyan_800" if tone == "cyan" else "plum_600")
    vline(img, x, y, h, "cyan_300" if tone == "cyan" else "magenta_500")
    vline(img, x + 1, y, h, "cyan_500" if tone == "cyan" else "plum_400")


def circle(img, cx, cy, r, c):
    from PIL import ImageDraw
    ImageDraw.Draw(img).ellipse((cx - r, cy - r, cx + r, cy + r), fill=pvimg.color(c))


def ring(img, cx, cy, r, width, c):
    from PIL import ImageDraw
    ImageDraw.Draw(img).ellipse((cx - r, cy - r, cx + r, cy + r), outline=pvimg.color(c), width=width)


def arrow(img, x, y, up, c, size=5):
    """A solid arrow head pointing up or down, size rows tall, top-left at x, y."""
    for i in range(size):
        row = i if not up else size - 1 - i
        half = size - 1 - i
        hline(img, x + (size - 1) - half, y + row, 2 * half + 1, c)


def vault_door(img, cx, cy, r):
    """The great round vault door with its gravity core."""
    import math
    _door_frame(img, cx, cy, r)
    circle(img, cx, cy, r, "metal_700")
    ring(img, cx, cy, r, 1, "metal_500")
    circle(img, cx, cy, r - 6, "plum_600")
    circle(img, cx + 2, cy + 2, r - 7, "plum_700")
    ring(img, cx, cy, r - 6, 1, "plum_900")
    # Bolts around the rim.
    for i in range(24):
        a = 2 * math.pi * i / 24
        bx = cx + int(round((r - 3) * math.cos(a)))
        by = cy + int(round((r - 3) * math.sin(a)))
        put(img, bx, by, "metal_100")
        put(img, bx + 1, by + 1, "black")
    # Spokes of the locking wheel.
    for i in range(8):
        a = 2 * math.pi * i / 8 + math.pi / 8
        for t in range(r // 3, r - 9):
            px = cx + int(round(t * math.cos(a)))
            py = cy + int(round(t * math.sin(a)))
            put(img, px, py, "plum_500")
            put(img, px + 1, py + 1, "plum_900")
    # Glowing ring of the gravity lock.
    ring(img, cx, cy, r // 2 + 3, 1, "plum_900")
    ring(img, cx, cy, r // 2, 3, "metal_700")
    for i in range(16):
        a = 2 * math.pi * (i + 0.5) / 16
        for t in (r // 2 - 1, r // 2, r // 2 + 1):
            put(img, cx + int(round(t * math.cos(a))), cy + int(round(t * math.sin(a))),
                "cyan_300" if i % 2 else "cyan_500")
    # Handles of the wheel.
    for i in range(3):
        a = 2 * math.pi * i / 3 - math.pi / 2
        hx = cx + int(round((r // 2 + 10) * math.cos(a)))
        hy = cy + int(round((r // 2 + 10) * math.sin(a)))
        circle(img, hx, hy, 4, "black")
        circle(img, hx, hy, 3, "metal_300")
        put(img, hx - 1, hy - 1, "white")
    # Gravity core.
    core = max(6, r // 4)
    circle(img, cx, cy, core + 3, "metal_900")
    circle(img, cx, cy, core + 1, "cyan_800")
    circle(img, cx, cy, core - 1, "cyan_500")
    circle(img, cx, cy, core - 3, "cyan_300")
    arrow(img, cx - 3, cy - 6, True, "white", 4)
    vline(img, cx, cy - 2, 4, "white")
    arrow(img, cx - 3, cy + 2, False, "white", 4)


def _door_frame(img, cx, cy, r):
    """The heavy ring the door sits in, with its locking bars."""
    circle(img, cx + 3, cy + 4, r + 8, "black")
    circle(img, cx, cy, r + 8, "metal_500")
    circle(img, cx + 1, cy + 1, r + 7, "metal_700")
    ring(img, cx, cy, r + 8, 1, "metal_300")
    ring(img, cx, cy, r + 2, 2, "black")
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        bx, by = cx + dx * (r + 4), cy + dy * (r + 4)
        if dx:
            fill_rect(img, bx - 5, by - 4, 10, 8, "metal_300")
            hline(img, bx - 5, by - 4, 10, "metal_100")
            hline(img, bx - 5, by + 3, 10, "metal_900")
        else:
            fill_rect(img, bx - 4, by - 5, 8, 10, "metal_300")
            vline(img, bx - 4, by - 5, 10, "metal_100")
            vline(img, bx + 3, by - 5, 10, "metal_900")


def open_vault(img, cx, cy, r):
    """The vault standing open: light and gold inside, the door swung aside."""
    import math
    _door_frame(img, cx, cy, r)
    circle(img, cx, cy, r, "rust_700")
    circle(img, cx, cy, r - 4, "amber_500")
    circle(img, cx, cy, r - 12, "amber_300")
    circle(img, cx, cy, r - 24, "white")
    # Stacked gold bars on the vault floor.
    floor = cy + r // 2
    for y in range(floor, cy + r - 3):
        half = int(math.sqrt(max(0, (r - 4) ** 2 - (y - cy) ** 2)))
        hline(img, cx - half, y, 2 * half + 1, "rust_700" if y > floor else "rust_500")
    for row, count in enumerate((5, 4, 3)):
        y = floor - 6 * (row + 1) + 1
        x0 = cx - count * 7
        for i in range(count):
            x = x0 + i * 14
            fill_rect(img, x, y, 12, 6, "gold_400")
            hline(img, x + 1, y, 10, "white")
            hline(img, x, y + 5, 12, "rust_500")
            vline(img, x + 11, y, 6, "amber_500")
    # The door, swung open towards us on its left hinge.
    from PIL import ImageDraw
    draw = ImageDraw.Draw(img)
    left = cx - r - 14
    draw.ellipse((left - 2, cy - r - 2, left + 30, cy + r + 2), fill=pvimg.color("black"))
    draw.ellipse((left, cy - r, left + 28, cy + r), fill=pvimg.color("metal_700"))
    draw.ellipse((left + 4, cy - r + 6, left + 24, cy + r - 6), fill=pvimg.color("plum_700"))
    draw.ellipse((left + 10, cy - r // 4, left + 18, cy + r // 4), fill=pvimg.color("cyan_800"))
    for i in range(-r + 10, r - 8, 12):
        put(img, left + 2, cy + i, "metal_100")


# Letter pairs set closer in titles, where the first leaves its top right open.
KERNING = {"LT": -2, "LV": -1, "LY": -1}


def big_text(img, x, y, text, scale, bands, outline="black", shadow="plum_900", depth=2, font="font1"):
    """Title lettering: our pixel font enlarged, filled in colour bands from
    top to bottom, outlined and extruded down-right."""
    spacing, glyphs = pvimg.font_glyphs(font)
    mask = set()
    pen = x
    for i, ch in enumerate(text):
        pen += KERNING.get(text[i - 1:i + 1], 0) * scale if i else 0
        rows = glyphs[ord(ch)]
        for gy, row in enumerate(rows):
            for gx, cell in enumerate(row):
                if cell == "#":
                    for sy in range(scale):
                        for sx in range(scale):
                            mask.add((pen + gx * scale + sx, y + gy * scale + sy))
        pen += (len(rows[0]) + spacing) * scale
    for d in range(depth, 0, -1):
        for (px, py) in mask:
            put(img, px + d, py + d, shadow)
    edge = set()
    for (px, py) in mask:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                q = (px + dx, py + dy)
                if q not in mask:
                    edge.add(q)
    for q in edge:
        put(img, q[0], q[1], outline)
    height = 7 * scale
    for (px, py) in mask:
        band = min(len(bands) - 1, (py - y) * len(bands) // height)
        put(img, px, py, bands[band])
    return pen - x - spacing * scale


def floor_strip(img, atlas, x, y, w, cols=(0, 1)):
    for i, tx in enumerate(range(x, x + w, 16)):
        img.paste(sprite(atlas, cols[i % len(cols)], 3), (tx, y))


def spr(img, atlas, col, row, x, y, flip=False):
    s = sprite(atlas, col, row, flip)
    img.paste(s, (x, y), s)


def big_text_width(text, scale, font="font1"):
    kern = sum(KERNING.get(text[i:i + 2], 0) for i in range(len(text) - 1))
    return text_width(text, font, scale) + kern * scale


def title_panel(img, x, y, w, h):
    """The dark screen behind a screen title the game draws in green."""
    metal_plate(img, x - 4, y - 4, w + 8, h + 8, "steel")
    screen(img, x, y, w, h)


# ---------------------------------------------------------------------------
# Menu backgrounds

def back_title(atlas):
    img = new_image(W, H)
    vault_wall(img, 0, 0, W, H, seed=7)
    pipe_h(img, 0, 8, W)
    glow_v(img, 150, 96, 160, "plum")
    glow_v(img, 490, 15, 241, "cyan")
    glow_h(img, 150, 162, 100, "plum")
    glow_h(img, 430, 162, 60, "cyan")
    # The vault door on the right, the heart of the title.
    vault_door(img, 340, 162, 84)
    # Floor of the vault with the crew of the game standing on it.
    fill_rect(img, 0, 256, W, 16, "plum_900")
    floor_strip(img, atlas, 0, 256, W)
    spr(img, atlas, 0, 0, 212, 240)
    spr(img, atlas, 0, 1, 236, 240)
    spr(img, atlas, 2, 1, 434, 240)
    spr(img, atlas, 0, 1, 452, 240)
    spr(img, atlas, 0, 1, 452, 224)
    spr(img, atlas, 0, 4, 176, 240)
    # Logo.
    bands = ("white", "plum_300", "plum_300", "magenta_500", "magenta_500", "plum_400", "plum_500")
    width = big_text_width("PLUMVAULT", 4)
    big_text(img, (W - width) // 2, 20, "PLUMVAULT", 4, bands, depth=3)
    tag = "A GRAVITY PUZZLE FROM THE DEEP VAULTS"
    tw = text_width(tag)
    fill_rect(img, (W - tw) // 2 - 6, 55, tw + 12, 12, "void")
    outline_rect(img, (W - tw) // 2 - 6, 55, tw + 12, 12, "plum_600")
    draw_text(img, (W - tw) // 2, 57, tag, "font2", "green_term", shadow="green_dark")
    # Console for the four buttons at (54..126, 130..246).
    metal_plate(img, 44, 120, 92, 136, "steel")
    for i in range(4):
        top = round((389 + 92 * i) / 3)
        socket(img, 53, top - 1, 74, 26)
    return img


def back_selector():
    img = new_image(W, H)
    vault_wall(img, 0, 0, W, H, seed=11)
    pipe_h(img, 0, 4, 330)
    # Title "SELECT LEVELPACK" at (55, 23), up to 297 wide, 33 high.
    title_panel(img, 46, 16, 278, 44)
    # Archive terminal; the map of the level in focus is the game's (56, 94, 120, 90).
    metal_plate(img, 40, 70, 252, 138, "steel")
    screen(img, 48, 78, 236, 122)
    _archive_legend(img, 56, 94)
    draw_text(img, 54, 82, "VAULT ARCHIVE", "font2", "green_dim")
    draw_text(img, 216, 82, "ONLINE", "font2", "green_term")
    lamp(img, 208, 85, "green_term", 2)
    # Progress display: "004 / 012" at (197, 229), 127 x 20.
    metal_plate(img, 184, 218, 148, 38, "steel", rivets=False)
    screen(img, 190, 224, 136, 26)
    # Back button socket at (44..116, 220..244).
    metal_plate(img, 36, 212, 88, 40, "steel", rivets=False)
    socket(img, 42, 218, 76, 28)
    # The list rack: five rows at x 337..440, y 25 + 45 i.
    metal_plate(img, 331, 18, 116, 236, "steel")
    fill_rect(img, 335, 22, 108, 228, "metal_900")
    for i in range(5):
        y = 25 + 45 * i
        socket(img, 336, y - 1, 105, 42)
    # Scroll rail: Up at (454, 25), Down at (454, 230).
    metal_plate(img, 450, 20, 24, 232, "steel", rivets=False)
    socket(img, 453, 24, 18, 18)
    socket(img, 453, 229, 18, 18)
    fill_rect(img, 460, 45, 4, 181, "void")
    vline(img, 461, 45, 181, "plum_700")
    for i in range(5):
        fill_rect(img, 458, 58 + i * 38, 8, 2, "metal_500")
    return img


def _archive_legend(img, x, y):
    """The archive terminal's legend and prompt. The game draws the level in
    focus to their left: 20 x 15 cells of 6 px from (x, y), in these colours."""
    n = 6
    # Legend on the right of the map.
    lx = x + 20 * n + 10
    for i, (label, c) in enumerate((("BOX", "green_term"), ("GOAL", "green_dim"), ("KEYCARD", "amber_500"),
                                    ("SWITCH", "cyan_500"), ("YOU", "white"))):
        fill_rect(img, lx, y + 5 + i * 14, 5, 5, c)
        draw_text(img, lx + 9, y + 4 + i * 14, label, "font2", "green_dim")
    prompt = "> CHOOSE, THEN PRESS PLAY"
    draw_text(img, x, y + 15 * n + 6, prompt, "font2", "green_term")
    fill_rect(img, x + text_width(prompt) + 3, y + 15 * n + 6, 5, 8, "green_term")


def back_info(atlas):
    img = new_image(W, H)
    vault_wall(img, 0, 0, W, H, seed=23)
    # Title "HELP" / "ABOUT" at (55, 23), up to 76 x 33.
    title_panel(img, 46, 16, 100, 44)
    # Frame of the page picture at (163..476, 19..272).
    metal_plate(img, 155, 11, 329, 270, "steel")
    fill_rect(img, 161, 17, 317, 255, "black")
    # An info kiosk under the title: a lantern on its bracket.
    pipe_v(img, 20, 66, 206)
    pipe_h(img, 26, 150, 129)
    _lantern(img, 96, 80)
    # Back button socket at (44..116, 220..244).
    metal_plate(img, 36, 212, 88, 40, "steel", rivets=False)
    socket(img, 42, 218, 76, 28)
    spr(img, atlas, 0, 1, 60, 134)
    spr(img, atlas, 2, 1, 78, 134)
    spr(img, atlas, 0, 0, 110, 134)
    return img


def _lantern(img, cx, y):
    """The studio's quince lantern, glowing amber."""
    vline(img, cx, y, 6, "metal_300")
    fill_rect(img, cx - 6, y + 6, 13, 3, "metal_500")
    hline(img, cx - 6, y + 6, 13, "metal_300")
    circle(img, cx, y + 22, 14, "amber_500")
    circle(img, cx, y + 22, 11, "amber_300")
    circle(img, cx - 2, y + 19, 5, "white")
    for dx in (-9, -3, 3, 9):
        vline(img, cx + dx, y + 9, 27, "rust_700")
    fill_rect(img, cx - 7, y + 35, 15, 3, "metal_500")
    hline(img, cx - 7, y + 37, 15, "metal_900")
    put(img, cx + 3, y + 5, "green_dim")
    put(img, cx + 4, y + 4, "green_term")


# ---------------------------------------------------------------------------
# Editor backgrounds: the grid (16..336, 16..256) is covered by the level;
# the panel on the right holds the names, tools, palettes and level list.

def _editor_common(atlas, seed):
    img = new_image(W, H)
    vault_wall(img, 0, 0, W, H, seed=seed)
    # Heavy frame around the grid.
    metal_plate(img, 6, 6, 340, 260, "steel", rivets=False)
    fill_rect(img, 14, 14, 324, 244, "black")
    for x in range(12, 340, 16):
        rivet(img, x, 8)
        rivet(img, x, 259)
    for y in range(28, 250, 16):
        rivet(img, 8, y)
        rivet(img, 339, y)
    # Names: pack, author and level at (404, 15), (404, 32), (404, 50), each
    # 97 x 10; their rename buttons at (380, 11), (380, 30), (380, 49).
    metal_plate(img, 348, 4, 162, 66, "steel", rivets=False)
    for i, (label, y) in enumerate((("PACK", 11), ("BY", 30), ("LVL", 49))):
        draw_text(img, 376 - text_width(label), y + 4, label, "font2", "green_dim")
        socket(img, 379, y - 1, 18, 18)
        screen(img, 399, y - 1, 107, 18)
    return img


def _tool_row(img, first, second, screen_w=87):
    """Two micro buttons at (376, 75) and (398, 75) and their caption."""
    metal_plate(img, 348, 70, 162, 28, "steel", rivets=False)
    socket(img, 375, 73, 18, 18)
    socket(img, 397, 73, 18, 18)
    draw_text(img, 352, 79, first, "font2", "green_dim")
    screen(img, 419, 74, screen_w, 17)
    draw_text(img, 423, 79, second, "font2", "green_term")


def gauge(img, x, y, h):
    """A vertical gravity gauge: a glowing tube with its scale."""
    fill_rect(img, x, y, 9, h, "metal_900")
    outline_rect(img, x, y, 9, h, "black")
    fill_rect(img, x + 3, y + 3, 3, h - 6, "cyan_800")
    fill_rect(img, x + 3, y + h // 2, 3, h // 2 - 3, "cyan_500")
    vline(img, x + 4, y + h // 2, h // 2 - 3, "cyan_300")
    for ty in range(y + 4, y + h - 3, 6):
        put(img, x + 1, ty, "metal_500")
        put(img, x + 7, ty, "metal_500")
    arrow(img, x + 2, y - 6, True, "cyan_500", 3)
    arrow(img, x + 2, y + h + 2, False, "cyan_500", 3)


def back_editor(atlas):
    img = _editor_common(atlas, 31)
    _tool_row(img, "EDIT", "LAYER/LIST")
    # Palette tray: icon buttons at (380 + 32 i, 108 + 32 j), 24 x 24.
    metal_plate(img, 348, 98, 162, 138, "steel", rivets=False)
    fill_rect(img, 375, 103, 130, 130, "metal_900")
    outline_rect(img, 375, 103, 130, 130, "black")
    for j in range(4):
        for i in range(4):
            x, y = 380 + 32 * i, 108 + 32 * j
            outline_rect(img, x - 2, y - 2, 28, 28, "metal_700")
    gauge(img, 358, 112, 112)
    # Test, Save and Exit at (445, 248), (467, 248) and (489, 248); the game
    # writes the solver's verdict on the level into the screen beside them.
    metal_plate(img, 348, 238, 162, 34, "steel", rivets=False)
    for x in (444, 466, 488):
        socket(img, x, 246, 18, 18)
    screen(img, 353, 244, 86, 22)
    return img


def back_editor_2(atlas):
    img = _editor_common(atlas, 37)
    _tool_row(img, "LIST", "BACK/ADD", 66)
    # The level rows at (376, 98 + 44 k), 103 x 40; Up at (490, 80), Down
    # at (490, 256).
    metal_plate(img, 348, 94, 164, 178, "steel", rivets=False)
    fill_rect(img, 373, 96, 109, 176, "metal_900")
    for k in range(4):
        socket(img, 375, 97 + 44 * k, 105, 42)
    socket(img, 489, 79, 18, 18)
    socket(img, 489, 255, 18, 18)
    fill_rect(img, 496, 100, 4, 152, "void")
    vline(img, 497, 100, 152, "plum_700")
    for i in range(4):
        fill_rect(img, 494, 118 + i * 38, 8, 2, "metal_500")
    gauge(img, 358, 108, 150)
    return img


# ---------------------------------------------------------------------------
# Game over: the pack is cleared; the total counts up in the digit display
# (244..317, 152..170) and "Press any key" blinks at (341, 145), 124 x 22,
# dark blue on the amber plate.

def back_game_over(atlas):
    img = new_image(W, H)
    vault_wall(img, 0, 0, W, H, seed=41)
    pipe_h(img, 0, 6, W)
    bands = ("white", "amber_300", "amber_300", "gold_400", "amber_500", "amber_500", "rust_500")
    width = big_text_width("VAULT CLEARED", 4)
    big_text(img, (W - width) // 2, 22, "VAULT CLEARED", 4, bands, depth=3, shadow="rust_700")
    tag = "EVERY LEVEL OF THE PACK IS SOLVED"
    tw = text_width(tag)
    fill_rect(img, (W - tw) // 2 - 6, 58, tw + 12, 12, "void")
    outline_rect(img, (W - tw) // 2 - 6, 58, tw + 12, 12, "plum_600")
    draw_text(img, (W - tw) // 2, 60, tag, "font2", "green_term", shadow="green_dark")
    # The opened vault door on the left.
    open_vault(img, 116, 160, 58)
    # Digit display with its caption.
    metal_plate(img, 228, 118, 100, 66, "steel")
    draw_text(img, 278 - text_width("TOTAL MOVES") // 2, 126, "TOTAL MOVES", "font2", "green_term")
    screen(img, 238, 145, 87, 31)
    # The records line under it: the seal at window (702, 591), 48 x 48, and
    # "RECORDS 12 / 60" from (762, 600) in font2 at 31, 233 pixels at most.
    metal_plate(img, 228, 190, 112, 32, "steel", rivets=False)
    socket(img, 233, 196, 18, 18)
    screen(img, 252, 197, 84, 18)
    # The prompt plate.
    metal_plate(img, 332, 134, 148, 44, "steel", rivets=False)
    fill_rect(img, 337, 139, 138, 34, "amber_300")
    bevel(img, 337, 139, 138, 34, "rust_500", "white")
    # Floor with boxes on goals and the player.
    fill_rect(img, 0, 240, W, 32, "plum_900")
    floor_strip(img, atlas, 0, 256, W)
    for x in (208, 240, 272, 304):
        spr(img, atlas, 0, 2, x, 240)
        spr(img, atlas, 1, 1, x, 240)
    spr(img, atlas, 0, 0, 360, 240)
    spr(img, atlas, 2, 1, 392, 240)
    spr(img, atlas, 0, 11, 448, 240)
    spr(img, atlas, 0, 14, 448, 224)
    return img


# ---------------------------------------------------------------------------
# Help and about pages (313 x 253 each, shown at 939 x 759)

PAGE_W, PAGE_H = 313, 253
LINE = 10  # text line pitch


def _page(title, number):
    img = new_image(PAGE_W, PAGE_H)
    fill_rect(img, 0, 0, PAGE_W, PAGE_H, "void")
    outline_rect(img, 0, 0, PAGE_W, PAGE_H, "plum_600")
    outline_rect(img, 1, 1, PAGE_W - 2, PAGE_H - 2, "black")
    for y in range(3, PAGE_H - 2, 2):
        for x in range(2, PAGE_W - 2, 1):
            if img.getpixel((x, y)) == pvimg.color("void"):
                put(img, x, y, "plum_900")
    fill_rect(img, 2, 2, PAGE_W - 4, 15, "plum_800")
    hline(img, 2, 17, PAGE_W - 4, "plum_600")
    draw_text(img, 8, 6, title, "font2", "green_term", shadow="green_dark")
    if number:
        tag = f"PAGE {number}/3"
        draw_text(img, PAGE_W - 8 - text_width(tag), 6, tag, "font2", "green_dim")
        fill_rect(img, *FOOTER, "plum_800")
        hline(img, 2, PAGE_H - 16, PAGE_W - 4, "plum_600")
        hint = "< > OR CLICK: TURN THE PAGE      ESC: BACK"
        draw_text(img, 8, PAGE_H - 12, hint, "font2", "green_dim")
    return img


# The footer of a numbered page (x, y, w, h), which a pad's hints cover.
FOOTER = (2, PAGE_H - 15, PAGE_W - 4, 13)


def help_pad():
    """The help pages' footer for a player on a gamepad: the d-pad turns the
    page, B goes back."""
    x0, y0, w, h = FOOTER
    img = new_image(w, h)
    fill_rect(img, 0, 0, w, h, "plum_800")
    x = 6 - x0
    _dpad_small(img, x, 1)
    x += 14
    draw_text(img, x, 3, "OR CLICK: TURN THE PAGE", "font2", "green_dim")
    x = 8 - x0 + text_width("< > OR CLICK: TURN THE PAGE      ")
    padbutton(img, x, 0, "B", "red_500")
    draw_text(img, x + 15, 3, "BACK", "font2", "green_dim")
    return img


def _dpad_small(img, x, y):
    """The d-pad in 11 x 11, to sit in a line of text."""
    fill_rect(img, x + 3, y, 5, 11, "black")
    fill_rect(img, x, y + 3, 11, 5, "black")
    fill_rect(img, x + 4, y + 1, 3, 9, "metal_300")
    fill_rect(img, x + 1, y + 4, 9, 3, "metal_300")
    put(img, x + 5, y + 5, "metal_500")


def rich(img, x, y, text, width, base="green_term", mark="amber_300"):
    """Word-wrapped text; words between asterisks are highlighted."""
    words = []
    highlight = False
    for token in text.split(" "):
        if token.startswith("*"):
            highlight = True
        words.append((token.replace("*", ""), highlight))
        if token.rstrip(".,:;!?)").endswith("*"):
            highlight = False
    line_y = y
    pen = x
    space = text_width(" ")
    for word, hl in words:
        w = text_width(word)
        if pen > x and pen + w > x + width:
            pen = x
            line_y += LINE
        draw_text(img, pen, line_y, word, "font2", mark if hl else base)
        pen += w + space + 1
    return line_y + LINE


def vignette(img, x, y, w, h):
    """The dark framed box of an illustration."""
    fill_rect(img, x, y, w, h, "plum_800")
    outline_rect(img, x, y, w, h, "metal_700")
    hline(img, x + 1, y + 1, w - 2, "plum_700")


def tiny_arrow(img, x, y, c="green_term"):
    """A small right arrow, 5 x 5."""
    for i in range(3):
        vline(img, x + i, y + i, 5 - 2 * i, c)
    hline(img, x - 3, y + 2, 3, c)


def keycap(img, x, y, label, w=None):
    """A keyboard key with its label."""
    w = w or text_width(label) + 7
    fill_rect(img, x, y, w, 14, "metal_500")
    fill_rect(img, x, y, w, 12, "metal_100")
    outline_rect(img, x, y, w, 14, "black", cut_corners=True)
    hline(img, x + 1, y + 1, w - 2, "white")
    draw_text(img, x + (w - text_width(label)) // 2, y + 3, label, "font2", "black")
    return w


def padbutton(img, x, y, label, colour):
    """A round gamepad face button, 13 x 13, its letter in black."""
    circle(img, x + 6, y + 7, 6, "black")
    circle(img, x + 6, y + 6, 6, "black")
    circle(img, x + 6, y + 6, 5, colour)
    put(img, x + 3, y + 3, "white")
    draw_text(img, x + 7 - text_width(label) // 2 - 1, y + 3, label, "font2", "black")


# Illustration cells: each character stands for the sprites (column, row of
# the atlas) drawn on that cell, bottom first; '>' is an arrow, '|' a
# two-way gravity arrow.
SCENE_CELLS = {
    "#": [(0, 3)], "=": [(1, 3)], "P": [(0, 0)], "B": [(0, 1)], "b": [(0, 2), (1, 1)],
    "O": [(2, 1)], "G": [(0, 2)], "X": [(0, 11)], "x": [(0, 10)],
    "S": [(1, 4)], "M": [(0, 3), (3, 4)],
    "E": [(0, 6)], "e": [(2, 7)], "U": [(0, 8)], "u": [(2, 9)],
    "^": [(6, 3)], "v": [(7, 3)],
    "Q": [(1, 18), (0, 1)], "L": [(0, 18)], "m": [(0, 3), (2, 18)],
    "C": [(2, 3)], "c": [(2, 16)],
    "K": [(0, 20)], "R": [(0, 21)], "k": [(4, 3)], "o": [(4, 16)],
}


def scene(img, atlas, x, y, rows):
    """A small framed illustration drawn from the sprite atlas, one
    character per 16 x 16 cell."""
    w = len(rows[0]) * 16 + 8
    h = len(rows) * 16 + 8
    vignette(img, x, y, w, h)
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            cx, cy = x + 4 + c * 16, y + 4 + r * 16
            if ch == ">":
                tiny_arrow(img, cx + 6, cy + 6)
            elif ch == "|":
                arrow(img, cx + 5, cy + 1, True, "cyan_300", 4)
                vline(img, cx + 8, cy + 5, 6, "cyan_300")
                arrow(img, cx + 5, cy + 11, False, "cyan_300", 4)
            elif ch != ".":
                for col, row in SCENE_CELLS[ch]:
                    spr(img, atlas, col, row, cx, cy)
    return w


SECTION_X = 98
SECTION_W = PAGE_W - SECTION_X - 6
STEP = 44


def help_page_1(atlas):
    img = _page("HOW TO PLAY", 1)
    y = 22
    scene(img, atlas, 6, y, ["PBG>X", "#####"])
    rich(img, SECTION_X, y + 2, "Push every *box* onto a *goal.* Once all boxes stand on goals, the *exit* opens: walk into it to win.", SECTION_W)
    y += STEP
    scene(img, atlas, 6, y, ["OP.OO", "#####"])
    rich(img, SECTION_X, y + 2, "*Barrels* are pushed and fall like boxes, but they need no goal: use them as steps, weights and plugs.", SECTION_W)
    y += STEP
    scene(img, atlas, 6, y, [".PB>.", "###.#"])
    rich(img, SECTION_X, y + 2, "*Left* and *right* walk one cell. Walk into a box or barrel to push it, one at a time. Everything falls with gravity.", SECTION_W)
    y += STEP
    vignette(img, 6, y, 88, 40)
    keycap(img, 20, y + 13, "R")
    draw_text(img, 38, y + 16, "or", "font2", "green_dim")
    padbutton(img, 56, y + 13, "X", "cyan_500")
    rich(img, SECTION_X, y + 2, "Stuck? *S* (gamepad *B*) undoes your last move, *Reset* starts over, and *E* (gamepad *Y*) asks the vault for a *hint.*", SECTION_W)
    y += STEP
    vignette(img, 6, y, 88, 40)
    screen(img, 12, y + 6, 76, 28)
    draw_text(img, 17, y + 10, "MOVES", "font2", "green_dim")
    draw_text(img, 17, y + 21, "0042", "font2", "green_term")
    draw_text(img, 50, y + 21, "M:031", "font2", "amber_300")
    rich(img, SECTION_X, y + 2, "Every step is a *move.* Your lowest count is kept as your *best* (M: in the level list); match the *vault record* to earn its seal.", SECTION_W)
    return img


def help_page_2(atlas):
    img = _page("GRAVITY MACHINES", 2)
    y = 22
    scene(img, atlas, 6, y, [".PS|.", "##M##"])
    rich(img, SECTION_X, y + 2, "Stand at a *gravity switch* and press *action:* gravity flips for everything, you too.", SECTION_W)
    y += STEP
    scene(img, atlas, 6, y, ["E.B.u", "e.B.U"])
    rich(img, SECTION_X, y + 2, "A *gravity beam* pulls whatever stands in its light its own way, up or down, whatever the switches say.", SECTION_W)
    y += STEP
    scene(img, atlas, 6, y, [".B.B.", "#^#v#"])
    rich(img, SECTION_X, y + 2, "*One-way floors* let things pass in the direction of their arrows and hold them from the other side.", SECTION_W)
    y += STEP
    scene(img, atlas, 6, y, ["Q.C>c", "m####"])
    rich(img, SECTION_X, y + 2, "A *switch plate* is pressed while something rests on it: its *gates* open, and inverse gates close.", SECTION_W)
    y += STEP
    scene(img, atlas, 6, y, ["K>R>o", "#####"])
    rich(img, SECTION_X, y + 2, "Take the *keycard* to its *reader* and press *action:* the *keycard gates* open for good.", SECTION_W)
    return img


CONTROL_ROW = 15  # nine keyboard rows fit above the mouse notes


def help_page_3(atlas):
    img = _page("CONTROLS", 3)
    col_w = 148
    draw_text(img, 10, 24, "KEYBOARD", "font2", "amber_300")
    draw_text(img, 10 + col_w + 6, 24, "GAMEPAD", "font2", "amber_300")
    hline(img, 8, 34, col_w - 4, "plum_600")
    hline(img, 8 + col_w + 6, 34, col_w - 4, "plum_600")
    keys = ((("<", ">"), "walk, choose"), (("A",), "action"), (("S",), "undo move"), (("E",), "hint"),
            (("R",), "reset level"), (("ESC",), "back, leave"), (("M",), "music, sound"),
            (("ENTER",), "press button"), (("^", "v"), "scroll lists"))
    y = 40
    for caps, text in keys:
        x = 10
        for cap in caps:
            x += keycap(img, x, y, cap) + 2
        draw_text(img, 60, y + 3, text, "font2", "green_term")
        y += CONTROL_ROW
    pads = (("dpad", "walk, choose"), ("A", "action, press"), ("X", "reset level"), ("B", "back, undo"),
            ("Y", "hint"), ("START", "leave level"), ("LB", "music, sound"))
    colours = {"A": "green_term", "B": "red_500", "X": "cyan_500", "Y": "amber_500"}
    y = 40
    x0 = 10 + col_w + 6
    for cap, text in pads:
        if cap == "dpad":
            _dpad(img, x0, y - 2)
            draw_text(img, x0 + 20, y + 3, "or stick", "font2", "green_dim")
        elif cap in colours:
            padbutton(img, x0 + 2, y, cap, colours[cap])
        else:
            keycap(img, x0, y, cap)
        draw_text(img, x0 + 66, y + 3, text, "font2", "green_term")
        y += CONTROL_ROW
    y = 178
    hline(img, 8, y, PAGE_W - 16, "plum_600")
    rich(img, 10, y + 6, "*Mouse:* point and click any button; in the level editor, paint the grid with it.", PAGE_W - 20)
    rich(img, 10, y + 26, "*M* or *LB* steps through: music and sound, sound only, music only, silence.", PAGE_W - 20)
    rich(img, 10, y + 46, "Ten chapters, the last two for experts: a win opens the next level.", PAGE_W - 20, base="green_dim")
    return img


def _dpad(img, x, y):
    fill_rect(img, x + 5, y, 6, 16, "black")
    fill_rect(img, x, y + 5, 16, 6, "black")
    fill_rect(img, x + 6, y + 1, 4, 14, "metal_500")
    fill_rect(img, x + 1, y + 6, 14, 4, "metal_500")
    put(img, x + 7, y + 2, "white")
    put(img, x + 7, y + 13, "metal_100")
    put(img, x + 2, y + 7, "metal_100")
    put(img, x + 13, y + 7, "metal_100")


def help_texts(atlas):
    img = new_image(3 * PAGE_W, PAGE_H)
    for i, page in enumerate((help_page_1, help_page_2, help_page_3)):
        img.paste(page(atlas), (i * PAGE_W, 0))
    return img


# The two link areas of the about page, in page pixels (the window areas
# 660..1182 x 425..455 and 627..1290 x 653..705 less (489, 57), divided by 3).
MAKER_LINK = (57, 123, 174, 10)
AUTHOR_LINK = (46, 199, 221, 17)


def project_version():
    """The game's one version number, from project() in the top CMakeLists.txt."""
    cmake = pathlib.Path(__file__).resolve().parents[2] / "CMakeLists.txt"
    return re.search(r"project\(\s*plumvault\s+VERSION\s+([0-9.]+)", cmake.read_text()).group(1)


def about_text(atlas):
    img = _page("ABOUT PLUMVAULT", 0)
    bands = ("white", "plum_300", "magenta_500", "magenta_500", "plum_400", "plum_500", "plum_500")
    width = big_text_width("PLUMVAULT", 3)
    big_text(img, (PAGE_W - width) // 2, 26, "PLUMVAULT", 3, bands, depth=2)

    def centre(text, y, colour="green_term"):
        draw_text(img, (PAGE_W - text_width(text)) // 2, y, text, "font2", colour)

    centre(f"VERSION {project_version()}", 54, "amber_300")
    centre("A puzzle game of boxes, barrels and", 70, "green_dim")
    centre("gravity that will not stay put.", 80, "green_dim")
    centre("MADE BY", 98, "green_term")
    centre("QUINCE LANTERN GAMES", 108, "amber_300")
    # Maker link.
    x, y, w, h = MAKER_LINK
    fill_rect(img, x, y, w, h, "plum_800")
    label = "> visit the studio's site <"
    draw_text(img, x + (w - text_width(label)) // 2, y + 1, label, "font2", "cyan_300")
    hline(img, x + 2, y + h - 1, w - 4, "cyan_500")
    centre("Design, code, art, sound and music:", 144, "green_dim")
    centre("the Quince Lantern crew, in one", 154, "green_dim")
    centre("plum-coloured basement.", 164, "green_dim")
    _lantern_small(img, 150, 176)
    # Author link: a plate button.
    x, y, w, h = AUTHOR_LINK
    fill_rect(img, x, y, w, h, "metal_100")
    outline_rect(img, x, y, w, h, "black", cut_corners=True)
    hline(img, x + 1, y + 1, w - 2, "white")
    hline(img, x + 1, y + h - 2, w - 2, "metal_300")
    label = "MEET THE AUTHOR ONLINE"
    draw_text(img, x + (w - text_width(label, "font1")) // 2, y + 5, label, "font1", "black")
    centre("Thank you for playing!", 228, "green_term")
    centre("(c) 2026 Quince Lantern Games", 240, "green_dim")
    return img


def _lantern_small(img, x, y):
    """The quince lantern of the studio, 13 x 18."""
    vline(img, x + 6, y, 3, "metal_300")
    fill_rect(img, x + 3, y + 3, 7, 2, "metal_500")
    circle(img, x + 6, y + 11, 6, "amber_500")
    circle(img, x + 6, y + 11, 4, "amber_300")
    put(img, x + 5, y + 9, "white")
    put(img, x + 9, y + 3, "green_term")
    fill_rect(img, x + 3, y + 17, 7, 1, "metal_500")


# ---------------------------------------------------------------------------

def build(out_dir):
    out_dir = pathlib.Path(out_dir)
    atlas = sprite_atlas(out_dir)
    pictures = {
        "back_title.png": back_title(atlas),
        "back_selector.png": back_selector(),
        "back_info.png": back_info(atlas),
        "help_texts.png": help_texts(atlas),
        "help_pad.png": help_pad(),
        "about_text.png": about_text(atlas),
        "back_editor.png": back_editor(atlas),
        "back_editor_2.png": back_editor_2(atlas),
        "back_game_over.png": back_game_over(atlas),
    }
    for name, image in pictures.items():
        pvimg.save_png(image, out_dir / name)
    return list(pictures)
