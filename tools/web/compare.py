#!/usr/bin/python3
"""Compares the desktop game's shots with the web build's, name by name.

    compare.py EXPECTED_DIR ACTUAL_DIR [--diff-dir DIR] [--pair EXPECTED=ACTUAL ...]
               [--leave-out X,Y,W,H]

A pixel differs when any channel is more than CHANNEL_TOLERANCE levels away.
WebGL blends in floating point and the desktop's software renderer in
integers, so a pixel under a few layers of alpha may round a level or two
apart on each: 8 levels absorbs that and still sees any change of colour a
player could. A shot fails when more than MAX_SHARE of its pixels differ
(sprites scaled on the GPU may sample the neighbouring texel along an edge:
thin lines, spread over the picture), or when more than MAX_BLOCK_SHARE of
any BLOCK x BLOCK square does: one wrong digit of a counter changes only
about 500 pixels, far below any share of the whole frame worth allowing,
but it fills the squares it sits in. A failing shot leaves
DIFF_DIR/NAME.diff.png: the web frame in grey, differing pixels in magenta.

--pair compares only the shots named, each with a shot of another name (two
runs that reach the same moment by different inputs); --leave-out takes a
rectangle out of the comparison, where one of them draws what the other
does not (a touch screen's controls).
"""

import argparse
import os
import sys

import numpy as np
from PIL import Image

CHANNEL_TOLERANCE = 8
MAX_SHARE = 0.005
BLOCK = 32
MAX_BLOCK_SHARE = 0.10
DIFF_COLOUR = (255, 0, 255)


# Every screen of the game shows more colours than this; a frame with fewer
# was not drawn.
MIN_COLOURS = 4


def load(path):
    return np.asarray(Image.open(path).convert("RGB"), dtype=np.int16)


def differing(expected, actual, tolerance):
    return np.abs(expected - actual).max(axis=2) > tolerance


def worst_block(mask, block):
    """The share of differing pixels in the worst block, and its corner."""
    h, w = mask.shape
    padded = np.zeros(((h + block - 1) // block * block, (w + block - 1) // block * block), bool)
    padded[:h, :w] = mask
    counts = padded.reshape(padded.shape[0] // block, block, -1, block).sum(axis=(1, 3))
    y, x = np.unravel_index(np.argmax(counts), counts.shape)
    return counts[y, x] / (block * block), (int(x) * block, int(y) * block)


def verdict(expected, actual, tolerance=CHANNEL_TOLERANCE, max_share=MAX_SHARE, block=BLOCK,
            max_block_share=MAX_BLOCK_SHARE, leave_out=None):
    """None when the pictures match, else why not; and the mask of differing
    pixels. leave_out (x, y, w, h) is a rectangle neither picture is judged on."""
    if expected.shape != actual.shape:
        return (f"size {actual.shape[1]}x{actual.shape[0]}, expected "
                f"{expected.shape[1]}x{expected.shape[0]}"), None
    if leave_out is not None:
        x, y, w, h = leave_out
        actual = actual.copy()
        actual[y:y + h, x:x + w] = expected[y:y + h, x:x + w]
    # Two frames that drew nothing match each other and prove nothing.
    if len(np.unique(expected.reshape(-1, 3), axis=0)) < MIN_COLOURS:
        return f"the expected frame is blank (fewer than {MIN_COLOURS} colours)", None
    mask = differing(expected, actual, tolerance)
    share = mask.mean()
    block_share, corner = worst_block(mask, block)
    if share > max_share:
        return f"{share:.3%} of the pixels differ (at most {max_share:.3%})", mask
    if block_share > max_block_share:
        return (f"{block_share:.1%} of the {block}x{block} square at {corner} differs "
                f"(at most {max_block_share:.0%})"), mask
    return None, mask


def save_diff(actual, mask, path):
    grey = actual.mean(axis=2, keepdims=True).repeat(3, axis=2) * 0.5
    grey[mask] = DIFF_COLOUR
    Image.fromarray(grey.astype(np.uint8)).save(path)


def _pair(text):
    expected, _, actual = text.partition("=")
    if not expected or not actual:
        raise argparse.ArgumentTypeError("EXPECTED=ACTUAL, two shots' names")
    return expected, actual


def _rectangle(text):
    try:
        x, y, w, h = (int(v) for v in text.split(","))
    except ValueError:
        raise argparse.ArgumentTypeError("X,Y,W,H in whole pixels") from None
    if min(x, y) < 0 or min(w, h) <= 0:
        raise argparse.ArgumentTypeError("a rectangle inside the frame, not empty")
    return x, y, w, h


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("expected_dir")
    parser.add_argument("actual_dir")
    parser.add_argument("--diff-dir", help="where failing shots' diff images go")
    parser.add_argument("--pair", action="append", type=_pair, default=[],
                        help="compare the expected shot EXPECTED with the actual shot ACTUAL "
                        "(only the pairs named are compared)")
    parser.add_argument("--leave-out", type=_rectangle,
                        help="X,Y,W,H: a rectangle left out of every comparison")
    args = parser.parse_args()
    if args.pair:
        pairs = args.pair
    else:
        pairs = [(n, n) for n in sorted({f[:-4] for d in (args.expected_dir, args.actual_dir)
                                         for f in os.listdir(d) if f.endswith(".png")})]
    if not pairs:
        print("compare: no shots to compare", file=sys.stderr)
        return 1
    failed = 0
    for expected_name, name in pairs:
        paths = [os.path.join(d, n + ".png")
                 for d, n in ((args.expected_dir, expected_name), (args.actual_dir, name))]
        missing = [p for p in paths if not os.path.exists(p)]
        if missing:
            print(f"FAIL {name}: missing {', '.join(missing)}")
            failed += 1
            continue
        expected, actual = load(paths[0]), load(paths[1])
        why, mask = verdict(expected, actual, leave_out=args.leave_out)
        if why is None:
            print(f"ok   {name}: {mask.mean():.3%} of the pixels differ")
            continue
        failed += 1
        print(f"FAIL {name}: {why}")
        if args.diff_dir and mask is not None:
            os.makedirs(args.diff_dir, exist_ok=True)
            diff = os.path.join(args.diff_dir, name + ".diff.png")
            save_diff(actual, mask, diff)
            print(f"     diff: {diff}")
    print(f"compare: {len(pairs) - failed} of {len(pairs)} shots match")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
