#!/usr/bin/python3
"""Write the README's table of levels from the analyser's figures.

Measures the built pack (`plumvault-solve PACK --analyse --json`), names each
level's chapter from data/levels/pack.txt, and replaces the table under the
README's "## The levels" heading (or prints it with --print).
"""

import argparse
import json
import re
import subprocess
import sys

HEADER = ("| Chapter | Level | Name | opt | states | dead | traps | first_trap | random_win "
          "| walk_share | walk_run | repeat_share | moves_per_decision | unused | most alike |")


def chapters(pack_txt):
    """The chapter title of each level, in play order."""
    out, title = [], ""
    for line in open(pack_txt):
        m = re.match(r";\s*Chapter (\d+):\s*(.*)", line)
        if m:
            title = f"{m.group(1)}. {m.group(2).strip()}"
        elif line.startswith("level:"):
            out.append(title)
    return out


def table(rows, titles):
    lines = [HEADER, "|" + "|".join(["---"] * (HEADER.count("|") - 1)) + "|"]
    for r, title in zip(rows, titles):
        n = r["level"] + 1
        alike = f"{100 * r['similar']:.0f} % ({r['similar_to'] + 1})"
        lines.append(
            f"| {title} | {n} | {r['name']} | {r['opt']} | {r['states']:,} "
            f"| {100 * r['dead']:.1f} % | {r['traps']} | {r['first_trap']} "
            f"| {100 * r['random_win']:.2f} % | {r['walk_share']:.2f} | {r['walk_run']} "
            f"| {r['repeat_share']:.2f} | {r['moves_per_decision']:.1f} "
            f"| {100 * r['unused']:.0f} % | {alike} |")
    return "\n".join(lines)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--solver", default="build/tools/solve/plumvault-solve")
    p.add_argument("--pack", default="data/levels.lvp")
    p.add_argument("--pack-txt", default="data/levels/pack.txt")
    p.add_argument("--readme", default="README.md")
    p.add_argument("--print", action="store_true", help="print the table, leave the README")
    args = p.parse_args()
    run = subprocess.run([args.solver, args.pack, "--analyse", "--json"], capture_output=True,
                         text=True, check=True)
    rows = [json.loads(line) for line in run.stdout.splitlines() if line.strip()]
    text = table(rows, chapters(args.pack_txt))
    if args.print:
        print(text)
        return 0
    readme = open(args.readme).read()
    start = readme.index("| Chapter | Level |", readme.index("## The levels"))
    end = readme.index("\n\n", start)
    with open(args.readme, "w") as f:
        f.write(readme[:start] + text + readme[end:])
    return 0


if __name__ == "__main__":
    sys.exit(main())
