#!/usr/bin/env python3
"""Draws the dialog's nine 48x48 icon bitmaps and the program icon zortana.ico.

Every icon is a stack of filled shapes, painted in order and smoothed by sampling
each pixel 4x4 times. The bitmaps are 24-bit BMP files on the form's light grey, so
they sit on the dialog without a seam; zortana.ico is 32-bit with an alpha channel.
The output is the same byte for byte on every run.

    python3 tools/icons/make_icons.py [OUTPUT_FOLDER]   (default: Img/)
"""

import math
import struct
import sys
from pathlib import Path

SIZE = 48
SAMPLES = 4
BACKGROUND = (192, 192, 192)  # the form's light grey

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
RED = (200, 30, 30)
DARK_RED = (120, 10, 10)
BLUE = (30, 90, 200)
DARK_BLUE = (15, 45, 120)
YELLOW = (250, 200, 30)
DARK_YELLOW = (150, 100, 0)
GOLD = (220, 170, 40)
DARK_GOLD = (130, 90, 10)
STEEL = (120, 130, 140)
DARK_STEEL = (60, 65, 75)
PAPER = (250, 250, 245)
INK = (110, 110, 120)
NAVY = (0, 0, 128)


# Shapes: functions of a point that say whether it lies inside.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_in, r_out, start=None, end=None):
    """An annulus, or the part of it between two angles (degrees, y down, clockwise)."""

    def inside(x, y):
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if not r_in * r_in <= d2 <= r_out * r_out:
            return False
        if start is None:
            return True
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return (a - start) % 360 <= (end - start) % 360

    return inside


def rect(x0, y0, x1, y1, radius=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + radius - x, 0, x - (x1 - radius))
        dy = max(y0 + radius - y, 0, y - (y1 - radius))
        return dx * dx + dy * dy <= radius * radius

    return inside


def stroke(ax, ay, bx, by, width):
    """A segment with round ends."""

    def inside(x, y):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        px, py = ax + t * vx - x, ay + t * vy - y
        return px * px + py * py <= width * width / 4

    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result

    return inside


def octagon(cx, cy, r):
    return polygon([(cx + r * math.cos(math.radians(22.5 + 45 * k)),
                     cy + r * math.sin(math.radians(22.5 + 45 * k))) for k in range(8)])


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


# Glyphs drawn as strokes, so that no font is needed.
def question_mark(colour):
    return [(ring(24, 18, 4.2, 8.2, 180, 50), colour),
            (stroke(28.4, 23.6, 24, 27.5, 4.0), colour),
            (stroke(24, 27.5, 24, 30.5, 4.0), colour),
            (circle(24, 36.5, 2.6), colour)]


def letter_i(colour):
    return [(circle(24, 13.5, 3.0), colour),
            (rect(21.5, 19, 26.5, 35), colour),
            (rect(19, 19, 26.5, 21.5), colour),
            (rect(19, 33, 29, 36), colour)]


def exclamation(colour, top=16.0, bottom=31.0, dot=37.0):
    return [(stroke(24, top, 24, bottom, 4.4), colour), (circle(24, dot, 2.6), colour)]


# The icons, each a list of (shape, colour) painted in order.
def stop():
    return [(octagon(24, 24, 23), DARK_RED), (octagon(24, 24, 21.5), WHITE),
            (octagon(24, 24, 19.5), RED), (rect(11, 20.5, 37, 27.5, 1.5), WHITE)]


def error():
    return [(circle(24, 24, 22), DARK_RED), (circle(24, 24, 20.5), RED),
            (stroke(16, 16, 32, 32, 5.0), WHITE), (stroke(32, 16, 16, 32, 5.0), WHITE)]


def ayuda():
    return [(circle(24, 24, 22), DARK_BLUE), (circle(24, 24, 20.5), BLUE)] + question_mark(WHITE)


def info():
    return [(circle(24, 24, 22), DARK_BLUE), (circle(24, 24, 20.5), BLUE)] + letter_i(WHITE)


def warning():
    outer = [(24, 2), (46.5, 43), (1.5, 43)]
    inner = [(24, 6.5), (42.5, 40.5), (5.5, 40.5)]
    return [(polygon(outer), DARK_YELLOW), (polygon(inner), YELLOW)] + \
        exclamation(BLACK, top=17.0, bottom=29.5, dot=35.0)


