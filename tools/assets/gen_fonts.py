"""Builds font1.ttf and font2.ttf from the glyph bitmaps in fonts/*.txt.

Every pixel of a glyph becomes a square of `unit` font units, and the squares
of a glyph are traced into closed outlines. The em equals the line box
(ascent + descent), because the game scales a font by its line box: with a
1024-unit em and a unit of 128 (font1) or 80 (font2) every pixel edge falls
on a whole pixel of the 64-pixel rasterization, and the hard-threshold bitmap
keeps square, even strokes.
"""
import io
import pathlib

from fontTools.fontBuilder import FontBuilder
from fontTools.misc.timeTools import timestampFromString
from fontTools.pens.ttGlyphPen import TTGlyphPen

HERE = pathlib.Path(__file__).resolve().parent
FONTS = ("font1", "font2")
FIRST, LAST = 32, 126
# A fixed date keeps the files byte-identical from build to build.
STAMP = timestampFromString("Wed Dec 16 12:00:00 2026")
VERSION = "1.000"


def parse_glyphs(path):
    """Reads a glyph source file: (settings dict, {codepoint: rows})."""
    settings = {}
    glyphs = {}
    current = None
    for raw in pathlib.Path(path).read_text().splitlines():
        line = raw.rstrip()
        if line.startswith("#") and current is None and not glyphs:
            continue
        if not line:
            current = None
            continue
        if line.startswith("char "):
            key = line[5:]
            code = 32 if key == "space" else ord(key)
            if len(key) != 1 and key != "space":
                raise ValueError(f"{path}: bad glyph header {line!r}")
            if code in glyphs:
                raise ValueError(f"{path}: glyph {key!r} drawn twice")
            current = glyphs.setdefault(code, [])
            continue
        if current is None:
            if line.startswith("#"):
                continue
            key, _, value = line.partition(" ")
            settings[key] = value
            continue
        if set(line) - {"#", "."}:
            raise ValueError(f"{path}: bad glyph row {line!r}")
        current.append(line)
    above, below = (int(v) for v in settings["grid"].split())
    settings["above"], settings["below"] = above, below
    rows_total = above + below
    for code, rows in glyphs.items():
        if len({len(r) for r in rows}) != 1 or len(rows) > rows_total:
            raise ValueError(f"{path}: glyph {chr(code)!r} is not a clean box")
        rows.extend(["." * len(rows[0])] * (rows_total - len(rows)))
    return settings, glyphs


def _trace(rows, ascent, unit):
    """Outlines of the ink of a bitmap as lists of (x, y) font-unit points,
    clockwise around ink (TrueType winding), holes counter-clockwise."""
    h = len(rows)
    w = len(rows[0])

    def ink(x, y):
        return 0 <= x < w and 0 <= y < h and rows[y][x] == "#"

    # Directed edges in y-up grid corners, ink on the right-hand side.
    edges = {}
    for y in range(h):
        for x in range(w):
            if not ink(x, y):
                continue
            top, bottom = ascent - y, ascent - y - 1
            if not ink(x - 1, y):
                edges.setdefault((x, bottom), []).append((x, top))
            if not ink(x, y - 1):
                edges.setdefault((x, top), []).append((x + 1, top))
            if not ink(x + 1, y):
                edges.setdefault((x + 1, top), []).append((x + 1, bottom))
            if not ink(x, y + 1):
                edges.setdefault((x + 1, bottom), []).append((x, bottom))
    contours = []
    while edges:
        start = min(edges)
        points = [start]
        prev_dir = None
        at = start
        while True:
            outs = edges[at]
            if len(outs) > 1 and prev_dir is not None:
                # Pixels touching at a corner: turn right so each stays whole.
                right = (prev_dir[1], -prev_dir[0])
                outs.sort(key=lambda p: (p[0] - at[0], p[1] - at[1]) != right)
            nxt = outs.pop(0)
            if not outs:
                del edges[at]
            prev_dir = (nxt[0] - at[0], nxt[1] - at[1])
            at = nxt
            if at == start:
                break
            points.append(at)
        contours.append(_drop_straight(points))
    return [[(x * unit, y * unit) for x, y in c] for c in contours]


