#!/usr/bin/python3
"""Draws the dictionary window's pictures: the button bitmaps (24x17, 24 bits, a glyph in its
state's colour on black, with one (1,1,1) pixel that must stay as it is), the program icons
and the pointing-hand cursor (hot spot 5,1).

  pictures.py OUT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from picturefile import bmp, icon_file  # noqa: E402

W, H = 24, 17

# Per button: the glyph, and its colour when normal, pressed and hovering.
GLYPHS = {
    'translate': ['.....XXXXXXXXXXXX.....', '.....X..........X.....', '.....X.XXXXXXXX.X.....',
                  '.....X..........X.....', '.....X.XXXXXX...X.....', '.....X..........X.....',
                  '.....XXXXXXXXXXXX.....'],
    'up': ['..........XX..........', '.........XXXX.........', '........XXXXXX........',
           '.......XXXXXXXX.......', '......XXXXXXXXXX......', '..........XX..........',
           '..........XX..........'],
    'down': ['..........XX..........', '..........XX..........', '......XXXXXXXXXX......',
             '.......XXXXXXXX.......', '........XXXXXX........', '.........XXXX.........',
             '..........XX..........'],
    'menu': ['......XXXXXXXXXX......', '......................', '......XXXXXXXXXX......',
             '......................', '......XXXXXXXXXX......', '......................',
             '......................'],
}
STATES = {'normal': (40, 90, 200), 'pressed': (200, 40, 40), 'hover': (40, 170, 60)}
# Resource file names: <button>-<state>.bmp.


def button(glyph, colour):
    px = [[(0, 0, 0)] * W for _ in range(H)]
    top = (H - len(glyph)) // 2
    for y, line in enumerate(glyph):
        for x, ch in enumerate(line):
            if ch == 'X':
                px[top + y][1 + x] = colour
    px[H - 2][W - 2] = (1, 1, 1)  # near-black: must not become the face colour
    return px


def draw_book(size):
    px = [[(0, 0, 0)] * size for _ in range(size)]
    mask = [[True] * size for _ in range(size)]
    for y in range(4, size - 4):
        for x in range(3, size - 3):
            edge = x in (3, size - 4, size // 2) or y in (4, size - 5)
            px[y][x] = (20, 60, 160) if edge else (250, 245, 225)
            mask[y][x] = False
    for y in range(9, size - 8, 4):
        for x in range(6, size // 2 - 2):
            px[y][x] = (120, 120, 120)
    return px, mask


HAND = [
    '.....XX.........',
    '....X..X........',
    '....X..X........',
    '....X..X........',
    '....X..XXX......',
    '....X..X..XXX...',
    '.XX.X..X..X..XX.',
    'X..XX..X..X..X.X',
    'X...X........X.X',
    '.X..............X',
    '..X.............X',
    '..X............X.',
    '...X...........X.',
    '....X.........X..',
    '.....X........X..',
    '.....XXXXXXXXXX..',
]


def draw_hand(size):
    px = [[(0, 0, 0)] * size for _ in range(size)]
    mask = [[True] * size for _ in range(size)]
    # Outline black, inside white: fill each row between its outermost outline pixels.
    for y, line in enumerate(HAND):
        xs = [x for x, ch in enumerate(line) if ch == 'X']
        if not xs:
            continue
        for x in range(min(xs), max(xs) + 1):
            mask[y][x] = False
            px[y][x] = (0, 0, 0) if line[x:x + 1] == 'X' else (255, 255, 255)
    return px, mask


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, glyph in GLYPHS.items():
        for state, colour in STATES.items():
            with open(os.path.join(out, f'{name}-{state}.bmp'), 'wb') as f:
                f.write(bmp(button(glyph, colour)))
    with open(os.path.join(out, 'book.ico'), 'wb') as f:
        f.write(icon_file(*draw_book(32)))
    with open(os.path.join(out, 'hand.cur'), 'wb') as f:
        f.write(icon_file(*draw_hand(32), hotspot=(5, 1)))


if __name__ == '__main__':
    main()
