#!/usr/bin/python3
"""The level map's sprites under game/data/gfx/ui/.

Every kind of thing on the map has its own clear colour, so that a look at a
screenshot (or a pixel check) tells them apart:

- tazzle_map_background: the sea behind everything (light sea blue), drawn on
  the screen, not through the camera;
- map_island1_background, map_island2_background: the land of each island
  view (island 1 pale green, island 2 sand), one 1600 x 1050 image each at
  the island's place on the map plane; map_island-1_background for map
  editing (both islands, grey);
- the level boxes, 72 x 72: map_select_empty (a completed level: green with a
  white tick), map_select_filled (open, not completed: orange with a white
  dot), map_select_unreachable (grey with a dark cross), map_select_seastuff
  (a small blue boat, animations "swim_left" and "swim_right");
- map_arrow (purple, points down at an open box), map_big_star (yellow star
  of a won level), map_alt_background (the thumbnail frame) with
  map_alt_text (the level name), sea_thumb.png (the thumbnail of a harbour),
  map_unreachables.png (a grey hatch);
- the sea map: map_star_lock (dark red padlock), map_star_lock_open (an
  opened orange padlock), map_icon_text (the star amount on a lock),
  island_text_1 and island_text_2 (the islands' names), island_x_of_x_text
  (progress);
- solutions_background (the solutions popup, lilac paper), star_counter
  (the star of the star counter) and star_counter_text ("x N").
"""

import math

from PIL import Image, ImageDraw, ImageFont

from tazzle_art import INK, WHITE, new_surface, out_path, rgb, rounded_rect, rounded_star, \
    save_png, soft_shadow, to_image, write_text
from tazzle_art import OTHER_LANGUAGES, language, note_words, tr

SEA = (150, 200, 228)
ISLAND1 = (190, 222, 150)
ISLAND2 = (232, 206, 156)
EDIT_LAND = (200, 200, 200)
COMPLETED = (70, 160, 80)
OPEN = (236, 120, 48)
UNREACHABLE = (150, 150, 150)
BOAT = (52, 100, 200)
ARROW = (160, 60, 190)
BIG_STAR = (255, 222, 40)
LOCK = (150, 30, 40)
LOCK_OPEN = (230, 150, 40)
FRAME = (255, 250, 236)
SOLUTIONS = (226, 214, 242)
COUNTER_STAR = (250, 190, 20)

REGION = (1600, 1050)
DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def ui(name):
    return out_path("gfx", "ui", name)


def base_xml(comment, image, w, h, z, x=0, y=0):
    return ("<!-- %s -->\n<Sprite type=\"sprite_base\">\n  <ImageFilename>data/gfx/ui/%s</ImageFilename>\n"
            "  <ImageRect x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\"/>\n  <Z>%d</Z>\n  <Alpha>255</Alpha>\n"
            "</Sprite>\n") % (comment, image, x, y, w, h, z)


def text_xml(comment, w, h, z, font, align):
    return ("<!-- %s -->\n<Sprite type=\"sprite_text\">\n  <ImageRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
            "  <Z>%d</Z>\n  <Alpha>255</Alpha>\n  <FontStartPosition x=\"0\" y=\"0\"/>\n"
            "  <FontRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n  <HackAnimation>0</HackAnimation>\n"
            "  <FontFile>data/fonts/%s.ogf</FontFile>\n  <FontAlignment>%s</FontAlignment>\n"
            "</Sprite>\n") % (comment, w, h, z, w, h, font, align)


def sprite(name, comment, image, z, x=0, y=0):
    save_png(image, ui(name + ".png"))
    write_text(ui(name + ".xml"), base_xml(comment, name + ".png", image.width, image.height, z, x, y))


def blob(ctx, cx, cy, rx, ry, seed, steps=72):
    """A closed, gently wavy outline for land."""
    for i in range(steps + 1):
        a = math.tau * i / steps
        wobble = 1.0 + 0.05 * math.sin(3 * a + seed) + 0.03 * math.sin(7 * a + 2 * seed)
        x = cx + rx * wobble * math.cos(a)
        y = cy + ry * wobble * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def sea_background():
    w, h = 1024, 768
    surface, ctx = new_surface(w, h)
    ctx.set_source_rgba(*rgb(SEA))
    ctx.paint()
    # Light wave marks in rows.
    ctx.set_line_width(2.0)
    ctx.set_source_rgba(*rgb(WHITE, 0.35))
    for row in range(12):
        y = 30 + row * 64
        for col in range(9):
            x = 40 + col * 120 + (row % 2) * 60
            ctx.move_to(x, y)
            ctx.curve_to(x + 10, y - 8, x + 20, y - 8, x + 30, y)
            ctx.stroke()
    image = to_image(surface)
    save_png(image, ui("tazzle_map_background.png"))
    write_text(ui("tazzle_map_background.xml"), base_xml(
        "The sea behind the level map: 1024 x 768 on the screen, before the game's black backdrop.",
        "tazzle_map_background.png", w, h, 15000))


