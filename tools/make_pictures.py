#!/usr/bin/env python3
"""Paints the built-in pictures: 32 player avatars, the logo and the state template's logo.

Only the standard library: shapes are signed distance functions, coverage is
taken from the distance at each pixel centre (which anti-aliases every edge),
and the PNG files are written with zlib and struct. The output is
deterministic, so the committed files only change when this script does.

    tools/make_pictures.py [assets folder]   (default: assets/ of the repository)
"""

import math
import pathlib
import struct
import sys
import zlib

AVATAR_SIZE = 128
LOGO_SIZE = 256
AVATAR_COUNT = 32
BRAND_ORANGE = (0xFF, 0x6B, 0x35)


# --- PNG -------------------------------------------------------------------


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) in 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


# --- shapes (distances in pixels; negative inside) ---------------------------


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Scaled circle distance: close enough near the edge for anti-aliasing.
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py = x - ax, y - ay
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r

    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            px, py = x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best

    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def intersect(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def subtract(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def annulus(cx, cy, outer, inner):
    return subtract(circle(cx, cy, outer), circle(cx, cy, inner))


# --- painting ----------------------------------------------------------------


def coverage(distance):
    return max(0.0, min(1.0, 0.5 - distance))


def render(size, layers):
    """layers: (shape, (r, g, b), opacity) from back to front; the result is
    straight (not premultiplied) RGBA."""
    rows = []
    for j in range(size):
        row = []
        y = j + 0.5
        for i in range(size):
            x = i + 0.5
            r = g = b = a = 0.0  # premultiplied
            for shape, colour, opacity in layers:
                c = coverage(shape(x, y)) * opacity
                if c <= 0.0:
                    continue
                r = colour[0] * c + r * (1.0 - c)
                g = colour[1] * c + g * (1.0 - c)
                b = colour[2] * c + b * (1.0 - c)
                a = c + a * (1.0 - c)
            if a <= 0.0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(r / a), round(g / a), round(b / a), round(a * 255)))
        rows.append(row)
    return rows


def hsl(h, s, l):
    def f(n):
        k = (n + h * 12.0) % 12.0
        return l - s * min(l, 1.0 - l) * max(-1.0, min(k - 3.0, 9.0 - k, 1.0))

    return tuple(round(255 * f(n)) for n in (0, 8, 4))


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


# --- avatars -----------------------------------------------------------------

# Each style adds one accessory to the head-and-shoulders figure, so that
# neighbouring avatars differ in outline as well as colour.


def figure_layers(style, s, figure, accent):
    cx = s / 2
    head_y = s * 0.40
    head_r = s * 0.17
    body = intersect(ellipse(cx, s * 0.98, s * 0.33, s * 0.30), box(cx, s * 0.85, s * 0.40, s * 0.22))
    neck = box(cx, s * 0.60, s * 0.055, s * 0.06, s * 0.02)
    head = circle(cx, head_y, head_r)
    layers = [(union(body, neck), figure, 1.0), (head, figure, 1.0)]

    if style == 0:  # plain, with a collar
        layers.append((polygon([(cx - s * 0.09, s * 0.69), (cx, s * 0.78), (cx + s * 0.09, s * 0.69)]), accent, 1.0))
    elif style == 1:  # cap with a peak
        crown = intersect(circle(cx, head_y + s * 0.01, head_r + s * 0.012), box(cx, head_y - s * 0.10, s * 0.2, s * 0.1))
        peak = ellipse(cx + s * 0.10, head_y - s * 0.065, s * 0.13, s * 0.03)
        layers.append((union(crown, peak), accent, 1.0))
    elif style == 2:  # ear defenders
        band = subtract(annulus(cx, head_y, head_r + s * 0.045, head_r + s * 0.015), box(cx, head_y + s * 0.12, s * 0.3, s * 0.12))
        cups = union(box(cx - head_r - s * 0.02, head_y + s * 0.01, s * 0.035, s * 0.055, s * 0.03),
                     box(cx + head_r + s * 0.02, head_y + s * 0.01, s * 0.035, s * 0.055, s * 0.03))
        layers.append((union(band, cups), accent, 1.0))
    elif style == 3:  # shooting glasses
        lenses = union(ellipse(cx - s * 0.065, head_y, s * 0.055, s * 0.035),
                       ellipse(cx + s * 0.065, head_y, s * 0.055, s * 0.035),
                       box(cx, head_y - s * 0.01, s * 0.02, s * 0.008))
        layers.append((lenses, accent, 1.0))
    elif style == 4:  # ponytail
        tail = union(circle(cx + head_r * 0.95, head_y - s * 0.02, s * 0.06),
                     ellipse(cx + head_r * 1.05, head_y + s * 0.09, s * 0.045, s * 0.10))
        layers.insert(0, (tail, mix(figure, accent, 0.35), 1.0))
        layers.append((intersect(circle(cx, head_y, head_r + s * 0.005), box(cx, head_y - s * 0.12, s * 0.2, s * 0.07)), mix(figure, accent, 0.35), 1.0))
    elif style == 5:  # headband
        layers.append((intersect(head, box(cx, head_y - s * 0.075, s * 0.2, s * 0.025)), accent, 1.0))
    elif style == 6:  # beanie with a bobble
        beanie = intersect(circle(cx, head_y + s * 0.005, head_r + s * 0.012), box(cx, head_y - s * 0.105, s * 0.2, s * 0.085))
        layers.append((union(beanie, circle(cx, head_y - head_r - s * 0.03, s * 0.035)), accent, 1.0))
    else:  # shooting jacket with a shoulder pad
        pad = intersect(body, box(cx - s * 0.18, s * 0.82, s * 0.08, s * 0.10, s * 0.03))
        layers.append((pad, accent, 1.0))
        layers.append((segment(cx, s * 0.70, cx, s * 0.98, s * 0.008), accent, 1.0))
    return layers


