#!/usr/bin/env python3
"""Writes the keyword manager's icon and toolbar bitmap.

Usage: make_resources.py ICON_PATH TOOLBAR_PATH

The icon (16x16 and 32x32, 32-bit colour with alpha and an AND mask) is a
green rounded square with three white list rows, the first one marked: a
list of keywords being edited. The toolbar bitmap holds five 16x15 buttons
side by side, in the toolbar's order: open, save, new command, delete
command, about. Its background is the light grey that the toolbar maps to
the button face. Both are drawn from geometry, 4x4 supersampled.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..',
                                'scripts', 'lib'))
from icon_drawing import SUPER, distance_to_segment, write_icon  # noqa: E402


def icon_glyph(u, v):
    for row in (0.30, 0.50, 0.70):
        if distance_to_segment(u, v, 0.40, row, 0.76, row) <= 0.06:
            return True
    return ((u - 0.27) ** 2 + (v - 0.30) ** 2) ** 0.5 <= 0.075


def icon_background(v):
    """b, g, r: a green lighter at the top."""
    return (int(90 - 30 * v), int(190 - 60 * v), int(60 - 20 * v))


# Each button: (u, v) in the unit square of one 16x15 cell -> (r, g, b) or None.
def open_button(u, v):
    if 0.12 <= u <= 0.88 and 0.38 <= v <= 0.86:
        return (230, 180, 60)  # the folder
    if 0.12 <= u <= 0.45 and 0.26 <= v <= 0.40:
        return (200, 150, 40)  # its tab
    return None


def save_button(u, v):
    if 0.14 <= u <= 0.86 and 0.14 <= v <= 0.86:
        if 0.30 <= u <= 0.70 and 0.14 <= v <= 0.42:
            return (235, 235, 235)  # the label
        if 0.34 <= u <= 0.66 and 0.62 <= v <= 0.86:
            return (120, 120, 120)  # the shutter
        return (40, 80, 170)
    return None


def new_button(u, v):
    if distance_to_segment(u, v, 0.5, 0.18, 0.5, 0.82) <= 0.09 or \
       distance_to_segment(u, v, 0.18, 0.5, 0.82, 0.5) <= 0.09:
        return (30, 140, 40)
    return None


def delete_button(u, v):
    if distance_to_segment(u, v, 0.22, 0.22, 0.78, 0.78) <= 0.09 or \
       distance_to_segment(u, v, 0.78, 0.22, 0.22, 0.78) <= 0.09:
        return (200, 30, 30)
    return None


def about_button(u, v):
    d = ((u - 0.5) ** 2 + (v - 0.5) ** 2) ** 0.5
    if d <= 0.40:
        if distance_to_segment(u, v, 0.5, 0.45, 0.5, 0.72) <= 0.07 or \
           ((u - 0.5) ** 2 + (v - 0.3) ** 2) ** 0.5 <= 0.07:
            return (255, 255, 255)
        return (40, 100, 200)
    return None


BUTTONS = [open_button, save_button, new_button, delete_button, about_button]
BACKGROUND = (192, 192, 192)
WIDTH, HEIGHT = 16, 15


def write_toolbar(path):
    width = WIDTH * len(BUTTONS)
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(width):
            draw = BUTTONS[x // WIDTH]
            acc = [0.0, 0.0, 0.0]
            for sy in range(SUPER):
                for sx in range(SUPER):
                    u = ((x % WIDTH) + (sx + 0.5) / SUPER) / WIDTH
                    v = (y + (sy + 0.5) / SUPER) / HEIGHT
                    colour = draw(u, v) or BACKGROUND
                    for i in range(3):
                        acc[i] += colour[i]
            n = SUPER * SUPER
            colour = tuple(int(c / n) for c in acc)
            # Edge pixels blend towards the background; keep exactly the
            # background where nothing is drawn, so the toolbar maps it.
            row.append(colour)
        rows.append(row)
    stride = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        pixels += line
    info = struct.pack('<IiiHHIIiiII', 40, width, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, 'wb') as f:
        f.write(header + info + pixels)


def main():
    write_icon(sys.argv[1], icon_glyph, icon_background)
    write_toolbar(sys.argv[2])


if __name__ == '__main__':
    main()
