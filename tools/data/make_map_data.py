#!/usr/bin/python3
"""The level map's data for the shipped levels.

Two islands: island 1 holds the first five levels, island 2 the other five
and opens at 5 stars (the first island's levels give 7). Each island view is
a region of the map plane of 1600 x 1050 pixels (island 2 lies 2000 pixels to
the right of island 1) with a sea-map box at its harbour (type 1) and its
level boxes along a winding route, joined in play order.

The camera of an island view holds the scene offset that shows the view
(zoom 1: a position P shows the scene point p at the screen point p + P -
(512, 384)), so the rectangle of allowed positions runs from
(1536, 1152) - (right, bottom) to (512, 384) - (left, top) of the region.

The sea map is the same scene seen from afar: each island's picture covers
its island view's region (the picture is stored at 0.2925 of that size, the
sea map's scale, and shown 3.4188 times larger), the sea route runs from
island 1's harbour box to island 2's, and the sea view's camera zooms out to
SEA_ZOOM (at zoom z the scene point p shows at (p - (512, 384)) * z + P).

Writes under game/data/map/:
- map_data.xml, island_data.xml, islands_and_cameras.xml, sea_routes.xml,
  map_colors.xml;
- camera_island00.xml (the sea view), camera_island01_stars00.xml
  and camera_island01_stars05.xml (island 1 before and after its harbour
  view opens), camera_island02.xml;
- island01.png, island02.png: the islands on the sea map (stored at 0.2925 of
  their shown size);
- the drawings sea_drawing.xml, island01_drawing.xml, island02_drawing.xml and
  island0-1_drawing.xml (the map-editing view): scenery strokes in ink.
and under game/data/gfx/ui/ the map ball (map_ball.png + map_ball.xml: the level's
ball on a 56 x 56 cell; run make_physics_sprites.py first) and its shadow (map_ball_shadow.png + .xml).
"""

import math
import random

from PIL import Image, ImageFilter

from tazzle_art import INK, LEAF, PAPER_DEEP, STAR_DEEP, new_surface, out_path, rgb, save_png, \
    soft_shadow, to_image, write_text

LEVELS = ["data/levels/tutorial_draw_a_box.xml"] + [
    "data/levels/level_%02d.xml" % n for n in range(2, 11)]
STARS = [1, 1, 2, 1, 2, 1, 1, 1, 2, 2]
ISLAND_OF = [1] * 5 + [2] * 5
ISLAND_OFFSET = {1: 0, 2: 2000}
REGION = (1600, 1050)
ISLAND2_STARS = 5

# Harbour first, then the levels along the route, in island-local pixels.
HARBOUR = (180, 860)
ROUTES = {
    1: [(330, 700), (560, 560), (820, 660), (1060, 480), (1300, 300)],
    2: [(360, 690), (600, 800), (850, 620), (1080, 420), (1360, 260)],
}

BRUSH = "data/gfx/tazzle_brush.xml"
DASHED = "data/gfx/dashed_brush.xml"


def fmt(v):
    text = "%.4f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def hex_bgra(c):
    return "%02X%02X%02X%02X" % (c[2], c[1], c[0], c[3])


def color_xml(c, indent):
    return '%s<Color r="%d" g="%d" b="%d" a="%d" _hex="%s"/>\n' % (
        indent, c[0], c[1], c[2], c[3], hex_bgra(c))


# --------------------------------------------------------------------------
# map_data.xml


def level_boxes():
    """(id, type, island, file, position, stars) in id order."""
    boxes = []
    level = 0
    for island in (1, 2):
        dx = ISLAND_OFFSET[island]
        boxes.append((len(boxes), 1, island, "?open_seamap?", (HARBOUR[0] + dx, HARBOUR[1]), 0))
        for (x, y) in ROUTES[island]:
            boxes.append((len(boxes), 0, island, LEVELS[level], (x + dx, y), STARS[level]))
            level += 1
    return boxes


def connections(boxes):
    links = []
    for a, b in zip(boxes, boxes[1:]):
        if a[2] == b[2]:
            links.append((a[0], b[0]))
    return links


