#!/usr/bin/python3
"""The popup boxes' art and the credits.

A box is a card of the sketchbook paper with an ink rim and a soft shadow,
drawn at the exact size of its widget; its titles, texts and labels are text
sprites set in the shipped fonts, and its buttons are paper keys whose
backdrop shows three looks (resting, under the pointer, pressed). The
options box's checkboxes show an empty or a ticked square left of their
text. Every description names its pictures relative to game/.

Writes under game/data/gfx/ui/:
- connecting_to_background (.png + .xml): the 521 x 171 card of the message
  box (and of the other small boxes); message_box_title.xml,
  message_box_text.xml, message_box_button.xml with the key
  message_box_key.png + .xml (109 x 43);
- new_star_background (.png + .xml): the same card with a big star on its
  left; new_star_descrition.xml, new_star_small.xml, new_star_close.xml;
- options_background (.png + .xml): the 475 x 529 card of the options box;
  options_title.png (its lettering), options_slider_text.xml,
  options_small_desc.xml, options_slider_desc.xml, options_language_button.xml,
  options_close_button.xml, options_credits_button.xml (with their keys
  options_*_key.png + .xml), options_language_previous.png and
  options_language_next.png (arrows), options_checkme.xml with
  options_checkme_box.png + .xml.
And game/data/gfx/credits.xml with its slides gfx/credits/credits_0N
(.png + .xml).

text_sprite() is shared with the tutorials' script.
"""

import math
import os
import random

import cairo
from PIL import Image

from check_ogf import load_ogf
from tazzle_art import (BALL, INK, INK_SOFT, LEAF, PAPER, PAPER_DEEP, PAPER_SHADE, ROOT, SKY,
                        STAR, STAR_DEEP, WHITE, new_surface, out_path, paper_grain, rgb,
                        rounded_rect, rounded_star, save_png, soft_shadow, to_image, write_text)
from tazzle_art import OTHER_LANGUAGES, language, tr

GAME = os.path.join(ROOT, "game")
SANS_12 = "data/fonts/sans_12.ogf"
SANS_16 = "data/fonts/sans_16.ogf"
BOLD_24 = "data/fonts/sans_bold_24.ogf"


def text_sprite(w, h, font, align, font_y=0, font_h=None, backdrop=None, hack=0, font_x=0,
                font_w=None):
    font_h = h - font_y if font_h is None else font_h
    font_w = w - font_x if font_w is None else font_w
    lines = ['<Sprite type="sprite_text">',
             f'  <ImageRect x="0" y="0" w="{w}" h="{h}"/>',
             '  <Z>100</Z>',
             '  <Alpha>255</Alpha>',
             f'  <FontStartPosition x="{font_x}" y="{font_y}"/>',
             f'  <FontRect x="{font_x}" y="{font_y}" w="{font_w}" h="{font_h}"/>',
             f'  <HackAnimation>{hack}</HackAnimation>']
    if backdrop:
        lines.append(f'  <BackdropFile>{backdrop}</BackdropFile>')
    lines += [f'  <FontFile>{font}</FontFile>',
              f'  <FontAlignment>{align}</FontAlignment>',
              '</Sprite>', '']
    return "\n".join(lines)


def plain_sprite(comment, image, w, h, x=0, y=0, z=100):
    return (f"<!-- {comment} -->\n"
            '<Sprite type="sprite_base">\n'
            f"  <ImageFilename>{image}</ImageFilename>\n"
            f'  <ImageRect x="{x}" y="{y}" w="{w}" h="{h}"/>\n'
            f"  <Z>{z}</Z>\n"
            "  <Alpha>255</Alpha>\n"
            "</Sprite>\n")


