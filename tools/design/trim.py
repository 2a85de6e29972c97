#!/usr/bin/python3
"""Wall in the open cells of a level that take no part in it.

A background cell that no solid ever rests in, and that nothing passes through
on the way, changes nothing when it becomes wall: the level keeps every resting
state, every move and every figure. Such cells only make the room look larger
than the puzzle. This walls them in one at a time, keeping each only when the
analyser measures the level exactly as before (fewest moves, states, dead share,
traps, random chance and the optimal route), and rewrites the level text in
place (or prints it with --dry-run).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mutate import GRID_COLS, GRID_ROWS, measure, parse_level  # noqa: E402

SAME = ("opt", "states", "dead", "traps", "first_trap", "random_win", "solution", "inert")


def occupied_cells(level):
    return {(o[1], o[2]) for o in level.objects if o[1] is not None}


def trim(level, solver, cache):
    base = measure(solver, level, 2000000, 60.0, cache)
    if base is None:
        raise SystemExit("the level cannot be measured or won")
    taken = occupied_cells(level)
    walled = []
    for r in range(1, GRID_ROWS - 1):
        for c in range(1, GRID_COLS - 1):
            if level.grid[r][c] != "." or (r, c) in taken:
                continue
            candidate = level.copy()
            candidate.grid[r][c] = "#"
            f = measure(solver, candidate, 2000000, 60.0, cache)
            if f is not None and all(f[k] == base[k] for k in SAME):
                level = candidate
                walled.append((r, c))
    after = measure(solver, level, 2000000, 60.0, cache)
    return level, walled, base, after


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("levels", nargs="+", help="level texts to trim")
    p.add_argument("--solver", default="build/tools/solve/plumvault-solve")
    p.add_argument("--dry-run", action="store_true", help="print, do not rewrite")
    args = p.parse_args()
    for path in args.levels:
        with open(path) as f:
            original = f.read()
        level = parse_level(original)
        trimmed, walled, base, after = trim(level, args.solver, {})
        print(f"{path}: {len(walled)} cells walled, unused {100 * base['unused']:.0f} % -> "
              f"{100 * after['unused']:.0f} %")
        if args.dry_run or not walled:
            if args.dry_run:
                print(trimmed.text().split("grid:", 1)[1])
            continue
        # Keep the text's comment, name and recorded figures; only the grid changes.
        lines = original.splitlines()
        at = lines.index("grid:")
        rows = ["".join(r) for r in trimmed.grid]
        lines[at + 1:at + 1 + GRID_ROWS] = rows
        tmp = path + ".tmp"
        with open(tmp, "w") as f:
            f.write("\n".join(lines) + "\n")
        os.replace(tmp, path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
