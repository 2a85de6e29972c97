#!/usr/bin/python3
"""Draws the desktop icon of the installed game: the vault diver standing on
the vault's floor before its back wall, one 16 x 16 cell enlarged to each
size a desktop asks for. The icons live in dist/, not assets/: the game never
loads them, only the desktop does. The two larger ones, in dist/web/, are the
browser's: its install prompt and home screen ask for 192 and 512 pixels.

usage: tools/assets/make_icon.py [OUT_DIR]   (OUT_DIR defaults to dist/)
"""
import pathlib
import sys

import gen_level_art as art
import pvimg

HERE = pathlib.Path(__file__).resolve().parent
SIZES = (32, 64, 128, 256)
WEB_SIZES = (192, 512)


def icon_cell():
    cell = art.over(art.sprite("back_1"), art.sprite("player_0"))
    return art.to_image(cell)


def main(argv):
    out_dir = pathlib.Path(argv[0]) if argv else HERE.parent.parent / "dist"
    out_dir.mkdir(parents=True, exist_ok=True)
    cell = icon_cell()
    for size in SIZES:
        pvimg.save_png(pvimg.enlarge(cell, size // art.CELL), out_dir / f"plumvault_{size}.png")
    (out_dir / "web").mkdir(exist_ok=True)
    for size in WEB_SIZES:
        pvimg.save_png(pvimg.enlarge(cell, size // art.CELL),
                       out_dir / "web" / f"plumvault_{size}.png")
    return 0


if __name__ == "__main__":
    sys.path.insert(0, str(HERE))
    sys.exit(main(sys.argv[1:]))
