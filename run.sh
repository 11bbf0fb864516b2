#!/usr/bin/env bash
# Installs what is missing, builds, and starts the monitor.
#   ./run.sh               the built-in receiver simulator on a pseudo-terminal is COM1
#   ./run.sh /dev/ttyUSB0  that device is COM1
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
./tools/install-deps.sh
cmake --preset dev >/dev/null
# Only what this script runs: the programs, the control library and (copied
# at configure time) the help file; ./test.sh builds the tests and benchmarks.
cmake --build --preset dev -j "$(nproc)" --target rovantis rovantis-sim rovantis-decode rovantis-help rs232c rovantis_catalogues
bin=$root/build/bin

# A private configuration, so that COM1 points where this run says; it goes
# at the end, with the settings confirmed meanwhile.
export XDG_CONFIG_HOME
XDG_CONFIG_HOME=$(mktemp -d -t rovantis-config.XXXXXX)
echo "run.sh: settings and port links of this run are kept in $XDG_CONFIG_HOME only, removed at the end"
devices=$XDG_CONFIG_HOME/rovantis/devices
mkdir -p "$devices"
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  rm -rf "$XDG_CONFIG_HOME"
}
trap cleanup EXIT

if [ $# -ge 1 ]; then
  ln -s "$(realpath "$1")" "$devices/com1"
else
  # IPS-3000 records when the settings choose it (9600 bit/s); with the NMEA
  # choice a multi-GNSS receiver at 19200 bit/s, which the monitor's speed
  # hunt finds, sending every system's satellites each second.
  "$bin/rovantis-sim" --link "$devices/com1" --kind auto --talker gnss --nmea-speed 19200 &
  sim_pid=$!
  for _ in $(seq 50); do [ -e "$devices/com1" ] && break; sleep 0.1; done
fi

# The monitor finds its help file in build/share/rovantis, as an installed
# one finds it in share/rovantis.
workdir=$root/build/run
mkdir -p "$workdir"
cd "$workdir"
"$bin/rovantis"
