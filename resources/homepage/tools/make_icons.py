#!/usr/bin/env python3
"""Writes the icons of the Home page's Find group and the rest of its Insert
group, and of the Advanced page, as SVG sources (svg/) and renders them to PNG
(image32 = 1x, image = 2x, w* = dark skin), then writes resources/homepage.qrc.
Needs render_svg (resources/widgets/tools/render_svg.cpp):
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_skinned, renderer, stroke, svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/homepage
RES = os.path.dirname(ROOT)             # resources
ACCENT = '#00b67f'
BLUE = '#3d8fe0'
RED = '#e0533d'
ORANGE = '#f0a030'


def ink(dark):
    return '#d0d0d0' if dark else '#555555'


def line(d, c, w=1.6):
    return stroke(d, c, w)


def box(x, y, w, h, c, fill='none', sw=1.6):
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="2" fill="%s" stroke="%s" stroke-width="%s"/>'
            % (x, y, w, h, fill, c, sw))


def text(x, y, s, c, size=11, weight='bold'):
    return ('<text x="%s" y="%s" font-family="DejaVu Sans" font-size="%s" font-weight="%s" fill="%s" '
            'text-anchor="middle">%s</text>' % (x, y, size, weight, c, s))


def circle(cx, cy, r, c, fill='none', sw=1.6):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (cx, cy, r, fill, c, sw)


def find(dark):                          # magnifier over text lines
    c = ink(dark)
    return svg(32, line('M4 7H20M4 12H14M4 17H11', c, 1.6) + circle(19, 18, 6, BLUE, sw=2)
               + line('M23.5 22.5L28 27', BLUE, 2.4))


def mark(dark):                          # round priority mark and a flag
    c = ink(dark)
    return svg(32, circle(11, 12, 8, ACCENT, ACCENT) + text(11, 16, '1', '#ffffff', 11)
               + line('M20 28V15M20 15H28L26 18.5L28 22H20', c, 1.6))


def formula(dark):                       # square root sign with x
    c = ink(dark)
    return svg(32, line('M3 18L7 16L11 26L16 5H29', c, 1.8) + text(22, 22, 'x', BLUE, 13, 'normal'))


def number(dark):                        # numbered list
    c = ink(dark)
    return svg(32, text(7, 11, '1', ACCENT, 9) + text(7, 20, '2', ACCENT, 9) + text(7, 29, '3', ACCENT, 9)
               + line('M13 8H28M13 17H28M13 26H24', c, 1.6))


def more(dark):                          # three dots in a box
    c = ink(dark)
    return svg(32, box(3, 7, 26, 18, c) + circle(10, 16, 1.8, ACCENT, ACCENT, 0) + circle(16, 16, 1.8, ACCENT, ACCENT, 0)
               + circle(22, 16, 1.8, ACCENT, ACCENT, 0))


def note(dark):                          # page with folded corner
    c = ink(dark)
    return svg(32, line('M7 4H20L26 10V28H7Z M20 4V10H26', c, 1.6) + line('M11 15H22M11 19H22M11 23H18', ACCENT, 1.4))


def clipart(dark):                       # star and circle
    c = ink(dark)
    return svg(32, line('M11 4L13.5 10L20 10.5L15 14.5L16.5 21L11 17.5L5.5 21L7 14.5L2 10.5L8.5 10Z', ORANGE, 1.4)
               + circle(22, 22, 7, c) + circle(22, 22, 3, BLUE, BLUE, 0))


def comment(dark):                       # two speech bubbles
    c = ink(dark)
    return svg(32, line('M3 5H21V16H11L6 20V16H3Z', c, 1.5) + line('M13 19V23H22L26 27V23H29V12H24', ACCENT, 1.5))


def tag(dark):                           # price tag
    c = ink(dark)
    return svg(32, line('M4 5H15L28 18L18 28L5 15Z', c, 1.6) + circle(10, 10, 2, ACCENT, ACCENT, 0))


def font(dark):                          # Greek letter
    c = ink(dark)
    return svg(32, text(13, 22, '&#937;', c, 18) + text(25, 28, '&#945;', BLUE, 12))


def table_bar(dark):                     # table
    c = ink(dark)
    return svg(32, box(3, 5, 26, 22, c) + line('M3 12H29M3 19.5H29M12 5V27M20.5 5V27', c, 1.2)
               + '<rect x="3.8" y="5.8" width="24.4" height="5.4" fill="%s" opacity="0.5"/>' % ACCENT)


def form(dark):                          # small grid
    c = ink(dark)
    return svg(32, box(5, 6, 22, 20, c) + line('M5 13H27M5 19.5H27M12.3 6V26M19.6 6V26', ACCENT, 1.3))


def add_icon_group(dark):                # mark group with a plus
    c = ink(dark)
    return svg(32, circle(10, 10, 6, c) + circle(22, 10, 6, c) + circle(10, 22, 6, c)
               + line('M22 17V27M17 22H27', ACCENT, 2))


def topic_margin(dark):                  # topic with inner margin arrows
    c = ink(dark)
    return svg(32, box(3, 7, 26, 18, c) + box(9, 12, 14, 8, ACCENT, sw=1.3)
               + line('M4.5 16H8M27.5 16H24', BLUE, 1.3))


def text_width(dark):                    # text lines between width marks
    c = ink(dark)
    return svg(32, line('M4 6V26M28 6V26', BLUE, 1.6) + line('M8 10H24M8 15H24M8 20H18', c, 1.6)
               + line('M8 26H24M8 26L11 24M8 26L11 28M24 26L21 24M24 26L21 28', ACCENT, 1.2))


def gantt(dark):                         # bars on a time grid
    c = ink(dark)
    return svg(32, line('M4 4V28H29', c, 1.6) + box(7, 7, 10, 4, ACCENT, ACCENT, 0)
               + box(12, 14, 12, 4, BLUE, BLUE, 0) + box(18, 21, 9, 4, ORANGE, ORANGE, 0))


def gantt_option(dark):                  # bars and a cog
    c = ink(dark)
    return svg(32, line('M4 4V28H16', c, 1.6) + box(7, 7, 12, 4, ACCENT, ACCENT, 0) + box(7, 14, 8, 4, BLUE, BLUE, 0)
               + circle(23, 22, 4, c, sw=1.8)
               + line('M23 15.5V17.5M23 26.5V28.5M16.5 22H18.5M27.5 22H29.5M18.4 17.4L19.8 18.8M26.2 25.2L27.6 26.6'
                      'M18.4 26.6L19.8 25.2M26.2 18.8L27.6 17.4', c, 1.6))


def export_gantt(dark):                  # bars with an outgoing arrow
    c = ink(dark)
    return svg(32, line('M4 4V28H16', c, 1.6) + box(7, 7, 12, 4, ACCENT, ACCENT, 0) + box(7, 14, 8, 4, BLUE, BLUE, 0)
               + line('M19 23H29M25 19L29 23L25 27', RED, 1.8))


def spelling(dark):                      # ABC with a check mark
    c = ink(dark)
    return svg(32, text(15, 15, 'ABC', c, 10) + line('M8 22L13 27L25 17', ACCENT, 2.2))


def information(dark):                   # task card with a clock
    c = ink(dark)
    return svg(32, box(3, 5, 18, 22, c) + line('M7 11H17M7 15H15M7 19H12', c, 1.3) + circle(23, 21, 6, BLUE, sw=1.6)
               + line('M23 18V21H25.5', BLUE, 1.4))


ICONS = [
    ('home', '2_find', 32, find),
    ('home', '1_mark', 32, mark),
    ('home', '4_formulaBar', 32, formula),
    ('home', '3_number', 32, number),
    ('home', '1_more', 32, more),
    ('home', '5_note', 32, note),
    ('home', '1_clipart', 32, clipart),
    ('home', '2_comment', 32, comment),
    ('home', '1_tag', 32, tag),
    ('home', '2_font', 32, font),
    ('home', '2_topicmargin', 32, topic_margin),
    ('home', '2_textWidth', 32, text_width),
    ('home', '2_gantt', 32, gantt),
    ('home', '2_ganttoption', 32, gantt_option),
    ('home', '2_exportgantt', 32, export_gantt),
    ('home', '2_spelling', 32, spelling),
    ('home', '4_information', 32, information),
    ('dock', '7_tableBar', 32, table_bar),
    ('dock', '7_form', 32, form),
    ('dock', '3_addiconground', 32, add_icon_group),
]


def main():
    build_skinned(ROOT, RES, ICONS, 'homepage.qrc', renderer())


if __name__ == '__main__':
    main()
