"""Program icons drawn from geometry, for the resource scripts of the
programs (launcher/resources/make_icon.py, keyword_manager/resources/
make_resources.py): a rounded square in a vertical gradient with a white
glyph on it, every pixel 4x4 supersampled so that the small sizes stay
smooth, written as an .ico of 16x16 and 32x32 images (32-bit colour with
alpha and an AND mask).
"""
import struct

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


def render(size, glyph, background):
    """Rows top to bottom of (b, g, r, a) tuples. glyph(u, v) tells where
    the white glyph covers the unit-square point (u, v); background(v) is
    the (b, g, r) colour of the square at the height v."""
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
                    colour = (255, 255, 255) if glyph(u, v) else background(v)
                    for i in range(3):
                        acc[i] += colour[i]
                    acc[3] += 255
            alpha = acc[3] / (SUPER * SUPER)
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                cover = acc[3] / 255.0
                row.append(tuple(int(acc[i] / cover) for i in range(3)) + (int(alpha),))
        rows.append(row)
    return rows


def icon_image(rows):
    """The BITMAPINFOHEADER, pixels and AND mask of one icon image."""
    size = len(rows)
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


def write_icon(path, glyph, background, sizes=(16, 32)):
    images = [icon_image(render(size, glyph, background)) for size in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    with open(path, 'wb') as f:
        f.write(out)
