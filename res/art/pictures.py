"""Small picture helpers for the art exporter: PNG (as rsvg-convert writes it) in, 24-bit BMP
and 8-bit RGB PNG out, and a pixel font. Python's standard library only."""

import struct
import zlib


class Picture:
    """RGB pixels, rows top-down; `alpha` (0-255 per pixel) when the picture came from a PNG."""

    def __init__(self, width, height, fill=(255, 255, 255)):
        self.width = width
        self.height = height
        self.rgb = [list(fill) for _ in range(width * height)]
        self.alpha = [255] * (width * height)

    def get(self, x, y):
        return tuple(self.rgb[y * self.width + x])

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rgb[y * self.width + x] = list(colour)
            self.alpha[y * self.width + x] = 255

    def crop(self, left, top, width, height):
        out = Picture(width, height)
        for y in range(height):
            for x in range(width):
                i = (top + y) * self.width + left + x
                out.rgb[y * width + x] = list(self.rgb[i])
                out.alpha[y * width + x] = self.alpha[i]
        return out


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """Reads an 8-bit RGBA or RGB, non-interlaced PNG."""
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(path + ': not a PNG file')
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    width, height, depth, ctype, _, _, interlace = header
    if depth != 8 or ctype not in (2, 6) or interlace:
        raise ValueError(path + ': only 8-bit RGB(A) non-interlaced PNG is supported')
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    prev = bytearray(stride)
    pic = Picture(width, height)
    pos = 0
    for y in range(height):
        ftype = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                line[i] = (line[i] + _paeth(a, b, c)) & 255
        for x in range(width):
            p = line[x * bpp:x * bpp + bpp]
            pic.rgb[y * width + x] = [p[0], p[1], p[2]]
            pic.alpha[y * width + x] = p[3] if bpp == 4 else 255
        prev = line
    return pic


def flatten(pic, background, transparent_below=None):
    """Blends `pic` over the colour it will sit on. With `transparent_below`, every pixel whose
    coverage is below that alpha becomes pure white (the sprites' transparent colour), and a
    covered pixel that came out pure white is nudged to (254, 255, 255) so that it stays drawn."""
    out = Picture(pic.width, pic.height)
    for i, (rgb, a) in enumerate(zip(pic.rgb, pic.alpha)):
        if transparent_below is not None and a < transparent_below:
            out.rgb[i] = [255, 255, 255]
            continue
        # rsvg-convert writes straight (not premultiplied) alpha.
        px = [round((c * a + bg * (255 - a)) / 255) for c, bg in zip(rgb, background)]
        if transparent_below is not None and px == [255, 255, 255]:
            px = [254, 255, 255]
        out.rgb[i] = px
    return out


def write_bmp(pic, path):
    """Writes a 24-bit bottom-up BMP with padded rows."""
    row_bytes = (pic.width * 3 + 3) & ~3
    body = bytearray()
    for y in range(pic.height - 1, -1, -1):
        row = bytearray()
        for x in range(pic.width):
            r, g, b = pic.get(x, y)
            row += bytes((b, g, r))
        row += b'\0' * (row_bytes - len(row))
        body += row
    header = struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, pic.width, pic.height, 1, 24, 0, len(body), 2835,
                       2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + body)


def write_png(pic, path):
    """Writes an 8-bit RGB PNG with no gamma or colour chunk, so the stored values are shown."""
    raw = bytearray()
    for y in range(pic.height):
        raw.append(0)  # filter: none
        for x in range(pic.width):
            raw += bytes(pic.get(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    header = struct.pack('>IIBBBBB', pic.width, pic.height, 8, 2, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def load_pixel_font(path):
    """Glyphs of a pixel font file: a line `= <name>` starts a glyph, then one line per row,
    '#' for an ink pixel and '.' for none."""
    glyphs, name = {}, None
    for line in open(path):
        line = line.rstrip('\n')
        if line.startswith('='):
            name = line[1:].strip()
            glyphs[name] = []
        elif name is not None and line and not line.startswith(';'):
            glyphs[name].append(line)
    return glyphs


def stamp(pic, rows, x, y, colour):
    """Draws the ink pixels of one glyph with its top-left corner at (x, y)."""
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            if ch == '#':
                pic.set(x + dx, y + dy, colour)


def text_width(glyphs, text, gap=1):
    return sum(len(glyphs[ch][0]) for ch in text) + gap * (len(text) - 1)


def stamp_text(pic, glyphs, text, x, y, colour, gap=1):
    for ch in text:
        stamp(pic, glyphs[ch], x, y, colour)
        x += len(glyphs[ch][0]) + gap
