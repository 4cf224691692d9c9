#!/usr/bin/python3
"""The level editor's toolbars, its stop window and its drag-out objects.

Writes game/data/gfx/editor/ (scene pixels; the editor's camera shows the
strip below the page, y 768 to about 900, where the toolbars lie):
- editor_basic_background, editor_drawing_background,
  editor_advanced_background, editor_play_background: paper cards behind the
  toolbars, placed where they stand (the advanced card at y 772, the panel
  slides it).
- the buttons editor_pins_button (three pin heads at (42, 821), (77, 808)
  and (75, 839), which the press distance tells apart), editor_ball_button,
  editor_star_button, editor_userpins_button, editor_rocket_button,
  editor_force_button, editor_play_button, editor_menu_button: two-cell
  sheets with "mouse_out" and "mouse_over" (lit).
- the tool icons editor_draw_icon, editor_move_icon, editor_rope_icon:
  four-cell sheets with "mouse_out", "mouse_over", "selected_mouse_out" and
  "selected_mouse_over" (the chosen tool sits on a yellow card).
- editor_alt_text.xml: the help text over the toolbars (a text sprite).
- editor_stop_background and editor_stop_button: the stop window (159 x 107,
  on the screen) and its 110 x 102 button.

And game/data/editor/objects/rocket.xml and force.xml: the objects the
advanced toolbar drags out, "Draggable" files (a body named da_rocket, and a
force arrow).
"""

import math
import random

import cairo

from make_levels import Level, fmt
from make_pin_sprites import pin_head
from tazzle_art import (BALL, BALL_DEEP, INK, PAPER, PAPER_SHADE, STAR, STAR_DEEP, WHITE, new_surface,
                        out_path, rgb, rounded_rect, rounded_star, save_png, soft_shadow, to_image,
                        write_text)

LIT = (255, 246, 214)
CHOSEN = (250, 214, 110)
CHOSEN_LIT = (255, 228, 140)

# Where the toolbars stand (x, y, w, h), in scene pixels.
BASIC = (10, 778, 250, 112)
DRAWING = (270, 778, 230, 112)
ADVANCED = (510, 772, 230, 112)
PLAY = (750, 780, 159, 107)
PINS = (20, 790, 86, 72)
BALL_BUTTON = (112, 796, 64, 64)
STAR_BUTTON = (184, 796, 64, 64)
TOOL_XS = (282, 352, 422)
TOOL_Y = 800
ADVANCED_XS = (522, 592, 662)
ADVANCED_Y = 794
PLAY_BUTTON = (785, 790, 88, 88)
MENU_BUTTON = (918, 792, 96, 88)
PIN_ICONS = ((42, 821), (77, 808), (75, 839))
PIN_COLOURS = ((150, 150, 160), (200, 70, 60), (60, 120, 200))


def sheet_xml(comment, image, pos, size, z, names):
    """An animated sprite at `pos` on a sheet of cells side by side, one
    animation of one frame for each name."""
    w, h = size
    anims = "".join("""  <Animation name="%s" loop="0">
    <Frame type="frame_rect">
      <Rect x="%d" y="0" w="%d" h="%d"/>
      <FrameLength>0</FrameLength>
    </Frame>
  </Animation>
""" % (name, i * w, w, h) for i, name in enumerate(names))
    return """<!-- %s -->
<Sprite type="sprite_animated">
  <ImageFilename>data/gfx/editor/%s</ImageFilename>
  <ImageRect x="%d" y="%d" w="%d" h="%d"/>
  <ClipRect x="0" y="0" w="%d" h="%d"/>
  <Z>%d</Z>
  <Alpha>255</Alpha>
  <CurrentAnimation>%s</CurrentAnimation>
  <CurrentFrame>0</CurrentFrame>
  <MiniumUpdateTime>100</MiniumUpdateTime>
  <Play>1</Play>
  <TimeMultiply>1</TimeMultiply>
%s</Sprite>
""" % (comment, image, pos[0], pos[1], w, h, w, h, z, names[0], anims)


