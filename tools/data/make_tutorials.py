#!/usr/bin/python3
"""The tutorials' pages and files.

A tutorial page is a sticky note pinned over the level: a pale yellow card
with an ink rim, a strip of tape at its top, a small drawing on its left and
two lines of text set with the shipped fonts (the glyph sheets of
game/data/fonts/, read as check_ogf.py reads them: sans_bold_24 for the
heading, sans_16 for the line under it).

Writes under game/data/tutorials/:
- text_draw_a_box, text_click_the_ball, text_use_right_click,
  text_use_esc_to, text_use_spacebar_to (.png + .xml): the five pages of the
  first level's tutorial. The last page names the key the shipped start-up script binds to
  "Game::Reset()" (r).
- tutorial_rope_bridge.xml with text_pin_it and text_rope_it (.png + .xml):
  the generic tutorial that the rope bridge level starts. Its pin page says
  how small a pin's circle is: under userPinMaxWidths (1 m, 32 scene pixels),
  which the ball (1.5 m across) shows at any window size.
- tutorial_pin_the_plank.xml with text_pin_the_plank (.png + .xml): the note
  of the pin the plank level.
- map_hints.xml with text_map_first_level (.png + .xml): the map's hint for
  the first level, shown when the map first opens (the first level won, its
  one star collected).
- text_map_hint.png + text_map_hint.xml: the map's hint text, a text sprite
  on a small note.
"""

import math
import os
import random

from PIL import Image

from check_ogf import load_ogf
from make_popups import text_sprite
from tazzle_art import (BALL, BALL_DEEP, INK, INK_SOFT, OTHER_LANGUAGES, PAPER, ROOT, STAR,
                        STAR_DEEP, WHITE, language, new_surface, note_words, out_path, rgb,
                        rounded_rect, rounded_star, save_png, soft_shadow, to_image, tr,
                        write_text)

GAME = os.path.join(ROOT, "game")
NOTE = (252, 232, 150)
NOTE_DEEP = (236, 204, 110)
TAPE = (236, 240, 232)

# A page, in the 1024 x 768 screen: centred, above the level's middle.
PAGE_W, PAGE_H = 560, 132
PAGE_X, PAGE_Y = (1024 - PAGE_W) // 2, 64
PAGE_Z = 12
ICON = 96  # the drawing's square on the left


def fill_and_outline(ctx, fill, line=INK, width=1.8):
    """Fills the current path and draws its outline."""
    ctx.set_source_rgba(*rgb(fill))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(line))
    ctx.set_line_width(width)
    ctx.stroke()


def text_width(font, text):
    return sum(font["space"] if c == " " else font["glyphs"].get(c, ((0, 0, 0, 0), 0))[0][2]
               for c in text)


def draw_text(canvas, font, text, x, y, colour=INK):
    """One line as the game's font draws it: glyphs stand on the line bottom
    and advance by their width, spaces by the space width."""
    note_words(text)
    line = font["line_height"]
    for c in text:
        if c == " ":
            x += font["space"]
            continue
        if c not in font["glyphs"]:
            continue
        (gx, gy, w, h), _ = font["glyphs"][c]
        if w and h:
            glyph = font["image"].crop((gx, gy, gx + w, gy + h))
            tinted = Image.new("RGBA", glyph.size, colour + (0,))
            tinted.putalpha(glyph.getchannel("A"))
            canvas.alpha_composite(tinted, (x, y + line - h))
        x += w


def wrap(font, text, width):
    lines, current = [], ""
    for word in text.split(" "):
        trial = word if not current else current + " " + word
        if current and text_width(font, trial) > width:
            lines.append(current)
            current = word
        else:
            current = trial
    if current:
        lines.append(current)
    return lines


