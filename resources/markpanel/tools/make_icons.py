#!/usr/bin/env python3
"""Writes the marks panel's icons (tool row, topic kinds of the tree rows and
the tree's branch arrows) as SVG sources (svg/) and renders them to PNG
(image32 = 1x, image = 2x, w* = dark skin), then writes resources/markpanel.qrc.
Needs render_svg (resources/widgets/tools/render_svg.cpp):
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import render, renderer, skinned_jobs, stroke, svg, write_qrc  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/markpanel
RES = os.path.dirname(ROOT)             # resources
ACCENT = '#00b67f'


def ink(dark):
    return '#d0d0d0' if dark else '#555555'


def line(d, c, w=1.4):
    return stroke(d, c, w)


def box(x, y, w, h, c, fill='none', r=1):
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="1.3"/>'
            % (x, y, w, h, r, fill, c))


# 16 x 16 tool-row icons
def tree_view(dark):
    c = ink(dark)
    return svg(16, line('M3 3.5H5M3 8H5M3 12.5H5', ACCENT, 1.8) + line('M7.5 3.5H13.5M7.5 8H13.5M7.5 12.5H13.5', c))


def tile_view(dark):
    c = ink(dark)
    return svg(16, box(2.5, 2.5, 4.5, 4.5, c) + box(9, 2.5, 4.5, 4.5, c) + box(2.5, 9, 4.5, 4.5, c)
               + box(9, 9, 4.5, 4.5, ACCENT))


def add_text_group(dark):
    c = ink(dark)
    return svg(16, '<path d="M2 4.5H9.5L12 7.5L9.5 10.5H2Z" fill="none" stroke="%s" stroke-width="1.3" '
               'stroke-linejoin="round"/>' % c + line('M12.5 10V15M10 12.5H15', ACCENT, 1.5))


def hide_or_show(dark):
    c = ink(dark)
    return svg(16, '<path d="M1.5 8C3.5 4.5 12.5 4.5 14.5 8C12.5 11.5 3.5 11.5 1.5 8Z" fill="none" stroke="%s" '
               'stroke-width="1.3"/>' % c + '<circle cx="8" cy="8" r="1.8" fill="%s"/>' % c
               + line('M3 13.5L13 2.5', ACCENT, 1.5))


# 16 x 16 topic-kind icons of the tree rows
def first_level(dark):
    c = ink(dark)
    return svg(16, box(1.5, 5, 13, 6, ACCENT, r=2.5) + line('M5 8H11', c, 1.2))


def child_level(dark):
    c = ink(dark)
    return svg(16, line('M2 3V8.5H6', c) + line('M6 11.5H14', ACCENT, 1.6))


def floating(dark):
    c = ink(dark)
    return svg(16, box(2, 5, 12, 6, c, r=3) + line('M5 8H11', ACCENT, 1.4))


def summary(dark):
    c = ink(dark)
    return svg(16, line('M3 2.5C5 2.5 5 8 7 8C5 8 5 13.5 3 13.5', c) + line('M9 8H14', ACCENT, 1.8))


def callout(dark):
    c = ink(dark)
    return svg(16, '<path d="M2 2.5H14V10H7L4 13.5V10H2Z" fill="none" stroke="%s" stroke-width="1.3" '
               'stroke-linejoin="round"/>' % c + line('M5 6.2H11', ACCENT, 1.3))


# 12 x 12 branch arrows of the tree
def branch_open(dark):
    return svg(12, '<path d="M2.5 4.5L6 8L9.5 4.5" fill="none" stroke="%s" stroke-width="1.4" '
               'stroke-linecap="round" stroke-linejoin="round"/>' % ink(dark))


def branch_closed(dark):
    return svg(12, '<path d="M4.5 2.5L8 6L4.5 9.5" fill="none" stroke="%s" stroke-width="1.4" '
               'stroke-linecap="round" stroke-linejoin="round"/>' % ink(dark))


DOCK = [
    ('3_treeview', 16, tree_view),
    ('3_tableview', 16, tile_view),
    ('3_addtextground', 16, add_text_group),
    ('3_hideorshow', 16, hide_or_show),
    ('2_firstlevel', 16, first_level),
    ('2_childlevel', 16, child_level),
    ('2_floating', 16, floating),
    ('2_summary', 16, summary),
    ('2_callout', 16, callout),
]

BRANCHES = [('branch-open', branch_open), ('branch-closed', branch_closed)]


def write_svg(name, dark, text):
    folder = os.path.join(ROOT, 'svg', 'dark' if dark else 'light')
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name + '.svg')
    with open(path, 'w') as f:
        f.write(text)
    return path


def main():
    jobs = []
    entries = []
    for name, size, paint in DOCK:
        for dark in (False, True):
            j, e = skinned_jobs(ROOT, RES, 'dock', name, size, write_svg(name, dark, paint(dark)), dark)
            jobs += j
            entries += e
    # branch arrows sit directly in the skin folders (":/skin/image32/branch-open.png")
    for name, paint in BRANCHES:
        for dark in (False, True):
            src = write_svg(name, dark, paint(dark))
            for folder, scale in (('image32', 1), ('image', 2)):
                folder = ('w' + folder) if dark else folder
                out = os.path.join(ROOT, 'skin', folder, name + '.png')
                os.makedirs(os.path.dirname(out), exist_ok=True)
                jobs += [out, str(12 * scale), str(12 * scale), src]
                entries.append(('skin/' + folder + '/' + name + '.png', os.path.relpath(out, RES)))
    render(renderer(), jobs)
    write_qrc(os.path.join(RES, 'markpanel.qrc'), entries)


if __name__ == '__main__':
    main()
