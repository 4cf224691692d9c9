#!/usr/bin/python3
"""Draws the engine's built-in font and writes it into the program as the
run-length text that CSystemFontLoader unpacks.

The glyphs are drawn here, on a 5 x 7 grid (descenders two rows more),
placed in 8 x 15 cells of one 1789 x 15 strip: byte c sits at
x = 6 + 8 * (c - 33). Ink is opaque white, the rest transparent black.

Run-length form: runs alternate transparent and white, starting with
transparent; the first run's value is its pixel count, every later value
is its count minus one. Each value is packed as one '~' per full 94 and
then chr(32 + rest), the engine's packed-integer form.

  make_system_font.py [OUT.inc]   (default Source/vemo/gfx/systemfontglyphs.inc)
"""

import os
import sys

WIDTH, HEIGHT = 1789, 15
FIRST, LAST = 33, 254
CAP_TOP = 4          # first row of a capital
DESCENDERS = set("gjpqy,;")

# Rows of '#' (ink) and '.', top to bottom; seven rows, nine for descenders.
GLYPHS = {
    "!": "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#..",
    '"': ".#.#. .#.#. ..... ..... ..... ..... .....",
    "#": ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#.",
    "$": "..#.. .#### #.#.. .###. ..#.# ####. ..#..",
    "%": "##... ##..# ...#. ..#.. .#... #..## ...##",
    "&": ".##.. #..#. #.#.. .#... #.#.# #..#. .##.#",
    "'": "..#.. ..#.. ..... ..... ..... ..... .....",
    "(": "...#. ..#.. .#... .#... .#... ..#.. ...#.",
    ")": ".#... ..#.. ...#. ...#. ...#. ..#.. .#...",
    "*": "..... ..#.. #.#.# .###. #.#.# ..#.. .....",
    "+": "..... ..#.. ..#.. ##### ..#.. ..#.. .....",
    ",": "..... ..... ..... ..... ..... .##.. .##.. ..#.. .#...",
    "-": "..... ..... ..... ##### ..... ..... .....",
    ".": "..... ..... ..... ..... ..... .##.. .##..",
    "/": "....# ...#. ...#. ..#.. .#... .#... #....",
    "0": ".###. #...# #..## #.#.# ##..# #...# .###.",
    "1": "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",
    "2": ".###. #...# ....# ...#. ..#.. .#... #####",
    "3": "####. ....# ....# .###. ....# ....# ####.",
    "4": "...#. ..##. .#.#. #..#. ##### ...#. ...#.",
    "5": "##### #.... ####. ....# ....# #...# .###.",
    "6": "..##. .#... #.... ####. #...# #...# .###.",
    "7": "##### ....# ...#. ..#.. .#... .#... .#...",
    "8": ".###. #...# #...# .###. #...# #...# .###.",
    "9": ".###. #...# #...# .#### ....# ...#. .##..",
    ":": "..... .##.. .##.. ..... .##.. .##.. .....",
    ";": "..... .##.. .##.. ..... .##.. .##.. ..#.. .#... .....",
    "<": "...#. ..#.. .#... #.... .#... ..#.. ...#.",
    "=": "..... ..... ##### ..... ##### ..... .....",
    ">": ".#... ..#.. ...#. ....# ...#. ..#.. .#...",
    "?": ".###. #...# ....# ...#. ..#.. ..... ..#..",
    "@": ".###. #...# #.### #.#.# #.### #.... .####",
    "A": ".###. #...# #...# ##### #...# #...# #...#",
    "B": "####. #...# #...# ####. #...# #...# ####.",
    "C": ".###. #...# #.... #.... #.... #...# .###.",
    "D": "###.. #..#. #...# #...# #...# #..#. ###..",
    "E": "##### #.... #.... ####. #.... #.... #####",
    "F": "##### #.... #.... ####. #.... #.... #....",
    "G": ".###. #...# #.... #.### #...# #...# .####",
    "H": "#...# #...# #...# ##### #...# #...# #...#",
    "I": ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",
    "J": "..### ...#. ...#. ...#. ...#. #..#. .##..",
    "K": "#...# #..#. #.#.. ##... #.#.. #..#. #...#",
    "L": "#.... #.... #.... #.... #.... #.... #####",
    "M": "#...# ##.## #.#.# #.#.# #...# #...# #...#",
    "N": "#...# #...# ##..# #.#.# #..## #...# #...#",
    "O": ".###. #...# #...# #...# #...# #...# .###.",
    "P": "####. #...# #...# ####. #.... #.... #....",
    "Q": ".###. #...# #...# #...# #.#.# #..#. .##.#",
    "R": "####. #...# #...# ####. #.#.. #..#. #...#",
    "S": ".#### #.... #.... .###. ....# ....# ####.",
    "T": "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    "U": "#...# #...# #...# #...# #...# #...# .###.",
    "V": "#...# #...# #...# #...# #...# .#.#. ..#..",
    "W": "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.",
    "X": "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
    "Y": "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",
    "Z": "##### ....# ...#. ..#.. .#... #.... #####",
    "[": ".###. .#... .#... .#... .#... .#... .###.",
    "\\": "#.... .#... .#... ..#.. ...#. ...#. ....#",
    "]": ".###. ...#. ...#. ...#. ...#. ...#. .###.",
    "^": "..#.. .#.#. #...# ..... ..... ..... .....",
    "_": "..... ..... ..... ..... ..... ..... #####",
    "`": ".#... ..#.. ..... ..... ..... ..... .....",
    "a": "..... ..... .###. ....# .#### #...# .####",
    "b": "#.... #.... #.##. ##..# #...# #...# ####.",
    "c": "..... ..... .###. #.... #.... #...# .###.",
    "d": "....# ....# .##.# #..## #...# #...# .####",
    "e": "..... ..... .###. #...# ##### #.... .###.",
    "f": "..##. .#..# .#... ###.. .#... .#... .#...",
    "g": "..... ..... .#### #...# #...# .#### ....# #...# .###.",
    "h": "#.... #.... #.##. ##..# #...# #...# #...#",
    "i": "..#.. ..... .##.. ..#.. ..#.. ..#.. .###.",
    "j": "...#. ..... ..##. ...#. ...#. ...#. ...#. #..#. .##..",
    "k": "#.... #.... #..#. #.#.. ##... #.#.. #..#.",
    "l": ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",
    "m": "..... ..... ##.#. #.#.# #.#.# #...# #...#",
    "n": "..... ..... #.##. ##..# #...# #...# #...#",
    "o": "..... ..... .###. #...# #...# #...# .###.",
    "p": "..... ..... ####. #...# #...# ####. #.... #.... #....",
    "q": "..... ..... .#### #...# #...# .#### ....# ....# ....#",
    "r": "..... ..... #.##. ##..# #.... #.... #....",
    "s": "..... ..... .#### #.... .###. ....# ####.",
    "t": ".#... .#... ###.. .#... .#... .#..# ..##.",
    "u": "..... ..... #...# #...# #...# #..## .##.#",
    "v": "..... ..... #...# #...# #...# .#.#. ..#..",
    "w": "..... ..... #...# #...# #.#.# #.#.# .#.#.",
    "x": "..... ..... #...# .#.#. ..#.. .#.#. #...#",
    "y": "..... ..... #...# #...# #...# .#### ....# #...# .###.",
    "z": "..... ..... ##### ...#. ..#.. .#... #####",
    "{": "...#. ..#.. ..#.. .#... ..#.. ..#.. ...#.",
    "|": "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    "}": ".#... ..#.. ..#.. ...#. ..#.. ..#.. .#...",
    "~": "..... ..... .#... #.#.# ...#. ..... .....",
}

