#!/usr/bin/python3
"""The level-sharing boxes' art: login, sign-up, connecting, upload, offline.

Each box is the popups' paper card at its widget's size with its lettered
title; labels and links are text sprites in the shipped fonts; inputs are
light form fields with a pencilled rim; buttons are the popups' three-look
paper keys; the check boxes show an empty or ticked square. Everything is
drawn by the helpers of make_popups.py (lettering by make_tutorials.py's), so
the boxes match the others.

Writes under game/data/gfx/ui/:
- login_box_background (.png + .xml, 472 x 261), login_box_title.png,
  login_box_description.xml, login_box_input_desc.xml, login_box_input.xml
  (with login_box_input_field.png), login_box_text_cursor (.png + .xml),
  login_box_wide_button.xml and login_box_small_button.xml (with their keys
  *_key.png + .xml), login_box_remember_me.xml (with
  login_box_remember_me_box.png + .xml), login_box_trouble.xml;
- register_background (.png + .xml, 493 x 314), register_title.png,
  register_description.xml, register_input_desc.xml, register_input.xml,
  register_checkbox.xml (with register_checkbox_box.png + .xml),
  register_agree_terms.xml, register_small_button.xml;
- connecting_to_description.xml, connecting_to_email.xml,
  connecting_to_spiral (.png + .xml) on the existing connecting card;
- upload_background (.png + .xml, 477 x 487), upload_title.png,
  upload_description.xml, upload_input_desc.xml, upload_input.xml (with
  upload_input_field.png), upload_big_input.xml (with
  upload_big_input_field.png), upload_small_button.xml;
- offline_background (.png + .xml, 472 x 261), offline_text.xml,
  offline_remember_me.xml, offline_wide_button.xml, offline_small_button.xml.
"""

import math
import os

from PIL import Image

from check_ogf import load_ogf
from make_popups import (BOLD_24, GAME, SANS_12, SANS_16, card, looks_sprite, make_key, plain_sprite,
                         text_sprite, ui)
from make_tutorials import draw_text, text_width
from tazzle_art import (INK, INK_SOFT, LEAF, SKY, STAR, WHITE, new_surface, rgb, rounded_rect,
                        save_png, to_image, write_text)
from tazzle_art import OTHER_LANGUAGES, language, tr


def sprite(name, comment, body):
    write_text(ui(name), f"<!-- {comment} -->\n" + body)


def make_card(name, w, h, seed, comment):
    save_png(card(w, h, seed, band=44), ui(name + ".png"))
    write_text(ui(name + ".xml"), plain_sprite(comment, f"data/gfx/ui/{name}.png", w, h))


# The card's ink rim runs 6 px in from the picture's edge and turns the corner
# on a 14 px radius: lettering at the top left keeps clear of both.
TITLE_MIN_X = 18


def make_title(name, word, w, h, bold):
    """The box's lettering at its top left with a yellow marker stroke. The
    box shows the picture in a rectangle of its size, so a word of another
    language that would not fit starts further left and, if it must, is set
    a little smaller. It never starts left of TITLE_MIN_X: the picture
    stands at the card's top left corner, where the card's rim and its
    rounded corner are."""
    word = tr(word)
    tw = text_width(bold, word)
    room = w - 4
    x = 26 if 26 + tw <= room else max(TITLE_MIN_X, room - tw)
    scale = min(1.0, (room - x) / tw)
    canvas = Image.new("RGBA", (w, h), INK + (0,))
    surface, ctx = new_surface(w, h)
    sw = tw * scale
    ctx.set_source_rgba(*rgb(STAR, 0.9))
    ctx.set_line_width(7)
    ctx.move_to(x - 2, h - 11)
    ctx.curve_to(x - 2 + sw * 0.3, h - 15, x - 2 + sw * 0.7, h - 8, x + 4 + sw, h - 12)
    ctx.stroke()
    canvas = Image.alpha_composite(canvas, to_image(surface))
    if scale == 1.0:
        draw_text(canvas, bold, word, x, h - 40)
    else:
        line = bold["line_height"]
        lettering = Image.new("RGBA", (tw + 4, line + 4), INK + (0,))
        draw_text(lettering, bold, word, 0, 0)
        small = lettering.resize((round((tw + 4) * scale), round((line + 4) * scale)),
                                 Image.LANCZOS)
        canvas.alpha_composite(small, (x, h - 40 + round(line * (1 - scale))))
    save_png(canvas, ui(name))


