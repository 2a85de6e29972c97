"""The interface toolkit's pictures: button frames, icons, the popup panels,
the list row tabs and the sound indicator.

Everything is drawn at one third of its size on screen. Button strips hold
four frames side by side: normal, hover (green focus rim and lit lamp),
pressed (sunk, its face one pixel down-right, as the label moves) and
selected (amber rim, as the editor marks its chosen palette entry).

The drawing helpers here are shared by gen_ui_screens.py.
"""
import pathlib

import pvimg
from pvimg import fill_rect, put, draw_text, text_width, new_image

HERE = pathlib.Path(__file__).resolve().parent
ART = HERE / "art" / "ui"
ROOT = HERE.parent.parent

NORMAL, HOVER, PRESSED, SELECTED = range(4)

# Outline, rim and lamp colours of the four button states.
STATE_OUTLINE = ("black", "green_term", "green_term", "amber_500")
STATE_RIM = ("metal_700", "green_dim", "green_dim", "amber_500")
STATE_LAMP = ("green_dark", "green_term", "white", "amber_300")


# ---------------------------------------------------------------------------
# Shared drawing helpers

def hline(img, x, y, w, c):
    fill_rect(img, x, y, w, 1, c)


def vline(img, x, y, h, c):
    fill_rect(img, x, y, 1, h, c)


def outline_rect(img, x, y, w, h, c, cut_corners=False):
    hline(img, x + cut_corners, y, w - 2 * cut_corners, c)
    hline(img, x + cut_corners, y + h - 1, w - 2 * cut_corners, c)
    vline(img, x, y + cut_corners, h - 2 * cut_corners, c)
    vline(img, x + w - 1, y + cut_corners, h - 2 * cut_corners, c)


def bevel(img, x, y, w, h, light, dark):
    """A one-pixel raised edge: light along top and left, dark along bottom and right."""
    hline(img, x, y, w - 1, light)
    vline(img, x, y, h - 1, light)
    hline(img, x + 1, y + h - 1, w - 1, dark)
    vline(img, x + w - 1, y + 1, h - 1, dark)


def rivet(img, x, y):
    """A 2 x 2 rivet head with its shadow."""
    put(img, x, y, "metal_100")
    put(img, x + 1, y, "metal_300")
    put(img, x, y + 1, "metal_300")
    put(img, x + 1, y + 1, "metal_500")
    put(img, x + 2, y + 1, "void")
    put(img, x + 1, y + 2, "void")
    put(img, x + 2, y + 2, "void")


def metal_plate(img, x, y, w, h, tone="plum", rivets=True, outline="black"):
    """A riveted plate of the vault: outline, raised edge, face and rivets."""
    faces = {
        "plum": ("plum_600", "plum_800", "plum_900"),
        "steel": ("metal_500", "metal_700", "metal_900"),
        "light": ("white", "metal_100", "metal_300"),
        "dark": ("plum_700", "plum_900", "void"),
    }
    light, face, dark = faces[tone]
    fill_rect(img, x, y, w, h, face)
    if outline:
        outline_rect(img, x, y, w, h, outline, cut_corners=True)
        bevel(img, x + 1, y + 1, w - 2, h - 2, light, dark)
    else:
        bevel(img, x, y, w, h, light, dark)
    if rivets and w >= 10 and h >= 10:
        for rx, ry in ((x + 3, y + 3), (x + w - 6, y + 3), (x + 3, y + h - 6), (x + w - 6, y + h - 6)):
            rivet(img, rx, ry)


def screen(img, x, y, w, h, fill="void", scanlines=True):
    """A sunk terminal screen: shadowed top-left edge, lit bottom-right edge
    and faint scan lines."""
    fill_rect(img, x, y, w, h, fill)
    hline(img, x, y, w, "black")
    vline(img, x, y, h, "black")
    hline(img, x + 1, y + h - 1, w - 1, "plum_600")
    vline(img, x + w - 1, y + 1, h - 1, "plum_600")
    if scanlines:
        for sy in range(y + 2, y + h - 1, 2):
            for sx in range(x + 1, x + w - 1):
                if img.getpixel((sx, sy)) == pvimg.color(fill):
                    put(img, sx, sy, "plum_900" if fill == "void" else fill)


