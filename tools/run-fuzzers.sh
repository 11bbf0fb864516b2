#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz") and runs each of them for a
# bounded time, all at once, on a fresh copy of its seed corpus. Exits
# non-zero when any target finds a crash, a sanitizer report, a leak, a
# time-out or memory beyond the limit; the input that did it is kept in
# build-fuzz/findings/<target>/.
#
#   FUZZ_SECONDS  run time per target (default 20)
#   FUZZ_TARGETS  targets to run, blank separated (default: every target
#                 with a seed corpus in fuzz/corpus/)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target rovantis_fuzzers -j "$jobs"

build=build-fuzz
if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$FUZZ_TARGETS"
else
  targets=()
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

declare -A pids
for t in "${targets[@]}"; do
  binary=$build/bin/fuzz_$t
  [ -x "$binary" ] || { echo "fuzz_$t: not built" >&2; exit 1; }
  corpus=$build/corpus/$t
  findings=$build/findings/$t
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings" "$build/logs"
  cp fuzz/corpus/"$t"/* "$corpus"/
  "$binary" "$corpus" \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=1024 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$build/logs/$t.log" 2>&1 &
  pids[$t]=$!
done

failed=0
for t in "${targets[@]}"; do
  status=0
  wait "${pids[$t]}" || status=$?
  log=$build/logs/$t.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  units=$(find "$build/corpus/$t" -type f | wc -l)
  found=$(find "$build/findings/$t" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    echo "fuzz_$t: FINDING (exit $status) after ${runs:-?} runs; input in $build/findings/$t/, log $log"
    grep -m 1 -E '^(check failed|==[0-9]+==ERROR|.*runtime error)' "$log" || tail -n 5 "$log"
  else
    echo "fuzz_$t: ${runs:-?} runs in ${seconds} s, coverage ${cov:-?} edges, ${features:-?} features, corpus $units inputs"
  fi
done
exit "$failed"
