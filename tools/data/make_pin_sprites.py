#!/usr/bin/python3
"""Sprites of pins, force arrows and ropes.

Writes game/data/gfx/:
- pin_02.xml to pin_05.xml: the level's wall pins, drawing pins with heads of
  four colours; single_axis_pin_01.xml, the pin that holds one body on its
  axle; cross_pin_01.xml, the cross of a pin that holds a body fast. Each has
  the animations "normal" and "on_drag" (lifted, with a larger shadow) on a
  two-cell sheet of the same name (.png).
- game_pin_00.xml (the player's pin, pale so that the drawing colour tints
  it), game_pin_01.xml (the plain pin of a loaded level) and game_pin_04.xml
  (the pin at a single-point wall pin, pale for its red tint).
- forcearrow.xml and forcearrow_01.xml to forcearrow_10.xml: the editor's
  arrows, drawn from the image centre to the right (the sprite's centre is the
  arrow's start point and it turns about it), of growing lengths.
- rope_piece_01.png to rope_piece_05.png: twisted pieces of rope, pale for the
  rope colour's tint, wider than one piece so that a piece shows a random cut.
"""

import math
import random

import cairo

from tazzle_art import (INK, WHITE, new_surface, out_path, rgb, save_png, soft_shadow, to_image,
                        two_cell_sprite_xml, write_text)

PIN_CELL = 28
HEADS = {2: (214, 64, 60), 3: (66, 128, 196), 4: (86, 160, 90), 5: (232, 170, 50)}


def two_cell_sprite(name, cell_w, cell_h, z, comment):
    return two_cell_sprite_xml(comment,
                               "normal: the first cell; on_drag: the second, lifted while the editor drags it.",
                               name + ".png", cell_w, cell_h, z, "normal", "on_drag", 100)


def plain_sprite(name, image, w, h, z, comment):
    return """<!-- %s -->
<Sprite type="sprite_base">
  <ImageFilename>data/gfx/%s</ImageFilename>
  <ImageRect x="0" y="0" w="%d" h="%d"/>
  <Z>%d</Z>
  <Alpha>255</Alpha>
</Sprite>
""" % (comment, image, w, h, z)


def pin_head(ctx, cx, cy, r, colour, lifted):
    if lifted:
        ctx.arc(cx + 2.5, cy + 3.5, r, 0, math.tau)
        ctx.set_source_rgba(*rgb(INK, 0.25))
        ctx.fill()
    grad = cairo.RadialGradient(cx - r * 0.4, cy - r * 0.45, r * 0.1, cx, cy, r * 1.1)
    light = tuple(min(255, int(c + (255 - c) * 0.55)) for c in colour)
    deep = tuple(int(c * 0.62) for c in colour)
    grad.add_color_stop_rgba(0.0, *rgb(light))
    grad.add_color_stop_rgba(0.6, *rgb(colour))
    grad.add_color_stop_rgba(1.0, *rgb(deep))
    ctx.arc(cx, cy, r, 0, math.tau)
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(1.6)
    ctx.stroke()
    ctx.arc(cx - r * 0.3, cy - r * 0.32, r * 0.28, 0, math.tau)
    ctx.set_source_rgba(*rgb(WHITE, 0.8))
    ctx.fill()


def draw_cross(ctx, cx, cy, r, lifted):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for width, colour in ((5.0, INK), (2.6, (236, 228, 210))):
        ctx.set_line_width(width)
        ctx.set_source_rgba(*rgb(colour))
        ctx.move_to(cx - r, cy - r)
        ctx.line_to(cx + r, cy + r)
        ctx.move_to(cx + r, cy - r)
        ctx.line_to(cx - r, cy + r)
        ctx.stroke()
    if lifted:
        ctx.arc(cx, cy, r + 3, 0, math.tau)
        ctx.set_source_rgba(*rgb(INK, 0.5))
        ctx.set_line_width(1.2)
        ctx.stroke()


def draw_axle(ctx, cx, cy, r, lifted):
    pin_head(ctx, cx, cy, r, (150, 150, 160), lifted)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(1.6)
    ctx.arc(cx, cy, r * 0.35, 0, math.tau)
    ctx.stroke()
    for k in range(3):
        a = k * math.tau / 3 - math.pi / 2
        ctx.move_to(cx + math.cos(a) * r * 0.35, cy + math.sin(a) * r * 0.35)
        ctx.line_to(cx + math.cos(a) * r * 0.9, cy + math.sin(a) * r * 0.9)
    ctx.stroke()


def make_sheet(name, draw, comment, z=80):
    surface, ctx = new_surface(PIN_CELL * 2, PIN_CELL)
    c = PIN_CELL / 2.0
    draw(ctx, c, c, False)
    draw(ctx, PIN_CELL + c - 1, c - 1, True)
    image = soft_shadow(to_image(surface), offset=(1, 1), radius=1.0, opacity=0.25)
    save_png(image, out_path("gfx", name + ".png"))
    write_text(out_path("gfx", name + ".xml"), two_cell_sprite(name, PIN_CELL, PIN_CELL, z, comment))