def looks_sprite(comment, image, w, h, looks, first):
    """An animated sprite on a sheet of w x h cells side by side; `looks`
    maps each animation name to the cell it shows."""
    lines = [f"<!-- {comment} -->",
             '<Sprite type="sprite_animated">',
             f"  <ImageFilename>{image}</ImageFilename>",
             f'  <ImageRect x="0" y="0" w="{w}" h="{h}"/>',
             f'  <ClipRect x="0" y="0" w="{w}" h="{h}"/>',
             "  <Z>100</Z>",
             "  <Alpha>255</Alpha>",
             f"  <CurrentAnimation>{first}</CurrentAnimation>",
             "  <CurrentFrame>0</CurrentFrame>",
             "  <MiniumUpdateTime>16</MiniumUpdateTime>",
             "  <Play>1</Play>",
             "  <TimeMultiply>1</TimeMultiply>"]
    for name, cell in looks:
        lines += [f'  <Animation name="{name}" loop="0">',
                  '    <Frame type="frame_rect">',
                  f'      <Rect x="{cell * w}" y="0" w="{w}" h="{h}"/>',
                  "      <FrameLength>0</FrameLength>",
                  "    </Frame>",
                  "  </Animation>"]
    lines += ["</Sprite>", ""]
    return "\n".join(lines)


def ui(name):
    return out_path("gfx", "ui", name)


# ---------------------------------------------------------------------------
# Cards.

def card(w, h, seed, band=None):
    """The paper card: grain, a light vignette, an ink rim drawn slightly by
    hand, and a soft shadow inside the picture's margin."""
    rng = random.Random(seed)
    margin = 6
    paper = paper_grain(w, h, seed=seed, strength=4)
    surface, ctx = new_surface(w, h)
    rounded_rect(ctx, margin + 0.5, margin - 1.5, w - 2 * margin - 1, h - 2 * margin, 14)
    ctx.clip_preserve()
    ctx.set_source_rgba(0, 0, 0, 1)
    ctx.fill()
    mask = to_image(surface).getchannel("A")
    body = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    body.paste(paper, (0, 0), mask)
    # Shade toward the rim, and the heading band when there is one.
    surface, ctx = new_surface(w, h)
    grad = cairo.RadialGradient(w * 0.5, h * 0.4, min(w, h) * 0.25, w * 0.5, h * 0.5,
                                max(w, h) * 0.7)
    grad.add_color_stop_rgba(0.0, *rgb(PAPER_SHADE, 0.0))
    grad.add_color_stop_rgba(1.0, *rgb(PAPER_DEEP, 0.55))
    rounded_rect(ctx, margin + 0.5, margin - 1.5, w - 2 * margin - 1, h - 2 * margin, 14)
    ctx.clip()
    ctx.set_source(grad)
    ctx.paint()
    if band is not None:
        ctx.set_source_rgba(*rgb(STAR, 0.35))
        ctx.rectangle(0, margin, w, band)
        ctx.fill()
        ctx.set_source_rgba(*rgb(INK_SOFT, 0.55))
        ctx.set_line_width(1.2)
        ctx.move_to(margin + 14, margin + band + 0.5)
        for i in range(1, 25):
            x = margin + 14 + (w - 2 * margin - 28) * i / 24
            ctx.line_to(x, margin + band + 0.5 + rng.uniform(-0.7, 0.7))
        ctx.stroke()
    body = Image.alpha_composite(body, to_image(surface))
    # The rim: two passes of a slightly wobbling pen.
    surface, ctx = new_surface(w, h)
    for width, alpha, jitter in ((2.6, 1.0, 0.0), (1.0, 0.5, 0.8)):
        ctx.set_source_rgba(*rgb(INK, alpha))
        ctx.set_line_width(width)
        dx, dy = rng.uniform(-jitter, jitter), rng.uniform(-jitter, jitter)
        rounded_rect(ctx, margin + 0.5 + dx, margin - 1.5 + dy, w - 2 * margin - 1,
                     h - 2 * margin, 14)
        ctx.stroke()
    body = Image.alpha_composite(body, to_image(surface))
    return soft_shadow(body, offset=(2, 4), radius=3.0, opacity=0.4)


