#!/usr/bin/env python3
"""Reads the player's picture from an Xvfb screen file (XWD format, from Xvfb -fbdir).

Usage: xwd_screen.py SCREEN-FILE X Y WIDTH HEIGHT banner|row R [C0 C1]|player R
X Y WIDTH HEIGHT: the window's place. "banner" exits 0 when the title screen's banner
shows: cell (61, 2) is blue, cell (64, 2) grey paper, and the "K" at cell (68, 2) has
black ink on grey. "row R [C0 C1]" prints a digest of the cells C0 to C1 of row R (by
default the sidebar's, 62 to 80).
"""
import hashlib, sys
from xwd import xwd_reader
path, wx, wy, ww, wh = sys.argv[1], *map(int, sys.argv[2:6])
what = sys.argv[6:]
pixel = xwd_reader(path)
# The 640 x 350 picture fills the largest 4:3 rectangle of the window.
tw = min(ww, wh * 4 // 3); th = tw * 3 // 4
tx = wx + (ww - tw) // 2; ty = wy + (wh - th) // 2
def screen(px, py):
    return tx + px * tw // 640, ty + py * th // 350
def cell_pixels(c, r):
    x0, y0 = screen((c - 1) * 8, (r - 1) * 14)
    x1, y1 = screen(c * 8, r * 14)
    return [pixel(x, y) for y in range(y0 + 1, y1 - 1) for x in range(x0 + 1, x1 - 1)]
def near(p, q):
    return all(abs(a - b) <= 3 for a, b in zip(p, q))
if what[0] == 'row':
    r = int(what[1])
    c0, c1 = map(int, what[2:4]) if len(what) >= 4 else (62, 80)
    print(hashlib.sha1(repr([cell_pixels(c, r) for c in range(c0, c1 + 1)]).encode()).hexdigest())
    sys.exit(0)
blue, grey, black = (0, 0, 128), (128, 128, 128), (0, 0, 0)
if what[0] == 'player':
    r = int(what[1])
    print(next((c for c in range(1, 61) if any(near(p, blue) for p in cell_pixels(c, r))), 0))
    sys.exit(0)
ok = (all(near(p, blue) for p in cell_pixels(61, 2)) and
      all(near(p, grey) for p in cell_pixels(64, 2)) and
      any(near(p, black) for p in cell_pixels(68, 2)) and
      any(near(p, grey) for p in cell_pixels(68, 2)))
sys.exit(0 if ok else 1)
