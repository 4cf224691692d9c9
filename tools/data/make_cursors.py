#!/usr/bin/python3
"""The game's own mouse cursors, the kick bar and the drawing colours.

Every cursor is an animated sprite on a sheet of two cells, "mouse_up" (the
cell at rest) and "mouse_down" (pressed: the picture nudged towards its tip).
The drawing and rope cursors have a second sheet, the colour overlay: the
part of the picture that shows the drawing colour, drawn in white so that
the game's tint factors give it exactly that colour. The pointer's hotspot
lies where the game expects it (the sprite's top-left corner is placed at the
pointer plus the offset):

  cursor_draw        pencil, tip at (1, 70)      overlay cursor_color
  cursor_kickball    boot, toe at (9, 10)
  cursor_cantkickball crossed boot, at (10, 15)
  cursor_arrow       move arrow, tip at (1, 1)
  cursor_rope        rope coil with a hook at (6, 10)  overlay cursor_rope_color

Also writes ballkick_bar.xml (a slider sprite: a track and a fill bar that
the game shrinks while the kick time-out runs down) and game_colors.xml (the
drawing colours of a level, which read well on the paper background).
"""

import math

from tazzle_art import (INK, INK_SOFT, PAPER, PAPER_DEEP, PAPER_SHADE, STAR, STAR_DEEP, WHITE,
                        new_surface, out_path, rgb, rounded_rect, save_png, soft_shadow, to_image,
                        two_cell_sprite_xml, write_text)

# The drawing colours: distinct in hue and lightness, dark enough for the
# paper (246, 238, 218) behind them.
GAME_COLORS = [
    (52, 84, 196),   # ink blue
    (206, 62, 52),   # brick red
    (54, 138, 72),   # leaf green
    (132, 70, 170),  # violet
    (222, 124, 28),  # orange
    (24, 136, 150),  # teal
]

WOOD = (236, 186, 104)
WOOD_DEEP = (196, 140, 70)
BOOT = (134, 88, 58)
BOOT_DEEP = (96, 60, 40)
ROPE = (196, 160, 104)
NO = (200, 48, 40)


def sheet_xml(comment, png, w, h, z):
    """An animated sprite on a two-cell sheet: mouse_up at rest, mouse_down pressed."""
    return two_cell_sprite_xml(comment, "Two %d x %d cells: mouse_up (left) and mouse_down (right)." % (w, h),
                               png, w, h, z, "mouse_up", "mouse_down", 16)


def make_sheet(name, w, h, draw, comment, z, overlay=None, shadow=True):
    """Draws both cells with draw(ctx, pressed, part) and writes PNG + XML.

    part is "picture" for the cursor and "overlay" for the colour overlay.
    """
    for part, file_name, z_part in (("picture", name, z), ("overlay", overlay, z - 1)):
        if file_name is None:
            continue
        surface, ctx = new_surface(2 * w, h)
        for cell, pressed in ((0, False), (1, True)):
            ctx.save()
            ctx.rectangle(cell * w, 0, w, h)
            ctx.clip()
            ctx.translate(cell * w, 0)
            draw(ctx, pressed, part)
            ctx.restore()
        image = to_image(surface)
        if part == "picture" and shadow:
            image = soft_shadow(image, offset=(1, 2), radius=1.4, opacity=0.3)
        save_png(image, out_path("gfx", file_name + ".png"), matte=WHITE if part == "overlay" else INK)
        write_text(out_path("gfx", file_name + ".xml"),
                   sheet_xml(comment if part == "picture" else comment + " Colour overlay, drawn white.",
                             file_name + ".png", w, h, z_part))


# --- the pencil --------------------------------------------------------------

