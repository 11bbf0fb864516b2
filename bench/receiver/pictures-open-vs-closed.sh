#!/usr/bin/env bash
# CPU of monitors side by side on one virtual X display over the same
# seconds, in pairs that differ only in the two picture windows (衛星配置 and
# 測位分布) being open or closed: an IPS-3000 (one record a second) and a
# multi-GNSS NMEA receiver (about twenty sentences a second at 19200 bit/s,
# every system's satellites). The windows are opened through the kept
# settings, as a user's last run leaves them. Prints each figure and the
# ratio open / closed per receiver.
#
#   xvfb-run -a bench/receiver/pictures-open-vs-closed.sh [SECONDS]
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

# start NAME SPEED OPEN SIM-OPTIONS...: a simulator and a monitor with folders
# of their own; SPEED the kept receiver choice, OPEN 1 for both windows open.
start() {
  local name=$1 speed=$2 open=$3
  shift 3
  local dir=$work/$name
  mkdir -p "$dir/config/rovantis/devices" "$dir/runtime"
  chmod 700 "$dir/runtime"
  cat >"$dir/config/rovantis/rovantis.conf" <<CONF
[receiver]
port=COM1:
speed=$speed

[pictures]
sky_open=$open
scatter_open=$open
scatter_count=600
CONF
  XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime \
    "$bin/rovantis-sim" --link "$dir/config/rovantis/devices/com1" --invalid-start 0 "$@" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -e "$dir/config/rovantis/devices/com1" ] && break; sleep 0.1; done
  (cd "$dir" && XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime exec "$bin/rovantis") &
  pids+=($!)
  eval "${name}_pid=$!"
}

start ips_closed 9600 0
start ips_open 9600 1
start nmea_closed 4800 0 --kind nmea --talker gnss --nmea-speed 19200
start nmea_open 4800 1 --kind nmea --talker gnss --nmea-speed 19200
sleep 15  # start-up and the NMEA speed hunt

# Nanoseconds on a CPU, all threads (the scheduler's count, finer than ticks).
cpu_ns() {
  local sum=0 t
  for t in /proc/"$1"/task/*/schedstat; do sum=$((sum + $(cut -d' ' -f1 "$t"))); done
  echo "$sum"
}
names=(ips_closed ips_open nmea_closed nmea_open)
declare -A before
for n in "${names[@]}"; do pid_var=${n}_pid; before[$n]=$(cpu_ns "${!pid_var}"); done
sleep "$seconds"
declare -A used
for n in "${names[@]}"; do pid_var=${n}_pid; used[$n]=$(($(cpu_ns "${!pid_var}") - before[$n])); done
awk -v ic="${used[ips_closed]}" -v io="${used[ips_open]}" -v nc="${used[nmea_closed]}" -v no="${used[nmea_open]}" \
  -v s="$seconds" 'BEGIN {
  printf "IPS-3000, windows closed:        %.3f%% of one core over %d s\n", ic / 1e7 / s, s
  printf "IPS-3000, both windows open:     %.3f%% of one core over %d s\n", io / 1e7 / s, s
  printf "multi-GNSS NMEA, windows closed: %.3f%% of one core over %d s\n", nc / 1e7 / s, s
  printf "multi-GNSS NMEA, both open:      %.3f%% of one core over %d s\n", no / 1e7 / s, s
  if (ic > 0) printf "ratio open / closed, IPS-3000: %.2f\n", io / ic
  if (nc > 0) printf "ratio open / closed, multi-GNSS NMEA: %.2f\n", no / nc
}'