def avatar(index, s=AVATAR_SIZE):
    # Spread the hues with the golden angle so that consecutive numbers are
    # far apart on the colour wheel; each round of the eight styles is turned
    # a further fifth so that one style never repeats a colour.
    hue = (index * 0.381966 + (index // 8) * 0.2 + 0.05) % 1.0
    lightness = (0.50, 0.42, 0.58, 0.46)[index // 8]
    background = hsl(hue, 0.55, lightness)
    figure = mix(background, (255, 255, 255), 0.82)
    accent = hsl((hue + 0.5) % 1.0, 0.65, 0.40)
    disc = circle(s / 2, s / 2, s / 2 - 0.5)
    layers = [(disc, background, 1.0)]
    layers += [(intersect(shape, disc), colour, opacity) for shape, colour, opacity in figure_layers(index % 8, s, figure, accent)]
    return render(s, layers)


# --- logo --------------------------------------------------------------------


def logo(s=LOGO_SIZE):
    c = s / 2
    ring = lambda outer, inner: annulus(c, c, s * outer, s * inner)
    tick = s * 0.018
    cross = union(
        box(c, s * 0.06, tick, s * 0.06, tick), box(c, s * 0.94, tick, s * 0.06, tick),
        box(s * 0.06, c, s * 0.06, tick, tick), box(s * 0.94, c, s * 0.06, tick, tick))
    mark = union(ring(0.40, 0.34), ring(0.26, 0.20), circle(c, c, s * 0.11), cross)
    return render(s, [(mark, BRAND_ORANGE, 1.0)])


TEMPLATE_LOGO_SIZE = 128
TEMPLATE_BLUE = (0x1F, 0x4E, 0x8C)
TEMPLATE_GOLD = (0xE8, 0xB0, 0x2E)


def template_logo(s=TEMPLATE_LOGO_SIZE):
    """An invented championship emblem: a shield with a target and two crossed bars."""
    c = s / 2
    shield = union(box(c, s * 0.38, s * 0.36, s * 0.28, s * 0.08),
                   polygon([(s * 0.14, s * 0.5), (s * 0.86, s * 0.5), (c, s * 0.96)]))
    target = union(annulus(c, s * 0.46, s * 0.22, s * 0.17), circle(c, s * 0.46, s * 0.08))
    bars = union(segment(s * 0.26, s * 0.2, s * 0.74, s * 0.72, s * 0.025),
                 segment(s * 0.74, s * 0.2, s * 0.26, s * 0.72, s * 0.025))
    return render(s, [(shield, TEMPLATE_BLUE, 1.0), (bars, (255, 255, 255), 0.85), (target, TEMPLATE_GOLD, 1.0)])


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "assets"
    avatars = root / "avatars"
    avatars.mkdir(parents=True, exist_ok=True)
    for index in range(AVATAR_COUNT):
        write_png(avatars / f"av_{index:02d}.png", AVATAR_SIZE, AVATAR_SIZE, avatar(index))
    write_png(root / "logotransparent.png", LOGO_SIZE, LOGO_SIZE, logo())
    templates = root / "templates"
    templates.mkdir(parents=True, exist_ok=True)
    write_png(templates / "state_logo.png", TEMPLATE_LOGO_SIZE, TEMPLATE_LOGO_SIZE, template_logo())


if __name__ == "__main__":
    main()
