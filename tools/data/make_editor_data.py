#!/usr/bin/python3
"""The level editor's data.

Writes game/data/editor/:
- editor_colors.xml: the editor's drawing colours (root "ColorScheme"), a
  handful of clearly different ones; the mouse wheel steps through them.
- camera_editor.xml and camera_playable.xml (root "CameraTarget"): where the
  camera goes while editing and while the level is tried out; both show the
  whole 1024 x 768 scene.

Writes game/data/gfx/editor/:
- editor_background.xml: squared paper behind the level while editing, with
  the strip below the scene's bottom edge (y over 770) marked in red, where a
  dropped thing is deleted.
- editor_blackhole.xml: the dark backdrop fixed on the screen behind it.
- center_point.xml: the cross at the centre of a selection.
- rotation_point.xml: the selection's rotation handle, with the animations
  "mouse_out" and "mouse_over" (lit).

And game/data/gfx/pin_01.xml: the wall pin of type 1, a grey head.
"""

import math

from make_pin_sprites import make_sheet, pin_head
from tazzle_art import (INK, PAPER, WHITE, new_surface, out_path, rgb, save_png, to_image,
                        two_cell_sprite_xml, write_text)

EDITOR_COLORS = [
    (40, 70, 190),
    (200, 50, 45),
    (40, 140, 60),
    (235, 150, 20),
    (120, 50, 160),
    (20, 140, 160),
]


def colour_scheme():
    lines = ["<!-- The level editor's drawing colours: the mouse wheel steps through them. -->",
             "<ColorScheme>", "  <CurrentColor>0</CurrentColor>"]
    for r, g, b in EDITOR_COLORS:
        lines.append('  <Color r="%d" g="%d" b="%d" a="255"/>' % (r, g, b))
    lines.append("</ColorScheme>")
    write_text(out_path("editor", "editor_colors.xml"), "\n".join(lines) + "\n")


def camera_target(name, comment, scale=1, offset_y=384):
    write_text(out_path("editor", name), """<!-- %s -->
<CameraTarget angle_filter="0" scale_filter="0" offset_filter="0">
  <Angle>0</Angle>
  <Scale>%s</Scale>
  <Offset x="512" y="%d"/>
</CameraTarget>
""" % (comment, scale, offset_y))


def plain_sprite(path, image, w, h, z, comment):
    write_text(path, """<!-- %s -->
<Sprite type="sprite_base">
  <ImageFilename>data/gfx/editor/%s</ImageFilename>
  <ImageRect x="0" y="0" w="%d" h="%d"/>
  <Z>%d</Z>
  <Alpha>255</Alpha>
</Sprite>
""" % (comment, image, w, h, z))


def background():
    w, h = 1024, 768
    surface, ctx = new_surface(w, h)
    ctx.set_source_rgba(*rgb(PAPER))
    ctx.paint()
    # Squares of one metre (32 pixels) from the camera's origin (512, 584).
    ctx.set_line_width(1.0)
    for x in range(512 % 32, w, 32):
        ctx.move_to(x + 0.5, 0)
        ctx.line_to(x + 0.5, h)
    for y in range(584 % 32, h, 32):
        ctx.move_to(0, y + 0.5)
        ctx.line_to(w, y + 0.5)
    ctx.set_source_rgba(*rgb((150, 180, 210), 0.45))
    ctx.stroke()
    # The bottom strip: a thing dropped there is deleted.
    ctx.rectangle(0, 762, w, 6)
    ctx.set_source_rgba(*rgb((200, 60, 50), 0.55))
    ctx.fill()
    save_png(to_image(surface), out_path("gfx", "editor", "editor_background.png"))
    plain_sprite(out_path("gfx", "editor", "editor_background.xml"), "editor_background.png", w, h,
                 15000, "Squared paper behind the level while editing; red below, where drops are deleted.")


def blackhole():
    surface, ctx = new_surface(1024, 768)
    ctx.set_source_rgba(*rgb((28, 30, 44)))
    ctx.paint()
    save_png(to_image(surface), out_path("gfx", "editor", "editor_blackhole.png"))
    plain_sprite(out_path("gfx", "editor", "editor_blackhole.xml"), "editor_blackhole.png", 1024, 768,
                 20000, "The editor's backdrop, fixed on the screen behind everything.")


def center_point():
    size = 18
    surface, ctx = new_surface(size, size)
    c = size / 2.0
    for width, colour in ((4.0, WHITE), (2.0, INK)):
        ctx.set_line_width(width)
        ctx.set_source_rgba(*rgb(colour))
        ctx.move_to(c - 7, c)
        ctx.line_to(c + 7, c)
        ctx.move_to(c, c - 7)
        ctx.line_to(c, c + 7)
        ctx.stroke()
    ctx.arc(c, c, 2.5, 0, math.tau)
    ctx.set_source_rgba(*rgb((200, 50, 45)))
    ctx.fill()
    save_png(to_image(surface), out_path("gfx", "editor", "center_point.png"))
    plain_sprite(out_path("gfx", "editor", "center_point.xml"), "center_point.png", size, size, 5,
                 "The cross at the centre of the editor's selection.")


def rotation_point():
    cell = 20
    surface, ctx = new_surface(cell * 2, cell)
    for i, lit in enumerate((False, True)):
        cx, cy = cell * i + cell / 2.0, cell / 2.0
        ctx.arc(cx, cy, 7.0, 0, math.tau)
        ctx.set_source_rgba(*rgb((250, 200, 70) if lit else WHITE))
        ctx.fill_preserve()
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(1.8)
        ctx.stroke()
        # A turning arrow inside the ring.
        ctx.set_line_width(1.6)
        ctx.arc(cx, cy, 3.8, -math.pi * 0.9, math.pi * 0.4)
        ctx.stroke()
        ax, ay = cx + 3.8 * math.cos(math.pi * 0.4), cy + 3.8 * math.sin(math.pi * 0.4)
        ctx.move_to(ax - 2.8, ay - 0.2)
        ctx.line_to(ax, ay)
        ctx.line_to(ax + 0.6, ay - 2.8)
        ctx.stroke()
    save_png(to_image(surface), out_path("gfx", "editor", "rotation_point.png"))
    xml = two_cell_sprite_xml("The editor selection's rotation handle.",
                              "mouse_out: the first cell; mouse_over: the second, lit under the mouse.",
                              "editor/rotation_point.png", cell, cell, 5, "mouse_out", "mouse_over", 100)
    write_text(out_path("gfx", "editor", "rotation_point.xml"), xml)


def wall_pin_one():
    make_sheet("pin_01", lambda ctx, x, y, lifted: pin_head(ctx, x, y, 8.5, (150, 150, 160), lifted),
               "A wall pin with a grey head.")


if __name__ == "__main__":
    colour_scheme()
    # Zoomed out so that the toolbars below the page (y 768 to 903) show: the
    # offset is where the centre of the scene (512, 384) lands on the screen.
    camera_target("camera_editor.xml", "The camera while the level is edited: the page and the toolbars below it.",
                  0.85, 326)
    camera_target("camera_playable.xml", "The camera while the level is tried out: the whole scene.")
    background()
    blackhole()
    center_point()
    rotation_point()
    wall_pin_one()
