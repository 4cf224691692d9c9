#!/usr/bin/env bash
# The one test command: installs what is missing, builds everything with
# AddressSanitizer and UndefinedBehaviorSanitizer, builds the fuzz targets with
# clang's libFuzzer, and runs every test through CTest under a temporary HOME,
# with an X display (Xvfb when there is none) and SDL's dummy audio driver.
# Its exit code is the suite's verdict.
set -euo pipefail

deps=test
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build=${TAZZLE_TEST_BUILD:-$root/build/test}
fuzzbuild=${TAZZLE_FUZZ_BUILD:-$root/build/fuzz}

# Each step's wall time, printed when it ends and summed up at the end.
timings=()
started=$SECONDS
took() {
  local seconds=$((SECONDS - started))
  timings+=("$1: ${seconds} s")
  echo "== $1 took ${seconds} s"
  started=$SECONDS
}

# Both builds keep line tables only, not the whole debug information: the
# sanitizers' and the fuzzer's reports still name file and line, and the
# builds take a sixth less time to compile.
# Fuzz targets: clang, libFuzzer, sanitizers.
cmake -S . -B "$fuzzbuild" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAZZLE_FUZZERS=ON >/dev/null
cmake --build "$fuzzbuild" --target fuzzers -j "$jobs"
took "fuzz build"

# Everything else: GCC with the sanitizers.
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DTAZZLE_SANITIZE=ON \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DTAZZLE_FUZZ_BIN_DIR="$fuzzbuild/fuzzers" >/dev/null
cmake --build "$build" -j "$jobs"
took "sanitizer build"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

ctest_cmd=(ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600)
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
