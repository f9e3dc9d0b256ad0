#!/usr/bin/env python3
"""Writes the task page's button icons as SVG sources (svg/) and renders them
to PNG in the four picture folders (image32 = 1x, image = 2x, w* = dark skin),
then writes resources/task.qrc. Needs render_svg
(resources/widgets/tools/render_svg.cpp):
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_skinned, renderer, stroke, svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/task
RES = os.path.dirname(ROOT)             # resources
GREEN = '#00b67f'
RED = '#e0504a'


def ink(dark):
    return '#d0d0d0' if dark else '#555555'


def bars(c, scale=1.0):
    # three Gantt bars, staggered
    s = scale
    return ''.join('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
                   % (x * s, y * s, w * s, 2.6 * s, 0.8 * s, col)
                   for x, y, w, col in ((3, 4, 8, c), (7, 9.5, 9, GREEN), (12, 15, 8, c)))


def gantt(dark):
    c = ink(dark)
    return svg(24, bars(c) + stroke('M2 2.5V21.5H22', c, 1.3))


def gantt_option(dark):
    c = ink(dark)
    gear = ('<circle cx="17.5" cy="17.5" r="2" fill="none" stroke="%s" stroke-width="1.4"/>' % c
            + stroke('M17.5 12.8V14.2M17.5 20.8V22.2M12.8 17.5H14.2M20.8 17.5H22.2'
                     'M14.2 14.2L15.1 15.1M19.9 19.9L20.8 20.8M14.2 20.8L15.1 19.9M19.9 15.1L20.8 14.2', c, 1.4))
    return svg(24, bars(c, 0.75) + stroke('M2 2.5V17', c, 1.3) + gear)


def task_card(c):
    return ('<rect x="3" y="4" width="13" height="15" rx="1.6" fill="none" stroke="%s" stroke-width="1.5"/>' % c
            + stroke('M6 8.5H13M6 12H13M6 15.5H10', c, 1.3))


def add_task(dark):
    return svg(24, task_card(ink(dark)) + stroke('M18.5 13V21M14.5 17H22.5', GREEN, 1.8))


def delete_task(dark):
    return svg(24, task_card(ink(dark)) + stroke('M15.5 14L21.5 20M21.5 14L15.5 20', RED, 1.8))


def cards(c):
    return ('<rect x="6" y="2.5" width="12" height="13" rx="1.4" fill="none" stroke="%s" stroke-width="1.3"/>' % c
            + task_card(c))


def add_all(dark):
    return svg(24, cards(ink(dark)) + stroke('M18.5 13V21M14.5 17H22.5', GREEN, 1.8))


def delete_all(dark):
    return svg(24, cards(ink(dark)) + stroke('M15.5 14L21.5 20M21.5 14L15.5 20', RED, 1.8))


ICONS = [
    ('dock', '4_gantt', 24, gantt),
    ('dock', '4_ganttoption', 24, gantt_option),
    ('dock', '4_addgantt', 24, add_task),
    ('dock', '4_deletegantt', 24, delete_task),
    ('dock', '4_addall', 24, add_all),
    ('dock', '4_deleteall', 24, delete_all),
]


def main():
    build_skinned(ROOT, RES, ICONS, 'task.qrc', renderer())


if __name__ == '__main__':
    main()
