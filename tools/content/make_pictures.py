#!/usr/bin/env python3
"""Paints the loading-screen pictures (assets/sprites/loading/*.png): a road winding through
hills under four different skies, one per level: desert, day, night, dusk. Pure Python (zlib + struct), no image library needed."""
import math
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites", "loading")
W, H = 640, 360


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def paint(name, sky_top, sky_low, sun, hill_far, hill_near, ground, road, seed):
    rnd = random.Random(seed)
    phases = [rnd.random() * 6.28 for _ in range(6)]
    rows = []
    horizon = int(H * 0.55)
    for y in range(H):
        row = []
        for x in range(W):
            if y < horizon:
                c = mix(sky_top, sky_low, (y / horizon) ** 1.4)
                dx, dy = x - W * 0.72, y - horizon * 0.55
                d = math.hypot(dx, dy)
                if d < 26:
                    c = sun
                elif d < 90:
                    c = mix(c, sun, (1 - (d - 26) / 64) ** 2 * 0.45)
            else:
                c = ground
            far = horizon - 38 - 22 * math.sin(x * 0.012 + phases[0]) - 10 * math.sin(x * 0.031 + phases[1])
            near = horizon - 6 - 16 * math.sin(x * 0.02 + phases[2]) - 7 * math.sin(x * 0.05 + phases[3])
            if y >= far:
                c = mix(hill_far, sky_low, 0.25)
            if y >= near:
                c = hill_near
            if y >= horizon:
                t = (y - horizon) / (H - horizon)
                c = mix(hill_near, ground, min(1.0, t * 1.6))
                # A road narrowing into the distance, bending with depth.
                centre = W * 0.5 + 120 * (1 - t) ** 2 * math.sin(phases[4]) + 40 * math.sin(t * 3 + phases[5]) * (1 - t)
                half = 8 + 190 * t
                if abs(x - centre) < half:
                    c = road
                    if abs(x - centre) < 2 + 5 * t and int(t * 40) % 2 == 0:
                        c = (0.92, 0.88, 0.70)
                elif abs(x - centre) < half + 4 + 10 * t:
                    c = mix(road, ground, 0.5)
                # Scattered scrap on the verges.
                if (x * 7 + y * 13) % 997 == 0 and abs(x - centre) > half + 20:
                    c = (0.35, 0.30, 0.28)
            vignette = 1 - 0.35 * (((x - W / 2) / (W / 2)) ** 2 + ((y - H / 2) / (H / 2)) ** 2) * 0.5
            row.extend(max(0, min(255, int(255 * ch * vignette))) for ch in c)
        rows.append(row)
    write_png(os.path.join(OUT, name + ".png"), rows)


def main():
    os.makedirs(OUT, exist_ok=True)
    paint("dusk", (0.18, 0.16, 0.38), (0.98, 0.56, 0.30), (1.0, 0.85, 0.55), (0.36, 0.22, 0.30), (0.25, 0.16, 0.18), (0.55, 0.38, 0.25), (0.30, 0.26, 0.24), 1)
    paint("day", (0.25, 0.50, 0.85), (0.75, 0.86, 0.95), (1.0, 0.98, 0.85), (0.35, 0.50, 0.40), (0.30, 0.45, 0.22), (0.45, 0.55, 0.25), (0.42, 0.38, 0.33), 2)
    paint("night", (0.02, 0.03, 0.10), (0.10, 0.14, 0.30), (0.85, 0.88, 0.95), (0.08, 0.10, 0.18), (0.05, 0.07, 0.10), (0.12, 0.14, 0.16), (0.18, 0.18, 0.20), 3)
    # Level 1's own: sand dunes under a hot afternoon sky, the dark gravel road across them.
    paint("desert", (0.30, 0.50, 0.80), (0.92, 0.82, 0.62), (1.0, 0.96, 0.82), (0.78, 0.60, 0.40), (0.72, 0.54, 0.34), (0.82, 0.68, 0.46), (0.30, 0.27, 0.25), 4)
    print("wrote 4 pictures to", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
