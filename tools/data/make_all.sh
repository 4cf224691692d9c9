#!/bin/sh
# Regenerates every generated file under game/data/ that these scripts own:
# sprites (the first screens' and the physics world's), brushes and the
# options slider, the rope highlight, bitmap fonts, the window and text-field
# images, the cursors, the kick bar and the drawing colours, the fader and
# backdrop pictures, the shipped levels and the level list. Then reads the
# fonts back with the OGF checker.
#
# Needs /usr/bin/python3 with Pillow and pycairo and the DejaVu fonts; see
# README.md in this folder. Set PYTHON to use another interpreter.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
PYTHON=${PYTHON:-/usr/bin/python3}
export PYTHONDONTWRITEBYTECODE=1

cd "$here"
"$PYTHON" make_sprites.py
"$PYTHON" make_physics_sprites.py
"$PYTHON" make_pin_sprites.py
"$PYTHON" make_brushes.py
"$PYTHON" make_rope_highlight.py
"$PYTHON" make_level_placeholder.py
"$PYTHON" make_fonts.py
"$PYTHON" make_gui.py
"$PYTHON" make_system_font.py
"$PYTHON" make_cursors.py
"$PYTHON" make_game_screens.py
"$PYTHON" make_levels.py

cd "$root/game"
"$PYTHON" "$here/check_ogf.py" --quiet data/fonts/*.ogf
