#!/usr/bin/python3
"""The shipped levels and the installed level list.

Each level is a level file (root "Level", version "1.8.0") of static walls
drawn in ink, one ball ("da_ball") and its stars, on the sketchbook page. The
first five levels need only what the player draws: boxes, circles, polygons
and lines. The later ones add loose parts drawn in colour (a gate, planks, a
lift, a balloon and its basket), wall pins that nail them to the page or to
each other, force arrows that push them (the arrow itself shows only in the
editor, so a pushed part carries an arrow in its drawing), ropes, and the
player's own pins: a tiny dot on a body, and a stroke from one pin to another
becomes a rope.
World units are metres with y pointing down; the scene pixel of a world point
is (x * 32 + 512, y * 32 + 584), so the 1024 x 768 screen spans x -16..16 and
y -18.25..5.75.

Writes game/data/levels/tutorial_draw_a_box.xml (the first level), level_02.xml
.. level_10.xml and game/data/level_list.xml.
"""

import math
import random

from tazzle_art import INK, out_path, write_text

SCALE = 32.0
ORIGIN = (512.0, 584.0)

WALL_FRICTION = 0.5
BALL_RADIUS = 0.75


def to_pixel(p):
    return (p[0] * SCALE + ORIGIN[0], p[1] * SCALE + ORIGIN[1])


def fmt(v):
    text = "%.4f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def signed_area(points):
    area = 0.0
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        area += a[0] * b[1] - b[0] * a[1]
    return area / 2.0


def centroid(points):
    area = signed_area(points)
    cx = cy = 0.0
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        cross = a[0] * b[1] - b[0] * a[1]
        cx += (a[0] + b[0]) * cross
        cy += (a[1] + b[1]) * cross
    return (cx / (6.0 * area), cy / (6.0 * area))


def sketch_outline(points, rng, step=5.0, wobble=0.9):
    """A closed pencil outline through the corners (pixels), a point every few
    pixels, with a slight hand wobble and a small overshoot at the start."""
    out = []
    n = len(points)
    for i in range(n + 1):
        a = points[i % n]
        b = points[(i + 1) % n]
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        steps = max(1, int(length / step))
        last = i == n
        for k in range(steps if not last else 2):
            t = k / float(steps)
            x = a[0] + (b[0] - a[0]) * t + rng.uniform(-wobble, wobble)
            y = a[1] + (b[1] - a[1]) * t + rng.uniform(-wobble, wobble)
            out.append((x, y))
    return out


def hatch_lines(points, rng, spacing=14.0):
    """Diagonal pencil hatching inside a convex polygon (pixels): one stroke
    per line, clipped to the polygon."""
    strokes = []
    # Lines x - y = c, spanning the polygon's extent.
    cs = [p[0] - p[1] for p in points]
    c = min(cs) + spacing / 2.0
    while c < max(cs):
        hits = []
        n = len(points)
        for i in range(n):
            a, b = points[i], points[(i + 1) % n]
            fa, fb = a[0] - a[1] - c, b[0] - b[1] - c
            if (fa < 0) != (fb < 0):
                t = fa / (fa - fb)
                hits.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
        if len(hits) >= 2:
            hits.sort()
            p, q = hits[0], hits[-1]
            inset = 3.0
            length = math.hypot(q[0] - p[0], q[1] - p[1])
            if length > 2 * inset + 4:
                ux, uy = (q[0] - p[0]) / length, (q[1] - p[1]) / length
                p = (p[0] + ux * inset, p[1] + uy * inset)
                q = (q[0] - ux * inset, q[1] - uy * inset)
                steps = max(2, int((length - 2 * inset) / 6.0))
                strokes.append([(p[0] + (q[0] - p[0]) * k / steps + rng.uniform(-0.5, 0.5),
                                 p[1] + (q[1] - p[1]) * k / steps + rng.uniform(-0.5, 0.5))
                                for k in range(steps + 1)])
        c += spacing
    return strokes


def draw_data(points, colour, alpha=255):
    text = "".join("%s,%s;" % (fmt(x), fmt(y)) for x, y in points)
    r, g, b = colour
    return ("        <DrawData version=\"1.3.1\" is_erasable=\"0\">\n"
            "          <Color r=\"%d\" g=\"%d\" b=\"%d\" a=\"%d\" _hex=\"%02x%02x%02x%02x\"/>\n"
            "          <BrushFile>data/gfx/tazzle_brush.xml</BrushFile>\n"
            "          <CenterPoint x=\"0\" y=\"0\"/>\n"
            "          <Points><DrawData>%s</DrawData></Points>\n"
            "          <UncompressedPoints/>\n"
            "        </DrawData>\n") % (r, g, b, alpha, r, g, b, alpha, text)