def note_card(w, h, seed):
    """The sticky note: card, rim, tape and a soft shadow, as an image."""
    rng = random.Random(seed)
    surface, ctx = new_surface(w, h)
    tilt = rng.uniform(-0.6, 0.6)
    rounded_rect(ctx, 6.5, 10.5, w - 14, h - 18, 7)
    fill_and_outline(ctx, NOTE, width=2.2)
    # A deeper band along the bottom, where a note curls a little.
    ctx.set_source_rgba(*rgb(NOTE_DEEP, 0.8))
    ctx.set_line_width(1.2)
    ctx.move_to(14, h - 12.5)
    ctx.curve_to(w * 0.35, h - 10.5, w * 0.65, h - 14.0, w - 16, h - 12.0)
    ctx.stroke()
    # The tape, slightly askew, over the top edge.
    ctx.save()
    ctx.translate(w / 2.0, 11)
    ctx.rotate(math.radians(tilt * 3))
    ctx.rectangle(-46, -8, 92, 16)
    ctx.set_source_rgba(*rgb(TAPE, 0.78))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK_SOFT, 0.45))
    ctx.set_line_width(1.0)
    ctx.stroke()
    ctx.restore()
    return soft_shadow(to_image(surface), offset=(2, 3), radius=2.5, opacity=0.35)


# The drawings on the notes, each in an ICON x ICON square at (x, y).

def icon_box(ctx, x, y):
    rng = random.Random(7)
    pts = [(x + 22, y + 30), (x + 70, y + 28), (x + 72, y + 76), (x + 20, y + 78)]
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(3.0)
    ctx.move_to(*pts[0])
    for p in pts[1:] + [pts[0]]:
        ctx.line_to(p[0] + rng.uniform(-1.2, 1.2), p[1] + rng.uniform(-1.2, 1.2))
    ctx.stroke()
    # The pencil that drew it.
    pencil(ctx, x + 74, y + 26)


def mouse_outline(ctx, x, y, lit):
    """A mouse seen from above; `lit` is "left" or "right", the pressed key."""
    cx, top, w, h = x + 48, y + 14, 46, 70
    rounded_rect(ctx, cx - w / 2, top, w, h, 20)
    fill_and_outline(ctx, WHITE, width=2.4)
    # The pressed key: its half of the top, inside the rim.
    x0 = cx if lit == "right" else cx - w / 2
    ctx.save()
    rounded_rect(ctx, cx - w / 2 + 1.2, top + 1.2, w - 2.4, h - 2.4, 19)
    ctx.clip()
    ctx.rectangle(x0, top, w / 2 - 1.2, 26)
    ctx.set_source_rgba(*rgb(BALL))
    ctx.fill()
    ctx.restore()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.0)
    ctx.move_to(cx, top)
    ctx.line_to(cx, top + 26)
    ctx.move_to(cx - w / 2, top + 26)
    ctx.line_to(cx + w / 2, top + 26)
    ctx.stroke()


def icon_right_click(ctx, x, y):
    mouse_outline(ctx, x, y, "right")
    # An eraser crumb trail beside it.
    ctx.set_source_rgba(*rgb(INK_SOFT, 0.6))
    for i, (dx, dy) in enumerate([(14, 80), (20, 86), (10, 88)]):
        ctx.arc(x + dx, y + dy, 2.0 - 0.4 * i, 0, math.tau)
        ctx.fill()


def key_cap(ctx, x, y, w, h):
    rounded_rect(ctx, x + 2, y + 4, w, h, 8)
    ctx.set_source_rgba(*rgb(INK, 0.35))
    ctx.fill()
    rounded_rect(ctx, x, y, w, h, 8)
    fill_and_outline(ctx, WHITE, width=2.4)
    rounded_rect(ctx, x + 6, y + 5, w - 12, h - 16, 5)
    ctx.set_source_rgba(*rgb(PAPER, 1.0))
    ctx.fill()


def icon_box_ball(ctx, x, y):
    """A level box on the map: a small framed page with a star and the ball."""
    rounded_rect(ctx, x + 14, y + 18, 68, 56, 6)
    fill_and_outline(ctx, PAPER, width=2.4)
    rounded_star(ctx, x + 62, y + 40, 11, 5)
    fill_and_outline(ctx, STAR, STAR_DEEP, 1.4)
    ctx.arc(x + 34, y + 58, 9, 0, math.tau)
    fill_and_outline(ctx, BALL, BALL_DEEP, 1.4)
    # A pointer clicking it.
    pointer(ctx, x + 58, y + 62)