def plain_xml(comment, image, rect, z):
    x, y, w, h = rect
    return """<!-- %s -->
<Sprite type="sprite_base">
  <ImageFilename>data/gfx/editor/%s</ImageFilename>
  <ImageRect x="%d" y="%d" w="%d" h="%d"/>
  <Z>%d</Z>
  <Alpha>255</Alpha>
</Sprite>
""" % (comment, image, x, y, w, h, z)


def card(ctx, x, y, w, h, fill, line=2.2, r=10):
    rounded_rect(ctx, x + 2, y + 2, w - 5, h - 6, r)
    ctx.set_source_rgba(*rgb(fill))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(line)
    ctx.stroke()


def background(name, rect, comment):
    x, y, w, h = rect
    surface, ctx = new_surface(w, h)
    card(ctx, 0, 0, w, h, PAPER_SHADE, r=14)
    # A pencil line along the top, as on a ruled card.
    ctx.set_source_rgba(*rgb(INK, 0.25))
    ctx.set_line_width(1.0)
    ctx.move_to(12, 9.5)
    ctx.line_to(w - 14, 9.5)
    ctx.stroke()
    image = soft_shadow(to_image(surface), offset=(1, 2), radius=1.5, opacity=0.3)
    save_png(image, out_path("gfx", "editor", name + ".png"))
    write_text(out_path("gfx", "editor", name + ".xml"), plain_xml(comment, name + ".png", rect, 60))


def button(name, rect, draw, comment, looks=((PAPER, False), (LIT, True)),
           names=("mouse_out", "mouse_over")):
    """A sheet of cells, one for each look (card colour, lit), with the
    same drawing on each."""
    x, y, w, h = rect
    surface, ctx = new_surface(w * len(looks), h)
    for i, (fill, lit) in enumerate(looks):
        ctx.save()
        ctx.translate(i * w, 0)
        card(ctx, 0, 0, w, h, fill, line=2.6 if lit else 2.0)
        draw(ctx, w, h, lit)
        ctx.restore()
    image = soft_shadow(to_image(surface), offset=(1, 2), radius=1.2, opacity=0.25)
    save_png(image, out_path("gfx", "editor", name + ".png"))
    write_text(out_path("gfx", "editor", name + ".xml"),
               sheet_xml(comment, name + ".png", (x, y), (w, h), 50, names))


def pin(ctx, cx, cy, r, colour):
    pin_head(ctx, cx, cy, r, colour, False)


def draw_pins(ctx, w, h, lit):
    for (px, py), colour in zip(PIN_ICONS, PIN_COLOURS):
        pin(ctx, px - PINS[0], py - PINS[1], 9.5 if lit else 8.5, colour)


def draw_ball(ctx, w, h, lit):
    cx, cy, r = w / 2.0, h / 2.0, 20 if lit else 18
    grad = cairo.RadialGradient(cx - 6, cy - 7, 2, cx, cy, r * 1.05)
    grad.add_color_stop_rgba(0.0, *rgb((246, 150, 110)))
    grad.add_color_stop_rgba(0.6, *rgb(BALL))
    grad.add_color_stop_rgba(1.0, *rgb(BALL_DEEP))
    ctx.arc(cx, cy, r, 0, math.tau)
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.2)
    ctx.stroke()


def draw_star(ctx, w, h, lit):
    rounded_star(ctx, w / 2.0, h / 2.0 + 1, 23 if lit else 21, 10)
    ctx.set_source_rgba(*rgb(STAR))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(STAR_DEEP))
    ctx.set_line_width(2.0)
    ctx.stroke()


def draw_user_pins(ctx, w, h, lit):
    # A player's pin: a round head on a short needle.
    for cx, cy in ((22, 24), (42, 40)):
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(2.0)
        ctx.move_to(cx, cy)
        ctx.line_to(cx + 7, cy + 10)
        ctx.stroke()
        pin(ctx, cx, cy, 9 if lit else 8, (90, 170, 90))


