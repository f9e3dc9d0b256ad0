#!/usr/bin/env python3
"""Writes the icons of the clip-art library panel and the dock title bars as SVG
sources (svg/) and renders them to PNG in the four picture folders
(image32 = 1x, image = 2x, w* = dark skin), then writes resources/library.qrc.
Needs render_svg (resources/widgets/tools/render_svg.cpp):
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_skinned, renderer, stroke, svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/library
RES = os.path.dirname(ROOT)             # resources
ACCENT = '#00b67f'


def ink(dark):
    return '#d0d0d0' if dark else '#555555'


def library(dark):
    c = ink(dark)
    return svg(24, '<rect x="3.5" y="5.5" width="5" height="14" rx="1" fill="none" stroke="%s" stroke-width="1.5"/>' % c
               + '<rect x="9.5" y="3.5" width="5" height="16" rx="1" fill="none" stroke="%s" stroke-width="1.5"/>' % c
               + '<path d="M15.8 6.2L20.4 5L23 18.6L18.4 19.8Z" fill="none" stroke="%s" stroke-width="1.5" '
                 'stroke-linejoin="round"/>' % ACCENT
               + stroke('M3 21.5H21', c, 1.4))


def search(dark):
    c = ink(dark)
    return svg(16, '<circle cx="6.8" cy="6.8" r="4.6" fill="none" stroke="%s" stroke-width="1.6"/>' % c
               + stroke('M10.3 10.3L14.5 14.5', c, 1.8))


def lib_icon(dark):
    c = ink(dark)
    return svg(16, '<circle cx="4.5" cy="4.5" r="2.8" fill="%s"/>' % ACCENT
               + '<rect x="9" y="2" width="5.5" height="5.5" rx="0.8" fill="none" stroke="%s" stroke-width="1.3"/>' % c
               + '<path d="M1.8 14L4.5 9L7.2 14Z" fill="none" stroke="%s" stroke-width="1.3" '
                 'stroke-linejoin="round"/>' % c
               + stroke('M9.5 9.5L14 14M14 9.5L9.5 14', c, 1.3))


def load_failed(dark):
    c = '#8a8a8a' if dark else '#b0b0b0'
    return svg(48, '<rect x="6" y="9" width="36" height="30" rx="3" fill="none" stroke="%s" stroke-width="2.4" '
                   'stroke-dasharray="5 3"/>' % c
               + stroke('M12 33L20 23L26 29L30 25L36 33', c, 2.2)
               + '<circle cx="32" cy="17" r="3" fill="%s"/>' % c
               + stroke('M35 37L43 45M43 37L35 45', '#e04646', 2.6))


def pin(dark):
    c = ink(dark)
    return svg(16, stroke('M2.5 3V13', c, 1.6) + stroke('M13.5 8H5.5M8.5 5L5.5 8L8.5 11', c, 1.6))


def pin_narrow(dark):
    c = ink(dark)
    return svg(16, stroke('M13.5 3V13', c, 1.6) + stroke('M2.5 8H10.5M7.5 5L10.5 8L7.5 11', c, 1.6))


def move_shape(dark):
    c = '#303030'
    body = ('<path d="M12 2L15.5 6H13V11H18V8.5L22 12L18 15.5V13H13V18H15.5L12 22L8.5 18H11V13H6V15.5L2 12L6 8.5V11H11V6H8.5Z" '
            'fill="%s" stroke="#ffffff" stroke-width="1" stroke-linejoin="round"/>' % c)
    return svg(24, body)


ICONS = [
    ('dock', '1_lib', 24, library),
    ('dock', '1_search', 16, search),
    ('dock', '1_libicon', 16, lib_icon),
    ('dock', '1_loadfailed', 48, load_failed),
    ('dock', '1_libfixed', 16, pin),
    ('dock', '1_libfixed2', 16, pin_narrow),
    ('cursor', 'moveshape', 24, move_shape),
]


def main():
    build_skinned(ROOT, RES, ICONS, 'library.qrc', renderer())


if __name__ == '__main__':
    main()
