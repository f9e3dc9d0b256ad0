#!/usr/bin/env python3
"""Writes the widget icons as SVG sources (svg/) and renders them to PNG in the
four picture folders (image32 = 1x, image = 2x, w* = dark skin), then writes
resources/widgets2.qrc. Needs render_svg (built from render_svg.cpp):
    g++ -std=c++17 -fPIC render_svg.cpp -o render_svg $(pkg-config --cflags --libs Qt5Svg Qt5Gui)
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import render, renderer, stroke, svg as icon_svg, write_qrc  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/widgets
RES = os.path.dirname(ROOT)             # resources

ACCENT = '#00b67f'
ACCENT_HOVER = '#00ca8d'


def svg(w, h, body):
    return icon_svg(w, body, h)


def stroke_path(d, color, width, cap='round'):
    return stroke(d, color, width, cap=cap)


def close2(dark):
    c = '#d6d6d6' if dark else '#5c5c5c'
    return svg(16, 16, stroke_path('M4.5 4.5L11.5 11.5M11.5 4.5L4.5 11.5', c, 1.4))


def tick(dark):
    return svg(16, 16, stroke_path('M3.5 8.5L6.6 11.5L12.5 4.8', ACCENT, 1.7))


def right(dark):
    c = '#bdbdbd' if dark else '#777777'
    return svg(9, 9, stroke_path('M3.2 1.6L6 4.5L3.2 7.4', c, 1.2))


def up(dark):
    c = '#c8c8c8' if dark else '#666666'
    return svg(8, 8, stroke_path('M1.6 5.4L4 3L6.4 5.4', c, 1.2))


def down(dark):
    c = '#c8c8c8' if dark else '#666666'
    return svg(8, 8, stroke_path('M1.6 3L4 5.4L6.4 3', c, 1.2))


def dropdown(dark):
    c = '#cccccc' if dark else '#555555'
    return svg(10, 10, stroke_path('M2.2 3.8L5 6.6L7.8 3.8', c, 1.3))


def dot(dark):
    return svg(8, 8, '<circle cx="4" cy="4" r="3.5" fill="#f5484d"/>')


CHECK_MARK = 'M3.6 7.2L6 9.6L10.4 4.8'


def box_colors(dark, state):
    if dark:
        base = {'fill': '#2e2e30', 'stroke': '#5c5c60'}
        disabled = {'fill': '#38383a', 'stroke': '#48484b'}
        checked_disabled = '#2f5d4e'
    else:
        base = {'fill': '#ffffff', 'stroke': '#c4c4c8'}
        disabled = {'fill': '#f2f2f2', 'stroke': '#dcdcde'}
        checked_disabled = '#a6dfcc'
    return base, disabled, checked_disabled


def checkbox(state):
    def make(dark):
        base, disabled, checked_disabled = box_colors(dark, state)
        rect = '<rect x="0.75" y="0.75" width="12.5" height="12.5" rx="3" fill="%s" stroke="%s" stroke-width="1"/>'
        if state == 'normal':
            body = rect % (base['fill'], base['stroke'])
        elif state == 'hover':
            body = rect % (base['fill'], ACCENT)
        elif state == 'disabled':
            body = rect % (disabled['fill'], disabled['stroke'])
        else:
            fill = {'checked': ACCENT, 'checked_hover': ACCENT_HOVER, 'disabled_checked': checked_disabled}[state]
            body = rect % (fill, fill) + stroke_path(CHECK_MARK, '#ffffff', 1.6)
        return svg(14, 14, body)
    return make


def radio(state):
    def make(dark):
        base, disabled, checked_disabled = box_colors(dark, state)
        ring = '<circle cx="7" cy="7" r="6.25" fill="%s" stroke="%s" stroke-width="1"/>'
        inner = '<circle cx="7" cy="7" r="3" fill="%s"/>'
        if state == 'normal':
            body = ring % (base['fill'], base['stroke'])
        elif state == 'hover':
            body = ring % (base['fill'], ACCENT)
        elif state == 'disabled':
            body = ring % (disabled['fill'], disabled['stroke'])
        else:
            color = {'checked': ACCENT, 'checked_hover': ACCENT_HOVER, 'disabled_checked': checked_disabled}[state]
            body = ring % (base['fill'] if state != 'disabled_checked' else disabled['fill'], color) + inner % color
        return svg(14, 14, body)
    return make


def add_menu_new(dark):
    return svg(36, 16, '<rect x="0" y="1" width="36" height="14" rx="7" fill="#ff6a3d"/>'
                       '<text x="18" y="11.6" font-family="DejaVu Sans, sans-serif" font-size="9" font-weight="bold" '
                       'fill="#ffffff" text-anchor="middle">NEW</text>')


def spinner(dark):
    import math
    parts = []
    for k in range(12):
        a = math.radians(k * 30 - 90)
        x1, y1 = 10 + 5 * math.cos(a), 10 + 5 * math.sin(a)
        x2, y2 = 10 + 8.5 * math.cos(a), 10 + 8.5 * math.sin(a)
        opacity = 0.15 + 0.85 * k / 11
        parts.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" stroke-width="2" '
                     'stroke-linecap="round" stroke-opacity="%.2f"/>' % (x1, y1, x2, y2, ACCENT, opacity))
    return svg(20, 20, ''.join(parts))


def branch_right(dark):
    c = '#bdbdbd' if dark else '#6a6a6a'
    return svg(10, 10, '<path d="M3.5 2L7.5 5L3.5 8Z" fill="%s"/>' % c)


def branch_down(dark):
    c = '#bdbdbd' if dark else '#6a6a6a'
    return svg(10, 10, '<path d="M2 3.5L8 3.5L5 7.5Z" fill="%s"/>' % c)


def app_icon(dark):
    return svg(16, 16,
               '<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">'
               '<stop offset="0" stop-color="#1fd39a"/><stop offset="1" stop-color="#00a070"/></linearGradient></defs>'
               '<rect x="0.5" y="0.5" width="15" height="15" rx="3.5" fill="url(#g)"/>'
               '<path d="M6.2 8L10.6 4.4M6.2 8L11 8M6.2 8L10.6 11.6" stroke="#ffffff" stroke-width="1.1" '
               'stroke-linecap="round" fill="none"/>'
               '<circle cx="5.6" cy="8" r="2.1" fill="#ffffff"/>'
               '<circle cx="11.2" cy="4.2" r="1.3" fill="#ffffff"/>'
               '<circle cx="11.8" cy="8" r="1.3" fill="#ffffff"/>'
               '<circle cx="11.2" cy="11.8" r="1.3" fill="#ffffff"/>')


def linked_topic(dark):
    line = '#9a9aa0' if dark else '#8a8a8a'
    return svg(16, 16, '<rect x="1.5" y="4" width="6" height="4.5" rx="1.2" fill="none" stroke="%s" stroke-width="1.2"/>'
                       '<rect x="8.5" y="7.5" width="6" height="4.5" rx="1.2" fill="%s"/>'
                       '<path d="M7.5 6.2C9.5 6.2 10.5 6.4 11.5 7.5" stroke="%s" stroke-width="1.2" fill="none" '
                       'stroke-linecap="round"/>' % (line, ACCENT, ACCENT))


def linked_document(dark):
    edge = '#b4b4ba' if dark else '#7a7a7a'
    fill = '#3a3a3d' if dark else '#ffffff'
    return svg(16, 16, '<path d="M3.5 1.5H9.5L12.5 4.5V14.5H3.5Z" fill="%s" stroke="%s" stroke-width="1.1" '
                       'stroke-linejoin="round"/>'
                       '<path d="M9.5 1.5V4.5H12.5" fill="none" stroke="%s" stroke-width="1.1" stroke-linejoin="round"/>'
                       '<path d="M5.5 8H10.5M5.5 10.5H9" stroke="%s" stroke-width="1.1" stroke-linecap="round"/>'
                       % (fill, edge, edge, ACCENT))


def linked_dot(dark):
    return svg(16, 16, '<circle cx="8" cy="8" r="2.5" fill="%s"/>' % ('#9a9aa0' if dark else '#8a8a8a'))


# (resource area, sub-path inside the folder, file name, maker, width, height, skins)
ICONS = [
    ('backstage', 'backstage/', '1_close2.png', close2, 16, 16, 'lw'),
    ('backstage', 'backstage/', 'tick.png', tick, 16, 16, 'lw'),
    ('backstage', 'backstage/', 'right.png', right, 9, 9, 'lw'),
    ('backstage', 'backstage/', 'up.png', up, 8, 8, 'lw'),
    ('backstage', 'backstage/', 'down.png', down, 8, 8, 'lw'),
    ('backstage', 'backstage/', '6_addMenuNew.png', add_menu_new, 36, 16, 'l'),
    ('backstage', 'backstage/cool/', '1_btn_dropDown.png', dropdown, 10, 10, 'lw'),
    ('backstage', 'backstage/cool/', '1_dot.png', dot, 8, 8, 'lw'),
    ('home', 'home/', '7_refresh.png', spinner, 20, 20, 'lw'),
    ('home', 'home/', '7_arrow-right.png', branch_right, 10, 10, 'lw'),
    ('home', 'home/', '7_arrow-down.png', branch_down, 10, 10, 'lw'),
    ('home', 'home/', '7_linked_theme.png', linked_topic, 16, 16, 'lw'),
    ('home', 'home/', '7_document.png', linked_document, 16, 16, 'lw'),
    ('home', 'home/', '7_dot.png', linked_dot, 16, 16, 'lw'),
    ('skin', '', 'icon.png', app_icon, 16, 16, 'l'),
]
for state in ['normal', 'hover', 'checked', 'checked_hover', 'disabled', 'disabled_checked']:
    ICONS.append(('backstage', 'backstage/cool/', '1_checkBox_%s.png' % state, checkbox(state), 14, 14, 'lw'))
    ICONS.append(('backstage', 'backstage/cool/', '1_radioBtn_%s.png' % state, radio(state), 14, 14, 'lw'))


def main():
    program = renderer(os.path.join(HERE, 'render_svg'))
    jobs = []
    entries = []
    for area, sub, name, maker, w, h, skins in ICONS:
        for dark in [False, True]:
            if dark and 'w' not in skins:
                continue
            stem = os.path.splitext(name)[0]
            svg_rel = os.path.join('svg', 'dark' if dark else 'light', area, sub, stem + '.svg')
            svg_path = os.path.join(ROOT, svg_rel)
            os.makedirs(os.path.dirname(svg_path), exist_ok=True)
            with open(svg_path, 'w') as f:
                f.write(maker(dark))
            for small in [True, False]:
                folder = ('w' if dark else '') + 'image' + ('32' if small else '')
                scale = 1 if small else 2
                png_rel = os.path.join(folder, area, sub, name)
                png_path = os.path.join(ROOT, png_rel)
                os.makedirs(os.path.dirname(png_path), exist_ok=True)
                jobs += [png_path, str(w * scale), str(h * scale), svg_path]
                alias = '%s/%s/%s%s' % (area, folder, sub, name)
                entries.append((alias, 'widgets/' + png_rel))
    render(program, jobs)
    write_qrc(os.path.join(RES, 'widgets2.qrc'), entries)


if __name__ == '__main__':
    main()
