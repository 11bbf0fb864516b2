#!/usr/bin/env bash
# CPU of the real monitor at one record a second: rovantis and rovantis-sim
# on a virtual X display, the monitor's processor time read from /proc after
# it has settled.
#
#   xvfb-run -a bench/receiver/cpu-under-xvfb.sh [SECONDS]
#
# Needs a built tree (cmake --build --preset dev). Prints the monitor's CPU
# share of one core over SECONDS (default 60).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-60}
bin=$root/build/bin
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME/rovantis/devices" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
sim_pid="" monitor_pid=""
cleanup() {
  [ -n "$monitor_pid" ] && kill "$monitor_pid" 2>/dev/null || true
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$bin/rovantis-sim" --link "$XDG_CONFIG_HOME/rovantis/devices/com1" >/dev/null 2>&1 &
sim_pid=$!
for _ in $(seq 50); do [ -e "$XDG_CONFIG_HOME/rovantis/devices/com1" ] && break; sleep 0.1; done
(cd "$work" && exec "$bin/rovantis") &
monitor_pid=$!
sleep 10  # start-up and falling into step with the records

ticks() { awk '{ print $14 + $15 }' "/proc/$monitor_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "rovantis CPU at one record a second: %.2f%% of one core over %d s (%.1f ms per second)\n", 100 * t / hz / s, s, 1000 * t / hz / s }'
