#!/usr/bin/env bash
# CPU of two monitors side by side on one virtual X display over the same
# seconds: one reading an IPS-3000 (one record a second at 9600 bit/s), one
# reading an NMEA receiver at 9600 bit/s that sends ten sentences (600 bytes)
# a second, every line of which is handled; and beside them, each on a
# simulator of its own, the least a Qt program pays for that receiver
# (bench-least-reader: a thread reading the line in raw mode, one label
# repainted per line end) and the floor (bench-floor-reader: the line read in
# canonical mode, woken once a whole line is there, a counter repainted per
# line, the fix shown and put on the clipboard once a second). Prints the four
# and their ratios.
#
# The NMEA receiver's seconds hold RMC, GGA, GSA and GSV (of two talkers),
# which the monitor all uses. With BEFORE=DIR (the bin folder of another
# build, for example the build before a change) a fifth monitor of that
# build reads the same kind of receiver over the same seconds, and the ratio
# of the two is printed.
#
#   xvfb-run -a bench/receiver/nmea-beside-ips.sh [SECONDS]
#   BEFORE=/tmp/before/build/bin xvfb-run -a bench/receiver/nmea-beside-ips.sh 60
#
# Needs a built tree (cmake --build --preset dev); ROVANTIS_BUILD names another.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-60}
bin=${ROVANTIS_BUILD:-$root/build}/bin
# shellcheck source=side_by_side.sh
. "$here/side_by_side.sh"

start_monitor ips "$bin"
start_monitor nmea "$bin" --kind nmea --talker mixed --cycle-bytes 600
before=${BEFORE:-}
if [ -n "$before" ]; then start_monitor before "$before" --kind nmea --talker mixed --cycle-bytes 600; fi
# reader NAME PROGRAM: a bare reader on an NMEA simulator of its own.
reader() {
  local dir=$work/$1
  mkdir -p "$dir/runtime" && chmod 700 "$dir/runtime"
  "$bin/rovantis-sim" --link "$dir/com1" --kind nmea --talker mixed --cycle-bytes 600 >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -e "$dir/com1" ] && break; sleep 0.1; done
  XDG_RUNTIME_DIR=$dir/runtime "$bin/$2" "$dir/com1" &
  pids+=($!)
  eval "${1}_pid=$!"
}

reader least bench-least-reader
reader floor bench-floor-reader
sleep 10  # start-up

ips_before=$(cpu_ns "$ips_pid") nmea_before=$(cpu_ns "$nmea_pid") least_before=$(cpu_ns "$least_pid")
floor_before=$(cpu_ns "$floor_pid")
old_before=0
if [ -n "$before" ]; then old_before=$(cpu_ns "$before_pid"); fi
sleep "$seconds"
ips_ns=$(($(cpu_ns "$ips_pid") - ips_before)) nmea_ns=$(($(cpu_ns "$nmea_pid") - nmea_before))
least_ns=$(($(cpu_ns "$least_pid") - least_before)) floor_ns=$(($(cpu_ns "$floor_pid") - floor_before))
old_ns=0
if [ -n "$before" ]; then old_ns=$(($(cpu_ns "$before_pid") - old_before)); fi
awk -v i="$ips_ns" -v n="$nmea_ns" -v l="$least_ns" -v f="$floor_ns" -v o="$old_ns" -v s="$seconds" 'BEGIN {
  printf "IPS-3000, one record a second:           %.3f%% of one core over %d s\n", i / 1e7 / s, s
  printf "NMEA at 9600, ten sentences a second:    %.3f%% of one core over %d s\n", n / 1e7 / s, s
  printf "least reader, same receiver:             %.3f%% of one core over %d s\n", l / 1e7 / s, s
  printf "floor reader, same receiver:             %.3f%% of one core over %d s\n", f / 1e7 / s, s
  if (i > 0) printf "ratio NMEA / IPS-3000: %.2f\n", n / i
  if (l > 0) printf "ratio NMEA / least reader: %.2f\n", n / l
  if (f > 0) printf "ratio NMEA / floor reader: %.2f\n", n / f
  if (o > 0) {
    printf "the build BEFORE, same receiver:         %.3f%% of one core over %d s\n", o / 1e7 / s, s
    printf "ratio NMEA / the build BEFORE: %.2f\n", n / o
  }
}'