def make_cards():
    save_png(card(521, 171, 11), ui("connecting_to_background.png"))
    write_text(ui("connecting_to_background.xml"),
               plain_sprite("The small boxes' card: 521 x 171 paper with an ink rim.",
                            "data/gfx/ui/connecting_to_background.png", 521, 171))

    star_card = card(521, 171, 12)
    surface, ctx = new_surface(521, 171)
    ctx.save()
    ctx.translate(92, 82)
    ctx.rotate(-0.12)
    for r, colour in ((60, STAR_DEEP), (52, STAR)):
        rounded_star(ctx, 0, 0, r, r * 0.47)
        ctx.set_source_rgba(*rgb(colour))
        ctx.fill()
    rounded_star(ctx, 0, 0, 60, 60 * 0.47)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.4)
    ctx.stroke()
    # A shine on the upper left arm.
    ctx.set_source_rgba(*rgb(WHITE, 0.75))
    ctx.set_line_width(4)
    ctx.arc(-6, -6, 26, math.radians(200), math.radians(245))
    ctx.stroke()
    ctx.restore()
    # Sparkles around it.
    for x, y, s in ((30, 34, 7), (158, 30, 5), (150, 140, 6), (36, 138, 4)):
        ctx.set_source_rgba(*rgb(STAR_DEEP))
        ctx.set_line_width(2)
        ctx.move_to(x - s, y)
        ctx.line_to(x + s, y)
        ctx.move_to(x, y - s)
        ctx.line_to(x, y + s)
        ctx.stroke()
    star_card = Image.alpha_composite(star_card, soft_shadow(to_image(surface), opacity=0.3))
    save_png(star_card, ui("new_star_background.png"))
    write_text(ui("new_star_background.xml"),
               plain_sprite("The new-star box's card: 521 x 171 paper with a big star on its left.",
                            "data/gfx/ui/new_star_background.png", 521, 171))

    save_png(card(475, 529, 13, band=40), ui("options_background.png"))
    write_text(ui("options_background.xml"),
               plain_sprite("The options box's card: 475 x 529 paper with a yellow heading band.",
                            "data/gfx/ui/options_background.png", 475, 529))


# ---------------------------------------------------------------------------
# Keys, arrows and the checkbox.

def key_cell(ctx, x, w, h, look):
    """One look of a paper key in the cell starting at x."""
    fill = {"rest": PAPER, "over": STAR, "down": STAR_DEEP}[look]
    sink = 1.5 if look == "down" else 0.0
    rounded_rect(ctx, x + 3.0, 4.5, w - 6, h - 8, 9)
    ctx.set_source_rgba(*rgb(INK, 0.28))
    ctx.fill()
    rounded_rect(ctx, x + 2.0, 2.0 + sink, w - 6, h - 8, 9)
    grad = cairo.LinearGradient(0, 2, 0, h - 6)
    grad.add_color_stop_rgba(0.0, *rgb(WHITE, 0.9))
    grad.add_color_stop_rgba(0.45, *rgb(fill))
    grad.add_color_stop_rgba(1.0, *rgb(PAPER_DEEP))
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.0)
    ctx.stroke()


def make_key(name, w, h, label_font, comment):
    surface, ctx = new_surface(3 * w, h)
    for cell, look in enumerate(("rest", "over", "down")):
        key_cell(ctx, cell * w, w, h, look)
    save_png(to_image(surface), ui(name + "_key.png"))
    write_text(ui(name + "_key.xml"),
               looks_sprite(f"{comment}: the key's looks, three {w} x {h} cells.",
                            f"data/gfx/ui/{name}_key.png", w, h,
                            (("mouse_out", 0), ("mouse_over", 1), ("mouse_button_up", 1),
                             ("mouse_button_down", 2)), "mouse_out"))
    line_h = 20 if label_font == SANS_16 else 28
    write_text(ui(name + ".xml"),
               f"<!-- {comment}: a {w} x {h} paper key with a centred label that shakes under"
               " the pointer. -->\n"
               + text_sprite(w, h, label_font, "center", font_y=(h - 4 - line_h) // 2,
                             font_h=line_h, backdrop=f"data/gfx/ui/{name}_key.xml", hack=1))


def make_arrow(name, pointing_right):
    s = 52
    surface, ctx = new_surface(s, s)
    ctx.save()
    if not pointing_right:
        ctx.translate(s, 0)
        ctx.scale(-1, 1)
    pts = [(15, 14), (38, 26), (15, 38)]
    for dx, dy, colour, alpha in ((1.5, 2.5, INK, 0.3), (0, 0, STAR, 1.0)):
        ctx.move_to(pts[0][0] + dx, pts[0][1] + dy)
        for x, y in pts[1:]:
            ctx.line_to(x + dx, y + dy)
        ctx.close_path()
        ctx.set_source_rgba(*rgb(colour, alpha))
        ctx.fill_preserve() if colour == STAR else ctx.fill()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.2)
    ctx.stroke()
    ctx.restore()
    save_png(to_image(surface), ui(name))


