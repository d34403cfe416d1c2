#!/usr/bin/python3
"""Draws the setup launcher's pictures: its program icon (resource 128), the start picture
"tollintro.bmp" that the demonstration puts beside the launcher, and, with --tests, the test
pictures of the bitmap class (every bit count, top-down, bit fields, and headers it must refuse).

  pictures.py OUT_DIR [--tests TEST_DIR]
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from picturefile import bmp, file_header, icon_file, info_header, pixel_bytes  # noqa: E402


def draw_icon(size):
    """A setup box: a blue carton with a lid, an arrow pointing into it."""
    px = [[(0, 0, 0)] * size for _ in range(size)]
    see_through = [[True] * size for _ in range(size)]
    for y in range(12, size - 3):
        for x in range(4, size - 4):
            edge = x in (4, size - 5) or y in (12, size - 4)
            px[y][x] = (16, 48, 120) if edge else (60, 120, 210)
            see_through[y][x] = False
    for y in range(8, 12):
        for x in range(2 + (11 - y), size - 2 - (11 - y)):
            px[y][x] = (16, 48, 120)
            see_through[y][x] = False
    # The arrow: a shaft, then a head pointing down into the carton.
    for y in range(1, 10):
        for x in range(size // 2 - 2, size // 2 + 2):
            px[y][x] = (250, 190, 30)
            see_through[y][x] = False
    for y in range(10, 18):
        half = 17 - y
        for x in range(size // 2 - half, size // 2 + half):
            px[y][x] = (250, 190, 30)
            see_through[y][x] = False
    return px, see_through


def draw_pointer(size):
    """A test cursor: a filled triangle whose tip, its hot spot, is at (2, 3)."""
    px = [[(0, 0, 0)] * size for _ in range(size)]
    see_through = [[True] * size for _ in range(size)]
    for y in range(3, 19):
        for x in range(2, 2 + (y - 3) // 2 + 1):
            px[y][x] = (255, 255, 255) if x > 2 else (0, 0, 0)
            see_through[y][x] = False
    return px, see_through


def draw_intro(width=441, height=400):
    """The start picture: a deep blue to teal sky, a light panel on the right where the buttons
    stand, and a row of rising bars on the left."""
    px = []
    for y in range(height):
        t = y / (height - 1)
        row = [(int(20 + 20 * t), int(60 + 90 * t), int(140 + 60 * t))] * width
        px.append(list(row))
    for y in range(int(height * 0.5), int(height * 0.87)):
        for x in range(int(width * 0.53), int(width * 0.75)):
            px[y][x] = (228, 238, 246)
    for i in range(6):
        top = int(height * (0.75 - 0.07 * i))
        for y in range(top, int(height * 0.82)):
            for x in range(30 + 28 * i, 50 + 28 * i):
                px[y][x] = (250, 200 - 12 * i, 60 + 20 * i)
    return px


# The test pictures: 8 x 6, four quadrants, so every orientation shows.
QUADRANTS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)]  # top left, top right, bottom left, bottom right


def quadrant_colour(x, y, w=8, h=6):
    return QUADRANTS[(2 if y >= h // 2 else 0) + (1 if x >= w // 2 else 0)]


def quadrants(w=8, h=6):
    return [[quadrant_colour(x, y, w, h) for x in range(w)] for y in range(h)]


def indexed(w, h, count):
    """Quadrants drawn with palette indices 0-3 of a palette of `count` colours whose other
    entries are greys."""
    palette = QUADRANTS[:min(count, 4)] + [(i * 3 % 256,) * 3 for i in range(4, count)]
    pixels = [[min((2 if y >= h // 2 else 0) + (1 if x >= w // 2 else 0), count - 1) for x in range(w)] for y in range(h)]
    return pixels, palette


def with_header(good, **fields):
    """`good` with fields of its headers replaced: the file's size and offset, and the
    information header's."""
    data = bytearray(good)
    places = {'kind': (0, '2s'), 'file_size': (2, '<I'), 'offset': (10, '<I'), 'size': (14, '<I'),
              'width': (18, '<i'), 'height': (22, '<i'), 'bits': (28, '<H'), 'compression': (30, '<I'),
              'colours_used': (46, '<I')}
    for name, value in fields.items():
        at, form = places[name]
        struct.pack_into(form, data, at, value)
    return bytes(data)


