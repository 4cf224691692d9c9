# The start that run.sh and test.sh share; sourced, not run. It moves to the
# repository root, installs the packages of the set named in `deps` (game or
# test) that are missing, and sets `root`,
# `jobs` (parallel build jobs, JOBS when set) and `generator` (Ninja when it is there).

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh "${deps:-test}"

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
# ccache, where it is installed, only speeds up rebuilds.
if command -v ccache >/dev/null 2>&1; then
  # Paths relative to the checkout, so that another clone of it hits the cache too.
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  generator+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