def socket(img, x, y, w, h):
    """A dark recess a button or icon sits in, one pixel larger on each side."""
    fill_rect(img, x, y, w, h, "void")
    hline(img, x, y, w, "black")
    vline(img, x, y, h, "black")
    hline(img, x + 1, y + h - 1, w - 1, "plum_600")
    vline(img, x + w - 1, y + 1, h - 1, "plum_600")


def lamp(img, cx, cy, colour, size=4):
    """A round lamp of size 4 (6 x 6 with its ring) or 2 (4 x 4) centred at cx, cy."""
    r = size // 2
    fill_rect(img, cx - r - 1, cy - r, size + 2, size, "metal_700")
    fill_rect(img, cx - r, cy - r - 1, size, size + 2, "metal_700")
    fill_rect(img, cx - r, cy - r, size, size, colour)
    if size >= 4 and colour != "green_dark":
        put(img, cx - r + 1, cy - r + 1, "white")
    elif colour == "green_dark":
        put(img, cx - r + 1, cy - r + 1, "green_dim")


def strip(cells):
    out = new_image(sum(c.width for c in cells), max(c.height for c in cells))
    x = 0
    for cell in cells:
        out.paste(cell, (x, 0))
        x += cell.width
    return out


def pixel_art():
    return pvimg.load_pixel_art(ART / "icons_micro.txt")


# ---------------------------------------------------------------------------
# Button frames

def _button_body(w, h, state, lamp_at=None, lamp_size=4, groove_x=None):
    """A label button: light metal face for black labels, a lamp on the
    right that lights with focus."""
    img = new_image(w, h)
    outline = STATE_OUTLINE[state]
    sunk = state == PRESSED
    fill_rect(img, 1, 1, w - 2, h - 2, "metal_300" if sunk else "metal_100")
    outline_rect(img, 0, 0, w, h, outline, cut_corners=True)
    if state in (HOVER, SELECTED):
        outline_rect(img, 1, 1, w - 2, h - 2, STATE_RIM[state], cut_corners=True)
        inner = 2
    else:
        inner = 1
    if sunk:
        # Shadow along the top and left: the plate sits deeper.
        hline(img, inner, inner, w - 2 * inner, "metal_500")
        vline(img, inner, inner, h - 2 * inner, "metal_500")
        hline(img, inner + 1, inner + 1, w - 2 * inner - 1, "metal_500")
    else:
        hline(img, inner, inner, w - 2 * inner - 1, "white")
        vline(img, inner, inner, h - 2 * inner - 1, "white")
        hline(img, inner + 1, h - inner - 1, w - 2 * inner - 1, "metal_500")
        # The lower rows of the key are in the shade of its own edge.
        fill_rect(img, inner + 1, h - inner - 4, w - 2 * inner - 2, 3, "grey_light")
        vline(img, w - inner - 1, inner + 1, h - 2 * inner - 1, "metal_500")
    shift = 1 if sunk else 0
    if groove_x is not None:
        vline(img, groove_x + shift, inner + 2, h - 2 * inner - 4, "metal_500")
        vline(img, groove_x + 1 + shift, inner + 2, h - 2 * inner - 4, "white" if not sunk else "metal_100")
    if lamp_at is not None:
        lamp(img, lamp_at[0] + shift, lamp_at[1] + shift, STATE_LAMP[state], lamp_size)
    return img


def btn_lg():
    # 72 x 24; the label starts 5 pixels in and may use 50; the lamp lives
    # in the right part the label never reaches.
    frames = []
    for state in range(4):
        img = _button_body(72, 24, state, lamp_at=(64, 12), lamp_size=4, groove_x=57)
        shift = 1 if state == PRESSED else 0
        for ry in (4, 18):
            put(img, 61 + shift, ry + shift, "metal_500")
            put(img, 67 + shift, ry + shift, "metal_500")
        frames.append(img)
    return strip(frames)


def btn_sm():
    # 35 x 17; label from x 2, up to 25 wide; small lamp on the right.
    return strip([_button_body(35, 17, s, lamp_at=(31, 8), lamp_size=2, groove_x=28) for s in range(4)])


