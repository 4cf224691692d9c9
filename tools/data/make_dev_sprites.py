#!/usr/bin/python3
"""The sprite the graphics check turns: a clock hand 100 pixels long that
stands on its pivot, drawn so that any wrong rotation shows at once (the
pivot ring at the foot, a star-coloured tip, a ball-red half on the left).
The check turns it about (0, 100) of its picture, the pivot's centre.

Writes game/data/dev/rotation_tester.png and rotation_tester.xml.
"""

from tazzle_art import BALL, INK, PAPER, STAR, new_surface, out_path, rgb, save_png, to_image

W, H = 24, 112
# The pivot's centre in the picture: the rotation centre the check sets is
# measured from the sprite's origin, its top left corner.
PIVOT = (0.0, 100.0)


def rotation_tester():
    surface, ctx = new_surface(W, H)
    px, py = PIVOT
    # The hand: a slim blade from the pivot up to a point, right half paper,
    # left half ball-red, so a mirrored picture is seen too.
    ctx.move_to(px, 6.0)
    ctx.line_to(px + 9.0, 26.0)
    ctx.line_to(px + 5.0, py)
    ctx.line_to(px, py)
    ctx.close_path()
    ctx.set_source_rgba(*rgb(PAPER))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.0)
    ctx.stroke()
    ctx.move_to(px, 6.0)
    ctx.line_to(px + 9.0, 26.0)
    ctx.line_to(px, 26.0)
    ctx.close_path()
    ctx.set_source_rgba(*rgb(STAR))
    ctx.fill()
    ctx.rectangle(px, 26.0, 3.0, py - 26.0)
    ctx.set_source_rgba(*rgb(BALL))
    ctx.fill()
    # The pivot ring.
    ctx.arc(px, py, 9.0, -1.5708, 1.5708)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(3.0)
    ctx.stroke()
    return to_image(surface)


def main():
    save_png(rotation_tester(), out_path("dev", "rotation_tester.png"))
    with open(out_path("dev", "rotation_tester.xml"), "w", encoding="utf-8") as f:
        f.write(
            "<!-- The graphics check's hand: turned about its pivot at (0, 100). -->\n"
            '<Sprite type="sprite_base">\n'
            "  <ImageFilename>data/dev/rotation_tester.png</ImageFilename>\n"
            f'  <ImageRect x="0" y="0" w="{W}" h="{H}"/>\n'
            "  <Z>10</Z>\n"
            "  <Alpha>255</Alpha>\n"
            "</Sprite>\n"
        )


if __name__ == "__main__":
    main()