def make_field(name, w, h):
    """An input's backdrop: a light field with a pencilled, rounded rim."""
    surface, ctx = new_surface(w, h)
    rounded_rect(ctx, 1.5, 1.5, w - 3, h - 3, 5)
    ctx.set_source_rgba(*rgb(WHITE, 0.88))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK_SOFT, 0.9))
    ctx.set_line_width(1.5)
    ctx.stroke()
    save_png(to_image(surface), ui(name))


def make_input(name, w, h, single_line, comment):
    field = name + "_field.png"
    make_field(field, w, h)
    font_h = 20 if single_line else h - 8
    sprite(name + ".xml", comment,
           text_sprite(w, h, SANS_16, "left", font_x=6, font_y=4, font_w=w - 12, font_h=font_h,
                       backdrop=f"data/gfx/ui/{field}"))


def make_cursor():
    w, h = 2, 19
    cursor = Image.new("RGBA", (w, h), INK + (255,))
    px = cursor.load()
    for x in range(w):
        px[x, 0] = INK + (140,)
        px[x, h - 1] = INK + (140,)
    save_png(cursor, ui("login_box_text_cursor.png"))
    write_text(ui("login_box_text_cursor.xml"),
               plain_sprite("The sharing boxes' text cursor: a 2 x 19 ink bar.",
                            "data/gfx/ui/login_box_text_cursor.png", w, h))


def make_check(name, w, h, comment):
    """A check box's looks: a square at the left, empty or ticked."""
    surface, ctx = new_surface(2 * w, h)
    top = min(4.5, (h - 22) / 2)
    for cell in range(2):
        x = cell * w
        rounded_rect(ctx, x + 2.5, top, 20, 20, 4)
        ctx.set_source_rgba(*rgb(WHITE, 0.88))
        ctx.fill_preserve()
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(2.0)
        ctx.stroke()
        if cell == 1:
            ctx.set_source_rgba(*rgb(LEAF))
            ctx.set_line_width(3.5)
            ctx.move_to(x + 6.5, top + 10)
            ctx.line_to(x + 11.5, top + 16)
            ctx.line_to(x + 22, top + 1)
            ctx.stroke()
    save_png(to_image(surface), ui(name + ".png"))
    write_text(ui(name + ".xml"),
               looks_sprite(f"{comment}: empty (check_false) or ticked (check_true), two {w} x {h}"
                            " cells.", f"data/gfx/ui/{name}.png", w, h,
                            (("check_false", 0), ("check_true", 1)), "check_false"))


def make_spiral():
    """The connecting box's spiral: a blue pencil curl at the left."""
    w, h = 300, 32
    surface, ctx = new_surface(w, h)
    cx, cy = 16, 16
    ctx.set_source_rgba(*rgb(SKY))
    ctx.set_line_width(2.4)
    turns = 2.6
    for i in range(120):
        t = i / 119
        a = t * turns * 2 * math.pi
        r = 1.5 + 12.5 * t
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        ctx.line_to(x, y) if i else ctx.move_to(x, y)
    ctx.stroke()
    save_png(to_image(surface), ui("connecting_to_spiral.png"))
    write_text(ui("connecting_to_spiral.xml"),
               plain_sprite("The connecting box's spiral, left in a 300 x 32 picture.",
                            "data/gfx/ui/connecting_to_spiral.png", w, h))


def link(w, h):
    return text_sprite(w, h, SANS_12, "left", font_y=3, hack=1)


