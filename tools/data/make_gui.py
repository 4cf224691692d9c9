#!/usr/bin/python3
"""The widget toolkit's window frame and text field.

The window stretches background.png over its whole rectangle and titlebar.png
over a 20-pixel strip 2 pixels inside its top edge; maximize.png and
close.png are 20 x 20 buttons at the title bar's right end. So the
background is smooth paper with a thin rim that stays thin when stretched,
and the buttons are drawn at the size they are shown.

Writes game/data/gui/background.png, titlebar.png, maximize.png, close.png,
text_cursor.png, text_input_field.png and text_input.xml.
"""

import math

import cairo
from PIL import Image

from tazzle_art import (BALL, BALL_DEEP, INK, INK_SOFT, PAPER, PAPER_DEEP, PAPER_SHADE, WHITE,
                        new_surface, out_path, paper_grain, rgb, rounded_rect, save_png, to_image,
                        write_text)


def make_background():
    w, h = 512, 256
    paper = paper_grain(w, h, seed=7, strength=3)
    # Darken the paper gently toward the rim, as a sheet lit from the middle.
    surface, ctx = new_surface(w, h)
    grad = cairo.RadialGradient(w * 0.45, h * 0.4, h * 0.2, w * 0.5, h * 0.5, w * 0.62)
    grad.add_color_stop_rgba(0.0, *rgb(PAPER_SHADE, 0.0))
    grad.add_color_stop_rgba(1.0, *rgb(PAPER_DEEP, 0.55))
    ctx.set_source(grad)
    ctx.paint()
    paper = Image.alpha_composite(paper, to_image(surface))

    # Cut rounded corners and draw the ink rim.
    mask_surface, ctx = new_surface(w, h)
    rounded_rect(ctx, 0, 0, w, h, 10)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()
    mask = to_image(mask_surface).getchannel("A")
    sheet = Image.new("RGBA", (w, h), INK + (0,))
    sheet.paste(paper, (0, 0), mask)

    rim_surface, ctx = new_surface(w, h)
    rounded_rect(ctx, 1.5, 1.5, w - 3, h - 3, 8.5)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(3.0)
    ctx.stroke()
    rounded_rect(ctx, 5.5, 5.5, w - 11, h - 11, 5.0)
    ctx.set_source_rgba(*rgb(INK_SOFT, 0.25))
    ctx.set_line_width(1.0)
    ctx.stroke()
    sheet = Image.alpha_composite(sheet, to_image(rim_surface))
    save_png(sheet, out_path("gui", "background.png"))


def make_titlebar():
    w, h = 512, 20
    surface, ctx = new_surface(w, h)
    rounded_rect(ctx, 0.75, 0.75, w - 1.5, h - 1.5, 5.0)
    grad = cairo.LinearGradient(0, 0, 0, h)
    grad.add_color_stop_rgba(0.0, *rgb((112, 118, 150)))
    grad.add_color_stop_rgba(0.5, *rgb((78, 83, 114)))
    grad.add_color_stop_rgba(1.0, *rgb((58, 61, 88)))
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(1.5)
    ctx.stroke()
    # A paper-light pencil line under the top edge and light hatching at the
    # left end, where the bar is grabbed.
    ctx.set_source_rgba(*rgb(WHITE, 0.35))
    ctx.set_line_width(1.0)
    ctx.move_to(6, 3.5)
    ctx.line_to(w - 6, 3.5)
    ctx.stroke()
    ctx.set_source_rgba(*rgb(PAPER, 0.45))
    ctx.set_line_width(1.2)
    for i in range(4):
        x = 8 + i * 4
        ctx.move_to(x, h - 5)
        ctx.line_to(x + 5, 5)
        ctx.stroke()
    save_png(to_image(surface), out_path("gui", "titlebar.png"))


def button_base(ctx, fill_top, fill_bottom):
    rounded_rect(ctx, 1.5, 1.5, 17, 17, 4.5)
    grad = cairo.LinearGradient(0, 1, 0, 19)
    grad.add_color_stop_rgba(0.0, *rgb(fill_top))
    grad.add_color_stop_rgba(1.0, *rgb(fill_bottom))
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(1.5)
    ctx.stroke()
    ctx.set_source_rgba(*rgb(WHITE, 0.55))
    ctx.set_line_width(1.0)
    ctx.move_to(5, 3.5)
    ctx.line_to(15, 3.5)
    ctx.stroke()


def make_buttons():
    surface, ctx = new_surface(20, 20)
    button_base(ctx, PAPER, PAPER_DEEP)
    # A window outline with a thick top edge.
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(1.4)
    ctx.rectangle(5.5, 6.5, 9, 8)
    ctx.stroke()
    ctx.rectangle(5, 6, 10, 2.2)
    ctx.fill()
    save_png(to_image(surface), out_path("gui", "maximize.png"))

    surface, ctx = new_surface(20, 20)
    button_base(ctx, (238, 128, 100), BALL_DEEP)
    ctx.set_line_width(2.2)
    ctx.set_source_rgba(*rgb(WHITE))
    for a, b in (((6.5, 6.5), (13.5, 13.5)), ((13.5, 6.5), (6.5, 13.5))):
        ctx.move_to(*a)
        ctx.line_to(*b)
    ctx.stroke()
    save_png(to_image(surface), out_path("gui", "close.png"))


def make_text_field():
    # The text cursor: a 2 x 19 ink bar, one line of sans_16 high.
    cursor = Image.new("RGBA", (2, 19), INK + (255,))
    px = cursor.load()
    for x in range(2):
        px[x, 0] = INK + (140,)
        px[x, 18] = INK + (140,)
    save_png(cursor, out_path("gui", "text_cursor.png"))

    # The field's backdrop: a light strip with a pencilled line along its
    # bottom, so the text sits on a line as on a form.
    w, h = 256, 20
    surface, ctx = new_surface(w, h)
    ctx.rectangle(0, 0, w, h)
    grad = cairo.LinearGradient(0, 0, 0, h)
    grad.add_color_stop_rgba(0.0, *rgb(WHITE, 0.0))
    grad.add_color_stop_rgba(1.0, *rgb(WHITE, 0.55))
    ctx.set_source(grad)
    ctx.fill()
    ctx.set_source_rgba(*rgb(INK_SOFT, 0.8))
    ctx.set_line_width(1.0)
    ctx.move_to(0, h - 0.5)
    ctx.line_to(w, h - 0.5)
    ctx.stroke()
    save_png(to_image(surface), out_path("gui", "text_input_field.png"), matte=WHITE)

    write_text(out_path("gui", "text_input.xml"), """<!-- A one-line text field: sans_16 ink text on a pencilled line, 256 x 20, laid out from the left. -->
<Sprite type="sprite_text">
  <ImageRect x="0" y="0" w="256" h="20"/>
  <Z>100</Z>
  <Alpha>255</Alpha>
  <FontStartPosition x="0" y="0"/>
  <FontRect x="0" y="0" w="256" h="20"/>
  <HackAnimation>0</HackAnimation>
  <BackdropFile>data/gui/text_input_field.png</BackdropFile>
  <FontFile>data/fonts/sans_16.ogf</FontFile>
  <FontAlignment>left</FontAlignment>
</Sprite>
""")


if __name__ == "__main__":
    make_background()
    make_titlebar()
    make_buttons()
    make_text_field()