def map_data_xml():
    boxes = level_boxes()
    out = ["<!-- The level map: one box per level and a harbour per island, joined in play order. -->\n",
           "<MapData>\n"]
    for (i, kind, island, name, (x, y), stars) in boxes:
        out.append('  <LevelEntry id="%d" type="%d" island_id="%d">\n' % (i, kind, island))
        out.append("    <LevelFilename>%s</LevelFilename>\n" % name)
        out.append('    <GfxPosition x="%d" y="%d"/>\n' % (x, y))
        out.append("    <StarAmount>%d</StarAmount>\n" % stars)
        out.append("  </LevelEntry>\n")
    for (a, b) in connections(boxes):
        out.append('  <Connection id_first="%d" id_second="%d"/>\n' % (a, b))
    out.append("</MapData>\n")
    return "".join(out)


# --------------------------------------------------------------------------
# Cameras


def camera_rect(left, top, right, bottom):
    return (1536 - right, 1152 - bottom), (512 - left, 384 - top)


def camera_xml(comment, low, high, scale=1):
    return ("<!-- %s -->\n"
            "<MouseMoveCamera>\n"
            '  <WindowSize x="1024" y="768"/>\n'
            '  <MoveBuffer x="80" y="65"/>\n'
            '  <MaxSpeed x="6" y="6"/>\n'
            '  <Acceleration x="0.4" y="0.4"/>\n'
            '  <CameraRectLow x="%d" y="%d"/>\n'
            '  <CameraRectHigh x="%d" y="%d"/>\n'
            "  <CameraScale>%s</CameraScale>\n"
            "</MouseMoveCamera>\n") % (comment, low[0], low[1], high[0], high[1], fmt(scale))


CAMERAS = [
    # (file, island, stars_low, stars_high or None, comment, region)
    ("data/map/camera_island01_stars00.xml", 1, 0, ISLAND2_STARS,
     "Island 1 before its harbour view opens: the levels only.", (0, 0, 1450, REGION[1])),
    ("data/map/camera_island01_stars05.xml", 1, ISLAND2_STARS, None,
     "Island 1 once island 2 is open: the whole island.", (0, 0, REGION[0], REGION[1])),
    ("data/map/camera_island02.xml", 2, 0, None,
     "Island 2: the whole island.", (2000, 0, 2000 + REGION[0], REGION[1])),
    # The sea view: both islands from afar (sea_camera below).
    ("data/map/camera_island00.xml", 0, 0, None,
     "The sea view: the sea map with both islands, seen from afar.", None),
]


def islands_and_cameras_xml():
    out = ["<!-- Which camera settings each island view uses at which star count. -->\n",
           "<IslandsAndCameras>\n"]
    for (name, island, low, high, _, _) in CAMERAS:
        out.append('  <IslandCameraData island_id="%d" camera_filename="%s" stars_low="%d"%s/>\n' % (
            island, name, low, "" if high is None else ' stars_high="%d"' % high))
    out.append("</IslandsAndCameras>\n")
    return "".join(out)


def sea_camera():
    """The sea view's one position: SEA_CENTRE at the screen's centre."""
    position = (int(round(512 - (SEA_CENTRE[0] - 512) * SEA_ZOOM)),
                int(round(384 - (SEA_CENTRE[1] - 384) * SEA_ZOOM)))
    return position, position


# --------------------------------------------------------------------------
# Drawings


def draw_data(points, color, brush=BRUSH, indent="  "):
    pts = "".join("%s,%s;" % (fmt(x), fmt(y)) for (x, y) in points)
    return ('%s<DrawData version="1.3.1" is_erasable="1">\n' % indent
            + color_xml(color, indent + "  ")
            + "%s  <BrushFile>%s</BrushFile>\n" % (indent, brush)
            + '%s  <CenterPoint x="0" y="0"/>\n' % indent
            + "%s  <Points><DrawData>%s</DrawData></Points>\n" % (indent, pts)
            + "%s  <UncompressedPoints/>\n" % indent
            + "%s</DrawData>\n" % indent)


