#!/usr/bin/python3
"""Mouse recordings that win the shipped levels, in the debug task's
recording format: a first line with the random seed, then one event per line,
"<ms> mm <x> <y>", "<ms> md <mask>" or "<ms> mu <mask>" (the left button is
mask 1), times on the program's global clock, points in the 1024 x 768 scene.

Every recording waits for the level to settle, draws its shapes stroke by
stroke (the pointer moving every 16 ms while the button is held) and then
leaves the world to do the rest. World points are metres (y down), turned
into pixels as the game camera does: (x * 32 + 512, y * 32 + 584).

Writes recordings/tutorial_draw_a_box.txt (the first level) and
level_02.txt .. level_10.txt beside this script, and the attempts that must
not win their level (level_06_box_in_the_pit.txt, level_06_line_and_weight.txt).
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = 12345
STEP_MS = 16


def px(x, y):
    return (int(round(x * 32 + 512)), int(round(y * 32 + 584)))


class Recording:
    def __init__(self, start_ms):
        self.t = start_ms
        self.lines = [str(SEED)]

    def move(self, p):
        self.lines.append("%d mm %d %d" % (self.t, p[0], p[1]))
        self.t += STEP_MS

    def wait(self, ms):
        self.t += ms

    def stroke(self, points):
        """A drag through the points (world metres)."""
        pixels = [px(*p) for p in points]
        self.move(pixels[0])
        self.wait(120)
        self.lines.append("%d md 1" % self.t)
        self.t += STEP_MS
        for p in pixels:
            self.move(p)
        self.wait(60)
        self.move(pixels[-1])
        self.lines.append("%d mu 1" % self.t)
        self.t += 400

    def circle(self, cx, cy, r, turns=1.08):
        n = max(24, int(2 * math.pi * r * 32 / 7))
        pts = []
        for k in range(int(n * turns) + 1):
            a = -math.pi / 2 + 2 * math.pi * k / n
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.stroke(pts)

    def polyline(self, corners, spacing=0.2, closed=False):
        if closed:
            corners = list(corners) + [corners[0]]
        pts = [corners[0]]
        for a, b in zip(corners, corners[1:]):
            d = math.hypot(b[0] - a[0], b[1] - a[1])
            n = max(1, int(d / spacing))
            for k in range(1, n + 1):
                pts.append((a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n))
        self.stroke(pts)

    def line(self, a, b):
        self.polyline([a, b])

    def box(self, x0, y0, x1, y1):
        self.polyline([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], closed=True)

    def dot(self, x, y, r=0.2):
        """A tiny closed stroke: on a body it makes one of the player's pins."""
        pts = [(x + r * math.cos(2 * math.pi * k / 8), y + r * math.sin(2 * math.pi * k / 8))
               for k in range(9)]
        self.stroke(pts)

    def press(self, x, y, mask, moves):
        """A click of the button `mask` at the point (world metres), after
        `moves` moves onto it."""
        p = px(x, y)
        for _ in range(moves):
            self.move(p)
        self.wait(120)
        self.lines.append("%d md %d" % (self.t, mask))
        self.t += 80
        self.lines.append("%d mu %d" % (self.t, mask))
        self.t += 400

    def right_click(self, x, y):
        """The eraser: a right click at the point (world metres)."""
        self.press(x, y, 4, 1)

    def click(self, x, y):
        """A left click at the point (world metres): on the ball, a push to
        the right (the second move lets the pointer be seen over the ball)."""
        self.press(x, y, 1, 2)

    def text(self):
        return "\n".join(self.lines) + "\n"


def level_01():
    # The draw-a-box tutorial: a box filling the gap, then a push. The shipped
    # start-up reaches this level through the map and its 3 s fade-in, during
    # which the hidden cursor takes no press: the strokes start later.
    rec = Recording(7000)
    rec.box(-2.85, 0.55, 2.85, 4.4)
    rec.wait(2000)
    rec.click(-8.0, -0.25)
    return rec