def island_background(name, colour, offset_x, seed, comment):
    w, h = REGION
    surface, ctx = new_surface(w, h)
    blob(ctx, w / 2.0, h / 2.0, w * 0.47, h * 0.45, seed)
    ctx.set_source_rgba(*rgb(colour))
    ctx.fill_preserve()
    ctx.set_line_width(6.0)
    ctx.set_source_rgba(*rgb(INK, 0.8))
    ctx.stroke()
    sprite(name, comment, to_image(surface), 9000, offset_x, 0)


def editing_background():
    w, h = 3600, 1050
    surface, ctx = new_surface(w // 4, h // 4)
    ctx.scale(0.25, 0.25)
    for cx in (800, 2800):
        blob(ctx, cx, h / 2.0, 760, 470, 3)
        ctx.set_source_rgba(*rgb(EDIT_LAND))
        ctx.fill()
    image = to_image(surface).resize((w, h), Image.NEAREST)
    sprite("map_island-1_background", "Map editing: the land of both islands in grey.", image, 9000)


def box(kind):
    size = 72
    surface, ctx = new_surface(size, size)
    c = size / 2.0
    fill = {"empty": COMPLETED, "filled": OPEN, "unreachable": UNREACHABLE}[kind]
    ctx.arc(c, c, 28, 0, math.tau)
    ctx.set_source_rgba(*rgb(fill))
    ctx.fill_preserve()
    ctx.set_line_width(4.0)
    ctx.set_source_rgba(*rgb(INK))
    ctx.stroke()
    ctx.set_line_width(6.0)
    ctx.set_source_rgba(*rgb(WHITE))
    if kind == "empty":
        ctx.move_to(c - 13, c + 1)
        ctx.line_to(c - 4, c + 11)
        ctx.line_to(c + 14, c - 11)
        ctx.stroke()
    elif kind == "filled":
        ctx.arc(c, c, 8, 0, math.tau)
        ctx.fill()
    else:
        ctx.set_source_rgba(*rgb(INK, 0.7))
        ctx.move_to(c - 10, c - 10)
        ctx.line_to(c + 10, c + 10)
        ctx.move_to(c + 10, c - 10)
        ctx.line_to(c - 10, c + 10)
        ctx.stroke()
    return soft_shadow(to_image(surface))


def boat_cell(size):
    surface, ctx = new_surface(size, size)
    # Hull.
    ctx.move_to(8, 44)
    ctx.line_to(64, 44)
    ctx.line_to(54, 60)
    ctx.line_to(18, 60)
    ctx.close_path()
    ctx.set_source_rgba(*rgb(BOAT))
    ctx.fill_preserve()
    ctx.set_line_width(3.0)
    ctx.set_source_rgba(*rgb(INK))
    ctx.stroke()
    # Mast and sail, leaning to the right.
    ctx.move_to(36, 44)
    ctx.line_to(36, 8)
    ctx.stroke()
    ctx.move_to(38, 10)
    ctx.line_to(60, 38)
    ctx.line_to(38, 38)
    ctx.close_path()
    ctx.set_source_rgba(*rgb(WHITE))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.stroke()
    return soft_shadow(to_image(surface))


def seastuff():
    size = 72
    right = boat_cell(size)
    left = right.transpose(Image.FLIP_LEFT_RIGHT)
    sheet = Image.new("RGBA", (size * 2, size), INK + (0,))
    sheet.alpha_composite(left, (0, 0))
    sheet.alpha_composite(right, (size, 0))
    save_png(sheet, ui("map_select_seastuff.png"))
    frames = ""
    for name, x in (("swim_left", 0), ("swim_right", size)):
        frames += ("  <Animation name=\"%s\" loop=\"0\">\n    <Frame type=\"frame_rect\">\n"
                   "      <Rect x=\"%d\" y=\"0\" w=\"%d\" h=\"%d\"/>\n      <FrameLength>0</FrameLength>\n"
                   "    </Frame>\n  </Animation>\n") % (name, x, size, size)
    write_text(ui("map_select_seastuff.xml"), (
        "<!-- A harbour box and the boat on the sea map: a small blue boat. -->\n"
        "<!-- Two 72 x 72 cells: swim_left (left) and swim_right (right). -->\n"
        "<Sprite type=\"sprite_animated\">\n  <ImageFilename>data/gfx/ui/map_select_seastuff.png</ImageFilename>\n"
        "  <ImageRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n  <ClipRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
        "  <Z>55</Z>\n  <Alpha>255</Alpha>\n  <CurrentAnimation>swim_right</CurrentAnimation>\n"
        "  <CurrentFrame>0</CurrentFrame>\n  <MiniumUpdateTime>16</MiniumUpdateTime>\n  <Play>1</Play>\n"
        "  <TimeMultiply>1</TimeMultiply>\n%s</Sprite>\n") % (size, size, size, size, frames))


def arrow():
    w, h = 40, 48
    surface, ctx = new_surface(w, h)
    ctx.move_to(12, 4)
    ctx.line_to(28, 4)
    ctx.line_to(28, 24)
    ctx.line_to(37, 24)
    ctx.line_to(20, 44)
    ctx.line_to(3, 24)
    ctx.line_to(12, 24)
    ctx.close_path()
    ctx.set_source_rgba(*rgb(ARROW))
    ctx.fill_preserve()
    ctx.set_line_width(3.0)
    ctx.set_source_rgba(*rgb(INK))
    ctx.stroke()
    sprite("map_arrow", "The arrow over an open level box: 40 x 48, pointing down.",
           soft_shadow(to_image(surface)), 50)


def big_star():
    w, h = 80, 75
    surface, ctx = new_surface(w, h)
    rounded_star(ctx, w / 2.0, h / 2.0 + 3, 36, 16)
    ctx.set_source_rgba(*rgb(BIG_STAR))
    ctx.fill_preserve()
    ctx.set_line_width(3.0)
    ctx.set_source_rgba(*rgb(INK))
    ctx.stroke()
    sprite("map_big_star", "The big star rising from the box of a level just won: 80 x 75.",
           to_image(surface), 30)


def frame():
    w, h = 207, 159
    surface, ctx = new_surface(w, h)
    rounded_rect(ctx, 3, 3, w - 6, h - 6, 10)
    ctx.set_source_rgba(*rgb(FRAME))
    ctx.fill_preserve()
    ctx.set_line_width(4.0)
    ctx.set_source_rgba(*rgb(INK))
    ctx.stroke()
    sprite("map_alt_background", "The frame of a level box's thumbnail: 207 x 159.",
           to_image(surface), 53)


def sea_thumb():
    w, h = 192, 144
    surface, ctx = new_surface(w, h)
    ctx.set_source_rgba(*rgb((90, 150, 210)))
    ctx.paint()
    ctx.set_source_rgba(*rgb(WHITE, 0.6))
    ctx.set_line_width(3.0)
    for row in range(5):
        y = 20 + row * 28
        for col in range(4):
            x = 14 + col * 46 + (row % 2) * 20
            ctx.move_to(x, y)
            ctx.curve_to(x + 8, y - 7, x + 16, y - 7, x + 24, y)
            ctx.stroke()
    save_png(to_image(surface), ui("sea_thumb.png"))


def unreachables():
    w = h = 64
    surface, ctx = new_surface(w, h)
    ctx.set_source_rgba(*rgb(UNREACHABLE, 0.5))
    ctx.set_line_width(3.0)
    for i in range(-64, 64, 12):
        ctx.move_to(i, 64)
        ctx.line_to(i + 64, 0)
        ctx.stroke()
    save_png(to_image(surface), ui("map_unreachables.png"))


def padlock(opened):
    # Drawn on a 30 x 34 grid at 1.6 times: the sea view shows the sea map
    # from afar.
    w, h = 48, 54
    surface, ctx = new_surface(w, h)
    ctx.scale(1.6, 1.6)
    ctx.set_line_width(3.0)
    ctx.set_source_rgba(*rgb(INK))
    if opened:
        ctx.arc(9, 12, 6, math.pi, 0)
    else:
        ctx.arc(15, 13, 7, math.pi, 0)
        ctx.line_to(22, 17)
        ctx.move_to(8, 17)
        ctx.line_to(8, 13)
    ctx.stroke()
    rounded_rect(ctx, 4, 15, 22, 17, 3)
    ctx.set_source_rgba(*rgb(LOCK_OPEN if opened else LOCK))
    ctx.fill_preserve()
    ctx.set_line_width(2.0)
    ctx.set_source_rgba(*rgb(INK))
    ctx.stroke()
    name = "map_star_lock_open" if opened else "map_star_lock"
    comment = ("An opening star lock on the sea map: 48 x 54, shown 3.4 times larger." if opened else
               "An island's star lock on the sea map: 48 x 54, shown 3.4 times larger.")
    sprite(name, comment, to_image(surface), 58)


def island_text(island, colour):
    # The sea view shows the sea map from afar (about 0.92 of these pixels
    # on the screen).
    w, h = 120, 32
    big = 4
    image = Image.new("RGBA", (w * big, h * big), colour + (0,))
    draw = ImageDraw.Draw(image)
    font = ImageFont.truetype(DEJAVU_BOLD, 26 * big)
    text = tr("Island %d" % island)
    note_words(text)
    box = draw.textbbox((0, 0), text, font=font)
    draw.text(((w * big - (box[2] - box[0])) / 2 - box[0], (h * big - (box[3] - box[1])) / 2 - box[1]),
              text, font=font, fill=colour + (255,))
    image = image.resize((w, h), Image.LANCZOS)
    save_png(image, ui("island_text_%d.png" % island), matte=colour)
    write_text(ui("island_text_%d.xml" % island), base_xml(
        "The name of island %d on the sea map: 120 x 32, shown 3.4 times larger." % island,
        "island_text_%d.png" % island, w, h, 58))


def solutions_background():
    w, h = 467, 609
    surface, ctx = new_surface(w, h)
    rounded_rect(ctx, 4, 4, w - 8, h - 8, 18)
    ctx.set_source_rgba(*rgb(SOLUTIONS))
    ctx.fill_preserve()
    ctx.set_line_width(5.0)
    ctx.set_source_rgba(*rgb(INK))
    ctx.stroke()
    sprite("solutions_background", "The solutions popup of a level: 467 x 609 of lilac paper.",
           to_image(surface), 15)


def counter_star():
    w = h = 48
    surface, ctx = new_surface(w, h)
    rounded_star(ctx, w / 2.0, h / 2.0 + 2, 21, 9.5)
    ctx.set_source_rgba(*rgb(COUNTER_STAR))
    ctx.fill_preserve()
    ctx.set_line_width(2.5)
    ctx.set_source_rgba(*rgb(INK))
    ctx.stroke()
    sprite("star_counter", "The star of the star counter at the top left: 48 x 48.",
           soft_shadow(to_image(surface)), 12)


AWARD_FLAGS = (
    ("single", (60, 110, 220), "solved with a single object"),
    ("no_pins", (40, 170, 110), "solved without pins"),
    ("awesome", (240, 180, 20), "solved in an awesome way"),
    ("all", (170, 70, 200), "solved in all three ways"),
)


def award_flag(kind, colour, meaning):
    """A pennant on a pole; the pole's foot (55, 91) is the turning point."""
    w, h = 110, 92
    surface, ctx = new_surface(w, h)
    ctx.move_to(57, 14)
    ctx.line_to(92, 24)
    ctx.line_to(57, 36)
    ctx.close_path()
    ctx.set_source_rgba(*rgb(colour))
    ctx.fill_preserve()
    ctx.set_line_width(2.0)
    ctx.set_source_rgba(*rgb(INK))
    ctx.stroke()
    ctx.set_line_width(3.0)
    ctx.move_to(55, 90)
    ctx.line_to(55, 10)
    ctx.stroke()
    ctx.arc(55, 9, 3, 0, math.tau)
    ctx.fill()
    sprite("map_flag_" + kind, "The award flag of a level box %s: 110 x 92, turning about "
           "the pole's foot." % meaning, to_image(surface), 56)


def main():
    for kind, colour, meaning in AWARD_FLAGS:
        award_flag(kind, colour, meaning)
    sea_background()
    island_background("map_island1_background", ISLAND1, 0, 1,
                      "The land of island 1: 1600 x 1050 pale green at the island's place.")
    island_background("map_island2_background", ISLAND2, 2000, 2,
                      "The land of island 2: 1600 x 1050 sand at the island's place.")
    editing_background()
    for kind, comment in (("empty", "A completed level's box: green with a white tick, 72 x 72."),
                          ("filled", "An open level's box: orange with a white dot, 72 x 72."),
                          ("unreachable", "A level box out of reach: grey with a cross, 72 x 72.")):
        sprite("map_select_" + kind, comment, box(kind), 55)
    seastuff()
    arrow()
    big_star()
    frame()
    write_text(ui("map_alt_text.xml"), text_xml(
        "The name of the level under the pointer, on the screen.", 300, 24, 51, "sans_16", "center"))
    sea_thumb()
    unreachables()
    padlock(False)
    padlock(True)
    write_text(ui("map_icon_text.xml"), text_xml(
        "The stars a locked island needs, shown 2.56 times larger.", 48, 32, 58, "sans_bold_24",
        "center"))
    for island, colour in ((1, (40, 90, 40)), (2, (120, 70, 30))):
        island_text(island, colour)
        for code in OTHER_LANGUAGES:
            with language(code):
                island_text(island, colour)
    write_text(ui("island_x_of_x_text.xml"), text_xml(
        "An island's progress (levels won and solved all ways, each of all), shown 2.56 times"
        " larger.", 520, 32, 58, "sans_bold_24", "left"))
    solutions_background()
    counter_star()
    write_text(ui("star_counter_text.xml"), text_xml(
        "The star count beside the star counter's star.", 120, 32, 12, "sans_bold_24", "left"))


if __name__ == "__main__":
    main()
