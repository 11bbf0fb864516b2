#!/usr/bin/env bash
# Runs every benchmark of the built programs and prints one table of figures,
# each beside its reference measured in the same run. Not part of ./test.sh.
#
#   bench/run-all.sh [--quick] [--only latency,cpu,nmea,paints,memory,startup,decode,playback]
#
# --quick: 200 instead of 1000 records for the latency, 10 s CPU windows, a
# 1-minute memory run instead of 10 minutes, a smaller decode file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset dev >/dev/null
cmake --build --preset dev -j 8 >/dev/null
echo "Machine: $(nproc) CPUs, $(sed -n 's/^model name\s*:\s*//p' /proc/cpuinfo | head -1)," \
  "$(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo); $(date -u +%Y-%m-%d)"
exec python3 -B bench/monitor/run.py "$root/build" "$@"
