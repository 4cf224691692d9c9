#!/usr/bin/python3
"""The main menu, the pause menus, the on-screen menu button and the
load-level screen.

The main menu's picture is a sketchbook page: a pale sky over a green hill,
a tree at the left whose three outer branches sway and whose apple swings,
four clouds (one of them a penguin) drifting right to left, the game's name
in ink and torn paper edges at both sides. The buttons are paper cards with
a coloured wash and the game's ink font; each has an "_over" picture, a
warmer copy shown while the pointer is over it.

Writes under game/data/gfx/ui/: mainmenu_text_button_{blue,green,yellow,red},
pause_text_button_{blue,green,yellow,red}, pause_close_button (.xml, .png,
_over.png), pause_background.xml + .png, pause_title.png,
main_menu_background, main_menu_logo, main_menu_branch_01..04, main_menu_cloud_tux,
main_menu_cloud_02..04, main_menu_ripped_left/right, main_menu_apple,
main_menu_blackhole, main_menu_playground, main_menu_welcome,
main_menu_login, openmenu_background, openmenu_menu_button,
loadmenu_background, loadmenu_levelnum, loadmenu_prev_button,
loadmenu_next_button, loadmenu_exit_button; under game/data/gfx/:
logo_background, logo_text, new_game_message, mainmenu_camera_start.xml and
mainmenu_camera_ani.xml.
"""

import math
import random

import cairo
from PIL import Image, ImageChops, ImageDraw, ImageFont

from tazzle_art import (BALL, BALL_DEEP, INK, INK_SOFT, LEAF, PAPER, PAPER_DEEP, PAPER_SHADE, SKY,
                        STAR, STAR_DEEP, WHITE, new_surface, out_path, paper_grain, rgb,
                        rounded_rect, rounded_star, save_png, smooth_closed, soft_shadow, to_image,
                        wobble_circle, write_text)
from tazzle_art import OTHER_LANGUAGES, language, note_words, tr

BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# The washes of the four button colours, and their warmer hover tints.
WASHES = {
    "blue": ((150, 190, 222), (178, 212, 238)),
    "green": ((160, 204, 140), (188, 226, 166)),
    "yellow": ((242, 212, 118), (252, 228, 150)),
    "red": ((232, 150, 128), (246, 178, 156)),
}


def ui(name):
    return out_path("gfx", "ui", name)


def gfx(name):
    return out_path("gfx", name)


def plain_xml(comment, image, x, y, w, h, z, centre=None):
    centre_line = ""
    if centre is not None:
        centre_line = '  <CenterPoint x="%d" y="%d"/>\n' % centre
    return """<!-- %s -->
<Sprite type="sprite_base">
  <ImageFilename>%s</ImageFilename>
%s  <ImageRect x="%d" y="%d" w="%d" h="%d"/>
  <Z>%d</Z>
  <Alpha>255</Alpha>
</Sprite>
""" % (comment, image, centre_line, x, y, w, h, z)


def text_xml(comment, backdrop, x, y, w, h, z, font, font_rect, text=""):
    fx, fy, fw, fh = font_rect
    text_line = "  <Text>%s</Text>\n" % text if text else ""
    return """<!-- %s -->
<Sprite type="sprite_text">
  <ImageRect x="%d" y="%d" w="%d" h="%d"/>
  <Z>%d</Z>
  <Alpha>255</Alpha>
  <FontStartPosition x="%d" y="%d"/>
  <FontRect x="%d" y="%d" w="%d" h="%d"/>
%s  <HackAnimation>0</HackAnimation>
  <BackdropFile>%s</BackdropFile>
  <FontFile>%s</FontFile>
  <FontAlignment>center</FontAlignment>
</Sprite>
""" % (comment, x, y, w, h, z, fx, fy, fx, fy, fw, fh, text_line, backdrop, font)


def outline(ctx, width=2.0, colour=INK, alpha=1.0):
    ctx.set_source_rgba(*rgb(colour, alpha))
    ctx.set_line_width(width)
    ctx.stroke()