class Level:
    def __init__(self, name, description, seed):
        self.name = name
        self.description = description
        self.rng = random.Random(seed)
        self.bodies = []
        self.stars = []
        self.wall_pins = []
        self.forces = []
        self.user_pins = []
        self.ropes = []
        self.events = []

    def wall(self, corners):
        """A static convex wall from its corners in metres (any order of
        turning; stored counter-clockwise as the physics engine wants)."""
        self.part([corners], 0.0, INK, "wall")

    def part(self, pieces, density, colour, tag, marks=(), friction=WALL_FRICTION):
        """A body of one or more convex pieces (corners in metres), drawn in
        `colour` with its outline and hatching; density 0 makes it static.
        `marks` are extra pencil strokes (metres) drawn on it, such as the
        arrow on a part that a force pushes."""
        pieces = [list(reversed(c)) if signed_area(c) < 0 else list(c) for c in pieces]
        corners = [p for c in pieces for p in c]
        total = sum(signed_area(c) for c in pieces)
        centre = (sum(centroid(c)[0] * signed_area(c) for c in pieces) / total,
                  sum(centroid(c)[1] * signed_area(c) for c in pieces) / total)
        strokes = []
        hatches = []
        for c in pieces:
            pixels = [to_pixel(p) for p in c]
            strokes.append(sketch_outline(pixels, self.rng))
            hatches += hatch_lines(pixels, self.rng)
        for mark in marks:
            strokes.append([(x + self.rng.uniform(-0.4, 0.4), y + self.rng.uniform(-0.4, 0.4))
                            for x, y in (to_pixel(p) for p in mark)])
        xs = [p[0] for st in strokes + hatches for p in st]
        ys = [p[1] for st in strokes + hatches for p in st]
        cpx, cpy = to_pixel(centre)
        cx = (cpx - min(xs)) / max(1e-6, max(xs) - min(xs))
        cy = (cpy - min(ys)) / max(1e-6, max(ys) - min(ys))
        drawing = "".join(draw_data(st, colour) for st in strokes)
        for hatch in hatches:
            drawing += draw_data(hatch, colour, alpha=150)
        shapes = ""
        for c in pieces:
            vertices = "".join('              <Vertex x="%s" y="%s"/>\n' % (fmt(x - centre[0]), fmt(y - centre[1]))
                               for x, y in c)
            shapes += """          <Shape shape_type="2">
            <LocalPosition x="0" y="0"/>
            <LocalRotation>0</LocalRotation>
            <Friction>%s</Friction>
            <Restitution>0</Restitution>
            <Density>%s</Density>
            <GroupIndex>0</GroupIndex>
            <Vertices>
%s            </Vertices>
          </Shape>
""" % (fmt(friction), fmt(density), vertices)
        self.bodies.append("""      <Body linearDamping="0" angularDamping="0">
        <Position x="%s" y="%s"/>
        <Rotation>0</Rotation>
        <Shapes>
%s        </Shapes>
        <Gfx shape="2" type="drawing_collection">
          <GameSpecificData>%s</GameSpecificData>
          <InitialRotation>0</InitialRotation>
          <CenterPoint x="%s" y="%s"/>
          <DrawingData>
          <MoveBy x="0" y="0"/>
%s          </DrawingData>
        </Gfx>
      </Body>
""" % (fmt(centre[0]), fmt(centre[1]), shapes, tag, fmt(cx), fmt(cy), drawing))

    def box(self, x0, y0, x1, y1):
        self.wall([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])

    def ball(self, x, y):
        self.bodies.append("""      <Body linearDamping="0" angularDamping="0">
        <Position x="%s" y="%s"/>
        <Rotation>0</Rotation>
        <Shapes>
          <Shape shape_type="0">
            <LocalPosition x="0" y="0"/>
            <LocalRotation>0</LocalRotation>
            <Friction>0.3</Friction>
            <Restitution>0</Restitution>
            <Density>1</Density>
            <GroupIndex>0</GroupIndex>
            <Radius>%s</Radius>
          </Shape>
        </Shapes>
        <Gfx shape="1" reset_phys_pos="1" type="file">
          <GameSpecificData>da_ball</GameSpecificData>
          <InitialRotation>0</InitialRotation>
          <CenterPoint x="0.5" y="0.5"/>
          <GfxFilename>data/gfx/the_ball.xml</GfxFilename>
        </Gfx>
      </Body>
""" % (fmt(x), fmt(y), fmt(BALL_RADIUS)))

    def star(self, x, y):
        self.stars.append("""    <Collectable gfx_file="data/gfx/collectable.xml">
      <Position x="%s" y="%s"/>
      <Radius>1</Radius>
    </Collectable>
""" % (fmt(x), fmt(y)))

    def wall_pin(self, x, y, number=2):
        """A pin of the level: it nails the bodies under it to each other, or
        one body to the page; inside a force arrow it marks where the force
        pushes."""
        self.wall_pins.append("""    <WallPin gfx_file="data/gfx/pin_%02d.xml">
      <Position x="%s" y="%s"/>
      <Radius>0.25</Radius>
    </WallPin>
""" % (number, fmt(x), fmt(y)))

    def force(self, x, y, dx, dy):
        """A force arrow from (x, y) along (dx, dy); its length is its
        strength (40 newtons a metre)."""
        self.forces.append("""    <ForceObject>
      <ForcePosition x="%s" y="%s"/>
      <ForceDirection x="%s" y="%s"/>
    </ForceObject>
""" % (fmt(x), fmt(y), fmt(dx), fmt(dy)))

    def user_pin(self, x, y):
        """A ready-made player pin (it holds nothing by itself; a stroke from
        it to another pin becomes a rope)."""
        self.user_pins.append("""    <UserPin gfx_file="data/gfx/game_pin_01.xml" removeable="0">
      <Position x="%s" y="%s"/>
    </UserPin>
""" % (fmt(x), fmt(y)))

    def rope(self, name, points, colour=(150, 104, 60)):
        """A rope laid along the points (metres); a name with "removeable"
        in it lets the player's eraser take it."""
        r, g, b = colour
        text = "".join("%s,%s;" % (fmt(x), fmt(y)) for x, y in points)
        self.ropes.append("""    <RopeBody game_specific="%s">
      <Color r="%d" g="%d" b="%d" a="255" _hex="%02x%02x%02xff"/>
      <RopeData>%s</RopeData>
    </RopeBody>
""" % (name, r, g, b, r, g, b, text))

    def frame(self):
        """The floor and the two side walls that keep the ball on the page."""
        self.box(-16.5, 4.5, 16.5, 6.5)
        self.side_walls()

    def side_walls(self):
        self.box(-17.5, -19.0, -15.6, 4.6)
        self.box(15.6, -19.0, 17.5, 4.6)

    def events_xml(self):
        """The level's event scripts ("event_startup" runs at the level's
        start)."""
        if not self.events:
            return "<Events/>"
        entries = "".join('    <OnEvent event="%s">\n      <ExecuteScript>%s</ExecuteScript>\n'
                          '    </OnEvent>\n' % (name, script) for name, script in self.events)
        return "<Events>\n%s  </Events>" % entries

    def xml(self):
        return ("""<Level version="1.8.0">
  <MetaData is_editable="0">
    <UID></UID>
    <Author>Tazzle</Author>
    <DateCreated>2026-12-17</DateCreated>
    <GameVersion>1.8.0</GameVersion>
    <LevelName>%s</LevelName>
    <LevelDescription>%s</LevelDescription>
  </MetaData>
  %s
  <Background>
    <BackgroundDrawingData><MoveBy x="0" y="0"/></BackgroundDrawingData>
    <BackgroundFile>data/gfx/backgrounds/paper_01.xml</BackgroundFile>
    <BackgroundHandler/>
  </Background>
  <Collectables>
%s  </Collectables>
  %s
  %s
  %s
  <World>
    <Bodies>
%s    </Bodies>
  </World>
  %s
</Level>
""" % (self.name, self.description, self.events_xml(), "".join(self.stars), block("WallPins", self.wall_pins),
       block("ForceObjects", self.forces), block("UserPins", self.user_pins),
       "".join(self.bodies), block("Ropes", self.ropes)))


