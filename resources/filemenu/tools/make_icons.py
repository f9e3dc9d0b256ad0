#!/usr/bin/env python3
"""Writes the pictures of the New, Import and Account pages as SVG sources
(svg/) and renders them to PNG in the backstage picture folders (image32 = 1x,
image = 2x, w* = dark skin), then writes resources/filemenu.qrc. Needs
render_svg (resources/widgets/tools/render_svg.cpp):
    python3 make_icons.py ./render_svg
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icontools import render, renderer, stroke, write_qrc  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)            # resources/filemenu
RES = os.path.dirname(ROOT)             # resources
ACCENT = '#00b67f'


def doc(w, h, body, view=None):
    vw, vh = view or (w, h)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
            % (w, h, vw, vh, body))


def ink(dark):
    return '#d4d4d8' if dark else '#4a4a50'


def text(x, y, size, color, s, weight='bold'):
    return ('<text x="%s" y="%s" font-family="DejaVu Sans" font-size="%s" font-weight="%s" fill="%s" '
            'text-anchor="middle">%s</text>' % (x, y, size, weight, color, s))


# ---- format cards of the Import page: a page with a coloured band and a mark (96 x 96 view)
def format_card(color, label, size=26):
    def paint(dark):
        paper = '#3a3a3e' if dark else '#ffffff'
        edge = '#5a5a60' if dark else '#c9ccd1'
        return (('<path d="M24 10H60L76 26V86H24Z" fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>'
                 % (paper, edge))
                + '<path d="M60 10V26H76" fill="none" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % edge
                + '<rect x="14" y="44" width="56" height="30" rx="5" fill="%s"/>' % color
                + text(42, 44 + 15 + size * 0.36, size, '#ffffff', label))
    return paint


# ---- Account cards (96 x 96 view)
def user_center(dark):
    c = ACCENT
    return ('<circle cx="48" cy="48" r="34" fill="none" stroke="%s" stroke-width="4"/>' % ink(dark)
            + '<circle cx="48" cy="40" r="12" fill="%s"/>' % c
            + stroke('M27 70C31 58 39 54 48 54S65 58 69 70', c, 6))


def about(dark):
    return ('<circle cx="48" cy="48" r="34" fill="none" stroke="%s" stroke-width="4"/>' % ink(dark)
            + '<circle cx="48" cy="32" r="5" fill="%s"/>' % ACCENT
            + stroke('M48 44V68', ACCENT, 8))


def check_update(dark):
    return (stroke('M72 40A26 26 0 0 0 24 38', ink(dark), 5) + stroke('M24 26V38H36', ink(dark), 5)
            + stroke('M24 56A26 26 0 0 0 72 58', ACCENT, 5) + stroke('M72 70V58H60', ACCENT, 5))


# ---- entries of the File menu (24 x 24), light on the menu's coloured column
def entry(kind, hover):
    def paint(dark):
        c = '#ffffff' if hover else '#d9efe6'
        if kind == 'new':
            return (stroke('M6 3H14L18 7V21H6Z', c, 1.6) + stroke('M14 3V7H18', c, 1.6)
                    + stroke('M12 10V17M8.5 13.5H15.5', c, 1.6))
        if kind == 'import':
            return (stroke('M4 14V20H20V14', c, 1.6) + stroke('M12 3V14', c, 1.6) + stroke('M8 10L12 14L16 10', c, 1.6))
        if kind == 'open':
            return (stroke('M3 6V19H18L21 10H7L4 19', c, 1.6) + stroke('M3 6H9L11 8H17V10', c, 1.6))
        if kind == 'export':
            return (stroke('M4 10V20H20V10', c, 1.6) + stroke('M12 15V3', c, 1.6) + stroke('M8 7L12 3L16 7', c, 1.6))
        if kind == 'print':
            return (stroke('M7 9V3H17V9', c, 1.6) + stroke('M7 17H4V9H20V17H17', c, 1.6)
                    + stroke('M7 13H17V21H7Z', c, 1.6))
        return '<circle cx="12" cy="8.5" r="3.6" fill="none" stroke="%s" stroke-width="1.6"/>' % c + stroke(
            'M5 20C6 15.5 9 14 12 14S18 15.5 19 20', c, 1.6)
    return paint


# ---- New page: Outliner card (114 x 66 view) and product cards (156 x 110 view)
def outliner(dark):
    c = ink(dark)
    rows = ''
    for i, (x, w) in enumerate(((30, 54), (42, 42), (42, 36), (30, 50), (42, 40))):
        y = 12 + i * 10
        rows += '<circle cx="%d" cy="%d" r="2.5" fill="%s"/>' % (x - 6, y, ACCENT)
        rows += '<rect x="%d" y="%d" width="%d" height="4" rx="2" fill="%s"/>' % (x, y - 2, w, c)
    return rows


def diagram_app(dark):
    return ('<rect x="34" y="22" width="34" height="22" rx="4" fill="#3b82f6"/>'
            '<path d="M112 22L132 33L112 44L92 33Z" fill="#f59e0b"/>'
            '<circle cx="78" cy="82" r="13" fill="%s"/>' % ACCENT
            + stroke('M51 44V64H65M112 44V64H91', ink(dark), 2.5))


def design_app(dark):
    return (stroke('M44 84L92 36L104 48L56 96Z', '#8b5cf6', 4) + stroke('M92 36L100 28L112 40L104 48', ink(dark), 4)
            + '<circle cx="112" cy="86" r="12" fill="%s"/>' % ACCENT)


def online_app(dark):
    return ('<path d="M52 80A18 18 0 0 1 56 45A24 24 0 0 1 102 42A18 18 0 0 1 104 80Z" fill="none" '
            'stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % ink(dark)
            + '<circle cx="68" cy="62" r="7" fill="#3b82f6"/><circle cx="90" cy="62" r="7" fill="%s"/>' % ACCENT)


# ---- the New entry's menu (16 x 16)
def menu_icon(kind):
    def paint(dark):
        c, a = ink(dark), ACCENT
        box = lambda x, y, w=4, h=3: '<rect x="%s" y="%s" width="%s" height="%s" rx="1" fill="%s"/>' % (x, y, w, h, c)
        hub = '<rect x="5.5" y="6.5" width="5" height="3" rx="1.2" fill="%s"/>' % a
        if kind == 'radial':
            return hub + stroke('M5.5 8H2.5M10.5 8H13.5M8 6.5V3M8 9.5V13', c, 1.2)
        if kind == 'right':
            return ('<rect x="1.5" y="6.5" width="5" height="3" rx="1.2" fill="%s"/>' % a
                    + stroke('M6.5 8C9 8 9 3.5 11 3.5H14M6.5 8H14M6.5 8C9 8 9 12.5 11 12.5H14', c, 1.1))
        if kind == 'tree':
            return ('<rect x="5.5" y="1.5" width="5" height="3" rx="1.2" fill="%s"/>' % a
                    + stroke('M8 4.5V7M3 7H13M3 7V10M8 7V10M13 7V10', c, 1.1) + box(1, 10.5) + box(6, 10.5) + box(11, 10.5))
        if kind == 'treeRight':
            return ('<rect x="1.5" y="1.5" width="5" height="3" rx="1.2" fill="%s"/>' % a
                    + stroke('M3.5 4.5V12.5M3.5 8H8M3.5 12.5H8', c, 1.1) + box(8.5, 6.5, 5) + box(8.5, 11, 5))
        if kind == 'org':
            return ('<rect x="5.5" y="1.5" width="5" height="3" rx="1.2" fill="%s"/>' % a
                    + stroke('M8 4.5V7M4 7H12M4 7V10M12 7V10', c, 1.1) + box(1.5, 10.5, 5) + box(9.5, 10.5, 5))
        if kind == 'fish':
            return (stroke('M1.5 8H12', c, 1.3) + stroke('M4 4L6 8L4 12M8 4L10 8L8 12', c, 1.1)
                    + '<path d="M12 5.5L15 8L12 10.5Z" fill="%s"/>' % a)
        if kind == 'htime':
            return (stroke('M1 8H15', c, 1.3) + '<circle cx="4" cy="8" r="1.6" fill="%s"/>' % a
                    + '<circle cx="8" cy="8" r="1.6" fill="%s"/><circle cx="12" cy="8" r="1.6" fill="%s"/>' % (a, a))
        if kind == 'winding':
            return stroke('M2 3.5H12A2.2 2.2 0 0 1 12 8H4A2.2 2.2 0 0 0 4 12.5H14', c, 1.3) + (
                '<circle cx="2.5" cy="3.5" r="1.5" fill="%s"/>' % a)
        if kind == 'vtime':
            return (stroke('M8 1V15', c, 1.3) + '<circle cx="8" cy="4" r="1.6" fill="%s"/>' % a
                    + '<circle cx="8" cy="8" r="1.6" fill="%s"/><circle cx="8" cy="12" r="1.6" fill="%s"/>' % (a, a))
        if kind == 'outline':
            return stroke('M2 3.5H14M5 8H14M5 12.5H14', c, 1.3) + '<circle cx="2.5" cy="8" r="1.1" fill="%s"/>' % a
        if kind == 'tess':
            return '<rect x="2" y="2" width="12" height="12" rx="3" fill="#3b82f6"/>' + text(8, 12, 9, '#fff', 'T')
        if kind == 'corvane':
            return '<rect x="2" y="2" width="12" height="12" rx="3" fill="#8b5cf6"/>' + text(8, 12, 9, '#fff', 'C')
        return '<rect x="2" y="2" width="12" height="12" rx="3" fill="%s"/>' % a + text(8, 12, 9, '#fff', 'O')
    return paint


# ---- Open and Save As pages: locations (24 x 24), Browse card (64 x 64), recent rows (28 x 28) and the
# rows' pin, unpin and remove buttons (24 x 24)
def location(kind, hover):
    def paint(dark):
        c = ACCENT if hover else ink(dark)
        if kind == 'recent':
            return ('<circle cx="12" cy="12" r="8.5" fill="none" stroke="%s" stroke-width="1.6"/>' % c
                    + stroke('M12 7V12L15.5 14', c, 1.6))
        if kind == 'computer':
            return ('<rect x="3" y="4.5" width="18" height="12" rx="1.5" fill="none" stroke="%s" stroke-width="1.6"/>'
                    % c + stroke('M9 20H15M12 16.5V20', c, 1.6))
        if kind == 'cloud':
            return stroke('M7.5 18A4 4 0 0 1 7 10A5.5 5.5 0 0 1 17.5 9.5A4.2 4.2 0 0 1 17 18Z', c, 1.6)
        return (stroke('M3 8L8 5L12 8L7 11Z', c, 1.4) + stroke('M12 8L16 5L21 8L16 11Z', c, 1.4)
                + stroke('M5 12.5V16L12 20L19 16V12.5', c, 1.4) + stroke('M12 14V20', c, 1.4))
    return paint


def browse(dark):
    c = ink(dark)
    return (stroke('M8 18H24L28 23H54V50H8Z', c, 3)
            + '<circle cx="38" cy="36" r="8" fill="none" stroke="%s" stroke-width="3"/>' % ACCENT
            + stroke('M44 42L51 49', ACCENT, 3.5))


def recent_document(dark):
    return ('<path d="M7 3H17L22 8V25H7Z" fill="#ffffff" stroke="%s" stroke-width="1.5" stroke-linejoin="round"/>'
            % ink(dark) + stroke('M17 3V8H22', ink(dark), 1.5)
            + '<rect x="10" y="12" width="9" height="5" rx="1.5" fill="%s"/>' % ACCENT
            + stroke('M11 20.5H18', ink(dark), 1.3))


def recent_folder(dark):
    return ('<path d="M3 7.5A1.5 1.5 0 0 1 4.5 6H11L13.5 8.5H23.5A1.5 1.5 0 0 1 25 10V22A1.5 1.5 0 0 1 23.5 23.5H4.5'
            'A1.5 1.5 0 0 1 3 22Z" fill="#f5c451" stroke="#d49b1f" stroke-width="1.3" stroke-linejoin="round"/>'
            + stroke('M3 12H25', '#d49b1f', 1.3))


def row_button(kind):
    def paint(dark):
        c = ink(dark)
        if kind == 'up':      # pin to top
            return stroke('M6 5H18', c, 1.8) + stroke('M12 19V9M7.5 13.5L12 9L16.5 13.5', c, 1.8)
        if kind == 'down':    # unpin from top
            return stroke('M6 19H18', c, 1.8) + stroke('M12 5V15M7.5 10.5L12 15L16.5 10.5', c, 1.8)
        return stroke('M7 7L17 17M17 7L7 17', c, 1.8)
    return paint


# (folder under backstage, file, width, height, view, painter, skins)
BOTH, LIGHT = (False, True), (False,)
ICONS = [
    ('cool', '1_mindManager_big.png', 110, 110, (96, 96), format_card('#2b6cb0', 'MM'), LIGHT),
    ('cool', '1_xmind_big.png', 110, 110, (96, 96), format_card('#e04e39', 'X'), LIGHT),
    ('cool', '1_Tessaplan.png', 110, 110, (96, 96), format_card('#0f9b8e', 'T'), LIGHT),
    ('cool', '1_FreeMind.png', 110, 110, (96, 96), format_card('#d97706', 'FM'), LIGHT),
    ('cool', '1_markdown_big.png', 110, 110, (96, 96), format_card('#3f3f46', 'MD'), LIGHT),
    ('cool', '1_html_big.png', 110, 110, (96, 96), format_card('#e44d26', '&lt;/&gt;', 20), LIGHT),
    ('cool', '1_word_big.png', 110, 110, (96, 96), format_card('#2b579a', 'W'), LIGHT),
    ('cool', '1_opml_big.png', 110, 110, (96, 96), format_card('#6b46c1', 'OPML', 15), LIGHT),
    ('cool', '1_userCenter.png', 110, 110, (96, 96), user_center, BOTH),
    ('cool', '1_about.png', 110, 110, (96, 96), about, BOTH),
    ('cool', '1_checkUpdate.png', 110, 110, (96, 96), check_update, BOTH),
    ('cool', '1_newFile_normal.png', 24, 24, None, entry('new', False), BOTH),
    ('cool', '1_newFile_hover.png', 24, 24, None, entry('new', True), BOTH),
    ('cool', '1_import_normal.png', 24, 24, None, entry('import', False), BOTH),
    ('cool', '1_import_hover.png', 24, 24, None, entry('import', True), BOTH),
    ('cool', '1_openFile_normal.png', 24, 24, None, entry('open', False), BOTH),
    ('cool', '1_openFile_hover.png', 24, 24, None, entry('open', True), BOTH),
    ('cool', '1_export_normal.png', 24, 24, None, entry('export', False), BOTH),
    ('cool', '1_export_hover.png', 24, 24, None, entry('export', True), BOTH),
    ('cool', '1_print_normal.png', 24, 24, None, entry('print', False), BOTH),
    ('cool', '1_print_hover.png', 24, 24, None, entry('print', True), BOTH),
    ('cool', '1_account_normal.png', 24, 24, None, entry('account', False), BOTH),
    ('cool', '1_account_hover.png', 24, 24, None, entry('account', True), BOTH),
    ('', '5_outline.png', 114, 66, None, outliner, LIGHT),
    ('', '6_tessApp.png', 156, 110, None, diagram_app, LIGHT),
    ('', '6_corvaneApp.png', 156, 110, None, design_app, LIGHT),
    ('', '6_OnlineApp.png', 156, 110, None, online_app, LIGHT),
    ('cool', '1_browse.png', 64, 64, None, browse, BOTH),
    ('cool', '1_document.png', 28, 28, None, recent_document, BOTH),
    ('cool', '1_folder.png', 28, 28, None, recent_folder, BOTH),
    ('cool', '1_up_normal.png', 24, 24, None, row_button('up'), BOTH),
    ('cool', '1_down_normal.png', 24, 24, None, row_button('down'), BOTH),
    ('cool', '1_close_normal.png', 24, 24, None, row_button('close'), BOTH),
]
for name, kind in (('1_recent', 'recent'), ('1_computer', 'computer'), ('1_personalCloud', 'cloud')):
    ICONS.append(('cool', name + '_normal.png', 24, 24, None, location(kind, False), BOTH))
    ICONS.append(('cool', name + '_hover.png', 24, 24, None, location(kind, True), BOTH))
ICONS.append(('', '1_dropbox.png', 24, 24, None, location('box', False), BOTH))
ICONS.append(('', '1_dropbox_hover.png', 24, 24, None, location('box', True), BOTH))
for name, kind in (('6_radialMap', 'radial'), ('6_rMap', 'right'), ('6_treeMap', 'tree'), ('6_TreemapR', 'treeRight'),
                   ('6_orgCharmap', 'org'), ('6_rFish', 'fish'), ('6_htimeline', 'htime'), ('6_timeLine', 'winding'),
                   ('6_vTimeLine', 'vtime'), ('6_Outline', 'outline'), ('6_tessLogo', 'tess'),
                   ('6_corvaneLogo', 'corvane'), ('6_onlineLogo', 'online')):
    ICONS.append(('', name + '.png', 16, 16, None, menu_icon(kind), LIGHT))


def main():
    program = renderer()
    jobs, entries = [], []
    os.makedirs(os.path.join(ROOT, 'svg'), exist_ok=True)
    for sub, name, w, h, view, paint, skins in ICONS:
        for dark in skins:
            base = os.path.splitext(name)[0]
            svg_path = os.path.join(ROOT, 'svg', '%s_%s.svg' % (base, 'dark' if dark else 'light'))
            with open(svg_path, 'w') as f:
                f.write(doc(w, h, paint(dark), view))
            for folder, scale in (('image32', 1), ('image', 2)):
                folder = ('w' + folder) if dark else folder
                rel = 'backstage/%s/backstage/%s%s' % (folder, sub + '/' if sub else '', name)
                out = os.path.join(ROOT, rel)
                os.makedirs(os.path.dirname(out), exist_ok=True)
                jobs += [out, str(w * scale), str(h * scale), svg_path]
                entries.append((rel, 'filemenu/' + rel))
    render(program, jobs)
    write_qrc(os.path.join(RES, 'filemenu.qrc'), entries)


if __name__ == '__main__':
    main()
