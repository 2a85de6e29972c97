"""Mock-ups of the menu, help, about, editor, popup and game-over screens,
composed from assets/ exactly as the game draws them: window pixels of the
1536 x 816 window, pictures enlarged three times, text from our fonts
rasterized at 64 pixels without anti-aliasing and scaled to its size.
"""
import pathlib

from PIL import Image, ImageDraw, ImageFont

WIN_W, WIN_H = 1536, 816
GREEN = (6, 255, 4, 255)
BLACK = (0, 0, 0, 255)
DARK_BLUE = (0, 0, 126, 255)

# Button types: size, label fit box, label x offset, label y base, pressed shift.
BUTTONS = {
    "large": ((216, 72), (151, 62), 15, 5, 4, "btn_lg.png"),
    "small": ((105, 51), (75, 45), 6, 3, 2, "btn_sm.png"),
    "icon": ((72, 72), (56, 72), 8, 0, 1, "btn_icon.png"),
    "micro": ((48, 48), (40, 48), 4, 0, 1, "btn_micro.png"),
}
NORMAL, HOVER, PRESSED, SELECTED = range(4)


class Font:
    """A TrueType font rasterized once at 64 pixels with a hard threshold,
    drawn at other sizes by nearest-neighbour scaling of that bitmap."""

    def __init__(self, path):
        from fontTools.ttLib import TTFont
        self.pil = ImageFont.truetype(str(path), 64)
        tt = TTFont(str(path))
        hhea = tt["hhea"]
        self.upm_line = hhea.ascent - hhea.descent
        self.advance = {}
        cmap = tt.getBestCmap()
        for code in range(32, 127):
            adv = tt["hmtx"][cmap[code]][0]
            self.advance[code] = int(adv * 64 / self.upm_line)
        self.cache = {}

    def measure(self, text, size):
        width = sum(self.advance.get(ord(c), 0) for c in text) * size / 64
        return width, size

    def _line_bitmap(self, text):
        if text not in self.cache:
            width = sum(self.advance.get(ord(c), 0) for c in text) + 64
            img = Image.new("L", (max(1, width), 64), 0)
            draw = ImageDraw.Draw(img)
            draw.fontmode = "1"
            pen = 0
            for ch in text:
                draw.text((pen, 0), ch, font=self.pil, fill=255)
                pen += self.advance.get(ord(ch), 0)
            self.cache[text] = img
        return self.cache[text]

    def draw(self, canvas, text, x, y, size, colour):
        for i, line in enumerate(text.split("\n")):
            if not line:
                continue
            bitmap = self._line_bitmap(line)
            scale = size / 64
            scaled = bitmap.resize((max(1, int(bitmap.width * scale)), max(1, int(64 * scale))), Image.NEAREST)
            ink = Image.new("RGBA", scaled.size, colour)
            canvas.paste(ink, (int(x), int(y + i * (size + 2))), scaled)


