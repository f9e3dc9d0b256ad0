#!/usr/bin/env python3
"""Writes the side-panel tab icons and the document password icons as SVG
sources (svg/) and renders them to PNG in the four picture folders
(image32 = 1x, image = 2x, w* = dark skin), then writes resources/docks.qrc.
Needs render_svg (resources/widgets/tools/render_svg.cpp):
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_skinned, renderer, stroke, svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/docks
RES = os.path.dirname(ROOT)             # resources
ACCENT = '#00b67f'


def line(d, c, w=1.6):
    return stroke(d, c, w)


def ink(dark, checked):
    if checked:
        return ACCENT
    return '#d0d0d0' if dark else '#555555'


# 24 x 24 tab icons
def new_map(dark, checked):
    c = ink(dark, checked)
    return svg(24, '<rect x="8.5" y="9.5" width="7" height="5" rx="1.5" fill="none" stroke="%s" stroke-width="1.6"/>' % c
               + line('M8.5 12H5.5M5.5 6.5V17.5M5.5 6.5H3.5M5.5 17.5H3.5M15.5 12H18.5M18.5 6.5V17.5'
                      'M18.5 6.5H20.5M18.5 17.5H20.5', c))


def new_format(dark, checked):
    c = ink(dark, checked)
    return svg(24, line('M5 19L5 15.5L14.5 6L18 9.5L8.5 19Z', c)
               + line('M12.5 8L16 11.5', c) + line('M4 21H20', c, 1.4))


def new_mark(dark, checked):
    c = ink(dark, checked)
    return svg(24, line('M6 21V3.5', c) + '<path d="M6 4.5H17.5L15 8.5L17.5 12.5H6Z" fill="none" stroke="%s" '
               'stroke-width="1.6" stroke-linejoin="round"/>' % c)


def new_libraries(dark, checked):
    c = ink(dark, checked)
    return svg(24, '<circle cx="8" cy="8" r="3.8" fill="none" stroke="%s" stroke-width="1.6"/>' % c
               + '<rect x="12.5" y="12.5" width="7.5" height="7.5" rx="1" fill="none" stroke="%s" '
                 'stroke-width="1.6"/>' % c
               + line('M4 20L8 13.5L12 20Z', c) + line('M14.5 4.5L19.5 9.5M19.5 4.5L14.5 9.5', c))


# 32 x 32 password icons
def padlock(dark, opened):
    c = '#d0d0d0' if dark else '#505050'
    shackle = 'M10 15V10.5A6 6 0 0 1 22 10.5' + ('V11' if opened else 'V15')
    body = ('<rect x="7" y="15" width="18" height="13" rx="2" fill="none" stroke="%s" stroke-width="1.8"/>' % c)
    hole = '<circle cx="16" cy="20.5" r="1.6" fill="%s"/>' % ACCENT + line('M16 22V24.5', ACCENT, 1.8)
    return svg(32, line(shackle, c, 1.8) + body + hole)


ICONS = [
    ('dock', '1_newMap', 24, new_map, True),
    ('dock', '1_newFormat', 24, new_format, True),
    ('dock', '1_newMark', 24, new_mark, True),
    ('dock', '1_newLibraries', 24, new_libraries, True),
    ('pro', '5_encrypt', 32, lambda dark, _c: padlock(dark, False), False),
    ('pro', '5_decrypt', 32, lambda dark, _c: padlock(dark, True), False),
]


def main():
    icons = []
    for area, name, size, fn, with_checked in ICONS:
        for checked in ((False, True) if with_checked else (False,)):
            icons.append((area, name + ('C' if checked else ''), size,
                           lambda dark, fn=fn, checked=checked: fn(dark, checked)))
    build_skinned(ROOT, RES, icons, 'docks.qrc', renderer())


if __name__ == '__main__':
    main()