def drawing_xml(comment, strokes):
    return ("<!-- %s -->\n<DrawingData>\n  <MoveBy x=\"0\" y=\"0\"/>\n" % comment
            + "".join(draw_data(p, c) for (p, c) in strokes) + "</DrawingData>\n")


def jitter(points, rng, amount):
    return [(x + rng.uniform(-amount, amount), y + rng.uniform(-amount, amount)) for (x, y) in points]


def polyline(points, step=4.0):
    """Points about `step` apart along the corners."""
    out = [points[0]]
    for (a, b) in zip(points, points[1:]):
        d = math.hypot(b[0] - a[0], b[1] - a[1])
        n = max(1, int(d / step))
        for i in range(1, n + 1):
            t = i / n
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def circle(cx, cy, rx, ry, start=0.0, turn=1.0, steps=36):
    return [(cx + rx * math.cos(start + math.tau * turn * i / steps),
             cy + ry * math.sin(start + math.tau * turn * i / steps)) for i in range(steps + 1)]


INK_A = INK + (255,)
INK_SOFT_A = INK + (150,)
LEAF_A = LEAF + (220,)


def tree(x, y, rng):
    size = rng.uniform(18, 28)
    trunk = jitter(polyline([(x, y), (x + rng.uniform(-2, 2), y - size)]), rng, 0.6)
    crown = jitter(circle(x, y - size - size * 0.6, size * 0.65, size * 0.55,
                          start=rng.uniform(0, math.tau), steps=28), rng, 1.0)
    return [(trunk, INK_A), (crown, LEAF_A)]


def hill(x, y, w, h, rng):
    pts = [(x - w / 2 + w * i / 24.0, y - h * math.sin(math.pi * i / 24.0)) for i in range(25)]
    return [(jitter(pts, rng, 1.2), INK_SOFT_A)]


def shoreline(left, top, right, bottom, rng):
    """A wavy closed outline inside the region."""
    cx, cy = (left + right) / 2.0, (top + bottom) / 2.0
    rx, ry = (right - left) / 2.0 - 40, (bottom - top) / 2.0 - 40
    phases = [rng.uniform(0, math.tau) for _ in range(3)]
    pts = []
    for i in range(121):
        a = math.tau * i / 120
        k = 1.0 + 0.05 * math.sin(3 * a + phases[0]) + 0.03 * math.sin(5 * a + phases[1])
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return [(jitter(pts, rng, 1.5), INK_A)]


def island_scenery(island, seed):
    rng = random.Random(seed)
    dx = ISLAND_OFFSET[island]
    strokes = shoreline(dx, 0, dx + REGION[0], REGION[1], rng)
    route = [HARBOUR] + ROUTES[island]
    # Trees and hills away from the level boxes.
    placed = 0
    while placed < 14:
        x = rng.uniform(140, REGION[0] - 140)
        y = rng.uniform(160, REGION[1] - 120)
        if min(math.hypot(x - bx, y - by) for (bx, by) in route) < 120:
            continue
        if rng.random() < 0.7:
            strokes += tree(x + dx, y, rng)
        else:
            strokes += hill(x + dx, y, rng.uniform(90, 160), rng.uniform(25, 45), rng)
        placed += 1
    # A little jetty at the harbour.
    hx, hy = HARBOUR[0] + dx, HARBOUR[1]
    strokes.append((jitter(polyline([(hx - 25, hy + 30), (hx - 95, hy + 75)]), rng, 0.8), INK_A))
    strokes.append((jitter(polyline([(hx - 15, hy + 45), (hx - 85, hy + 90)]), rng, 0.8), INK_A))
    return strokes


# --------------------------------------------------------------------------
# The sea map: the islands' scene seen from afar.

