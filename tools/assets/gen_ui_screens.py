"""Full-screen pictures of the menu, editor and game-over screens, and the
help and about pages.

Every picture is a third of the window (512 x 272 for 1536 x 816). The game
draws text, buttons and rows over them at fixed window positions; the
comments give each position divided by three, where the picture leaves
room for it.
"""
import pathlib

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
    circle(img, cx + 3, cy + 4, r + 2, "black")
    circle(img, cx, cy, r + 2, "metal_900")
    circle(img, cx, cy, r, "metal_700")
    ring(img, cx, cy, r, 1, "metal_500")
    circle(img, cx, cy, r - 6, "plum_700")
    ring(img, cx, cy, r - 6, 1, "plum_500")
    ring(img, cx, cy, r - 7, 1, "plum_900")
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
    ring(img, cx, cy, r // 2, 2, "plum_500")
    ring(img, cx, cy, r // 2 + 2, 1, "plum_900")
    # Gravity core.
    core = max(6, r // 4)
    circle(img, cx, cy, core + 3, "metal_900")
    circle(img, cx, cy, core + 1, "cyan_800")
    circle(img, cx, cy, core - 1, "cyan_500")
    circle(img, cx, cy, core - 3, "cyan_300")
    arrow(img, cx - 3, cy - 5, True, "white", 4)
    arrow(img, cx - 3, cy + 2, False, "white", 4)


def big_text(img, x, y, text, scale, bands, outline="black", shadow="plum_900", depth=2, font="font1"):
    """Title lettering: our pixel font enlarged, filled in colour bands from
    top to bottom, outlined and extruded down-right."""
    spacing, glyphs = pvimg.font_glyphs(font)
    mask = set()
    pen = x
    for ch in text:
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
    glow_v(img, 150, 15, 240, "plum")
    glow_v(img, 490, 15, 240, "cyan")
    # The vault door on the right, the heart of the title.
    vault_door(img, 330, 150, 92)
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
    width = text_width("PLUMVAULT", "font1", 4)
    big_text(img, (W - width) // 2, 20, "PLUMVAULT", 4, bands, depth=3)
    tag = "A GRAVITY PUZZLE FROM THE DEEP VAULTS"
    tw = text_width(tag)
    fill_rect(img, (W - tw) // 2 - 6, 55, tw + 12, 12, "void")
    outline_rect(img, (W - tw) // 2 - 6, 55, tw + 12, 12, "plum_600")
    draw_text(img, (W - tw) // 2, 57, tag, "font2", "green_term", shadow="green_dark")
    # Console for the four buttons at (54..126, 130..246).
    metal_plate(img, 44, 120, 92, 136, "steel")
    for i in range(4):
        socket(img, 53, 129 + i * 30 + (i + 1) // 3, 74, 26)
    return img


def back_selector():
    img = new_image(W, H)
    vault_wall(img, 0, 0, W, H, seed=11)
    pipe_h(img, 0, 4, 330)
    # Title "SELECT LEVELPACK" at (55, 23), up to 297 wide, 33 high.
    title_panel(img, 46, 16, 278, 44)
    # Archive terminal with a schematic of a vault level.
    metal_plate(img, 40, 70, 252, 138, "steel")
    screen(img, 48, 78, 236, 122)
    _schematic(img, 60, 92)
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


def _schematic(img, x, y):
    """A level drawn as the archive terminal shows it: 20 x 15 cells of 5 px."""
    level = (
        "####################",
        "#......#...........#",
        "#..E...#.....K.....#",
        "#.####.#..######...#",
        "#......=......#....#",
        "#..........B..#..G.#",
        "######..####..#.####",
        "#....#........^....#",
        "#.P..#..S.....#....#",
        "#..######..........#",
        "#.............B..R.#",
        "####=####..#########",
        "#........O.........#",
        "#.G..B.....#....G..#",
        "####################",
    )
    colours = {"#": "green_dim", "=": "green_dark", "^": "green_dark", "E": "green_term",
               "K": "amber_500", "B": "green_term", "G": "green_dim", "P": "white",
               "S": "cyan_500", "R": "amber_300", "O": "green_term"}
    for r, line in enumerate(level):
        for c, ch in enumerate(line):
            if ch == ".":
                put(img, x + c * 5 + 2, y + r * 5 + 2, "green_dark")
                continue
            col = colours[ch]
            if ch in "#=^":
                fill_rect(img, x + c * 5, y + r * 5, 5, 5, col)
                hline(img, x + c * 5, y + r * 5 + 4, 5, "green_dark" if ch == "#" else "void")
            elif ch == "G":
                outline_rect(img, x + c * 5, y + r * 5, 5, 5, col)
            else:
                fill_rect(img, x + c * 5 + 1, y + r * 5 + 1, 3, 3, col)
    # Legend on the right of the map.
    lx = x + 108
    for i, (label, c) in enumerate((("BOX", "green_term"), ("GOAL", "green_dim"), ("KEYCARD", "amber_500"),
                                    ("SWITCH", "cyan_500"), ("YOU", "white"))):
        fill_rect(img, lx, y + 4 + i * 13, 5, 5, c)
        draw_text(img, lx + 9, y + 3 + i * 13, label, "font2", "green_dim")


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
    fill_rect(img, 26, 196, 129, 12, "plum_900")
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

def build(out_dir):
    out_dir = pathlib.Path(out_dir)
    atlas = sprite_atlas(out_dir)
    pictures = {
        "back_title.png": back_title(atlas),
        "back_selector.png": back_selector(),
        "back_info.png": back_info(atlas),
    }
    for name, image in pictures.items():
        pvimg.save_png(image, out_dir / name)
    return list(pictures)