def draw_rocket(ctx, w, h, lit):
    ctx.save()
    ctx.translate(w / 2.0, h / 2.0)
    ctx.rotate(-math.pi / 4)
    ctx.move_to(0, -22)
    ctx.curve_to(9, -12, 9, 4, 7, 12)
    ctx.line_to(-7, 12)
    ctx.curve_to(-9, 4, -9, -12, 0, -22)
    ctx.set_source_rgba(*rgb((210, 210, 220)))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.0)
    ctx.stroke()
    ctx.arc(0, -6, 3.5, 0, math.tau)
    ctx.set_source_rgba(*rgb((120, 170, 200)))
    ctx.fill()
    ctx.move_to(-6, 13)
    ctx.line_to(0, 22 if lit else 19)
    ctx.line_to(6, 13)
    ctx.set_source_rgba(*rgb((240, 150, 40)))
    ctx.fill()
    ctx.restore()


def arrow(ctx, x0, y0, x1, y1, width):
    ctx.set_line_width(width)
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ctx.stroke()
    a = math.atan2(y1 - y0, x1 - x0)
    for s in (-1, 1):
        ctx.move_to(x1, y1)
        ctx.line_to(x1 - 10 * math.cos(a + s * 0.5), y1 - 10 * math.sin(a + s * 0.5))
        ctx.stroke()


def draw_force(ctx, w, h, lit):
    ctx.set_source_rgba(*rgb((200, 50, 45)))
    arrow(ctx, 12, h / 2.0, w - 12, h / 2.0, 4.0 if lit else 3.2)


def draw_play(ctx, w, h, lit):
    ctx.move_to(w * 0.36, h * 0.25)
    ctx.line_to(w * 0.74, h * 0.5)
    ctx.line_to(w * 0.36, h * 0.75)
    ctx.close_path()
    ctx.set_source_rgba(*rgb((90, 170, 90) if lit else (70, 145, 70)))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.4)
    ctx.stroke()


def draw_menu(ctx, w, h, lit):
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(5.0 if lit else 4.4)
    for y in (0.3, 0.5, 0.7):
        ctx.move_to(w * 0.25, h * y)
        ctx.line_to(w * 0.75, h * y)
        ctx.stroke()


def draw_pencil(ctx, w, h, lit):
    ctx.save()
    ctx.translate(w / 2.0, h / 2.0)
    ctx.rotate(math.pi / 4)
    ctx.rectangle(-5, -20, 10, 30)
    ctx.set_source_rgba(*rgb((240, 190, 60)))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(1.8)
    ctx.stroke()
    ctx.move_to(-5, 10)
    ctx.line_to(0, 20)
    ctx.line_to(5, 10)
    ctx.close_path()
    ctx.set_source_rgba(*rgb(PAPER))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.stroke()
    ctx.restore()


def draw_move(ctx, w, h, lit):
    cx, cy = w / 2.0, h / 2.0
    ctx.set_source_rgba(*rgb(INK))
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        arrow(ctx, cx, cy, cx + dx * 20, cy + dy * 20, 2.6)


def draw_rope(ctx, w, h, lit):
    ctx.set_source_rgba(*rgb((150, 104, 60)))
    ctx.set_line_width(4.0)
    ctx.move_to(12, 22)
    ctx.curve_to(24, 50, 40, 50, 52, 22)
    ctx.stroke()
    for x in (12, 52):
        pin(ctx, x, 22, 6, (90, 170, 90))


def icon(name, x, draw, comment):
    looks = ((PAPER, False), (LIT, True), (CHOSEN, False), (CHOSEN_LIT, True))
    button(name, (x, TOOL_Y, 64, 64), draw, comment, looks,
           ("mouse_out", "mouse_over", "selected_mouse_out", "selected_mouse_over"))


def alt_text():
    write_text(out_path("gfx", "editor", "editor_alt_text.xml"), """<!-- The help text of the toolbar button under the pointer, above the toolbars. -->
<Sprite type="sprite_text">
  <ImageRect x="10" y="742" w="730" h="26"/>
  <Z>40</Z>
  <Alpha>255</Alpha>
  <FontStartPosition x="8" y="4"/>
  <FontRect x="8" y="4" w="714" h="20"/>
  <HackAnimation>0</HackAnimation>
  <FontFile>data/fonts/sans_16.ogf</FontFile>
  <FontAlignment>left</FontAlignment>
</Sprite>
""")


