#!/usr/bin/env python3
"""Writes the Clipboard group icons as SVG sources (svg/) and renders them to
PNG in the four picture folders (image32 = 1x, image = 2x, w* = dark skin),
then writes resources/clipboard.qrc. Needs render_svg, built from
resources/widgets/tools/render_svg.cpp:
    g++ -std=c++17 -fPIC render_svg.cpp -o render_svg $(pkg-config --cflags --libs Qt5Svg Qt5Gui)
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_foldered, renderer, stroke, svg as icon_svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/clipboard
RES = os.path.dirname(ROOT)             # resources

ACCENT = '#00b67f'
BLUE = '#3b82f6'


def svg(size, body):
    return icon_svg(size, body, view=24)


def line(d, color, width=1.6, fill='none'):
    return stroke(d, color, width, fill)


def ink(dark):
    return '#d4d4d8' if dark else '#4a4a50'


def paste(dark):
    # clipboard board with a sheet laid over it
    return (line('M8 4H5V21H12', ink(dark), 1.3) + line('M16 4H19V9', ink(dark), 1.3)
            + line('M8.5 2.5H15.5V5.5H8.5Z', ink(dark), 1.2)
            + line('M12 10H21V22H12Z', BLUE, 1.3, '#ffffff' if not dark else '#2b2d2e')
            + line('M14.5 14H18.5M14.5 17H18.5', BLUE, 1.1))


def cut(dark):
    c = ink(dark)
    return ('<circle cx="7" cy="17.5" r="3" fill="none" stroke="%s" stroke-width="1.6"/>' % c
            + '<circle cx="17" cy="17.5" r="3" fill="none" stroke="%s" stroke-width="1.6"/>' % c
            + line('M9.2 15.4L17 3M14.8 15.4L7 3', c))


def copy(dark):
    c = ink(dark)
    return line('M4 3H14V17H4Z', c) + line('M9 7H20V21H9Z', ACCENT, 1.6, '#ffffff' if not dark else '#2b2d2e')


def brush(dark):
    # a paint roller: head, handle bent down to the grip
    c = ink(dark)
    return (line('M4 3.5H18V9H4Z', ACCENT, 1.5, ACCENT if not dark else '#0d7a57')
            + line('M18 6.2H20.5V12.5H11.5V15.5', c, 1.6)
            + line('M10 15.5H13V22H10Z', c, 1.5, c))


ICONS = [
    ('home/%s/home', '1_paste.png', 32, paste),
    ('home/%s/home', '1_cut.png', 16, cut),
    ('home/%s/home', '1_copy.png', 16, copy),
    ('home/%s/home', '1_format.png', 32, brush),
]

def main():
    build_foldered(ROOT, RES, ICONS, 'clipboard.qrc', renderer('./render_svg'), svg)


if __name__ == '__main__':
    main()