def make_checkbox():
    w, h = 288, 92
    surface, ctx = new_surface(2 * w, h)
    for cell in range(2):
        x = cell * w
        rounded_rect(ctx, x + 6.5, 5.5, 24, 24, 4)
        ctx.set_source_rgba(*rgb(WHITE, 0.85))
        ctx.fill_preserve()
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(2.0)
        ctx.stroke()
        if cell == 1:
            ctx.set_source_rgba(*rgb(LEAF))
            ctx.set_line_width(4.0)
            ctx.move_to(x + 11, 17)
            ctx.line_to(x + 17, 25)
            ctx.line_to(x + 30, 6)
            ctx.stroke()
    save_png(to_image(surface), ui("options_checkme_box.png"))
    write_text(ui("options_checkme_box.xml"),
               looks_sprite("A checkbox's square: empty (check_false) or ticked (check_true),"
                            " two 288 x 92 cells.", "data/gfx/ui/options_checkme_box.png", w, h,
                            (("check_false", 0), ("check_true", 1)), "check_false"))
    write_text(ui("options_checkme.xml"),
               "<!-- An options checkbox: its square at the top left, its sans_16 label beside"
               " it. -->\n"
               + text_sprite(w, h, SANS_16, "left", font_x=40, font_y=8, font_h=22,
                             backdrop="data/gfx/ui/options_checkme_box.xml"))


# ---------------------------------------------------------------------------
# Texts and lettering.