def inform():
    sheet = [(8, 3), (32, 3), (40, 11), (40, 45), (8, 45)]
    inner = [(9.5, 4.5), (31.4, 4.5), (38.5, 11.6), (38.5, 43.5), (9.5, 43.5)]
    layers = [(polygon(sheet), INK), (polygon(inner), PAPER),
              (polygon([(31, 4), (39, 12), (31, 12)]), INK)]
    for k, right in enumerate((28, 33, 33, 30, 33, 24)):
        layers.append((rect(13, 17 + 4.5 * k, right, 18.8 + 4.5 * k), INK))
    layers += [(circle(36, 38, 8.5), DARK_BLUE), (circle(36, 38, 7.3), BLUE),
               (circle(36, 34.2, 1.4), WHITE), (rect(34.9, 36.5, 37.1, 42.5), WHITE)]
    return layers


def key():
    return [(circle(14, 24, 10), DARK_GOLD), (circle(14, 24, 8.6), GOLD),
            (circle(14, 24, 3.4), DARK_GOLD), (circle(14, 24, 2.2), BACKGROUND),
            (rect(22, 21, 45, 27, 1.0), DARK_GOLD), (rect(23, 22.2, 44, 25.8), GOLD),
            (rect(34, 26, 38, 33, 0.8), DARK_GOLD), (rect(35.2, 26, 36.8, 31.8), GOLD),
            (rect(40, 26, 45, 35, 0.8), DARK_GOLD), (rect(41.2, 26, 43.8, 33.8), GOLD)]


def candado_user():
    return [(ring(24, 17, 6.5, 11.5, 180, 0), DARK_STEEL), (ring(24, 17, 7.7, 10.3, 180, 0), STEEL),
            (rect(12.5, 16, 17.5, 22), DARK_STEEL), (rect(30.5, 16, 35.5, 22), DARK_STEEL),
            (rect(13.7, 16, 16.3, 22), STEEL), (rect(31.7, 16, 34.3, 22), STEEL),
            (rect(7, 21, 41, 46, 3.0), DARK_GOLD), (rect(8.4, 22.4, 39.6, 44.6, 2.2), GOLD),
            (circle(24, 29.5, 4.6), NAVY),
            (union(ring(24, 43, 0, 9.5, 180, 0), rect(14.5, 42.5, 33.5, 43.2)), NAVY)]


def nada():
    return []


ICONS = {
    "Stop": stop, "Error": error, "Ayuda": ayuda, "Info": info, "Warning": warning,
    "Inform": inform, "Key": key, "Candado_User": candado_user, "Nada": nada,
}


def program_icon():
    """A dark tile with the form's band and a white Z."""
    z = [(12, 13), (36, 13), (36, 18), (19.5, 33), (36, 33), (36, 38), (12, 38), (12, 33),
         (28.5, 18), (12, 18)]
    tile = rect(1, 1, 47, 47, 7.0)
    return [(tile, (80, 80, 80)), (lambda x, y: y <= 9 and tile(x, y), (40, 40, 40)),
            (polygon(z), WHITE), (rect(30, 40, 40, 43, 1.0), (255, 0, 0))]


def render(layers, with_alpha):
    """Rows of (r, g, b, a) pixels, top row first."""
    pixels = []
    step = 1.0 / SAMPLES
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = px + (sx + 0.5) * step, py + (sy + 0.5) * step
                    colour = None
                    for shape, c in layers:
                        if c is not None and shape(x, y):
                            colour = c
                    if colour is None:
                        if with_alpha:
                            continue
                        colour = BACKGROUND
                    covered += 1
                    for i in range(3):
                        acc[i] += colour[i]
            n = SAMPLES * SAMPLES
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(v / covered)) for v in acc) + (int(round(255 * covered / n)),))
        pixels.append(row)
    return pixels


def bmp_bytes(pixels):
    row_bytes = SIZE * 3
    image = b"".join(bytes(c for (r, g, b, _) in row for c in (b, g, r)) for row in reversed(pixels))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(image), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, row_bytes * SIZE, 2835, 2835, 0, 0)
    return header + info + image


def ico_bytes(pixels):
    xor = b"".join(bytes(c for (r, g, b, a) in row for c in (b, g, r, a)) for row in reversed(pixels))
    mask_row = ((SIZE + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    data = info + xor + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(data), 6 + 16)
    return directory + entry + data


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "Img"
    (out / "Zor").mkdir(parents=True, exist_ok=True)
    for name, draw in ICONS.items():
        (out / "Zor" / f"{name}.bmp").write_bytes(bmp_bytes(render(draw(), with_alpha=False)))
    (out / "zortana.ico").write_bytes(ico_bytes(render(program_icon(), with_alpha=True)))


if __name__ == "__main__":
    main()
