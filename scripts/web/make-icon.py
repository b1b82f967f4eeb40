#!/usr/bin/env python3
"""Draws the home-screen icon of the web build as a PNG of SIZE x SIZE pixels: a rider's cream disc on a
running brown animal, on the game's green, inside the safe zone of a maskable icon."""
import struct
import sys
import zlib

GREEN = (63, 143, 79)
BROWN = (122, 78, 44)
CREAM = (244, 241, 230)


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def pixel(u, v):
    # u, v in [0, 1): the animal's body and head, then the rider's disc above it.
    if inside_ellipse(u, v, 0.5, 0.36, 0.11, 0.11):
        return CREAM
    if inside_ellipse(u, v, 0.47, 0.58, 0.22, 0.12) or inside_ellipse(u, v, 0.71, 0.49, 0.07, 0.06):
        return BROWN
    for leg in (0.33, 0.43, 0.53, 0.61):
        if leg - 0.025 <= u <= leg + 0.025 and 0.6 <= v <= 0.77:
            return BROWN
    return GREEN


def png(size):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel((x + 0.5) / size, (y + 0.5) / size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make-icon.py SIZE OUT.png")
    with open(sys.argv[2], "wb") as f:
        f.write(png(int(sys.argv[1])))
