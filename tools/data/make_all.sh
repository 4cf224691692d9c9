#!/bin/sh
# Regenerates every generated file under game/data/ that these scripts own
# (each script's head says what it makes), then reads the fonts back with the
# OGF checker.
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
"$PYTHON" make_editor_data.py
"$PYTHON" make_editor_toolbars.py
"$PYTHON" make_brushes.py
"$PYTHON" make_rope_highlight.py
"$PYTHON" make_level_placeholder.py
"$PYTHON" make_fonts.py
"$PYTHON" make_gui.py
"$PYTHON" make_popups.py
"$PYTHON" make_sharing_boxes.py
"$PYTHON" make_system_font.py
"$PYTHON" make_cursors.py
"$PYTHON" make_effects.py
"$PYTHON" make_movie_bars.py
"$PYTHON" make_game_screens.py
"$PYTHON" make_tutorials.py
"$PYTHON" make_levels.py
"$PYTHON" make_dev_sprites.py
"$PYTHON" make_map_data.py
"$PYTHON" make_map_sprites.py
"$PYTHON" make_star_counter.py
"$PYTHON" make_solutions_popup.py
"$PYTHON" make_menus.py
"$PYTHON" make_menu_music.py
# Last: the other languages' pictures, drawn by the scripts above, named in
# their locale files.
"$PYTHON" make_locale_pictures.py

cd "$root/game"
"$PYTHON" "$here/check_ogf.py" --quiet data/fonts/*.ogf
