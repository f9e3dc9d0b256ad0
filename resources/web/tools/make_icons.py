#!/usr/bin/env python3
"""Writes the web dialogs' title-bar icons (Refresh, Home), the white close
cross of dark title strips and the sign-in prompt picture of the phone picture
panel as SVG sources (svg/) and renders them to PNG (image32 = 1x, image = 2x,
w* = dark skin), then writes resources/web.qrc.
Needs render_svg (resources/widgets/tools/render_svg.cpp):
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import ACCENT, render, renderer, skinned_jobs, stroke, svg, write_qrc  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/web
RES = os.path.dirname(ROOT)             # resources


def ink(dark):
    return '#e4e4e4' if dark else '#3c3c3c'


# 14 x 14 title-bar buttons
def refresh(dark):
    c = ink(dark)
    return svg(14, stroke('M11.5 7A4.5 4.5 0 1 1 10.2 3.8', c, 1.4)
               + stroke('M10.6 1.4V4.3H7.7', c, 1.4))


def home(dark):
    c = ink(dark)
    return svg(14, stroke('M1.8 6.8L7 2.2L12.2 6.8', c, 1.4)
               + stroke('M3.3 5.8V11.8H10.7V5.8', c, 1.4) + stroke('M5.9 11.8V8.6H8.1V11.8', c, 1.2))


def close_white(_dark):
    return svg(12, stroke('M2 2L10 10M10 2L2 10', '#ffffff', 1.4))


# 96 x 96 sign-in prompt: a phone sending a picture
def signin(dark):
    c = '#c8c8c8' if dark else '#5a5a5a'
    return svg(96, '<rect x="30" y="12" width="36" height="66" rx="6" fill="none" stroke="%s" stroke-width="3"/>' % c
               + stroke('M43 70H53', c, 3)
               + '<rect x="37" y="24" width="22" height="18" rx="2" fill="none" stroke="%s" stroke-width="2.4"/>'
               % ACCENT + stroke('M38 40L45 33L50 37L53 34L58 40', ACCENT, 2.2)
               + stroke('M48 50V62M43 55L48 50L53 55', ACCENT, 2.6))


def main():
    program = renderer()
    jobs = []
    entries = []
    icons = [('web', '1_refresh', 14, refresh, (False, True)),
             ('web', '1_home', 14, home, (False, True)),
             ('dock', '1_libclose-white', 12, close_white, (False,)),
             ('dock', '6_signin', 96, signin, (False, True))]
    for area, name, size, paint, skins in icons:
        for dark in skins:
            svg_dir = os.path.join(ROOT, 'svg', 'dark' if dark else 'light', area)
            os.makedirs(svg_dir, exist_ok=True)
            svg_path = os.path.join(svg_dir, name + '.svg')
            with open(svg_path, 'w') as f:
                f.write(paint(dark))
            j, e = skinned_jobs(ROOT, RES, area, name, size, svg_path, dark)
            jobs += j
            entries += e
    render(program, jobs)
    write_qrc(os.path.join(RES, 'web.qrc'), entries, indent='  ')


if __name__ == '__main__':
    main()