def block(name, children):
    if not children:
        return "<%s/>" % name
    return "<%s>\n%s  </%s>" % (name, "".join(children), name)


def level_01():
    # The draw-a-box tutorial: a deep gap lies between the ball and the star.
    # A push (a click on the ball) alone drops the ball into the gap, whose
    # walls no push can climb; a box drawn into the gap fills it, and the
    # ball rolls over it to the star.
    lv = Level("Draw a Box", "Fill the gap with a box, then push the ball.", 1)
    lv.events = [("event_startup", "Game::TutorialStart()")]
    lv.frame()
    lv.box(-15.6, 0.5, -3.0, 4.5)
    lv.box(3.0, 0.5, 15.6, 4.5)
    lv.ball(-8.0, 0.5 - BALL_RADIUS)
    lv.star(6.0, -0.6)
    return lv


def level_02():
    # A line across the gap makes a bridge; then a circle down the slope.
    lv = Level("Mind the Gap", "Bridge the gap, then push.", 2)
    lv.frame()
    lv.box(-15.6, 0.5, -2.0, 4.5)
    lv.box(2.5, 0.5, 15.6, 4.5)
    lv.wall([(-15.6, -5.5), (-15.6, 0.5), (-9.0, 0.5)])
    lv.ball(-7.0, 0.5 - BALL_RADIUS)
    lv.star(8.0, -0.6)
    return lv


