#!/usr/bin/env python3
"""Writes the outline toolbar's icons as SVG sources (svg/) and renders them to
PNG in the four picture folders (image32 = 1x, image = 2x, w* = dark skin), then
writes resources/outlinebar.qrc. Needs render_svg, built from
resources/widgets/tools/render_svg.cpp:
    g++ -std=c++17 -fPIC render_svg.cpp -o render_svg $(pkg-config --cflags --libs Qt5Svg Qt5Gui)
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_foldered, renderer, stroke, svg as icon_svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/outlinebar
RES = os.path.dirname(ROOT)             # resources

ACCENT = '#00b67f'
BLUE = '#3b82f6'
ORANGE = '#f59e0b'


def svg(size, body):
    return icon_svg(size, body, view=24)


def line(d, color, width=1.6, fill='none'):
    return stroke(d, color, width, fill)


def ink(dark):
    return '#d4d4d8' if dark else '#4a4a50'


def rows(dark):
    c = ink(dark)
    return line('M10 5H20M10 10H20M10 15H20M10 20H20', c)


def retract(dark):
    return rows(dark) + line('M3 9L6 12L3 15', ACCENT, 1.8)


def cancel_retract(dark):
    return rows(dark) + line('M7 9L4 12L7 15', ACCENT, 1.8)


def pic(dark):
    return (line('M3 5H21V19H3Z', ink(dark)) + '<circle cx="8" cy="9.5" r="1.8" fill="%s"/>' % ACCENT
            + '<path d="M4 18L10 12L14 16L17 13L20 16V18Z" fill="%s"/>' % ACCENT)


def mark(dark):
    return ('<circle cx="12" cy="12" r="8.5" fill="%s"/>' % ORANGE
            + line('M8 12.5L11 15L16 9.5', '#ffffff', 2))


def annotation(dark):
    return (line('M5 3H15L19 7V21H5Z', ink(dark)) + line('M15 3V7H19', ink(dark))
            + line('M8 11H16M8 14H16M8 17H13', ACCENT, 1.4))


def link(dark):
    return (line('M10 14L14 10', ACCENT, 1.8)
            + line('M11 7L13 5A4 4 0 0 1 19 11L17 13', ink(dark))
            + line('M13 17L11 19A4 4 0 0 1 5 13L7 11', ink(dark)))


def attachment(dark):
    return line('M17 11L10.5 17.5A3.5 3.5 0 0 1 5.5 12.5L13 5A2.5 2.5 0 0 1 16.5 8.5L9.5 15.5A1.2 1.2 0 0 1 7.8 13.8'
                'L14 7.6', ink(dark))


def commit(dark):
    return (line('M4 5H20V16H11L7 20V16H4Z', ink(dark)) + line('M8 9H16M8 12H13', ACCENT, 1.4))


def label(dark):
    return (line('M3 12V4H11L20 13L13 20Z', ink(dark)) + '<circle cx="7.5" cy="8.5" r="1.7" fill="%s"/>' % ACCENT)


def find_replace(dark):
    return (line('M10.5 4A6.5 6.5 0 1 1 10.49 4Z', ink(dark)) + line('M15.5 15.5L20.5 20.5', ACCENT, 2)
            + line('M8 9.5H13M11 7.5L13 9.5L11 11.5', ink(dark), 1.3))


def insert(dark):
    return (line('M6 3H14L19 8V21H6Z', ink(dark)) + line('M14 3V8H19', ink(dark))
            + line('M12.5 11V18M9.5 15L12.5 18L15.5 15', ACCENT, 1.8))


def out_word(dark):
    return (line('M6 3H14L19 8V21H6Z', ink(dark)) + '<rect x="3" y="11" width="11" height="9" rx="1.5" fill="%s"/>' % BLUE
            + line('M5 13L6.5 18L8.5 14L10.5 18L12 13', '#ffffff', 1.2))


def out_html(dark):
    return (line('M6 3H14L19 8V21H6Z', ink(dark)) + line('M14 3V8H19', ink(dark))
            + line('M10 12L7.5 14.5L10 17M14 12L16.5 14.5L14 17', ORANGE, 1.6))


ICONS = [
    ('home/%s/home', '2_out_retract.png', 24, retract),
    ('home/%s/home', '2_out_cancelRetract.png', 24, cancel_retract),
    ('home/%s/home', '2_out_pic.png', 24, pic),
    ('home/%s/home', '2_out_mark.png', 24, mark),
    ('home/%s/home', '2_out_annotation.png', 24, annotation),
    ('home/%s/home', '2_out_link.png', 24, link),
    ('home/%s/home', '2_out_attachment.png', 24, attachment),
    ('home/%s/home', '2_out_commit.png', 24, commit),
    ('home/%s/home', '2_out_label.png', 24, label),
    ('home/%s/home', '2_out_findReplace.png', 24, find_replace),
    ('home/%s/home', '2_out_insert.png', 24, insert),
    ('home/%s/home', '2_outWord.png', 20, out_word),
    ('home/%s/home', '2_outHtml.png', 20, out_html),
]


def main():
    build_foldered(ROOT, RES, ICONS, 'outlinebar.qrc', renderer('./render_svg'), svg)


if __name__ == '__main__':
    main()
