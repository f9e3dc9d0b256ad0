#!/usr/bin/env python3
"""Writes the Slideshow page, slide panel and slide show bar icons as SVG sources (svg/) and
renders them to PNG in the four picture folders of their area (image32 = 1x,
image = 2x, w* = dark skin), then writes resources/slides.qrc. Needs render_svg,
built from resources/widgets/tools/render_svg.cpp:
    g++ -std=c++17 -fPIC render_svg.cpp -o render_svg $(pkg-config --cflags --libs Qt5Svg Qt5Gui)
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_foldered, renderer, stroke, svg as icon_svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/slides
RES = os.path.dirname(ROOT)             # resources

ACCENT = '#00b67f'
RED = '#e5484d'
ORANGE = '#d9642b'


def ink(dark):
    return '#d4d4d8' if dark else '#4a4a50'


def svg(size, body):
    return icon_svg(size, body, view=24)


def line(d, color, width=1.5, fill='none'):
    return stroke(d, color, width, fill)


def box(x, y, w, h, color, fill='none', width=1.4, rx=1.2):
    # the renderer reads no #rrggbbaa: a translucent fill becomes an opacity
    opacity = ''
    if fill.startswith('#') and len(fill) == 9:
        fill, opacity = fill[:7], ' fill-opacity="%.2f"' % (int(fill[7:], 16) / 255.0)
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"%s stroke="%s" stroke-width="%s"/>'
            % (x, y, w, h, rx, fill, opacity, color, width))


def dot(x, y, r, color):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (x, y, r, color)


def slide(c, x=3, y=4, w=18, h=13):
    # a slide frame on its stand
    return box(x, y, w, h, c) + line('M%s %sV%s' % (x + w / 2, y + h, y + h + 3), c, 1.3)


def slide_editing(dark):
    c = ink(dark)
    return (box(2, 3, 15, 11, c) + box(5, 6, 9, 5, ACCENT, ACCENT + '33', 1.1)
            + line('M14 21L15 17L21 11L23 13L17 19Z', ACCENT, 1.3))


def auto_create(dark):
    c = ink(dark)
    return (box(2, 8, 13, 10, c) + box(5, 5, 13, 10, c, 'none', 1.1)
            + line('M19 2V6M17 4H21M20.5 9V12M19 10.5H22', ACCENT, 1.4))


def add_topic(dark):
    c = ink(dark)
    return slide(c, 2, 3, 15, 11) + dot(18, 17, 5, ACCENT) + line('M18 14.5V19.5M15.5 17H20.5', '#ffffff', 1.6)


def delete_all(dark):
    c = ink(dark)
    return (box(2, 7, 13, 10, c, 'none', 1.1) + box(5, 4, 13, 10, c)
            + line('M15 15L21 21M21 15L15 21', RED, 1.8))


def delete_current(dark):
    c = ink(dark)
    return slide(c, 2, 3, 15, 11) + line('M14 18H22', RED, 2)


def rename(dark):
    c = ink(dark)
    return (box(2, 8, 15, 8, c) + line('M5 12H10', c, 1.3)
            + line('M13 20L14 16L20 10L22 12L16 18Z', ACCENT, 1.3))


def play(dark):
    c = ink(dark)
    return ('<circle cx="12" cy="12" r="9.5" fill="none" stroke="%s" stroke-width="1.4"/>' % c
            + '<path d="M10 7.5L16.5 12L10 16.5Z" fill="%s"/>' % ACCENT)


def travel_topic(dark):
    c = ink(dark)
    return (box(2, 9, 6, 5, c) + box(16, 3, 6, 5, c) + box(16, 16, 6, 5, ACCENT, ACCENT + '44')
            + line('M8 11.5H11M11 5.5V18.5M11 5.5H16M11 18.5H16', c, 1.2)
            + line('M3 21C6 21 8 19 9 17', ACCENT, 1.3) + '<path d="M8 15.5L10 16.5L8.6 18.4Z" fill="%s"/>' % ACCENT)


def travel_branch(dark):
    c = ink(dark)
    return (box(2, 9.5, 5, 5, c) + line('M7 12H10M10 4V20M10 4H13M10 12H13M10 20H13', c, 1.2)
            + box(13, 2, 9, 4, c) + box(13, 10, 9, 4, ACCENT, ACCENT + '44') + box(13, 18, 9, 4, c)
            + line('M11.5 8.5H23.5V15.5H11.5Z', ACCENT, 1.0))


def export_ppt(dark):
    c = ink(dark)
    return (box(3, 2, 14, 18, c) + box(6, 6, 8, 6, ORANGE, ORANGE + '33', 1.1)
            + line('M14 18H22M19 15L22 18L19 21', ACCENT, 1.6))


def slide_ppt(dark):
    c = ink(dark)
    return (box(3, 3, 18, 13, c) + '<rect x="6" y="6" width="6" height="7" fill="%s"/>' % ORANGE
            + line('M14 7.5H18M14 10.5H18', c, 1.2) + line('M12 16V21M8 21H16', c, 1.3))


def slide_pdf(dark):
    c = ink(dark)
    return (line('M5 2H15L20 7V22H5Z', c, 1.4) + line('M15 2V7H20', c, 1.2)
            + box(7.5, 12, 10, 6, RED, RED + '33', 1.1) + line('M9.5 16V14H11M13 14V16M15 14H16', RED, 1.0))


def print_slides(dark):
    c = ink(dark)
    return (box(6, 2, 12, 6, c) + box(2, 8, 20, 9, c) + box(6, 14, 12, 8, c, ACCENT + '33')
            + line('M8.5 17H15.5M8.5 19.5H13', ACCENT, 1.2) + dot(18.5, 11, 1, ACCENT))


# The slide show's bottom bar: ink of the bar's skin (dark on the light strip,
# light on the dark one), one green accent.
def prior(dark):
    return line('M15 5L8 12L15 19', ink(dark), 2.2)


def next_page(dark):
    return line('M9 5L16 12L9 19', ink(dark), 2.2)


def lens(dark, plus):
    c = ink(dark)
    body = ('<circle cx="10" cy="10" r="6.5" fill="none" stroke="%s" stroke-width="1.8"/>' % c
            + line('M15 15L21 21', c, 2.4) + line('M7 10H13', ACCENT, 1.8))
    return body + (line('M10 7V13', ACCENT, 1.8) if plus else '')


def zoom_in(dark):
    return lens(dark, True)


def zoom_out(dark):
    return lens(dark, False)


def fit_view(dark):
    c = ink(dark)
    return (line('M3 8V3H8M16 3H21V8M21 16V21H16M8 21H3V16', c, 1.8)
            + box(7.5, 8, 9, 8, ACCENT, ACCENT + '44', 1.4))


def exit_show(dark):
    c = ink(dark)
    return (line('M10 3H4V21H10', c, 1.8) + line('M9 12H21', ACCENT, 2)
            + line('M17 8L21 12L17 16', ACCENT, 2))


def brightness(dark):
    c = ink(dark)
    rays = ''.join('M%.2f %.2fL%.2f %.2f' % (12 + 7 * cx, 12 + 7 * cy, 12 + 10 * cx, 12 + 10 * cy)
                   for cx, cy in [(1, 0), (0.7071, 0.7071), (0, 1), (-0.7071, 0.7071),
                                  (-1, 0), (-0.7071, -0.7071), (0, -1), (0.7071, -0.7071)])
    return (line(rays, c, 1.8) + '<circle cx="12" cy="12" r="4.5" fill="%s"/>' % ACCENT)


def add_deck(dark):
    c = ink(dark)
    return line('M12 4V20M4 12H20', c, 2)


ICONS = [
    # (area path, file, size, painter)
    ('home/%s/home', '4_slide-editing.png', 32, slide_editing),
    ('home/%s/home', '5_autocreate.png', 32, auto_create),
    ('home/%s/home', '5_addtopic.png', 32, add_topic),
    ('home/%s/home', '5_delall.png', 32, delete_all),
    ('home/%s/home', '4_play.png', 32, play),
    ('home/%s/home', '4_trave-topic.png', 32, travel_topic),
    ('home/%s/home', '4_travebranch.png', 32, travel_branch),
    ('home/%s/home', '5_exportppt.png', 32, export_ppt),
    ('home/%s/home', '5_print.png', 32, print_slides),
    ('slide/%s/slide', '1_slideppt.png', 32, slide_ppt),
    ('slide/%s/slide', '1_slidepdf.png', 32, slide_pdf),
    ('slide/%s/slide', '1_autocreate.png', 16, auto_create),
    ('slide/%s/slide', '1_addtopic.png', 16, add_topic),
    ('slide/%s/slide', '1_rename.png', 16, rename),
    ('slide/%s/slide', '1_delcurrent.png', 16, delete_current),
    ('slide/%s/slide', '1_delall.png', 16, delete_all),
    ('slide/%s/slide', '1_play.png', 16, play),
    ('dock/%s/dock', '2_add.png', 16, add_deck),
    ('view/%s/view', '1_prior.png', 16, prior),
    ('view/%s/view', '1_next.png', 16, next_page),
    ('view/%s/view', '1_zoom.png', 16, zoom_in),
    ('view/%s/view', '1_narrow.png', 16, zoom_out),
    ('view/%s/view', '2_fitview.png', 16, fit_view),
    ('view/%s/view', '3_exit.png', 16, exit_show),
    ('view/%s/view', 'brightness.png', 16, brightness),
]


def main():
    build_foldered(ROOT, RES, ICONS, 'slides.qrc', renderer('./render_svg'), svg)


if __name__ == '__main__':
    main()
