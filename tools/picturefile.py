"""Writers of the picture files the suite's Windows programs and their tests are built with:
BMP files (1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up or top-down, with colour tables or
bit-field masks) and icon and cursor files (one 24-bit image with its transparency mask).

Pixels are given as rows from top to bottom. A colour is (r, g, b); at 8 bits per pixel and
fewer a pixel is an index into the palette, a list of (r, g, b). The header fields can be set
freely, so a test can write the headers a reader must refuse.
"""
import struct

BI_RGB = 0
BI_BITFIELDS = 3


def row_bytes(width, bits):
    """Bytes of one stored row, padded to 4."""
    return (width * bits + 31) // 32 * 4


def _pack_row(row, bits, masks):
    if bits == 24:
        line = b''.join(bytes((b, g, r)) for r, g, b in row)
    elif bits == 32:
        line = b''.join(struct.pack('<I', _masked(c, masks or (0xFF0000, 0xFF00, 0xFF))) for c in row)
    elif bits == 16:
        line = b''.join(struct.pack('<H', _masked(c, masks or (0x7C00, 0x03E0, 0x001F))) for c in row)
    else:
        line = bytearray()
        per_byte = 8 // bits
        for i in range(0, len(row), per_byte):
            byte = 0
            for j, index in enumerate(row[i:i + per_byte]):
                byte |= index << (8 - bits * (j + 1))
            line.append(byte)
        line = bytes(line)
    return line + b'\0' * (row_bytes(len(row), bits) - len(line))


def _masked(colour, masks):
    """A colour put into the bit fields of `masks` (red, green, blue), 8 bits per channel scaled."""
    value = 0
    for channel, mask in zip(colour, masks):
        shift = (mask & -mask).bit_length() - 1
        top = mask >> shift
        value |= (channel * top // 255) << shift
    return value


def pixel_bytes(pixels, bits, top_down=False, masks=None):
    """The stored rows: bottom row first unless top-down."""
    rows = pixels if top_down else list(reversed(pixels))
    return b''.join(_pack_row(row, bits, masks) for row in rows)


def info_header(width, height, bits, compression=BI_RGB, image_size=0, colours_used=0, size=40, planes=1,
                resolution=2835):
    return struct.pack('<IiiHHIIiiII', size, width, height, planes, bits, compression, image_size,
                       resolution, resolution, colours_used, 0)


def file_header(file_size, offset, kind=b'BM'):
    return kind + struct.pack('<IHHI', file_size, 0, 0, offset)


def bmp(pixels, bits=24, palette=None, top_down=False, masks=None, colours_used=None):
    """A whole BMP file. `palette` is written as the colour table (with its length as the used
    colours unless `colours_used` says otherwise); `masks` makes it a bit-field picture."""
    height, width = len(pixels), len(pixels[0])
    body = pixel_bytes(pixels, bits, top_down, masks)
    if masks:
        table = struct.pack('<III', *masks)
        compression = BI_BITFIELDS
    else:
        table = b''.join(bytes((b, g, r, 0)) for r, g, b in (palette or []))
        compression = BI_RGB
    used = colours_used if colours_used is not None else (len(palette) if palette else 0)
    header = info_header(width, -height if top_down else height, bits, compression, len(body), used)
    offset = 14 + len(header) + len(table)
    return file_header(offset + len(body), offset) + header + table + body


def icon_file(pixels, transparent, hotspot=None):
    """An icon file, or a cursor file with `hotspot` (x, y): one square 24-bit image and its AND
    mask, `transparent` giving the rows of booleans that are see-through."""
    size = len(pixels)
    xor = pixel_bytes(pixels, 24)
    mask_rows = [[1 if t else 0 for t in row] for row in transparent]
    andm = b''
    for row in reversed(mask_rows):
        line = bytearray(row_bytes(size, 1))
        for x, bit in enumerate(row):
            if bit:
                line[x // 8] |= 0x80 >> (x % 8)
        andm += bytes(line)
    data = info_header(size, size * 2, 24, image_size=len(xor) + len(andm), resolution=0) + xor + andm
    kind = 2 if hotspot else 1
    a, b = hotspot if hotspot else (1, 24)
    return (struct.pack('<HHH', 0, kind, 1) +
            struct.pack('<BBBBHHII', size, size, 0, 0, a, b, len(data), 22) + data)
