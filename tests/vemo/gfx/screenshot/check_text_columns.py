#!/usr/bin/python3
"""Checks a screenshot of one paragraph drawn with the shipped sans_16 font in
four 300 x 120 rectangles, left, centred, right and justified, by its ink
columns (ImageMagick's convert reads the picture; no other library).

  check_text_columns.py SHOT.png X0 Y0 [--gap 330] [--line 19] [--space 5]
                        [--glyph 16] [--background 0]

The rectangles stand at (X0 + i * gap, Y0), i = 0 .. 3, in screen pixels of
the screenshot. Per line band (line height rows): left lines start at the
rectangle's x, right lines end at its right edge (a wrapped line within a
space width), centred lines are symmetric within a glyph width, justified
lines other than the last end flush right. Ink is a pixel whose grey level
differs from the background by more than 64. Tolerance: 2 pixels for the
glyphs' side bearings and anti-aliasing. Exits 1 and prints the failing
lines otherwise.
"""

import argparse
import subprocess
import sys


def grey_pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", path, "-colorspace", "Gray", "-depth", "8", "gray:-"],
                         check=True, capture_output=True).stdout
    return w, h, raw


def ink_lines(w, raw, box, line, background):
    x0, y0, bw, bh = box
    spans = []
    for top in range(y0, y0 + bh + line, line):
        left, right = None, None
        for y in range(top, top + line):
            row = y * w
            for x in range(x0, x0 + bw):
                if abs(raw[row + x] - background) > 64:
                    left = x if left is None else min(left, x)
                    right = x + 1 if right is None else max(right, x + 1)
        if left is not None:
            spans.append((top, left, right))
    return spans


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("shot")
    ap.add_argument("x0", type=int)
    ap.add_argument("y0", type=int)
    ap.add_argument("--gap", type=int, default=330)
    ap.add_argument("--line", type=int, default=19)
    ap.add_argument("--space", type=int, default=5)
    ap.add_argument("--glyph", type=int, default=16)
    ap.add_argument("--background", type=int, default=0)
    a = ap.parse_args()
    w, h, raw = grey_pixels(a.shot)
    tol = 2
    problems = []
    for kind, name in enumerate(("left", "centre", "right", "justify")):
        box = (a.x0 + kind * a.gap, a.y0, 300, 120)
        lines = ink_lines(w, raw, box, a.line, a.background)
        if len(lines) < 3:
            problems.append("%s: only %d lines of ink" % (name, len(lines)))
            continue
        right_edge = box[0] + box[2]
        for i, (top, left, right) in enumerate(lines):
            last = i == len(lines) - 1
            ok = True
            if kind == 0 or kind == 3:
                ok = abs(left - box[0]) <= tol
            if kind == 1:
                ok = abs((left - box[0]) - (right_edge - right)) <= a.glyph + tol
            if kind == 2:
                ok = right_edge - right <= (0 if last else a.space) + tol
            if kind == 3 and not last:
                ok = ok and right_edge - right <= tol
            if not ok:
                problems.append("%s line %d (y %d): ink %d..%d in %d..%d" % (
                    name, i, top, left, right, box[0], right_edge))
        print("%s: %d lines" % (name, len(lines)))
    for p in problems:
        print("PROBLEM: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