def pencil(ctx, x, y, degrees=40):
    """The pencil that draws, turned about (x, y); its tip lies 4 pixels
    beyond that point."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(math.radians(degrees))
    ctx.rectangle(-5, -34, 10, 28)
    fill_and_outline(ctx, STAR, width=1.6)
    ctx.move_to(-5, -6)
    ctx.line_to(0, 4)
    ctx.line_to(5, -6)
    ctx.close_path()
    fill_and_outline(ctx, PAPER, width=1.6)
    ctx.restore()


def pencil_circle(ctx, cx, cy, r):
    """A small circle drawn by hand, a little more than once round."""
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.2)
    steps = 20
    for k in range(steps + 3):
        a = -math.pi / 2 + math.tau * k / steps
        wobble = 1.0 + 0.08 * math.sin(3 * a)
        px, py = cx + r * wobble * math.cos(a), cy + r * wobble * math.sin(a)
        if k == 0:
            ctx.move_to(px, py)
        else:
            ctx.line_to(px, py)
    ctx.stroke()


def icon_pin(ctx, x, y):
    # A drawn plank, the ball beside it for size, and on the plank a little
    # circle drawn by the pencil, half the ball across: it becomes a pin.
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(3.0)
    ctx.move_to(x + 6, y + 62)
    ctx.line_to(x + 90, y + 56)
    ctx.line_to(x + 91, y + 70)
    ctx.line_to(x + 7, y + 76)
    ctx.close_path()
    ctx.stroke()
    ctx.arc(x + 20, y + 40, 14, 0, math.tau)
    fill_and_outline(ctx, BALL, BALL_DEEP, 1.6)
    pencil_circle(ctx, x + 58, y + 66, 7)
    pencil(ctx, x + 60, y + 57)


def icon_pin_ledge(ctx, x, y):
    # The ledge at the pit's edge with two pins in it, and a line drawn over
    # the pins out into the air.
    ctx.rectangle(x + 4, y + 52, 46, 40)
    fill_and_outline(ctx, PAPER, width=2.6)
    ctx.set_source_rgba(*rgb(INK, 0.5))
    ctx.set_line_width(1.0)
    for k in range(0, 84, 9):
        ctx.move_to(x + 4 + max(0, k - 40), y + 52 + min(40, k))
        ctx.line_to(x + 4 + min(46, k), y + 52 + max(0, k - 46))
    ctx.stroke()
    for px in (x + 18, x + 40):
        ctx.arc(px, y + 58, 5, 0, math.tau)
        fill_and_outline(ctx, BALL, BALL_DEEP, 1.4)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(3.4)
    ctx.move_to(x + 10, y + 50)
    ctx.line_to(x + 92, y + 50)
    ctx.stroke()
    rounded_star(ctx, x + 80, y + 30, 10, 5)
    fill_and_outline(ctx, STAR, STAR_DEEP, 1.4)


def icon_kick(ctx, x, y):
    # The ball, a pointer clicking it, and the way it rolls off.
    ctx.arc(x + 40, y + 56, 20, 0, math.tau)
    fill_and_outline(ctx, BALL, BALL_DEEP, 2.0)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.4)
    for dy in (-8, 0, 8):
        ctx.move_to(x + 66, y + 56 + dy)
        ctx.line_to(x + 86 - abs(dy), y + 56 + dy)
    ctx.move_to(x + 80, y + 48)
    ctx.line_to(x + 90, y + 56)
    ctx.line_to(x + 80, y + 64)
    ctx.stroke()
    ctx.move_to(x + 6, y + 76.5)
    ctx.line_to(x + 92, y + 76.5)
    ctx.stroke()
    pointer(ctx, x + 34, y + 46)


def pointer(ctx, x, y):
    """The mouse pointer, its tip at (x, y)."""
    points = [(0, 22), (5, 17), (10, 26), (14, 24), (9, 15), (16, 15)]
    ctx.move_to(x, y)
    for dx, dy in points:
        ctx.line_to(x + dx, y + dy)
    ctx.close_path()
    fill_and_outline(ctx, WHITE)


def icon_rope(ctx, x, y):
    for px in (x + 14, x + 82):
        ctx.arc(px, y + 40, 6, 0, math.tau)
        fill_and_outline(ctx, BALL)
    ctx.set_source_rgba(*rgb((150, 104, 60)))
    ctx.set_line_width(3.4)
    ctx.move_to(x + 20, y + 42)
    ctx.curve_to(x + 38, y + 70, x + 58, y + 70, x + 76, y + 42)
    ctx.stroke()
    ctx.set_source_rgba(*rgb(INK, 0.5))
    ctx.set_line_width(1.0)
    for i in range(1, 8):
        t = i / 8.0
        bx = (1 - t) ** 3 * 20 + 3 * (1 - t) ** 2 * t * 38 + 3 * (1 - t) * t * t * 58 + t ** 3 * 76
        by = (1 - t) ** 3 * 42 + 3 * (1 - t) ** 2 * t * 70 + 3 * (1 - t) * t * t * 70 + t ** 3 * 42
        ctx.move_to(x + bx - 2, y + by - 2)
        ctx.line_to(x + bx + 2, y + by + 2)
    ctx.stroke()


class Fonts:
    def __init__(self):
        self.heading = load_ogf(os.path.join(GAME, "data/fonts/sans_bold_24.ogf"), GAME)
        self.body = load_ogf(os.path.join(GAME, "data/fonts/sans_16.ogf"), GAME)


def make_note(fonts, w, h, seed, icon, heading, body, key_label=None):
    """A note of w x h: the drawing on the left (or a key cap with its
    label), the heading and the wrapped text on the right."""
    heading, body = tr(heading), tr(body)
    card = note_card(w, h, seed)
    surface, ctx = new_surface(w, h)
    icon_x, icon_y = 18, (h - ICON) // 2 + 2
    if key_label is not None:
        kw = max(56, text_width(fonts.heading, key_label) + 30)
        key_cap(ctx, icon_x + (ICON - kw) // 2, icon_y + 20, kw, 56)
    elif icon is not None:
        icon(ctx, icon_x, icon_y)
    art = to_image(surface)
    card.alpha_composite(art)
    if key_label is not None:
        kw = max(56, text_width(fonts.heading, key_label) + 30)
        kx = icon_x + (ICON - kw) // 2 + (kw - text_width(fonts.heading, key_label)) // 2
        draw_text(card, fonts.heading, key_label, kx, icon_y + 26)
    text_x = icon_x + ICON + 14
    text_w = w - text_x - 22
    lines = wrap(fonts.body, body, text_w)
    block = fonts.heading["line_height"] + 4 + fonts.body["line_height"] * len(lines)
    y = (h - block) // 2 + 2
    draw_text(card, fonts.heading, heading, text_x, y)
    y += fonts.heading["line_height"] + 4
    for line in lines:
        draw_text(card, fonts.body, line, text_x, y, INK_SOFT)
        y += fonts.body["line_height"]
    return card


def page_xml(comment, name, w, h, x, y, z):
    return """<!-- %s -->