class Screen:
    def __init__(self, assets):
        self.assets = pathlib.Path(assets)
        self.canvas = Image.new("RGBA", (WIN_W, WIN_H), (0, 0, 0, 255))
        self.textures = {}
        self.font1 = Font(self.assets / "font1.ttf")
        self.font2 = Font(self.assets / "font2.ttf")

    def tex(self, name):
        if name not in self.textures:
            self.textures[name] = Image.open(self.assets / name).convert("RGBA")
        return self.textures[name]

    def draw(self, name, src, dst, flip=False):
        """DrawTexturePro with white tint: src (x, y, w, h) into dst (x, y, w, h)."""
        sx, sy, sw, sh = src
        part = self.tex(name).crop((sx, sy, sx + sw, sy + sh))
        if flip:
            part = part.transpose(Image.FLIP_TOP_BOTTOM)
        part = part.resize((dst[2], dst[3]), Image.NEAREST)
        self.canvas.alpha_composite(part, (int(dst[0]), int(dst[1])))

    def background(self, name):
        self.draw(name, (0, 0, 512, 272), (0, 0, WIN_W, WIN_H))

    def text2(self, text, x, y, size, colour=GREEN):
        self.font2.draw(self.canvas, text, x, y, size, colour)

    def shorten(self, text, limit, size):
        """The game's "..." shortening, measured in font2."""
        n = len(text)
        s = text
        while self.font2.measure(s, size)[0] > limit:
            s = s[:n]
            if n > 2:
                s = s[:n - 3] + "..."
            n -= 1
        return s

    def button(self, kind, x, y, label="", status=NORMAL, icon=None):
        (w, h), (fw, fh), ox, oy, shift, texture = BUTTONS[kind]
        cell_w = self.tex(texture).width // 4
        cell_h = self.tex(texture).height
        self.draw(texture, (status * cell_w, 0, cell_w, cell_h), (x, y, w, h))
        d = shift if status == PRESSED else 0
        if kind == "icon" and icon is not None:
            self.draw("icons.png", (icon * 16, 0, 16, 16), (x + d + w // 2 - 24, y + d + h // 2 - 24, 48, 48))
            return
        if kind == "micro" and icon is not None:
            self.draw("icons_micro.png", (icon * 10, 0, 10, 10), (x + d + w // 2 - 15, y + d + h // 2 - 15, 30, 30))
            return
        size, label_h = self.fit_label(label, fw, fh)
        ty = oy + fh / 2 - label_h / 2 if kind in ("large", "small") else h / 2 - label_h / 2
        self.font1.draw(self.canvas, label, int(ox + x) + d, int(ty + y) + d, size, BLACK)

    def fit_label(self, label, fw, fh):
        size = 40
        mw, mh = 10 ** 6, 10 ** 6
        while mw >= fw or mh >= fh:
            mw, mh = self.font1.measure(label, size) if label else (0, 0)
            size -= 1
        return size, mh

    def row(self, kind, x, y, index, title=None, subtitle=None, marked=False):
        texture = {"level": "level_tab_selector.png", "pack": "levelpack_tab_selector.png",
                   "editor": "tab_lvl_editor.png"}[kind]
        self.draw(texture, (0, 0, 103, 40), (x, y, 309, 120))
        if title:
            self.text2(self.shorten(title, 250, 25), x + 30, y + 17, 25)
        if kind == "level":
            if subtitle:
                self.text2(self.shorten(subtitle, 150, 25), x + 138, y + 62, 25)
            self.text2("#%03d" % (index + 1), x + 30, y + 62, 25)
        elif kind == "pack" and subtitle:
            self.text2(self.shorten(subtitle, 150, 25), x + 30, y + 62, 25)
        elif kind == "editor":
            self.draw("icons_micro.png", ((12 if marked else 11) * 10, 0, 10, 10), (x + 264, y + 74, 30, 30))

    def popup(self, message, labels, field=None, focus=0):
        dim = Image.new("RGBA", (WIN_W, WIN_H), (0, 0, 0, 128))
        self.canvas.alpha_composite(dim)
        self.draw("popup2.png" if field is not None else "popup.png", (0, 0, 335, 135), (266, 106, 1005, 405))
        if field is not None:
            self.text2(field, 366, 312, 31)
            wdt = self.font2.measure(field, 31)[0]
            ImageDraw.Draw(self.canvas).rectangle((int(366 + wdt + 10), 318, int(366 + wdt + 10) + 9, 337), fill=GREEN)
        self.font1.draw(self.canvas, message, 336, 211, 25, BLACK)
        # The popup's labels keep the size fitted for "text 1" / "text 2".
        size, label_h = self.fit_label("text 1", 151, 62)
        xs = [660] if len(labels) == 1 else [460, 860]
        for i, (bx, label) in enumerate(zip(xs, labels)):
            status = HOVER if i == focus else NORMAL
            self.draw("btn_lg.png", (status * 72, 0, 72, 24), (bx, 394, 216, 72))
            self.font1.draw(self.canvas, label, bx + 15, int(5 + 31 - label_h / 2 + 394), size, BLACK)

    def sound(self, fx=True, music=True):
        self.draw("sound.png", ((0 if fx else 1) * 16, 0, 16, 16), (1386, 20, 48, 48))
        self.draw("sound.png", ((2 if music else 3) * 16, 0, 16, 16), (1461, 20, 48, 48))

    def save(self, path):
        self.canvas.convert("RGB").save(path, optimize=False, compress_level=9)


# ---------------------------------------------------------------------------
# Screens

# The archive panel's map area, where the game draws the level in focus: 20 x
# 15 cells of 6 picture pixels, three times.
MAP_AREA = (168, 282)
SAMPLE_MAP = (
    "####################",
    "#......#...........#",
    "#..E...#.....K.....#",
    "#.####.#..######...#",
    "#......=......#....#",
    "#..........B..#..G.#",
    "######..####..#.####",
    "#....#........^....#",
    "#.P..#..S.....#....#",
    "#..######..........#",
    "#.............B..R.#",
    "####=####..#########",
    "#........O.........#",
    "#.G..B.....#....G..#",
    "####################",
)


def archive_map(s):
    """A made-up level in the archive panel, as the mock-ups show the map."""
    from pvimg import fill_rect, put, new_image
    from gen_ui_art import hline, vline, outline_rect
    n = 6
    img = new_image(20 * n, 15 * n)
    colours = {"#": "green_dim", "=": "green_dark", "^": "green_dark", "E": "green_term",
               "K": "amber_500", "B": "green_term", "G": "green_dim", "P": "white",
               "S": "cyan_500", "R": "amber_300", "O": "green_term"}
    for r, line in enumerate(SAMPLE_MAP):
        for c, ch in enumerate(line):
            px, py = c * n, r * n
            if ch == ".":
                put(img, px + 3, py + 3, "green_dark")
                continue
            col = colours[ch]
            if ch in "#=^":
                fill_rect(img, px, py, n, n, col)
                hline(img, px, py + n - 1, n, "green_dark" if ch == "#" else "void")
                vline(img, px + n - 1, py, n, "green_dark" if ch == "#" else "void")
            elif ch == "G":
                outline_rect(img, px + 1, py + 1, n - 1, n - 1, col)
            else:
                fill_rect(img, px + 1, py + 1, n - 2, n - 2, col)
    s.canvas.alpha_composite(img.resize((img.width * 3, img.height * 3), Image.NEAREST), MAP_AREA)


LEVEL_NAMES = ("First Descent", "Heavy Handed", "Barrel Roll", "Upside Down", "The Long Fall",
               "Plate Tectonics", "Keycard Blues", "Beam Me Down", "Counterweight", "Vault 13")
PARS = (12, 31, 27, 44, 0, 0, 0, 0, 0, 0)


def menu_title(assets, hover=0):
    s = Screen(assets)
    s.background("back_title.png")
    for i, label in enumerate(("Play", "Help", "About", "Exit")):
        s.button("large", 163, 389 + 92 * i, label, HOVER if i == hover else NORMAL)
    return s


def menu_list_nav(s):
    s.button("large", 131, 659, "Back")
    s.button("micro", 1362, 75, "Up", icon=6)
    s.button("micro", 1362, 690, "Down", icon=5)


def menu_levels(assets):
    s = Screen(assets)
    s.background("back_selector.png")
    archive_map(s)
    s.text2("SELECT LEVEL", 164, 68, 100)
    finished = 4
    s.text2("%03d / %03d" % (finished, len(LEVEL_NAMES)), 592, 687, 61)
    menu_list_nav(s)
    first = 2
    for k in range(5):
        i = first + k
        y = 76 + 135 * k
        unlocked = i == 0 or PARS[i - 1] != 0
        s.row("level", 1012, y, i, LEVEL_NAMES[i] if unlocked else "??????", "M: %03d" % PARS[i])
        if unlocked:
            s.button("micro", 1012 + 233, y + 60, "Play", HOVER if k == 0 else NORMAL, icon=13)
    return s


def menu_packs(assets):
    s = Screen(assets)
    s.background("back_selector.png")
    archive_map(s)
    s.text2("SELECT LEVELPACK", 164, 68, 100)
    menu_list_nav(s)
    packs = (("Plumvault", "Quince Lantern Games"), ("Deep Storage: a very long pack name", "Visitor"),
             ("Heavy Metal", "Anonymous vault cracker"))
    for k, (name, author) in enumerate(packs):
        y = 76 + 135 * k
        s.row("pack", 1012, y, k, name, author)
        s.button("micro", 1012 + 233, y + 60, "Play", HOVER if k == 0 else NORMAL, icon=13)
    return s


def menu_help(assets, page):
    s = Screen(assets)
    s.background("back_info.png")
    s.text2("HELP", 164, 68, 100)
    s.draw("help_texts.png", (313 * page, 0, 313, 253), (489, 57, 939, 759))
    s.button("large", 131, 659, "Back", HOVER)
    return s


def menu_about(assets):
    s = Screen(assets)
    s.background("back_info.png")
    s.text2("ABOUT", 164, 68, 100)
    s.draw("about_text.png", (0, 0, 313, 253), (489, 57, 939, 759))
    s.button("large", 131, 659, "Back")
    return s


# A sample level for the editor: one character per cell.
EDITOR_LEVEL = (
    "####################",
    "#..................#",
    "#..X...........K...#",
    "#.#####..ppp..######",
    "#.....#........#...#",
    "#.....#...B.B..#.G.#",
    "###^###..#######.###",
    "#.........v........#",
    "#..P...s.......G...#",
    "#..##########..#####",
    "#......2...........#",
    "#.2.......R..O.....#",
    "####kkk#####====####",
    "#..................#",
    "####################",
)
# Cell code frames (column, row) of the editor: back tiles and floors.
EDITOR_CELLS = {".": (0, 16), ",": (1, 16), "#": (0, 3), "=": (1, 3), "p": (2, 3), "k": (4, 3),
                "^": (6, 3), "v": (7, 3), "2": (1, 16)}


def editor(assets, mode):
    s = Screen(assets)
    ImageDraw.Draw(s.canvas).rectangle((0, 0, WIN_W, WIN_H), fill=(190, 190, 190, 255))
    s.background("back_editor_2.png" if mode == "levels" else "back_editor.png")
    back_alpha = 255 if mode == "tiles" else 128
    front_alpha = 255 if mode == "objects" else 128

    def cell(col, row, frame, alpha, flip=False):
        sx, sy = frame
        part = s.tex("sprites.png").crop((sx * 16, sy * 16, sx * 16 + 16, sy * 16 + 16))
        if flip:
            part = part.transpose(Image.FLIP_TOP_BOTTOM)
        part = part.resize((48, 48), Image.NEAREST)
        if alpha != 255:
            a = part.getchannel("A").point(lambda v: v * alpha // 255)
            part.putalpha(a)
        s.canvas.alpha_composite(part, (48 + 48 * col, 48 + 48 * row))

    for r, line in enumerate(EDITOR_LEVEL):
        for c, ch in enumerate(line):
            cell(c, r, EDITOR_CELLS.get(ch, (0, 16)), back_alpha)
    for r, line in enumerate(EDITOR_LEVEL):
        for c, ch in enumerate(line):
            if ch == "s":
                cell(c, r, (0, 4), front_alpha)
            if ch == "G":
                cell(c, r, (0, 2), front_alpha)
    for r, line in enumerate(EDITOR_LEVEL):
        for c, ch in enumerate(line):
            if ch == "K":
                cell(c, r, (0, 20), front_alpha)
            elif ch == "R":
                cell(c, r, (0, 22), front_alpha)
            elif ch == "X":
                cell(c, r, (0, 10), front_alpha)
                cell(c, r - 1, (0, 13), front_alpha)
            elif ch == "O":
                cell(c, r, (0, 18), front_alpha)
                cell(c, r + 1, (2, 18), front_alpha)
    for r, line in enumerate(EDITOR_LEVEL):
        for c, ch in enumerate(line):
            if ch == "P":
                cell(c, r, (0, 0), front_alpha)
            elif ch == "B":
                cell(c, r, (0, 1), front_alpha)
            elif ch == "2":
                cell(c, r, (2, 1), front_alpha)
    # Cursor frame over cell (row 4, col 10).
    ImageDraw.Draw(s.canvas).rectangle((48 + 48 * 10 - 3, 48 + 48 * 4 - 3, 48 + 48 * 10 + 51, 48 + 48 * 4 + 51),
                                       outline=(254, 0, 0, 255), width=4)
    s.text2(s.shorten("Plumvault", 290, 31), 1211, 44, 31)
    s.text2(s.shorten("Quince Lantern Games", 290, 31), 1211, 97, 31)
    s.text2(s.shorten("Heavy Handed", 290, 31), 1211, 149, 31)
    if mode in ("tiles", "objects"):
        for i, (label, icon, pos) in enumerate((("Name LP", 2, (1139, 33)), ("Author LP", 2, (1139, 90)),
                                                ("Name L", 2, (1139, 147)), ("Toggle", 7, (1128, 224)),
                                                ("lvl", 8, (1194, 224)), ("Test", 14, (1336, 743)),
                                                ("Save", 1, (1402, 743)), ("Exit", 9, (1468, 743)))):
            s.button("micro", pos[0], pos[1], label, HOVER if i == 3 else NORMAL, icon=icon)
        # The solver's verdict in the panel, in two lines when it is wider
        # than the panel; the game writes it.
        for line, y in (("WINNABLE", 732), ("IN 23 MOVES", 759)):
            s.text2(line, 1071, y, 38.4)
        if mode == "tiles":
            offsets = ((0, 0), (96, 0), (192, 0), (288, 0), (0, 96), (96, 96), (192, 96), (288, 96),
                       (0, 192), (90, 192))
            icons = range(10)
            selected = 4
        else:
            offsets = ((0, 0), (96, 0), (192, 0), (288, 0), (0, 96), (96, 96), (192, 96), (288, 96),
                       (0, 192), (96, 192), (192, 192), (288, 192), (0, 288), (288, 288))
            icons = list(range(10, 24))
            selected = 10
        for i, ((ox, oy), icon) in enumerate(zip(offsets, icons)):
            status = SELECTED if i == selected else NORMAL
            if i == 1:
                status = HOVER
            s.button("icon", 1139 + ox, 323 + oy, "", status, icon=icon)
    else:
        s.button("micro", 1128, 224, "back", icon=10)
        s.button("micro", 1194, 224, "add", HOVER, icon=3)
        s.button("micro", 1128 + 342, 224 + 16, "up", icon=6)
        s.button("micro", 1128 + 342, 224 + 544, "down", icon=5)
        for k in range(4):
            x, y = 1128, 224 + 70 + 132 * k
            s.row("editor", x, y, k, LEVEL_NAMES[k], marked=(k == 1))
            for j, icon in enumerate((0, 4, 5, 6)):
                s.button("micro", x + 18 + 60 * j, y + 57, "", NORMAL, icon=icon)
    return s


def game_over(assets):
    s = Screen(assets)
    s.background("back_game_over.png")
    digits = [0, 0, 3, 1, 4]
    for i, d in enumerate(digits):
        s.draw("digits.png", (12 * d, 0, 12, 18), (732 + 45 * i, 456, 36, 54))
    s.text2("Press any key", 1023, 436, 74, DARK_BLUE)
    return s


def build(assets_dir, out_dir):
    out_dir = pathlib.Path(out_dir)
    shots = {
        "menu_title.png": lambda: menu_title(assets_dir),
        "menu_levels.png": lambda: menu_levels(assets_dir),
        "menu_levelpacks.png": lambda: menu_packs(assets_dir),
        "menu_help_1.png": lambda: menu_help(assets_dir, 0),
        "menu_help_2.png": lambda: menu_help(assets_dir, 1),
        "menu_help_3.png": lambda: menu_help(assets_dir, 2),
        "menu_about.png": lambda: menu_about(assets_dir),
        "editor_tiles.png": lambda: editor(assets_dir, "tiles"),
        "editor_objects.png": lambda: editor(assets_dir, "objects"),
        "editor_levels.png": lambda: editor(assets_dir, "levels"),
        "popup_quit.png": lambda: _popup_quit(assets_dir),
        "popup_rename.png": lambda: _popup_rename(assets_dir),
        "game_over.png": lambda: game_over(assets_dir),
    }
    written = []
    for name, make in shots.items():
        try:
            screen = make()
        except FileNotFoundError as err:
            print(f"{name}: skipped, {err.filename} missing")
            continue
        screen.save(out_dir / name)
        written.append(name)
    return written


def _popup_quit(assets):
    s = menu_title(assets, hover=3)
    s.popup("Are you sure you want to quit?", ["Yes", "No"])
    s.sound(fx=True, music=False)
    return s


def _popup_rename(assets):
    s = editor(assets, "tiles")
    s.popup("Level name:", ["Ok", "Cancel"], field="Heavy Handed")
    return s


if __name__ == "__main__":
    import sys
    print(build(sys.argv[1], sys.argv[2]))