def stop_window():
    w, h = 159, 107
    surface, ctx = new_surface(w, h)
    rounded_rect(ctx, 2, 2, w - 5, h + 20, 14)
    ctx.set_source_rgba(*rgb(PAPER_SHADE))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.2)
    ctx.stroke()
    save_png(to_image(surface), out_path("gfx", "editor", "editor_stop_background.png"))
    write_text(out_path("gfx", "editor", "editor_stop_background.xml"),
               plain_xml("The stop window's card, open at the bottom.", "editor_stop_background.png",
                         (0, 0, w, h), 31))

    def draw_stop(ctx, bw, bh, lit):
        rounded_rect(ctx, bw * 0.3, bh * 0.26, bw * 0.4, bw * 0.4, 5)
        ctx.set_source_rgba(*rgb((215, 70, 55) if lit else (190, 55, 45)))
        ctx.fill_preserve()
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(2.4)
        ctx.stroke()

    surface, ctx = new_surface(110 * 2, 102)
    for i, (fill, lit) in enumerate(((PAPER, False), (LIT, True))):
        ctx.save()
        ctx.translate(i * 110, 0)
        card(ctx, 0, 0, 110, 102 + 12, fill)
        draw_stop(ctx, 110, 102, lit)
        ctx.restore()
    save_png(to_image(surface), out_path("gfx", "editor", "editor_stop_button.png"))
    write_text(out_path("gfx", "editor", "editor_stop_button.xml"),
               sheet_xml("The stop window's button: stops the try-out.", "editor_stop_button.png",
                         (0, 0), (110, 102), 30, ("mouse_out", "mouse_over")))


def objects():
    level = Level("rocket", "", 44)
    level.part([[(-0.35, -0.9), (0.35, -0.9), (0.35, 0.9), (-0.35, 0.9)]], 1.0, (170, 170, 185),
               "da_rocket", marks=([(-0.35, 0.9), (0.0, 1.3), (0.35, 0.9)],))
    write_text(out_path("editor", "objects", "rocket.xml"),
               "<!-- A rocket: a light body the player may push like the ball. -->\n"
               "<Draggable type=\"3\">\n" + level.bodies[0] + "</Draggable>\n")
    write_text(out_path("editor", "objects", "force.xml"),
               "<!-- A force arrow, three metres long, pushing to the right. -->\n"
               "<Draggable type=\"4\">\n  <ForceObject>\n"
               "    <ForcePosition x=\"%s\" y=\"%s\"/>\n    <ForceDirection x=\"%s\" y=\"%s\"/>\n"
               "  </ForceObject>\n</Draggable>\n" % (fmt(0), fmt(0), fmt(3), fmt(0)))


if __name__ == "__main__":
    random.seed(44)
    background("editor_basic_background", BASIC, "The basic toolbar's card: pins, ball, stars.")
    background("editor_drawing_background", DRAWING, "The drawing toolbar's card: the three tools.")
    background("editor_advanced_background", ADVANCED, "The advanced toolbar's card, slid by the panel.")
    background("editor_play_background", PLAY, "The play toolbar's card.")
    button("editor_pins_button", PINS, draw_pins, "Wall pins: the head pressed on is the pin's type.")
    button("editor_ball_button", BALL_BUTTON, draw_ball, "The ball, dragged out into the level.")
    button("editor_star_button", STAR_BUTTON, draw_star, "A star, dragged out into the level.")
    button("editor_userpins_button", (ADVANCED_XS[0], ADVANCED_Y, 64, 64), draw_user_pins,
           "Game pins, dragged out into the level.")
    button("editor_rocket_button", (ADVANCED_XS[1], ADVANCED_Y, 64, 64), draw_rocket,
           "A rocket, dragged out into the level.")
    button("editor_force_button", (ADVANCED_XS[2], ADVANCED_Y, 64, 64), draw_force,
           "A force arrow, dragged out into the level.")
    button("editor_play_button", PLAY_BUTTON, draw_play, "Tries the level out.")
    button("editor_menu_button", MENU_BUTTON, draw_menu, "Opens the editor's menu.")
    icon("editor_draw_icon", TOOL_XS[0], draw_pencil, "The drawing tool.")
    icon("editor_move_icon", TOOL_XS[1], draw_move, "The moving tool.")
    icon("editor_rope_icon", TOOL_XS[2], draw_rope, "The rope tool.")
    alt_text()
    stop_window()
    objects()
