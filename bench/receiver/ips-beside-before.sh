#!/usr/bin/env bash
# CPU of IPS-3000 monitors of two builds side by side over the same seconds:
# this build's and the one in BEFORE (another build's bin folder, for example
# main's before a change), each reading a simulator of its own at one and at
# ten records a second, every record written at once (as bench/monitor/run.py
# writes them), each monitor on a virtual X server of its own (one server
# shared would wake every monitor for each clipboard change of the others).
# Prints each monitor's share of a core and the two ratios this / BEFORE.
#
#   BEFORE=/tmp/before/build/bin bench/receiver/ips-beside-before.sh [SECONDS]
#
# Needs a built tree (cmake --build --preset dev) and Xvfb; ROVANTIS_BUILD
# names another tree.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-60}
bin=${ROVANTIS_BUILD:-$root/build}/bin
before=${BEFORE:?BEFORE must name the bin folder of the build to compare with}
# shellcheck source=side_by_side.sh
. "$here/side_by_side.sh"

servers=()
stop_servers() {
  for s in "${servers[@]}"; do kill "$s" 2>/dev/null || true; done
  cleanup
}
trap stop_servers EXIT
# monitor_on_own_display NAME BIN SIM-OPTIONS...: an X server of its own first.
monitor_on_own_display() {
  local file=$work/display-$1
  : >"$file"
  # The server writes its display number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  servers+=($!)
  for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
  DISPLAY=:$(tr -d '\n' <"$file") start_monitor "$@"
}

monitor_on_own_display before1 "$before" --rate 1 --no-pace
monitor_on_own_display this1 "$bin" --rate 1 --no-pace
monitor_on_own_display before10 "$before" --rate 10 --no-pace
monitor_on_own_display this10 "$bin" --rate 10 --no-pace
sleep 10  # start-up and the first records

names=(before1 this1 before10 this10)
declare -A start
for n in "${names[@]}"; do
  pid=${n}_pid
  start[$n]=$(cpu_ns "${!pid}")
done
sleep "$seconds"
declare -A used
for n in "${names[@]}"; do
  pid=${n}_pid
  used[$n]=$(($(cpu_ns "${!pid}") - ${start[$n]}))
done
awk -v b1="${used[before1]}" -v t1="${used[this1]}" -v b10="${used[before10]}" -v t10="${used[this10]}" \
  -v s="$seconds" 'BEGIN {
  printf "one record a second:  this build %.3f%%, BEFORE %.3f%% of one core over %d s: %.2fx\n", t1 / 1e7 / s, b1 / 1e7 / s, s, t1 / b1
  printf "ten records a second: this build %.3f%%, BEFORE %.3f%% of one core over %d s: %.2fx\n", t10 / 1e7 / s, b10 / 1e7 / s, s, t10 / b10
}'
