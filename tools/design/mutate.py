#!/usr/bin/python3
"""Deepen a sketched level: perturb it a little at a time and keep the variants
that the analyser measures as deeper.

A sketch is an ordinary level text. The mutator changes cells inside the
sketch's working area and nudges its objects, measures every variant with
`plumvault-solve --analyse --json`, and climbs towards longer optimal routes,
more traps and a lower chance of winning at random, while keeping the level
small enough to measure. It finds candidates, not levels: read each one, play
it, and keep only what has one clear thing to realise.
"""

import argparse
import hashlib
import json
import math
import os
import random
import subprocess
import sys
import tempfile

GRID_ROWS = 15
GRID_COLS = 20
OPEN_CELLS = set(".,pqkl")
SOLID_KINDS = ("player", "box", "barrel")
PLACED_KINDS = ("player", "box", "barrel", "goal", "switch", "beam", "plate",
                "keycard", "reader", "exit")
NOT_PLACED = "none"


class Level:
    """A level text split into its header, grid and object lines."""

    def __init__(self, header, grid, objects):
        self.header = header      # lines before "grid:", figures dropped
        self.grid = grid          # 15 lists of 20 characters
        self.objects = objects    # [kind, row, col, extra] or [kind, None, None, None]

    def copy(self):
        return Level(list(self.header), [list(r) for r in self.grid],
                     [list(o) for o in self.objects])

    def text(self):
        out = list(self.header) + ["grid:"]
        out += ["".join(r) for r in self.grid]
        for kind, row, col, extra in self.objects:
            if row is None:
                out.append(f"{kind} {NOT_PLACED}")
            else:
                out.append(" ".join([kind, str(row), str(col)] + ([extra] if extra else [])))
        return "\n".join(out) + "\n"

    def key(self):
        body = self.text().split("grid:", 1)[1]
        return hashlib.sha1(body.encode()).hexdigest()


# Pairs of fixed things the sketch itself stacks on one cell: kept allowed.
SKETCH_STACKS = set()

# The targets report() names a variant's misses against: main()'s arguments.
REPORT_ARGS = argparse.Namespace(min_dead=0.30, min_traps=3, random_win=0.02, min_opt=25)

FIGURE_PREFIXES = ("solution:", "optimal:", "states:", "dead:", "traps:")


def parse_level(text):
    lines = text.splitlines()
    header, grid, objects = [], [], []
    i = 0
    while i < len(lines) and lines[i].strip() != "grid:":
        if not lines[i].startswith(FIGURE_PREFIXES):
            header.append(lines[i])
        i += 1
    if i == len(lines):
        raise ValueError("no grid: line")
    grid = [list(lines[i + 1 + r]) for r in range(GRID_ROWS)]
    for line in lines[i + 1 + GRID_ROWS:]:
        parts = line.split()
        if not parts or parts[0].startswith(";"):
            continue
        if parts[1] == NOT_PLACED:
            objects.append([parts[0], None, None, None])
        else:
            extra = parts[3] if len(parts) > 3 else None
            objects.append([parts[0], int(parts[1]), int(parts[2]), extra])
    return Level(header, grid, objects)


def measure(solver, level, max_states, max_seconds, cache):
    """The analyser's figures for a level, or None when it cannot be measured."""
    key = level.key()
    if key in cache:
        return cache[key]
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(level.text())
        path = f.name
    try:
        run = subprocess.run([solver, path, "--analyse", "--json", "--max-states",
                              str(max_states), "--max-seconds", str(max_seconds)],
                             capture_output=True, text=True, timeout=max_seconds + 30)
        figures = json.loads(run.stdout.strip().splitlines()[-1]) if run.stdout.strip() else None
    except (subprocess.TimeoutExpired, ValueError, IndexError):
        figures = None
    finally:
        os.unlink(path)
    if figures and not (figures.get("complete") and figures.get("winnable")):
        figures = None
    cache[key] = figures
    return figures


def shortfalls(f, args):
    """How far a measured level misses each target a shipped level is held to,
    as (name, amount) pairs; empty when it meets them all."""
    out = []

    def over(name, value, limit):
        if value > limit:
            out.append((name, value - limit))

    def under(name, value, limit):
        if value < limit:
            out.append((name, limit - value))

    if f["settles"]:
        out.append(("settles", 1.0))
    over("unused", f["unused"], 0.25)
    out.extend(("inert", 1.0) for _ in f["inert"])
    under("dead", f["dead"], args.min_dead)
    under("traps", f["traps"], args.min_traps)
    over("random_win", f["random_win"], args.random_win)
    over("repeat_share", f["repeat_share"], 0.5)
    under("opt", f["opt"], args.min_opt)
    if f["opt"] >= 20:
        over("walk_share", f["walk_share"], 0.70)
        over("walk_run", f["walk_run"], 9)
    if f["opt"] >= 30:
        over("moves_per_decision", f["moves_per_decision"], 6.0)
    return out


