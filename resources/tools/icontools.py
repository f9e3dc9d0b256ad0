"""Drawing and packing helpers shared by the icon scripts under resources/*/tools.

Icons are written as SVG text, rendered to PNG by render_svg (built from
resources/widgets/tools/render_svg.cpp) and listed in a .qrc file.
"""
import os
import subprocess
import sys

ACCENT = '#00b67f'


def svg(width, body, height=None, view=None):
    """An SVG document; the view box is the size unless `view` (a side) is given."""
    height = width if height is None else height
    vw, vh = (width, height) if view is None else (view, view)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
            % (width, height, vw, vh, body))


def stroke(d, color, width=1.6, fill='none', cap='round', extra=''):
    """A path stroked with round joins."""
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linecap="%s" '
            'stroke-linejoin="round"%s/>' % (d, fill, color, width, cap, extra))


def renderer(default='render_svg'):
    """The render_svg program named on the command line."""
    return sys.argv[1] if len(sys.argv) > 1 else default


def render(program, jobs):
    """Renders [png, width, height, svg, ...] in one run of render_svg."""
    subprocess.check_call([program] + jobs)


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)


def write_qrc(path, entries, indent='    ', sort=True):
    """Writes a resource file of (alias, file) pairs."""
    rows = sorted(entries) if sort else entries
    with open(path, 'w') as f:
        f.write('<!DOCTYPE RCC><RCC version="1.0">\n<qresource prefix="/">\n')
        for alias, file in rows:
            f.write('%s<file alias="%s">%s</file>\n' % (indent, alias, file))
        f.write('</qresource>\n</RCC>\n')


def skinned_jobs(root, res, area, name, size, svg_path, dark):
    """PNG jobs and qrc entries of one icon in <area>/[w]image32|image/<area>/ (1x and 2x)."""
    jobs = []
    entries = []
    for folder, scale in (('image32', 1), ('image', 2)):
        folder = ('w' + folder) if dark else folder
        out = os.path.join(root, area, folder, area, name + '.png')
        os.makedirs(os.path.dirname(out), exist_ok=True)
        jobs += [out, str(size * scale), str(size * scale), svg_path]
        entries.append((area + '/' + folder + '/' + area + '/' + name + '.png', os.path.relpath(out, res)))
    return jobs, entries


def build_skinned(root, res, icons, qrc_name, program):
    """Icons (area, name, size, painter(dark) -> SVG text) in both skins, sources under
    svg/light|dark/<area>/, pictures by `skinned_jobs`, listed in <res>/<qrc_name>."""
    jobs = []
    entries = []
    for area, name, size, paint in icons:
        for dark in (False, True):
            svg_dir = os.path.join(root, 'svg', 'dark' if dark else 'light', area)
            os.makedirs(svg_dir, exist_ok=True)
            svg_path = os.path.join(svg_dir, name + '.svg')
            with open(svg_path, 'w') as f:
                f.write(paint(dark))
            j, e = skinned_jobs(root, res, area, name, size, svg_path, dark)
            jobs += j
            entries += e
    render(program, jobs)
    write_qrc(os.path.join(res, qrc_name), entries)


# (folder, dark skin, scale) of the ribbon-frame layout
FOLDERS = [('image32', False, 1), ('image', False, 2), ('wimage32', True, 1), ('wimage', True, 2)]


def build_foldered(root, res, icons, qrc_name, program, make_svg):
    """Icons (area pattern with %s for the folder, file, size, painter(dark) -> body) with
    sources svg/<area>_<name>_<skin>.svg, written to <root>/<area>/<file> in FOLDERS and
    listed in <res>/<qrc_name> under the folder name of `root`."""
    prefix = os.path.basename(root)
    jobs = []
    aliases = []
    for area, name, size, paint in icons:
        for folder, dark, factor in FOLDERS:
            rel = (area % folder) + '/' + name
            base = os.path.splitext(name)[0]
            svg_name = '%s_%s_%s.svg' % (area.split('/')[0], base, 'dark' if dark else 'light')
            svg_path = os.path.join(root, 'svg', svg_name)
            with open(svg_path, 'w') as f:
                f.write(make_svg(size, paint(dark)))
            out = os.path.join(root, rel)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            jobs += [out, str(size * factor), str(size * factor), svg_path]
            aliases.append((rel, prefix + '/' + rel))
    render(program, jobs)
    write_qrc(os.path.join(res, qrc_name), aliases, indent='  ', sort=False)
