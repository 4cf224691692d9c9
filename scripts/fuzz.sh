#!/usr/bin/env bash
# Long fuzzing: builds every libFuzzer target (clang, in build/fuzz) and runs
# each for the given number of seconds (default 600) on a fresh copy of its
# seed corpus, under a 2 GB RSS limit, then prints one line per target: its
# verdict, executions, coverage and the folder that holds any finding.
#
#   scripts/fuzz.sh [seconds] [target ...]
#
# With no target named, every tests/fuzz/*/*_fuzz.cpp is run. FUZZ_PARALLEL
# (default 1) runs that many targets at once; FUZZ_WORK (default
# build/fuzz-long; a relative folder counts from where the script is called)
# keeps the corpora and findings of the run. The exit code is
# 1 when any target reported a finding.
set -euo pipefail

# FUZZ_WORK as the caller meant it, before common.sh moves to the root: a
# relative folder is taken from the caller's folder and made absolute, since
# some targets change their working folder while they run.
if [ -n "${FUZZ_WORK:-}" ]; then
  mkdir -p "$FUZZ_WORK"
  FUZZ_WORK=$(cd "$FUZZ_WORK" && pwd)
fi

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds=${1:-600}
shift || true
fuzzbuild=${TAZZLE_FUZZ_BUILD:-$root/build/fuzz}
work=${FUZZ_WORK:-$root/build/fuzz-long}
parallel=${FUZZ_PARALLEL:-1}

cmake -S . -B "$fuzzbuild" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAZZLE_FUZZERS=ON >/dev/null
cmake --build "$fuzzbuild" --target fuzzers -j "$jobs"

declare -A sources=()
while IFS= read -r src; do
  sources[$(basename "$src" .cpp)]=$src
done < <(find tests/fuzz -name '*_fuzz.cpp' | sort)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(printf '%s\n' "${!sources[@]}" | sort)
fi

# Runs one target and writes its summary line to $work/<name>/summary.
run_one() {
  local name=$1 dir="$work/$1"
  local src=${sources[$name]:-}
  rm -rf "$dir"
  mkdir -p "$dir/corpus"
  if [ -z "$src" ] || [ ! -x "$fuzzbuild/fuzzers/$name" ]; then
    echo "$name: NOT BUILT" >"$dir/summary"
    return
  fi
  local seeds
  seeds="$(dirname "$src")/corpus/$name"
  if [ -d "$seeds" ]; then cp -r "$seeds/." "$dir/corpus/"; fi
  local rc=0
  "$fuzzbuild/fuzzers/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus" >"$dir/output.txt" 2>&1 || rc=$?
  local execs cov ft units
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/output.txt" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$dir/output.txt" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$dir/output.txt" | tail -1 | cut -d' ' -f2)
  units=$(find "$dir/corpus" -type f | wc -l)
  local verdict="ok"
  if [ "$rc" -ne 0 ]; then verdict="FINDING (exit $rc, see $dir)"; fi
  printf '%s: %s, %ss, %s executions, cov %s, ft %s, corpus %s\n' "$name" "$verdict" \
    "$seconds" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$units" >"$dir/summary"
}

running=0
for name in "${targets[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

status=0
for name in "${targets[@]}"; do
  cat "$work/$name/summary"
  if ! grep -q ': ok,' "$work/$name/summary"; then status=1; fi
done
exit $status
