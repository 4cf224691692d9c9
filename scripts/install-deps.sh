#!/usr/bin/env bash
# Installs the Debian 12 packages of one set, and only those that are missing:
#   install-deps.sh game   what building and running the game needs (run.sh)
#   install-deps.sh test   all of that, the test tools and the benchmark peers
#                          (test.sh; also the set when none is named)
# Runs as root, or through sudo when it is there.
set -euo pipefail

# What building and running the game needs ("game"); "test" adds the test
# tools, the fuzzers' compiler and the benchmark-only peers of benchmarks/peers/.
set_name=${1:-test}
packages=(
  build-essential cmake ninja-build pkg-config git
  ccache  # only speeds up rebuilds
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev
  libgl1-mesa-dev libglu1-mesa-dev libglew-dev libgl1-mesa-dri
  libx11-dev
  libcurl4-openssl-dev libpng-dev
  qt6-base-dev
  xvfb xauth  # run.sh starts the game under Xvfb when there is no display
)
case "$set_name" in
  game) ;;
  test)
    packages+=(
      libgtest-dev libgmock-dev libbenchmark-dev
      clang libclang-rt-14-dev
      lld  # links the test tree's programs, a fifth of the GNU linker's time
      x11-apps imagemagick
      xdotool  # pointer and key input in the display tests
      file  # tells what a saved level picture is, in the level picture tests
      fonts-dejavu-core
      python3
      openssl  # the test server's throwaway certificates (tests/webserver)
      # Benchmark-only peers of benchmarks/peers/; nothing of the game links them.
      libpugixml-dev libtinyxml2-dev libcgal-dev libchipmunk-dev
    )
    ;;
  *)
    echo "install-deps: unknown set '$set_name' (game or test)" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "install-deps: not root and no sudo; install these by hand: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