# What missing a target by one unit of it costs in score: a target missed
# costs more than any depth earns, so the climb first meets the targets.
SHORTFALL_COST = {"settles": 30.0, "unused": 120.0, "inert": 15.0, "dead": 100.0,
                  "traps": 6.0, "random_win": 400.0, "repeat_share": 80.0, "opt": 1.5,
                  "walk_share": 80.0, "walk_run": 3.0, "moves_per_decision": 8.0}


def teeth(level):
    """Wall cells standing out into the room (three or four open sides): the
    leftovers of a search more often than a designer's choice."""
    count = 0
    for r in range(1, GRID_ROWS - 1):
        for c in range(1, GRID_COLS - 1):
            if level.grid[r][c] != "#":
                continue
            sides = sum(level.grid[r + dr][c + dc] != "#"
                        for dr, dc in ((-1, 0), (1, 0), (0, -1), (0, 1)))
            count += sides >= 3
    return count


def unlike_cost(level, args):
    """What a room too like another level of --unlike costs: rooms 85 % alike
    read as one level to a player, so the climb keeps below 80 %."""
    if not args.unlike:
        return 0.0
    import similar  # only a climb away from other rooms needs it
    like, _ = similar.most_alike(similar.room(["".join(r) for r in level.grid]), args.unlike,
                                 skip=os.path.basename(args.sketch))
    return 200.0 * max(0.0, like - 0.80)


def score(f, args):
    """Higher is better. Depth is measured in decisions and traps, not in
    states or length: past the targets, a longer route or a larger graph earns
    nothing, and a route made of walking or of one block repeated costs."""
    if f is None or f["opt"] == 0:
        return -math.inf
    s = 3.0 * min(f["decisions"], 12) + 1.5 * min(f["traps"], 10) + 10.0 * f["dead"]
    s -= 4.0 * f["walk_share"] + 2.0 * f["repeat_share"] + 0.3 * f["moves_per_decision"]
    s -= sum(SHORTFALL_COST[name] * amount for name, amount in shortfalls(f, args))
    if f["opt"] > args.max_opt:
        s -= 0.5 * (f["opt"] - args.max_opt)
    if f["states"] > args.max_good_states:
        s -= 20.0 * math.log2(f["states"] / args.max_good_states)
    if 0 <= f["first_trap"] <= 2:
        s += args.early_trap_bonus
    return s


def working_area(level, margin):
    """The rows and columns the sketch uses, grown by margin, inside the border."""
    rows = [r for r in range(GRID_ROWS) for c in range(GRID_COLS) if level.grid[r][c] != "#"]
    cols = [c for r in range(GRID_ROWS) for c in range(GRID_COLS) if level.grid[r][c] != "#"]
    return (max(1, min(rows) - margin), max(1, min(cols) - margin),
            min(GRID_ROWS - 2, max(rows) + margin), min(GRID_COLS - 2, max(cols) + margin))


def solid_cells(level):
    return {(o[1], o[2]) for o in level.objects if o[0] in SOLID_KINDS and o[1] is not None}


def valid(level):
    seen = set()
    for kind, row, col, _ in level.objects:
        if kind in SOLID_KINDS:
            if level.grid[row][col] not in OPEN_CELLS or (row, col) in seen:
                return False
            seen.add((row, col))
    # No two fixed things share a cell, save a goal on a plate (a box holds
    # it down); the climb would otherwise stack an exit on a switch.
    fixed = {}
    for kind, row, col, _ in level.objects:
        if row is None or kind in SOLID_KINDS:
            continue
        other = fixed.setdefault((row, col), kind)
        pair = frozenset((other, kind))
        if other != kind and pair != {"goal", "plate"} and pair not in SKETCH_STACKS:
            return False
    return any(o[0] == "player" for o in level.objects)


