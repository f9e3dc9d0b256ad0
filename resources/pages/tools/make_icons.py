#!/usr/bin/env python3
"""Writes the page bar icons as SVG sources (svg/) and renders them to PNG in
the picture folders (image32 = 1x, image = 2x, w* = dark skin), then writes
resources/pages.qrc. Needs render_svg (resources/widgets/tools/render_svg.cpp):
    g++ -std=c++17 -fPIC render_svg.cpp -o render_svg $(pkg-config --cflags --libs Qt5Svg Qt5Gui)
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_skinned, renderer, stroke, svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/pages
RES = os.path.dirname(ROOT)             # resources
ACCENT = '#00b67f'


def ink(dark):
    return '#d0d0d0' if dark else '#555555'


def page_preview(dark):                 # 16 x 16: a column of page thumbnails beside a page
    c = ink(dark)
    return svg(16, '<rect x="1.5" y="1.5" width="4" height="3.5" rx="0.6" fill="%s"/>' % ACCENT
               + '<rect x="1.5" y="6.3" width="4" height="3.5" rx="0.6" fill="none" stroke="%s" stroke-width="1"/>' % c
               + '<rect x="1.5" y="11.1" width="4" height="3.5" rx="0.6" fill="none" stroke="%s" stroke-width="1"/>' % c
               + '<rect x="7.5" y="1.5" width="7" height="13" rx="0.8" fill="none" stroke="%s" stroke-width="1.1"/>' % c)


def page_add(dark):                     # 16 x 16: a page with a plus
    c = ink(dark)
    return svg(16, stroke('M3 1.5H9L12 4.5V9', c, 1.1) + stroke('M3 1.5V14.5H8', c, 1.1)
               + stroke('M9 1.5V4.5H12', c, 1.1) + stroke('M12 10.5V15M9.75 12.75H14.25', ACCENT, 1.5))


ICONS = [
    ('view', '4_pagepreview', 16, page_preview),
    ('home', '6_pageAdd', 16, page_add),
]

if __name__ == '__main__':
    build_skinned(ROOT, RES, ICONS, 'pages.qrc', renderer())
