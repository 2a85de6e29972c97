#!/usr/bin/python3
"""Rebuilds every file of assets/ from the human-readable sources in tools/assets/.

Each gen_*.py module in this folder builds one group of files and offers
build(out_dir) -> list of written file names. The build is deterministic: the
same sources give byte-identical files.

usage: tools/assets/build.py [OUT_DIR] [--only NAME ...]   (OUT_DIR defaults to assets/)
"""
import importlib.util
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent


def load_generators(only):
    gens = []
    for path in sorted(HERE.glob("gen_*.py")):
        name = path.stem[len("gen_"):]
        if only and name not in only:
            continue
        loader_info = importlib.util.spec_from_file_location(path.stem, path)
        module = importlib.util.module_from_spec(loader_info)
        sys.path.insert(0, str(HERE))
        loader_info.loader.exec_module(module)
        gens.append((name, module))
    return gens


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    only = []
    if "--only" in argv:
        only = argv[argv.index("--only") + 1:]
        args = args[: len(args) - len(only)]
    out_dir = pathlib.Path(args[0]) if args else HERE.parent.parent / "assets"
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, module in load_generators(only):
        written = module.build(out_dir)
        print(f"{name}: {', '.join(written)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