def level_02():
    rec = Recording(4000)
    rec.line((-3.2, -0.2), (3.7, -0.2))
    rec.wait(1500)
    rec.circle(-13.4, -7.4, 1.2)
    return rec


def level_03():
    rec = Recording(4000)
    rec.circle(-13.2, -6.0, 1.4)
    return rec


def level_04():
    rec = Recording(4000)
    rec.polyline([(3.0, 4.2), (6.2, 3.3), (6.2, 4.2)], closed=True)
    rec.wait(1500)
    rec.circle(-13.2, -6.0, 1.4)
    return rec


def level_05():
    rec = Recording(4000)
    rec.line((-3.7, -0.2), (4.2, -0.2))
    rec.wait(1500)
    rec.circle(-13.4, -8.0, 1.3)
    return rec


def level_06():
    # Two pins in the ledge near its edge, a line drawn over them and out
    # into the air, then a push.
    rec = Recording(4000)
    rec.dot(-11.6, 0.75, r=0.15)
    rec.dot(-12.9, 0.75, r=0.15)
    rec.line((-13.1, 0.42), (-2.8, 0.42))
    rec.wait(1500)
    rec.click(-14.0, -0.25)
    return rec


def level_06_box_in_the_pit():
    # A box as tall as the ledge drawn into the pit under the star (the test
    # adds the pushes): the pit has no bottom, and the box falls away.
    rec = Recording(4000)
    rec.box(-1.8, 0.6, 8.0, 4.4)
    return rec


def level_06_line_and_weight():
    # The line without pins, held down by the heaviest box the roof leaves
    # room for on the ledge once the ball has rolled off it.
    rec = Recording(4000)
    rec.line((-13.1, 0.42), (-2.8, 0.42))
    rec.wait(1500)
    rec.click(-14.0, -0.25)
    rec.wait(600)
    rec.box(-15.4, -1.15, -11.2, 0.25)
    return rec


def level_07():
    # A pin on each edge and a sagging rope between them, then a push.
    rec = Recording(4000)
    rec.dot(-5.05, -0.25)
    rec.dot(5.05, -0.25)
    rec.polyline([(-5.05, -0.25), (-2.5, 1.0), (0.0, 1.5), (2.5, 1.0), (5.05, -0.25)])
    rec.wait(1500)
    rec.click(-8.0, -1.25)
    return rec


def level_08():
    rec = Recording(4000)
    rec.right_click(0.0, 2.0)
    return rec


def level_09():
    rec = Recording(4000)
    rec.dot(-7.1, 0.6)
    rec.dot(0.0, 0.6)
    rec.dot(7.1, 0.6)
    rec.line((-7.1, 0.6), (0.0, 0.6))
    rec.line((0.0, 0.6), (7.1, 0.6))
    rec.wait(1500)
    rec.circle(-14.6, -10.0, 0.9)
    return rec


def level_10():
    rec = Recording(4000)
    rec.dot(-5.55, 0.75)
    rec.dot(5.55, 0.75)
    rec.line((-5.55, 0.75), (5.55, 0.75))
    rec.wait(1500)
    rec.circle(-13.6, -9.0, 1.4)
    return rec


LEVELS = [level_01, level_02, level_03, level_04, level_05, level_06, level_07, level_08,
          level_09, level_10]

# Attempts that must not win their level, by file name.
FAILS = {"level_06_box_in_the_pit": level_06_box_in_the_pit,
         "level_06_line_and_weight": level_06_line_and_weight}


def main():
    folder = os.path.join(HERE, "recordings")
    os.makedirs(folder, exist_ok=True)
    for index, make in enumerate(LEVELS, start=1):
        # The first level is the draw-a-box tutorial, named as its level file.
        name = "tutorial_draw_a_box" if index == 1 else "level_%02d" % index
        path = os.path.join(folder, name + ".txt")
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write(make().text())
    for name, make in FAILS.items():
        with open(os.path.join(folder, name + ".txt"), "w", encoding="ascii", newline="\n") as f:
            f.write(make().text())


if __name__ == "__main__":
    main()
