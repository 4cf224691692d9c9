#!/usr/bin/env bash
# The one test command: installs what is missing, builds everything with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets
# (libFuzzer) beside the tests, and runs every test through CTest under a
# temporary HOME, with an X display (Xvfb when there is none) and SDL's dummy
# audio driver. Its exit code is the suite's verdict.
set -euo pipefail

deps=test
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build=${TAZZLE_TEST_BUILD:-$root/build/test}

# Each step's wall time, printed when it ends and summed up at the end.
timings=()
started=$SECONDS
took() {
  local seconds=$((SECONDS - started))
  timings+=("$1: ${seconds} s")
  echo "== $1 took ${seconds} s"
  started=$SECONDS
}

# One tree: the libraries are compiled once, with the sanitizers and with
# libFuzzer's coverage hooks, for the tests, the program the display tests
# start, and the fuzz targets CTest runs. Clang, which libFuzzer needs, also
# compiles the tree a quarter faster than GCC. Line tables only, not the
# whole debug information: the sanitizers' reports still name file and line.
# LLVM's linker links each of the tree's ~270 programs in a fifth of the time
# the GNU linker takes.
# A tree an older version of this script made with GCC is made anew.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTAZZLE_SANITIZE=ON -DTAZZLE_FUZZERS=ON \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld >/dev/null
# Two compiles more than cores: a compile waits on the disk now and then.
cmake --build "$build" -j "$((jobs + 2))"
took "build"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Four tests more than cores: a display test waits on the display, on xwd and
# on the fixed-time steps of its program (fades, flights, pages shown for a
# while), during which that program draws fewer frames when the cores are busy.
ctest_cmd=(ctest --test-dir "$build" --output-on-failure -j "$((jobs + 4))" --timeout 600)
# The tests run from their source folders: a file one of them leaves there
# shows as new and untracked, and fails the run.
untracked() {
  git -C "$root" ls-files --others --exclude-standard -- tests game 2>/dev/null | sort
}
untracked_before=$(untracked)
run_ctest() {
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  else
    "$@"
  fi
}
# The display tests run the game under Xvfb beside everything else; on a
# loaded machine one of them can miss its wait. What failed runs once more,
# alone: a real fault fails there too, and that run's verdict is the suite's.
verdict=0
if ! run_ctest "${ctest_cmd[@]}"; then
  took "tests"
  echo "Running the failed tests again, one at a time:"
  run_ctest ctest --test-dir "$build" --output-on-failure -j 1 --timeout 600 --rerun-failed || verdict=$?
  took "rerun of the failed tests"
else
  took "tests"
fi
printf '%s\n' "${timings[@]}"
[ "$verdict" -eq 0 ] || exit "$verdict"
stray=$(comm -13 <(echo "$untracked_before") <(untracked))
if [ -n "$stray" ]; then
  echo "Tests left files in the source tree:"
  echo "$stray"
  exit 1
fi
