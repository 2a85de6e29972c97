"""Small shared helpers of the asset pipeline: the palette and pixel-art scaling."""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent


def load_palette():
    """name -> (r, g, b, a) from palette.txt, in file order."""
    palette = {}
    for line in (HERE / "palette.txt").read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        name, hexa = line.split()
        palette[name] = tuple(int(hexa[i:i + 2], 16) for i in (0, 2, 4, 6))
    return palette


PALETTE = load_palette()


def rgba(name):
    return PALETTE[name]


def save_png(image, path):
    """Writes a PNG deterministically (no timestamps or text chunks)."""
    image.save(path, format="PNG", optimize=False, compress_level=9)


def enlarge(image, factor=3):
    """Nearest-neighbour enlargement, as the game draws every picture."""
    from PIL import Image
    return image.resize((image.width * factor, image.height * factor), Image.NEAREST)


# ---------------------------------------------------------------------------
# Drawing helpers shared by the picture generators. Colours are palette names
# (or RGBA tuples already from the palette); nothing is ever anti-aliased.

def color(c):
    return PALETTE[c] if isinstance(c, str) else tuple(c)


def new_image(width, height, fill="transparent"):
    from PIL import Image
    return Image.new("RGBA", (width, height), color(fill))


def fill_rect(image, x, y, w, h, c):
    """Fills the w x h rectangle whose top-left pixel is (x, y)."""
    if w <= 0 or h <= 0:
        return
    from PIL import ImageDraw
    ImageDraw.Draw(image).rectangle((x, y, x + w - 1, y + h - 1), fill=color(c))


def put(image, x, y, c):
    if 0 <= x < image.width and 0 <= y < image.height:
        image.putpixel((x, y), color(c))


def paste_over(image, sprite, x, y):
    """Draws sprite onto image at (x, y), keeping image where sprite is transparent."""
    # Palette colours are opaque or fully transparent, so a plain masked paste
    # is exact (and, unlike alpha_composite, accepts negative positions).
    image.paste(sprite, (x, y), sprite)


def load_pixel_art(path):
    """Reads a pixel-art text file: `legend` lines map one character to a
    palette name ('.' is transparent); `art NAME` starts a block of rows that
    a blank line ends. Lines starting with '#' are comments, so '#' cannot be
    a pixel character. Returns {name: Image}."""
    legend = {".": "transparent"}
    blocks = {}
    current = None
    for raw in pathlib.Path(path).read_text().splitlines():
        line = raw.rstrip()
        if not line or line.startswith("#"):
            current = None if not line else current
            continue
        if line.startswith("legend "):
            _, char, name = line.split()
            legend[char] = name
            continue
        if line.startswith("art "):
            current = blocks.setdefault(line[4:].strip(), [])
            continue
        if current is None:
            raise ValueError(f"{path}: row outside a block: {line!r}")
        current.append(line)
    images = {}
    for name, rows in blocks.items():
        if len({len(r) for r in rows}) != 1:
            raise ValueError(f"{path}: art {name} has rows of different lengths")
        image = new_image(len(rows[0]), len(rows))
        for y, row in enumerate(rows):
            for x, char in enumerate(row):
                image.putpixel((x, y), color(legend[char]))
        images[name] = image
    return images


_FONT_CACHE = {}


def font_glyphs(font):
    """(spacing, {codepoint: rows}) of one of our pixel fonts ("font1"/"font2"),
    read from the same glyph sources the .ttf files are built from."""
    if font not in _FONT_CACHE:
        import gen_fonts as module  # beside this file, so already importable
        settings, glyphs = module.parse_glyphs(HERE / "fonts" / f"{font}.txt")
        _FONT_CACHE[font] = (int(settings["spacing"]), glyphs)
    return _FONT_CACHE[font]


TEXT_CAP_HEIGHT = 7  # rows of a capital letter; descenders take one more


def text_width(text, font="font2", scale=1):
    """Width in pixels of text drawn with draw_text (no trailing spacing)."""
    spacing, glyphs = font_glyphs(font)
    if not text:
        return 0
    cols = sum(len(glyphs[ord(ch)][0]) + spacing for ch in text) - spacing
    return cols * scale


def draw_text(image, x, y, text, font="font2", fill="green_term", scale=1, shadow=None):
    """Draws text with one of our pixel fonts, one glyph pixel = scale x scale
    picture pixels, pixel-exact. (x, y) is the top-left of the capitals; the
    descenders reach one glyph row below the baseline at y + 7 * scale.
    shadow: optional colour drawn one picture pixel down-right first.
    Returns the width drawn."""
    spacing, glyphs = font_glyphs(font)
    if shadow is not None:
        draw_text(image, x + 1, y + 1, text, font, shadow, scale)
    pen = x
    for ch in text:
        rows = glyphs[ord(ch)]
        for gy, row in enumerate(rows):
            for gx, cell in enumerate(row):
                if cell == "#":
                    fill_rect(image, pen + gx * scale, y + gy * scale, scale, scale, fill)
        pen += (len(rows[0]) + spacing) * scale
    return text_width(text, font, scale)


def off_palette_colours(image):
    """The colours of an RGBA image that are not in the palette (fully
    transparent pixels count as 'transparent' whatever their RGB)."""
    allowed = set(PALETTE.values())
    bad = set()
    for (r, g, b, a) in set(image.convert("RGBA").getdata()):
        if a == 0:
            continue
        if (r, g, b, a) not in allowed:
            bad.add((r, g, b, a))
    return bad
