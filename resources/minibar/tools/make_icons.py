#!/usr/bin/env python3
"""Writes the mini toolbar's button pictures as SVG sources (svg/) and renders
them to PNG in the four picture folders of "shortbar" (image32 = 1x, image = 2x,
w* = dark skin), then writes resources/minibar.qrc.
Needs render_svg (resources/widgets/tools/render_svg.cpp):
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_skinned, renderer, stroke, svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/minibar
RES = os.path.dirname(ROOT)             # resources
ACCENT = '#00b67f'


def ink(dark):
    return '#d0d0d0' if dark else '#505050'


# Page buttons are 36 x 36 and the picture fills the button: glyphs keep to the
# middle 20 x 20 (8..28).
def page(body):
    return lambda dark: svg(36, body(ink(dark)))


def shape_style(c):
    return ('<rect x="8.5" y="11.5" width="13" height="9" rx="2.5" fill="none" stroke="%s" stroke-width="1.6"/>' % c
            + '<circle cx="23" cy="21" r="5" fill="none" stroke="%s" stroke-width="1.6"/>' % c)


def border(c):
    return '<rect x="9" y="9" width="18" height="13" rx="3" fill="none" stroke="%s" stroke-width="1.8"/>' % c


def branch_style(c):
    return stroke('M9 18H14C16 18 16 11 19 11H27M14 18C16 18 16 25 19 25H27', c)


def connector(c):
    return stroke('M9 24C15 24 15 12 27 12', c, 1.8)


def more(c):
    return ''.join('<circle cx="%d" cy="18" r="1.8" fill="%s"/>' % (x, c) for x in (11, 18, 25))


def boundary(c):
    return ('<rect x="8.5" y="9.5" width="19" height="14" rx="4" fill="none" stroke="%s" stroke-width="1.6" '
            'stroke-dasharray="3 2"/>' % c + '<rect x="13" y="14" width="10" height="5" rx="1.5" fill="%s"/>' % c)


def width(c):
    return (stroke('M9 11H27', c, 1) + stroke('M9 16H27', c, 2) + stroke('M9 22.5H27', c, 3.5, cap='butt'))


def dash(c):
    return (stroke('M9 11H27', c, 1.6, cap='butt') + stroke('M9 17H12M15 17H18M21 17H24M27 17H27', c, 1.6)
            + stroke('M9 23H10M13 23H14M17 23H18M21 23H22M25 23H26', c, 1.6))


def shadow(c):
    return ('<rect x="12" y="12" width="15" height="12" rx="2" fill="%s" opacity="0.35"/>' % c
            + '<rect x="9" y="9" width="15" height="12" rx="2" fill="none" stroke="%s" stroke-width="1.6"/>' % c)


def summary_style(c):
    return stroke('M12 9C15 9 15 12 15 15C15 17 16 18 18 18C16 18 15 19 15 21C15 24 15 27 12 27', c) + \
        stroke('M20 18H27', c)


def line_style(c):
    return stroke('M9 25C9 14 27 22 27 11', c, 1.8) + '<circle cx="9" cy="25" r="1.8" fill="%s"/>' % c + \
        '<circle cx="27" cy="11" r="1.8" fill="%s"/>' % c


def rela_text_style(c):
    return stroke('M8 26C14 20 22 20 28 26', c) + stroke('M13 9H23M18 9V18', c, 1.8)


def begin_arrow(c):
    return stroke('M10 18H27', c) + '<path d="M9 18L15 14V22Z" fill="%s"/>' % c


def end_arrow(c):
    return stroke('M9 18H26', c) + '<path d="M27 18L21 14V22Z" fill="%s"/>' % c


# Font block buttons are 24 x 24.
def letter(text, italic, checked):
    def paint(dark):
        c = ACCENT if checked else ink(dark)
        style = ' font-style="italic"' if italic else ' font-weight="bold"'
        return svg(24, '<text x="12" y="17" text-anchor="middle" font-family="DejaVu Serif, serif" '
                       'font-size="14"%s fill="%s">%s</text>' % (style, c, text))
    return paint


def size_step(up):
    def paint(dark):
        c = ink(dark)
        sign = 'M14.5 7.5H20.5M17.5 4.5V10.5' if up else 'M14.5 7.5H20.5'
        return svg(24, stroke('M4 19L8.5 7L13 19M5.5 15H11.5', c) + stroke(sign, c, 1.4))
    return paint


# Split colour buttons show their picture above the colour bar (20 x 20 area).
def highlight(dark):
    c = ink(dark)
    return svg(20, stroke('M6 13L11 4.5L14.5 6.5L9.5 15Z', c, 1.4) + stroke('M6 13L5 16H8L9.5 15', c, 1.4))


def text_color(dark):
    c = ink(dark)
    return svg(20, stroke('M5 15L10 3.5L15 15M7 11H13', c, 1.6))


PAGE = [('shapeStyle', shape_style), ('border', border), ('branchStyle', branch_style), ('line', connector),
        ('moreOption', more), ('boundary', boundary), ('width', width), ('dash', dash), ('shadow', shadow),
        ('summaryStyle', summary_style), ('lineStyle', line_style), ('relaTextStyle', rela_text_style),
        ('begin', begin_arrow), ('end', end_arrow)]

ICONS = [('shortbar', name, 36, page(fn)) for name, fn in PAGE] + [
    ('shortbar', 'fontBold', 24, letter('B', False, False)),
    ('shortbar', 'fontBoldSelect', 24, letter('B', False, True)),
    ('shortbar', 'fontItaliy', 24, letter('I', True, False)),
    ('shortbar', 'fontItaliySelect', 24, letter('I', True, True)),
    ('shortbar', 'fontSizeAdd', 24, size_step(True)),
    ('shortbar', 'fontSizeSub', 24, size_step(False)),
    ('shortbar', 'fontHighLight', 20, highlight),
    ('shortbar', 'textColor', 20, text_color),
]


def main():
    build_skinned(ROOT, RES, ICONS, 'minibar.qrc', renderer())


if __name__ == '__main__':
    main()
