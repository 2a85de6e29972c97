"""Pictures of the level screen: the sprite atlas, the HUD background, the
digit strip, the gravity panels, the gravity LED, the level-complete splash
and the studio logo of the intro.

Sprites are text grids in art/level/ (one character per palette colour, see
art/level/legend.txt). Animation frames that are plain motions of a drawing
(a shutter sliding, chevrons drifting, a scan line moving) are made here from
those grids, so each motion is drawn once and stays consistent.
"""
import pathlib

import numpy as np
from PIL import Image

import pvimg

HERE = pathlib.Path(__file__).resolve().parent
ART = HERE / "art" / "level"
CELL = 16
ATLAS_COLS, ATLAS_ROWS = 10, 23


# ---------------------------------------------------------------- text grids

def load_legend():
    legend = {}
    for line in (ART / "legend.txt").read_text().splitlines():
        parts = line.split()
        # Comment lines are the ones that do not pair a character with a colour.
        if len(parts) == 2 and len(parts[0]) == 1 and parts[1] in pvimg.PALETTE:
            legend[parts[0]] = pvimg.rgba(parts[1])
    return legend


LEGEND = load_legend()


def load_grids():
    """name -> list of text rows, from every grid file of art/level/."""
    grids = {}
    for path in sorted(ART.glob("*.txt")):
        if path.name == "legend.txt":
            continue
        name = None
        for line in path.read_text().splitlines():
            if line.startswith("= "):
                name = line[2:].strip()
                if name in grids:
                    raise ValueError(f"{path.name}: grid {name} defined twice")
                grids[name] = []
            elif not line.strip():
                name = None  # a blank line ends a grid
            elif name is not None:
                grids[name].append(line)
            elif not line.startswith("#"):
                raise ValueError(f"{path.name}: text outside a grid: {line!r}")
    for name, rows in grids.items():
        widths = {len(r) for r in rows}
        if len(widths) != 1:
            raise ValueError(f"grid {name}: rows of unequal width {sorted(widths)}")
    return grids


GRIDS = load_grids()


def grid(name):
    """The grid as an RGBA array (height, width, 4) of uint8."""
    rows = GRIDS[name]
    out = np.zeros((len(rows), len(rows[0]), 4), np.uint8)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch not in LEGEND:
                raise ValueError(f"grid {name}: unknown colour character {ch!r}")
            out[y, x] = LEGEND[ch]
    return out


def sprite(name):
    a = grid(name)
    if a.shape[:2] != (CELL, CELL):
        raise ValueError(f"sprite {name} is {a.shape[1]}x{a.shape[0]}, not 16x16")
    return a


# ------------------------------------------------------------ array helpers

def over(base, top, dx=0, dy=0):
    """top laid over base (opaque pixels of top win), shifted by dx, dy."""
    out = base.copy()
    h, w = base.shape[:2]
    th, tw = top.shape[:2]
    for y in range(th):
        by = y + dy
        if not 0 <= by < h:
            continue
        for x in range(tw):
            bx = x + dx
            if 0 <= bx < w and top[y, x, 3]:
                out[by, bx] = top[y, x]
    return out


def clip(a, x0, y0, x1, y1):
    """Keeps only the pixels inside [x0, x1) x [y0, y1)."""
    out = np.zeros_like(a)
    out[y0:y1, x0:x1] = a[y0:y1, x0:x1]
    return out


def shifted(a, dx, dy):
    return over(np.zeros_like(a), a, dx, dy)


def recolour(a, pairs):
    """pairs: (from palette name, to palette name)."""
    out = a.copy()
    for src, dst in pairs:
        mask = np.all(a == np.array(pvimg.rgba(src), np.uint8), axis=2)
        out[mask] = pvimg.rgba(dst)
    return out


def vflip(a):
    return a[::-1].copy()


# The upward colour of gravity machinery, replacing the downward one.
UPWARD = [("cyan_500", "magenta_500"), ("cyan_300", "plum_300"), ("cyan_800", "plum_600")]
DOWNWARD = [("magenta_500", "cyan_500"), ("plum_400", "cyan_800")]


# ------------------------------------------------------------------ sprites

