#!/usr/bin/python3
"""Bitmap fonts in the OGF format, rasterised from DejaVu (fonts-dejavu-core).

Each font is one glyph sheet and one description line:

  OGF;columns;rows;cell width;cell height;count;tint;characters;widths;image

The game's text is bytes, one glyph per byte value, in the Windows-1252
code page (the game turns the locale files' UTF-8 into it). The sheet holds
every printable character of that code page: the 95 ASCII characters
(space to "~"), the 27 typographic characters of 0x80 to 0x9F (quotes,
dashes, the ellipsis, the euro sign) and the Latin-1 letters and signs of
0xA0 to 0xFF (umlauts, sharp s, accents), in byte order, one cell per
character, 16 columns wide. The character list of the description is
written in the same code page, one byte per character. A
glyph stands at the left edge of its cell with its baseline at the font's
ascent, so each cell is one line high (with one clear row below the lowest
ink); its width (the advance, or
the ink's right edge when the ink reaches further) is written in 64ths of
the cell width. Glyphs are white with antialiased alpha, so the tint field
colours them. The sheet is exactly columns x cell width by rows x cell
height, which the loader draws 1:1.

For each font two descriptions share one sheet: NAME.ogf tinted with the
ink colour and NAME_white.ogf without tint.
"""

import os

from PIL import Image, ImageDraw, ImageFont

from tazzle_art import INK, WHITE, out_path, save_png

DEJAVU = "/usr/share/fonts/truetype/dejavu"
COLUMNS = 16
# The byte values that carry a glyph: printable ASCII and every byte of
# 0x80 to 0xFF that Windows-1252 defines (0x81, 0x8D, 0x8F, 0x90, 0x9D are
# unassigned).
ENCODING = "cp1252"
UNASSIGNED = (0x81, 0x8D, 0x8F, 0x90, 0x9D)
BYTES = [b for b in list(range(32, 127)) + list(range(0x80, 0x100)) if b not in UNASSIGNED]
CHARS = "".join(bytes([b]).decode(ENCODING) for b in BYTES)
ROWS = (len(CHARS) + COLUMNS - 1) // COLUMNS

FONTS = [
    # (file stem, TrueType file, pixel size)
    ("sans_12", "DejaVuSans.ttf", 12),
    ("sans_16", "DejaVuSans.ttf", 16),
    ("sans_bold_24", "DejaVuSans-Bold.ttf", 24),
]


def width_code(target, cell):
    """The 64ths code n (0..64) that the loader turns back into exactly
    `target` pixels: trunc(n * cell / 64 + 0.5)."""
    for n in range(65):
        if int(n * cell / 64.0 + 0.5) == target:
            return n
    raise ValueError("no width code for %d px in a %d px cell" % (target, cell))


def make_font(stem, ttf, size):
    font = ImageFont.truetype(os.path.join(DEJAVU, ttf), size)
    ascent, descent = font.getmetrics()
    line = ascent + descent
    # A clear row below the lowest ink: a scaled glyph is filtered with the
    # row next to its cell, and ink there (the underscore at the very bottom
    # of its cell) showed as a stray dash over the glyph below it.
    lowest = max(ascent + font.getbbox(ch, anchor="ls")[3] for ch in CHARS)
    line = max(line, lowest + 1)
    # Accents on capitals must stay inside the cell: ink above the ascent
    # would reach into the row above, where another glyph's cell is cut.
    highest = min(ascent + font.getbbox(ch, anchor="ls")[1] for ch in CHARS)
    if highest < 0:
        raise ValueError("%s %d: ink %d px above the cell" % (ttf, size, -highest))

    glyphs = []
    for ch in CHARS:
        left, _, right, _ = font.getbbox(ch, anchor="ls")
        shift = max(0, -left)  # ink left of the pen moves right into the cell
        advance = int(font.getlength(ch) + 0.5)
        width = max(advance + shift, right + shift)
        glyphs.append((ch, shift, width))
    cell = max(w for _, _, w in glyphs)

    mask = Image.new("L", (COLUMNS * cell, ROWS * line), 0)
    draw = ImageDraw.Draw(mask)
    codes = []
    for i, (ch, shift, width) in enumerate(glyphs):
        x = (i % COLUMNS) * cell
        y = (i // COLUMNS) * line
        draw.text((x + shift, y + ascent), ch, font=font, fill=255, anchor="ls")
        codes.append("%02d" % width_code(width, cell))

    sheet = Image.new("RGBA", mask.size, WHITE + (0,))
    sheet.putalpha(mask)
    image_name = "data/fonts/%s.png" % stem
    save_png(sheet, out_path("fonts", stem + ".png"), matte=WHITE)

    def description(tint):
        fields = ["OGF", str(COLUMNS), str(ROWS), str(cell), str(line), str(len(CHARS)), tint,
                  CHARS, "".join(codes), image_name]
        return ";".join(fields) + "\n"

    ink = "%d,%d,%d" % INK
    for suffix, tint in (("", ink), ("_white", "888")):
        path = out_path("fonts", stem + suffix + ".ogf")
        with open(path, "wb") as f:
            f.write(description(tint).encode(ENCODING))
    print("%s: %d x %d cells of %d x %d, sheet %d x %d" % (stem, COLUMNS, ROWS, cell, line,
                                                           mask.size[0], mask.size[1]))


if __name__ == "__main__":
    for stem, ttf, size in FONTS:
        make_font(stem, ttf, size)
