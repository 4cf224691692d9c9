#!/usr/bin/python3
"""The editor's highlight of a selected rope: every piece of the rope shows
this picture in place of its own while the rope is selected, stretched
between its neighbours like a rope piece.

A warm star-yellow capsule with an ink outline and a soft glow around it,
48 x 16 pixels, so that a stretched piece (about 44 pixels long with the
default rope options) keeps its round ends.

Writes game/data/gfx/rope_highlight.png.
"""

from PIL import ImageFilter, Image

from tazzle_art import INK, STAR, STAR_DEEP, new_surface, out_path, rgb, rounded_rect, save_png, to_image

W, H = 48, 16


def rope_highlight():
    surface, ctx = new_surface(W, H)
    # The capsule, inset to leave room for the glow.
    x, y, w, h = 3.5, 3.5, W - 7.0, H - 7.0
    rounded_rect(ctx, x, y, w, h, h / 2.0)
    ctx.set_source_rgba(*rgb(STAR, 0.85))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK, 0.9))
    ctx.set_line_width(1.5)
    ctx.stroke()
    # A lighter line along the top, like a twisted strand catching the light.
    ctx.move_to(x + h / 2.0, y + 2.5)
    ctx.line_to(x + w - h / 2.0, y + 2.5)
    ctx.set_source_rgba(1.0, 1.0, 1.0, 0.55)
    ctx.set_line_width(1.2)
    ctx.stroke()
    # Twists of the strand: short slanted ink marks.
    ctx.set_source_rgba(*rgb(STAR_DEEP, 0.9))
    ctx.set_line_width(1.0)
    step = 6.0
    mark = x + h / 2.0 + 1.0
    while mark < x + w - h / 2.0:
        ctx.move_to(mark, y + h - 2.0)
        ctx.line_to(mark + 3.0, y + 2.0)
        ctx.stroke()
        mark += step
    image = to_image(surface)

    # The glow: the capsule's shape, blurred, in star yellow, under it.
    glow_alpha = image.getchannel("A").filter(ImageFilter.GaussianBlur(2.0))
    glow_alpha = glow_alpha.point(lambda v: int(min(255, v * 0.8) + 0.5))
    glow = Image.new("RGBA", image.size, STAR + (0,))
    glow.putalpha(glow_alpha)
    return Image.alpha_composite(glow, image)


if __name__ == "__main__":
    save_png(rope_highlight(), out_path("gfx", "rope_highlight.png"), matte=STAR)
