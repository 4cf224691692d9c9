#!/usr/bin/python3
"""Sprites of a level's physics world: the ball and the collectable star, and
the two small drawings that stand for them in level pictures.

Writes game/data/gfx/the_ball.png + the_ball.xml (the ball, 1.5 m across at
32 pixels per metre, turned with its body), collectable.png + collectable.xml
(the star, 2 m across, with the animations "default" and "highlight"), and
drawing_theball.xml + drawing_thestar.xml ("DrawingData" roots of one stroke
each, their top-left corner where the sprite's is).
"""

import math
import random

import cairo

from tazzle_art import (BALL, BALL_DEEP, INK, STAR, STAR_DEEP, WHITE, new_surface, out_path, rgb,
                        rounded_star, save_png, soft_shadow, star_points, to_image, wobble_circle,
                        write_text)

BALL_CELL = 52
BALL_RADIUS = 24  # 0.75 m
STAR_CELL = 72
STAR_RADIUS = 29  # the star's arms; its collecting circle is 1 m = 32 px


def make_ball():
    surface, ctx = new_surface(BALL_CELL, BALL_CELL)
    c = BALL_CELL / 2.0
    rng = random.Random(5)
    wobble_circle(ctx, c, c, BALL_RADIUS - 1.5, rng, amount=0.3)
    grad = cairo.RadialGradient(c - 8, c - 9, 2, c, c, BALL_RADIUS * 1.05)
    grad.add_color_stop_rgba(0.0, *rgb((246, 150, 110)))
    grad.add_color_stop_rgba(0.6, *rgb(BALL))
    grad.add_color_stop_rgba(1.0, *rgb(BALL_DEEP))
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.4)
    ctx.stroke()
    # A seam across the ball, so that it is seen to roll.
    ctx.set_source_rgba(*rgb(INK, 0.8))
    ctx.set_line_width(1.8)
    ctx.move_to(c - BALL_RADIUS * 0.78, c + 4)
    ctx.curve_to(c - 8, c - 6, c + 8, c + 10, c + BALL_RADIUS * 0.78, c - 2)
    ctx.stroke()
    ctx.set_source_rgba(*rgb(WHITE, 0.6))
    ctx.set_line_width(1.2)
    ctx.move_to(c - BALL_RADIUS * 0.7, c + 7)
    ctx.curve_to(c - 8, c - 2, c + 8, c + 13, c + BALL_RADIUS * 0.72, c + 1.5)
    ctx.stroke()
    # Highlight arc.
    ctx.arc(c, c, BALL_RADIUS * 0.66, math.pi * 1.1, math.pi * 1.45)
    ctx.set_source_rgba(*rgb(WHITE, 0.9))
    ctx.set_line_width(2.4)
    ctx.stroke()
    image = soft_shadow(to_image(surface), offset=(1, 1), radius=1.2, opacity=0.2)
    save_png(image, out_path("gfx", "the_ball.png"))
    write_text(out_path("gfx", "the_ball.xml"), """<!-- The ball: one %d x %d image, centred on the ball's body and turned with it. -->
<Sprite type="sprite_base">
  <ImageFilename>data/gfx/the_ball.png</ImageFilename>
  <ImageRect x="0" y="0" w="%d" h="%d"/>
  <Z>90</Z>
  <Alpha>255</Alpha>
</Sprite>
""" % (BALL_CELL, BALL_CELL, BALL_CELL, BALL_CELL))


def draw_star(ctx, cx, cy, r_out, glow):
    if glow:
        halo = cairo.RadialGradient(cx, cy, r_out * 0.3, cx, cy, r_out * 1.22)
        halo.add_color_stop_rgba(0.0, *rgb((255, 240, 170), 0.95))
        halo.add_color_stop_rgba(0.6, *rgb((255, 226, 120), 0.45))
        halo.add_color_stop_rgba(1.0, *rgb((255, 226, 120), 0.0))
        ctx.arc(cx, cy, r_out * 1.22, 0, math.tau)
        ctx.set_source(halo)
        ctx.fill()
    rounded_star(ctx, cx, cy, r_out, r_out * 0.48)
    grad = cairo.RadialGradient(cx - r_out * 0.3, cy - r_out * 0.35, r_out * 0.1, cx, cy, r_out * 1.1)
    grad.add_color_stop_rgba(0.0, *rgb((255, 244, 180) if glow else (255, 232, 140)))
    grad.add_color_stop_rgba(0.55, *rgb(STAR))
    grad.add_color_stop_rgba(1.0, *rgb(STAR_DEEP))
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.set_source_rgba(*rgb(WHITE, 0.85))
    ctx.set_line_width(2.2)
    ctx.move_to(cx - r_out * 0.42, cy - r_out * 0.08)
    ctx.curve_to(cx - r_out * 0.38, cy - r_out * 0.22, cx - r_out * 0.25, cy - r_out * 0.3,
                 cx - r_out * 0.12, cy - r_out * 0.32)
    ctx.stroke()
    if glow:
        # Two pencil sparkles beside the star.
        ctx.set_source_rgba(*rgb(INK, 0.8))
        ctx.set_line_width(1.5)
        for sx, sy, s in ((cx + r_out * 0.95, cy - r_out * 0.8, 4.0), (cx - r_out * 1.0, cy + r_out * 0.75, 3.0)):
            ctx.move_to(sx - s, sy)
            ctx.line_to(sx + s, sy)
            ctx.move_to(sx, sy - s)
            ctx.line_to(sx, sy + s)
        ctx.stroke()


