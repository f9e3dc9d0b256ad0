#!/usr/bin/env python3
"""Writes the tool-button icons of the find and replace panel as SVG sources
(svg/) and renders them to PNG (image32 = 1x, image = 2x, w* = dark skin),
then writes resources/findpanel.qrc.
Needs render_svg (resources/widgets/tools/render_svg.cpp):
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_skinned, renderer, stroke, svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/findpanel
RES = os.path.dirname(ROOT)             # resources
BLUE = '#3d8fe0'
ACCENT = '#00b67f'


def ink(dark):
    return '#d0d0d0' if dark else '#555555'


def circle(cx, cy, r, c, sw=1.4):
    return '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (cx, cy, r, c, sw)


def find(dark):                          # magnifier
    return svg(16, circle(6.5, 6.5, 4.5, ink(dark), 1.6) + stroke('M10 10L14.5 14.5', BLUE, 2))


def replace(dark):                       # text line and a bent arrow
    c = ink(dark)
    return svg(16, stroke('M2 3H10M2 6.5H7', c, 1.4) + stroke('M12 4V11H5M7.5 8.5L5 11L7.5 13.5', ACCENT, 1.5))


def replace_all(dark):                   # two text lines and a bent arrow
    c = ink(dark)
    return svg(16, stroke('M2 2.5H9M2 5.5H9M2 8.5H6', c, 1.3) + stroke('M12.5 3V12H5M7.5 9.5L5 12L7.5 14.5', ACCENT, 1.5))


ICONS = [
    ('home', '6_find', 16, find),
    ('home', '6_text', 16, replace),
    ('home', '6_replaceall', 16, replace_all),
]


def main():
    build_skinned(ROOT, RES, ICONS, 'findpanel.qrc', renderer())


if __name__ == '__main__':
    main()
