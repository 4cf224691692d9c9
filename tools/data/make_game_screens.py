#!/usr/bin/python3
"""Pictures of the screen changes and the game's backdrops.

- title_fader_00.png .. title_fader_07.png: the black fader's overlay (00 the
  dark end, 01 the lighter half with a soft vignette) and the dark pictures
  of the in-game menu (02 to 05) and of the main menu (06, 07).
- black_hole.png and black_hole.xml: the full-screen backdrop the game task
  keeps behind everything (farthest z), black like the window's border.
- backgrounds/paper_01.png and paper_01.xml: the sketchbook page behind the
  shipped levels.
"""

import math
import random

from PIL import Image, ImageFilter

from tazzle_art import INK, PAPER, PAPER_SHADE, out_path, paper_grain, save_png, write_text

W, H = 256, 192


def vignette(colour_centre, colour_edge, seed, strength=0.0):
    """A dark picture: colour_centre in the middle, colour_edge in the
    corners, with faint low-frequency grain."""
    rng = random.Random(seed)
    img = Image.new("RGBA", (W, H))
    px = img.load()
    small = Image.new("L", (W // 16, H // 16))
    small.putdata([128 + rng.randint(-8, 8) for _ in range((W // 16) * (H // 16))])
    grain = small.resize((W, H), Image.BICUBIC).filter(ImageFilter.GaussianBlur(2))
    g = grain.load()
    for y in range(H):
        for x in range(W):
            dx = (x - (W - 1) / 2.0) / (W / 2.0)
            dy = (y - (H - 1) / 2.0) / (H / 2.0)
            t = min(1.0, math.sqrt(dx * dx + dy * dy) / 1.3)
            t = t * t * (3 - 2 * t)
            n = (g[x, y] - 128) * strength
            c = [int(max(0, min(255, colour_centre[i] + (colour_edge[i] - colour_centre[i]) * t + n)))
                 for i in range(3)]
            px[x, y] = (c[0], c[1], c[2], 255)
    return img


def make_faders():
    black = (0, 0, 0)
    pictures = [
        # The fader: the dark end is plain black, the lighter half a black page
        # whose middle keeps a breath of ink colour.
        vignette((0, 0, 0), black, seed=1),
        vignette((14, 15, 24), black, seed=2, strength=0.15),
        # The in-game menu's backdrops: deep ink with a paper-warm centre.
        vignette((52, 54, 76), (18, 19, 28), seed=3, strength=0.3),
        vignette((58, 50, 48), (20, 17, 18), seed=4, strength=0.3),
        vignette((40, 58, 56), (14, 20, 20), seed=5, strength=0.3),
        vignette((30, 32, 46), (8, 8, 12), seed=6, strength=0.3),
        # The main menu's plain dark pictures.
        vignette((26, 27, 38), (10, 10, 14), seed=7, strength=0.2),
        vignette((20, 20, 20), (6, 6, 6), seed=8, strength=0.2),
    ]
    for index, image in enumerate(pictures):
        save_png(image, out_path("gfx", "title_fader_%02d.png" % index), matte=black)


def make_black_hole():
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 255))
    save_png(image, out_path("gfx", "black_hole.png"), matte=(0, 0, 0))
    write_text(out_path("gfx", "black_hole.xml"), """<!-- The game's backdrop: black, behind everything else. -->
<Sprite type="sprite_base">
  <ImageFilename>data/gfx/black_hole.png</ImageFilename>
  <ImageRect x="0" y="0" w="1024" h="768"/>
  <Z>20000</Z>
  <Alpha>255</Alpha>
</Sprite>
""")


def make_paper():
    w, h = 512, 384
    page = paper_grain(w, h, seed=2024, strength=5)
    px = page.load()
    # A gentle darkening toward the edges, as a page under a desk lamp, and
    # faint ruled lines.
    for y in range(h):
        for x in range(w):
            dx = (x - w / 2.0) / (w / 2.0)
            dy = (y - h / 2.0) / (h / 2.0)
            d = min(1.0, (dx * dx + dy * dy) / 2.0)
            r, g, b, a = px[x, y]
            f = 1.0 - 0.10 * d
            if y % 24 == 23:
                r, g, b = (r * 0.94 + 120 * 0.06, g * 0.94 + 160 * 0.06, b * 0.94 + 200 * 0.06)
            px[x, y] = (int(r * f), int(g * f), int(b * f), 255)
    save_png(page, out_path("gfx", "backgrounds", "paper_01.png"), matte=PAPER)
    write_text(out_path("gfx", "backgrounds", "paper_01.xml"), """<!-- A sketchbook page behind a level, stretched over the 1024 x 768 scene. -->
<Sprite type="sprite_base">
  <ImageFilename>data/gfx/backgrounds/paper_01.png</ImageFilename>
  <ImageRect x="0" y="0" w="1024" h="768"/>
  <Z>10000</Z>
  <Alpha>255</Alpha>
</Sprite>
""")


if __name__ == "__main__":
    make_faders()
    make_black_hole()
    make_paper()