def level_03():
    # Over the hump: one star above its top, one on the floor behind it.
    lv = Level("Up and Over", "Stars high and low.", 3)
    lv.frame()
    lv.wall([(-15.6, -4.0), (-15.6, 4.5), (-7.5, 4.5)])
    lv.wall([(-1.0, 4.5), (1.5, 3.4), (3.5, 3.4), (6.0, 4.5)])
    lv.ball(-5.5, 4.5 - BALL_RADIUS)
    lv.star(2.5, 1.7)
    lv.star(11.0, 3.5)
    return lv


def level_04():
    # The star waits on a step: a drawn ramp (a polygon) leads up to it.
    lv = Level("The Little Step", "Build a ramp up the step.", 4)
    lv.frame()
    lv.wall([(-15.6, -4.0), (-15.6, 4.5), (-7.5, 4.5)])
    lv.box(6.0, 3.5, 15.6, 4.5)
    lv.ball(-5.5, 4.5 - BALL_RADIUS)
    lv.star(10.0, 2.4)
    return lv


def level_05():
    # A bridge over the gap, a star above it and one on the far side.
    lv = Level("Across the Valley", "A bridge and two stars.", 5)
    lv.frame()
    lv.box(-15.6, 0.5, -2.5, 4.5)
    lv.box(3.0, 0.5, 15.6, 4.5)
    lv.wall([(-15.6, -6.0), (-15.6, 0.5), (-9.0, 0.5)])
    lv.ball(-7.0, 0.5 - BALL_RADIUS)
    lv.star(0.3, -1.2)
    lv.star(11.0, -0.6)
    return lv


# The colours of the loose parts: wood for what swings and bridges, blue
# for what a force pushes.
WOOD = (150, 96, 52)
PUSHED = (52, 84, 160)


def up_arrow(x, top, bottom, wing=0.35):
    """Pencil strokes of an arrow pointing up, drawn on a pushed part."""
    return [[(x, bottom), (x, top)],
            [(x - wing, top + wing), (x, top), (x + wing, top + wing)]]


def level_06():
    # The star hangs in the air far beyond a short ledge under a low roof, and
    # the pit below it has no bottom: a box drawn into it falls away, a line
    # laid out over the edge tips into the depth, and the roof leaves no room
    # for a weight on the line's end heavy enough to hold the ball out there.
    # Pins drawn into the ledge near its edge hold a line drawn over them
    # afterwards, and the ball rolls out along it to the star. A push alone
    # drops the ball into the pit.
    lv = Level("Pin the Plank", "Pin the ledge, then lay a line over the pins.", 6)
    lv.events = [("event_startup", "Game::TutorialStart(data/tutorials/tutorial_pin_the_plank.xml)")]
    lv.side_walls()
    lv.box(-15.6, 0.5, -11.0, 6.5)
    lv.box(-15.6, -3.0, -11.0, -1.3)
    lv.ball(-14.0, 0.5 - BALL_RADIUS)
    lv.star(-2.0, -0.4)
    return lv


def level_07():
    # The star floats low in the middle of a wide gap: a straight bridge
    # carries the ball high over it, and the bottom of the gap lies far below
    # it. A rope from a pin on one edge to a pin on the other sags under the
    # ball and brings it down to the star.
    lv = Level("Rope Bridge", "Pin both edges, then draw a rope between the pins.", 7)
    lv.events = [("event_startup", "Game::TutorialStart(data/tutorials/tutorial_rope_bridge.xml)")]
    lv.frame()
    lv.box(-15.6, -0.5, -4.5, 4.5)
    lv.box(4.5, -0.5, 15.6, 4.5)
    lv.ball(-8.0, -0.5 - BALL_RADIUS)
    lv.star(0.0, 1.2)
    return lv