# Sea-map units to the scene's: pictures and places are enlarged by this.
SEA_SCALE = 3.4188035
SEA_MAP = 0.2925
# The sea view's zoom and the scene point at the screen's centre: both
# islands, their names above them and the route below.
SEA_ZOOM = 0.27
SEA_CENTRE = (1800, 560)
SEA_SEEN = (SEA_CENTRE[0] - 512 / SEA_ZOOM, SEA_CENTRE[1] - 384 / SEA_ZOOM,
            SEA_CENTRE[0] + 512 / SEA_ZOOM, SEA_CENTRE[1] + 384 / SEA_ZOOM)
# An island's name (120 x 32) and its count (32 high at 2.5641) stand centred
# above its picture, in sea-map units from the picture's top-left corner.
NAME_SIZE = (120, 32)
COUNT_HEIGHT = 32 * 2.5641026 / SEA_SCALE


def island_box(island):
    """(x, y, w, h) of the island's picture in sea-map units: its region."""
    return (int(round(ISLAND_OFFSET[island] * SEA_MAP)), 0,
            int(REGION[0] * SEA_MAP), int(REGION[1] * SEA_MAP))


def name_box(island):
    """The scene rectangle of the island's name and count."""
    x, y, w, _ = island_box(island)
    left = (x + w * 0.5 - NAME_SIZE[0] / 2.0) * SEA_SCALE
    top = (y + name_offset_y()) * SEA_SCALE
    return (left, top, left + NAME_SIZE[0] * SEA_SCALE, top + (NAME_SIZE[1] + COUNT_HEIGHT) * SEA_SCALE)


def name_offset_y():
    return -(NAME_SIZE[1] + COUNT_HEIGHT + 6)