def test_pictures():
    q = quadrants()
    p8, pal8 = indexed(8, 6, 256)
    p16, pal16 = indexed(8, 6, 16)
    p1, pal1 = indexed(8, 6, 2)
    good = {
        'q24.bmp': bmp(q),
        'q24-topdown.bmp': bmp(q, top_down=True),
        'q32.bmp': bmp(q, bits=32),
        'q32-fields.bmp': bmp(q, bits=32, masks=(0xFF0000, 0x00FF00, 0x0000FF)),
        'q16.bmp': bmp(q, bits=16),
        'q16-fields.bmp': bmp(q, bits=16, masks=(0xF800, 0x07E0, 0x001F)),
        'p8.bmp': bmp(p8, bits=8, palette=pal8, colours_used=0),
        'p8-topdown.bmp': bmp(p8, bits=8, palette=pal8, top_down=True, colours_used=0),
        'p8-16.bmp': bmp(p16, bits=8, palette=pal16),
        'p4.bmp': bmp(p16, bits=4, palette=pal16, colours_used=0),
        'p1.bmp': bmp(p1, bits=1, palette=pal1, colours_used=0),
        'tiny.bmp': bmp(quadrants(2, 2)),
    }
    q24 = good['q24.bmp']
    body = pixel_bytes(q, 24)
    refused = {
        'not-bm.bmp': with_header(q24, kind=b'BA'),
        'os2.bmp': file_header(14 + 12 + len(body), 26) + struct.pack('<IHHHH', 12, 8, 6, 1, 24) + body,
        'size-at-offset.bmp': with_header(q24, file_size=54),
        'short-pixels.bmp': q24[:-1],
        'short-size.bmp': with_header(q24, file_size=54 + len(body) - 1),
        'width-zero.bmp': with_header(q24, width=0),
        'width-negative.bmp': with_header(q24, width=-8),
        'height-zero.bmp': with_header(q24, height=0),
        'height-min.bmp': with_header(q24, height=-2 ** 31),
        'bits-7.bmp': with_header(q24, bits=7),
        'bits-0.bmp': with_header(q24, bits=0),
        'used-257.bmp': with_header(good['p8.bmp'], colours_used=257),
        'used-17-at-4.bmp': with_header(good['p4.bmp'], colours_used=17),
        'rle8.bmp': with_header(good['p8.bmp'], compression=1),
        # 65536 x 65536 at 32 bits: rows times height is 2^34, which 32 bits would count as 0.
        'huge.bmp': with_header(bmp(q, bits=32), width=65536, height=65536),
        'offset-past-end.bmp': with_header(q24, offset=1 << 20, file_size=(1 << 20) + len(body)),
    }
    return good, refused


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, 'launcher.ico'), 'wb') as f:
        f.write(icon_file(*draw_icon(32)))
    with open(os.path.join(out, 'tollintro.bmp'), 'wb') as f:
        f.write(bmp(draw_intro()))
    if '--tests' in sys.argv:
        tests = sys.argv[sys.argv.index('--tests') + 1]
        os.makedirs(tests, exist_ok=True)
        good, refused = test_pictures()
        for name, data in list(good.items()) + list(refused.items()):
            with open(os.path.join(tests, name), 'wb') as f:
                f.write(data)
        with open(os.path.join(tests, 'pointer.cur'), 'wb') as f:
            f.write(icon_file(*draw_pointer(32), hotspot=(2, 3)))


if __name__ == '__main__':
    main()