def _icon_frame(size, bed, state):
    """A square frame around a dark bed where an icon is drawn."""
    img = new_image(size, size)
    b = (size - bed) // 2
    sunk = state == PRESSED
    fill_rect(img, 1, 1, size - 2, size - 2, "metal_500" if sunk else "metal_300")
    outline_rect(img, 0, 0, size, size, STATE_OUTLINE[state], cut_corners=True)
    if sunk:
        hline(img, 1, 1, size - 2, "metal_700")
        vline(img, 1, 1, size - 2, "metal_700")
    else:
        bevel(img, 1, 1, size - 2, size - 2, "metal_100", "metal_700")
    if state in (HOVER, SELECTED):
        rim = STATE_OUTLINE[state]
        outline_rect(img, 1, 1, size - 2, size - 2, rim, cut_corners=True)
        if state == SELECTED and b >= 3:
            outline_rect(img, 2, 2, size - 4, size - 4, "amber_300")
    socket(img, b - 1, b - 1, bed + 2, bed + 2)
    if size >= 20:
        for (cx, cy) in ((1, 1), (size - 4, 1), (1, size - 4), (size - 4, size - 4)):
            if state == SELECTED:
                fill_rect(img, cx + 1, cy + 1, 2, 2, "amber_300")
            elif state == NORMAL:
                put(img, cx + 1, cy + 1, "metal_100")
                put(img, cx + 2, cy + 2, "metal_700")
    return img


def btn_icon():
    return strip([_icon_frame(24, 16, s) for s in range(4)])


def btn_micro():
    return strip([_icon_frame(16, 10, s) for s in range(4)])


# ---------------------------------------------------------------------------
# Icons

MICRO_ORDER = ("load", "save", "rename", "add", "delete", "down", "up", "toggle",
               "level", "exit", "back", "unmarked", "marked", "play", "test")


def with_shadow(icon, shadow="green_dark"):
    """The icon over a one-pixel drop shadow, inside its own box."""
    out = new_image(icon.width, icon.height)
    for y in range(icon.height):
        for x in range(icon.width):
            if icon.getpixel((x, y))[3] and x + 1 < icon.width and y + 1 < icon.height:
                out.putpixel((x + 1, y + 1), pvimg.color(shadow))
    out.paste(icon, (0, 0), icon)
    return out


def icons_micro():
    art = pixel_art()
    return strip([with_shadow(art[name]) for name in MICRO_ORDER])


def _recolour(img, mapping):
    out = img.copy()
    for y in range(out.height):
        for x in range(out.width):
            p = out.getpixel((x, y))
            for src, dst in mapping.items():
                if p == pvimg.color(src):
                    out.putpixel((x, y), pvimg.color(dst))
    return out


def _cross(img, x, y, size=5):
    for i in range(size):
        put(img, x + i, y + i, "red_500")
        put(img, x + size - 1 - i, y + i, "red_500")
        put(img, x + i + 1, y + i, "red_800")
        put(img, x + size - i, y + i, "red_800")


def sound():
    """Effects on, effects off, music on, music off: a glyph on a dark tile
    that reads over any screen; off is dimmed and crossed out in red."""
    art = pixel_art()
    cells = []
    for name in ("speaker", "note"):
        for on in (True, False):
            tile = new_image(16, 16)
            fill_rect(tile, 1, 1, 14, 14, "void")
            outline_rect(tile, 0, 0, 16, 16, "black", cut_corners=True)
            bevel(tile, 1, 1, 14, 14, "plum_600", "plum_800")
            glyph = art[name]
            if not on:
                glyph = _recolour(glyph, {"green_term": "green_dim"})
                if name == "speaker":
                    glyph = glyph.crop((0, 0, 7, 10))
            tile.paste(with_shadow(glyph), (2, 3), with_shadow(glyph))
            if not on:
                if name == "speaker":
                    _cross(tile, 9, 5, 5)
                else:
                    for i in range(10):
                        put(tile, 12 - i, 3 + i, "red_500")
                        put(tile, 13 - i, 3 + i, "red_500")
                        put(tile, 13 - i, 4 + i, "red_800")
            cells.append(tile)
    return strip(cells)


