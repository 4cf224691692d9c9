#!/usr/bin/python3
"""The popups' button and text descriptions.

A popup is a sheet of the window paper (gui/background.png, stretched) with a
bold heading, a centred text and one button at its bottom. The button is a
paper key with an ink rim; its label shakes a little while the pointer is
over it, like the game's hand-drawn texts.

Writes game/data/gui/popup_button.png, popup_button.xml, popup_title.xml and
popup_text.xml.
"""

import cairo

from tazzle_art import (INK, INK_SOFT, PAPER, PAPER_DEEP, STAR, WHITE, new_surface, out_path,
                        rgb, rounded_rect, save_png, to_image, write_text)

BUTTON_W, BUTTON_H = 140, 36


def make_button():
    w, h = BUTTON_W, BUTTON_H
    surface, ctx = new_surface(w, h)
    # A soft ink shadow under the key, then the key itself.
    rounded_rect(ctx, 2.5, 3.5, w - 4, h - 5, 8)
    ctx.set_source_rgba(*rgb(INK, 0.25))
    ctx.fill()
    rounded_rect(ctx, 1.5, 1.5, w - 4, h - 5, 8)
    grad = cairo.LinearGradient(0, 1, 0, h - 3)
    grad.add_color_stop_rgba(0.0, *rgb(PAPER))
    grad.add_color_stop_rgba(0.55, *rgb(STAR, 0.55))
    grad.add_color_stop_rgba(1.0, *rgb(PAPER_DEEP))
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.0)
    ctx.stroke()
    # A light pencil line under the top edge.
    ctx.set_source_rgba(*rgb(WHITE, 0.7))
    ctx.set_line_width(1.0)
    ctx.move_to(9, 4.5)
    ctx.line_to(w - 12, 4.5)
    ctx.stroke()
    ctx.set_source_rgba(*rgb(INK_SOFT, 0.3))
    ctx.move_to(9, h - 7.5)
    ctx.line_to(w - 12, h - 7.5)
    ctx.stroke()
    save_png(to_image(surface), out_path("gui", "popup_button.png"))


def text_sprite(w, h, font, align, font_y=0, font_h=None, backdrop=None, hack=0):
    font_h = h if font_h is None else font_h
    lines = ['<Sprite type="sprite_text">',
             f'  <ImageRect x="0" y="0" w="{w}" h="{h}"/>',
             '  <Z>100</Z>',
             '  <Alpha>255</Alpha>',
             f'  <FontStartPosition x="0" y="{font_y}"/>',
             f'  <FontRect x="0" y="{font_y}" w="{w}" h="{font_h}"/>',
             f'  <HackAnimation>{hack}</HackAnimation>']
    if backdrop:
        lines.append(f'  <BackdropFile>{backdrop}</BackdropFile>')
    lines += [f'  <FontFile>{font}</FontFile>',
              f'  <FontAlignment>{align}</FontAlignment>',
              '</Sprite>', '']
    return "\n".join(lines)


def make_descriptions():
    write_text(out_path("gui", "popup_button.xml"),
               "<!-- A popup's button: a 140 x 36 paper key with a centred sans_16 label that"
               " shakes while the pointer is over it. -->\n"
               + text_sprite(BUTTON_W, BUTTON_H, "data/fonts/sans_16.ogf", "center", font_y=7,
                             font_h=20, backdrop="data/gui/popup_button.png", hack=1))
    write_text(out_path("gui", "popup_title.xml"),
               "<!-- A popup's heading: one centred line of sans_bold_24 ink. -->\n"
               + text_sprite(400, 32, "data/fonts/sans_bold_24.ogf", "center"))
    write_text(out_path("gui", "popup_text.xml"),
               "<!-- A popup's text: centred sans_16 ink lines, broken at spaces. -->\n"
               + text_sprite(400, 80, "data/fonts/sans_16.ogf", "center"))


if __name__ == "__main__":
    make_button()
    make_descriptions()
