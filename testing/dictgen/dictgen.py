#!/usr/bin/python3
"""Writes the dictionary fixtures the tests and the demo use: index files (class-library
archives) and data files in both directions, from made-up words and glosses.

It knows the file formats, not the reader: offsets, key groups and block sizes are worked out
here from the entries it writes, and the expectations are stated from the entries alone.

  dictgen.py OUT_DIR [--large]

OUT_DIR gets one folder per dictionary (free.idx / freece.idx and their data files), the
expectation file "expect.tsv" (GBK, tab-separated) and the hostile indexes in "hostile/".
With --large it also writes the seeded 200,000-entry English-Chinese and 100,000-entry
Chinese-English sets into "large/", and a 100,000-entry English-Chinese set made the same way
into "half/", for the benchmark's look at how the engine grows with its dictionary.
"""
import os
import random
import struct
import sys

GBK = 'gbk'


def b(text):
    return text.encode(GBK) if isinstance(text, str) else text


# --- archive forms ---------------------------------------------------------------------------

def ar_string(data, form='auto'):
    """An archive string. form: auto (the shortest prefix), 'w' (16-bit), 'd' (32-bit),
    'utf16' (the UTF-16 marker, then units)."""
    if form == 'utf16':
        units = data.decode(GBK).encode('utf-16-le') if isinstance(data, bytes) else data.encode('utf-16-le')
        n = len(units) // 2
        return b'\xff\xfe\xff' + length_prefix(n, 'auto') + units
    data = b(data)
    return length_prefix(len(data), form) + data


def length_prefix(n, form='auto'):
    if form == 'auto':
        form = 'b' if n < 0xFF else ('w' if n < 0xFFFE else 'd')
    if form == 'b':
        return bytes([n])
    if form == 'w':
        return b'\xff' + struct.pack('<H', n)
    return b'\xff\xff\xff' + struct.pack('<I', n)


def ar_count(n, form='auto'):
    if form == 'auto':
        form = 'w' if n < 0xFFFF else 'd'
    return struct.pack('<H', n) if form == 'w' else b'\xff\xff' + struct.pack('<I', n)


def index_bytes(data_file, marker, sep, block, keylen, strings, keys, forms=None):
    forms = forms or {}
    out = ar_string(data_file, forms.get('data', 'auto'))
    out += ar_string(marker, forms.get('marker', 'auto'))
    out += ar_string(sep, forms.get('sep', 'auto'))
    out += struct.pack('<II', block, keylen)
    out += ar_count(len(strings), forms.get('count', 'auto'))
    for s in strings:
        out += ar_string(s)
    out += ar_count(len(keys), forms.get('count', 'auto'))
    for k, off in keys:
        out += ar_string(k, forms.get('key', 'auto')) + struct.pack('<I', off)
    return out


# --- data files ------------------------------------------------------------------------------

class Dict:
    def __init__(self, name, index_name, data_name, marker, sep, keylen, entries, closing=True):
        self.name, self.index_name, self.data_name = name, index_name, data_name
        self.marker, self.sep, self.keylen = b(marker), b(sep), keylen
        self.entries = [(b(h), [b(f) for f in fields]) for h, fields in entries]
        self.closing = closing
        self.extra_keys = []
        self.block = None

    def layout(self):
        """Data bytes, each entry's headword offset, the key map and the widest key span."""
        data = b''
        offsets = []
        for head, fields in self.entries:
            data += self.marker
            offsets.append(len(data))
            data += self.sep.join([head] + fields)
        if self.closing:
            data += self.marker
        keys, span = [], 0
        first = {}
        for (head, _), off in zip(self.entries, offsets):
            key = head[:self.keylen]
            if key not in first:
                first[key] = off
                keys.append((key, off))
            span = max(span, off - first[key] + len(head) + len(self.sep))
        return data, offsets, keys, span

    def write(self, folder, forms=None, strings=(b'made by dictgen',)):
        os.makedirs(folder, exist_ok=True)
        data, offsets, keys, span = self.layout()
        keys = keys + self.extra_keys
        block = self.block if self.block is not None else max(span, 16)
        with open(os.path.join(folder, self.data_name), 'wb') as f:
            f.write(data)
        with open(os.path.join(folder, self.index_name), 'wb') as f:
            f.write(index_bytes(self.data_name, self.marker, self.sep, block, self.keylen, list(strings), keys, forms))
        with open(os.path.join(folder, self.name + '.words'), 'wb') as f:
            f.write(b''.join(h + b'\n' for h, _ in self.entries))
        return offsets


