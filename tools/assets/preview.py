#!/usr/bin/python3
"""Composes mock-ups of every screen from the files in assets/, at the exact
window positions the game draws them, and writes them as PNG files.

Each preview_*.py module in this folder offers build(assets_dir, out_dir) ->
list of written file names.

usage: tools/assets/preview.py [OUT_DIR]   (OUT_DIR defaults to docs/mockups/)
"""
import importlib.util
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent


def main(argv):
    out_dir = pathlib.Path(argv[0]) if argv else ROOT / "docs" / "mockups"
    out_dir.mkdir(parents=True, exist_ok=True)
    sys.path.insert(0, str(HERE))
    for path in sorted(HERE.glob("preview_*.py")):
        loader_info = importlib.util.spec_from_file_location(path.stem, path)
        module = importlib.util.module_from_spec(loader_info)
        loader_info.loader.exec_module(module)
        written = module.build(ROOT / "assets", out_dir)
        print(f"{path.stem}: {', '.join(written)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
