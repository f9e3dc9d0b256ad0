#!/usr/bin/env python3
"""Writes the Export page icons (format list, format cards) and the sample
pictures of the export options dialog as SVG sources (svg/), renders them to
the four picture folders of their area (image32 = 1x, image = 2x, w* = dark
skin) and writes resources/exportpages.qrc. Needs render_svg, built from
resources/widgets/tools/render_svg.cpp:
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import render, renderer, stroke, write_qrc  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/exportpages
RES = os.path.dirname(ROOT)             # resources

FOLDERS = [('image32', False, 1), ('image', False, 2), ('wimage32', True, 1), ('wimage', True, 2)]

# Format colours.
COLOURS = {
    'picture': '#0ea5e9', 'tiff': '#8b5cf6', 'pdf': '#e5484d', 'office': '#f97316', 'html': '#f59e0b',
    'svg': '#10b981', 'mindManager': '#2563eb', 'youdao': '#ef4444', 'word': '#2b579a', 'ppt': '#d24726',
    'excel': '#217346',
}


def ink(dark):
    return '#d4d4d8' if dark else '#4a4a50'


def svg(w, h, vw, vh, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %g %g">%s</svg>\n'
            % (w, h, vw, vh, body))


def sheet(dark, colour, label, size=48.0):
    """A page with a folded corner and a coloured label band (48 x 48 view)."""
    paper = '#3a3a3c' if dark else '#ffffff'
    body = ('<path d="M10 4H30L40 14V44H10Z" fill="%s" stroke="%s" stroke-width="1.8" stroke-linejoin="round"/>'
            % (paper, ink(dark)))
    body += stroke('M30 4V14H40', ink(dark), 1.8)
    body += '<rect x="4" y="22" width="32" height="14" rx="2.5" fill="%s"/>' % colour
    fs = 9 if len(label) <= 3 else 7
    body += ('<text x="20" y="32.2" font-family="sans-serif" font-size="%d" font-weight="bold" fill="#ffffff" '
             'text-anchor="middle">%s</text>' % (fs, label))
    return body


def picture(dark, colour):
    body = stroke('M5 9H43V39H5Z', ink(dark), 2)
    body += '<circle cx="15" cy="18" r="4" fill="%s"/>' % colour
    body += '<path d="M7 37L19 25L27 33L33 27L41 35V37Z" fill="%s"/>' % colour
    return body


def mind(dark, colour):
    c = ink(dark)
    body = '<rect x="17" y="20" width="14" height="8" rx="3" fill="%s"/>' % colour
    body += stroke('M17 24H11M31 24H37M11 12V36M37 12V36M11 12H6M11 36H6M37 12H42M37 36H42', c, 2)
    return body


def note(dark, colour):
    body = '<rect x="8" y="6" width="32" height="36" rx="4" fill="%s"/>' % colour
    body += stroke('M14 16H34M14 23H34M14 30H26', '#ffffff', 2.2)
    return body


def excel_sample(kind):
    """Sample tables of the Excel layouts (112 x 137 view)."""
    grid = '#9ca3af'
    head = '#217346'
    body = '<rect x="0" y="0" width="112" height="137" fill="#ffffff"/>'
    if kind == 'outline':
        rows = [(0, 'Main Idea'), (1, 'Topic 1'), (2, 'Subtopic'), (2, 'Subtopic'), (1, 'Topic 2'), (2, 'Subtopic')]
        for i, (level, text) in enumerate(rows):
            y = 10 + i * 18
            body += '<rect x="6" y="%d" width="100" height="16" fill="none" stroke="%s"/>' % (y, grid)
            body += ('<text x="%d" y="%d" font-family="sans-serif" font-size="8" fill="#333">%s</text>'
                     % (10 + level * 14, y + 11, text))
        return body
    # hub: merged cells over their sub-topics' rows
    body += '<rect x="6" y="10" width="32" height="108" fill="%s"/>' % head
    body += '<text x="22" y="67" font-family="sans-serif" font-size="7" fill="#fff" text-anchor="middle">Main</text>'
    for i in range(2):
        y = 10 + i * 54
        body += '<rect x="40" y="%d" width="32" height="52" fill="#dcfce7" stroke="%s"/>' % (y, grid)
        for j in range(3):
            yy = y + j * 17.3
            body += '<rect x="74" y="%g" width="32" height="16" fill="none" stroke="%s"/>' % (yy, grid)
    if kind == 'merge':
        body += stroke('M6 124H106', head, 2)
    return body


def export_preview():
    """The map thumbnail of the document sample (200 x 91 view)."""
    body = '<rect x="0" y="0" width="200" height="91" rx="6" fill="#f4f6f8"/>'
    body += '<rect x="80" y="38" width="40" height="16" rx="6" fill="#00b67f"/>'
    for y in (16, 46, 76):
        body += stroke('M80 46C65 46 65 %d 50 %d' % (y, y), '#6b7280', 1.5)
        body += stroke('M120 46C135 46 135 %d 150 %d' % (y, y), '#6b7280', 1.5)
        body += '<rect x="20" y="%d" width="30" height="10" rx="3" fill="#93c5fd"/>' % (y - 5)
        body += '<rect x="150" y="%d" width="30" height="10" rx="3" fill="#fca5a5"/>' % (y - 5)
    return body


def mark():
    return ('<circle cx="8" cy="8" r="7" fill="#e5484d"/>'
            '<text x="8" y="11.5" font-family="sans-serif" font-size="10" font-weight="bold" fill="#fff" '
            'text-anchor="middle">1</text>')


def clipart():
    return ('<rect x="2" y="4" width="28" height="24" rx="3" fill="#e0f2fe" stroke="#0ea5e9" stroke-width="1.5"/>'
            '<circle cx="11" cy="12" r="3" fill="#f59e0b"/><path d="M4 26L13 17L19 23L23 19L28 24V26Z" fill="#10b981"/>')


COOL = 'backstage/%s/backstage/cool'
MAP = 'map/%s/map'


def card(label, colour):
    return lambda dark: sheet(dark, COLOURS[colour], label)


# (area, file, width, height, view width, view height, painter(dark) -> body)
ICONS = []
for name, colour, label in [('1_picture_small', 'picture', None), ('1_pdf_small', 'pdf', 'PDF'),
                            ('1_office_small', 'office', 'DOC'), ('1_html_small', 'html', 'HTML'),
                            ('1_svg_small', 'svg', 'SVG'), ('1_mindManager_small', 'mindManager', None),
                            ('1_youdao_small', 'youdao', None)]:
    if name == '1_picture_small':
        paint = lambda dark, c=COLOURS[colour]: picture(dark, c)
    elif name == '1_mindManager_small':
        paint = lambda dark, c=COLOURS[colour]: mind(dark, c)
    elif name == '1_youdao_small':
        paint = lambda dark, c=COLOURS[colour]: note(dark, c)
    else:
        paint = card(label, colour)
    ICONS.append((COOL, name + '.png', 48, 48, 48, 48, paint))
for name, colour, label in [('1_jpg_big', 'picture', 'JPG'), ('1_tiff_big', 'tiff', 'TIFF'), ('1_html', 'html', 'HTML'),
                            ('1_svg_big', 'svg', 'SVG'), ('1_word', 'word', 'W'), ('1_ppt_big', 'ppt', 'P'),
                            ('1_excel_big', 'excel', 'X'), ('1_pdf_big', 'pdf', 'PDF'),
                            ('1_mindManager', 'mindManager', 'MMAP'), ('1_youdao_big', 'youdao', 'NOTE')]:
    ICONS.append((COOL, name + '.png', 112, 112, 48, 48, card(label, colour)))
ICONS += [
    (MAP, '2_excelhub.png', 112, 137, 112, 137, lambda dark: excel_sample('hub')),
    (MAP, '2_excelmerge.png', 112, 137, 112, 137, lambda dark: excel_sample('merge')),
    (MAP, '2_exceloutline.png', 112, 137, 112, 137, lambda dark: excel_sample('outline')),
    (MAP, '2_exportpreview.png', 200, 91, 200, 91, lambda dark: export_preview()),
    (MAP, '2_mark.png', 16, 16, 16, 16, lambda dark: mark()),
    (MAP, '2_clipart.png', 32, 32, 32, 32, lambda dark: clipart()),
]


def main():
    program = renderer('./render_svg')
    prefix = os.path.basename(ROOT)
    jobs = []
    aliases = []
    os.makedirs(os.path.join(ROOT, 'svg'), exist_ok=True)
    for area, name, w, h, vw, vh, paint in ICONS:
        for folder, dark, factor in FOLDERS:
            rel = (area % folder) + '/' + name
            base = os.path.splitext(name)[0]
            svg_path = os.path.join(ROOT, 'svg', '%s_%s_%s.svg' % (area.split('/')[0], base, 'dark' if dark else 'light'))
            with open(svg_path, 'w') as f:
                f.write(svg(w, h, vw, vh, paint(dark)))
            out = os.path.join(ROOT, rel)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            jobs += [out, str(w * factor), str(h * factor), svg_path]
            aliases.append((rel, prefix + '/' + rel))
    render(program, jobs)
    write_qrc(os.path.join(RES, 'exportpages.qrc'), aliases, indent='  ', sort=False)


if __name__ == '__main__':
    main()