# --- the hand-written sets -------------------------------------------------------------------

N, V, A, AD, PREP, VT = b'\x08', b'\x0f', b'\x03', b'\x04', b'\x0c', b'\x12'
TRAIL_BAR = b'\xb0\x7c'      # a hanzi whose trail byte is "|"
TRAIL_BRACKET = b'\x81\x5b'  # a hanzi whose trail byte is "["


def ec_entries():
    return [
        ('bravik', [N + '小船'.encode(GBK) + V + '划船'.encode(GBK), 'note']),
        ('brolle', [N + '灯笼'.encode(GBK)]),
        ('brolley', [A + '明亮的'.encode(GBK)]),
        ('calden[kal-den]', [N + '铜壶'.encode(GBK) + b'\x0d' + '水壶'.encode(GBK)]),
        ('dorvik', [b'  ' + N + '门框 '.encode(GBK) + V + ' 进'.encode(GBK) + b'  ', '   ', 'trail text ']),
        ('estle', ['无码义项'.encode(GBK)]),
        ('fenwold', [N + N + '田野'.encode(GBK)]),
        ('glimber', [PREP + '在之上'.encode(GBK)]),
        ('hask', [VT + '捆扎'.encode(GBK) + b'\x1a' + '包'.encode(GBK), b'']),
        ('Imbry', [N + '城名'.encode(GBK)]),
        ('jolter', [N + 'a <b> & c'.encode(GBK)]),
        ('kessle', [b'\x1b' + '小的'.encode(GBK) + b'\x1c' + '稍微'.encode(GBK)]),
        ('longgloss', [N + ('长' * 70).encode(GBK)]),
        ('mirrow', [N + '镜'.encode(GBK)]),
        ('mirrowen', [V + '照见'.encode(GBK)]),
        ('mirrowful', [A + '满镜的'.encode(GBK)]),
        ('nabble', [N + '闲谈'.encode(GBK)]),
        ('orrin', [N + '橙'.encode(GBK)]),
        ('pellow', [N + '枕'.encode(GBK)]),
        ('quiff', [N + '发卷'.encode(GBK)]),
        ('rask', [V + '刮擦'.encode(GBK)]),
        ('sindle', [N + '纺锤'.encode(GBK)]),
        ('tarrow', [N + '箭'.encode(GBK)]),
        ('umber', [A + '褐色的'.encode(GBK)]),
        ('vell', [N + '面纱'.encode(GBK)]),
        ('wisk', [V + '掠过'.encode(GBK)]),
        ('yarrel', [N + '纱线'.encode(GBK)]),
        ('zoober', [N + '末'.encode(GBK)]),
    ]


def ce_entries():
    return [
        ('门框', [N + b'door frame']),
        ('小船', [N + b'small boat' + V + b'to row']),
        ('灯笼', [N + b'lantern']),
        ('皘色', [A + b'pale blue']),     # trail byte "|" in the headword
        ('乕字[zi]', [N + b'a made-up sign']),  # trail byte "[" before a real "["
        ('田野', [N + b'field']),
        ('镜', [N + b'mirror']),
        ('镜子', [N + b'looking glass']),
        ('纺锤', [N + b'spindle']),
        ('箭', [N + b'arrow']),
        ('面纱', [N + b'veil']),
    ]


def hand_sets():
    ec = Dict('ec', 'free.idx', 'free.dat', '\n*', '|', 2, sorted(ec_entries(), key=lambda e: b(e[0])))
    ce = Dict('ce', 'freece.idx', 'freece.dat', '\n*', '|', 2, sorted(ce_entries(), key=lambda e: b(e[0])))
    return ec, ce


def senses(*pairs):
    return ' ;; '.join(p + '=' + m for p, m in pairs)