def filled_box(w, h, box, radius, colour, line):
    """A w x h surface with a rounded box (x, y, width, height) filled and
    outlined in ink; the context stays open for more drawing."""
    surface, ctx = new_surface(w, h)
    rounded_rect(ctx, *box, radius)
    ctx.set_source_rgba(*rgb(colour))
    ctx.fill_preserve()
    outline(ctx, line)
    return surface, ctx


def card(w, h, wash, seed, radius=12, margin=4):
    """A paper card with a coloured wash, an ink rim and a soft shadow."""
    rng = random.Random(seed)
    surface, ctx = new_surface(w, h)
    iw, ih = w - 2 * margin, h - 2 * margin
    rounded_rect(ctx, margin, margin - 1, iw, ih, radius)
    grad = cairo.LinearGradient(0, margin, 0, margin + ih)
    grad.add_color_stop_rgba(0.0, *rgb(tuple(min(255, c + 18) for c in wash)))
    grad.add_color_stop_rgba(1.0, *rgb(wash))
    ctx.set_source(grad)
    ctx.fill_preserve()
    outline(ctx, 2.2)
    # A pencil line under the top edge and a few strokes of hatching.
    ctx.set_source_rgba(*rgb(WHITE, 0.45))
    ctx.set_line_width(1.2)
    ctx.move_to(margin + radius, margin + 3.5)
    ctx.line_to(w - margin - radius, margin + 3.5)
    ctx.stroke()
    ctx.set_source_rgba(*rgb(INK, 0.10))
    ctx.set_line_width(1.0)
    for i in range(6):
        x = margin + 10 + i * 7 + rng.uniform(-1, 1)
        ctx.move_to(x, h - margin - 6)
        ctx.line_to(x + 8, h - margin - 14)
        ctx.stroke()
    image = to_image(surface)
    return soft_shadow(image, offset=(2, 2), radius=2.0, opacity=0.3)


