#!/usr/bin/env python3
# Draws the four status-bar pictures (our own line drawings) into the
# image/image32 (light) and wimage/wimage32 (dark) folders and writes the qrc.
import zlib, struct, math, os
def png(path, w, h, px):
    raw = b''.join(b'\x00' + bytes(px[y*w*4:(y+1)*w*4]) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)
def segdist(px, py, ax, ay, bx, by):
    dx, dy = bx-ax, by-ay
    l = dx*dx+dy*dy
    t = 0 if l == 0 else max(0, min(1, ((px-ax)*dx+(py-ay)*dy)/l))
    return math.hypot(px-(ax+t*dx), py-(ay+t*dy))
def inpoly(x, y, poly):
    c = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]; x2, y2 = poly[(i+1) % n]
        if (y1 > y) != (y2 > y) and x < (x2-x1)*(y-y1)/(y2-y1)+x1: c = not c
    return c
# shapes in a 28-unit design grid: ('line', pts, width) or ('poly', pts)
A = 2.2
def arrow(x1, y1, x2, y2):
    ang = math.atan2(y2-y1, x2-x1); L = 4.5
    p1 = (x2 - L*math.cos(ang-0.6), y2 - L*math.sin(ang-0.6))
    p2 = (x2 - L*math.cos(ang+0.6), y2 - L*math.sin(ang+0.6))
    return [('line', [(x1, y1), (x2, y2)], 1.8), ('line', [p1, (x2, y2), p2], 1.8)]
def rect(x, y, w, h, lw=1.8):
    return [('line', [(x, y), (x+w, y), (x+w, y+h), (x, y+h), (x, y)], lw)]
icons = {
 '4_fitwindow.png': rect(4, 4, 20, 20) + arrow(11, 11, 7.5, 7.5) + arrow(17, 11, 20.5, 7.5) + arrow(11, 17, 7.5, 20.5) + arrow(17, 17, 20.5, 20.5),
 '4_pagewidth.png': rect(4, 6, 20, 16) + arrow(14, 14, 7.5, 14) + arrow(14, 14, 20.5, 14),
 '4_travel.png': rect(3, 6, 22, 16) + [('poly', [(11, 10), (11, 18), (18, 14)])],
 '4_fullscreen.png': [('line', [(4, 10), (4, 4), (10, 4)], 1.8), ('line', [(18, 4), (24, 4), (24, 10)], 1.8),
                     ('line', [(24, 18), (24, 24), (18, 24)], 1.8), ('line', [(10, 24), (4, 24), (4, 18)], 1.8)],
}
def render(shapes, size, color):
    ss = 4; k = size / 28.0
    out = []
    for y in range(size):
        for x in range(size):
            cov = 0
            for sy in range(ss):
                for sx in range(ss):
                    gx = (x + (sx+0.5)/ss) / k; gy = (y + (sy+0.5)/ss) / k
                    hit = False
                    for s in shapes:
                        if s[0] == 'line':
                            pts = s[1]
                            for i in range(len(pts)-1):
                                if segdist(gx, gy, *pts[i], *pts[i+1]) <= s[2]/2: hit = True; break
                        else:
                            hit = inpoly(gx, gy, s[1])
                        if hit: break
                    cov += hit
            a = int(round(255 * cov / (ss*ss)))
            out += [color[0], color[1], color[2], a]
    return out
base = os.path.dirname(os.path.abspath(__file__))
for folder, size, color in [('image', 56, (85, 85, 85)), ('image32', 28, (85, 85, 85)), ('wimage', 56, (208, 208, 208)), ('wimage32', 28, (208, 208, 208))]:
    os.makedirs(f'{base}/{folder}', exist_ok=True)
    for name, shapes in icons.items():
        png(f'{base}/{folder}/{name}', size, size, render(shapes, size, color))
qrc = ['<RCC>', '  <qresource prefix="/">']
for folder in ['image', 'image32', 'wimage', 'wimage32']:
    for name in icons:
        qrc.append(f'    <file alias="view/{folder}/view/{name}">icons/{folder}/{name}</file>')
qrc += ['  </qresource>', '</RCC>']
open(os.path.join(base, '..', 'status_icons.qrc'), 'w').write('\n'.join(qrc) + '\n')
