#!/usr/bin/env python3
"""Writes the table editor's toolbar icons, its alignment icons and the Table
command icons as SVG sources (svg/) and renders them to PNG in the four
picture folders (image32 = 1x, image = 2x, w* = dark skin), then writes
resources/table.qrc. Needs render_svg (resources/widgets/tools/render_svg.cpp):
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import ACCENT, build_skinned, renderer, stroke, svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/table
RES = os.path.dirname(ROOT)             # resources
RED = '#e0533d'


def ink(dark):
    return '#d0d0d0' if dark else '#555555'


def grid(c, x=4.5, y=5.5, w=15, h=13, cols=2, rows=2):
    """A small table outline with inner lines."""
    body = '<rect x="%s" y="%s" width="%s" height="%s" rx="1" fill="none" stroke="%s" stroke-width="1.4"/>' % (
        x, y, w, h, c)
    for i in range(1, cols):
        xx = x + w * i / cols
        body += stroke('M%.2f %.2fV%.2f' % (xx, y, y + h), c, 1.2)
    for i in range(1, rows):
        yy = y + h * i / rows
        body += stroke('M%.2f %.2fH%.2f' % (x, yy, x + w), c, 1.2)
    return body


def band(x, y, w, h, color):
    return '<rect x="%s" y="%s" width="%s" height="%s" fill="%s" opacity="0.55"/>' % (x, y, w, h, color)


def plus(cx, cy, color):
    return stroke('M%s %sH%sM%s %sV%s' % (cx - 3, cy, cx + 3, cx, cy - 3, cy + 3), color, 1.8)


def cross(cx, cy, color):
    return stroke('M%s %sL%s %sM%s %sL%s %s' % (cx - 2.6, cy - 2.6, cx + 2.6, cy + 2.6, cx + 2.6, cy - 2.6,
                                                cx - 2.6, cy + 2.6), RED, 1.8)


def add_up(dark):
    c = ink(dark)
    return svg(24, band(4.5, 11.5, 15, 7, ACCENT) + grid(c, 4.5, 11.5, 15, 8, 2, 1) + plus(12, 5.5, ACCENT))


def add_down(dark):
    c = ink(dark)
    return svg(24, band(4.5, 4.5, 15, 8, ACCENT) + grid(c, 4.5, 4.5, 15, 8, 2, 1) + plus(12, 18.5, ACCENT))


def add_left(dark):
    c = ink(dark)
    return svg(24, band(11.5, 4.5, 8, 15, ACCENT) + grid(c, 11.5, 4.5, 8, 15, 1, 2) + plus(5.5, 12, ACCENT))


def add_right(dark):
    c = ink(dark)
    return svg(24, band(4.5, 4.5, 8, 15, ACCENT) + grid(c, 4.5, 4.5, 8, 15, 1, 2) + plus(18.5, 12, ACCENT))


def delete_row(dark):
    c = ink(dark)
    return svg(24, grid(c, 3.5, 4.5, 13, 15, 2, 3) + band(3.5, 9.5, 13, 5, RED) + cross(20, 12, RED))


def delete_column(dark):
    c = ink(dark)
    return svg(24, grid(c, 4.5, 3.5, 15, 13, 3, 2) + band(9.5, 3.5, 5, 13, RED) + cross(12, 20, RED))


def merge(dark):
    c = ink(dark)
    return svg(24, '<rect x="3.5" y="5.5" width="17" height="13" rx="1" fill="none" stroke="%s" '
               'stroke-width="1.4"/>' % c
               + stroke('M6.5 12H10.5M8.5 10L10.5 12L8.5 14M17.5 12H13.5M15.5 10L13.5 12L15.5 14', ACCENT, 1.5))


def split(dark):
    c = ink(dark)
    return svg(24, grid(c, 3.5, 5.5, 17, 13, 2, 1)
               + stroke('M10 12H6M8 10L6 12L8 14M14 12H18M16 10L18 12L16 14', ACCENT, 1.5))


def cell_color(dark):
    c = ink(dark)
    return svg(24, grid(c, 4.5, 3.5, 15, 13, 2, 2) + band(4.5, 3.5, 7.5, 6.5, ACCENT)
               + stroke('M14 21L18 17L20 19', c, 1.4))


def line_style(dark):
    c = ink(dark)
    return svg(24, stroke('M4 6H20', c, 1.2) + stroke('M4 11H20', c, 2) + stroke('M4 17H20', c, 3))


def text_color(dark):
    c = ink(dark)
    return svg(24, stroke('M7 18L12 5L17 18M9 13.5H15', c, 1.8))


def bold(dark):
    c = ink(dark)
    return svg(24, stroke('M8 5H13.5A3.5 3.5 0 0 1 13.5 12H8ZM8 12H14.5A3.5 3.5 0 0 1 14.5 19H8Z', c, 2.2))


def align(kind):
    def paint(dark):
        c = ink(dark)
        rows = [(4, 20), (4, 14), (4, 20), (4, 14)]
        body = ''
        for i, (x0, x1) in enumerate(rows):
            w = x1 - x0
            if kind == 'center':
                x0 = 12 - w / 2
            elif kind == 'right':
                x0 = 20 - w
            body += stroke('M%.1f %dH%.1f' % (x0, 6 + 4 * i, x0 + w), c, 1.6)
        return svg(16, body, view=24)
    return paint


def no_fill(dark):
    c = ink(dark)
    return svg(16, '<rect x="2.5" y="2.5" width="11" height="11" fill="none" stroke="%s" stroke-width="1.2"/>' % c
               + stroke('M3 13L13 3', RED, 1.4))


ICONS = [
    ('dock', '7_addup', 24, add_up),
    ('dock', '7_adddown', 24, add_down),
    ('dock', '7_deleterow', 24, delete_row),
    ('dock', '7_addleft', 24, add_left),
    ('dock', '7_addright', 24, add_right),
    ('dock', '7_deletecolumn', 24, delete_column),
    ('dock', '7_merge', 24, merge),
    ('dock', '7_split', 24, split),
    ('dock', '7_cellcolor', 24, cell_color),
    ('dock', '7_lineStyle', 24, line_style),
    ('dock', '7_textcolor', 24, text_color),
    ('dock', '7_bold', 24, bold),
    ('note', '2_left', 16, align('left')),
    ('note', '2_center', 16, align('center')),
    ('note', '2_right', 16, align('right')),
    ('home', '5_noFill', 16, no_fill),
]


def main():
    build_skinned(ROOT, RES, ICONS, 'table.qrc', renderer())


if __name__ == '__main__':
    main()
