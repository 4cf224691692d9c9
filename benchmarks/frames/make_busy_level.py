#!/usr/bin/python3
"""The frame benchmark's busy level: the shipped levels' frame and page with
176 loose boxes piled in four columns over the floor and four ropes of 16
pieces hanging over them, about 240 bodies and 60 joints in all. Its star
lies out of the ball's way, so the level is never won while it is measured.

Built with the shipped levels' own generator (tools/data/make_levels.py), so
it draws like them. Its art needs no picture library; the generator's
imports of cairo and PIL are stood in for when they are missing.

Writes busy_level.xml beside this script.
"""

import os
import sys
import types

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "data"))

for name in ("cairo", "PIL"):
    try:
        __import__(name)
    except ImportError:
        stand_in = types.ModuleType(name)
        stand_in.Image = stand_in.ImageFilter = None
        sys.modules[name] = stand_in

import make_levels  # noqa: E402

COLOURS = [(196, 120, 80), (90, 140, 190), (120, 170, 90), (210, 170, 70)]


def busy_level():
    lv = make_levels.Level("Busy", "A pile of boxes and ropes for the frame benchmark.", 55)
    lv.frame()
    size = 0.9
    for column in range(4):
        for row in range(44):
            x = -12.0 + column * 8.0 + (row % 4) * 1.0 - 1.5
            y = 4.5 - 0.05 - (row // 4 + 1) * (size + 0.1)
            lv.part([[(x, y), (x + size, y), (x + size, y + size), (x, y + size)]], 1.0,
                    COLOURS[column], "box")
    for rope in range(4):
        x = -10.0 + rope * 7.0
        lv.rope("removeable_busy_rope_%d" % rope, [(x, -17.5), (x + 3.0, -17.5 + 15.7)])
    lv.ball(0.0, -16.0)
    # Far from where the ball falls, in the top corner: the level stays in
    # play for the whole measurement.
    lv.star(-14.5, -17.0)
    return lv


if __name__ == "__main__":
    with open(os.path.join(HERE, "busy_level.xml"), "w") as out:
        out.write(busy_level().xml())
