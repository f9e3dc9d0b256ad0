#!/usr/bin/env python3
"""Writes the View page and ribbon-corner icons as SVG sources (svg/) and
renders them to PNG in the four picture folders of their area (image32 = 1x,
image = 2x, w* = dark skin), then writes resources/view.qrc. Needs render_svg,
built from resources/widgets/tools/render_svg.cpp:
    g++ -std=c++17 -fPIC render_svg.cpp -o render_svg $(pkg-config --cflags --libs Qt5Svg Qt5Gui)
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_foldered, renderer, stroke, svg as icon_svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/view
RES = os.path.dirname(ROOT)             # resources

ACCENT = '#00b67f'
BLUE = '#3b82f6'
ORANGE = '#f59e0b'


def ink(dark):
    return '#d4d4d8' if dark else '#4a4a50'


def svg(size, body):
    return icon_svg(size, body, view=24)


def line(d, color, width=1.5, fill='none'):
    return stroke(d, color, width, fill)


def box(x, y, w, h, color, fill='none', width=1.4):
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="1.2" fill="%s" stroke="%s" stroke-width="%s"/>'
            % (x, y, w, h, fill, color, width))


def dot(x, y, r, color):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (x, y, r, color)


def select_same(dark):
    c = ink(dark)
    return (box(3, 4, 7, 5, ACCENT, ACCENT + '55') + box(14, 4, 7, 5, ACCENT, ACCENT + '55')
            + box(3, 15, 7, 5, c) + box(14, 15, 7, 5, ACCENT, ACCENT + '55'))


def select_all(dark):
    c = ink(dark)
    return (line('M3 3H21V21H3Z', ACCENT, 1.2) + box(6, 6, 5, 4, c) + box(13, 6, 5, 4, c)
            + box(6, 14, 5, 4, c) + box(13, 14, 5, 4, c))


def full_screen(dark):
    c = ink(dark)
    return (line('M3 8V3H8M16 3H21V8M21 16V21H16M8 21H3V16', c) + box(7, 8, 10, 8, ACCENT))


def focus_topic(dark):
    c = ink(dark)
    return (line('M12 2V6M12 18V22M2 12H6M18 12H22', c) + '<circle cx="12" cy="12" r="6" fill="none" stroke="%s" '
            'stroke-width="1.4"/>' % c + dot(12, 12, 2.5, ACCENT))


def drill(dark):
    c = ink(dark)
    return (box(8, 2, 8, 5, c) + line('M12 7V11', c) + box(5, 11, 14, 6, ACCENT, ACCENT + '33')
            + line('M12 17V22M9 19.5L12 22L15 19.5', ACCENT))


def branch(dark):
    c = ink(dark)
    return (box(2, 10, 6, 4, ACCENT) + line('M8 12H11M11 5V19M11 5H14M11 12H14M11 19H14', c)
            + box(14, 3, 7, 4, c) + box(14, 10, 7, 4, c) + box(14, 17, 7, 4, c, ACCENT + '33'))


def display_level(dark):
    c = ink(dark)
    return (box(2, 10, 5, 4, ACCENT) + line('M7 12H10M10 6V18M10 6H12M10 18H12', c) + box(12, 4, 4, 4, c)
            + box(12, 16, 4, 4, c) + line('M16 6H18M16 18H18', c) + dot(20, 6, 1.5, c) + dot(20, 18, 1.5, c))


def zoom(dark):
    c = ink(dark)
    return ('<circle cx="10" cy="10" r="7" fill="none" stroke="%s" stroke-width="1.5"/>' % c
            + line('M15 15L21 21', c, 2.2) + line('M7 10H13M10 7V13', ACCENT, 1.6))


def whole_page(dark):
    c = ink(dark)
    return (box(3, 3, 18, 18, c) + line('M7 10V7H10M14 7H17V10M17 14V17H14M10 17H7V14', ACCENT))


def page_width(dark):
    c = ink(dark)
    return (box(3, 5, 18, 14, c) + line('M6 12H18M8 9.5L5.5 12L8 14.5M16 9.5L18.5 12L16 14.5', ACCENT))


def user_center(dark):
    c = ink(dark)
    return (box(3, 3, 7, 7, c) + box(14, 3, 7, 7, c) + box(3, 14, 7, 7, c)
            + '<circle cx="17.5" cy="17.5" r="3.5" fill="none" stroke="%s" stroke-width="1.4"/>' % ACCENT)


def push_bell(dark):
    c = ink(dark)
    return line('M6 10A6 6 0 0 1 18 10V15L20 18H4L6 15Z', c) + line('M10 20.5A2 2 0 0 0 14 20.5', c)


def push_msg(dark):
    # A message arrived: the bell with its red dot.
    return push_bell(dark) + dot(18, 5, 2.5, '#e5484d')


def cry(dark):
    c = ink(dark)
    return ('<circle cx="12" cy="12" r="9" fill="none" stroke="%s" stroke-width="1.5"/>' % c
            + dot(9, 10, 1.1, c) + dot(15, 10, 1.1, c)
            + line('M8.5 17A4 4 0 0 1 15.5 17', c)
            + '<path d="M8.6 12.5Q7.6 14.4 8.6 15.2Q9.6 14.4 8.6 12.5Z" fill="%s"/>' % BLUE)


def file_page(dark):
    c = ink(dark)
    return (line('M6 3H14L19 8V21H6Z', c) + line('M14 3V8H19', c)
            + line('M9 12H16M9 15H16M9 18H13', ACCENT, 1.3))


def smart_customer(dark):
    c = ink(dark)
    return (line('M5 13V11A7 7 0 0 1 19 11V13', c) + box(3.5, 12, 3.5, 5, c, ACCENT + '55')
            + box(17, 12, 3.5, 5, c, ACCENT + '55') + line('M19 17V18A3 3 0 0 1 16 21H13', c)
            + dot(12.5, 21, 1.2, ACCENT))


def tess_logo(dark):
    return (box(3, 3, 18, 18, BLUE, BLUE + '33') + line('M7 9H17M12 9V17', BLUE, 2))


def corvane_logo(dark):
    return (box(3, 3, 18, 18, ORANGE, ORANGE + '33') + line('M16 8A5 5 0 1 0 16 16', ORANGE, 2))


def phone(dark):
    c = ink(dark)
    return box(7, 2, 10, 20, c) + line('M11 18.5H13', c)


def little_app(dark):
    c = ink(dark)
    return ('<circle cx="12" cy="12" r="9" fill="none" stroke="%s" stroke-width="1.4"/>' % c
            + line('M9 8V13A3 3 0 0 0 15 13A3 3 0 0 0 12 10', ACCENT))


def brainstorm(dark):
    # a light bulb with rays: ideas collected in full screen
    c = ink(dark)
    return (stroke('M9 17.5V16C9 14.5 6.5 13 6.5 10A5.5 5.5 0 0 1 17.5 10C17.5 13 15 14.5 15 16V17.5Z', c, 1.4,
                   ACCENT, extra=' fill-opacity="0.25"')
            + line('M9.5 20H14.5M10.5 22H13.5', c, 1.4) + line('M12 1.5V2.8M3 10H4.3M19.7 10H21M5.6 3.6L6.5 4.5'
                                                                'M18.4 3.6L17.5 4.5', ACCENT, 1.4))


ICONS = [
    # (area path, file, size, painter)
    ('home/%s/home', '4_selectsame.png', 32, select_same),
    ('home/%s/home', '4_select-all.png', 32, select_all),
    ('home/%s/home', '4_full-screen.png', 32, full_screen),
    ('home/%s/home', '4_focus-topic.png', 32, focus_topic),
    ('home/%s/home', '4_drill.png', 32, drill),
    ('home/%s/home', '4_branch.png', 32, branch),
    ('home/%s/home', '4_display-level.png', 32, display_level),
    ('home/%s/home', '4_zoom.png', 32, zoom),
    ('home/%s/home', '4_whole-page.png', 32, whole_page),
    ('home/%s/home', '4_page-width.png', 32, page_width),
    ('home/%s/home', '4_brainstorming.png', 32, brainstorm),
    ('skin/%s', 'user_center.png', 16, user_center),
    ('skin/%s', 'pushWMsg.png', 16, push_bell),
    ('skin/%s', 'pushMsg.png', 16, push_msg),
    ('view/%s/view', 'cry.png', 32, cry),
    ('view/%s/view', 'file.png', 32, file_page),
    ('view/%s/view', 'smartCustomer.png', 32, smart_customer),
    ('dock/%s/dock', '8_tessLog.png', 16, tess_logo),
    ('dock/%s/dock', '8_corvaneLog.png', 16, corvane_logo),
    ('share/%s/share', '1_phone.png', 16, phone),
    ('share/%s/share', '1_littleApp.png', 16, little_app),
]

def main():
    build_foldered(ROOT, RES, ICONS, 'view.qrc', renderer('./render_svg'), svg)


if __name__ == '__main__':
    main()
