#!/usr/bin/python3
"""Brush stamps and brush descriptions for stroke drawing, and the options
slider's track and bar.

A stamp's alpha channel is its coverage (the colour channels are white and
unused): a round pencil dab with a solid core, a soft rim and a little paper
grain in the rim.

Writes game/data/gfx/{tazzle,eraser,dashed,dashed_double}_brush.xml with
their stamps under game/data/gfx/brushes/ (the pencil's six as
game/data/gfx/tazzle_brush_01.png .. _06.png), and game/data/gfx/ui/options_slider.xml
with options_slider_track.png and options_slider_bar.png.
"""

import math
import random

import cairo
from PIL import Image

from tazzle_art import (INK, LEAF, PAPER, PAPER_DEEP, PAPER_SHADE, WHITE, new_surface, out_path, rgb,
                        rounded_rect, save_png, soft_shadow, to_image, write_text)


def smoothstep(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def dab(size, r_core, r_edge, seed, grain=0.25, centres=None):
    """A size x size stamp: full coverage inside r_core, fading to nothing at
    r_edge, with seeded grain in the rim. `centres` places several dabs."""
    rng = random.Random(seed)
    if centres is None:
        centres = [((size - 1) / 2.0, (size - 1) / 2.0)]
    img = Image.new("RGBA", (size, size), WHITE + (0,))
    px = img.load()
    # A slightly irregular rim: the edge radius varies with the angle.
    lobes = [rng.uniform(-0.35, 0.35) for _ in range(3)]
    phases = [rng.uniform(0, math.tau) for _ in range(3)]
    for y in range(size):
        for x in range(size):
            cover = 0.0
            for cx, cy in centres:
                dx, dy = x - cx, y - cy
                d = math.hypot(dx, dy)
                a = math.atan2(dy, dx)
                wob = sum(l * math.sin((k + 2) * a + p) for k, (l, p) in enumerate(zip(lobes, phases)))
                edge = r_edge + wob
                c = 1.0 - smoothstep(r_core, edge, d)
                if 0.0 < c < 1.0:
                    c *= 1.0 - grain * rng.random()
                cover = max(cover, c)
            px[x, y] = WHITE + (int(cover * 255 + 0.5),)
    return img


def brush_xml(kind, images, scatter, jitter, repeat, spacing, rotate, comment):
    lines = ["<!-- %s -->" % comment, '<Brush type="%s">' % kind]
    for name in images:
        path = name if name.startswith("data/") else "data/gfx/brushes/" + name
        lines.append('  <BrushImage image_file="%s"/>' % path)
    lines.append('  <ScatterVector x="%g" y="%g"/>' % scatter)
    lines.append("  <AngleJitter>%g</AngleJitter>" % jitter)
    lines.append("  <Repeat>%g</Repeat>" % repeat)
    lines.append("  <Spacing>%g</Spacing>" % spacing)
    lines.append("  <RotateBasedOnVelocity>%d</RotateBasedOnVelocity>" % rotate)
    lines.append("</Brush>")
    return "\n".join(lines) + "\n"


def make_brushes():
    # The drawing pencil: six dabs of 14 x 14 with different rims, stored as
    # data/gfx/tazzle_brush_01.png .. _06.png (the names the manager preloads).
    pencil = [(3.6, 6.6, 101), (3.3, 6.4, 202), (3.5, 6.5, 111), (3.4, 6.6, 212), (3.7, 6.5, 121),
              (3.2, 6.3, 222)]
    pencil_names = []
    for index, (core, edge, seed) in enumerate(pencil, start=1):
        name = "tazzle_brush_%02d.png" % index
        save_png(dab(14, core, edge, seed=seed), out_path("gfx", name), matte=WHITE)
        pencil_names.append("data/gfx/" + name)
    stamps = {
        # The eraser: a broad dab with a wide solid core.
        "eraser.png": dab(26, 10.0, 12.5, seed=303, grain=0.1),
        # Dashes: a small dab.
        "dash.png": dab(8, 1.8, 3.7, seed=404, grain=0.15),
        # Double dashes: two dots across the direction of travel (the stamp is
        # turned toward the direction, and angle 0 travels along +x).
        "dash_double.png": dab(16, 1.6, 3.2, seed=505, grain=0.15,
                               centres=[(7.5, 3.5), (7.5, 11.5)]),
    }
    for name, img in stamps.items():
        save_png(img, out_path("gfx", "brushes", name), matte=WHITE)

    write_text(out_path("gfx", "tazzle_brush.xml"), brush_xml(
        "brush_tazzle", pencil_names, (0.5, 0.5), 1, 2, 0, 0,
        "The drawing pencil: six soft 14 px dabs every 2 px, turned at random."))
    write_text(out_path("gfx", "eraser_brush.xml"), brush_xml(
        "brush_eraser", ["eraser.png"], (0, 0), 0, 2, 0, 0,
        "The eraser: a 26 px dab with a solid 20 px core every 2 px, wider than the pencil."))
    write_text(out_path("gfx", "dashed_brush.xml"), brush_xml(
        "brush_tazzle", ["dash.png"], (0, 0), 0, 2, 12, 0,
        "Dashed ink: 8 px dabs every 2 px, dashes and gaps of about 12 px."))
    write_text(out_path("gfx", "dashed_double_brush.xml"), brush_xml(
        "brush_tazzle", ["dash_double.png"], (0, 0), 0, 2, 12, 1,
        "Double dashed ink: two dots 8 px apart, turned toward the direction of travel."))


SLIDER_W = 167
BAR_W = SLIDER_W - 16


def make_slider():
    # The track: a groove of pressed paper with an ink outline, as wide as the
    # options box's slider widgets (167): a slider sprite keeps the size of its
    # description whatever the widget's, so a wider track would run past the
    # box's right edge and past the part of the screen that takes the clicks.
    w, h = SLIDER_W, 32
    surface, ctx = new_surface(w, h)
    rounded_rect(ctx, 5.5, 7.5, w - 11, h - 15, 8.5)
    grad = cairo.LinearGradient(0, 7, 0, h - 7)
    grad.add_color_stop_rgba(0.0, *rgb(PAPER_DEEP))
    grad.add_color_stop_rgba(0.35, *rgb(PAPER_SHADE))
    grad.add_color_stop_rgba(1.0, *rgb(PAPER))
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.0)
    ctx.stroke()
    # Tick marks at quarters, pencilled under the groove.
    ctx.set_line_width(1.2)
    ctx.set_source_rgba(*rgb(INK, 0.55))
    for i in range(5):
        x = 8 + BAR_W * i / 4.0
        x = min(max(x, 9.5), w - 9.5)
        ctx.move_to(x, h - 5.0)
        ctx.line_to(x, h - 2.5)
        ctx.stroke()
    track = soft_shadow(to_image(surface), offset=(1, 1), radius=1.0, opacity=0.2)
    save_png(track, out_path("gfx", "ui", "options_slider_track.png"))

    # The bar: 8 px in from both ends of the track, shown from its left end up
    # to the value.
    bw, bh = BAR_W, 14
    surface, ctx = new_surface(bw, bh)
    rounded_rect(ctx, 1.0, 1.0, bw - 2.0, bh - 2.0, 6.0)
    grad = cairo.LinearGradient(0, 0, 0, bh)
    grad.add_color_stop_rgba(0.0, *rgb((166, 200, 136)))
    grad.add_color_stop_rgba(0.6, *rgb(LEAF))
    grad.add_color_stop_rgba(1.0, *rgb((92, 128, 72)))
    ctx.set_source(grad)
    ctx.fill()
    # Pencil hatching across the fill, for the sketchbook look.
    ctx.save()
    rounded_rect(ctx, 1.0, 1.0, bw - 2.0, bh - 2.0, 6.0)
    ctx.clip()
    ctx.set_source_rgba(*rgb(WHITE, 0.22))
    ctx.set_line_width(1.3)
    for x in range(-bh, bw + bh, 7):
        ctx.move_to(x, bh)
        ctx.line_to(x + bh, 0)
        ctx.stroke()
    ctx.set_source_rgba(*rgb(WHITE, 0.5))
    ctx.set_line_width(1.5)
    ctx.move_to(6, 3.5)
    ctx.line_to(bw - 6, 3.5)
    ctx.stroke()
    ctx.restore()
    save_png(to_image(surface), out_path("gfx", "ui", "options_slider_bar.png"))

    write_text(out_path("gfx", "ui", "options_slider.xml"), """<!-- The options slider: a %d x 32 track and a fill bar revealed from the left up to the value. -->
<Sprite type="sprite_slider" resize_rect="1">
  <BottomRect x="0" y="0" w="%d" h="32"/>
  <TopRect x="8" y="9" w="%d" h="14"/>
  <TopSprite>data/gfx/ui/options_slider_bar.png</TopSprite>
  <BottomSprite>data/gfx/ui/options_slider_track.png</BottomSprite>
  <Value>0.5</Value>
</Sprite>
""" % (SLIDER_W, SLIDER_W, BAR_W))


if __name__ == "__main__":
    make_brushes()
    make_slider()