def text_button(prefix, colour, w, h, font, font_h, comment, seed):
    wash, warm = WASHES[colour]
    name = "%s_%s" % (prefix, colour)
    save_png(card(w, h, wash, seed), ui(name + ".png"))
    save_png(card(w, h, warm, seed), ui(name + "_over.png"))
    write_text(ui(name + ".xml"),
               text_xml(comment % colour, "data/gfx/ui/%s.png" % name, 0, 0, w, h, 100,
                        font, (0, (h - font_h) // 2 - 1, w, font_h)))


def font_image(text, size, colour=INK, pad=8, shadow=True):
    """A line of text set in DejaVu Sans Bold, in ink with a soft shadow."""
    note_words(text)
    font = ImageFont.truetype(BOLD, size)
    left, top, right, bottom = font.getbbox(text)
    w, h = right - left + 2 * pad, bottom - top + 2 * pad
    image = Image.new("RGBA", (w, h), colour + (0,))
    ImageDraw.Draw(image).text((pad - left, pad - top), text, font=font, fill=colour + (255,))
    if shadow:
        image = soft_shadow(image, offset=(2, 3), radius=2.0, opacity=0.3)
    return image


def paste_centre(base, image, cx, cy):
    base.alpha_composite(image, (int(cx - image.width / 2), int(cy - image.height / 2)))


# ---------------------------------------------------------------------------
# Buttons and pause-menu decor.

def make_buttons():
    for i, colour in enumerate(WASHES):
        text_button("mainmenu_text_button", colour, 522, 60, "data/fonts/sans_bold_24.ogf", 32,
                    "A main-menu button: a %s paper card of 522 x 60 with a centred ink label.",
                    10 + i)
        text_button("pause_text_button", colour, 475, 50, "data/fonts/sans_bold_24.ogf", 32,
                    "A pause-menu button: a %s paper card of 475 x 50 with a centred ink label.",
                    20 + i)
    # The close button: a small grey-blue card.
    for suffix, wash in (("", (196, 200, 214)), ("_over", (216, 220, 232))):
        save_png(card(123, 54, wash, 31, radius=10), ui("pause_close_button%s.png" % suffix))
    write_text(ui("pause_close_button.xml"),
               text_xml("The pause menus' close button: a 123 x 54 card with a sans_16 label.",
                        "data/gfx/ui/pause_close_button.png", 0, 0, 123, 54, 100,
                        "data/fonts/sans_16.ogf", (0, 15, 123, 20)))


def make_pause_decor():
    w, h = 475, 529
    sheet = paper_grain(w, h, seed=41, strength=3)
    surface, ctx = new_surface(w, h)
    grad = cairo.RadialGradient(w * 0.5, h * 0.4, 60, w * 0.5, h * 0.5, w * 0.8)
    grad.add_color_stop_rgba(0.0, *rgb(PAPER_SHADE, 0.0))
    grad.add_color_stop_rgba(1.0, *rgb(PAPER_DEEP, 0.6))
    ctx.set_source(grad)
    ctx.paint()
    sheet = Image.alpha_composite(sheet, to_image(surface))
    mask_surface, ctx = new_surface(w, h)
    rounded_rect(ctx, 3, 3, w - 6, h - 6, 16)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()
    mask = to_image(mask_surface).getchannel("A")
    card_image = Image.new("RGBA", (w, h), INK + (0,))
    card_image.paste(sheet, (0, 0), mask)
    rim, ctx = new_surface(w, h)
    rounded_rect(ctx, 4.5, 4.5, w - 9, h - 9, 15)
    outline(ctx, 3.0)
    rounded_rect(ctx, 11.5, 11.5, w - 23, h - 23, 10)
    outline(ctx, 1.0, INK_SOFT, 0.35)
    card_image = Image.alpha_composite(card_image, to_image(rim))
    save_png(card_image, ui("pause_background.png"))
    write_text(ui("pause_background.xml"),
               plain_xml("The pause menus' sheet, 475 x 529, behind their buttons.",
                         "data/gfx/ui/pause_background.png", 0, 0, w, h, 100))

    # The title: a star-yellow tab with "Pause" in ink.
    tw, th = 146, 53
    surface, ctx = filled_box(tw, th, (3, -12, tw - 6, th + 9), 12, STAR, 2.5)
    title = to_image(surface)
    paste_centre(title, font_image("Pause", 24, shadow=False), tw / 2, th / 2 - 2)
    save_png(title, ui("pause_title.png"))


# ---------------------------------------------------------------------------
# The main menu's picture.

def sky_and_hill(w, h):
    page = paper_grain(w, h, seed=51, strength=3)
    surface, ctx = new_surface(w, h)
    grad = cairo.LinearGradient(0, 0, 0, h)
    grad.add_color_stop_rgba(0.0, *rgb(SKY, 0.55))
    grad.add_color_stop_rgba(0.55, *rgb((190, 214, 226), 0.35))
    grad.add_color_stop_rgba(1.0, *rgb(PAPER, 0.0))
    ctx.set_source(grad)
    ctx.paint()
    # Two hills, the far one paler.
    ctx.move_to(0, 600)
    ctx.curve_to(220, 540, 420, 560, 620, 600)
    ctx.curve_to(800, 636, 920, 590, w, 570)
    ctx.line_to(w, h)
    ctx.line_to(0, h)
    ctx.close_path()
    ctx.set_source_rgba(*rgb((170, 200, 150)))
    ctx.fill_preserve()
    outline(ctx, 1.6, INK_SOFT, 0.6)
    ctx.move_to(0, 668)
    ctx.curve_to(260, 630, 520, 700, 760, 672)
    ctx.curve_to(880, 660, 960, 650, w, 656)
    ctx.line_to(w, h)
    ctx.line_to(0, h)
    ctx.close_path()
    ctx.set_source_rgba(*rgb(LEAF))
    ctx.fill_preserve()
    outline(ctx, 2.0)
    # Grass strokes.
    rng = random.Random(52)
    ctx.set_source_rgba(*rgb(INK, 0.35))
    ctx.set_line_width(1.2)
    for _ in range(90):
        x = rng.uniform(0, w)
        y = rng.uniform(690, h - 8)
        ctx.move_to(x, y)
        ctx.line_to(x + rng.uniform(-3, 3), y - rng.uniform(5, 10))
        ctx.stroke()
    # The trunk of the tree at the left.
    ctx.move_to(120, 700)
    ctx.curve_to(140, 560, 130, 420, 150, 330)
    ctx.line_to(190, 330)
    ctx.curve_to(185, 430, 200, 560, 230, 700)
    ctx.close_path()
    ctx.set_source_rgba(*rgb((150, 110, 78)))
    ctx.fill_preserve()
    outline(ctx, 2.4)
    ctx.set_source_rgba(*rgb(INK, 0.3))
    ctx.set_line_width(1.0)
    for y in range(380, 680, 28):
        ctx.move_to(150 + (y % 7), y)
        ctx.curve_to(160, y + 6, 170, y + 4, 180, y + 12)
        ctx.stroke()
    page = Image.alpha_composite(page, to_image(surface))
    return page


def logo_image(w, h):
    """The game's name, high in the middle of the page, with a star over the
    i-less dot: a layer of its own, so that the clouds pass behind it. Gives
    the picture cut to its ink and the corner where it stands on the page."""
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    name = font_image("Tazzle", 110)
    paste_centre(layer, name, w / 2 + 40, 150)
    star_surface, ctx = new_surface(w, h)
    rounded_star(ctx, w / 2 + 230, 100, 30, 13)
    ctx.set_source_rgba(*rgb(STAR))
    ctx.fill_preserve()
    outline(ctx, 2.2, STAR_DEEP)
    layer = Image.alpha_composite(layer, soft_shadow(to_image(star_surface)))
    box = layer.getchannel("A").getbbox()
    return layer.crop(box), box[0], box[1]


def branch_image(length, thickness, leaves, seed, flip=False):
    """A branch growing to the right from (0, h/2), with leaf clumps."""
    rng = random.Random(seed)
    w, h = length + 60, 150
    surface, ctx = new_surface(w, h)
    cy = h / 2
    ctx.move_to(0, cy - thickness / 2)
    ctx.curve_to(length * 0.4, cy - thickness * 0.8, length * 0.7, cy - 6, length, cy - 2)
    ctx.line_to(length, cy + 2)
    ctx.curve_to(length * 0.7, cy + 6, length * 0.4, cy + thickness * 0.2, 0, cy + thickness / 2)
    ctx.close_path()
    ctx.set_source_rgba(*rgb((150, 110, 78)))
    ctx.fill_preserve()
    outline(ctx, 2.0)
    for i in range(leaves):
        t = 0.35 + 0.65 * i / max(1, leaves - 1)
        x = length * t + rng.uniform(-10, 10)
        y = cy + rng.uniform(-30, 14)
        r = rng.uniform(22, 34)
        wobble_circle(ctx, x, y, r, rng, amount=2.5)
        ctx.set_source_rgba(*rgb(tuple(max(0, c - rng.randint(0, 30)) for c in LEAF)))
        ctx.fill_preserve()
        outline(ctx, 1.8)
    image = soft_shadow(to_image(surface), offset=(3, 4), radius=3.0, opacity=0.25)
    if flip:
        image = image.transpose(Image.FLIP_LEFT_RIGHT)
    return image


def cloud_image(w, h, seed, tux=False):
    rng = random.Random(seed)
    surface, ctx = new_surface(w, h)
    puffs = []
    n = 5
    for i in range(n):
        x = w * (0.18 + 0.64 * i / (n - 1))
        r = h * rng.uniform(0.24, 0.34)
        puffs.append((x, h * 0.58 - r * 0.4, r))
    for x, y, r in puffs:
        wobble_circle(ctx, x, y, r, rng, amount=1.5)
        ctx.set_source_rgba(*rgb(WHITE))
        ctx.fill()
    rounded_rect(ctx, w * 0.12, h * 0.48, w * 0.76, h * 0.3, h * 0.15)
    ctx.fill()
    # The outline: the union's rim drawn as the puffs' outer arcs.
    cloud = to_image(surface)
    rim_surface, ctx = new_surface(w, h)
    for x, y, r in puffs:
        wobble_circle(ctx, x, y, r + 1, rng, amount=1.5)
    rounded_rect(ctx, w * 0.12, h * 0.48, w * 0.76, h * 0.3, h * 0.15)
    ctx.set_source_rgba(*rgb(INK_SOFT, 0.8))
    ctx.set_line_width(2.0)
    ctx.stroke()
    rim = to_image(rim_surface)
    # Only the rim outside the white fill stays.
    rim_alpha = rim.getchannel("A")
    fill_alpha = cloud.getchannel("A").point(lambda v: 255 - v)
    rim.putalpha(ImageChops.multiply(rim_alpha, fill_alpha))
    cloud = Image.alpha_composite(rim, cloud)
    if tux:
        face, ctx = new_surface(w, h)
        cx, cy = w * 0.5, h * 0.55
        # A penguin's head peeking out of the cloud.
        ctx.arc(cx, cy - h * 0.18, h * 0.2, 0, math.tau)
        ctx.set_source_rgba(*rgb(INK))
        ctx.fill()
        ctx.save()
        ctx.translate(cx, cy - h * 0.14)
        ctx.scale(1.0, 0.8)
        ctx.arc(0, 0, h * 0.13, 0, math.tau)
        ctx.restore()
        ctx.set_source_rgba(*rgb(WHITE))
        ctx.fill()
        for dx in (-0.05, 0.05):
            ctx.arc(cx + dx * w * 0.6, cy - h * 0.2, h * 0.028, 0, math.tau)
            ctx.set_source_rgba(*rgb(INK))
            ctx.fill()
        ctx.move_to(cx - h * 0.06, cy - h * 0.1)
        ctx.line_to(cx + h * 0.06, cy - h * 0.1)
        ctx.line_to(cx, cy - h * 0.02)
        ctx.close_path()
        ctx.set_source_rgba(*rgb(STAR))
        ctx.fill_preserve()
        outline(ctx, 1.0, STAR_DEEP)
        head = to_image(face)
        # The cloud's body stays in front of the penguin's neck.
        keep = Image.new("L", (w, h), 0)
        keep.paste(255, (0, 0, w, int(h * 0.5)))
        head.putalpha(ImageChops.multiply(head.getchannel("A"), keep))
        cloud = Image.alpha_composite(cloud, head)
    return soft_shadow(cloud, offset=(0, 4), radius=4.0, opacity=0.15, colour=SKY)


def ripped_edge(h, left):
    w = 48
    rng = random.Random(61 if left else 62)
    surface, ctx = new_surface(w, h)
    pts = []
    for y in range(0, h + 16, 16):
        pts.append((w * 0.55 + rng.uniform(-9, 9), y))
    if left:
        ctx.move_to(0, 0)
        for p in pts:
            ctx.line_to(*p)
        ctx.line_to(0, h)
    else:
        ctx.move_to(w, 0)
        for x, y in pts:
            ctx.line_to(w - x, y)
        ctx.line_to(w, h)
    ctx.close_path()
    ctx.set_source_rgba(*rgb(PAPER_DEEP))
    ctx.fill_preserve()
    outline(ctx, 1.6, INK_SOFT, 0.9)
    return soft_shadow(to_image(surface), offset=(3 if left else -3, 0), radius=3.0, opacity=0.3)


def apple_image():
    w, h = 44, 70
    surface, ctx = new_surface(w, h)
    # The stalk from the top middle (the pivot), then the apple.
    ctx.move_to(w / 2, 0)
    ctx.curve_to(w / 2 + 2, 10, w / 2 - 2, 18, w / 2, 26)
    outline(ctx, 2.4, (110, 80, 56))
    ctx.move_to(w / 2, 28)
    ctx.curve_to(w / 2 + 12, 20, w - 2, 30, w - 3, 46)
    ctx.curve_to(w - 4, 62, w / 2 + 6, 68, w / 2, 64)
    ctx.curve_to(w / 2 - 6, 68, 4, 62, 3, 46)
    ctx.curve_to(2, 30, w / 2 - 12, 20, w / 2, 28)
    ctx.close_path()
    grad = cairo.RadialGradient(w * 0.38, 40, 2, w * 0.5, 46, 24)
    grad.add_color_stop_rgba(0.0, *rgb((240, 120, 96)))
    grad.add_color_stop_rgba(1.0, *rgb(BALL_DEEP))
    ctx.set_source(grad)
    ctx.fill_preserve()
    outline(ctx, 2.0)
    ctx.move_to(w / 2 + 1, 20)
    ctx.curve_to(w / 2 + 8, 12, w / 2 + 16, 14, w / 2 + 18, 18)
    ctx.curve_to(w / 2 + 12, 22, w / 2 + 6, 22, w / 2 + 1, 20)
    ctx.set_source_rgba(*rgb(LEAF))
    ctx.fill_preserve()
    outline(ctx, 1.2)
    ctx.arc(w * 0.36, 40, 4, 0, math.tau)
    ctx.set_source_rgba(*rgb(WHITE, 0.6))
    ctx.fill()
    return to_image(surface)


def make_main_menu_picture():
    w, h = 1024, 768
    save_png(sky_and_hill(w, h), ui("main_menu_background.png"))
    write_text(ui("main_menu_background.xml"),
               plain_xml("The main menu's page: sky, hills and the tree's trunk.",
                         "data/gfx/ui/main_menu_background.png", 0, 0, w, h, 9000))
    # The name in front of the clouds (8500) and behind the branches.
    logo, lx, ly = logo_image(w, h)
    save_png(logo, ui("main_menu_logo.png"))
    write_text(ui("main_menu_logo.xml"),
               plain_xml("The game's name on the main menu's page, in front of the clouds.",
                         "data/gfx/ui/main_menu_logo.png", lx, ly, logo.width, logo.height, 8400))
    # The branches: 1 is the still one low on the trunk; 2 sways up, 3 and
    # 4 down. Each turns about the point where it meets the trunk.
    branches = [
        # (length, thickness, leaves, x, y, flip)
        (150, 22, 3, 178, 470, False),
        (260, 26, 5, 176, 330, False),
        (190, 22, 4, 176, 400, False),
        (130, 20, 3, 10, 340, True),
    ]
    for n, (length, thick, leaves, x, y, flip) in enumerate(branches, start=1):
        image = branch_image(length, thick, leaves, 70 + n, flip)
        name = "main_menu_branch_0%d" % n
        save_png(image, ui(name + ".png"))
        pivot = (image.width, image.height // 2) if flip else (0, image.height // 2)
        top = y - image.height // 2
        left = x - image.width + 150 if flip else x
        write_text(ui(name + ".xml"),
                   plain_xml("A branch of the main menu's tree, turning about its foot.",
                             "data/gfx/ui/%s.png" % name, left, top, image.width, image.height,
                             8000 - n, pivot))
    clouds = [("main_menu_cloud_tux", 200, 120, 81, True), ("main_menu_cloud_02", 220, 110, 82, False),
              ("main_menu_cloud_03", 170, 90, 83, False), ("main_menu_cloud_04", 250, 120, 84, False)]
    for name, cw, ch, seed, tux in clouds:
        save_png(cloud_image(cw, ch, seed, tux), ui(name + ".png"), matte=WHITE)
        write_text(ui(name + ".xml"),
                   plain_xml("A cloud drifting over the main menu's sky.",
                             "data/gfx/ui/%s.png" % name, 0, 0, cw, ch, 8500))
    for side, x in (("left", 0), ("right", 1024 - 48)):
        save_png(ripped_edge(h, side == "left"), ui("main_menu_ripped_%s.png" % side))
        write_text(ui("main_menu_ripped_%s.xml" % side),
                   plain_xml("The torn %s edge of the main menu's page." % side,
                             "data/gfx/ui/main_menu_ripped_%s.png" % side, x, 0, 48, h, 7000))
    save_png(apple_image(), ui("main_menu_apple.png"))
    write_text(ui("main_menu_apple.xml"),
               plain_xml("The apple under the tree's big branch, swinging from its stalk.",
                         "data/gfx/ui/main_menu_apple.png", 330, 352, 44, 70, 7500, (22, 0)))
    # The black hole: the burrow in the hill where the ball goes.
    surface, ctx = new_surface(120, 50)
    ctx.save()
    ctx.translate(60, 25)
    ctx.scale(1.0, 0.38)
    ctx.arc(0, 0, 54, 0, math.tau)
    ctx.restore()
    grad = cairo.RadialGradient(60, 25, 4, 60, 25, 54)
    grad.add_color_stop_rgba(0.0, *rgb(INK))
    grad.add_color_stop_rgba(1.0, *rgb(INK_SOFT))
    ctx.set_source(grad)
    ctx.fill_preserve()
    outline(ctx, 2.0)
    save_png(to_image(surface), ui("main_menu_blackhole.png"))
    write_text(ui("main_menu_blackhole.xml"),
               plain_xml("The burrow in the main menu's hill.",
                         "data/gfx/ui/main_menu_blackhole.png", 860, 690, 120, 50, 7400))


def make_main_menu_buttons():
    # The playground button: a sign post card at the bottom right.
    w, h = 190, 96
    surface, ctx = filled_box(w, h, (6, 6, w - 12, h - 30), 10, STAR, 2.4)
    ctx.rectangle(w / 2 - 5, h - 25, 10, 22)
    ctx.set_source_rgba(*rgb((150, 110, 78)))
    ctx.fill_preserve()
    outline(ctx, 2.0)
    sign = to_image(surface)
    paste_centre(sign, font_image(tr("Playground"), 20, shadow=False), w / 2, 38)
    sign = soft_shadow(sign)
    save_png(sign, ui("main_menu_playground.png"))
    write_text(ui("main_menu_playground.xml"),
               plain_xml("The playground sign: opens the level-sharing site.",
                         "data/gfx/ui/main_menu_playground.png", 820, 560, w, h, 200))
    # The welcome and login panels: a small card at the top right.
    for name, text, wash in (("main_menu_welcome", "", WASHES["green"][0]),
                             ("main_menu_login", "LOL_LOGIN", WASHES["blue"][0])):
        save_png(card(200, 56, wash, 91), ui(name + ".png"))
        write_text(ui(name + ".xml"),
                   text_xml("The main menu's %s panel at the top right." % name.split("_")[-1],
                            "data/gfx/ui/%s.png" % name, 806, 18, 200, 56, 200,
                            "data/fonts/sans_16.ogf", (0, 17, 200, 20), text))


# ---------------------------------------------------------------------------
# The logo and the new-game message.

def make_logo_and_message():
    w, h = 1024, 768
    page = paper_grain(w, h, seed=101, strength=3)
    save_png(page, gfx("logo_background.png"))
    write_text(gfx("logo_background.xml"),
               plain_xml("The logo screen's page.", "data/gfx/logo_background.png",
                         0, 0, w, h, -40))
    tw, th = 560, 220
    text = Image.new("RGBA", (tw, th), INK + (0,))
    paste_centre(text, font_image("Tazzle", 120), tw / 2, th / 2 - 20)
    paste_centre(text, font_image(tr("a game of drawn things"), 24, INK_SOFT, shadow=False),
                 tw / 2, th - 34)
    save_png(text, gfx("logo_text.png"))
    write_text(gfx("logo_text.xml"),
               plain_xml("The logo's words, faded in over the page.", "data/gfx/logo_text.png",
                         (w - tw) // 2, (h - th) // 2, tw, th, -45))
    mw, mh = 640, 200
    message = Image.new("RGBA", (mw, mh), INK + (0,))
    surface, ctx = filled_box(mw, mh, (8, 8, mw - 16, mh - 16), 18, PAPER, 3.0)
    message = Image.alpha_composite(message, soft_shadow(to_image(surface)))
    paste_centre(message, font_image(tr("A new game begins"), 44, shadow=False), mw / 2, 80)
    paste_centre(message, font_image(tr("Draw, and let the ball roll to the star."), 22, INK_SOFT,
                                     shadow=False), mw / 2, 140)
    save_png(message, gfx("new_game_message.png"))
    write_text(gfx("new_game_message.xml"),
               plain_xml("The message between New game and the first level.",
                         "data/gfx/new_game_message.png", (w - mw) // 2, (h - mh) // 2, mw, mh,
                         -50))
    # The camera flight: from near the apple out to the whole page. The start
    # keeps the name whole on the screen (its top some 36 pixels below the
    # screen's top edge at worst), and so does every frame of the flight:
    # position and zoom move with one easing, and both ends keep it in.
    write_text(gfx("mainmenu_camera_start.xml"), """<!-- Where the main menu's camera flight starts: close on the tree and its apple, the game's name whole above them. -->
<CameraTarget>
  <angle_filter>1</angle_filter>
  <scale_filter>1</scale_filter>
  <offset_filter>1</offset_filter>
  <Angle>-0.05</Angle>
  <Scale>1.6</Scale>
  <Offset x="330" y="560"/>
</CameraTarget>
""")
    write_text(gfx("mainmenu_camera_ani.xml"), """<!-- Where the main menu's camera flight ends: the whole page, as the buttons see it. -->
<CameraTarget>
  <angle_filter>1</angle_filter>
  <scale_filter>1</scale_filter>
  <offset_filter>1</offset_filter>
  <Angle>0</Angle>
  <Scale>1</Scale>
  <Offset x="512" y="384"/>
</CameraTarget>
""")


# ---------------------------------------------------------------------------
# The on-screen menu button and the load-level screen.

def make_open_menu():
    w, h = 116, 84
    surface, ctx = filled_box(w, h, (4, -14, w - 8, h + 10), 14, PAPER, 2.4)
    save_png(soft_shadow(to_image(surface)), ui("openmenu_background.png"))
    write_text(ui("openmenu_background.xml"),
               plain_xml("The on-screen menu button's tab at the top right.",
                         "data/gfx/ui/openmenu_background.png", 0, 0, w, h, 30))
    surface, ctx = new_surface(w, h)
    for i in range(3):
        y = 34 + i * 12
        ctx.move_to(36, y)
        ctx.line_to(w - 36, y)
    outline(ctx, 5.0)
    save_png(to_image(surface), ui("openmenu_menu_button.png"))
    write_text(ui("openmenu_menu_button.xml"),
               plain_xml("The on-screen menu button's three ink lines.",
                         "data/gfx/ui/openmenu_menu_button.png", 0, 0, w, h, 29))


def arrow_button(w, h, right):
    surface, ctx = filled_box(w, h, (4, 4, w - 8, h - 8), 10, WASHES["blue"][0], 2.2)
    cx, cy = w / 2, h / 2
    d = 1 if right else -1
    ctx.move_to(cx - d * 9, cy - 16)
    ctx.line_to(cx + d * 11, cy)
    ctx.line_to(cx - d * 9, cy + 16)
    outline(ctx, 5.0)
    return soft_shadow(to_image(surface))


def make_load_menu():
    w, h = 1024, 768
    page = paper_grain(w, h, seed=121, strength=3)
    paste_centre(page, font_image(tr("Choose a level"), 48), w / 2, 420)
    save_png(page, ui("loadmenu_background.png"))
    write_text(ui("loadmenu_background.xml"),
               plain_xml("The load-level screen's page.", "data/gfx/ui/loadmenu_background.png",
                         0, 0, w, h, 120))
    save_png(card(112, 125, WASHES["yellow"][0], 122, radius=14), ui("loadmenu_levelnum.png"))
    write_text(ui("loadmenu_levelnum.xml"),
               text_xml("A level's number card on the load-level screen.",
                        "data/gfx/ui/loadmenu_levelnum.png", 0, 0, 112, 125, 110,
                        "data/fonts/sans_bold_24.ogf", (0, 46, 112, 32)))
    for name, right in (("loadmenu_prev_button", False), ("loadmenu_next_button", True)):
        save_png(arrow_button(60, 86, right), ui(name + ".png"))
        write_text(ui(name + ".xml"),
                   plain_xml("An arrow of the load-level screen's row.",
                             "data/gfx/ui/%s.png" % name, 0, 0, 60, 86, 110))
    surface, ctx = filled_box(143, 132, (6, 6, 131, 120), 16, WASHES["red"][0], 2.4)
    ctx.move_to(48, 42)
    ctx.line_to(95, 90)
    ctx.move_to(95, 42)
    ctx.line_to(48, 90)
    outline(ctx, 7.0)
    save_png(soft_shadow(to_image(surface)), ui("loadmenu_exit_button.png"))
    write_text(ui("loadmenu_exit_button.xml"),
               plain_xml("The load-level screen's exit button.",
                         "data/gfx/ui/loadmenu_exit_button.png", 0, 0, 143, 132, 110))


if __name__ == "__main__":
    make_buttons()
    make_pause_decor()
    make_main_menu_picture()
    make_main_menu_buttons()
    make_logo_and_message()
    make_open_menu()
    make_load_menu()
    for code in OTHER_LANGUAGES:
        with language(code):
            make_main_menu_buttons()
            make_logo_and_message()
            make_load_menu()