def pencil(ctx, pressed, part):
    # A pencil lying from the tip at (1, 70) up to the right; pressed, it
    # bends a little into the paper.
    tip = (1.5, 70.0)
    angle = -math.radians(48 if not pressed else 44)
    length, width = 66.0, 13.0
    ctx.save()
    ctx.translate(*tip)
    ctx.rotate(angle)
    cone = 17.0
    lead = 6.0
    if part == "picture":
        # Body.
        ctx.rectangle(cone, -width / 2, length - cone - 8, width)
        ctx.set_source_rgba(*rgb(WOOD))
        ctx.fill()
        # Facet shading along the body.
        ctx.rectangle(cone, width / 6, length - cone - 8, width / 3)
        ctx.set_source_rgba(*rgb(WOOD_DEEP, 0.55))
        ctx.fill()
        # Eraser end with its ferrule.
        rounded_rect(ctx, length - 8, -width / 2, 8, width, 2.5)
        ctx.set_source_rgba(*rgb((232, 130, 140)))
        ctx.fill()
        ctx.rectangle(length - 12, -width / 2, 4.5, width)
        ctx.set_source_rgba(*rgb((180, 180, 190)))
        ctx.fill()
        # Sharpened cone of bare wood.
        ctx.move_to(lead, -width * lead / cone / 2)
        ctx.line_to(cone, -width / 2)
        ctx.line_to(cone, width / 2)
        ctx.line_to(lead, width * lead / cone / 2)
        ctx.close_path()
        ctx.set_source_rgba(*rgb(PAPER))
        ctx.fill()
        # Outline of the whole pencil.
        ctx.move_to(0, 0)
        ctx.line_to(cone, -width / 2)
        ctx.line_to(length - 2.5, -width / 2)
        ctx.curve_to(length, -width / 2, length, -width / 2, length, -width / 2 + 2.5)
        ctx.line_to(length, width / 2 - 2.5)
        ctx.curve_to(length, width / 2, length, width / 2, length - 2.5, width / 2)
        ctx.line_to(cone, width / 2)
        ctx.close_path()
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(1.8)
        ctx.stroke()
        for x in (cone, length - 12, length - 7.5):
            ctx.move_to(x, -width / 2)
            ctx.line_to(x, width / 2)
        ctx.set_line_width(1.2)
        ctx.stroke()
        # Where the colour goes, an ink edge so the tint stays framed.
        ctx.move_to(lead, -width * lead / cone / 2)
        ctx.line_to(lead, width * lead / cone / 2)
        ctx.set_line_width(1.0)
        ctx.stroke()
    else:
        # The coloured lead and a stripe of lacquer on the body.
        ctx.move_to(0.6, 0)
        ctx.line_to(lead, -width * lead / cone / 2 + 0.4)
        ctx.line_to(lead, width * lead / cone / 2 - 0.4)
        ctx.close_path()
        ctx.set_source_rgba(*rgb(WHITE))
        ctx.fill()
        ctx.rectangle(cone + 1.0, -width / 2 + 1.0, length - cone - 14.0, width / 2.6)
        ctx.fill()
    ctx.restore()


# --- the boot ----------------------------------------------------------------

def boot_path(ctx):
    # A boot seen from the side, toe to the upper left, drawn about (0, 0).
    ctx.move_to(0, 0)
    ctx.curve_to(-2, 4, 2, 10, 10, 12)
    ctx.line_to(24, 14)
    ctx.line_to(30, 28)
    ctx.line_to(40, 26)
    ctx.line_to(34, 8)
    ctx.curve_to(30, 2, 26, 0, 20, -2)
    ctx.curve_to(12, -4, 4, -4, 0, 0)
    ctx.close_path()


