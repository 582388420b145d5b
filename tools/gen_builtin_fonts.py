#!/usr/bin/env python3
"""Writes display/builtin_font_tables.cpp: the four built-in ASCII fonts of the
display driver, made from the X11 misc-fixed bitmap fonts (public domain,
Debian package xfonts-base).

Usage: gen_builtin_fonts.py FONT_FOLDER > display/builtin_font_tables.cpp

Each font holds 96 glyphs for the codes 0x20-0x7F in code order. A glyph is
`height` rows of (width + 7) / 8 bytes, rows from the top, the most
significant bit of a byte the leftmost pixel, a set bit ink. A code the
source font lacks (0x7F) is an empty glyph. The 16 x 32 font is the 8 x 16
font doubled in both directions.
"""

import gzip
import os
import struct
import sys

PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8
PCF_ACCELERATORS = 1 << 1

PCF_COMPRESSED_METRICS = 0x100
PCF_BYTE_MSB = 1 << 2
PCF_BIT_MSB = 1 << 3

FIRST_CODE = 0x20
GLYPH_COUNT = 96

# (table name, source file, cell width, cell height, scale)
FONTS = [
    ("kBuiltinFont6x10", "6x10-ISO8859-1.pcf.gz", 6, 10, 1),
    ("kBuiltinFont8x16", "8x16.pcf.gz", 8, 16, 1),
    ("kBuiltinFont10x20", "10x20-ISO8859-1.pcf.gz", 10, 20, 1),
    ("kBuiltinFont16x32", "8x16.pcf.gz", 8, 16, 2),
]


class Table:
    """One PCF table: its format word and a reader in the table's byte order."""

    def __init__(self, data, offset):
        self.data = data
        (self.format,) = struct.unpack_from("<I", data, offset)
        self.order = ">" if self.format & PCF_BYTE_MSB else "<"
        self.pos = offset + 4

    def read(self, fmt):
        values = struct.unpack_from(self.order + fmt, self.data, self.pos)
        self.pos += struct.calcsize(self.order + fmt)
        return values if len(values) > 1 else values[0]


