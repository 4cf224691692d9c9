#!/usr/bin/python3
"""The star counter's sprites and the big star of a collected star.

- gfx/ui/small_display_star: the counter's star at the top left of the
  screen, 48 x 48 at (16, 12), in the star counter's yellow;
- gfx/ui/small_display_text: the count ("x N") beside it, in the bold font;
- gfx/ui/small_display_backing: the paper plaque under both on the level
  map, 196 x 60 at (6, 4), so that no shoreline or path runs through them;
- gfx/big_star: the big star that flies into the counter or rises where a
  star was collected, and flashes over the counter's star: 66 x 63, a warm
  yellow star with an ink outline and a light rim, drawn above everything.
"""

from tazzle_art import INK, PAPER, WHITE, new_surface, out_path, rgb, rounded_rect, rounded_star, save_png, \
    soft_shadow, to_image, write_text

COUNTER_STAR = (250, 190, 20)
BIG_STAR = (255, 214, 60)
BIG_STAR_DEEP = (240, 160, 30)

# The counter's place on the 1024 x 768 screen.
STAR_X, STAR_Y = 16, 12
TEXT_X, TEXT_Y = 72, 22
DEPTH = 12
# The plaque under both on the map: x, y, w, h.
BACKING = (6, 4, 196, 60)


def outlined_sprite(name, comment, rect, depth, shape, fill, line_width):
    """A shape filled and outlined in ink with a soft shadow, saved as
    gfx/ui/NAME.png with its sprite file at rect = (x, y, w, h)."""
    x, y, w, h = rect
    surface, ctx = new_surface(w, h)
    shape(ctx, w, h)
    ctx.set_source_rgba(*fill)
    ctx.fill_preserve()
    ctx.set_line_width(line_width)
    ctx.set_source_rgba(*rgb(INK))
    ctx.stroke()
    save_png(soft_shadow(to_image(surface)), out_path("gfx", "ui", name + ".png"))
    write_text(out_path("gfx", "ui", name + ".xml"), (
        "<!-- %s -->\n"
        "<Sprite type=\"sprite_base\">\n  <ImageFilename>data/gfx/ui/%s.png</ImageFilename>\n"
        "  <ImageRect x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\"/>\n  <Z>%d</Z>\n  <Alpha>255</Alpha>\n"
        "</Sprite>\n") % (comment, name, x, y, w, h, depth))


def counter_star():
    outlined_sprite("small_display_star",
                    "The star counter's star at the top left of the screen: 48 x 48.",
                    (STAR_X, STAR_Y, 48, 48), DEPTH,
                    lambda ctx, w, h: rounded_star(ctx, w / 2.0, h / 2.0 + 2, 21, 9.5),
                    rgb(COUNTER_STAR), 2.5)


def counter_backing():
    w, h = BACKING[2], BACKING[3]
    outlined_sprite("small_display_backing",
                    "The paper plaque under the star counter on the level map: %d x %d." % (w, h),
                    BACKING, DEPTH + 1,
                    lambda ctx, w, h: rounded_rect(ctx, 2, 2, w - 6, h - 7, 14),
                    rgb(PAPER, 0.94), 2.0)


def counter_text():
    w, h = 120, 32
    write_text(out_path("gfx", "ui", "small_display_text.xml"), (
        "<!-- The star count beside the counter's star: \"x N\". -->\n"
        "<Sprite type=\"sprite_text\">\n  <ImageRect x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\"/>\n"
        "  <Z>%d</Z>\n  <Alpha>255</Alpha>\n  <FontStartPosition x=\"0\" y=\"0\"/>\n"
        "  <FontRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n  <HackAnimation>0</HackAnimation>\n"
        "  <FontFile>data/fonts/sans_bold_24.ogf</FontFile>\n  <FontAlignment>left</FontAlignment>\n"
        "</Sprite>\n") % (TEXT_X, TEXT_Y, w, h, DEPTH, w, h))


def big_star():
    w, h = 66, 63
    surface, ctx = new_surface(w, h)
    cx, cy = w / 2.0, h / 2.0 + 2
    rounded_star(ctx, cx, cy, 30, 13.5)
    ctx.set_source_rgba(*rgb(BIG_STAR_DEEP))
    ctx.fill_preserve()
    ctx.set_line_width(3.0)
    ctx.set_source_rgba(*rgb(INK))
    ctx.stroke()
    # The lit face, a little inside the outline.
    rounded_star(ctx, cx - 1, cy - 1.5, 24, 10.5)
    ctx.set_source_rgba(*rgb(BIG_STAR))
    ctx.fill()
    rounded_star(ctx, cx - 3, cy - 4, 9, 4)
    ctx.set_source_rgba(*rgb(WHITE, 0.7))
    ctx.fill()
    save_png(to_image(surface), out_path("gfx", "big_star.png"))
    write_text(out_path("gfx", "big_star.xml"), (
        "<!-- The big star of a collected star and of the counter's flash: 66 x 63, above everything. -->\n"
        "<Sprite type=\"sprite_base\">\n  <ImageFilename>data/gfx/big_star.png</ImageFilename>\n"
        "  <ImageRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n  <Z>0</Z>\n  <Alpha>255</Alpha>\n"
        "</Sprite>\n") % (w, h))


def main():
    counter_star()
    counter_text()
    counter_backing()
    big_star()


if __name__ == "__main__":
    main()
