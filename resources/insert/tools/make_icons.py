#!/usr/bin/env python3
"""Writes the Topic and Insert group icons and the drop-menu icons as SVG
sources (svg/) and renders them to PNG in the picture folders (image32 = 1x,
image = 2x, w* = dark skin), then writes resources/insert.qrc.
Needs render_svg (resources/widgets/tools/render_svg.cpp):
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_skinned, renderer, stroke, svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/insert
RES = os.path.dirname(ROOT)             # resources
ACCENT = '#00b67f'
BLUE = '#3d8fe0'


def line(d, c, w=1.6):
    return stroke(d, c, w)


def ink(dark):
    return '#d0d0d0' if dark else '#555555'


def box(x, y, w, h, c, fill='none', sw=1.6):
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="2" fill="%s" stroke="%s" stroke-width="%s"/>'
            % (x, y, w, h, fill, c, sw))


def plus(cx, cy, c):
    return line('M%s %sH%s M%s %sV%s' % (cx - 3.5, cy, cx + 3.5, cx, cy - 3.5, cy + 3.5), c, 1.8)


def topic(dark):                        # a topic with a new sibling below
    c = ink(dark)
    return svg(32, box(4, 5, 17, 8, c) + box(4, 19, 17, 8, ACCENT, 'none') + plus(26, 23, ACCENT))


def topic_before(dark):                 # the new sibling above
    c = ink(dark)
    return svg(32, box(4, 5, 17, 8, ACCENT) + box(4, 19, 17, 8, c) + plus(26, 9, ACCENT))


def subtopic(dark):                     # parent with a new child to the right
    c = ink(dark)
    return svg(32, box(2, 12, 11, 8, c) + line('M13 16H16V8H18 M16 16V24H18', c, 1.4)
               + box(18, 4, 11, 7, c, sw=1.3) + box(18, 20.5, 11, 7, ACCENT, sw=1.3))


def floating(dark):                     # a free topic with a pointer
    c = ink(dark)
    return svg(32, box(3, 5, 18, 10, ACCENT) + line('M19 18L27 26M19 18V25M19 18H26', c, 1.6))


def multiple(dark):                     # a topic with three new children
    c = ink(dark)
    return svg(32, box(2, 13, 9, 6, c, sw=1.3) + line('M11 16H14M14 7V25M14 7H17M14 16H17M14 25H17', c, 1.3)
               + box(17, 4, 12, 6, ACCENT, sw=1.3) + box(17, 13, 12, 6, ACCENT, sw=1.3)
               + box(17, 22, 12, 6, ACCENT, sw=1.3))


def relationship(dark):                 # two topics joined by a curved arrow
    c = ink(dark)
    return svg(32, box(2, 3, 11, 7, c, sw=1.3) + box(19, 22, 11, 7, c, sw=1.3)
               + line('M9 10C9 20 14 25 19 25.5', BLUE, 1.6) + line('M15.5 22.5L19 25.5L15 27.5', BLUE, 1.4))


def callout(dark):                      # speech bubble
    c = ink(dark)
    return svg(32, line('M4 5H28V20H14L8 26V20H4Z', c, 1.6) + line('M9 11H23M9 15H19', ACCENT, 1.6))


def boundary(dark):                     # dashed frame round topics
    c = ink(dark)
    return svg(32, '<rect x="3" y="4" width="26" height="24" rx="5" fill="none" stroke="%s" stroke-width="1.6" '
               'stroke-dasharray="3 2"/>' % ACCENT + box(8, 9, 16, 6, c, sw=1.3) + box(8, 18, 16, 6, c, sw=1.3))


def summary(dark):                      # brace and summary topic
    c = ink(dark)
    return svg(32, box(2, 4, 11, 6, c, sw=1.3) + box(2, 13, 11, 6, c, sw=1.3) + box(2, 22, 11, 6, c, sw=1.3)
               + line('M15 4C18 4 17 16 20 16C17 16 18 28 15 28', ACCENT, 1.6) + box(22, 13, 8, 6, ACCENT, sw=1.3))


def picture(dark):                      # framed landscape
    c = ink(dark)
    return svg(32, box(3, 6, 26, 20, c) + line('M6 23L13 15L18 20L21 17L26 23', ACCENT, 1.6)
               + '<circle cx="22" cy="11.5" r="2.2" fill="%s"/>' % BLUE)


def attachment(dark):                   # paper clip
    c = ink(dark)
    return svg(32, line('M20 9L11 18A3 3 0 0 0 15 22.5L24 13.5A5 5 0 0 0 17 6.5L8 15.5A7 7 0 0 0 18 25.5L25 18.5',
                        c, 1.7) + '<circle cx="25" cy="18.5" r="1.2" fill="%s"/>' % ACCENT)


def hyperlink(dark):                    # two chain links
    c = ink(dark)
    return svg(32, line('M14 18L18 14', ACCENT, 1.8)
               + line('M12.5 15.5L9 19A4 4 0 0 0 14.5 24.5L18 21', c, 1.8)
               + line('M19.5 16.5L23 13A4 4 0 0 0 17.5 7.5L14 11', c, 1.8))


ICONS = [
    ('home', '1_topic', 32, topic),
    ('home', '1_beforetopic', 32, topic_before),
    ('home', '1_subtopic', 32, subtopic),
    ('home', '1_insertshape', 32, floating),
    ('home', '1_multiple', 32, multiple),
    ('home', '1_relationship', 32, relationship),
    ('home', '1_callout', 32, callout),
    ('home', '1_boundary', 32, boundary),
    ('home', '1_summary', 32, summary),
    ('home', '1_picture', 32, picture),
    ('home', '1_attachment', 32, attachment),
    ('home', '1_hyperling', 32, hyperlink),
]


def main():
    build_skinned(ROOT, RES, ICONS, 'insert.qrc', renderer())


if __name__ == '__main__':
    main()
