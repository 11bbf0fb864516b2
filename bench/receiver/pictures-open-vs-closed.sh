#!/usr/bin/env bash
# CPU of monitors side by side on one virtual X display over the same
# seconds, in pairs that differ only in the two picture windows (衛星配置 and
# 測位分布) being open or closed: an IPS-3000 (one record a second) and a
# multi-GNSS NMEA receiver (about twenty sentences a second at 19200 bit/s,
# every system's satellites), each driving and standing still. The windows
# are opened through the kept settings, as a user's last run leaves them. Beside them, each on a
# simulator of its own, the floor (bench-picture-floor): two windows of the
# pictures' size repainted with one ready-made picture per cycle, shown and
# hidden. Prints each figure, the ratio open / closed per receiver, and what
# the open windows add against what the floor's two shown windows add.
#
#   xvfb-run -a bench/receiver/pictures-open-vs-closed.sh [SECONDS]
#
# Needs a built tree (cmake --build --preset dev).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-60}
bin=$root/build/bin
# shellcheck source=side_by_side.sh
. "$here/side_by_side.sh"

# start NAME SPEED OPEN SIM-OPTIONS...: a monitor whose kept settings choose
# the receiver by SPEED and open both windows for OPEN 1.
start() {
  local name=$1 speed=$2 open=$3
  shift 3
  cat >"$(monitor_dir "$name")/config/rovantis/rovantis.conf" <<CONF
[receiver]
port=COM1:
speed=$speed

[pictures]
sky_open=$open
scatter_open=$open
scatter_count=600
CONF
  start_monitor "$name" "$bin" --invalid-start 0 "$@"
}

start ips_closed 9600 0
start ips_open 9600 1
start nmea_closed 4800 0 --kind nmea --talker gnss --nmea-speed 19200
start nmea_open 4800 1 --kind nmea --talker gnss --nmea-speed 19200
# The same receivers standing still, as the scatter is mostly used.
start ips_stand_closed 9600 0 --motion stand
start ips_stand_open 9600 1 --motion stand
start nmea_stand_closed 4800 0 --kind nmea --talker gnss --nmea-speed 19200 --motion stand
start nmea_stand_open 4800 1 --kind nmea --talker gnss --nmea-speed 19200 --motion stand
# floor NAME SHOWN SPEED SIM-OPTIONS...: the floor program on a simulator of its own.
floor() {
  local name=$1 shown=$2 speed=$3
  shift 3
  local dir=$work/$name
  mkdir -p "$dir/runtime" && chmod 700 "$dir/runtime"
  "$bin/rovantis-sim" --link "$dir/com1" "$@" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -e "$dir/com1" ] && break; sleep 0.1; done
  XDG_RUNTIME_DIR=$dir/runtime "$bin/bench-picture-floor" "$dir/com1" "$shown" "$speed" &
  pids+=($!)
  eval "${name}_pid=$!"
}
floor ips_floor_hidden 0 9600 --kind ips --invalid-start 0
floor ips_floor_shown 1 9600 --kind ips --invalid-start 0
floor nmea_floor_hidden 0 19200 --kind nmea --talker gnss --nmea-speed 19200 --invalid-start 0
floor nmea_floor_shown 1 19200 --kind nmea --talker gnss --nmea-speed 19200 --invalid-start 0
sleep 15  # start-up and the NMEA speed hunt

names=(ips_closed ips_open nmea_closed nmea_open ips_stand_closed ips_stand_open nmea_stand_closed nmea_stand_open
  ips_floor_hidden ips_floor_shown nmea_floor_hidden nmea_floor_shown)
declare -A before
for n in "${names[@]}"; do pid_var=${n}_pid; before[$n]=$(cpu_ns "${!pid_var}"); done
sleep "$seconds"
declare -A used
for n in "${names[@]}"; do pid_var=${n}_pid; used[$n]=$(($(cpu_ns "${!pid_var}") - before[$n])); done
awk -v ic="${used[ips_closed]}" -v io="${used[ips_open]}" -v nc="${used[nmea_closed]}" -v no="${used[nmea_open]}" \
  -v ih="${used[ips_floor_hidden]}" -v is="${used[ips_floor_shown]}" -v nh="${used[nmea_floor_hidden]}" \
  -v ns="${used[nmea_floor_shown]}" -v sic="${used[ips_stand_closed]}" -v sio="${used[ips_stand_open]}" \
  -v snc="${used[nmea_stand_closed]}" -v sno="${used[nmea_stand_open]}" -v s="$seconds" 'BEGIN {
  printf "IPS-3000, windows closed:        %.3f%% of one core over %d s\n", ic / 1e7 / s, s
  printf "IPS-3000, both windows open:     %.3f%% of one core over %d s\n", io / 1e7 / s, s
  printf "multi-GNSS NMEA, windows closed: %.3f%% of one core over %d s\n", nc / 1e7 / s, s
  printf "multi-GNSS NMEA, both open:      %.3f%% of one core over %d s\n", no / 1e7 / s, s
  if (ic > 0) printf "ratio open / closed, IPS-3000: %.2f\n", io / ic
  if (nc > 0) printf "ratio open / closed, multi-GNSS NMEA: %.2f\n", no / nc
  if (sic > 0) printf "ratio open / closed, IPS-3000 standing: %.2f (%.3f%% / %.3f%%)\n", sio / sic, sio / 1e7 / s, sic / 1e7 / s
  if (snc > 0) printf "ratio open / closed, multi-GNSS NMEA standing: %.2f (%.3f%% / %.3f%%)\n", sno / snc, sno / 1e7 / s, snc / 1e7 / s
  printf "floor, IPS-3000, hidden / shown:  %.3f%% / %.3f%% of one core\n", ih / 1e7 / s, is / 1e7 / s
  printf "floor, NMEA, hidden / shown:      %.3f%% / %.3f%% of one core\n", nh / 1e7 / s, ns / 1e7 / s
  if (is > ih) printf "what open windows add / what the floor adds, IPS-3000: %.2f\n", (io - ic) / (is - ih)
  if (ns > nh) printf "what open windows add / what the floor adds, multi-GNSS NMEA: %.2f\n", (no - nc) / (ns - nh)
}'