def expectations():
    """(kind, dict, word, found, headword, senses, extra) for lookups and
    (kind, dict, word, count, words) for the word list, stated from the entries above."""
    rows = [
        ('lookup', 'ec', 'bravik', '1', 'bravik', senses(('n.', '小船'), ('v.', '划船')), 'note'),
        ('lookup', 'ec', 'brolley', '1', 'brolley', senses(('a.', '明亮的')), ''),
        ('lookup', 'ec', 'brolle', '1', 'brolle', senses(('n.', '灯笼')), ''),
        ('lookup', 'ec', 'bra', '1', 'bravik', senses(('n.', '小船'), ('v.', '划船')), 'note'),  # prefix of the first
        ('lookup', 'ec', 'brx', '0', '', '', ''),          # key known, word nowhere
        ('lookup', 'ec', 'b', '0', '', '', ''),            # shorter than the key, no such key
        ('lookup', 'ec', '', '0', '', '', ''),             # no empty key
        ('lookup', 'ec', 'xyz', '0', '', '', ''),
        ('lookup', 'ec', 'Bravik', '0', '', '', ''),       # keys are case-sensitive
        ('lookup', 'ec', 'imbry', '0', '', '', ''),
        ('lookup', 'ec', 'Imbry', '1', 'Imbry', senses(('n.', '城名')), ''),
        ('lookup', 'ec', 'calden', '1', 'calden[kal-den]', senses(('n.', '铜壶'), (' ', '水壶')), ''),
        ('lookup', 'ec', 'dorvik', '1', 'dorvik', senses(('n.', '门框 '), ('v.', ' 进')), 'trail text'),
        ('lookup', 'ec', 'estle', '1', 'estle', senses(('', '无码义项')), ''),
        ('lookup', 'ec', 'fenwold', '1', 'fenwold', senses(('n.', '田野')), ''),
        # a leading 0x0C is white space to the trim, so its abbreviation is lost
        ('lookup', 'ec', 'glimber', '1', 'glimber', senses(('', '在之上')), ''),
        ('lookup', 'ec', 'hask', '1', 'hask', senses(('vt.', '捆扎'), (' ', '包')), ''),
        ('lookup', 'ec', 'jolter', '1', 'jolter', senses(('n.', 'a <b> & c')), ''),
        ('lookup', 'ec', 'kessle', '1', 'kessle', senses(('adj.', '小的'), ('adv.', '稍微')), ''),
        ('lookup', 'ec', 'longgloss', '1', '', '', ''),    # its next marker lies beyond 128 bytes
        ('lookup', 'ec', 'mirrowful', '1', 'mirrowful', senses(('a.', '满镜的')), ''),
        ('lookup', 'ce', '小船', '1', '小船', senses(('n.', 'small boat'), ('v.', 'to row')), ''),
        ('lookup', 'ce', '皘色', '1', '皘色', senses(('a.', 'pale blue')), ''),
        ('lookup', 'ce', '乕字', '1', '乕字[zi]', senses(('n.', 'a made-up sign')), ''),
        ('lookup', 'ce', '镜子', '1', '镜子', senses(('n.', 'looking glass')), ''),
        ('lookup', 'ce', '镜', '1', '镜', senses(('n.', 'mirror')), ''),
        ('lookup', 'ce', 'bravik', '0', '', '', ''),
    ]
    # The word list from a headword: it and the headwords after it (each one followed by a
    # marker, which the closing marker gives the last), cut before "[", 25 at most.
    ec, ce = hand_sets()
    for name, d, word in (('ec', ec, 'mirrow'), ('ec', ec, 'yarrel'), ('ec', ec, 'calden'), ('ce', ce, '乕字')):
        heads = [h for h, _ in d.entries]
        start = next(i for i, h in enumerate(heads) if h.startswith(b(word)))
        words = [h.decode(GBK).split('[')[0].encode(GBK) for h in heads[start:start + 25]]
        rows.append(('neighbours', name, word, str(len(words)), b' ;; '.join(words)))
    return rows


def write_expectations(path, rows):
    with open(path, 'wb') as f:
        for row in rows:
            f.write(b'\t'.join(b(x) if x is not None else b'' for x in row) + b'\n')


# --- variants, edge and hostile files --------------------------------------------------------