def mutate(level, area, palette, rng, frozen, kept_cells=""):
    r0, c0, r1, c1 = area
    out = level.copy()

    def writable(r, c):
        return out.grid[r][c] not in kept_cells

    for _ in range(rng.choice((1, 1, 1, 2, 3))):
        what = rng.random()
        movable = [o for o in out.objects if o[1] is not None and o[0] not in frozen]
        if what < 0.55 or not movable:
            r, c = rng.randint(r0, r1), rng.randint(c0, c1)
            if writable(r, c):
                out.grid[r][c] = rng.choice(palette)
        elif what < 0.9:
            o = rng.choice(movable)
            o[1] = min(r1, max(r0, o[1] + rng.choice((-1, 0, 0, 1))))
            o[2] = min(c1, max(c0, o[2] + rng.choice((-2, -1, 1, 2))))
        else:
            ra, ca = rng.randint(r0, r1), rng.randint(c0, c1)
            rb, cb = rng.randint(r0, r1), rng.randint(c0, c1)
            if writable(ra, ca) and writable(rb, cb):
                out.grid[ra][ca], out.grid[rb][cb] = out.grid[rb][cb], out.grid[ra][ca]
    return out


def meets_floors(f, args):
    return f is not None and f["states"] <= args.max_good_states and not shortfalls(f, args)


def tidy(level, area, args, cache):
    """Clears cells that take no part: turns one-way cells and lone walls into
    plain background (or one-way cells into walls) wherever the level still meets
    its floors and loses little depth. Fewer odd cells read better."""
    current = level
    best = measure(args.solver, current, args.max_states, args.max_seconds, cache)
    if not meets_floors(best, args):
        return current, best
    base = score(best, args)
    r0, c0, r1, c1 = area
    changed = True
    while changed:
        changed = False
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                cell = current.grid[r][c]
                if cell in args.keep_cells or cell not in "#^v":
                    continue
                for plain in (".", "#") if cell != "#" else (".",):
                    candidate = current.copy()
                    candidate.grid[r][c] = plain
                    if not valid(candidate):
                        continue
                    f = measure(args.solver, candidate, args.max_states, args.max_seconds, cache)
                    if meets_floors(f, args) and score(f, args) >= base - args.tidy_loss:
                        current, best, changed = candidate, f, True
                        print(f"tidy ({r}, {c}) {cell} -> {plain}: {report(f)}", flush=True)
                        break
    return current, best


def without_column(level, col, kept=""):
    """The level with one column cut out and the room closed up behind it, or
    None when something stands in that column or it holds a kept cell."""
    if any(o[1] is not None and o[2] == col for o in level.objects):
        return None
    if any(row[col] in kept for row in level.grid):
        return None
    out = level.copy()
    for row in out.grid:
        del row[col]
        row.insert(GRID_COLS - 1, "#")
    for o in out.objects:
        if o[1] is not None and o[2] > col:
            o[2] -= 1
    return out


def narrow(level, area, args, cache):
    """Cuts out columns that only add walking: a column goes when the level still
    meets its floors and keeps nearly all of its traps without it."""
    current = level
    best = measure(args.solver, current, args.max_states, args.max_seconds, cache)
    if not meets_floors(best, args):
        return current, best
    r0, c0, r1, c1 = area
    col = c1
    while col >= c0:
        candidate = without_column(current, col, args.keep_cells)
        if candidate is not None and valid(candidate):
            f = measure(args.solver, candidate, args.max_states, args.max_seconds, cache)
            if meets_floors(f, args) and f["traps"] >= best["traps"] - 1:
                print(f"narrow: column {col} cut: {report(f)}", flush=True)
                current, best = candidate, f
        col -= 1
    return current, best


