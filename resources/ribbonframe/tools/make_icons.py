#!/usr/bin/env python3
"""Writes the ribbon-frame icons as SVG sources (svg/) and renders them to PNG
in the four picture folders of their area (image32 = 1x, image = 2x, w* = dark
skin), then writes resources/ribbonframe.qrc. Needs render_svg, built from
resources/widgets/tools/render_svg.cpp:
    g++ -std=c++17 -fPIC render_svg.cpp -o render_svg $(pkg-config --cflags --libs Qt5Svg Qt5Gui)
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_foldered, renderer, stroke, svg as icon_svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/ribbonframe
RES = os.path.dirname(ROOT)             # resources

ACCENT = '#00b67f'
RED = '#e5484d'
BLUE = '#3b82f6'


def svg(size, body):
    return icon_svg(size, body, view=24)


def line(d, color, width=1.6, fill='none'):
    return stroke(d, color, width, fill)


def ink(dark):
    return '#d4d4d8' if dark else '#4a4a50'


def solid(d, color):
    return '<path d="%s" fill="%s"/>' % (d, color)


# name -> (area, size at 1x, painter(dark) -> svg body)
def undo(dark):
    return line('M8 5L4 9L8 13', ink(dark)) + line('M4 9H14A5 5 0 0 1 14 19H9', ink(dark))


def redo(dark):
    return line('M16 5L20 9L16 13', ink(dark)) + line('M20 9H10A5 5 0 0 0 10 19H15', ink(dark))


def new_add(dark):
    return (line('M6 3H14L19 8V21H6Z', ink(dark)) + line('M14 3V8H19', ink(dark))
            + line('M12.5 11V17M9.5 14H15.5', ACCENT, 1.8))


def open_(dark):
    return (line('M3 6V19H18L21 10H7L4 19', ink(dark)) + line('M3 6H9L11 8H17V10', ink(dark)))


def save(dark):
    return (line('M4 4H16L20 8V20H4Z', ink(dark)) + line('M8 4V9H15V4', ink(dark))
            + line('M7 20V14H17V20', ink(dark)))


def print_(dark):
    return (line('M7 9V3H17V9', ink(dark)) + line('M7 17H4V9H20V17H17', ink(dark))
            + line('M7 14H17V21H7Z', ink(dark)))


def export(dark):
    return (line('M13 4H6V20H18V10', ink(dark)) + line('M12 14L20 6M15 5H21V11', ACCENT, 1.8))


def mind_map(dark):
    c = ink(dark)
    return ('<rect x="9" y="10" width="6" height="4" rx="1.5" fill="%s"/>' % ACCENT
            + line('M9 12H6M15 12H18M6 6V18M18 6V18M6 6H4M6 18H4M18 6H20M18 18H20', c, 1.4)
            + '<circle cx="3" cy="6" r="1.3" fill="%s"/><circle cx="3" cy="18" r="1.3" fill="%s"/>' % (c, c)
            + '<circle cx="21" cy="6" r="1.3" fill="%s"/><circle cx="21" cy="18" r="1.3" fill="%s"/>' % (c, c))


def outline(dark):
    c = ink(dark)
    return (line('M4 5H6M9 5H20', c) + line('M7 10H9M12 10H20', c) + line('M7 15H9M12 15H20', c)
            + line('M4 20H6M9 20H20', c) + line('M5 6V20', ACCENT, 1.2))


def out_pdf(dark):
    return (line('M6 3H14L19 8V21H6Z', ink(dark)) + '<rect x="3" y="12" width="13" height="7" rx="1.5" fill="%s"/>' % RED
            + '<text x="9.5" y="17.6" font-family="sans-serif" font-size="5.2" font-weight="bold" fill="#fff" '
              'text-anchor="middle">PDF</text>')


def out_pic(dark):
    return (line('M3 5H21V19H3Z', ink(dark)) + '<circle cx="8" cy="9.5" r="1.8" fill="%s"/>' % ACCENT
            + solid('M4 18L10 12L14 16L17 13L20 16V18Z', ACCENT))


def publish(dark):
    return (line('M12 15V4M7.5 8.5L12 4L16.5 8.5', ACCENT, 1.8) + line('M4 14V20H20V14', ink(dark)))


def share(dark):
    c = ink(dark)
    return ('<circle cx="18" cy="5.5" r="2.6" fill="none" stroke="%s" stroke-width="1.6"/>' % c
            + '<circle cx="6" cy="12" r="2.6" fill="none" stroke="%s" stroke-width="1.6"/>' % c
            + '<circle cx="18" cy="18.5" r="2.6" fill="none" stroke="%s" stroke-width="1.6"/>' % c
            + line('M8.3 10.8L15.7 6.7M8.3 13.2L15.7 17.3', c, 1.4))


def import_(dark):
    return (line('M12 3V14M7.5 9.5L12 14L16.5 9.5', ACCENT, 1.8) + line('M4 14V20H20V14', ink(dark)))


def ribbon_minimize(dark):
    return line('M6 14.5L12 8.5L18 14.5', ink(dark), 1.8)


def ribbon_maximize(dark):
    return line('M6 9.5L12 15.5L18 9.5', ink(dark), 1.8)


def user_help(dark):
    c = ink(dark)
    return ('<circle cx="12" cy="12" r="9" fill="none" stroke="%s" stroke-width="1.6"/>' % c
            + line('M9.3 9.5A2.8 2.8 0 1 1 12 13V14.3', c, 1.6)
            + '<circle cx="12" cy="17.3" r="1.1" fill="%s"/>' % c)


def skin(dark):
    c = ink(dark)
    return (line('M12 3A9 9 0 1 0 12 21C13.5 21 14 20 13.4 18.8C12.8 17.5 13.6 16 15 16H17A4 4 0 0 0 21 12'
                 'A9 9 0 0 0 12 3Z', c)
            + '<circle cx="7.5" cy="11" r="1.4" fill="%s"/>' % ACCENT
            + '<circle cx="10.5" cy="7" r="1.4" fill="%s"/>' % BLUE
            + '<circle cx="15.5" cy="8" r="1.4" fill="%s"/>' % RED)


def user(dark):
    c = ink(dark)
    return ('<circle cx="12" cy="8.5" r="4" fill="none" stroke="%s" stroke-width="1.6"/>' % c
            + line('M4.5 20.5A7.5 7.5 0 0 1 19.5 20.5', c))


def new_guide(dark):
    return (line('M12 3L20 7L12 11L4 7Z', ink(dark)) + line('M7 9V14C9 16 15 16 17 14V9', ink(dark))
            + line('M20 7V12', ACCENT))


def picture_text_guide(dark):
    return (line('M4 4H20V20H4Z', ink(dark)) + line('M7 8H17M7 12H13M7 16H15', ink(dark), 1.3)
            + '<circle cx="17" cy="16" r="1.6" fill="%s"/>' % ACCENT)


def video_guide(dark):
    return line('M3 6H17V18H3Z', ink(dark)) + line('M17 10L21 7.5V16.5L17 14', ink(dark)) + solid('M8 9V15L12.5 12Z', ACCENT)


def shortcut(dark):
    c = ink(dark)
    return (line('M2.5 7H21.5V18H2.5Z', c)
            + line('M6 10.5H6.01M9.5 10.5H9.51M13 10.5H13.01M16.5 10.5H16.51M8 14.5H16', c, 1.8))


def update_log(dark):
    return (line('M6 3H18V21H6Z', ink(dark)) + line('M9 8H15M9 12H15M9 16H12', ink(dark), 1.3)
            + '<circle cx="17.5" cy="17.5" r="3.5" fill="%s"/>' % ACCENT + line('M17.5 15.8V17.6L18.7 18.4', '#ffffff', 1.1))


def smart_service(dark):
    c = ink(dark)
    return (line('M5 13V11A7 7 0 0 1 19 11V13', c) + line('M3.5 12.5H6.5V17.5H3.5ZM17.5 12.5H20.5V17.5H17.5Z', c)
            + line('M19 17.5V19A2 2 0 0 1 17 21H13', ACCENT))


def save_as(dark, hover):
    c = ACCENT if hover else ink(dark)
    return (line('M4 4H16L20 8V20H4Z', c) + line('M8 4V9H15V4', c) + line('M7 20V14H13', c)
            + line('M14.5 19.5L19.5 14.5', ACCENT if hover else c, 1.6))


def exit_(dark, hover):
    c = RED if hover else ink(dark)
    return line('M10 4H4V20H10', c) + line('M9 12H20M16 8L20 12L16 16', c)


def community(dark, hover):
    # a shared map: a framed picture of a small map with a heart badge
    c = ACCENT if hover else ink(dark)
    return (line('M3 5H17V17H3Z', c) + line('M7 11H10M10 11L13 8M10 11L13 14', c, 1.4)
            + solid('M18 13.5C16.8 12.3 15 13.1 15 14.7C15 16.4 17.1 17.9 18 19C18.9 17.9 21 16.4 21 14.7'
                    'C21 13.1 19.2 12.3 18 13.5Z', RED if hover else c))


ICONS = [
    # (area path, file, size, painter)
    ('home/%s/home', '2_undo.png', 16, undo),
    ('home/%s/home', '2_redo.png', 16, redo),
    ('home/%s/home', '2_newAdd.png', 16, new_add),
    ('home/%s/home', '1_open.png', 16, open_),
    ('home/%s/home', '2_save.png', 16, save),
    ('home/%s/home', '2_print.png', 16, print_),
    ('home/%s/home', '2_export.png', 16, export),
    ('home/%s/home', '2_out_ramiFlow.png', 32, mind_map),
    ('home/%s/home', '2_outline.png', 32, outline),
    ('home/%s/home', '2_outPdf.png', 20, out_pdf),
    ('home/%s/home', '2_outPic.png', 20, out_pic),
    ('home/%s/home', '2_publish.png', 20, publish),
    ('home/%s/home', '2_share.png', 20, share),
    ('backstage/%s/backstage', '15_import.png', 16, import_),
    ('backstage/%s/backstage/cool', '1_saveAs_normal.png', 20, lambda d: save_as(d, False)),
    ('backstage/%s/backstage/cool', '1_saveAs_hover.png', 20, lambda d: save_as(d, True)),
    ('backstage/%s/backstage/cool', '1_exit_normal.png', 20, lambda d: exit_(d, False)),
    ('backstage/%s/backstage/cool', '1_exit_hover.png', 20, lambda d: exit_(d, True)),
    ('backstage/%s/backstage/cool', '1_community_normal.png', 20, lambda d: community(d, False)),
    ('backstage/%s/backstage/cool', '1_community_hover.png', 20, lambda d: community(d, True)),
    ('skin/%s', 'ribbonMinimize.png', 16, ribbon_minimize),
    ('skin/%s', 'ribbonMaximize.png', 16, ribbon_maximize),
    ('skin/%s', 'user_help.png', 16, user_help),
    ('skin/%s', 'share.png', 16, share),
    ('skin/%s', 'publish.png', 16, publish),
    ('skin/%s', 'skin.png', 16, skin),
    ('dock/%s/dock', '2_user.png', 16, user),
    ('dock/%s/dock', '9_newGuide.png', 20, new_guide),
    ('dock/%s/dock', '9_pictureTextGuide.png', 20, picture_text_guide),
    ('dock/%s/dock', '9_videoGuide.png', 20, video_guide),
    ('dock/%s/dock', '9_shortCut.png', 20, shortcut),
    ('dock/%s/dock', '9_updateLog.png', 20, update_log),
    ('dock/%s/dock', '9_smartService.png', 20, smart_service),
]

def main():
    build_foldered(ROOT, RES, ICONS, 'ribbonframe.qrc', renderer('./render_svg'), svg)


if __name__ == '__main__':
    main()