# Latin-1 letters with marks: the base letter lowered by the mark's rows
# where it is a capital, or with the mark above the x-height otherwise.
MARKS = {
    "grave": [".#...", "..#.."],
    "acute": ["...#.", "..#.."],
    "circ": ["..#..", ".#.#."],
    "tilde": [".#.#.", "#.#.."],
    "uml": [".#.#.", "....."],
    "ring": ["..#..", ".#.#.", "..#.."],
}
ACCENTED = {
    0xC0: ("A", "grave"), 0xC1: ("A", "acute"), 0xC2: ("A", "circ"), 0xC3: ("A", "tilde"),
    0xC4: ("A", "uml"), 0xC5: ("A", "ring"), 0xC8: ("E", "grave"), 0xC9: ("E", "acute"),
    0xCA: ("E", "circ"), 0xCB: ("E", "uml"), 0xCC: ("I", "grave"), 0xCD: ("I", "acute"),
    0xCE: ("I", "circ"), 0xCF: ("I", "uml"), 0xD1: ("N", "tilde"), 0xD2: ("O", "grave"),
    0xD3: ("O", "acute"), 0xD4: ("O", "circ"), 0xD5: ("O", "tilde"), 0xD6: ("O", "uml"),
    0xD9: ("U", "grave"), 0xDA: ("U", "acute"), 0xDB: ("U", "circ"), 0xDC: ("U", "uml"),
    0xDD: ("Y", "acute"),
    0xE0: ("a", "grave"), 0xE1: ("a", "acute"), 0xE2: ("a", "circ"), 0xE3: ("a", "tilde"),
    0xE4: ("a", "uml"), 0xE5: ("a", "ring"), 0xE8: ("e", "grave"), 0xE9: ("e", "acute"),
    0xEA: ("e", "circ"), 0xEB: ("e", "uml"), 0xEC: ("i", "grave"), 0xED: ("i", "acute"),
    0xEE: ("i", "circ"), 0xEF: ("i", "uml"), 0xF1: ("n", "tilde"), 0xF2: ("o", "grave"),
    0xF3: ("o", "acute"), 0xF4: ("o", "circ"), 0xF5: ("o", "tilde"), 0xF6: ("o", "uml"),
    0xF9: ("u", "grave"), 0xFA: ("u", "acute"), 0xFB: ("u", "circ"), 0xFC: ("u", "uml"),
}
EXTRA = {
    0xDF: ".##.. #..#. #..#. #.##. #...# #...# #.##.",  # sharp s
    0xA1: "..#.. ..... ..#.. ..#.. ..#.. ..#.. ..#..",  # inverted !
    0xBF: "..#.. ..... ..#.. .#... #.... #...# .###.",  # inverted ?
    0xB0: ".##.. #..#. .##.. ..... ..... ..... .....",  # degree
    0xD7: "..... #...# .#.#. ..#.. .#.#. #...# .....",  # times
    0xF7: "..... ..#.. ..... ##### ..... ..#.. .....",  # divide
    0xA9: ".###. #...# #.#.# ##..# #.#.# #...# .###.",  # copyright
}