def gate_plate_frames(inverse):
    """Frame 0 closed .. frame 3 open: the shutter rises into its housing."""
    suffix = "_inv" if inverse else ""
    base = sprite("plate_gate_open" + suffix)
    shutter = sprite("plate_shutter" + suffix)
    frames = []
    for lift in (0, 5, 9, 13):
        frames.append(over(base, clip(shifted(shutter, 0, -lift), 0, 3, CELL, CELL)))
    return frames


def gate_key_frames(inverse):
    """Frame 0 closed .. frame 3 open: the leaves slide into the pillars."""
    suffix = "_inv" if inverse else ""
    base = sprite("key_gate_open" + suffix)
    leaves = sprite("key_leaves" + suffix)
    left, right = clip(leaves, 0, 0, 8, CELL), clip(leaves, 8, 0, CELL, CELL)
    frames = []
    for slide in (0, 1, 3, 4):
        moved = over(shifted(left, -slide, 0), shifted(right, slide, 0))
        frames.append(over(base, clip(moved, 4, 0, 12, CELL)))
    return frames


def beam_frames():
    """The beam cell of a floor emitter: chevrons drift down a pixel a frame."""
    tile = grid("beam_tile")
    column = np.concatenate([tile, tile], axis=0)
    return [np.roll(column, k, axis=0) for k in range(8)]


def emitter_frames(beams):
    base = sprite("emitter_base")
    lens = [(x, 10) for x in range(6, 10)]
    frames = []
    for k, beam in enumerate(beams):
        f = over(clip(beam, 0, 0, CELL, 8), base)
        for x, y in lens:
            if (x + k) % 4 == 0:
                f[y, x] = pvimg.rgba("cyan_300")
        frames.append(f)
    return frames


def exit_frames(part, slide, sign=None):
    """One cell of the exit door ('bottom' or 'top') with its leaves slid apart
    by slide pixels each (0 closed, 5 open) and an optional sign over it."""
    inside = sprite("exit_inside_" + part)
    leaves = sprite("exit_leaves_" + part)
    left, right = clip(leaves, 0, 0, 8, CELL), clip(leaves, 8, 0, CELL, CELL)
    moved = over(shifted(left, -slide, 0), shifted(right, slide, 0))
    f = over(inside, clip(moved, 3, 0, 13, CELL))
    f = over(f, sprite("exit_frame_" + part))
    if sign:
        f = over(f, sprite(sign))
    return f


def reader_frames():
    """Ten frames of the waiting reader: an amber scan line sweeps the screen
    down and back while the card slot blinks."""
    base = sprite("reader_wait")
    screen_rows = range(3, 8)
    path = [3, 4, 5, 6, 7, 7, 6, 5, 4, 3]
    frames = []
    for k, line in enumerate(path):
        f = base.copy()
        for y in screen_rows:
            for x in range(4, 12):
                f[y, x] = pvimg.rgba("void")
        trail = line - 1 if k < 5 else line + 1
        for x in range(4, 12):
            f[line, x] = pvimg.rgba("amber_300")
            if trail in screen_rows:
                f[trail, x] = pvimg.rgba("rust_700")
        if k % 5 < 3:
            for x in range(5, 11):
                f[10, x] = pvimg.rgba("amber_500")
        frames.append(f)
    return frames