def variants(out):
    ec, ce = hand_sets()
    # Multi-byte marker and separator (a hanzi star and a full-width bar).
    mb = Dict('mb', 'free.idx', 'free.dat', '\n★', '｜', 2, ec.entries)
    mb.write(os.path.join(out, 'multibyte'))
    for keylen in (1, 4):
        d = Dict('ec', 'free.idx', 'free.dat', '\n*', '|', keylen, ec.entries)
        d.write(os.path.join(out, 'keylen%d' % keylen))
    # A block too small to reach "mirrowful" from the key "mi".
    small = Dict('ec', 'free.idx', 'free.dat', '\n*', '|', 2, ec.entries)
    small.block = 20
    small.write(os.path.join(out, 'smallblock'))
    # The empty key and a duplicate key whose later offset wins (it points at "brolle").
    dup = Dict('ec', 'free.idx', 'free.dat', '\n*', '|', 2, ec.entries)
    _, offsets, _, _ = dup.layout()
    heads = [h for h, _ in dup.entries]
    dup.extra_keys = [(b'', offsets[0]), (b'br', offsets[heads.index(b'brolle')])]
    dup.write(os.path.join(out, 'dupkeys'))
    # No closing marker: the last entry reads as empty.
    open_end = Dict('ec', 'free.idx', 'free.dat', '\n*', '|', 2, ec.entries, closing=False)
    open_end.write(os.path.join(out, 'noclosing'))
    # Every length form: long prefixes for the header strings and UTF-16 for the keys.
    forms = Dict('ec', 'free.idx', 'free.dat', '\n*', '|', 2, ec.entries)
    forms.write(os.path.join(out, 'forms'), forms={'data': 'w', 'marker': 'd', 'sep': 'utf16', 'key': 'utf16', 'count': 'd'},
                strings=[b'x' * 0x100, b'y' * 0xFFFE])
    # A headword that begins with a marker character: steps drift by its first byte.
    drift = Dict('ec', 'free.idx', 'free.dat', '\n*', '|', 2, [('aa', [N + b'one']), ('*bb', [N + b'two']), ('cc', [N + b'three'])])
    drift.write(os.path.join(out, 'drift'))
    # An index whose data file is missing.
    gone = Dict('ec', 'free.idx', 'gone.dat', '\n*', '|', 2, ec.entries)
    gone.write(os.path.join(out, 'nodata'))
    os.remove(os.path.join(out, 'nodata', 'gone.dat'))


