#!/usr/bin/env python3
"""Writes the launcher's icon (16x16 and 32x32, 32-bit colour with alpha and
an AND mask) to the path given as the only argument.

The picture is drawn from geometry rather than stored as pixels: a blue
rounded square with a white prompt chevron and underscore, the "type a few
letters" of a keyword launcher.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..',
                                'scripts', 'lib'))
from icon_drawing import distance_to_segment, write_icon  # noqa: E402


def glyph(u, v):
    """True where the white prompt covers the unit-square point (u, v)."""
    stroke = 0.075
    chevron = (distance_to_segment(u, v, 0.24, 0.26, 0.50, 0.50) <= stroke or
               distance_to_segment(u, v, 0.50, 0.50, 0.24, 0.74) <= stroke)
    underscore = distance_to_segment(u, v, 0.56, 0.74, 0.78, 0.74) <= stroke
    return chevron or underscore


def background(v):
    """b, g, r: a blue lighter at the top."""
    return (int(235 - 60 * v), int(140 - 50 * v), int(40 - 20 * v))


if __name__ == '__main__':
    write_icon(sys.argv[1], glyph, background)
