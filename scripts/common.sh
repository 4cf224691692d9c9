# The start that run.sh and test.sh share; sourced, not run. It moves to the
# repository root, installs the packages that are missing, and sets `root`,
# `jobs` (parallel build jobs) and `generator` (Ninja when it is there).

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
