"""The level screen's controls for a touch screen (touch_controls.png) and
the notice shown while a touch screen is held upright (turn_device.png).

The controls are one strip of equal cells, each a raised metal key with its
sign: walk left, walk right, action, undo, hint. The game draws each cell
three times enlarged, a finger's width, over the panel beside the vault.
"""
import pathlib

import pvimg
from pvimg import draw_text, fill_rect, new_image, put, text_width
from gen_ui_art import bevel, hline, outline_rect, rivet

CELL_W, CELL_H = 40, 38
SIGNS = ("left", "right", "action", "undo", "hint")
NOTICE_W, NOTICE_H = 512, 272


def key(img, x0):
    """A raised metal key filling one cell."""
    fill_rect(img, x0 + 1, 1, CELL_W - 2, CELL_H - 2, "black")
    fill_rect(img, x0 + 2, 2, CELL_W - 4, CELL_H - 5, "metal_300")
    fill_rect(img, x0 + 2, CELL_H - 4, CELL_W - 4, 2, "metal_500")
    bevel(img, x0 + 2, 2, CELL_W - 4, CELL_H - 5, "metal_100", "metal_500")
    outline_rect(img, x0 + 1, 1, CELL_W - 2, CELL_H - 2, "black", cut_corners=True)
    for rx, ry in ((4, 4), (CELL_W - 6, 4)):
        rivet(img, x0 + rx, ry)


def triangle(img, cx, cy, pointing_left, c="black"):
    """A solid arrow head, 13 rows tall."""
    for row in range(-6, 7):
        length = 7 - abs(row)
        if pointing_left:
            fill_rect(img, cx - 3 + abs(row), cy + row, length + 3, 1, c)
        else:
            fill_rect(img, cx - 4, cy + row, length + 3, 1, c)


def undo_sign(img, cx, cy):
    """A hooked arrow turning back to the left."""
    fill_rect(img, cx - 4, cy - 4, 10, 3, "black")
    fill_rect(img, cx + 4, cy - 4, 3, 10, "black")
    fill_rect(img, cx - 3, cy + 3, 10, 3, "black")
    for i in range(5):
        fill_rect(img, cx - 9 + i, cy - 3 - i, 1, 2 * i + 1, "black")


def controls():
    img = new_image(CELL_W * len(SIGNS), CELL_H)
    for i, sign in enumerate(SIGNS):
        x0 = i * CELL_W
        key(img, x0)
        cx, cy = x0 + CELL_W // 2, CELL_H // 2 - 1
        if sign == "left":
            triangle(img, cx, cy, True)
        elif sign == "right":
            triangle(img, cx, cy, False)
        elif sign == "action":
            fill_rect(img, cx - 9, cy - 8, 18, 16, "green_dark")
            outline_rect(img, cx - 9, cy - 8, 18, 16, "black")
            draw_text(img, cx - text_width("A") // 2, cy - 3, "A", "font2", "green_term")
        elif sign == "undo":
            undo_sign(img, cx, cy)
        else:
            fill_rect(img, cx - 9, cy - 8, 18, 16, "amber_500")
            outline_rect(img, cx - 9, cy - 8, 18, 16, "black")
            draw_text(img, cx - text_width("?") // 2, cy - 3, "?", "font2", "black")
    return img


def phone(img, x, y, w, h, c="metal_300"):
    """The outline of a handheld screen, w x h, with its button."""
    fill_rect(img, x, y, w, h, "black")
    fill_rect(img, x + 2, y + 2, w - 4, h - 4, c)
    fill_rect(img, x + 5, y + 5, w - 10, h - 10, "void")
    put(img, x + w // 2, y + h - 4 if h > w else y + h // 2, "metal_100")


def turn_device():
    """A full-frame notice: hold the device sideways."""
    img = new_image(NOTICE_W, NOTICE_H, "plum_900")
    for y in range(0, NOTICE_H, 2):
        hline(img, 0, y, NOTICE_W, "void")
    phone(img, 150, 70, 44, 76)
    # the turn, as an arc of dots ending in an arrow head
    for i in range(9):
        put(img, 206 + i * 4, 78 - (4 - abs(i - 4)) * 3, "amber_500")
        put(img, 207 + i * 4, 78 - (4 - abs(i - 4)) * 3, "amber_500")
    fill_rect(img, 238, 74, 6, 2, "amber_500")
    fill_rect(img, 240, 72, 2, 6, "amber_500")
    phone(img, 262, 92, 100, 54, "green_dim")
    title = "TURN YOUR DEVICE"
    draw_text(img, (NOTICE_W - text_width(title, scale=2)) // 2, 172, title, "font2",
              "green_term", scale=2)
    line = "the vault is played with the screen held sideways"
    draw_text(img, (NOTICE_W - text_width(line)) // 2, 200, line, "font2", "green_dim")
    return img


def build(out_dir):
    out_dir = pathlib.Path(out_dir)
    pictures = {"touch_controls.png": controls(), "turn_device.png": turn_device()}
    for name, image in pictures.items():
        pvimg.save_png(image, out_dir / name)
    return list(pictures)
