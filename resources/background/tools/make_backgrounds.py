#!/usr/bin/env python3
"""Writes the page-background textures 1.png ... 14.png (tileable, 96 x 96)
into resources/background. Plain Python: each texture is a function of the
pixel position, so the tiles repeat without seams."""
import math
import os
import random
import struct
import zlib

SIZE = 96
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def write_png(path, rows):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def hexc(s):
    return tuple(int(s[i:i + 2], 16) for i in (1, 3, 5))


def grain(seed, amount):
    rnd = random.Random(seed)
    # Coarse (8 px) tileable value noise, smoothly interpolated.
    cells = 12
    grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        gx, gy = x / SIZE * cells, y / SIZE * cells
        x0, y0 = int(gx) % cells, int(gy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        fx, fy = gx - int(gx), gy - int(gy)
        top = grid[y0][x0] * (1 - fx) + grid[y0][x1] * fx
        bottom = grid[y1][x0] * (1 - fx) + grid[y1][x1] * fx
        return ((top * (1 - fy) + bottom * fy) - 0.5) * amount
    return at


def texture(fn):
    return [[fn(x, y) for x in range(SIZE)] for y in range(SIZE)]


def paper(base, seed):
    g = grain(seed, 14)
    b = hexc(base)
    return texture(lambda x, y: tuple(max(0, min(255, int(c + g(x, y)))) for c in b))


def lines(base, ink, step, vertical=False, horizontal=True, width=1):
    b, i = hexc(base), hexc(ink)

    def f(x, y):
        on = (horizontal and y % step < width) or (vertical and x % step < width)
        return i if on else b
    return texture(f)


def dots(base, ink, step, radius):
    b, i = hexc(base), hexc(ink)

    def f(x, y):
        dx = (x % step) - step / 2 + 0.5
        dy = (y % step) - step / 2 + 0.5
        return mix(i, b, math.hypot(dx, dy) - radius + 0.5)
    return texture(f)


def diagonal(base, ink, step, width):
    b, i = hexc(base), hexc(ink)
    return texture(lambda x, y: i if (x + y) % step < width else b)


def hatch(base, ink, step):
    b, i = hexc(base), hexc(ink)
    return texture(lambda x, y: i if (x + y) % step == 0 or (x - y) % step == 0 else b)


def checker(base, ink, step):
    b, i = hexc(base), hexc(ink)
    return texture(lambda x, y: i if ((x // step) + (y // step)) % 2 else b)


def graph(base, minor, major):
    b, mi, ma = hexc(base), hexc(minor), hexc(major)

    def f(x, y):
        if x % 48 == 0 or y % 48 == 0:
            return ma
        if x % 12 == 0 or y % 12 == 0:
            return mi
        return b
    return texture(f)


def waves(base, ink):
    b, i = hexc(base), hexc(ink)

    def f(x, y):
        w = 24 + 5 * math.sin(2 * math.pi * x / SIZE * 2)
        d = abs(((y - w) % 24) - 12)
        return mix(i, b, (12 - d) - 10.5) if d > 10 else b
    return texture(f)


def rings(base, ink):
    b, i = hexc(base), hexc(ink)

    def f(x, y):
        dx, dy = (x % 32) - 15.5, (y % 32) - 15.5
        r = math.hypot(dx, dy)
        return mix(i, b, abs(r - 11) - 0.3)
    return texture(f)


TEXTURES = [
    paper("#f6f1e7", 1),
    lines("#fbfbf8", "#dfe6f0", 24),
    dots("#ffffff", "#d6dbe3", 16, 1.6),
    diagonal("#f4f7fb", "#e3eaf3", 12, 3),
    graph("#fbfdff", "#e6eef8", "#c9d8ec"),
    checker("#fafafa", "#f0f0f0", 16),
    hatch("#fbf8f3", "#ece2d3", 12),
    paper("#e9f1f8", 2),
    dots("#f1f8ef", "#c7e0c2", 24, 3.0),
    diagonal("#fdf3f4", "#f5dde1", 16, 6),
    waves("#f2f8fb", "#cfe3ee"),
    rings("#fbfaf5", "#e6e1cc"),
    lines("#f7f4fb", "#e5dcf2", 12, vertical=True, horizontal=True),
    dots("#2d3036", "#454a53", 16, 1.8),
]

if __name__ == "__main__":
    for n, rows in enumerate(TEXTURES, 1):
        write_png(os.path.join(OUT, "%d.png" % n), rows)
