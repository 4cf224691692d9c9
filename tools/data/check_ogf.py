#!/usr/bin/python3
"""Reads OGF font descriptions the way the game's loader does and prints
each glyph's rectangle and width; with --sample it also draws a line of
text with the loaded glyphs into a PNG, pen rule for pen rule.

  check_ogf.py FONT.ogf [...] [--quiet] [--sample OUT.png TEXT]

Run from the game folder (image names in the descriptions are relative to
it), or pass --root. Exits non-zero when a description is refused or a
glyph's ink lies outside its rectangle.
"""

import argparse
import os
import sys

from PIL import Image


def read_int(text):
    """A decimal int by the stream rules: leading blanks skipped, reading
    stops at the first character that is not part of the number, 0 when
    there is none."""
    s = text.lstrip(" \t\r\n\v\f")
    i = 0
    if i < len(s) and s[i] in "+-":
        i += 1
    j = i
    while j < len(s) and s[j].isdigit():
        j += 1
    return int(s[:j]) if j > i else 0


def tint_bytes(field):
    if "0x" in field:
        v = int(field[2:], 16) if field[2:] else 0
        return (v & 255, (v >> 8) & 255, (v >> 16) & 255, (v >> 24) & 255)
    if "," in field:
        parts = [p for p in field.split(",") if p]
        if len(parts) < 3:
            return (0, 0, 0, 255)
        return tuple(int(read_int(p) / 255.0 * 255) for p in parts[:3]) + (255,)
    if len(field) < 3:
        raise ValueError("three-digit tint shorter than three characters")
    return tuple(int((ord(c) - ord("0")) * 0.125 * 255) for c in field[:3]) + (255,)


def load_ogf(path, root):
    with open(path, "rb") as f:
        data = f.read()
    first = data.split(b"\n", 1)[0].decode("latin-1")
    if not first:
        raise ValueError("empty first line")
    fields = [p for p in first.split(";") if p]  # empty fields are dropped
    if len(fields) < 10:
        raise ValueError("only %d fields" % len(fields))
    if fields[0] != "OGF":
        raise ValueError("field 0 is not OGF")
    cols, rows, cell_w, cell_h, count = (read_int(f) for f in fields[1:6])
    if cols <= 0 or rows <= 0:
        raise ValueError("column or row count of 0")
    tint = tint_bytes(fields[6])
    chars = fields[7]
    pos = 8
    while len(chars) < count and pos < len(fields):
        chars += ";" + fields[pos]
        pos += 1
    if len(chars) > count:
        raise ValueError("char count (%d) and numbers of characters (%d) don't match" % (count, len(chars)))
    if len(chars) < count:
        raise ValueError("character list ran out of fields at %d of %d" % (len(chars), count))
    if pos + 1 >= len(fields):
        raise ValueError("no width list or image name after the character list")
    widths = fields[pos]
    if len(widths) != 2 * count:
        raise ValueError("width list of %d characters for %d characters" % (len(widths), count))
    image_name = fields[pos + 1]
    if image_name.endswith("\r"):
        raise ValueError("image name ends in a carriage return")
    image = Image.open(os.path.join(root, image_name)).convert("RGBA")
    cw, ch = image.width // cols, image.height // rows
    glyphs = {}
    for i in range(count):
        n = int(widths[2 * i:2 * i + 2])
        rect = ((i % cols) * cw, (i // cols) * ch, int(n * cw / 64.0 + 0.5), ch)
        glyphs[chars[i]] = (rect, n)
    return dict(cols=cols, rows=rows, cell=(cell_w, cell_h), count=count, tint=tint, chars=chars,
                image=image, image_name=image_name, cw=cw, ch=ch, glyphs=glyphs,
                line_height=cell_h, space=glyphs.get(" ", ((0, 0, 0, 0), 0))[0][2])


def check(font, path, quiet):
    problems = []
    img = font["image"]
    if img.size != (font["cols"] * font["cell"][0], font["rows"] * font["cell"][1]):
        problems.append("sheet %dx%d is not the nominal %dx%d (the loader would resize it)" % (
            img.width, img.height, font["cols"] * font["cell"][0], font["rows"] * font["cell"][1]))
    alpha = img.getchannel("A").load()
    for i, c in enumerate(font["chars"]):
        (x, y, w, h), n = font["glyphs"][c]
        if x + w > img.width or y + h > img.height:
            problems.append("glyph %r rectangle leaves the sheet" % c)
        cx = (i % font["cols"]) * font["cw"]
        for yy in range(y, y + h):
            for xx in range(cx + w, cx + font["cw"]):
                if alpha[xx, yy]:
                    problems.append("glyph %r has ink right of its width at (%d, %d)" % (c, xx, yy))
                    break
            else:
                continue
            break
        if not quiet:
            print("  %-3r byte %3d  rect x=%3d y=%3d w=%2d h=%2d  width %2d/64" % (c, ord(c), x, y, w, h, n))
    print("%s: %d glyphs, %d x %d grid, cell %d x %d (sheet cells %d x %d), line height %d, "
          "space width %d, tint bytes %s%s" % (
              path, font["count"], font["cols"], font["rows"], font["cell"][0], font["cell"][1],
              font["cw"], font["ch"], font["line_height"], font["space"], font["tint"],
              " (no tint)" if font["tint"] == (255, 255, 255, 255) else ""))
    for p in problems:
        print("  PROBLEM: " + p)
    return not problems


def draw_sample(font, text, out):
    """DrawAt from (4, 4): spaces and tabs advance, glyphs stand on the line
    bottom (every glyph here is one line high) and advance by their width."""
    line = font["line_height"]
    lines = text.split("\n")
    width = 8 + max(sum(font["space"] if c == " " else font["glyphs"].get(c, ((0, 0, 0, 0), 0))[0][2]
                        for c in l) for l in lines)
    canvas = Image.new("RGBA", (width, 8 + line * len(lines)), (246, 238, 218, 255))
    r, g, b, _ = font["tint"]
    px, py = 4, 4
    for c in text:
        if c == " ":
            px += font["space"]
        elif c == "\t":
            px += font["space"] * 4
        elif c == "\n":
            px, py = 4, py + line
        elif c in font["glyphs"]:
            (x, y, w, h), _ = font["glyphs"][c]
            if w and h:
                glyph = font["image"].crop((x, y, x + w, y + h))
                tinted = Image.new("RGBA", glyph.size, (r, g, b, 0))
                tinted.putalpha(glyph.getchannel("A"))
                canvas.alpha_composite(tinted, (px, py + line - h))
            px += w
    canvas.save(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("fonts", nargs="+")
    ap.add_argument("--root", default=".")
    ap.add_argument("--quiet", action="store_true")
    ap.add_argument("--sample", nargs=2, metavar=("OUT", "TEXT"))
    args = ap.parse_args()
    ok = True
    for path in args.fonts:
        try:
            font = load_ogf(path, args.root)
        except (ValueError, OSError) as e:
            print("%s: refused: %s" % (path, e))
            ok = False
            continue
        ok = check(font, path, args.quiet) and ok
        if args.sample:
            draw_sample(font, args.sample[1].replace("\\n", "\n"), args.sample[0])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