def make_wall_pins():
    for number, colour in sorted(HEADS.items()):
        make_sheet("pin_%02d" % number,
                   lambda ctx, x, y, lifted, colour=colour: pin_head(ctx, x, y, 8.5, colour, lifted),
                   "A wall pin with a head of its own colour.")
    make_sheet("single_axis_pin_01", lambda ctx, x, y, lifted: draw_axle(ctx, x, y, 9.0, lifted),
               "A wall pin that holds one body on its axle.")
    make_sheet("cross_pin_01", lambda ctx, x, y, lifted: draw_cross(ctx, x, y, 6.5, lifted),
               "The cross of a wall pin that holds a body fast.")


def make_game_pins():
    cell = 20
    for number, colour, comment in (
            (0, (236, 236, 236), "The player's pin; pale, for the tint of the drawing colour."),
            (1, (196, 72, 64), "The pin of a loaded level."),
            (4, (240, 240, 240), "The pin at a wall pin that holds one body; pale, for its red tint.")):
        surface, ctx = new_surface(cell, cell)
        pin_head(ctx, cell / 2.0, cell / 2.0, 6.5, colour, False)
        image = soft_shadow(to_image(surface), offset=(1, 1), radius=1.0, opacity=0.3)
        png = "game_pin_%02d.png" % number
        save_png(image, out_path("gfx", png))
        write_text(out_path("gfx", "game_pin_%02d.xml" % number), plain_sprite(
            "game_pin_%02d" % number, png, cell, cell, 70, comment))


ARROW_LENGTHS = [110, 127, 148, 168, 189, 208, 226, 244, 261, 280]


def draw_arrow(length, name):
    h = 36
    w = 2 * length + 4
    surface, ctx = new_surface(w, h)
    cx, cy = w / 2.0, h / 2.0
    rng = random.Random(length)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    tip = cx + length - 2
    head = 16
    # A slightly wavering pencil shaft, drawn twice for the ink and the colour.
    for width, colour in ((7.0, INK), (4.0, (96, 170, 220))):
        ctx.set_line_width(width)
        ctx.set_source_rgba(*rgb(colour))
        ctx.move_to(cx, cy)
        steps = 8
        for i in range(1, steps + 1):
            x = cx + (tip - head * 0.6 - cx) * i / steps
            ctx.line_to(x, cy + rng.uniform(-0.6, 0.6))
        ctx.stroke()
    ctx.move_to(tip, cy)
    ctx.line_to(tip - head, cy - 10)
    ctx.line_to(tip - head * 0.75, cy)
    ctx.line_to(tip - head, cy + 10)
    ctx.close_path()
    ctx.set_source_rgba(*rgb((96, 170, 220)))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.0)
    ctx.stroke()
    ctx.arc(cx, cy, 4.0, 0, math.tau)
    ctx.set_source_rgba(*rgb(INK))
    ctx.fill()
    image = soft_shadow(to_image(surface), offset=(1, 2), radius=1.2, opacity=0.25)
    save_png(image, out_path("gfx", name + ".png"))
    write_text(out_path("gfx", name + ".xml"), plain_sprite(
        name, name + ".png", w, h, 60,
        "A force arrow %d pixels long, from the image centre (its start) to the right." % length))


def make_arrows():
    draw_arrow(200, "forcearrow")
    for i, length in enumerate(ARROW_LENGTHS, 1):
        draw_arrow(length, "forcearrow_%02d" % i)


def make_rope_pieces():
    w, h = 56, 14
    for n in range(1, 6):
        rng = random.Random(40 + n)
        surface, ctx = new_surface(w, h)
        cy = h / 2.0
        ctx.rectangle(0, 2, w, h - 4)
        ctx.set_source_rgba(*rgb((226, 226, 222)))
        ctx.fill()
        # The twist: slanted strands with a shade on one side.
        pitch = rng.uniform(6.0, 8.0)
        x = -pitch + rng.uniform(0, pitch)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        while x < w + pitch:
            ctx.move_to(x, h - 2.5)
            ctx.line_to(x + pitch * 0.8, 2.5)
            ctx.set_source_rgba(*rgb((150, 150, 146), 0.9))
            ctx.set_line_width(1.6)
            ctx.stroke()
            ctx.move_to(x + 1.6, h - 3)
            ctx.line_to(x + pitch * 0.8 + 1.6, 3)
            ctx.set_source_rgba(*rgb(WHITE, 0.8))
            ctx.set_line_width(0.9)
            ctx.stroke()
            x += pitch
        for y in (2, h - 2):
            ctx.move_to(0, y)
            ctx.line_to(w, y)
        ctx.set_source_rgba(*rgb(INK, 0.85))
        ctx.set_line_width(1.4)
        ctx.stroke()
        save_png(to_image(surface), out_path("gfx", "rope_piece_%02d.png" % n))


if __name__ == "__main__":
    make_wall_pins()
    make_game_pins()
    make_arrows()
    make_rope_pieces()
