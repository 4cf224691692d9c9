#!/usr/bin/env bash
# Runs the game: installs what is missing, builds an optimised build of the game
# alone (no tests, no benchmarks) and starts "tazzle" in its working directory
# (game/), passing on the arguments (the name of a start-up script;
# "autoexec.txt" when there is none). Without a display the game runs under Xvfb.
set -euo pipefail

deps=game
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build=${TAZZLE_RUN_BUILD:-$root/build/release}

cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DTAZZLE_BUILD_TESTS=OFF -DTAZZLE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs"

game="$build/Source/tazzle_full/tazzle"
if [ ! -x "$game" ]; then
  echo "run.sh: built; the game program does not exist yet" >&2
  exit 0
fi

cd "$root/game"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$game" "$@"
fi
exec "$game" "$@"