def _drop_straight(points):
    kept = []
    n = len(points)
    for i, p in enumerate(points):
        a, b = points[i - 1], points[(i + 1) % n]
        if (p[0] - a[0]) * (b[1] - p[1]) != (p[1] - a[1]) * (b[0] - p[0]):
            kept.append(p)
    return kept


def _glyph(contours):
    pen = TTGlyphPen(None)
    for contour in contours:
        pen.moveTo(contour[0])
        for point in contour[1:]:
            pen.lineTo(point)
        pen.closePath()
    return pen.glyph()


def _notdef(unit, rows):
    pen = TTGlyphPen(None)
    width, top = 5 * unit, rows * unit
    outer = [(0, 0), (0, top), (width, top), (width, 0)]
    inner = [(unit, unit), (width - unit, unit), (width - unit, top - unit), (unit, top - unit)]
    for contour in (outer, inner):
        pen.moveTo(contour[0])
        for point in contour[1:]:
            pen.lineTo(point)
        pen.closePath()
    return pen.glyph()


def glyph_name(code):
    return "space" if code == 32 else f"uni{code:04X}"


def font_bytes(name):
    """The TrueType file of one font, built from fonts/<name>.txt."""
    settings, bitmaps = parse_glyphs(HERE / "fonts" / f"{name}.txt")
    missing = [chr(c) for c in range(FIRST, LAST + 1) if c not in bitmaps]
    if missing:
        raise ValueError(f"{name}: glyphs missing: {''.join(missing)}")
    above = settings["above"]
    unit = int(settings["unit"])
    ascent, descent = (int(v) for v in settings["line"].split())
    spacing = int(settings["spacing"])
    family = settings["name"]

    order = [".notdef"] + [glyph_name(c) for c in range(FIRST, LAST + 1)]
    glyphs = {".notdef": _notdef(unit, above)}
    metrics = {".notdef": (6 * unit, 0)}
    for code in range(FIRST, LAST + 1):
        rows = bitmaps[code]
        width = len(rows[0])
        contours = [] if code == 32 else _trace(rows, above, unit)
        glyphs[glyph_name(code)] = _glyph(contours)
        lsb = min((x for c in contours for x, _ in c), default=0)
        metrics[glyph_name(code)] = ((width + spacing) * unit, lsb)

    upm = ascent + descent
    fb = FontBuilder(upm, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({c: glyph_name(c) for c in range(FIRST, LAST + 1)})
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent, lineGap=0)
    fb.setupOS2(
        sTypoAscender=ascent, sTypoDescender=-descent, sTypoLineGap=0,
        usWinAscent=ascent, usWinDescent=descent,
        sxHeight=5 * unit, sCapHeight=above * unit, achVendID="QLGM",
        usFirstCharIndex=FIRST, usLastCharIndex=LAST,
    )
    fb.setupNameTable({
        "familyName": family,
        "styleName": "Regular",
        "uniqueFontIdentifier": f"Quince Lantern Games: {family} {VERSION}",
        "fullName": family,
        "psName": family.replace(" ", "") + "-Regular",
        "version": f"Version {VERSION}",
        "manufacturer": "Quince Lantern Games",
        "copyright": "Made for Plumvault by Quince Lantern Games",
    })
    fb.setupPost(isFixedPitch=0)
    fb.setupHead(unitsPerEm=upm, created=STAMP, modified=STAMP, fontRevision=1.0)
    fb.font.recalcTimestamp = False
    out = io.BytesIO()
    fb.save(out)
    return out.getvalue()


def build(out_dir):
    written = []
    for name in FONTS:
        data = font_bytes(name)
        (pathlib.Path(out_dir) / f"{name}.ttf").write_bytes(data)
        written.append(f"{name}.ttf")
    return written