<Sprite type="sprite_base">
  <ImageFilename>data/tutorials/%s.png</ImageFilename>
  <ImageRect x="%d" y="%d" w="%d" h="%d"/>
  <Z>%d</Z>
  <Alpha>255</Alpha>
</Sprite>
""" % (comment, name, x, y, w, h, z)


def write_page(fonts, name, comment, seed, icon, heading, body, key_label=None,
               size=(PAGE_W, PAGE_H), place=(PAGE_X, PAGE_Y)):
    image = make_note(fonts, size[0], size[1], seed, icon, heading, body, key_label)
    save_png(image, out_path("tutorials", name + ".png"))
    write_text(out_path("tutorials", name + ".xml"),
               page_xml(comment, name, size[0], size[1], place[0], place[1], PAGE_Z))


def make_first_level_pages(fonts):
    write_page(fonts, "text_draw_a_box", "The first tutorial page: draw a box.", 1, icon_box,
               "Draw a box!",
               "Hold the left mouse button down and draw a square. It turns into a real box.")
    write_page(fonts, "text_click_the_ball", "The second tutorial page: a click on the ball pushes it.",
               10, icon_kick, "Push the ball",
               "Click the ball to push it: the left button sends it right, the right button left.")
    write_page(fonts, "text_use_right_click", "The third tutorial page: erase with a right click.",
               2, icon_right_click, "Rub it out",
               "Click a drawn shape with the right mouse button to erase it.")
    write_page(fonts, "text_use_esc_to", "The fourth tutorial page: Esc opens the menu.", 3, None,
               "The menu", "Press Esc to open the menu. Press it again to go back to the level.",
               key_label="Esc")
    write_page(fonts, "text_use_spacebar_to", "The last tutorial page: r starts the level again.",
               4, None, "Start again", "Stuck? Press R to start the level again from the beginning.",
               key_label="R")


def make_rope_bridge_tutorial(fonts):
    write_page(fonts, "text_pin_it", "The rope bridge tutorial: a pin.", 5, icon_pin,
               "Pin it", "Draw a little circle on a shape, no wider than half the ball: it puts a pin in it.")
    write_page(fonts, "text_rope_it", "The rope bridge tutorial: a rope between pins.", 6, icon_rope,
               "Tie a rope", "Draw a line from one pin to another: it becomes a rope.")
    write_text(out_path("tutorials", "tutorial_rope_bridge.xml"), """<!-- The rope bridge level's tutorial: a pin, then a rope; each page also goes by itself after a while. -->
