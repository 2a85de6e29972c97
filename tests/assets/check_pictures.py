#!/usr/bin/python3
"""Checks every picture and font the game loads from assets/.

A picture of another size makes the game refuse to start (or refuse a
screen), so each one is held to its exact size; strips must have every
frame drawn; full-window backgrounds must cover the window; pictures may
only use the palette. The fonts must cover the printable ASCII range with
pixel edges that land on whole pixels when rasterized at 64 pixels.

usage: check_pictures.py ASSETS_DIR
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
PALETTE_FILE = HERE.parent.parent / "tools" / "assets" / "palette.txt"

# name, width, height, cell width, cell count (cells in one row), opaque
PICTURES = (
    # Level screen and editor
    ("sprites.png", 160, 368, 16, 10, False),
    ("back_lvl.png", 512, 272, None, 1, True),
    ("hud_pad.png", 137, 18, None, 1, True),
    ("touch_controls.png", 200, 38, 40, 5, False),
    ("turn_device.png", 512, 272, None, 1, True),
    ("digits.png", 132, 18, 12, 11, False),
    ("grav.png", 288, 17, 72, 4, False),
    ("led.png", 32, 8, 16, 2, False),
    ("end_level_splash.png", 320, 240, None, 1, False),
    ("intro_logo.png", 183, 129, None, 1, False),
    # Interface toolkit
    ("popup.png", 335, 135, None, 1, False),
    ("popup2.png", 335, 135, None, 1, False),
    ("btn_lg.png", 288, 24, 72, 4, False),
    ("btn_sm.png", 140, 17, 35, 4, False),
    ("btn_icon.png", 96, 24, 24, 4, False),
    ("btn_micro.png", 64, 16, 16, 4, False),
    ("icons.png", 384, 16, 16, 24, False),
    ("icons_micro.png", 150, 10, 10, 15, False),
    ("tab_lvl_editor.png", 103, 40, None, 1, False),
    ("level_tab_selector.png", 103, 40, None, 1, False),
    ("levelpack_tab_selector.png", 103, 40, None, 1, False),
    ("sound.png", 64, 16, 16, 4, False),
    ("marks.png", 144, 16, 16, 9, False),
    ("message_plate.png", 160, 18, None, 1, False),
    # Menu
    ("back_title.png", 512, 272, None, 1, True),
    ("back_selector.png", 512, 272, None, 1, True),
    ("back_info.png", 512, 272, None, 1, True),
    ("help_texts.png", 939, 253, 313, 3, True),
    ("help_pad.png", 309, 13, None, 1, True),
    ("about_text.png", 313, 253, None, 1, True),
    # Editor and game over
    ("back_editor.png", 512, 272, None, 1, True),
    ("back_editor_2.png", 512, 272, None, 1, True),
    ("back_game_over.png", 512, 272, None, 1, True),
)

FONTS = ("font1.ttf", "font2.ttf")

# Link areas of the about page (window rectangles less the page's place
# (489, 57), divided by three): they must show something to click.
ABOUT_LINKS = ((57, 123, 174, 10), (46, 199, 221, 17))


def load_palette():
    colours = set()
    for line in PALETTE_FILE.read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            hexa = line.split()[1]
            colours.add(tuple(int(hexa[i:i + 2], 16) for i in (0, 2, 4, 6)))
    return colours


def check_picture(assets, row, palette):
    from PIL import Image
    name, width, height, cell_w, cells, opaque = row
    path = assets / name
    if not path.exists():
        return ["missing"]
    with Image.open(path) as raw:
        if raw.format != "PNG":
            return [f"not a PNG ({raw.format})"]
        image = raw.convert("RGBA")
    problems = []
    if image.size != (width, height):
        problems.append(f"size {image.width} x {image.height}, wants {width} x {height}")
        return problems
    colours = set(image.getdata())
    off = {c for c in colours if c[3] != 0 and c not in palette}
    if off:
        problems.append(f"{len(off)} colours outside the palette, e.g. {sorted(off)[0]}")
    if any(c[3] not in (0, 255) for c in colours):
        problems.append("partly transparent pixels")
    if opaque and any(c[3] == 0 for c in colours):
        problems.append("transparent pixels in a picture that covers its screen")
    if cell_w and name != "sprites.png":
        for i in range(cells):
            cell = image.crop((i * cell_w, 0, (i + 1) * cell_w, height))
            if cell.getchannel("A").getextrema()[1] == 0:
                problems.append(f"cell {i} is empty")
    return problems


def check_about_links(assets):
    from PIL import Image
    path = assets / "about_text.png"
    if not path.exists():
        return ["missing"]
    image = Image.open(path).convert("RGBA")
    problems = []
    for x, y, w, h in ABOUT_LINKS:
        area = image.crop((x, y, x + w, y + h))
        if len(set(area.getdata())) < 3:
            problems.append(f"link area at ({x}, {y}) shows nothing to click")
    return problems


def check_font(assets, name):
    from fontTools.ttLib import TTFont
    path = assets / name
    if not path.exists():
        return ["missing"]
    font = TTFont(str(path))
    problems = []
    cmap = font.getBestCmap() or {}
    missing = [c for c in range(32, 127) if c not in cmap]
    if missing:
        problems.append("no glyph for " + "".join(chr(c) for c in missing))
        return problems
    hhea = font["hhea"]
    line = hhea.ascent - hhea.descent
    glyf = font["glyf"]
    hmtx = font["hmtx"]
    for code in range(32, 127):
        gname = cmap[code]
        advance = hmtx[gname][0]
        if advance <= 0:
            problems.append(f"{chr(code)!r} has no advance")
        if (advance * 64) % line:
            problems.append(f"{chr(code)!r} advances by a fraction of a pixel at 64")
        glyph = glyf[gname]
        if code == 32:
            if glyph.numberOfContours:
                problems.append("space has ink")
            continue
        if glyph.numberOfContours <= 0:
            problems.append(f"{chr(code)!r} has no outline")
            continue
        coords, _, _ = glyph.getCoordinates(glyf)
        if any((v * 64) % line for point in coords for v in point):
            problems.append(f"{chr(code)!r} has edges between pixels at 64")
    return problems


def main(argv):
    if len(argv) != 1:
        print(__doc__.strip().splitlines()[-1])
        return 2
    assets = pathlib.Path(argv[0])
    palette = load_palette()
    if len(palette) > 32:
        print(f"palette: {len(palette)} colours, at most 32")
        return 1
    checks = [(row[0], lambda row=row: check_picture(assets, row, palette)) for row in PICTURES]
    checks += [(name, lambda name=name: check_font(assets, name)) for name in FONTS]
    checks.append(("about_text.png links", lambda: check_about_links(assets)))
    passed = failed = 0
    for label, check in checks:
        problems = check()
        if problems:
            failed += 1
            for problem in problems:
                print(f"FAIL {label}: {problem}")
        else:
            passed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
