#!/usr/bin/env python3
"""Writes the share dialog's and the customer-service window's pictures as SVG
sources (svg/) and renders them to PNG (image32 = 1x, image = 2x, w* = dark
skin where the picture has one), then writes resources/share.qrc. Needs
render_svg, built from resources/widgets/tools/render_svg.cpp:
    g++ -std=c++17 -fPIC render_svg.cpp -o render_svg $(pkg-config --cflags --libs Qt5Svg Qt5Gui)
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import ACCENT, render, renderer, svg, write_qrc  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/share
RES = os.path.dirname(ROOT)             # resources


def lighter(color, amount=0.25):
    c = color.lstrip('#')
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    mix = [int(v + (255 - v) * amount) for v in (r, g, b)]
    return '#%02x%02x%02x' % tuple(mix)


def disc(color, mark):
    return '<circle cx="16" cy="16" r="15" fill="%s"/>%s' % (color, mark)


WHITE = '#ffffff'

# Marks of the share buttons: simple shapes of our own, white on the network's colour.
MARKS = {
    '1_new_weixin': ('#07c160', '<ellipse cx="13" cy="14" rx="7" ry="5.5" fill="%s"/>'
                                '<ellipse cx="19.5" cy="18.5" rx="5.5" ry="4.5" fill="%s" stroke="#07c160" stroke-width="1"/>'
                     % (WHITE, WHITE)),
    '1_new_weibo': ('#e6162d', '<ellipse cx="15" cy="18" rx="8" ry="5.5" fill="%s"/>'
                               '<circle cx="14" cy="18.5" r="2.2" fill="#e6162d"/>'
                               '<path d="M19 8A5 5 0 0 1 24 13" fill="none" stroke="%s" stroke-width="1.8" '
                               'stroke-linecap="round"/>' % (WHITE, WHITE)),
    '1_new_qq': ('#12b7f5', '<ellipse cx="16" cy="15" rx="5.5" ry="7" fill="%s"/>'
                            '<path d="M9 21Q16 26 23 21" fill="none" stroke="%s" stroke-width="2" '
                            'stroke-linecap="round"/>' % (WHITE, WHITE)),
    '1_new_qzone': ('#f5b800', '<path d="M16 7L18.6 13H25L19.8 16.8L21.8 23L16 19.2L10.2 23L12.2 16.8L7 13H13.4Z" '
                               'fill="%s"/>' % WHITE),
    '1_facebook': ('#1877f2', '<path d="M17.5 25V17H20.5L21 13.5H17.5V11.5C17.5 10.5 18 10 19 10H21V7H18'
                              'C15.5 7 14 8.5 14 11V13.5H11V17H14V25Z" fill="%s"/>' % WHITE),
    '1_twitter': ('#1d9bf0', '<path d="M8 21C12 22 16 20.5 18 17.5C20 14.5 20.5 12 20.5 10.5L23.5 9.5L21.5 8.2'
                             'C20 7.2 17.5 7.5 16.5 9.5C15.8 11 16 12 16 12C13 12 10.5 10.5 9 8.5C8 11 9 13 10.5 14'
                             'L9 14C9.5 16 11 17 12.5 17.5C11 18.8 9.5 19.5 8 21Z" fill="%s"/>' % WHITE),
    '1_pinterest': ('#e60023', '<circle cx="16" cy="13.5" r="6" fill="none" stroke="%s" stroke-width="2.2"/>'
                               '<path d="M15 16L12.5 25" stroke="%s" stroke-width="2.2" stroke-linecap="round"/>'
                               % (WHITE, WHITE)),
    '1_line': ('#06c755', '<path d="M8 14.5C8 10.5 11.6 8 16 8C20.4 8 24 10.5 24 14.5C24 18.5 20.4 21 16 21'
                          'L12 24V20.2C9.6 19 8 17 8 14.5Z" fill="%s"/>' % WHITE),
}


def tick(dark):
    return ('<path d="M3 7.5L6 10.5L11.5 4" fill="none" stroke="%s" stroke-width="1.8" '
            'stroke-linecap="round" stroke-linejoin="round"/>' % ACCENT)


def go(dark):
    return ('<path d="M3 6H9M6.5 3.5L9 6L6.5 8.5" fill="none" stroke="#00BE84" stroke-width="1.4" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def banner(dark):
    # A small map: a main topic and four branches on a soft green field.
    nodes = [(120, 40), (120, 92), (330, 38), (330, 92)]
    body = '<rect x="0" y="0" width="448" height="130" rx="10" fill="#e8f8f2"/>'
    for x, y in nodes:
        body += ('<path d="M224 65C%d 65 %d %d %d %d" fill="none" stroke="#9fdcc6" stroke-width="3"/>'
                 % ((224 + x) // 2, (224 + x) // 2, y, x, y))
    body += '<rect x="174" y="47" width="100" height="36" rx="18" fill="%s"/>' % ACCENT
    body += '<rect x="194" y="61" width="60" height="8" rx="4" fill="#ffffff"/>'
    for x, y in nodes:
        body += '<rect x="%d" y="%d" width="76" height="24" rx="12" fill="#ffffff" stroke="#00b67f" stroke-width="2"/>' % (
            x - 38, y - 12)
        body += '<rect x="%d" y="%d" width="44" height="6" rx="3" fill="#b8e8d6"/>' % (x - 22, y - 3)
    return body


def service(dark):
    # A chat bubble with a headset band, light on the dark title strip.
    return ('<path d="M4 9A6 6 0 0 1 16 9" fill="none" stroke="#fcfeff" stroke-width="1.6"/>'
            '<rect x="2.5" y="8.5" width="3" height="5" rx="1.2" fill="#fcfeff"/>'
            '<rect x="14.5" y="8.5" width="3" height="5" rx="1.2" fill="#fcfeff"/>'
            '<path d="M16 13.5C16 16 14 17 11.5 17" fill="none" stroke="#fcfeff" stroke-width="1.4"/>'
            '<circle cx="10.5" cy="17" r="1.4" fill="%s"/>' % ACCENT)


def main():
    program = renderer()
    jobs = []
    entries = []
    svg_dir = os.path.join(ROOT, 'svg')
    os.makedirs(svg_dir, exist_ok=True)

    def add(area, sub, name, w, h, text, folders):
        src = os.path.join(svg_dir, '%s_%s.svg' % (area, name.replace(' ', '_')))
        with open(src, 'w') as f:
            f.write(text)
        for folder, scale in folders:
            rel = '%s/%s/%s/%s.png' % (area, folder, sub, name)
            out = os.path.join(ROOT, rel)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            jobs.extend([out, str(w * scale), str(h * scale), src])
            entries.append((rel, 'share/' + rel))

    both = [('image32', 1), ('image', 2)]
    for name, (color, mark) in MARKS.items():
        add('share', 'share', name, 32, 32, svg(32, disc(color, mark)), both)
        add('share', 'share', name + 'Hover', 32, 32, svg(32, disc(lighter(color), mark)), both)
    for folders in (both, [('wimage32', 1), ('wimage', 2)]):
        dark = folders[0][0].startswith('w')
        src_name = 'select_dark' if dark else 'select'
        src = os.path.join(svg_dir, 'share_%s.svg' % src_name)
        with open(src, 'w') as f:
            f.write(svg(14, tick(dark)))
        for folder, scale in folders:
            rel = 'share/%s/share/select.png' % folder
            out = os.path.join(ROOT, rel)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            jobs.extend([out, str(14 * scale), str(14 * scale), src])
            entries.append((rel, 'share/' + rel))
    add('share', 'share', 'go', 12, 12, svg(12, go(False)), both)
    add('share', 'share', 'Frame 48095775', 448, 130, svg(448, banner(False), 130), both)
    add('dock', 'dock', '9_smartService_dialogIcon', 20, 20, svg(20, service(False)), both)
    render(program, jobs)
    write_qrc(os.path.join(RES, 'share.qrc'), entries)


if __name__ == '__main__':
    main()
