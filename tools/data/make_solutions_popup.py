#!/usr/bin/python3
"""The level solutions popup's looks under game/data/gfx/ui/.

The popup stands on the lilac card solutions_background (make_map_sprites.py).
Its tabs and keys are paper keys in three looks (resting, under the pointer,
pressed) with their labels lettered in; a tab of the page shown is lit in
yellow. Writes:

- the play page: solutions_play_button, solutions_solutions_button (its two
  tabs), solutions_close_button, solutions_play_level_button (keys),
  solutions_ways_solved (the heading over the ways), solutions_sum (the line
  under them: all three ways earn a star), solutions_checkbox (a display-only
  box: empty or ticked), solutions_desc (a way's name, a label that shows it
  can be clicked);
- the solutions page: solutions_s_play_button, solutions_s_solutions_button
  (the tabs, the other one lit), solutions_grid.png (the ruled table),
  solutions_text_time, _objects, _pins, _ropes, _nudges (the column headers:
  plain, under the pointer, and in the selected looks of the sorted column),
  solutions_item_awesome, _time, _objects, _pins, _ropes, _nudges (a row's
  texts, on the screen in front of the popup), solutions_select_highlight
  (a row: clear, pale under the pointer, yellow when selected) and
  solutions_mark_awesome (the key that marks a solution).
"""

from PIL import Image, ImageDraw, ImageFont

from make_popups import key_cell, looks_sprite, plain_sprite, text_sprite
from tazzle_art import INK, INK_SOFT, LEAF, PAPER, STAR, STAR_DEEP, WHITE, new_surface, out_path, \
    rgb, rounded_rect, rounded_star, save_png, to_image, write_text
from tazzle_art import OTHER_LANGUAGES, language, note_words, tr

DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SANS_12 = "data/fonts/sans_12.ogf"
SANS_16 = "data/fonts/sans_16.ogf"
# The screen-space row texts stand in front of the popup's widgets.
ROW_DEPTH = 5
LILAC_DEEP = (176, 150, 214)

# The table: the header rectangles relative to the popup, the grid's corner,
# and the rows (screen y 201 + 20 i with the popup at y 60).
HEADERS = (("time", "Time", 55, 70), ("objects", "Objects", 125, 90), ("pins", "Pins", 215, 64),
           ("ropes", "Ropes", 279, 75), ("nudges", "Nudges", 354, 81))
# The grid reaches left of the time column over the awesome column, whose
# mark ("A") stands at x 35..55.
AWESOME_X = 35
GRID_X, GRID_Y, GRID_W, GRID_H = 33, 85, 405, 427
FIRST_ROW_Y = 201 - 60 - GRID_Y
ROW_PITCH, ROWS = 20, 17


def ui(name):
    return out_path("gfx", "ui", name)


def ui_file(name):
    return "data/gfx/ui/" + name


def letter(image, text, box, size, colour=INK):
    """Text lettered at four times the size and set centred into `box`."""
    text = tr(text)
    note_words(text)
    x, y, w, h = box
    big = 4
    layer = Image.new("RGBA", (w * big, h * big), colour + (0,))
    draw = ImageDraw.Draw(layer)
    font = ImageFont.truetype(DEJAVU_BOLD, size * big)
    bounds = draw.textbbox((0, 0), text, font=font)
    draw.text(((w * big - (bounds[2] - bounds[0])) / 2 - bounds[0],
               (h * big - (bounds[3] - bounds[1])) / 2 - bounds[1]), text, font=font,
              fill=colour + (255,))
    image.alpha_composite(layer.resize((w, h), Image.LANCZOS), (x, y))


def keys(name, w, h, label, size, lit=False):
    """A three-look key with its label; a lit key rests in yellow."""
    surface, ctx = new_surface(3 * w, h)
    for cell, look in enumerate(("over" if lit else "rest", "over", "down")):
        key_cell(ctx, cell * w, w, h, look)
    sheet = to_image(surface)
    for cell in range(3):
        letter(sheet, label, (cell * w + 4, 2 + (1 if cell == 2 else 0), w - 12, h - 10), size)
    save_png(sheet, ui(name + ".png"))
    write_text(ui(name + ".xml"), looks_sprite(
        "The solutions popup's key \"%s\": three %d x %d looks." % (label, w, h),
        ui_file(name + ".png"), w, h,
        (("mouse_out", 0), ("mouse_over", 1), ("mouse_button_up", 1), ("mouse_button_down", 2)),
        "mouse_out"))


def tabs():
    for prefix, lit in (("solutions_", "play"), ("solutions_s_", "solutions")):
        keys(prefix + "play_button", 147, 71, "Play", 20, lit == "play")
        keys(prefix + "solutions_button", 186, 71, "Solutions", 20, lit == "solutions")
    keys("solutions_close_button", 123, 54, "Close", 16)
    keys("solutions_play_level_button", 123, 54, "Play", 16)


