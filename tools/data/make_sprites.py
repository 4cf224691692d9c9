#!/usr/bin/python3
"""Sprites of the first screens: a plain star sprite and a bouncing-ball
sprite sheet with its animated description.

Writes game/data/gfx/star.png, star.xml, ball_bounce.png, ball_bounce.xml.
"""

import math
import random

import cairo

from tazzle_art import (BALL, BALL_DEEP, INK, STAR, STAR_DEEP, WHITE, new_surface, out_path, rgb,
                        rounded_star, save_png, soft_shadow, to_image, wobble_circle, write_text)

CELL = 64


def draw_star(ctx, cx, cy, r_out, line=2.4):
    r_in = r_out * 0.48
    rounded_star(ctx, cx, cy, r_out, r_in)
    grad = cairo.RadialGradient(cx - r_out * 0.3, cy - r_out * 0.35, r_out * 0.1, cx, cy, r_out * 1.1)
    grad.add_color_stop_rgba(0.0, *rgb((255, 232, 140)))
    grad.add_color_stop_rgba(0.55, *rgb(STAR))
    grad.add_color_stop_rgba(1.0, *rgb(STAR_DEEP))
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(line)
    ctx.stroke()
    # A pencil glint on the upper left arm.
    ctx.set_source_rgba(*rgb(WHITE, 0.85))
    ctx.set_line_width(line * 0.9)
    ctx.move_to(cx - r_out * 0.42, cy - r_out * 0.08)
    ctx.curve_to(cx - r_out * 0.38, cy - r_out * 0.22, cx - r_out * 0.25, cy - r_out * 0.3,
                 cx - r_out * 0.12, cy - r_out * 0.32)
    ctx.stroke()


def make_star():
    surface, ctx = new_surface(CELL, CELL)
    draw_star(ctx, 31, 31, 27)
    image = soft_shadow(to_image(surface), offset=(1, 2), radius=1.8, opacity=0.3)
    save_png(image, out_path("gfx", "star.png"))
    write_text(out_path("gfx", "star.xml"), """<!-- A collectable star: one 64 x 64 image shown whole. -->
<Sprite type="sprite_base">
  <ImageFilename>data/gfx/star.png</ImageFilename>
  <ImageRect x="0" y="0" w="64" h="64"/>
  <Z>100</Z>
  <Alpha>255</Alpha>
</Sprite>
""")


def draw_ball(ctx, cx, cy, rx, ry, rng, ground_y, shadow_scale):
    # The ground shadow: wider and darker the nearer the ball is.
    ctx.save()
    ctx.translate(cx, ground_y)
    ctx.scale(15.0 * shadow_scale, 2.6 * shadow_scale)
    ctx.arc(0, 0, 1, 0, math.tau)
    ctx.restore()
    ctx.set_source_rgba(*rgb(INK, 0.18 + 0.14 * shadow_scale))
    ctx.fill()
    # The ball, squashed or stretched by drawing a unit circle scaled.
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx / 14.0, ry / 14.0)
    wobble_circle(ctx, 0, 0, 14, rng, amount=0.25)
    ctx.restore()
    grad = cairo.RadialGradient(cx - rx * 0.35, cy - ry * 0.4, 1, cx, cy, max(rx, ry) * 1.05)
    grad.add_color_stop_rgba(0.0, *rgb((246, 150, 110)))
    grad.add_color_stop_rgba(0.6, *rgb(BALL))
    grad.add_color_stop_rgba(1.0, *rgb(BALL_DEEP))
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.3)
    ctx.stroke()
    # Highlight arc.
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx / 14.0, ry / 14.0)
    ctx.arc(0, 0, 9.5, math.pi * 1.1, math.pi * 1.45)
    ctx.restore()
    ctx.set_source_rgba(*rgb(WHITE, 0.9))
    ctx.set_line_width(2.2)
    ctx.stroke()


def make_ball_sheet():
    # Four 64 x 64 cells in one 256 x 64 sheet: high in the air, squashed on
    # the ground, rebounding, and resting.
    ground = 57.5
    poses = [
        # (centre y, rx, ry, shadow scale)
        (18.5, 14.0, 14.0, 0.55),
        (ground - 9.5, 18.0, 9.5, 1.15),
        (ground - 21.0, 12.0, 16.5, 0.85),
        (ground - 14.0, 14.0, 14.0, 1.0),
    ]
    surface, ctx = new_surface(CELL * len(poses), CELL)
    for i, (cy, rx, ry, shadow) in enumerate(poses):
        rng = random.Random(17 + i)
        draw_ball(ctx, CELL * i + 32, cy, rx, ry, rng, ground, shadow)
    # Pencil marks beside the squash: the thump of the landing.
    ctx.set_source_rgba(*rgb(INK, 0.75))
    ctx.set_line_width(1.5)
    for side in (-1, 1):
        x = CELL + 32 + side * 21.5
        for dx, y0, y1 in ((0, -7, -11), (side * 3.5, -2, -5)):
            ctx.move_to(x + dx, ground + y0)
            ctx.line_to(x + dx + side * 2.5, ground + y1)
        ctx.stroke()
    image = soft_shadow(to_image(surface), offset=(1, 1), radius=1.2, opacity=0.18)
    save_png(image, out_path("gfx", "ball_bounce.png"))

    def rect(i):
        return '<Rect x="%d" y="0" w="%d" h="%d"/>' % (CELL * i, CELL, CELL)

    write_text(out_path("gfx", "ball_bounce.xml"), """<!-- A bouncing ball from the 256 x 64 sheet ball_bounce.png, four 64 x 64 cells. -->
<!-- bounce: a rectangle stays shown until the step after it, which comes one length of the following frame later. -->
<!-- So the high ball shows 250 ms, the squash one frame, and the rebound 450 ms while the click plays. -->
<Sprite type="sprite_animated">
  <ImageFilename>data/gfx/ball_bounce.png</ImageFilename>
  <ImageRect x="0" y="0" w="64" h="64"/>
  <ClipRect x="0" y="0" w="64" h="64"/>
  <Z>100</Z>
  <Alpha>255</Alpha>
  <CurrentAnimation>bounce</CurrentAnimation>
  <CurrentFrame>0</CurrentFrame>
  <MiniumUpdateTime>250</MiniumUpdateTime>
  <Play>1</Play>
  <TimeMultiply>1</TimeMultiply>
  <Animation name="bounce" loop="1">
    <Frame type="frame_rect">
      %s
      <FrameLength>450</FrameLength>
    </Frame>
    <Frame type="frame_rect">
      %s
      <FrameLength>250</FrameLength>
    </Frame>
    <Frame type="frame_rect">
      %s
      <FrameLength>0</FrameLength>
      <Wrapped type="frame_sound" sound_file="data/sfx/menu_click.wav"/>
    </Frame>
  </Animation>
  <Animation name="rest" loop="0">
    <Frame type="frame_rect">
      %s
      <FrameLength>0</FrameLength>
    </Frame>
  </Animation>
</Sprite>
""" % (rect(0), rect(1), rect(2), rect(3)))


if __name__ == "__main__":
    make_star()
    make_ball_sheet()