def level_08():
    # The lift in the shaft is a cradle pushed up at the tops of its two posts
    # and tied to the floor by a rope at the middle of its base, so it hangs
    # level and still: erase the rope and the lift carries the ball up to the
    # star.
    lv = Level("Cut Loose", "Something holds the lift down.", 8)
    lv.frame()
    lv.box(-3.0, -12.5, -1.7, 4.5)
    lv.box(1.7, -12.5, 3.0, 4.5)
    lv.box(-3.0, -14.5, 3.0, -13.6)
    marks = up_arrow(-1.35, -2.35, -0.9, wing=0.12) + up_arrow(1.35, -2.35, -0.9, wing=0.12)
    # The base dips to its middle, so that the ball rests there and does not
    # roll to one side (its weight there would tip the lift).
    lv.part([[(-1.5, -0.9), (-1.5, 0.0), (0.0, 0.0), (0.0, -0.15)],
             [(0.0, -0.15), (0.0, 0.0), (1.5, 0.0), (1.5, -0.9)],
             [(-1.5, -2.4), (-1.2, -2.4), (-1.2, -0.9), (-1.5, -0.9)],
             [(1.2, -2.4), (1.5, -2.4), (1.5, -0.9), (1.2, -0.9)]], 1.0, PUSHED, "lift",
            marks=marks)
    for x in (-1.35, 1.35):
        lv.force(x, -2.0, 0.0, -1.0)
        lv.wall_pin(x, -2.2, 3)
    lv.rope("removeable_da_rope_lift", [(0.0, -0.05), (0.0, 3.9)])
    lv.wall_pin(0.0, -0.08, 4)
    lv.wall_pin(0.0, 3.7, 5)
    lv.ball(0.0, -0.15 - BALL_RADIUS / math.cos(math.atan(0.5)))
    lv.star(0.0, -10.5)
    return lv


def level_09():
    # Down the ramp and over two gaps with a pillar between them: one pin on
    # the pillar holds both ropes.
    lv = Level("Two Ropes", "One pin can hold two ropes.", 9)
    lv.frame()
    lv.wall([(-15.6, -2.5), (-12.0, -2.5), (-7.0, 0.5), (-6.5, 0.5), (-6.5, 4.5), (-15.6, 4.5)])
    lv.box(-1.5, 0.5, 1.5, 4.5)
    lv.box(6.5, 0.5, 15.6, 4.5)
    lv.wall([(-15.6, -8.5), (-15.6, -2.5), (-13.8, -2.5)])
    lv.ball(-12.8, -2.5 - BALL_RADIUS)
    lv.star(0.0, -0.8)
    lv.star(11.5, -0.6)
    return lv


def level_10():
    # Everything at once: a rope over the pit with a star above it, and a
    # pinned gate on the far side with the last star behind it.
    lv = Level("Over the Pit", "Across, then through.", 10)
    lv.frame()
    lv.box(-15.6, 0.5, -5.0, 4.5)
    lv.box(5.0, 0.5, 15.6, 4.5)
    lv.wall([(-15.6, -6.5), (-15.6, 0.5), (-9.5, 0.5)])
    lv.box(8.2, -4.4, 10.8, -3.7)
    lv.part([[(9.2, -3.4), (9.8, -3.4), (9.8, 0.1), (9.2, 0.1)]], 0.25, WOOD, "gate")
    lv.wall_pin(9.5, -3.0, 5)
    lv.ball(-7.5, 0.5 - BALL_RADIUS)
    lv.star(0.0, -1.0)
    lv.star(13.5, -0.6)
    return lv


def level_file_name(index):
    """The first level is the draw-a-box tutorial, named as the map names it."""
    return "tutorial_draw_a_box.xml" if index == 1 else "level_%02d.xml" % index


LEVELS = [level_01, level_02, level_03, level_04, level_05, level_06, level_07, level_08,
          level_09, level_10]


def main():
    entries = []
    for index, make in enumerate(LEVELS, start=1):
        lv = make()
        base = level_file_name(index)
        name = "data/levels/" + base
        write_text(out_path("levels", base), lv.xml())
        # The first island holds the first five levels, the second the rest
        # (game/data/map/ places their boxes the same way).
        island = 1 if index <= 5 else 2
        entries.append('  <Level position="%d" filename="%s" level_name="%s" completed="0" island_id="%d"/>\n'
                       % (index, name, lv.name, island))
    write_text(out_path("level_list.xml"),
               '<LevelList version="2" show_map="1">\n  <LastPlayedLevel></LastPlayedLevel>\n%s</LevelList>\n'
               % "".join(entries))


if __name__ == "__main__":
    main()