def report(f):
    return (f"opt {f['opt']}, states {f['states']}, dead {100 * f['dead']:.1f} %, "
            f"traps {f['traps']}, first_trap {f['first_trap']}, "
            f"random_win {100 * f['random_win']:.2f} %, decisions {f['decisions']}, "
            f"walk {f['walk_share']:.2f}/{f['walk_run']}, repeat {f['repeat_share']:.2f}, "
            f"unused {100 * f['unused']:.0f} %"
            + (f", misses {', '.join(n for n, _ in shortfalls(f, REPORT_ARGS))}"
               if shortfalls(f, REPORT_ARGS) else ""))


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("sketch", help="a level text to start from")
    p.add_argument("--solver", default="build/tools/solve/plumvault-solve")
    p.add_argument("--out", default=None, help="directory for the best variants")
    p.add_argument("--iterations", type=int, default=300)
    p.add_argument("--seed", type=int, default=None)
    p.add_argument("--palette", default="..#", help="cells a mutation may write, e.g. '..#^v'")
    p.add_argument("--margin", type=int, default=0, help="grow the working area by this")
    p.add_argument("--keep-cells", default="PpQqKkLl",
                   help="cells a mutation never overwrites (the sketch's gates by default)")
    p.add_argument("--freeze", default="", help="object kinds never moved, comma separated")
    p.add_argument("--min-opt", type=int, default=25)
    p.add_argument("--max-opt", type=int, default=60,
                   help="past this many moves a route only costs")
    p.add_argument("--min-dead", type=float, default=0.30)
    p.add_argument("--min-traps", type=int, default=3)
    p.add_argument("--random-win", type=float, default=0.02)
    p.add_argument("--max-good-states", type=int, default=200000)
    p.add_argument("--early-trap-bonus", type=float, default=0.0)
    p.add_argument("--max-states", type=int, default=1500000)
    p.add_argument("--max-seconds", type=float, default=20.0)
    p.add_argument("--narrow", action="store_true",
                   help="after climbing, cut out columns that only add walking")
    p.add_argument("--tidy", action="store_true",
                   help="after climbing, clear the odd cells the best variant does not need")
    p.add_argument("--tidy-loss", type=float, default=4.0,
                   help="how much score a tidied cell may cost")
    p.add_argument("--tooth-cost", type=float, default=2.0,
                   help="what each wall cell standing out into the room costs")
    p.add_argument("--unlike", default="",
                   help="a folder of level texts whose rooms the variant should not resemble")
    p.add_argument("--trim", action="store_true",
                   help="at the end, wall in the open cells the best variant never uses")
    p.add_argument("--keep", type=int, default=5, help="how many best variants to write")
    args = p.parse_args()
    REPORT_ARGS.__dict__.update(vars(args))
    with open(args.sketch) as f:
        sketch = parse_level(f.read())
    cells = {}
    for kind, row, col, _ in sketch.objects:
        if row is not None and kind not in SOLID_KINDS:
            cells.setdefault((row, col), set()).add(kind)
    SKETCH_STACKS.update(frozenset(kinds) for kinds in cells.values() if len(kinds) > 1)

    rng = random.Random(args.seed)
    with open(args.sketch) as f:
        current = parse_level(f.read())
    area = working_area(current, args.margin)
    frozen = {k for k in args.freeze.split(",") if k}
    cache = {}
    figures = measure(args.solver, current, args.max_states, args.max_seconds, cache)
    current_score = (score(figures, args) - unlike_cost(current, args)
                     - args.tooth_cost * teeth(current))
    print(f"sketch: {report(figures) if figures else 'cannot be measured or won'}", flush=True)
    best = []  # (score, text, figures)
    if figures:
        best.append((current_score, current.text(), figures))
    for step in range(args.iterations):
        candidate = mutate(current, area, args.palette, rng, frozen, args.keep_cells)
        if not valid(candidate):
            continue
        f = measure(args.solver, candidate, args.max_states, args.max_seconds, cache)
        s = score(f, args)
        if s > -math.inf:
            s -= unlike_cost(candidate, args) + args.tooth_cost * teeth(candidate)
        if s >= current_score and s > -math.inf:
            if s > current_score:
                print(f"{step}: {s:.1f} {report(f)}", flush=True)
            current, current_score = candidate, s
            if all(candidate.text() != b[1] for b in best):
                best.append((s, candidate.text(), f))
                best.sort(key=lambda b: -b[0])
                del best[args.keep:]
    if args.narrow and best:
        narrowed, f = narrow(parse_level(best[0][1]), area, args, cache)
        if meets_floors(f, args):
            best.insert(0, (score(f, args), narrowed.text(), f))
    if args.tidy and best:
        tidied, f = tidy(parse_level(best[0][1]), area, args, cache)
        if meets_floors(f, args):
            best.insert(0, (score(f, args), tidied.text(), f))
    if args.trim and best:
        from trim import trim  # the trimmer builds on this file's level texts
        trimmed, _, _, f = trim(parse_level(best[0][1]), args.solver, cache)
        if f is not None:
            best.insert(0, (score(f, args), trimmed.text(), f))
    if args.out:
        os.makedirs(args.out, exist_ok=True)
        for i, (s, text, f) in enumerate(best):
            with open(os.path.join(args.out, f"variant_{i}.txt"), "w") as out:
                out.write(f"; measured: {report(f)}\n; solution: {f['solution']}\n" + text)
    for s, text, f in best[:1]:
        print(f"best: {report(f)}\n  solution: {f['solution']}")
        print(text.split("grid:", 1)[1])
    return 0 if best else 1


if __name__ == "__main__":
    sys.exit(main())