if __name__ == "__main__":
    bold = load_ogf(os.path.join(GAME, BOLD_24), GAME)
    make_cursor()

    # Keys: one per size, shared by the boxes.
    make_key("login_box_wide_button", 148, 43, SANS_16, "The sharing boxes' wide button")
    make_key("login_box_small_button", 109, 43, SANS_16, "The sharing boxes' small button")
    small = ui("login_box_small_button.xml")
    wide = ui("login_box_wide_button.xml")
    for copy, source in (("register_small_button.xml", small), ("upload_small_button.xml", small),
                         ("offline_small_button.xml", small), ("offline_wide_button.xml", wide)):
        with open(source, encoding="utf-8") as f:
            write_text(ui(copy), f.read())
    make_check("login_box_remember_me_box", 200, 50, "The remember-me square")
    make_check("register_checkbox_box", 200, 25, "The terms square")
    checked_label = text_sprite(200, 50, SANS_16, "left", font_x=30, font_y=4, font_h=22,
                                backdrop="data/gfx/ui/login_box_remember_me_box.xml")

    # Login.
    make_card("login_box_background", 472, 261, 21, "The login box's card: 472 x 261 paper.")
    make_title("login_box_title.png", "Log in", 130, 51, bold)
    sprite("login_box_description.xml", "The login box's line under its title: sans_16.",
           text_sprite(365, 30, SANS_16, "left", font_y=6, font_h=22))
    sprite("login_box_input_desc.xml", "A login label over its input: sans_12.",
           text_sprite(145, 21, SANS_12, "left", font_y=3))
    make_input("login_box_input", 148, 26, True, "A login input: sans_16 on a light field.")
    sprite("login_box_remember_me.xml", "The remember-me box: its square and sans_16 label.",
           checked_label)
    # The lost-password link stands still under the pointer: shaking glyphs
    # of sans_12 run into each other and the link no longer reads.
    sprite("login_box_trouble.xml", "The lost-password link: sans_12, still under the pointer.",
           text_sprite(341, 21, SANS_12, "left", font_y=3))

    # Sign-up.
    make_card("register_background", 493, 314, 22, "The sign-up box's card: 493 x 314 paper.")
    make_title("register_title.png", "Sign up", 204, 52, bold)
    sprite("register_description.xml", "The sign-up box's line under its title: sans_16.",
           text_sprite(340, 60, SANS_16, "left", font_y=6, font_h=22))
    sprite("register_input_desc.xml", "A sign-up label over its input: sans_12.",
           text_sprite(145, 21, SANS_12, "left", font_y=3))
    make_input("register_input", 148, 26, True, "A sign-up input: sans_16 on a light field.")
    sprite("register_checkbox.xml", "The terms box: its square only; the link stands beside it.",
           text_sprite(200, 25, SANS_12, "left", font_x=30, font_y=3,
                       backdrop="data/gfx/ui/register_checkbox_box.xml"))
    sprite("register_agree_terms.xml", "The terms link: sans_12 that shakes under the pointer.",
           link(318, 21))

    # Connecting.
    sprite("connecting_to_description.xml", "The connecting box's first line: sans_16.",
           text_sprite(344, 30, SANS_16, "left", font_y=6, font_h=22))
    sprite("connecting_to_email.xml", "The connecting box's second line: sans_12.",
           text_sprite(344, 30, SANS_12, "left", font_y=6))
    make_spiral()

    # Upload.
    make_card("upload_background", 477, 487, 23, "The upload box's card: 477 x 487 paper.")
    make_title("upload_title.png", "Share your level", 313, 59, bold)
    sprite("upload_description.xml", "The upload box's words under its title: sans_16 lines.",
           text_sprite(337, 69, SANS_16, "left", font_y=6))
    sprite("upload_input_desc.xml", "An upload label over its input: sans_12.",
           text_sprite(337, 21, SANS_12, "left", font_y=3))
    make_input("upload_input", 321, 26, True, "An upload input: sans_16 on a light field.")
    make_input("upload_big_input", 320, 108, False,
               "The upload description: sans_16 lines on a light field.")

    # Offline.
    make_card("offline_background", 472, 261, 24, "The offline box's card: 472 x 261 paper.")
    sprite("offline_text.xml", "The offline box's words: sans_16 lines.",
           text_sprite(365, 90, SANS_16, "left", font_y=6))
    sprite("offline_remember_me.xml", "The play-offline-for-good box: square and sans_16 label.",
           checked_label)

    # The titles in the other languages.
    for code in OTHER_LANGUAGES:
        with language(code):
            make_title("login_box_title.png", "Log in", 130, 51, bold)
            make_title("register_title.png", "Sign up", 204, 52, bold)
            make_title("upload_title.png", "Share your level", 313, 59, bold)