def make_collectable():
    surface, ctx = new_surface(STAR_CELL * 2, STAR_CELL)
    c = STAR_CELL / 2.0
    draw_star(ctx, c, c + 1, STAR_RADIUS, glow=False)
    draw_star(ctx, STAR_CELL + c, c + 1, STAR_RADIUS, glow=True)
    image = soft_shadow(to_image(surface), offset=(1, 2), radius=1.8, opacity=0.28)
    save_png(image, out_path("gfx", "collectable.png"))
    write_text(out_path("gfx", "collectable.xml"), """<!-- A collectable star from the %d x %d sheet collectable.png: the plain star, and the glowing one. -->
<!-- default: the plain star; highlight: the glow comes and goes. -->
<Sprite type="sprite_animated">
  <ImageFilename>data/gfx/collectable.png</ImageFilename>
  <ImageRect x="0" y="0" w="%d" h="%d"/>
  <ClipRect x="0" y="0" w="%d" h="%d"/>
  <Z>95</Z>
  <Alpha>255</Alpha>
  <CurrentAnimation>default</CurrentAnimation>
  <CurrentFrame>0</CurrentFrame>
  <MiniumUpdateTime>100</MiniumUpdateTime>
  <Play>1</Play>
  <TimeMultiply>1</TimeMultiply>
  <Animation name="default" loop="0">
    <Frame type="frame_rect">
      <Rect x="0" y="0" w="%d" h="%d"/>
      <FrameLength>0</FrameLength>
    </Frame>
  </Animation>
  <Animation name="highlight" loop="1">
    <Frame type="frame_rect">
      <Rect x="%d" y="0" w="%d" h="%d"/>
      <FrameLength>400</FrameLength>
    </Frame>
    <Frame type="frame_rect">
      <Rect x="0" y="0" w="%d" h="%d"/>
      <FrameLength>200</FrameLength>
    </Frame>
  </Animation>
</Sprite>
""" % ((STAR_CELL * 2, STAR_CELL) + (STAR_CELL, STAR_CELL) * 3 + (STAR_CELL,) * 3 +
       (STAR_CELL, STAR_CELL)))


def points_text(points):
    return "".join("%g,%g;" % (round(x, 1), round(y, 1)) for x, y in points)


def drawing(comment, colour, points):
    r, g, b = colour
    return """<!-- %s -->
<DrawingData>
  <MoveBy x="0" y="0"/>
  <DrawData version="1.3.1" is_erasable="0">
    <Color r="%d" g="%d" b="%d" a="255" _hex="%02X%02X%02XFF"/>
    <BrushFile>data/gfx/tazzle_brush.xml</BrushFile>
    <CenterPoint x="0" y="0"/>
    <Points>
      <DrawData>%s</DrawData>
    </Points>
  </DrawData>
</DrawingData>
""" % (comment, r, g, b, b, g, r, points_text(points))


def make_drawings():
    # The ball: a circle of the ball's radius. A level picture moves each
    # drawing so that its top-left corner lands on its sprite's.
    c = BALL_CELL / 2.0
    r = BALL_RADIUS - 1.5
    ball = [(c + r * math.cos(a * math.tau / 36), c + r * math.sin(a * math.tau / 36))
            for a in range(37)]
    write_text(out_path("gfx", "drawing_theball.xml"),
               drawing("The ball in a level picture: one stroke around it.", BALL, ball))
    # The star: its outline, one stroke closed on itself.
    c = STAR_CELL / 2.0
    pts = star_points(c, c + 1, STAR_RADIUS, STAR_RADIUS * 0.48)
    star = list(pts) + [pts[0]]
    write_text(out_path("gfx", "drawing_thestar.xml"),
               drawing("A star in a level picture: its outline as one stroke.", STAR_DEEP, star))


if __name__ == "__main__":
    make_ball()
    make_collectable()
    make_drawings()