def boot(ctx, pressed, part, crossed=False, tip=(9.0, 10.0)):
    ctx.save()
    ctx.translate(tip[0] - (1.5 if pressed else 0.0), tip[1] - (1.0 if pressed else 0.0))
    ctx.rotate(math.radians(-8 if pressed else 0))
    boot_path(ctx)
    ctx.set_source_rgba(*rgb(BOOT if not crossed else INK_SOFT))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.0)
    ctx.stroke()
    # Toe cap and laces.
    ctx.move_to(9, 11.5)
    ctx.curve_to(7, 6, 9, 0, 14, -2.5)
    ctx.set_line_width(1.4)
    ctx.stroke()
    ctx.set_source_rgba(*rgb(PAPER))
    for i in range(3):
        ctx.move_to(19 + i * 4, -1 + i * 0.6)
        ctx.line_to(22 + i * 4, 7 + i * 0.6)
    ctx.set_line_width(1.3)
    ctx.stroke()
    ctx.restore()
    if not crossed:
        # Speed marks behind the heel.
        ctx.set_source_rgba(*rgb(INK, 0.7))
        ctx.set_line_width(1.6)
        for y, l in ((24, 8), (30, 6)):
            ctx.move_to(tip[0] + 36 + 4, tip[1] + y - 6)
            ctx.line_to(tip[0] + 36 + 4 + l, tip[1] + y - 6 + 2)
        ctx.stroke()
    else:
        # A red "no" ring across the boot.
        cx, cy, r = tip[0] + 19, tip[1] + 12, 17
        ctx.arc(cx, cy, r, 0, math.tau)
        ctx.set_source_rgba(*rgb(WHITE, 0.9))
        ctx.set_line_width(6.0)
        ctx.stroke()
        ctx.arc(cx, cy, r, 0, math.tau)
        ctx.move_to(cx - r * 0.7, cy - r * 0.7)
        ctx.line_to(cx + r * 0.7, cy + r * 0.7)
        ctx.set_source_rgba(*rgb(NO))
        ctx.set_line_width(3.6)
        ctx.stroke()


def kickball(ctx, pressed, part):
    boot(ctx, pressed, part)


def cantkickball(ctx, pressed, part):
    boot(ctx, pressed, part, crossed=True, tip=(10.0, 15.0))


# --- the move arrow ----------------------------------------------------------

def arrow(ctx, pressed, part):
    s = 0.92 if pressed else 1.0
    ctx.save()
    ctx.translate(1.5, 1.5)
    ctx.scale(s, s)
    ctx.move_to(0, 0)
    ctx.line_to(0, 24)
    ctx.line_to(6, 18.5)
    ctx.line_to(10.5, 28)
    ctx.line_to(14.5, 26)
    ctx.line_to(10, 17)
    ctx.line_to(18, 17)
    ctx.close_path()
    ctx.set_source_rgba(*rgb(PAPER))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(1.8)
    ctx.stroke()
    # A small four-way cross beside the arrow: this tool moves things.
    cx, cy, a = 22, 24, 6
    ctx.set_line_width(1.8)
    ctx.move_to(cx - a, cy)
    ctx.line_to(cx + a, cy)
    ctx.move_to(cx, cy - a)
    ctx.line_to(cx, cy + a)
    ctx.stroke()
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        tx, ty = cx + dx * (a + 2), cy + dy * (a + 2)
        px, py = -dy, dx
        ctx.move_to(tx, ty)
        ctx.line_to(tx - dx * 3.5 + px * 2.8, ty - dy * 3.5 + py * 2.8)
        ctx.line_to(tx - dx * 3.5 - px * 2.8, ty - dy * 3.5 - py * 2.8)
        ctx.close_path()
        ctx.fill()
    ctx.restore()


# --- the rope ----------------------------------------------------------------

def rope(ctx, pressed, part):
    # A hook at (6, 10) with a coil of rope hanging from it.
    dy = 1.0 if pressed else 0.0
    if part == "picture":
        ctx.move_to(6, 10)
        ctx.curve_to(2, 4, 8, -1, 11, 4)
        ctx.line_to(12, 12 + dy)
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(2.2)
        ctx.stroke()
    for i in range(3):
        cx, cy, r = 17 + i * 2.5, 20 + dy + i * 1.5, 7.5 - i * 0.6
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(1.0, 0.62)
        ctx.arc(0, 0, r, 0, math.tau)
        ctx.restore()
        if part == "picture":
            ctx.set_source_rgba(*rgb(INK))
            ctx.set_line_width(4.4)
            ctx.stroke_preserve()
            ctx.set_source_rgba(*rgb(ROPE))
            ctx.set_line_width(2.4)
            ctx.stroke()
        else:
            ctx.set_source_rgba(*rgb(WHITE))
            ctx.set_line_width(2.0)
            ctx.stroke()
    ctx.move_to(12, 12 + dy)
    ctx.curve_to(13, 15 + dy, 14, 16 + dy, 15, 17 + dy)
    if part == "picture":
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(4.0)
        ctx.stroke_preserve()
        ctx.set_source_rgba(*rgb(ROPE))
        ctx.set_line_width(2.0)
        ctx.stroke()
    else:
        ctx.set_source_rgba(*rgb(WHITE))
        ctx.set_line_width(1.8)
        ctx.stroke()


