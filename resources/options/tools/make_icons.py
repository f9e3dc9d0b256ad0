#!/usr/bin/env python3
"""Writes the pictures of the Options page and the ribbon corner's Options
button as SVG sources (svg/) and renders them to PNG in the four picture
folders of their area (image32 = 1x, image = 2x, w* = dark skin), then writes
resources/options.qrc. Needs render_svg, built from
resources/widgets/tools/render_svg.cpp:
    g++ -std=c++17 -fPIC render_svg.cpp -o render_svg $(pkg-config --cflags --libs Qt5Svg Qt5Gui)
    python3 make_icons.py ./render_svg
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_foldered, renderer, stroke, svg as icon_svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/options
RES = os.path.dirname(ROOT)             # resources

ACCENT = '#00b67f'


def svg(size, body):
    return icon_svg(size, body, view=24)


def ink(dark):
    return '#d4d4d8' if dark else '#4a4a50'


def line(d, color, width=1.6, fill='none'):
    return stroke(d, color, width, fill)


def circle(cx, cy, r, color, width=1.6):
    return ('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s"/>'
            % (cx, cy, r, color, width))


def dot(cx, cy, r, color):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (cx, cy, r, color)


def gear_path(cx, cy, outer, inner, teeth=8):
    """A toothed wheel outline: each tooth a flat top between two flanks."""
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step - math.pi / 2
        for angle, r in ((a - step * 0.36, inner), (a - step * 0.18, outer),
                         (a + step * 0.18, outer), (a + step * 0.36, inner)):
            pts.append('%.2f %.2f' % (cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return 'M' + 'L'.join(pts) + 'Z'


def gear(color, width=1.6):
    return line(gear_path(12, 12, 9.5, 7.2), color, width) + circle(12, 12, 2.8, color, width)


# ---- the section list (24 x 24), normal in ink, selected in the accent colour
def general(color):                      # three sliders
    return (line('M4 6H20M4 12H20M4 18H20', color, 1.6)
            + dot(9, 6, 2.3, color) + dot(15.5, 12, 2.3, color) + dot(7, 18, 2.3, color))


def format_(color):                      # a letter with an underline
    return line('M6.5 16.5L12 4L17.5 16.5M8.7 11.8H15.3', color, 1.7) + line('M4.5 20.5H19.5', color, 1.8)


def network(color):                      # a globe
    return (circle(12, 12, 8.5, color) + '<ellipse cx="12" cy="12" rx="3.8" ry="8.5" fill="none" stroke="%s" '
            'stroke-width="1.4"/>' % color + line('M4 9H20M4 15H20', color, 1.3))


def language(color):                     # two speech bubbles, the front one with a letter
    return (line('M2.5 3H14V12.5H8.5L5 15.5V12.5H2.5Z', color, 1.5)
            + line('M5.4 10.4L8.25 5L11.1 10.4M6.4 8.6H10.1', color, 1.4)
            + line('M16.5 7.5H21.5V17.5H19V20.5L15.5 17.5H10V15', color, 1.5))


def shortcut(color):                     # a keyboard
    keys = ''.join(dot(x, y, 1.05, color) for y in (9.5, 12.8) for x in (6.5, 9.8, 13.1, 16.4))
    return ('<rect x="3" y="6" width="18" height="12.5" rx="2" fill="none" stroke="%s" stroke-width="1.6"/>' % color
            + keys + line('M8 16H16', color, 1.6))


def section(paint, selected):
    def painter(dark):
        return paint(ACCENT if selected else ink(dark))
    return painter


# ---- the File menu entry (24 x 24) and the ribbon corner button (16 x 16)
def entry(hover):
    # The hovered or open entry sits on the menu's accent row in the light skin.
    def painter(dark):
        if not hover:
            return gear(ink(dark))
        return gear(ACCENT if dark else '#ffffff')
    return painter


def corner(dark):
    return gear(ink(dark), 1.7)


# ---- tip beside a check box (16 x 16): an "i" in a ring
def tip(dark):
    c = '#9a9aa2' if dark else '#8a8a92'
    return circle(12, 12, 9, c, 1.8) + dot(12, 7.6, 1.5, c) + line('M12 11V17', c, 2.2)


COOL = 'backstage/%s/backstage/cool'
ICONS = []
# The names are those the Options page loads, spelling included.
for normal, selected, paint in (('1_opt_normal', '1_opt_normal_hover', general),
                                ('1_opt_format', '1_opt_format_hover', format_),
                                ('1_opt_networkAgent', '1_opt_networkAgent_hover', network),
                                ('1_opt_languge', '1_opt_language_hover', language),
                                ('1_opt_shortCutKey', '1_opt_shortCutKey_hover', shortcut)):
    ICONS.append((COOL, normal + '.png', 24, section(paint, False)))
    ICONS.append((COOL, selected + '.png', 24, section(paint, True)))
ICONS += [
    (COOL, '1_option_normal.png', 24, entry(False)),
    (COOL, '1_option_hover.png', 24, entry(True)),
    ('backstage/%s/backstage', '16_tip.png', 16, tip),
    ('skin/%s', 'option.png', 16, corner),
]


def main():
    os.makedirs(os.path.join(ROOT, 'svg'), exist_ok=True)
    build_foldered(ROOT, RES, ICONS, 'options.qrc', renderer('./render_svg'), svg)


if __name__ == '__main__':
    main()