def sea_route_points(seed):
    """Island 1's harbour box to island 2's, around island 1's south shore,
    with a point every 5 units: the boat steps from point to point (a step
    reaches as many points as its 20 units allow, and moves toward the last
    one), so on points this close it makes about 15 units a step, which its
    picture (at most 18 a step) keeps up with."""
    rng = random.Random(seed)
    a = HARBOUR
    b = (HARBOUR[0] + ISLAND_OFFSET[2], HARBOUR[1])
    c1 = (a[0] + 60, a[1] + 560)
    c2 = (b[0] - 120, b[1] + 560)
    fine = []
    steps = 4000
    for i in range(steps + 1):
        t = i / float(steps)
        u = 1 - t
        fine.append((u ** 3 * a[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * b[0],
                     u ** 3 * a[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * b[1]))
    pts = [a]
    walked = 0.0
    for (p, q) in zip(fine, fine[1:]):
        walked += math.hypot(q[0] - p[0], q[1] - p[1])
        if walked >= 5.0:
            pts.append(q)
            walked = 0.0
    inner = jitter(pts[1:-1], rng, 0.3)
    return [a] + inner + [b]


def near_route(x, y, route, distance):
    return min(math.hypot(x - px, y - py) for (px, py) in route) < distance


def sea_waves(seed):
    """Short wavy strokes over the open sea, in scene units, away from the
    islands, their names and the route."""
    rng = random.Random(seed)
    route = sea_route_points(7)
    left, top, right, bottom = SEA_SEEN
    keep_out = []
    for island in (1, 2):
        dx = ISLAND_OFFSET[island]
        keep_out.append((dx + 20, 20, dx + REGION[0] - 20, REGION[1] - 20))
        keep_out.append(name_box(island))
    strokes = []
    tries = 0
    while len(strokes) < 34 and tries < 5000:
        tries += 1
        x = rng.uniform(left + 60, right - 160)
        y = rng.uniform(top + 60, bottom - 60)
        if any(x0 - 120 < x < x1 + 40 and y0 - 60 < y < y1 + 60 for (x0, y0, x1, y1) in keep_out):
            continue
        if near_route(x, y, route, 120) or near_route(x + 90, y, route, 120):
            continue
        if any(math.hypot(x - sx, y - sy) < 260 for (sx, sy) in
               (s[0][0] for s in strokes)):
            continue
        pts = [(x + i * 6.0, y + 14.0 * math.sin(i * 0.55)) for i in range(24)]
        strokes.append((jitter(pts, rng, 0.8), (86, 130, 170, 170)))
    return strokes


def island_picture(path, island):
    """The island as the sea view shows it: its scenery (shore, trees, hills,
    jetty) drawn small, the land filled, a flag at the harbour."""
    _, _, w, h = island_box(island)
    dx = ISLAND_OFFSET[island]
    strokes = island_scenery(island, 20 + island)
    surface, ctx = new_surface(w, h)

    def to_picture(points):
        return [((x - dx) * SEA_MAP, y * SEA_MAP) for (x, y) in points]

    def trace(points, close=False):
        ctx.new_path()
        for i, (x, y) in enumerate(points):
            if i == 0:
                ctx.move_to(x, y)
            else:
                ctx.line_to(x, y)
        if close:
            ctx.close_path()

    shore = to_picture(strokes[0][0])
    trace(shore, True)
    ctx.set_source_rgba(*rgb(PAPER_DEEP))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(1.6)
    ctx.stroke()
    # The inland meadow: the shore drawn smaller about the island's centre.
    cx, cy = w / 2.0, h / 2.0
    trace([(cx + (x - cx) * 0.8, cy + (y - cy) * 0.78) for (x, y) in shore], True)
    ctx.set_source_rgba(*rgb(LEAF, 0.45))
    ctx.fill()
    for (points, colour) in strokes[1:]:
        trace(to_picture(points), colour == LEAF_A)
        if colour == LEAF_A:
            ctx.set_source_rgba(*rgb(LEAF, 0.95))
            ctx.fill_preserve()
        ctx.set_source_rgba(*rgb(INK, colour[3] / 255.0))
        ctx.set_line_width(0.9)
        ctx.stroke()
    # A flag on the shore above the harbour box.
    fx, fy = HARBOUR[0] * SEA_MAP + 6, HARBOUR[1] * SEA_MAP - 16
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(1.2)
    ctx.move_to(fx, fy)
    ctx.line_to(fx, fy - 16)
    ctx.stroke()
    ctx.move_to(fx, fy - 16)
    ctx.line_to(fx + 10, fy - 12.5)
    ctx.line_to(fx, fy - 9)
    ctx.close_path()
    ctx.set_source_rgba(*rgb(STAR_DEEP))
    ctx.fill()
    save_png(soft_shadow(to_image(surface), offset=(1, 2), radius=1.5), path)


def island_data_xml():
    out = ["<!-- The islands on the sea map: picture, place, star lock and text. -->\n",
           "<IslandData>\n"]
    for island in (1, 2):
        x, y, w, h = island_box(island)
        out.append('  <IslandEntry island_id="%d" star_amount="%d">\n' % (
            island, 0 if island == 1 else ISLAND2_STARS))
        out.append("    <ImageFile>data/map/island%02d.png</ImageFile>\n" % island)
        out.append('    <GfxPosition x="%d" y="%d"/>\n' % (x, y))
        # The lock's centre and the name's top-left corner, from the picture's
        # top-left corner: the lock in the middle of the island, the name
        # centred above it with the count under the name.
        out.append('    <LockPosition x="%s" y="%s"/>\n' % (fmt(w * 0.5), fmt(h * 0.45)))
        out.append('    <TextPosition x="%s" y="%s"/>\n' % (
            fmt(w * 0.5 - NAME_SIZE[0] / 2.0), fmt(round(name_offset_y(), 2))))
        out.append("  </IslandEntry>\n")
    out.append("</IslandData>\n")
    return "".join(out)


def sea_routes_xml(seed):
    # In scene units, the ones the boat sails in and the harbour boxes stand
    # in: the selector draws the route at 0.2925 and shows the picture 3.4188
    # times larger, as it does with the islands.
    return ("<!-- The boat's way between the islands' harbours (scene units), drawn dashed. -->\n"
            "<SeaRoutesHandler>\n"
            '  <SeaRoute island1="1" island2="2">\n'
            + draw_data(sea_route_points(seed), INK + (200,), DASHED, "    ")
            + "  </SeaRoute>\n</SeaRoutesHandler>\n")


def map_colors_xml():
    colours = [(52, 84, 196, 255), (206, 62, 52, 255), (54, 138, 72, 255), (222, 124, 28, 255)]
    return ("<!-- The map's drawing colours: the mouse wheel steps through them. -->\n"
            "<ColorScheme>\n  <CurrentColor>0</CurrentColor>\n"
            + "".join(color_xml(c, "  ") for c in colours) + "</ColorScheme>\n")


# --------------------------------------------------------------------------
# The map ball and its shadow


def sprite_xml(comment, image, w, h, z):
    return ("<!-- %s -->\n<Sprite type=\"sprite_base\">\n  <ImageFilename>%s</ImageFilename>\n"
            "  <ImageRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n  <Z>%d</Z>\n  <Alpha>255</Alpha>\n"
            "</Sprite>\n") % (comment, image, w, h, z)


def map_ball():
    # The level's ball (make_physics_sprites.py draws it) on a 56 x 56 cell.
    size = 56
    ball = Image.open(out_path("gfx", "the_ball.png")).convert("RGBA")
    cell = Image.new("RGBA", (size, size), INK + (0,))
    cell.alpha_composite(ball, ((size - ball.width) // 2, (size - ball.height) // 2))
    save_png(cell, out_path("gfx", "ui", "map_ball.png"))
    write_text(out_path("gfx", "ui", "map_ball.xml"), sprite_xml(
        "The ball on the level map: one 56 x 56 image, rocking about (28, 42) as it rolls.",
        "data/gfx/ui/map_ball.png", size, size, 40))
    # The shadow: a soft ink ellipse the ball stands on.
    w, h = 48, 20
    surface, ctx = new_surface(w, h)
    ctx.save()
    ctx.translate(w / 2.0, h / 2.0)
    ctx.scale(18.0, 6.0)
    ctx.arc(0, 0, 1, 0, math.tau)
    ctx.restore()
    ctx.set_source_rgba(*rgb(INK, 0.45))
    ctx.fill()
    image = to_image(surface)
    alpha = image.getchannel("A").filter(ImageFilter.GaussianBlur(1.6))
    shadow = Image.new("RGBA", (w, h), INK + (0,))
    shadow.putalpha(alpha)
    save_png(shadow, out_path("gfx", "ui", "map_ball_shadow.png"))
    write_text(out_path("gfx", "ui", "map_ball_shadow.xml"), sprite_xml(
        "The map ball's shadow: one 48 x 20 image under the ball.",
        "data/gfx/ui/map_ball_shadow.png", w, h, 45))


def main():
    map_ball()
    write_text(out_path("map", "map_data.xml"), map_data_xml())
    write_text(out_path("map", "islands_and_cameras.xml"), islands_and_cameras_xml())
    for (name, island, _, _, comment, region) in CAMERAS:
        if island == 0:
            low, high = sea_camera()
            text = camera_xml(comment, low, high, SEA_ZOOM)
        else:
            text = camera_xml(comment, *camera_rect(*region))
        write_text(out_path(*name.split("/")[1:]), text)
    write_text(out_path("map", "island_data.xml"), island_data_xml())
    for island in (1, 2):
        island_picture(out_path("map", "island%02d.png" % island), island)
    write_text(out_path("map", "sea_routes.xml"), sea_routes_xml(7))
    write_text(out_path("map", "map_colors.xml"), map_colors_xml())
    write_text(out_path("map", "sea_drawing.xml"),
               drawing_xml("Waves on the sea map.", sea_waves(11)))
    for island in (1, 2):
        write_text(out_path("map", "island%02d_drawing.xml" % island),
                   drawing_xml("The scenery of island %d." % island, island_scenery(island, 20 + island)))
    both = island_scenery(1, 21) + island_scenery(2, 22)
    write_text(out_path("map", "island0-1_drawing.xml"),
               drawing_xml("Map editing: the scenery of both islands.", both))


if __name__ == "__main__":
    main()
