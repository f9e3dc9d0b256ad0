#!/usr/bin/env python3
"""Writes the document tab, recovery and right-panel icons as SVG sources
(svg/) and renders them to PNG in the picture folders (image32 = 1x,
image = 2x, w* = dark skin), then writes resources/documents.qrc.
Needs render_svg (resources/widgets/tools/render_svg.cpp):
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_skinned, renderer, stroke, svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/documents
RES = os.path.dirname(ROOT)             # resources
ACCENT = '#00b67f'


def line(d, c, w=1.6):
    return stroke(d, c, w)


def ink(dark):
    return '#d0d0d0' if dark else '#555555'


def document(dark):                     # 14 x 14 tab icon: a page with a small map
    c = ink(dark)
    return svg(14, line('M3 1.5H8.5L11.5 4.5V12.5H3Z', c, 1.1) + line('M8.5 1.5V4.5H11.5', c, 1.1)
               + '<circle cx="7.2" cy="8.3" r="1.3" fill="%s"/>' % ACCENT
               + line('M5 6.8L6.3 7.6M5 9.8L6.3 9M9.4 6.8L8.1 7.6M9.4 9.8L8.1 9', ACCENT, 0.9))


def padlock(dark):                      # 16 x 16 lock of encrypted tabs
    c = ink(dark)
    return svg(16, line('M5 7V5.2A3 3 0 0 1 11 5.2V7', c, 1.3)
               + '<rect x="3.5" y="7" width="9" height="7" rx="1.2" fill="none" stroke="%s" stroke-width="1.3"/>' % c
               + '<circle cx="8" cy="10.3" r="1" fill="%s"/>' % ACCENT)


def right_panel(dark):                  # 24 x 24 "expand the right panel"
    c = ink(dark)
    return svg(24, '<rect x="4" y="5" width="16" height="14" rx="1.5" fill="none" stroke="%s" stroke-width="1.4"/>' % c
               + line('M14.5 5V19', c, 1.4) + line('M11 9.5L8.5 12L11 14.5', ACCENT, 1.4))


def recent_file(dark):                  # 32 x 32 recovered file
    c = ink(dark)
    return svg(32, line('M8 4H19L25 10V28H8Z', c, 1.6) + line('M19 4V10H25', c, 1.6)
               + line('M12.5 19A4 4 0 1 0 14 15.6', ACCENT, 1.6) + line('M12 13.5L14.2 15.8L11.6 17.3', ACCENT, 1.4))


def recovery(dark):                     # 32 x 32 ribbon button "File Recovery"
    c = ink(dark)
    return svg(32, line('M7 3.5H18L24 9.5V28.5H7Z', c, 1.6) + line('M18 3.5V9.5H24', c, 1.6)
               + line('M11.5 18.5A4.5 4.5 0 1 0 13.3 14.8', ACCENT, 1.8) + line('M11 12.5L13.5 14.9L10.6 16.6', ACCENT, 1.6)
               + line('M15.5 16.5V19L17.3 20.2', c, 1.3))


ICONS = [
    ('dock', '6_doc', 14, document),
    ('pro', '5_encryption', 16, padlock),
    ('dock', 'rightPanelIcon', 24, right_panel),
    ('backstage', '1_recentfile', 32, recent_file),
    ('home', '2_recovery', 32, recovery),
]


def main():
    build_skinned(ROOT, RES, ICONS, 'documents.qrc', renderer())


if __name__ == '__main__':
    main()
