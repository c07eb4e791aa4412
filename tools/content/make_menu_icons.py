#!/usr/bin/env python3
"""Paints the menu icons (assets/sprites/menu/*.png): white shapes on transparent, so a UI
image's colour tints them. Shapes are inside-tests sampled 4 x 4 per pixel for soft edges.
Pure Python (zlib + struct), no image library needed."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites", "menu")
SIZE = 128
SAMPLES = 4


def write_png(path, width, height, rgba_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def paint(name, inside):
    rows = []
    step = 1.0 / SAMPLES
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                        hits += 1
            row += [255, 255, 255, round(255 * hits / (SAMPLES * SAMPLES))]
        rows.append(row)
    write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, rows)


# --- shape helpers, image space: x right, y down, pixels ---

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def round_box(x0, y0, x1, y1, r):
    def inside(x, y):
        qx = max(x0 + r - x, 0, x - (x1 - r))
        qy = max(y0 + r - y, 0, y - (y1 - r))
        return x0 <= x <= x1 and y0 <= y <= y1 and qx * qx + qy * qy <= r * r
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, *holes):
    return lambda x, y: shape(x, y) and not any(h(x, y) for h in holes)


def lock():
    shackle = minus(ring(64, 50, 34, 22), lambda x, y: y > 50)
    legs = union(round_box(30, 48, 42, 66, 0), round_box(86, 48, 98, 66, 0))
    body = round_box(20, 58, 108, 118, 12)
    keyhole = union(disc(64, 82, 9), round_box(60, 84, 68, 102, 3))
    return union(shackle, legs, minus(body, keyhole))


def gear():
    teeth = 8

    def tooth(x, y):
        dx, dy = x - 64, y - 64
        r = math.hypot(dx, dy)
        if r > 58:
            return False
        a = math.atan2(dy, dx) % (2 * math.pi / teeth) - math.pi / teeth
        return abs(r * math.sin(a)) <= 10
    return minus(union(disc(64, 64, 44), tooth), disc(64, 64, 18))


def info():
    return minus(disc(64, 64, 58), disc(64, 36, 9), round_box(56, 52, 72, 98, 4))


def globe():
    def meridian(x, y):
        u = ((x - 64) / 22) ** 2 + ((y - 64) / 54) ** 2
        v = ((x - 64) / 14) ** 2 + ((y - 64) / 46) ** 2
        return u <= 1 <= v

    def parallels(x, y):
        inner = (x - 64) ** 2 + (y - 64) ** 2 <= 50 * 50
        return inner and (abs(y - 64) <= 4 or abs(y - 40) <= 3.5 or abs(y - 88) <= 3.5)
    return union(ring(64, 64, 58, 48), meridian, parallels, round_box(60, 8, 68, 120, 0))


def play():
    # A triangle pointing right, corners rounded by growing a smaller one by r.
    a, b, c = (42, 34), (42, 94), (94, 64)
    r = 8

    def seg_dist(px, py, p, q):
        vx, vy = q[0] - p[0], q[1] - p[1]
        t = max(0.0, min(1.0, ((px - p[0]) * vx + (py - p[1]) * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - p[0] - t * vx, py - p[1] - t * vy)

    def inside_triangle(px, py):
        def side(p, q):
            return (q[0] - p[0]) * (py - p[1]) - (q[1] - p[1]) * (px - p[0])
        s1, s2, s3 = side(a, b), side(b, c), side(c, a)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)

    return lambda x, y: inside_triangle(x, y) or min(seg_dist(x, y, a, b), seg_dist(x, y, b, c),
                                                     seg_dist(x, y, c, a)) <= r


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shape in (("lock", lock()), ("gear", gear()), ("info", info()), ("globe", globe()),
                        ("play", play())):
        paint(name, shape)
    print("wrote the menu icons")


if __name__ == "__main__":
    main()