def hostile(out):
    folder = os.path.join(out, 'hostile')
    os.makedirs(folder, exist_ok=True)
    head = ar_string('free.dat') + ar_string('\n*') + ar_string('|') + struct.pack('<II', 64, 2)
    files = {
        'huge-string.idx': b'\xff\xff\xff' + struct.pack('<I', 0xFFFFFFFF) + b'abc',
        'huge-utf16.idx': b'\xff\xfe\xff\xff\xff\xff' + struct.pack('<I', 0x7FFFFFFF) + b'ab',
        'huge-strings-count.idx': head + b'\xff\xff' + struct.pack('<I', 0xFFFFFFFF) + b'\x01a',
        'huge-keys-count.idx': head + ar_count(0) + b'\xff\xff' + struct.pack('<I', 0xFFFFFFFF) + b'\x01a\0\0\0\0',
        'nested-utf16.idx': b'\xff\xfe\xff' + b'\xff\xfe\xff' * 4 + b'tail',
        'empty.idx': b'',
        'only-header.idx': head,
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
    # Sizes and offsets from a damaged index against a real data file.
    ec, _ = hand_sets()
    data, offsets, keys, _ = ec.layout()
    with open(os.path.join(folder, 'free.dat'), 'wb') as f:
        f.write(data)
    bad = index_bytes('free.dat', '\n*', '|', 0xFFFFFFFF, 0xFFFFFFFF, [],
                      [(b'bravik', offsets[0]), (b'far', 0x7FFFFFF0), (b'neg', 0x80000000), (b'top', 0xFFFFFFFF)])
    with open(os.path.join(folder, 'hugesizes.idx'), 'wb') as f:
        f.write(bad)
    # An empty separator: each entry is one token.
    nosep = index_bytes('free.dat', '\n*', '', 200, 2, [], keys)
    with open(os.path.join(folder, 'nosep.idx'), 'wb') as f:
        f.write(nosep)


# --- seeded large sets -----------------------------------------------------------------------

SYLLABLES = ['ba', 'be', 'bi', 'bo', 'bu', 'ca', 'ce', 'co', 'da', 'de', 'di', 'do', 'fa', 'fe', 'fi', 'ga', 'ge',
             'go', 'ha', 'he', 'ka', 'ke', 'ko', 'la', 'le', 'li', 'lo', 'ma', 'me', 'mi', 'mo', 'na', 'ne', 'no',
             'pa', 'pe', 'po', 'ra', 're', 'ri', 'ro', 'sa', 'se', 'si', 'so', 'ta', 'te', 'ti', 'to', 'va', 've',
             'wa', 'we', 'za', 'zo', 'n', 'r', 'st', 'th', 'ck']


def gb2312_hanzi(rng):
    return bytes([rng.randint(0xB0, 0xD7), rng.randint(0xA1, 0xFE)])


def seeded(name, index_name, data_name, count, chinese_heads, seed, keylen):
    rng = random.Random(seed)
    heads = set()
    while len(heads) < count:
        if chinese_heads:
            h = b''.join(gb2312_hanzi(rng) for _ in range(rng.randint(1, 4)))
        else:
            h = ''.join(rng.choice(SYLLABLES) for _ in range(rng.randint(2, 5))).encode()
        heads.add(h)
    entries = []
    for h in sorted(heads):
        if chinese_heads:
            gloss = N + ''.join(rng.choice(SYLLABLES) for _ in range(rng.randint(2, 4))).encode()
        else:
            gloss = N + b''.join(gb2312_hanzi(rng) for _ in range(rng.randint(1, 5)))
        entries.append((h, [gloss]))
    return Dict(name, index_name, data_name, '\n*', '|', keylen, entries)


# --- an installation tree: TbThes\Lib with both dictionaries, TbThes\Page with the start page
# and the pictures the pages name (bitmaps under the names the pages use; browsers sniff them).

def bmp(width, height, pixel):
    """A 24-bit bitmap; pixel(x, y) gives (b, g, r), y counted from the top."""
    pad = b'\0' * ((4 - (3 * width) % 4) % 4)
    pixels = b''.join(b''.join(bytes(pixel(x, y)) for x in range(width)) + pad for y in reversed(range(height)))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def tree(out):
    ec, ce = hand_sets()
    lib = os.path.join(out, 'tree', 'TbThes', 'Lib')
    ec.write(lib)
    ce.write(lib)
    page = os.path.join(out, 'tree', 'TbThes', 'Page')
    os.makedirs(os.path.join(page, 'pic'), exist_ok=True)
    with open(os.path.join(page, 'def.htm'), 'wb') as f:
        f.write('<html><head><meta http-equiv="Content-Type" content="text/html; charset=gb2312">'
                '<title>start</title></head><body><p>请输入要查的词。</p></body></html>'.encode(GBK))
    pictures = {
        'titlebar.jpg': bmp(249, 46, lambda x, y: (160 - y, 90 + y, 30) if y > 2 else (255, 255, 255)),
        'lu.gif': bmp(7, 7, lambda x, y: (40, 40, 200)),
        'standardlibary.jpg': bmp(234, 18, lambda x, y: (230, 200 - x // 4, 120)),
    }
    for name, data in pictures.items():
        with open(os.path.join(page, 'pic', name), 'wb') as f:
            f.write(data)


def main():
    out = sys.argv[1]
    large = '--large' in sys.argv[2:]
    ec, ce = hand_sets()
    ec.write(os.path.join(out, 'hand'))
    ce.write(os.path.join(out, 'hand'))
    write_expectations(os.path.join(out, 'expect.tsv'), expectations())
    variants(out)
    hostile(out)
    tree(out)
    seeded('ec', 'free.idx', 'free.dat', 3000, False, 1, 3).write(os.path.join(out, 'medium'))
    seeded('ce', 'freece.idx', 'freece.dat', 1500, True, 2, 2).write(os.path.join(out, 'medium'))
    if large:
        seeded('ec', 'free.idx', 'free.dat', 200000, False, 3, 3).write(os.path.join(out, 'large'))
        seeded('ce', 'freece.idx', 'freece.dat', 100000, True, 4, 2).write(os.path.join(out, 'large'))
        seeded('ec', 'free.idx', 'free.dat', 100000, False, 3, 3).write(os.path.join(out, 'half'))
    with open(os.path.join(out, 'stamp'), 'w') as f:
        f.write('ok\n')


if __name__ == '__main__':
    main()