def cell_rows(c):
    """The 15 rows of 8 pixels of byte c, as lists of booleans."""
    rows = [[False] * 8 for _ in range(HEIGHT)]
    top = CAP_TOP
    shape = None
    if chr(c) in GLYPHS:
        shape = GLYPHS[chr(c)].split()
    elif c in EXTRA:
        shape = EXTRA[c].split()
    elif c in ACCENTED:
        base, mark = ACCENTED[c]
        letter = GLYPHS[base].split()
        marks = MARKS[mark]
        if base.isupper():
            # A capital loses its top row so the mark fits above it.
            shape = marks + letter[1:] if len(marks) < 3 else marks[:2] + letter[1:]
            top = CAP_TOP - len(shape) + 7
        else:
            # Lower-case letters start at row 2 of their shape (the x-height).
            shape = marks + letter[2:]
            top = CAP_TOP + 2 - len(marks)
    if shape is None:
        return rows
    for dy, line in enumerate(shape):
        for dx, pixel in enumerate(line):
            if pixel == "#":
                rows[top + dy][1 + dx] = True
    return rows


def strip_pixels():
    pixels = [[False] * WIDTH for _ in range(HEIGHT)]
    for c in range(FIRST, LAST + 1):
        rows = cell_rows(c)
        x0 = 6 + 8 * (c - FIRST)
        for y in range(HEIGHT):
            for x in range(8):
                pixels[y][x0 + x] = rows[y][x]
    return pixels


def pack(n):
    return "~" * (n // 94) + chr(32 + n % 94)


def run_text(pixels):
    flat = [p for row in pixels for p in row]
    runs = []
    colour, count = False, 0
    for p in flat:
        if p == colour:
            count += 1
        else:
            runs.append(count)
            colour, count = p, 1
    runs.append(count)
    values = [runs[0]] + [r - 1 for r in runs[1:]]
    return "".join(pack(v) for v in values)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "..", "Source", "vemo", "gfx", "systemfontglyphs.inc")
    text = run_text(strip_pixels())
    assert ")glyphs\"" not in text
    lines = [text[i:i + 96] for i in range(0, len(text), 96)]
    with open(out, "w", newline="\n") as f:
        f.write("// The built-in font's glyph strip as packed runs; made by\n"
                "// tools/data/make_system_font.py, do not edit.\n")
        f.write("const char* const kSystemFontRuns =\n")
        for line in lines:
            f.write('    R"glyphs(%s)glyphs"\n' % line)
        f.write("    ;\n")
    print("%s: %d characters" % (out, len(text)))


if __name__ == "__main__":
    main()
