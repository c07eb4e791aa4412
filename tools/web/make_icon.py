#!/usr/bin/env python3
"""Draws the home-screen icon (a tyre on the game's dark ground) as PNGs of the given sizes."""
import math
import struct
import sys
import zlib


def png(size):
    bg, tyre, hub = (24, 21, 15), (40, 36, 32), (240, 160, 48)
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            dx, dy = (x - c) / size, (y - c) / size
            r, a = math.hypot(dx, dy), math.atan2(dy, dx)
            col = bg
            if r < 0.40:
                col = tyre
                if r > 0.34 and math.sin(a * 16) > 0.2:
                    col = hub                     # tread
            if r < 0.22:
                col = hub
            if r < 0.08:
                col = tyre
            row += bytes(col)
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


if __name__ == "__main__":
    out = sys.argv[1]
    for s in (192, 512):
        with open(f"{out}/icon-{s}.png", "wb") as f:
            f.write(png(s))
