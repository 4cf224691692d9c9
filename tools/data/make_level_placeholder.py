#!/usr/bin/python3
"""The picture a level body, star or background shows when its level names a
picture file the game refuses to open (a name outside the game's data, say a
level shared with "/etc/passwd" in it): a small paper card with a dashed ink
border and a question mark, 48 x 48 pixels, so the player sees that something
is missing instead of nothing at all.

Writes game/data/gfx/missing_picture.png.
"""

import math

from tazzle_art import INK, INK_SOFT, PAPER, PAPER_SHADE, new_surface, out_path, rgb, rounded_rect, save_png, soft_shadow, to_image

W, H = 48, 48


def missing_picture():
    surface, ctx = new_surface(W, H)
    # The card.
    rounded_rect(ctx, 4.5, 4.5, W - 10.0, H - 10.0, 6.0)
    ctx.set_source_rgba(*rgb(PAPER))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK_SOFT, 0.95))
    ctx.set_line_width(1.6)
    ctx.set_dash([4.0, 3.0])
    ctx.stroke()
    ctx.set_dash([])
    # A shaded fold in the lower right corner.
    ctx.move_to(W - 15.5, H - 5.5)
    ctx.line_to(W - 5.5, H - 15.5)
    ctx.line_to(W - 5.5, H - 9.5)
    ctx.curve_to(W - 5.5, H - 7.0, W - 7.0, H - 5.5, W - 9.5, H - 5.5)
    ctx.close_path()
    ctx.set_source_rgba(*rgb(PAPER_SHADE))
    ctx.fill()
    # The question mark: a hook and a dot.
    cx, cy = W / 2.0 - 1.0, H / 2.0 - 3.0
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(3.2)
    ctx.set_line_cap(1)  # round
    ctx.arc(cx, cy - 3.0, 6.0, math.pi * 1.05, math.pi * 2.35)
    ctx.line_to(cx, cy + 6.0)
    ctx.stroke()
    ctx.arc(cx, cy + 11.5, 2.1, 0.0, 2.0 * math.pi)
    ctx.fill()
    return soft_shadow(to_image(surface), offset=(1, 2), radius=1.5, opacity=0.3)


if __name__ == "__main__":
    save_png(missing_picture(), out_path("gfx", "missing_picture.png"))
