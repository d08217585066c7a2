#!/usr/bin/env python3
"""Writes the launcher's icon (16x16 and 32x32, 32-bit colour with alpha and
an AND mask) to the path given as the only argument.

The picture is drawn from geometry rather than stored as pixels: a blue
rounded square with a white prompt chevron and underscore, the "type a few
letters" of a keyword launcher. Every pixel is 4x4 supersampled so that the
small sizes stay smooth.
"""
import struct
import sys

SUPER = 4


def inside_rounded_square(x, y, size, radius):
    cx = min(max(x, radius), size - radius)
    cy = min(max(y, radius), size - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    qx, qy = ax + t * dx, ay + t * dy
    return ((px - qx) ** 2 + (py - qy) ** 2) ** 0.5


def glyph(u, v):
    """True where the white prompt covers the unit-square point (u, v)."""
    stroke = 0.075
    chevron = (distance_to_segment(u, v, 0.24, 0.26, 0.50, 0.50) <= stroke or
               distance_to_segment(u, v, 0.50, 0.50, 0.24, 0.74) <= stroke)
    underscore = distance_to_segment(u, v, 0.56, 0.74, 0.78, 0.74) <= stroke
    return chevron or underscore


def render(size):
    """Rows top to bottom of (b, g, r, a) tuples."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUPER):
                for sx in range(SUPER):
                    fx = x + (sx + 0.5) / SUPER
                    fy = y + (sy + 0.5) / SUPER
                    if not inside_rounded_square(fx, fy, size, size * 0.22):
                        continue
                    u, v = fx / size, fy / size
                    if glyph(u, v):
                        colour = (255, 255, 255)
                    else:  # a vertical gradient, lighter at the top
                        colour = (int(235 - 60 * v), int(140 - 50 * v), int(40 - 20 * v))
                    for i in range(3):
                        acc[i] += colour[i]
                    acc[3] += 255
            n = SUPER * SUPER
            alpha = acc[3] / n
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                cover = acc[3] / 255.0
                row.append(tuple(int(acc[i] / cover) for i in range(3)) + (int(alpha),))
        rows.append(row)
    return rows


def bitmap(size):
    rows = render(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b''.join(struct.pack('<BBBB', *px) for row in reversed(rows) for px in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, px in enumerate(row):
            if px[3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + pixels + bytes(mask)


def main():
    sizes = [16, 32]
    images = [bitmap(size) for size in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    with open(sys.argv[1], 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