# ---------------------------------------------------------------------------
# Marks (16 x 16 cells): the vault record's seal, the hint's arrows, action
# mark and four thinking frames, and the level list's small seal (7 x 7 in
# the top-left corner of its cell).

MARK_ORDER = ("record", "hint_left", "hint_right", "hint_action", "thinking_0", "thinking_1",
              "thinking_2", "thinking_3", "record_small")


def marks():
    art = pvimg.load_pixel_art(ART / "marks.txt")
    cells = []
    for name in MARK_ORDER:
        cell = new_image(16, 16)
        cell.paste(art[name], (0, 0), art[name])
        cells.append(cell)
    return strip(cells)


# The hint's messages ("NO WAY OUT: UNDO (S) OR RESET (R)" is the longest, 417
# window pixels in font2 at 31) stand on a readout of the level's console,
# 160 x 18, shown at 480 x 54 with the text from (24, 11).
MESSAGE_W, MESSAGE_H = 160, 18


def message_plate():
    img = new_image(MESSAGE_W, MESSAGE_H)
    fill_rect(img, 0, 0, MESSAGE_W, MESSAGE_H, "black")
    fill_rect(img, 1, 1, MESSAGE_W - 2, MESSAGE_H - 2, "metal_700")
    bevel(img, 1, 1, MESSAGE_W - 2, MESSAGE_H - 2, "metal_300", "metal_900")
    screen(img, 5, 2, MESSAGE_W - 10, MESSAGE_H - 4)
    hline(img, 6, 3, MESSAGE_W - 12, "green_dark")
    for x in (2, MESSAGE_W - 3):
        put(img, x, 3, "metal_100")
        put(img, x, MESSAGE_H - 4, "metal_500")
    return img


# ---------------------------------------------------------------------------
# Popup panels (335 x 135, shown three times as large at (266, 106))

POPUP_W, POPUP_H = 335, 135


def popup(with_field):
    img = new_image(POPUP_W, POPUP_H)
    metal_plate(img, 0, 0, POPUP_W, POPUP_H, "steel", rivets=False)
    # Heavy frame: riveted band around the panel.
    outline_rect(img, 2, 2, POPUP_W - 4, POPUP_H - 4, "metal_500")
    for x in range(8, POPUP_W - 8, 20):
        rivet(img, x, 3)
        rivet(img, x, POPUP_H - 6)
    for y in range(23, POPUP_H - 20, 20):
        rivet(img, 3, y)
        rivet(img, POPUP_W - 6, y)
    # Header bar with its caption and status lamps.
    fill_rect(img, 8, 8, POPUP_W - 16, 14, "plum_800")
    bevel(img, 8, 8, POPUP_W - 16, 14, "plum_600", "plum_900")
    caption = "ENTER A NAME" if with_field else "VAULT TERMINAL"
    draw_text(img, 14, 11, caption, "font2", "green_term", shadow="green_dark")
    for i, c in enumerate(("amber_500", "green_term", "cyan_500")):
        lamp(img, POPUP_W - 40 + i * 10, 15, c, 4)
    # The message plate: black text starts at (23, 35).
    metal_plate(img, 12, 26, POPUP_W - 24, 66 if not with_field else 66, "light", rivets=False)
    if with_field:
        # The text field: green text at (33, 69), caret at y 71..77.
        fill_rect(img, 24, 60, POPUP_W - 48, 28, "metal_300")
        bevel(img, 24, 60, POPUP_W - 48, 28, "metal_500", "white")
        screen(img, 28, 64, POPUP_W - 56, 20)
    # Button tray: the popup's buttons stand on it at y 96..120.
    fill_rect(img, 12, 93, POPUP_W - 24, 31, "metal_900")
    bevel(img, 12, 93, POPUP_W - 24, 31, "black", "metal_500")
    for x in range(16, POPUP_W - 16, 6):
        put(img, x, 122, "metal_700")
    return img


# ---------------------------------------------------------------------------
# List row tabs (103 x 40, shown at 309 x 120)

