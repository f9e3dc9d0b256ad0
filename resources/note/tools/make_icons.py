#!/usr/bin/env python3
"""Writes the note editor's toolbar and bullet pictures as SVG sources (svg/)
and renders them to PNG in the four picture folders (image32 = 1x, image = 2x,
w* = dark skin), then writes resources/note.qrc. Needs render_svg, built from
resources/widgets/tools/render_svg.cpp:
    g++ -std=c++17 -fPIC render_svg.cpp -o render_svg $(pkg-config --cflags --libs Qt5Svg Qt5Gui)
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import build_foldered, renderer, stroke, svg as icon_svg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/note
RES = os.path.dirname(ROOT)             # resources

ACCENT = '#00b67f'
BLUE = '#3b82f6'


def ink(dark):
    return '#d4d4d8' if dark else '#4a4a50'


def svg(size, body):
    # bullet pictures are drawn on a 48 box, toolbar pictures on 24
    return icon_svg(size, body, view=48 if size == 46 else 24)


def line(d, color, width=1.6, fill='none'):
    return stroke(d, color, width, fill)


def text(x, y, s, color, size=12, weight='normal', style='normal', deco='none', anchor='middle'):
    return ('<text x="%s" y="%s" font-family="DejaVu Sans" font-size="%s" font-weight="%s" font-style="%s" '
            'text-decoration="%s" text-anchor="%s" fill="%s">%s</text>'
            % (x, y, size, weight, style, deco, anchor, color, s))


def undo(dark):
    return line('M9 6L4 11L9 16', ink(dark)) + line('M4 11H14A6 6 0 0 1 14 23H11', ink(dark))


def redo(dark):
    return line('M15 6L20 11L15 16', ink(dark)) + line('M20 11H10A6 6 0 0 0 10 23H13', ink(dark))


def bold(dark):
    return text(12, 18, 'B', ink(dark), 17, 'bold')


def italic(dark):
    return text(12, 18, 'I', ink(dark), 17, 'normal', 'italic')


def under(dark):
    return text(12, 16, 'U', ink(dark), 15) + line('M6 21H18', ink(dark), 1.6)


def strike(dark):
    return text(12, 18, 'S', ink(dark), 16) + line('M5 12.5H19', '#e0464b', 1.6)


def rows(dark, spans):
    out = ''
    for i, (a, b) in enumerate(spans):
        y = 5 + i * 4.7
        out += line('M%s %sH%s' % (a, y, b), ink(dark), 1.7)
    return out


def left(dark):
    return rows(dark, [(3, 21), (3, 15), (3, 21), (3, 13)])


def center(dark):
    return rows(dark, [(3, 21), (6, 18), (3, 21), (7, 17)])


def right(dark):
    return rows(dark, [(3, 21), (9, 21), (3, 21), (11, 21)])


def justify(dark):
    return rows(dark, [(3, 21), (3, 21), (3, 21), (3, 21)])


def bullets(dark):
    out = ''
    for i in range(3):
        y = 6 + i * 6
        out += '<circle cx="4.5" cy="%s" r="1.8" fill="%s"/>' % (y, BLUE)
        out += line('M9 %sH21' % y, ink(dark), 1.7)
    return out


def indent_dec(dark):
    return rows(dark, [(3, 21), (11, 21), (11, 21), (3, 21)]) + line('M7.5 9.5L4 12L7.5 14.5', BLUE, 1.5)


def indent_inc(dark):
    return rows(dark, [(3, 21), (11, 21), (11, 21), (3, 21)]) + line('M3.5 9.5L7 12L3.5 14.5', BLUE, 1.5)


def picture(dark):
    return (line('M3 5H21V19H3Z', ink(dark), 1.5) + '<circle cx="8" cy="9.5" r="1.8" fill="%s"/>' % ACCENT
            + line('M4 18L10 12L14 16L16.5 13.5L20 17', BLUE, 1.5))


def time(dark):
    return (line('M4 5H20V20H4Z', ink(dark), 1.5) + line('M4 9H20', ink(dark), 1.5)
            + line('M8 3V6.5M16 3V6.5', ink(dark), 1.5) + line('M12 11.5V15H15', BLUE, 1.5))


def formula(dark):
    return text(12, 18, '&#8721;', ink(dark), 17) + line('M17 6H21', BLUE, 1.3)


def fontcolor(dark):
    return text(12, 16, 'A', ink(dark), 16, 'bold') + '<rect x="3" y="19" width="18" height="3" fill="#e0464b"/>'


def highlighter(dark):
    return (line('M14 3L20 9L11 18L6 18L6 13Z', ink(dark), 1.5) + line('M10 7L16 13', ink(dark), 1.3)
            + '<rect x="3" y="19.5" width="18" height="2.5" fill="#ffd400"/>')


def nofill(dark):
    return line('M4 4H20V20H4Z', ink(dark), 1.4) + line('M5 19L19 5', '#e0464b', 1.6)


# The 19 bullet kinds: three lines with their marker.
BULLETS = [
    ('2_btnull', None), ('2_btsolidcircle', 'disc'), ('2_btcircle', 'circle'), ('2_btrect', 'square'),
    ('2_btnum', ['1.', '2.', '3.']), ('2_btnumbkt', ['1)', '2)', '3)']), ('2_btnumbkt2', ['(1)', '(2)', '(3)']),
    ('2_btrome', ['I.', 'II.', 'III.']), ('2_btromebkt', ['I)', 'II)', 'III)']),
    ('2_btromebkt2', ['(I)', '(II)', '(III)']), ('2_btromelow', ['i.', 'ii.', 'iii.']),
    ('2_btromelowbkt', ['i)', 'ii)', 'iii)']), ('2_btromelowbkt2', ['(i)', '(ii)', '(iii)']),
    ('2_btletter', ['A.', 'B.', 'C.']), ('2_btletterbkt', ['A)', 'B)', 'C)']),
    ('2_btletterbkt2', ['(A)', '(B)', '(C)']), ('2_btletterlow', ['a.', 'b.', 'c.']),
    ('2_btletterlowbkt', ['a)', 'b)', 'c)']), ('2_btletterlowbkt2', ['(a)', '(b)', '(c)']),
]


def bullet_picture(marker):
    def paint(dark):
        out = '<rect x="1" y="1" width="46" height="46" fill="%s" stroke="#c8c8c8"/>' % (
            '#3a3c3d' if dark else '#ffffff')
        if marker is None:
            return out + text(24, 30, 'None', ink(dark), 11)
        for i in range(3):
            y = 12 + i * 12
            if marker == 'disc':
                out += '<circle cx="10" cy="%s" r="2.6" fill="%s"/>' % (y, ink(dark))
            elif marker == 'circle':
                out += '<circle cx="10" cy="%s" r="2.4" fill="none" stroke="%s" stroke-width="1.2"/>' % (y, ink(dark))
            elif marker == 'square':
                out += '<rect x="7.6" y="%s" width="4.8" height="4.8" fill="%s"/>' % (y - 2.4, ink(dark))
            else:
                out += text(16, y + 3.5, marker[i], ink(dark), 9, anchor='end')
            out += line('M19 %sH42' % y, '#9a9aa0', 1.6)
        return out
    return paint


ICONS = [
    ('note/%s/note', '1_undo.png', 16, undo), ('note/%s/note', '1_redo.png', 16, redo),
    ('note/%s/note', '2_bold.png', 16, bold), ('note/%s/note', '2_italic.png', 16, italic),
    ('note/%s/note', '2_under.png', 16, under), ('note/%s/note', '2_strikethrough.png', 16, strike),
    ('note/%s/note', '2_left.png', 16, left), ('note/%s/note', '2_center.png', 16, center),
    ('note/%s/note', '2_right.png', 16, right), ('note/%s/note', '2_justify.png', 16, justify),
    ('note/%s/note', '2_bullets.png', 16, bullets),
    ('note/%s/note', '2_textAlignBtnDec.png', 16, indent_dec),
    ('note/%s/note', '2_textAlignBtnInc.png', 16, indent_inc),
    ('note/%s/note', '2_picture.png', 16, picture), ('note/%s/note', '4_time.png', 16, time),
    ('note/%s/note', '4_formula.png', 16, formula), ('note/%s/note', '1_fontcolor.png', 16, fontcolor),
    ('note/%s/note', '1_highlighter.png', 16, highlighter), ('note/%s/note', '5_noFill.png', 16, nofill),
]

ICONS += [('note/%s/note/bullets', name + '.png', 46, bullet_picture(marker)) for name, marker in BULLETS]


def main():
    build_foldered(ROOT, RES, ICONS, 'note.qrc', renderer('./render_svg'), svg)


if __name__ == '__main__':
    main()
