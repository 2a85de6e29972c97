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