def _tab_base():
    img = new_image(103, 40)
    metal_plate(img, 0, 0, 103, 40, "plum", rivets=False)
    for rx, ry in ((2, 2), (98, 2), (2, 35), (98, 35)):
        rivet(img, rx, ry)
    # Title screen: the row's title is drawn at (10, 6).
    screen(img, 7, 3, 91, 13)
    return img


def level_tab_selector():
    img = _tab_base()
    screen(img, 7, 18, 31, 13)   # "#001" at (10, 21)
    screen(img, 42, 18, 32, 13)  # "M: 000" at (46, 21)
    socket(img, 76, 19, 19, 19)  # Play button at (78, 20)
    lock = pixel_art()["padlock"]
    img.paste(lock, (81, 22), lock)
    return img


def levelpack_tab_selector():
    img = _tab_base()
    screen(img, 7, 18, 67, 13)   # author at (10, 21)
    socket(img, 76, 19, 19, 19)
    return img


def tab_lvl_editor():
    img = _tab_base()
    socket(img, 5, 18, 78, 19)    # load, del, down, up at x 6, 26, 46, 66, y 19
    for x in (24, 44, 64):
        vline(img, x - 1, 19, 17, "plum_800")
    socket(img, 86, 23, 13, 13)   # the marker at (88, 25), 10 x 10
    return img


# ---------------------------------------------------------------------------
# Palette icons (24 cells of 16 x 16) come from the level sprite atlas, so the
# editor shows exactly what the level shows.

# (column, row) of the atlas per icon, in palette order; None is drawn here.
ICON_CELLS = (
    (0, 16), (1, 16), (3, 16), (5, 16), (0, 3), (1, 3), (2, 3), (4, 3),
    (6, 3), (7, 3), (0, 0), (0, 10), (0, 20), (0, 21), (0, 4), (0, 5),
    (0, 6), (0, 8), (0, 18), (0, 18), (0, 1), (2, 1), (0, 2), None,
)


def sprite_atlas(out_dir=None):
    """The level sprite atlas: the copy built in this run if there is one,
    else the committed one."""
    from PIL import Image
    for folder in ([pathlib.Path(out_dir)] if out_dir else []) + [ROOT / "assets"]:
        path = folder / "sprites.png"
        if path.exists():
            return Image.open(path).convert("RGBA")
    raise FileNotFoundError("sprites.png: build the level art first")


def sprite(atlas, col, row, flip=False):
    from PIL import Image
    cell = atlas.crop((col * 16, row * 16, col * 16 + 16, row * 16 + 16))
    return cell.transpose(Image.FLIP_TOP_BOTTOM) if flip else cell


def _delete_icon():
    img = new_image(16, 16)
    fill_rect(img, 0, 0, 16, 16, "plum_900")
    outline_rect(img, 0, 0, 16, 16, "red_800")
    for i in range(10):
        for dx in (0, 1):
            put(img, 3 + i + dx, 3 + i, "red_500")
            put(img, 12 - i + dx, 3 + i, "red_500")
    return img


def icons(atlas):
    cells = []
    for index, cell in enumerate(ICON_CELLS):
        if cell is None:
            cells.append(_delete_icon())
            continue
        col, row = cell
        if index == 19:
            # The ceiling plate: the floor plate turned upside down, as drawn.
            icon = sprite(atlas, col, row, flip=True)
        else:
            icon = sprite(atlas, col, row)
        cells.append(icon)
    return strip(cells)


# ---------------------------------------------------------------------------

def build(out_dir):
    out_dir = pathlib.Path(out_dir)
    pictures = {
        "btn_lg.png": btn_lg(),
        "btn_sm.png": btn_sm(),
        "btn_icon.png": btn_icon(),
        "btn_micro.png": btn_micro(),
        "icons_micro.png": icons_micro(),
        "sound.png": sound(),
        "popup.png": popup(False),
        "popup2.png": popup(True),
        "tab_lvl_editor.png": tab_lvl_editor(),
        "level_tab_selector.png": level_tab_selector(),
        "levelpack_tab_selector.png": levelpack_tab_selector(),
        "icons.png": icons(sprite_atlas(out_dir)),
        "marks.png": marks(),
        "message_plate.png": message_plate(),
    }
    for name, image in pictures.items():
        pvimg.save_png(image, out_dir / name)
    return list(pictures)