# --- the kick bar ------------------------------------------------------------

def make_kick_bar():
    w, h = 200, 26
    surface, ctx = new_surface(w, h)
    rounded_rect(ctx, 3.5, 4.5, w - 7, h - 9, 7.5)
    ctx.set_source_rgba(*rgb(PAPER_SHADE))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.0)
    ctx.stroke()
    save_png(soft_shadow(to_image(surface), offset=(1, 1), radius=1.0, opacity=0.25),
             out_path("gfx", "ballkick_bar_track.png"))

    bw, bh = 188, 12
    surface, ctx = new_surface(bw, bh)
    rounded_rect(ctx, 1.0, 1.0, bw - 2.0, bh - 2.0, 5.0)
    import cairo
    grad = cairo.LinearGradient(0, 0, 0, bh)
    grad.add_color_stop_rgba(0.0, *rgb((252, 222, 130)))
    grad.add_color_stop_rgba(0.6, *rgb(STAR))
    grad.add_color_stop_rgba(1.0, *rgb(STAR_DEEP))
    ctx.set_source(grad)
    ctx.fill()
    ctx.save()
    rounded_rect(ctx, 1.0, 1.0, bw - 2.0, bh - 2.0, 5.0)
    ctx.clip()
    ctx.set_source_rgba(*rgb(INK, 0.18))
    ctx.set_line_width(1.0)
    for x in range(-bh, bw, 6):
        ctx.move_to(x, bh)
        ctx.line_to(x + bh, 0)
    ctx.stroke()
    ctx.restore()
    save_png(to_image(surface), out_path("gfx", "ballkick_bar_fill.png"))

    write_text(out_path("gfx", "ballkick_bar.xml"), """<!-- The kick bar: shown after a kick on the ball, its fill shrinks from the right while the time-out runs down. -->
<!-- A 200 x 26 track centred at the top of the 1024 x 768 screen, with the 188 x 12 fill inside it. -->
<Sprite type="sprite_slider" resize_rect="1">
  <BottomRect x="412" y="18" w="200" h="26"/>
  <TopRect x="418" y="25" w="188" h="12"/>
  <TopSprite>data/gfx/ballkick_bar_fill.png</TopSprite>
  <BottomSprite>data/gfx/ballkick_bar_track.png</BottomSprite>
  <Value>1</Value>
</Sprite>
""")


def make_game_colors():
    lines = ["<!-- The player's drawing colours: the mouse wheel steps through them. -->",
             "<ColorScheme>", "  <CurrentColor>0</CurrentColor>"]
    for r, g, b in GAME_COLORS:
        lines.append('  <Color r="%d" g="%d" b="%d" a="255" _hex="%02X%02X%02XFF"/>' % (r, g, b, b, g, r))
    lines.append("</ColorScheme>")
    write_text(out_path("gfx", "game_colors.xml"), "\n".join(lines) + "\n")


if __name__ == "__main__":
    make_sheet("cursor_draw", 72, 72, pencil, "The drawing cursor: a pencil, its tip at (1, 70).", 5,
               overlay="cursor_color")
    make_sheet("cursor_kickball", 60, 48, kickball, "Over the ball: a boot, its toe at (9, 10).", 5)
    make_sheet("cursor_cantkickball", 56, 52, cantkickball,
               "Over the ball while the kick bar runs: a crossed boot at (10, 15).", 5)
    make_sheet("cursor_arrow", 32, 32, arrow, "The move arrow, its tip at (1, 1).", 5)
    make_sheet("cursor_rope", 32, 32, rope, "The rope cursor: a hook at (6, 10) and a coil.", 5,
               overlay="cursor_rope_color")
    make_kick_bar()
    make_game_colors()