class PcfFont:
    def __init__(self, path):
        with gzip.open(path, "rb") if path.endswith(".gz") else open(path, "rb") as f:
            self.data = f.read()
        if self.data[:4] != b"\x01fcp":
            raise ValueError(path + ": not a PCF font")
        self.tables = self.read_toc()
        self.metrics = self.read_metrics()
        self.bitmaps = self.read_bitmaps()
        self.encoding = self.read_encoding()
        self.ascent, self.descent = self.read_ascent()

    def read_toc(self):
        (count,) = struct.unpack_from("<I", self.data, 4)
        tables = {}
        for i in range(count):
            kind, _fmt, _size, offset = struct.unpack_from("<4I", self.data, 8 + 16 * i)
            tables[kind] = offset
        return tables

    def table(self, kind):
        return Table(self.data, self.tables[kind])

    def read_metrics(self):
        t = self.table(PCF_METRICS)
        metrics = []
        if t.format & PCF_COMPRESSED_METRICS:
            for _ in range(t.read("H")):
                left, right, width, ascent, descent = (v - 0x80 for v in t.read("5B"))
                metrics.append((left, right, width, ascent, descent))
        else:
            for _ in range(t.read("I")):
                metrics.append(t.read("6h")[:5])
        return metrics

    def read_bitmaps(self):
        t = self.table(PCF_BITMAPS)
        count = t.read("I")
        offsets = [t.read("I") for _ in range(count)]
        sizes = [t.read("I") for _ in range(4)]
        pad = 1 << (t.format & 3)
        start = t.pos
        raw = bytearray(t.data[start:start + sizes[t.format & 3]])
        normalise_bit_order(raw, t.format)
        return raw, offsets, pad

    def read_encoding(self):
        t = self.table(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, _default = t.read("5h")
        count = (max2 - min2 + 1) * (max1 - min1 + 1)
        indexes = [t.read("H") for _ in range(count)]
        return min2, max2, min1, indexes

    def read_ascent(self):
        kind = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in self.tables else PCF_ACCELERATORS
        t = self.table(kind)
        t.read("8B")
        ascent, descent = t.read("2i")
        return ascent, descent

    def glyph_index(self, code):
        min2, max2, min1, indexes = self.encoding
        if min1 != 0 or not min2 <= code <= max2:
            return None
        index = indexes[code - min2]
        return None if index == 0xFFFF else index

    def ink(self, code):
        """The set pixels of a code as (x, y) in the font's cell, y 0 the top row."""
        index = self.glyph_index(code)
        if index is None:
            return []
        left, right, _width, ascent, descent = self.metrics[index]
        raw, offsets, pad = self.bitmaps
        row_bytes = ((right - left + 7) // 8 + pad - 1) // pad * pad
        pixels = []
        for row in range(ascent + descent):
            base = offsets[index] + row * row_bytes
            for col in range(right - left):
                if raw[base + col // 8] & (0x80 >> (col % 8)):
                    pixels.append((left + col, self.ascent - ascent + row))
        return pixels


def normalise_bit_order(raw, fmt):
    """Brings bitmap data to the most significant bit first, bytes in order."""
    if not fmt & PCF_BIT_MSB:
        for i, b in enumerate(raw):
            raw[i] = int("{:08b}".format(b)[::-1], 2)
    unit = 1 << ((fmt >> 4) & 3)
    if unit > 1 and bool(fmt & PCF_BYTE_MSB) != bool(fmt & PCF_BIT_MSB):
        for i in range(0, len(raw) - unit + 1, unit):
            raw[i:i + unit] = raw[i:i + unit][::-1]


def glyph_bytes(pixels, width, height, scale):
    """One glyph cell in the driver's 1-bpp layout, scaled by whole pixels."""
    w, h = width * scale, height * scale
    row_bytes = (w + 7) // 8
    out = bytearray(row_bytes * h)
    for x, y in pixels:
        if not (0 <= x < width and 0 <= y < height):
            continue
        for dy in range(scale):
            for dx in range(scale):
                px, py = x * scale + dx, y * scale + dy
                out[py * row_bytes + px // 8] |= 0x80 >> (px % 8)
    return bytes(out)


def char_comment(code):
    return "DEL" if code == 0x7F else "'%s'" % chr(code)


def emit_font(name, font, width, height, scale):
    cell_w, cell_h = width * scale, height * scale
    size = ((cell_w + 7) // 8) * cell_h * GLYPH_COUNT
    lines = ["", "// %d x %d" % (cell_w, cell_h),
             "const std::array<uint8_t, %d> %s = {" % (size, name)]
    for code in range(FIRST_CODE, FIRST_CODE + GLYPH_COUNT):
        data = glyph_bytes(font.ink(code), width, height, scale)
        hexes = ",".join("0x%02X" % b for b in data)
        lines.append("    /* %s */ %s," % (char_comment(code), hexes))
    lines.append("};")
    return lines


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: gen_builtin_fonts.py FONT_FOLDER")
    folder = sys.argv[1]
    out = [
        "// Generated by tools/gen_builtin_fonts.py (scripts/gen-fonts) from the X11",
        "// misc-fixed bitmap fonts of Debian's xfonts-base (public domain):",
        "// " + ", ".join(sorted({f[1] for f in FONTS})) + ".",
        "// The 16 x 32 font is the 8 x 16 font doubled. Do not edit by hand.",
        "",
        "#include \"display/builtin_fonts.h\"",
        "",
        "namespace tavi {",
    ]
    for name, file_name, width, height, scale in FONTS:
        font = PcfFont(os.path.join(folder, file_name))
        if font.ascent + font.descent != height:
            sys.exit("%s: cell height %d, expected %d" % (file_name, font.ascent + font.descent, height))
        out += emit_font(name, font, width, height, scale)
    out += ["", "} // namespace tavi"]
    print("\n".join(out))


if __name__ == "__main__":
    main()
