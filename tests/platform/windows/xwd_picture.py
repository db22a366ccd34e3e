#!/usr/bin/env python3
"""Reads the player's 640 x 350 picture, unscaled, from an Xvfb screen file (XWD format).
Usage: xwd_picture.py SCREEN-FILE X Y digest C0 R0 C1 R1
       xwd_picture.py SCREEN-FILE X Y equals PNG C0 R0 C1 R1
X Y: the picture's top left pixel on the screen. "digest" prints a digest of the text
cells C0..C1 x R0..R1; "equals" exits 0 when those cells are pixel for pixel those of
PNG (an 8-bit RGB picture of 640 x 350 as the automation mode writes them).
"""
import hashlib, os, struct, sys, zlib
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'e2e'))
from xwd import xwd_reader  # noqa: E402

def png_reader(path):
    data = open(path, 'rb').read()
    at, idat, width = 8, b'', 0
    while at < len(data):
        n, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        if kind == b'IHDR':
            width, _, depth, colour = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and colour == 2, 'not 8-bit RGB'
        elif kind == b'IDAT':
            idat += body
        at += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), width * 3, [], None
    for y in range(len(raw) // (stride + 1)):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        prev = prev or bytearray(stride)
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], prev[i - 3] if i >= 3 else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return lambda x, y: tuple(rows[y][x * 3:x * 3 + 3])

def cells(pixel, x0, y0, c0, r0, c1, r1):
    return [pixel(x0 + x, y0 + y) for y in range((r0 - 1) * 14, r1 * 14) for x in range((c0 - 1) * 8, c1 * 8)]

screen = xwd_reader(sys.argv[1])
x, y = int(sys.argv[2]), int(sys.argv[3])
if sys.argv[4] == 'digest':
    print(hashlib.sha1(repr(cells(screen, x, y, *map(int, sys.argv[5:9]))).encode()).hexdigest())
    sys.exit(0)
area = list(map(int, sys.argv[6:10]))
sys.exit(0 if cells(screen, x, y, *area) == cells(png_reader(sys.argv[5]), 0, 0, *area) else 1)
