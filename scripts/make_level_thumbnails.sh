#!/usr/bin/env bash
# Makes the level thumbnails and drawing-data files of every level of the
# shipped level list under game/cache/ (the game's developer command
# "Game::DevCreateThumbnails()"), with the game built at the given path
# (default: build/release/Source/tazzle_full/tazzle). The game runs in game/
# with a HOME of its own, under Xvfb when there is no display, and is stopped
# once its log says the thumbnails are done.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
game=${1:-$root/build/release/Source/tazzle_full/tazzle}
# Called again under xvfb-run: the HOME made by the first call is given.
on_display=${2:-}
if [ ! -x "$game" ]; then
  echo "make_level_thumbnails.sh: no game program at $game" >&2
  exit 1
fi

if [ "$on_display" = "--on-display" ]; then
  home=$3
else
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
fi
cat > "$home/thumbnails.txt" <<'SCRIPT'
setfocuslose(0)
taskload(opengl)
starttask(window, Window, 10, 640, 480, 0, 0, 1, "Tazzle")
starttask(event, Event, 0)
starttask(gfx, Gfx, 1000)
starttask(tazzle, Game, 50, Menu, 1)
Game::DevCreateThumbnails()
SCRIPT

# Runs the game until its log says the thumbnails are done, then stops it.
run_game() {
  local log=$HOME/.Tazzle/log.txt
  "$game" "$HOME/thumbnails.txt" >"$HOME/output.txt" 2>&1 &
  local pid=$!
  for _ in $(seq 1 600); do
    if grep -q "Level thumbnails - done" "$log" 2>/dev/null; then break; fi
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.5
  done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || true
  if ! grep -q "Level thumbnails - done" "$log" 2>/dev/null; then
    echo "make_level_thumbnails.sh: the game did not finish the thumbnails" >&2
    cat "$HOME/output.txt" >&2
    return 1
  fi
  grep "Level thumbnails" "$log" || true
}
export HOME=$home SDL_AUDIODRIVER=dummy
cd "$root/game"
mkdir -p cache
if [ "$on_display" = "--on-display" ]; then
  run_game
elif [ -z "${DISPLAY:-}" ]; then
  # The same script again, on the virtual display.
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$root/scripts/make_level_thumbnails.sh" "$game" --on-display "$home"
else
  run_game
fi
