#!/usr/bin/env bash
# CPU of two monitors side by side on one virtual X display over the same
# seconds: one reading an IPS-3000 (one record a second at 9600 bit/s), one
# reading an NMEA receiver at 9600 bit/s that sends ten sentences (600 bytes)
# a second, every line of which is handled. Prints both and their ratio.
#
#   xvfb-run -a bench/receiver/nmea-beside-ips.sh [SECONDS]
#
# Needs a built tree (cmake --build --preset dev).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-60}
bin=$root/build/bin
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# start NAME SIM-OPTIONS...: a simulator and a monitor with folders of their own.
start() {
  local name=$1
  shift
  local dir=$work/$name
  mkdir -p "$dir/config/rovantis/devices" "$dir/runtime"
  chmod 700 "$dir/runtime"
  XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime \
    "$bin/rovantis-sim" --link "$dir/config/rovantis/devices/com1" "$@" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -e "$dir/config/rovantis/devices/com1" ] && break; sleep 0.1; done
  (cd "$dir" && XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime exec "$bin/rovantis") &
  pids+=($!)
  eval "${name}_pid=$!"
}

start ips
start nmea --kind nmea --talker mixed --cycle-bytes 600
sleep 10  # start-up

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
ips_before=$(ticks "$ips_pid") nmea_before=$(ticks "$nmea_pid")
sleep "$seconds"
ips_ticks=$(($(ticks "$ips_pid") - ips_before)) nmea_ticks=$(($(ticks "$nmea_pid") - nmea_before))
awk -v i="$ips_ticks" -v n="$nmea_ticks" -v hz="$hz" -v s="$seconds" 'BEGIN {
  printf "IPS-3000, one record a second:           %.3f%% of one core over %d s\n", 100 * i / hz / s, s
  printf "NMEA at 9600, ten sentences a second:    %.3f%% of one core over %d s\n", 100 * n / hz / s, s
  if (i > 0) printf "ratio NMEA / IPS-3000: %.2f\n", n / i
}'