<TutorialGeneric>
  <TutorialPage image_filename="data/tutorials/text_pin_it.xml" event_trigger="event_draw_pin" timeout="20000" use_timeout="1"/>
  <TutorialPage image_filename="data/tutorials/text_rope_it.xml" event_trigger="event_draw_rope" timeout="25000" use_timeout="1"/>
</TutorialGeneric>
""")


def make_pin_the_plank_tutorial(fonts):
    write_page(fonts, "text_pin_the_plank", "The pin the plank tutorial: pins first, then the line.", 11,
               icon_pin_ledge, "Pin the plank",
               "Pin the ledge with little circles near its edge, then draw a line over the pins out"
               " over the pit.")
    write_text(out_path("tutorials", "tutorial_pin_the_plank.xml"), """<!-- The pin the plank level's tutorial: its note stays until a line is drawn, or for 40 seconds. -->
<TutorialGeneric>
  <TutorialPage image_filename="data/tutorials/text_pin_the_plank.xml" event_trigger="event_draw_object" timeout="40000" use_timeout="1"/>
</TutorialGeneric>
""")


HINT_W, HINT_H = 440, 72


def make_map_files(fonts):
    write_page(fonts, "text_map_first_level", "The map's first hint: click a level box to play it.",
               8, icon_box_ball, "Your first level",
               "Click the level box to play it. Won levels open the way to the next.")
    write_text(out_path("tutorials", "map_hints.xml"), """<!-- The level map's hints: when the map first opens, after the first level is won with its star, a note points at the level boxes. -->
<MapHints>
  <MapHint level_filename="data/levels/tutorial_draw_a_box.xml" star_amount="1" operator_and_or="2">
    <TutorialPage image_filename="data/tutorials/text_map_first_level.xml" event_trigger="event_none" timeout="9000" use_timeout="1" allow_mouseovers="1"/>
  </MapHint>
</MapHints>
""")
    # The hint text: a plain note (no drawing) behind one centred line of
    # sans_16, near the bottom of the screen.
    card = note_card(HINT_W, HINT_H, 9)
    save_png(card, out_path("tutorials", "text_map_hint.png"))
    hint = text_sprite(HINT_W, HINT_H, "data/fonts/sans_16.ogf", "center", font_y=28, font_h=24,
                       backdrop="data/tutorials/text_map_hint.png")
    hint = hint.replace('<ImageRect x="0" y="0"', '<ImageRect x="%d" y="%d"' % (
        (1024 - HINT_W) // 2, 768 - HINT_H - 40)).replace("<Z>100</Z>", "<Z>%d</Z>" % PAGE_Z)
    write_text(out_path("tutorials", "text_map_hint.xml"),
               "<!-- The level map's hint text: centred sans_16 ink on a small note near the bottom"
               " of the screen. -->\n" + hint)

if __name__ == "__main__":
    fonts = Fonts()
    for code in (None,) + OTHER_LANGUAGES:
        with language(code):
            make_first_level_pages(fonts)
            make_rope_bridge_tutorial(fonts)
            make_pin_the_plank_tutorial(fonts)
            make_map_files(fonts)