def make_texts(bold):
    # The tutorials' script imports this one at its top, so its helpers come
    # in here only when they are needed.
    from make_tutorials import draw_text, text_width

    texts = [
        ("message_box_title.xml", "The message box's title: one centred line of sans_bold_24.",
         text_sprite(424, 30, BOLD_24, "center")),
        ("message_box_text.xml", "The message box's text: centred sans_16 lines, broken at spaces.",
         text_sprite(424, 60, SANS_16, "center")),
        # The whole headline, "You've earned a new star!", takes one line of
        # the 315 pixels: sans_bold_24 would wrap "star!" below the rectangle.
        ("new_star_descrition.xml", "The new-star box's headline: sans_16 from the left.",
         text_sprite(315, 30, SANS_16, "left", font_y=4)),
        ("new_star_small.xml", "The line under the new-star headline: sans_16 from the left.",
         text_sprite(315, 30, SANS_16, "left", font_y=4)),
        ("options_slider_text.xml", "An options label left of its control: sans_16.",
         text_sprite(167, 35, SANS_16, "left", font_y=8, font_h=22)),
        ("options_small_desc.xml", "An options checkbox's explanation: sans_12.",
         text_sprite(220, 21, SANS_12, "left")),
        ("options_slider_desc.xml", "The screen size under the resolution slider: sans_12.",
         text_sprite(167, 21, SANS_12, "center")),
    ]
    for name, comment, body in texts:
        write_text(ui(name), f"<!-- {comment} -->\n" + body)

    # The options title: "Options" lettered in ink with a yellow underline.
    w, h = 190, 46
    canvas = Image.new("RGBA", (w, h), INK + (0,))
    surface, ctx = new_surface(w, h)
    ctx.set_source_rgba(*rgb(STAR, 0.9))
    ctx.set_line_width(7)
    ctx.move_to(34, 37)
    ctx.curve_to(70, 33, 120, 40, 156, 35)
    ctx.stroke()
    canvas = Image.alpha_composite(canvas, to_image(surface))
    word = tr("Options")
    draw_text(canvas, bold, word, (w - text_width(bold, word)) // 2, 4)
    save_png(canvas, ui("options_title.png"))


# ---------------------------------------------------------------------------
# The credits.

SLIDES = [
    ("Tazzle", ["A physics puzzle drawn in pencil.", "Thank you for playing!"], "ball"),
    ("Made by", ["The Tazzle team:", "code, levels, pictures and sounds."], "star"),
    ("Built with", ["SDL, OpenGL, Qt and libcurl,", "and a lot of paper."], "pencil"),
]


def slide_picture(title, lines, drawing, index, bold, body):
    from make_tutorials import draw_text, text_width

    title, lines = tr(title), [tr(line) for line in lines]
    w, h = 640, 400
    image = card(w, h, 40 + index)
    surface, ctx = new_surface(w, h)
    cx, cy = w // 2, 150
    if drawing == "ball":
        ctx.arc(cx, cy, 46, 0, math.tau)
        ctx.set_source_rgba(*rgb(BALL))
        ctx.fill_preserve()
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(2.6)
        ctx.stroke()
        ctx.set_source_rgba(*rgb(WHITE, 0.7))
        ctx.set_line_width(5)
        ctx.arc(cx, cy, 32, math.radians(200), math.radians(250))
        ctx.stroke()
    elif drawing == "star":
        rounded_star(ctx, cx, cy, 56, 26)
        ctx.set_source_rgba(*rgb(STAR))
        ctx.fill_preserve()
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(2.6)
        ctx.stroke()
    else:
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(-0.6)
        rounded_rect(ctx, -80, -12, 130, 24, 3)
        ctx.set_source_rgba(*rgb(SKY))
        ctx.fill_preserve()
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(2.4)
        ctx.stroke()
        ctx.move_to(50, -12)
        ctx.line_to(86, 0)
        ctx.line_to(50, 12)
        ctx.close_path()
        ctx.set_source_rgba(*rgb(PAPER_DEEP))
        ctx.fill_preserve()
        ctx.set_source_rgba(*rgb(INK))
        ctx.stroke()
        ctx.restore()
    image = Image.alpha_composite(image, soft_shadow(to_image(surface), opacity=0.3))
    draw_text(image, bold, title, (w - text_width(bold, title)) // 2, 32)
    y = 230
    for line in lines:
        draw_text(image, body, line, (w - text_width(body, line)) // 2, y)
        y += body["line_height"] + 8
    return image


def make_credits(bold, body):
    entries = []
    for index, (title, lines, drawing) in enumerate(SLIDES, start=1):
        name = f"credits_{index:02d}"
        save_png(slide_picture(title, lines, drawing, index, bold, body),
                 out_path("gfx", "credits", name + ".png"))
        write_text(out_path("gfx", "credits", name + ".xml"),
                   plain_sprite(f"Credits slide {index}: a 640 x 400 card in the middle of the"
                                " screen, in front of the boxes.",
                                f"data/gfx/credits/{name}.png", 640, 400, x=192, y=184, z=-60))
        entries.append(f'  <Slide filename="data/gfx/credits/{name}.xml" wait_time="3000"/>')
    write_text(out_path("gfx", "credits.xml"),
               "<!-- The credits: three slides of 3 s, then the options box again. -->\n"
               "<SlideShow>\n"
               "  <CommandAtEnd>Game::OpenPopUp(popup_options)</CommandAtEnd>\n"
               + "\n".join(entries) + "\n</SlideShow>\n")


if __name__ == "__main__":
    bold = load_ogf(os.path.join(GAME, BOLD_24), GAME)
    body = load_ogf(os.path.join(GAME, SANS_16), GAME)
    make_cards()
    make_key("message_box_button", 109, 43, SANS_16, "The message box's button")
    make_key("options_language_button", 160, 52, BOLD_24, "The language button")
    make_key("options_close_button", 123, 54, SANS_16, "The options box's close button")
    make_key("options_credits_button", 158, 52, SANS_16, "The credits button")
    write_text(ui("new_star_close.xml"),
               "<!-- The new-star box's OK: the message box's key and label. -->\n"
               + text_sprite(109, 43, SANS_16, "center", font_y=9, font_h=20,
                             backdrop="data/gfx/ui/message_box_button_key.xml", hack=1))
    make_arrow("options_language_previous.png", False)
    make_arrow("options_language_next.png", True)
    make_checkbox()
    for code in (None,) + OTHER_LANGUAGES:
        with language(code):
            make_texts(bold)
            make_credits(bold, body)