def ways_solved():
    w, h = 372, 95
    image = Image.new("RGBA", (w, h), INK + (0,))
    letter(image, "Ways you solved it", (0, 2, w, 30), 17)
    surface, ctx = new_surface(w, h)
    ctx.set_source_rgba(*rgb(INK_SOFT, 0.7))
    ctx.set_line_width(1.5)
    ctx.move_to(24, 34.5)
    ctx.line_to(w - 24, 34.5)
    ctx.stroke()
    image.alpha_composite(to_image(surface))
    save_png(image, ui("solutions_ways_solved.png"))
    write_text(ui("solutions_ways_solved.xml"), plain_sprite(
        "The heading over the three ways: 372 x 95.", ui_file("solutions_ways_solved.png"), w, h))


def solution_sum():
    w, h = 386, 85
    surface, ctx = new_surface(w, h)
    rounded_rect(ctx, 4, 6, w - 8, h - 12, 12)
    ctx.set_source_rgba(*rgb(WHITE, 0.45))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(LILAC_DEEP))
    ctx.set_line_width(2.0)
    ctx.stroke()
    rounded_star(ctx, w - 48, h / 2.0 + 1, 26, 11.5)
    ctx.set_source_rgba(*rgb(STAR))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.2)
    ctx.stroke()
    image = to_image(surface)
    letter(image, "All three ways on a", (16, 14, w - 104, 28), 15)
    letter(image, "completed level earn a star", (16, 42, w - 104, 28), 15)
    save_png(image, ui("solutions_sum.png"))
    write_text(ui("solutions_sum.xml"), plain_sprite(
        "The line under the ways: all three earn a star; 386 x 85.", ui_file("solutions_sum.png"),
        w, h))


def checkbox():
    w, h = 49, 56
    surface, ctx = new_surface(2 * w, h)
    for cell in range(2):
        x = cell * w
        rounded_rect(ctx, x + 9.5, 12.5, 30, 30, 5)
        ctx.set_source_rgba(*rgb(WHITE, 0.9))
        ctx.fill_preserve()
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(2.2)
        ctx.stroke()
        if cell == 1:
            ctx.set_source_rgba(*rgb(LEAF))
            ctx.set_line_width(5.0)
            ctx.move_to(x + 15, 27)
            ctx.line_to(x + 23, 37)
            ctx.line_to(x + 38, 12)
            ctx.stroke()
    save_png(to_image(surface), ui("solutions_checkbox.png"))
    write_text(ui("solutions_checkbox.xml"), looks_sprite(
        "A way's box: empty (check_false) or ticked (check_true), two 49 x 56 cells.",
        ui_file("solutions_checkbox.png"), w, h, (("check_false", 0), ("check_true", 1)),
        "check_false"))


def description():
    w, h = 294, 56
    surface, ctx = new_surface(3 * w, h)
    for cell, fill, alpha in ((0, WHITE, 0.0), (1, STAR, 0.35), (2, STAR_DEEP, 0.35)):
        rounded_rect(ctx, cell * w + 3.5, 10.5, w - 7, h - 21, 8)
        ctx.set_source_rgba(*rgb(fill, alpha))
        ctx.fill()
        # A small "?" mark at the right: the way's explanation.
        ctx.arc(cell * w + w - 22, h / 2.0, 10, 0, 6.2832)
        ctx.set_source_rgba(*rgb(LILAC_DEEP))
        ctx.fill()
    sheet = to_image(surface)
    for cell in range(3):
        letter(sheet, "?", (cell * w + w - 32, 18, 20, 20), 13, WHITE)
    save_png(sheet, ui("solutions_desc_key.png"))
    write_text(ui("solutions_desc_key.xml"), looks_sprite(
        "A way's label: its looks, three 294 x 56 cells.", ui_file("solutions_desc_key.png"), w, h,
        (("mouse_out", 0), ("mouse_over", 1), ("mouse_button_up", 1), ("mouse_button_down", 2)),
        "mouse_out"))
    write_text(ui("solutions_desc.xml"),
               "<!-- A way's name: sans_16 from the left over its label. -->\n"
               + text_sprite(w, h, SANS_16, "left", font_x=10, font_y=17, font_h=22, font_w=240,
                             backdrop=ui_file("solutions_desc_key.xml")))


