#!/usr/bin/env python3
"""Writes the gallery pictures of the main window as SVG sources (svg/) and
renders them to PNG (image32 = 1x, image = 2x), then writes
resources/galleries.qrc. Needs render_svg (resources/widgets/tools/render_svg.cpp):
    python3 make_gallery_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import render, renderer, stroke, svg, write_qrc  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/galleries
RES = os.path.dirname(ROOT)             # resources

LINE = '#5b6b7c'
TOPIC = '#3f8fd2'
SUB = '#9ec9ee'
ACCENTS = ['#e8574a', '#f2a93b', '#4cb86f', '#3f8fd2', '#8b63c9', '#2bb3b1']


def path(d, color=LINE, width=1.6, extra=''):
    return stroke(d, color, width, extra=extra)


def rect(x, y, w, h, fill, r=2):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>' % (x, y, w, h, r, fill)


# ---- connector styles: a root on the left, three topics on the right -------------
ROOT_BOX = (3, 16, 13, 9)
TARGETS = [(27, 6), (27, 18.5), (27, 31)]


def topics(colors=(SUB, SUB, SUB)):
    body = rect(*ROOT_BOX, TOPIC)
    for (x, y), c in zip(TARGETS, colors):
        body += rect(x, y, 11, 5, c, 1.5)
    return body


def connector(kind):
    sx, sy = 16, 20.5
    body = ''
    for x, y in TARGETS:
        ty = y + 2.5
        if kind == 'line':
            body += path('M%s %sL%s %s' % (sx, sy, x, ty))
        elif kind == 'arc':
            body += path('M%s %sQ%s %s %s %s' % (sx, sy, sx + 4, ty, x, ty))
        elif kind == 'curve':
            body += path('M%s %sC%s %s %s %s %s %s' % (sx, sy, sx + 6, sy, x - 6, ty, x, ty))
        elif kind == 'elbow':
            body += path('M%s %sH21V%sH%s' % (sx, sy, ty, x))
        elif kind == 'round':
            if abs(ty - sy) < 1:
                body += path('M%s %sH%s' % (sx, sy, x))
            else:
                d = 1 if ty > sy else -1
                body += path('M%s %sH18A3 3 0 0 %d 21 %sV%sA3 3 0 0 %d 24 %sH%s'
                             % (sx, sy, 1 if d > 0 else 0, sy + 3 * d, ty - 3 * d, 0 if d > 0 else 1, ty, x))
        elif kind == 'arc2':
            body += path('M9.5 %s Q9.5 %s %s %s' % (16 if ty < sy else 25, ty, x, ty)) if abs(ty - sy) > 1 \
                else path('M%s %sL%s %s' % (sx, sy, x, ty))
        elif kind == 'round2':
            body += path('M%s %sL22 %sL%s %s' % (sx, sy, sy, x, ty))
        elif kind == 'centre':
            body += path('M9.5 20.5L%s %s' % (x, ty))
        elif kind == 'arrow':
            body += path('M%s %sL%s %s' % (sx, sy, x - 1.5, ty))
        elif kind == 'arrow2':
            body += path('M%s %sQ%s %s %s %s' % (sx, sy, sx + 4, ty, x - 1.5, ty))
    if kind in ('arrow', 'arrow2'):
        for x, y in TARGETS:
            ty = y + 2.5
            body += '<path d="M%s %sl-3.4 -2.2v4.4z" fill="%s"/>' % (x, ty, LINE)
    if kind == 'centre':
        return svg(41, body + topics())
    return svg(41, topics() + body)


CONNECTORS = [('1_line', 'line'), ('2_arc', 'arc'), ('3_curve', 'curve'), ('4_elbow', 'elbow'),
              ('5_round', 'round'), ('6_arc2', 'arc2'), ('7_round2', 'round2'), ('8_centre', 'centre'),
              ('9_arrow', 'arrow'), ('10_arrow2', 'arrow2')]


# ---- rainbow: a root in the middle, four branches coloured by mode -------------
def rainbow(colors):
    body = ''
    ends = [(6, 8), (35, 8), (6, 33), (35, 33)]
    for (x, y), c in zip(ends, colors):
        body += path('M20.5 20.5L%s %s' % (x, y), c, 2.2)
        body += rect(x - 5, y - 2.5, 10, 5, c, 1.5)
    body += rect(13.5, 17, 14, 7, TOPIC)
    return svg(41, body)


RAINBOWS = [
    ('rainbow_1', [LINE, LINE, LINE, LINE]),
    ('rainbow_2', [ACCENTS[0], ACCENTS[1], ACCENTS[2], ACCENTS[4]]),
    ('rainbow_3', [ACCENTS[0], ACCENTS[0], ACCENTS[2], ACCENTS[2]]),
    ('rainbow_4', [ACCENTS[3], ACCENTS[1], ACCENTS[1], ACCENTS[3]]),
]


# ---- hand-drawn: clean or sketchy branches --------------------------------------
def handwrite(sketchy):
    if not sketchy:
        body = path('M8 20.5H33', LINE, 1.8) + path('M20.5 20.5V8M20.5 20.5V33', LINE, 1.8)
        body += rect(14, 17, 13, 7, 'none', 2).replace('fill="none"', 'fill="none" stroke="%s" stroke-width="1.6"' % TOPIC)
    else:
        body = path('M8 21 C12 19.6 16 22 20 20.4 S29 19.2 33 21', LINE, 1.6)
        body += path('M20.2 20.5 C21.4 16 19.4 12 20.8 8M20.6 20.5 C19.6 25 21.6 29 20.3 33', LINE, 1.6)
        body += path('M14 17.4 C18 16.6 23 17.2 27.2 16.8 C27.6 19 27 21.8 27.4 24.2 C23 24.6 18 23.6 13.8 24.3 '
                      'C14.2 22 13.6 19.6 14 17.4Z', TOPIC, 1.5)
    return svg(41, body)


def delete_icon():
    return svg(20, '<circle cx="10" cy="10" r="7.5" fill="#e8574a"/>'
               + path('M7 7L13 13M13 7L7 13', '#ffffff', 1.8))


def background_icon():
    return svg(32, rect(3, 6, 26, 20, '#e9f2fb', 2)
               + '<rect x="3" y="6" width="26" height="20" rx="2" fill="none" stroke="%s" stroke-width="1.5"/>' % LINE
               + '<path d="M5 24l7-8 5 5 4-4 6 7z" fill="%s"/>' % ACCENTS[2]
               + '<circle cx="22" cy="12" r="2.5" fill="%s"/>' % ACCENTS[1])


def font_symbol_icon():
    # An omega drawn with strokes, on a character cell.
    return svg(32, '<rect x="4" y="4" width="24" height="24" rx="3" fill="none" stroke="%s" stroke-width="1.5"/>' % LINE
               + path('M10 23H13.5C10.5 21 9.5 18.5 9.5 16A6.5 6.5 0 0 1 22.5 16C22.5 18.5 21.5 21 18.5 23H22',
                      TOPIC, 2))


def more_color_icon():
    return svg(14, '<circle cx="4" cy="7" r="1.6" fill="%s"/><circle cx="7" cy="7" r="1.6" fill="%s"/>'
               '<circle cx="10" cy="7" r="1.6" fill="%s"/>' % (ACCENTS[0], ACCENTS[2], ACCENTS[3]))


def main():
    program = renderer(os.path.join(HERE, 'render_svg'))
    pictures = []   # (area, relative name, svg text, base size)
    for name, kind in CONNECTORS:
        pictures.append(('dock', 'connectorstyle/%s' % name, connector(kind), 41))
    for name, colors in RAINBOWS:
        pictures.append(('dock', 'rainbow/%s' % name, rainbow(colors), 41))
    pictures.append(('dock', 'handwrite/handwrite_1', handwrite(False), 41))
    pictures.append(('dock', 'handwrite/handwrite_2', handwrite(True), 41))
    pictures.append(('dock', '2_del', delete_icon(), 20))
    pictures.append(('dock', 'background', background_icon(), 32))
    pictures.append(('dock', 'fontsymbol', font_symbol_icon(), 32))
    pictures.append(('home', '5_moreColor', more_color_icon(), 14))

    jobs = []
    entries = []
    for area, name, text, size in pictures:
        src = os.path.join(ROOT, 'svg', area, name + '.svg')
        os.makedirs(os.path.dirname(src), exist_ok=True)
        with open(src, 'w') as f:
            f.write(text)
        for folder, scale in (('image32', 1), ('image', 2)):
            rel = '%s/%s/%s/%s.png' % (area, folder, area, name)
            out = os.path.join(ROOT, rel)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            jobs += [out, str(size * scale), str(size * scale), src]
            entries.append(rel)
    render(program, jobs)
    write_qrc(os.path.join(RES, 'galleries.qrc'), [(rel, 'galleries/' + rel) for rel in entries],
              indent='  ', sort=False)


if __name__ == '__main__':
    main()
