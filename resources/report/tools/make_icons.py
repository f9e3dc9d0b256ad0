#!/usr/bin/env python3
"""Writes the issue report's pictures as SVG sources (svg/) and renders them to PNG
(image32 = 1x, image = 2x), then writes resources/report.qrc. Needs render_svg
(built from resources/widgets/tools/render_svg.cpp):
    python3 make_icons.py ../../widgets/tools/render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import render, renderer, stroke, svg, write_qrc  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/report
RES = os.path.dirname(ROOT)             # resources


def cry():
    # A sad face with a tear: the report follows a failure.
    return svg(48, '<circle cx="24" cy="24" r="21" fill="#ffd54a" stroke="#e0a800" stroke-width="1.5"/>'
               '<circle cx="16.5" cy="20" r="2.6" fill="#5a4500"/><circle cx="31.5" cy="20" r="2.6" fill="#5a4500"/>'
               + stroke('M15 35Q24 27 33 35', '#5a4500', 2.4)
               + '<path d="M13.5 25Q11 30 13.5 32.5Q16 30 13.5 25Z" fill="#4aa3f0"/>')


def file_icon():
    # A sheet with a folded corner: the attachment.
    return svg(16, stroke('M4 1.8H9.6L12.6 4.8V14.2H4Z', '#037fff', 1.2, fill='#ffffff')
               + stroke('M9.4 1.9V5H12.5', '#037fff', 1.1)
               + stroke('M6 8.2H10.6M6 10.6H10.6', '#037fff', 1.0))


# (qrc alias pattern for the folder and scale, size at 1x, painter)
ICONS = [('view/%s/view/%s', 'cry', 48, cry), ('view/%s/view/%s', 'file', 16, file_icon)]


def main():
    program = renderer(os.path.join(RES, 'widgets', 'tools', 'render_svg'))
    svg_dir = os.path.join(ROOT, 'svg')
    os.makedirs(svg_dir, exist_ok=True)
    jobs = []
    entries = []
    for pattern, name, size, paint in ICONS:
        source = os.path.join(svg_dir, name + '.svg')
        with open(source, 'w') as f:
            f.write(paint())
        for folder, scale in (('image32', 1), ('image', 2)):
            # The large cry picture is named cry@2x.png.
            file = name + ('@2x' if scale == 2 and name == 'cry' else '') + '.png'
            alias = pattern % (folder, file)
            out = os.path.join(ROOT, alias)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            jobs += [out, str(size * scale), str(size * scale), source]
            entries.append((alias, os.path.relpath(out, RES)))
    render(program, jobs)
    write_qrc(os.path.join(RES, 'report.qrc'), entries)


if __name__ == '__main__':
    main()