def atlas_cells():
    """(col, row) -> 16x16 RGBA array for every used cell of the atlas."""
    cells = {}

    def put(row, col, a):
        cells[(col, row)] = a

    for c in range(3):
        put(0, c, sprite(f"player_{c}"))
    put(1, 0, sprite("box"))
    put(1, 1, sprite("box_on_goal"))
    put(1, 2, sprite("barrel"))
    put(2, 0, sprite("goal_0"))
    put(2, 1, sprite("goal_1"))

    plate, plate_inv = gate_plate_frames(False), gate_plate_frames(True)
    key, key_inv = gate_key_frames(False), gate_key_frames(True)
    floor_up = sprite("floor_up")
    floor_down = recolour(vflip(floor_up), DOWNWARD)
    row3 = [sprite("floor_1"), sprite("floor_2"), plate[0], plate_inv[0],
            key[0], key_inv[0], floor_up, floor_down]
    for c, a in enumerate(row3):
        put(3, c, a)

    switch = [sprite("gswitch_off"), sprite("gswitch_on_0"), sprite("gswitch_on_1"),
              sprite("gswitch_mount")]
    for c, a in enumerate(switch):
        put(4, c, a)
        put(5, c, recolour(vflip(a), UPWARD))

    beams = beam_frames()
    emitters = emitter_frames(beams)
    for c in range(8):
        put(6, c, emitters[c])
        put(7, c, beams[c])
        put(8, c, recolour(vflip(emitters[c]), UPWARD))
        put(9, c, recolour(vflip(beams[c]), UPWARD))

    put(10, 0, exit_frames("bottom", 0))
    put(11, 0, exit_frames("bottom", 5))
    put(13, 0, exit_frames("top", 0, "exit_sign_closed"))
    put(14, 0, exit_frames("top", 5, "exit_sign_open_0"))
    put(14, 1, exit_frames("top", 5, "exit_sign_open_1"))
    for c, slide in enumerate((2, 3, 4)):
        put(12, c, exit_frames("bottom", slide))
        put(15, c, exit_frames("top", slide, "exit_sign_busy"))

    row16 = [sprite("back_1"), sprite("back_2"), plate[3], plate_inv[3], key[3], key_inv[3]]
    for c, a in enumerate(row16):
        put(16, c, a)
    for c in range(4):
        put(17, c, plate[c])
        put(17, 4 + c, plate_inv[c])
        put(19, c, key[c])
        put(19, 4 + c, key_inv[c])

    put(18, 0, sprite("plate_off"))
    put(18, 1, sprite("plate_on"))
    put(18, 2, sprite("plate_mount"))
    put(20, 0, sprite("keycard"))
    put(21, 0, sprite("reader_used"))
    for c, a in enumerate(reader_frames()):
        put(22, c, a)
    return cells


def build_sprites():
    sheet = np.zeros((ATLAS_ROWS * CELL, ATLAS_COLS * CELL, 4), np.uint8)
    for (col, row), a in atlas_cells().items():
        sheet[row * CELL:(row + 1) * CELL, col * CELL:(col + 1) * CELL] = a
    return to_image(sheet)


def to_image(a):
    return Image.fromarray(a, "RGBA")


# ------------------------------------------------------ drawing on arrays

def canvas(width, height, name="transparent"):
    a = np.zeros((height, width, 4), np.uint8)
    a[:, :] = pvimg.rgba(name)
    return a


def fill(a, x0, y0, x1, y1, name):
    """Fills [x0, x1) x [y0, y1), clipped to the array."""
    h, w = a.shape[:2]
    a[max(y0, 0):min(y1, h), max(x0, 0):min(x1, w)] = pvimg.rgba(name)


def box(a, x0, y0, x1, y1, light, dark, inside=None):
    """A one-pixel bevelled frame: light on the top and left edges, dark on
    the bottom and right ones; inside fills what the frame encloses."""
    if inside:
        fill(a, x0 + 1, y0 + 1, x1 - 1, y1 - 1, inside)
    fill(a, x0, y0, x1, y0 + 1, light)
    fill(a, x0, y0, x0 + 1, y1, light)
    fill(a, x0, y1 - 1, x1, y1, dark)
    fill(a, x1 - 1, y0, x1, y1, dark)


def rivet(a, x, y):
    fill(a, x, y, x + 2, y + 2, "plum_400")
    fill(a, x, y, x + 1, y + 1, "plum_300")
    fill(a, x + 1, y + 1, x + 2, y + 2, "plum_900")


# Glyph bitmaps of our two fonts, read from the same sources as the TrueType
# files, so painted labels are pixel for pixel the font the game draws.
def _load_fonts():
    import gen_fonts as module
    fonts = {}
    for name in ("font1", "font2"):
        settings, glyphs = module.parse_glyphs(HERE / "fonts" / f"{name}.txt")
        fonts[name] = (int(settings["spacing"]), glyphs)
    return fonts


_FONTS = None


def _font(name):
    global _FONTS
    if _FONTS is None:
        _FONTS = _load_fonts()
    return _FONTS[name]


def text_width(s, font="font2", scale=1):
    """Ink width in pixels (no trailing spacing)."""
    spacing, glyphs = _font(font)
    total = sum(len(glyphs[ord(c)][0]) + spacing for c in s) - spacing
    return max(total, 0) * scale