def grid():
    w, h = GRID_W, GRID_H
    surface, ctx = new_surface(w, h)
    rounded_rect(ctx, 1.5, 1.5, w - 3, h - 3, 10)
    ctx.set_source_rgba(*rgb(PAPER, 0.92))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.0)
    ctx.stroke()
    # Every other row shaded, then the rules.
    for i in range(ROWS):
        if i % 2 == 1:
            ctx.rectangle(4, FIRST_ROW_Y + i * ROW_PITCH, w - 8, ROW_PITCH)
            ctx.set_source_rgba(*rgb(LILAC_DEEP, 0.22))
            ctx.fill()
    ctx.set_source_rgba(*rgb(INK_SOFT, 0.8))
    ctx.set_line_width(1.5)
    ctx.move_to(4, FIRST_ROW_Y - 4.5)
    ctx.line_to(w - 4, FIRST_ROW_Y - 4.5)
    ctx.stroke()
    ctx.set_source_rgba(*rgb(INK_SOFT, 0.45))
    ctx.set_line_width(1.0)
    for _, _, x, _ in HEADERS:
        ctx.move_to(x - GRID_X + 0.5, 8)
        ctx.line_to(x - GRID_X + 0.5, h - 8)
        ctx.stroke()
    save_png(to_image(surface), ui("solutions_grid.png"))


def headers():
    h = 49
    for name, label, _, w in HEADERS:
        surface, ctx = new_surface(4 * w, h)
        for cell in (1, 3):
            rounded_rect(ctx, cell * w + 3.5, 10.5, w - 7, h - 21, 7)
            ctx.set_source_rgba(*rgb(STAR, 0.4))
            ctx.fill()
        for cell in (2, 3):
            # The sorted column: underlined in yellow.
            ctx.set_source_rgba(*rgb(STAR_DEEP))
            ctx.set_line_width(4.0)
            ctx.move_to(cell * w + 10, h - 9)
            ctx.line_to(cell * w + w - 10, h - 9)
            ctx.stroke()
        sheet = to_image(surface)
        for cell in range(4):
            letter(sheet, label, (cell * w + 4, 12, w - 8, h - 24), 13)
        save_png(sheet, ui("solutions_text_%s.png" % name))
        write_text(ui("solutions_text_%s.xml" % name), looks_sprite(
            "The table's column \"%s\": plain, under the pointer, sorted, sorted under the pointer;"
            " four %d x %d cells." % (label, w, h), ui_file("solutions_text_%s.png" % name), w, h,
            (("mouse_out", 0), ("mouse_over", 1), ("mouse_button_up", 1), ("mouse_button_down", 1),
             ("select_mouse_out", 2), ("select_mouse_over", 3)), "mouse_out"))


def row_items():
    widths = (("awesome", 20), ("time", 70), ("objects", 90), ("pins", 64), ("ropes", 75),
              ("nudges", 81))
    for name, w in widths:
        body = text_sprite(w, 18, SANS_12, "center", font_y=1, font_h=16)
        body = body.replace("<Z>100</Z>", "<Z>%d</Z>" % ROW_DEPTH)
        write_text(ui("solutions_item_%s.xml" % name),
                   "<!-- A row's %s: sans_12, centred, on the screen in front of the popup. -->\n"
                   % name + body)


def highlight():
    w, h = GRID_W - 6, 18
    surface, ctx = new_surface(4 * w, h)
    for cell, colour, alpha in ((1, LILAC_DEEP, 0.35), (2, STAR, 0.65), (3, STAR, 0.85)):
        ctx.rectangle(cell * w + 2, 1, w - 4, h - 2)
        ctx.set_source_rgba(*rgb(colour, alpha))
        ctx.fill()
    save_png(to_image(surface), ui("solutions_select_highlight.png"))
    write_text(ui("solutions_select_highlight.xml"), looks_sprite(
        "A table row: clear, pale under the pointer, yellow when selected; four %d x 18 cells." % w,
        ui_file("solutions_select_highlight.png"), w, h,
        (("mouse_out", 0), ("mouse_over", 1), ("mouse_button_up", 1), ("mouse_button_down", 1),
         ("select_mouse_out", 2), ("select_mouse_over", 3)), "mouse_out"))


def mark_awesome():
    w, h = 340, 30
    surface, ctx = new_surface(3 * w, h)
    for cell, look in enumerate(("rest", "over", "down")):
        key_cell(ctx, cell * w, w, h + 4, look)
    save_png(to_image(surface), ui("solutions_mark_awesome_key.png"))
    write_text(ui("solutions_mark_awesome_key.xml"), looks_sprite(
        "The mark-awesome key's looks: three 340 x 30 cells.",
        ui_file("solutions_mark_awesome_key.png"), w, h,
        (("mouse_out", 0), ("mouse_over", 1), ("mouse_button_up", 1), ("mouse_button_down", 2)),
        "mouse_out"))
    write_text(ui("solutions_mark_awesome.xml"),
               "<!-- The key that marks the selected solution: its sans_16 label centred. -->\n"
               + text_sprite(w, h, SANS_16, "center", font_y=3, font_h=20,
                             backdrop=ui_file("solutions_mark_awesome_key.xml")))


def main():
    tabs()
    ways_solved()
    solution_sum()
    checkbox()
    description()
    grid()
    headers()
    row_items()
    highlight()
    mark_awesome()
    for code in OTHER_LANGUAGES:
        with language(code):
            tabs()
            ways_solved()
            solution_sum()
            headers()


if __name__ == "__main__":
    main()
