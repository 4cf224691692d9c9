#!/usr/bin/python3
"""The cinematic movie bar of the game task.

Writes, under game/data/gfx/:
  movie_bar.png   a 1030 x 81 ink-dark band with a faint paper-coloured
                  pencil rule along both long edges (the top bar shows its
                  lower edge, the bottom bar its upper one)
  movie_bar.xml   its sprite description, drawn above the level (z 10)
"""

from tazzle_art import INK, PAPER_SHADE, new_surface, out_path, rgb, save_png, to_image

W, H = 1030, 81


def make_bar():
    surface, ctx = new_surface(W, H)
    ctx.set_source_rgba(*rgb(INK))
    ctx.rectangle(0, 0, W, H)
    ctx.fill()
    # A pencil rule a little inside each long edge.
    ctx.set_line_width(1.5)
    for y in (5.5, H - 5.5):
        ctx.set_source_rgba(*rgb(PAPER_SHADE, 0.35))
        ctx.move_to(0, y)
        ctx.line_to(W, y)
        ctx.stroke()
    save_png(to_image(surface), out_path("gfx", "movie_bar.png"))


DESCRIPTION = """<!-- The movie bar: a dark band for the cinematic bars at the top and bottom of the screen. -->
<Sprite type="sprite_base">
  <ImageFilename>data/gfx/movie_bar.png</ImageFilename>
  <ImageRect x="0" y="0" w="%d" h="%d"/>
  <Z>10</Z>
  <Alpha>255</Alpha>
</Sprite>
""" % (W, H)


if __name__ == "__main__":
    make_bar()
    with open(out_path("gfx", "movie_bar.xml"), "w") as f:
        f.write(DESCRIPTION)