def text(a, x, y, s, name, font="font2", scale=1, align="left", shadow=None):
    """Paints s with its capitals' top row at y. align: left, right (x is the
    right edge) or centre (x is the middle). Returns the left x."""
    width = text_width(s, font, scale)
    if align == "right":
        x -= width
    elif align == "centre":
        x -= width // 2
    if shadow:
        text(a, x + scale, y + scale, s, shadow, font, scale)
    spacing, glyphs = _font(font)
    cx = x
    for c in s:
        rows = glyphs[ord(c)]
        for gy, row in enumerate(rows):
            for gx, ch in enumerate(row):
                if ch == "#":
                    fill(a, cx + gx * scale, y + gy * scale,
                         cx + (gx + 1) * scale, y + (gy + 1) * scale, name)
        cx += (len(rows[0]) + spacing) * scale
    return x


def title_text(a, x, y, s, scale, bands, shadow, depth):
    """Lettering for titles: font1 enlarged, filled in colour bands from top
    to bottom, outlined in black and extruded down-right in shadow."""
    layer = canvas(a.shape[1], a.shape[0])
    text(layer, x, y, s, "white", "font1", scale)
    ink = layer[:, :, 3] > 0
    height = 7 * scale
    for d in range(depth, 0, -1):
        a[np.roll(np.roll(ink, d, 0), d, 1)] = pvimg.rgba(shadow)
    grown = ink.copy()
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            grown |= np.roll(np.roll(ink, dy, 0), dx, 1)
    a[grown & ~ink] = pvimg.rgba("black")
    ys, xs = np.nonzero(ink)
    for py, px_ in zip(ys, xs):
        band = min(len(bands) - 1, (py - y) * len(bands) // height)
        a[py, px_] = pvimg.rgba(bands[band])


# ------------------------------------------------------------ HUD strips

# Seven-segment cells: 12 x 18, segments two pixels thick.
SEGMENTS = {
    "a": (3, 1, 9, 3), "b": (9, 3, 11, 8), "c": (9, 10, 11, 15), "d": (3, 15, 9, 17),
    "e": (1, 10, 3, 15), "f": (1, 3, 3, 8), "g": (3, 8, 9, 10),
}
DIGIT_SEGMENTS = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc",
                  "abcdefg", "abcdfg", ""]


def build_digits():
    """Eleven LCD cells: the digits 0 to 9 and an all-dark cell."""
    a = canvas(132, 18, "void")
    for i, lit in enumerate(DIGIT_SEGMENTS):
        for seg, (x0, y0, x1, y1) in SEGMENTS.items():
            on = seg in lit
            fill(a, 12 * i + x0, y0, 12 * i + x1, y1, "green_term" if on else "metal_900")
            if on:  # a darker lower edge gives the segments some depth
                if y1 - y0 == 2:
                    fill(a, 12 * i + x0, y1 - 1, 12 * i + x1, y1, "green_dim")
                else:
                    fill(a, 12 * i + x1 - 1, y0, 12 * i + x1, y1, "green_dim")
    return a


def build_grav():
    """Four 72 x 17 panels: 0 lower lit (gravity down), 1 lower unlit,
    2 upper lit (gravity up), 3 upper unlit. Lit panels carry filled arrows,
    unlit ones hollow outlines."""
    a = canvas(288, 17)
    lit_down, unlit_down = grid("arrow_lit"), grid("arrow_unlit")
    panels = [
        ("cyan_800", lit_down, "cyan_500"),
        ("metal_900", unlit_down, "metal_700"),
        ("plum_600", recolour(vflip(lit_down), UPWARD), "magenta_500"),
        ("metal_900", vflip(unlit_down), "metal_700"),
    ]
    for j, (back, arrow, rim) in enumerate(panels):
        x = 72 * j
        box(a, x, 0, x + 72, 17, "black", "black", back)
        fill(a, x + 1, 1, x + 71, 2, rim)
        fill(a, x + 1, 15, x + 71, 16, rim)
        for centre in (12, 28, 44, 60):
            a[:] = over(a, arrow, x + centre - 4, 4 if j < 2 else 3)
    return a


def build_led():
    a = canvas(32, 8)
    a[:, 0:16] = grid("led_up")
    a[:, 16:32] = grid("led_down")
    return a


# -------------------------------------------------------------------- build

def build(out_dir):
    out_dir = pathlib.Path(out_dir)
    pictures = {
        "sprites.png": build_sprites(),
        "digits.png": to_image(build_digits()),
        "grav.png": to_image(build_grav()),
        "led.png": to_image(build_led()),
    }
    for name, image in pictures.items():
        pvimg.save_png(image, out_dir / name)
    return list(pictures)
