"""Shared look of Tazzle's generated data: the sketchbook palette, ink
outlines drawn with cairo, soft shadows and PNG writing.

Every image is a 32-bit RGBA PNG with straight (not premultiplied) alpha.
Fully transparent pixels carry a matte colour (ink for outlined art, white for
stamps and glyphs) so that bilinear filtering never pulls a dark fringe
into an edge.
"""

import atexit
import io
import math
import os
import random
import re
import sys

import cairo
from PIL import Image, ImageFilter

# Repository root, found from this file: tools/data/ -> ../../
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "game", "data")

# The palette, as 0..255 RGB.
PAPER = (246, 238, 218)
PAPER_SHADE = (232, 219, 190)
PAPER_DEEP = (214, 197, 160)
INK = (43, 45, 66)
INK_SOFT = (86, 90, 118)
STAR = (247, 197, 72)
STAR_DEEP = (226, 139, 44)
BALL = (222, 86, 56)
BALL_DEEP = (166, 52, 40)
LEAF = (122, 160, 96)
SKY = (120, 170, 200)
WHITE = (255, 255, 255)


def rgb(c, a=1.0):
    """A palette colour as cairo's 0..1 floats with an alpha."""
    return (c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, a)


def out_path(*parts):
    path = os.path.join(DATA, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def new_surface(w, h):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    return surface, ctx


def to_image(surface):
    """Cairo's premultiplied surface as a straight-alpha Pillow image."""
    buf = io.BytesIO()
    surface.write_to_png(buf)
    buf.seek(0)
    return Image.open(buf).convert("RGBA")


def soft_shadow(image, offset=(2, 3), radius=2.5, opacity=0.35, colour=INK):
    """A blurred ink copy of the image's alpha, shifted, under the image."""
    alpha = image.getchannel("A")
    shadow_alpha = Image.new("L", image.size, 0)
    shadow_alpha.paste(alpha, offset)
    shadow_alpha = shadow_alpha.filter(ImageFilter.GaussianBlur(radius))
    shadow_alpha = shadow_alpha.point(lambda v: int(v * opacity + 0.5))
    shadow = Image.new("RGBA", image.size, colour + (0,))
    shadow.putalpha(shadow_alpha)
    return Image.alpha_composite(shadow, image)


def set_matte(image, matte):
    """Give every fully transparent pixel the matte colour (alpha stays 0)."""
    px = image.load()
    w, h = image.size
    for y in range(h):
        for x in range(w):
            if px[x, y][3] == 0:
                px[x, y] = matte + (0,)
    return image


# ---------------------------------------------------------------------------
# Pictures with words, in every language.
#
# The scripts draw a picture with words once in English, the installation's
# own, and once more in each other language with its words (`tr`). The other
# language's files go to data/locales/<code>/ under the English file's name
# below data/; make_locale_pictures.py then names each of them in that
# language's locale file, whose entry the game's sprite factory follows.
# English pictures with words are listed in pictures_with_words.txt.

OTHER_LANGUAGES = ("de",)
# Words that read the same in every language: names and key caps.
SAME_IN_EVERY_LANGUAGE = {"Tazzle", "Esc", "R", "Pause"}
WORD_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures_with_words.txt")

_language = None  # None while drawing English
_words = []  # the words drawn on the picture being made
_local_files = set()  # data/... names drawn in the current other language
_worded = set()  # the English pictures with words this script drew


def data_name(path):
    """The game's name of a file under game/data: "data/gfx/...". """
    return "data/" + os.path.relpath(path, DATA).replace(os.sep, "/")


def local_name(name, code):
    """The other language's own file for the game's file name."""
    return "data/locales/%s/%s" % (code, name[len("data/"):])


class language:
    """Draws in another language while the block runs: `tr` gives its words,
    and save_png and write_text write only what has its words."""

    def __init__(self, code):
        self.code = code

    def __enter__(self):
        global _language
        _language = self.code
        _local_files.clear()
        _words.clear()
        return self

    def __exit__(self, *exc):
        global _language
        _language = None
        _local_files.clear()
        _words.clear()
        return False


def tr(text):
    """The text in the language being drawn."""
    if _language is None or text in SAME_IN_EVERY_LANGUAGE:
        return text
    from picture_words import WORDS
    table = WORDS[_language]
    if text in table:
        return table[text]
    if text in table.values():
        return text
    raise SystemExit("no %s words for %r: add them to tools/data/picture_words.py"
                     % (_language, text))


def note_words(text):
    """Tells save_png that the picture being made carries this text."""
    _words.append(text)


def _take_words():
    worded = any(any(c.isalpha() for c in w) and w not in SAME_IN_EVERY_LANGUAGE for w in _words)
    _words.clear()
    return worded


def _write_word_list():
    script = os.path.basename(sys.argv[0])
    lines = []
    if os.path.exists(WORD_LIST):
        with open(WORD_LIST, encoding="ascii") as f:
            lines = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    lines = [l for l in lines if l.split("\t")[0] != script]
    lines += ["%s\t%s" % (script, name) for name in _worded]
    with open(WORD_LIST, "w", encoding="ascii", newline="\n") as f:
        f.write("# The pictures with words that the data scripts draw (script, file); each has\n"
                "# its own picture in every other language. Written by the scripts.\n")
        f.write("".join(l + "\n" for l in sorted(lines, key=lambda l: l.split("\t")[::-1])))


def save_png(image, path, matte=INK):
    worded = _take_words()
    if _language is not None:
        # Another language's picture: only where its words are.
        if not worded:
            return path
        name = data_name(path)
        _local_files.add(name)
        path = os.path.join(DATA, *local_name(name, _language).split("/")[1:])
        os.makedirs(os.path.dirname(path), exist_ok=True)
    elif worded:
        if not _worded:
            atexit.register(_write_word_list)
        _worded.add(data_name(path))
    image = image.convert("RGBA")
    set_matte(image, matte)
    image.save(path, "PNG", optimize=True)
    return path


def wobble_circle(ctx, cx, cy, r, rng, amount=0.6, steps=48):
    """A closed, slightly hand-drawn circle path."""
    phase = rng.uniform(0, math.tau)
    pts = []
    for i in range(steps):
        a = math.tau * i / steps
        rr = r + amount * math.sin(3 * a + phase) + amount * 0.5 * math.sin(5 * a + 2 * phase)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    smooth_closed(ctx, pts)


def smooth_closed(ctx, pts):
    """A closed Catmull-Rom curve through the points."""
    n = len(pts)
    ctx.move_to(*pts[0])
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    ctx.close_path()


def star_points(cx, cy, r_out, r_in, n=5, rotation=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rotation + math.pi * i / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star(ctx, cx, cy, r_out, r_in, rounding=0.18):
    """A five-pointed star with softly rounded tips and valleys."""
    pts = star_points(cx, cy, r_out, r_in)
    n = len(pts)
    for i in range(n):
        p_prev, p, p_next = pts[i - 1], pts[i], pts[(i + 1) % n]
        a = (p[0] + (p_prev[0] - p[0]) * rounding, p[1] + (p_prev[1] - p[1]) * rounding)
        b = (p[0] + (p_next[0] - p[0]) * rounding, p[1] + (p_next[1] - p[1]) * rounding)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(p[0], p[1], p[0], p[1], b[0], b[1])
    ctx.close_path()


def rounded_rect(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def paper_grain(w, h, seed, strength=6, base=PAPER):
    """Paper: the base colour with soft, low-frequency fibre noise, so that
    the texture keeps its look when it is stretched."""
    rng = random.Random(seed)
    small_w, small_h = max(2, w // 8), max(2, h // 8)
    noise = Image.new("L", (small_w, small_h))
    noise.putdata([128 + rng.randint(-strength, strength) for _ in range(small_w * small_h)])
    noise = noise.resize((w, h), Image.BICUBIC).filter(ImageFilter.GaussianBlur(1.5))
    r, g, b = base
    img = Image.new("RGBA", (w, h))
    n = noise.load()
    px = img.load()
    for y in range(h):
        for x in range(w):
            d = n[x, y] - 128
            px[x, y] = (max(0, min(255, r + d)), max(0, min(255, g + d)), max(0, min(255, b + d)), 255)
    return img


def write_text(path, text):
    """A text file with LF line ends, whatever the platform. While another
    language is drawn, only a sprite description that names its pictures is
    written, as that language's own, naming them."""
    if _language is not None:
        local = text
        for name in sorted(_local_files):
            local = re.sub(r'(?<=[>"])' + re.escape(name) + r'(?=[<"])',
                           local_name(name, _language), local)
        if local == text or "<Sprite" not in text:
            return path
        name = data_name(path)
        _local_files.add(name)
        path = os.path.join(DATA, *local_name(name, _language).split("/")[1:])
        os.makedirs(os.path.dirname(path), exist_ok=True)
        text = local
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    return path


def two_cell_sprite_xml(comment, note, image, w, h, z, first, second, update_ms):
    """An animated sprite on a sheet of two w x h cells side by side: the
    animation `first` shows the left cell, `second` the right one."""
    return """<!-- %s -->
<!-- %s -->
<Sprite type="sprite_animated">
  <ImageFilename>data/gfx/%s</ImageFilename>
  <ImageRect x="0" y="0" w="%d" h="%d"/>
  <ClipRect x="0" y="0" w="%d" h="%d"/>
  <Z>%d</Z>
  <Alpha>255</Alpha>
  <CurrentAnimation>%s</CurrentAnimation>
  <CurrentFrame>0</CurrentFrame>
  <MiniumUpdateTime>%d</MiniumUpdateTime>
  <Play>1</Play>
  <TimeMultiply>1</TimeMultiply>
  <Animation name="%s" loop="0">
    <Frame type="frame_rect">
      <Rect x="0" y="0" w="%d" h="%d"/>
      <FrameLength>0</FrameLength>
    </Frame>
  </Animation>
  <Animation name="%s" loop="0">
    <Frame type="frame_rect">
      <Rect x="%d" y="0" w="%d" h="%d"/>
      <FrameLength>0</FrameLength>
    </Frame>
  </Animation>
</Sprite>
""" % (comment, note, image, w, h, w, h, z, first, update_ms, first, w, h, second, w, w, h)
