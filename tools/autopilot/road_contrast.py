#!/usr/bin/env python3
"""Road against ground in the autopilot's level pictures (taken on straights, the chase camera
behind the car): the road ahead of the car against the ground either side, at the same depth.

  road_contrast.py SHOT.png ...    prints one Markdown table row per picture

Contrast is the luminance ratio (lighter + 0.05) / (darker + 0.05) of the mean colours, and
the colour difference is CIE76 delta E. Pure Python: the PNGs are 8-bit RGB, RGBA or palette.
"""
import math
import struct
import sys
import zlib

# Boxes as fractions of the picture (x0, x1, y0, y1 from the top): the road just beyond the
# car, and the ground to its left and right at about the same height in the picture, clear of
# the touch controls (the pedal arrows end just above them, the boost button is further right).
ROAD = (0.45, 0.55, 0.44, 0.50)
GROUND = [(0.04, 0.24, 0.47, 0.50), (0.70, 0.84, 0.47, 0.50)]


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width, palette = 8, b"", 0, None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 3, 6), "8-bit RGB(A) or palette only"
            channels = {2: 3, 3: 1, 6: 4}[colour]
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    if channels == 1:
        # Palette indices to RGB, so the rest reads every picture alike.
        rows = [bytearray(b"".join(palette[i * 3:i * 3 + 3] for i in line)) for line in rows]
        channels = 3
    return width, height, channels, rows


def mean(img, box):
    w, h, ch, rows = img
    x0, x1, y0, y1 = int(box[0] * w), int(box[1] * w), int(box[2] * h), int(box[3] * h)
    total, n = [0, 0, 0], 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            for k in range(3):
                total[k] += rows[y][x * ch + k]
            n += 1
    return [t / n / 255.0 for t in total]


def linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def lab(rgb):
    r, g, b = (linear(c) for c in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


def measure(path):
    img = read_png(path)
    road = mean(img, ROAD)
    grounds = [mean(img, b) for b in GROUND]
    ground = [sum(g[k] for g in grounds) / len(grounds) for k in range(3)]
    lr, lg = luminance(road), luminance(ground)
    ratio = (max(lr, lg) + 0.05) / (min(lr, lg) + 0.05)
    return ratio, math.dist(lab(road), lab(ground))


if __name__ == "__main__":
    print("| Picture | Luminance contrast | Delta E |")
    print("|---|---|---|")
    for p in sys.argv[1:]:
        ratio, de = measure(p)
        print("| %s | %.2f | %.0f |" % (p.split("/")[-1], ratio, de))
