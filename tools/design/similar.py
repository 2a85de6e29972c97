#!/usr/bin/python3
"""How alike two level rooms are, as the analyser measures it for a pack: the
share of matching cells over the cells open in either grid, at the best shift
of one over the other, also mirrored left to right. Cells match by kind
(background, wall, plate gate, keycard gate, one-way up, one-way down).

Run alone, it prints the levels of a folder most like a given level:
    similar.py LEVEL.txt [data/levels]
"""

import glob
import os
import sys

ROWS, COLS = 15, 20


def kind(ch):
    if ch == "#":
        return 0
    if ch in "PpQq":
        return 2
    if ch in "KkLl":
        return 3
    if ch == "^":
        return 4
    if ch == "v":
        return 5
    return 1


def room(rows):
    """A grid's kinds from its 15 text rows."""
    return [[kind(ch) for ch in row] for row in rows]


def room_of_file(path):
    lines = open(path).read().splitlines()
    at = lines.index("grid:")
    return room(lines[at + 1:at + 1 + ROWS])


def _open_cells(grid, mirror):
    return [(r, c, grid[r][COLS - 1 - c if mirror else c])
            for r in range(ROWS) for c in range(COLS) if grid[r][COLS - 1 - c if mirror else c]]


def similarity(a, b):
    open_a = _open_cells(a, False)
    if not open_a:
        return 0.0
    top, bottom = min(r for r, _, _ in open_a), max(r for r, _, _ in open_a)
    left, right = min(c for _, c, _ in open_a), max(c for _, c, _ in open_a)
    best = 0.0
    for mirror in (False, True):
        open_b = _open_cells(b, mirror)
        if not open_b:
            continue
        tb, bb = min(r for r, _, _ in open_b), max(r for r, _, _ in open_b)
        lb, rb = min(c for _, c, _ in open_b), max(c for _, c, _ in open_b)
        for dy in range(top - bb, bottom - tb + 1):
            for dx in range(left - rb, right - lb + 1):
                both = matching = inside = 0
                for r, c, k in open_b:
                    rr, cc = r + dy, c + dx
                    if not (0 <= rr < ROWS and 0 <= cc < COLS):
                        continue
                    inside += 1
                    there = a[rr][cc]
                    if there:
                        both += 1
                        matching += there == k
                either = len(open_a) + inside - both + (len(open_b) - inside)
                best = max(best, matching / either if either else 1.0)
    return best


def most_alike(grid, folder, skip=""):
    """(similarity, file name) of the folder's level most like grid."""
    best = (0.0, "")
    for path in sorted(glob.glob(os.path.join(folder, "[0-9]*.txt"))):
        if os.path.basename(path) == skip:
            continue
        best = max(best, (similarity(grid, room_of_file(path)), os.path.basename(path)))
    return best


def main():
    me = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) > 2 else "data/levels"
    found = []
    for path in sorted(glob.glob(os.path.join(folder, "[0-9]*.txt"))):
        if os.path.basename(path) != os.path.basename(me):
            found.append((similarity(room_of_file(me), room_of_file(path)), os.path.basename(path)))
    for s, name in sorted(found, reverse=True)[:5]:
        print(f"{100 * s:5.1f} %  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
