#!/usr/bin/env bash
# Whole-process throughput of rovantis-decode against gpsdecode -j (Debian
# package gpsd-clients) on the same file of $GPRMC sentences.
#
#   bench/decode/compare-gpsdecode.sh [SENTENCES] [RUNS]
#
# Writes SENTENCES (default 200000) sentences with correct checksums, runs
# each program RUNS times (default 7) in turn, reading the file and writing
# to /dev/null, and prints the median wall time, sentences per second and
# their ratio. DECODE names the tool (default build/bin/rovantis-decode).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
sentences=${1:-200000}
runs=${2:-7}
decode=${DECODE:-$root/build/bin/rovantis-decode}

command -v gpsdecode >/dev/null || { echo "gpsdecode not found (apt-get install gpsd-clients)" >&2; exit 2; }
[ -x "$decode" ] || { echo "$decode not built (cmake --build --preset dev)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$work/sentences.nmea

python3 - "$sentences" "$input" <<'PY'
import sys
count, path = int(sys.argv[1]), sys.argv[2]
with open(path, "w", newline="") as f:
    for i in range(count):
        body = "GPRMC,%02d%02d%02d.00,A,3539.%04d,N,13944.%04d,E,000.5,054.7,120625,003.1,W" % (
            i // 3600 % 24, i // 60 % 60, i % 60, i % 10000, (i * 7) % 10000)
        checksum = 0
        for c in body.encode():
            checksum ^= c
        f.write("$%s*%02X\r\n" % (body, checksum))
PY

# Median of one command's wall seconds over $runs runs, alternating with
# the other command so that drift of the machine's speed hits both alike.
declare -a decode_times gpsdecode_times
TIMEFORMAT=%R
for ((r = 0; r < runs; r++)); do
  decode_times+=("$( { time "$decode" --today 2025-06-12 <"$input" >/dev/null; } 2>&1 )")
  gpsdecode_times+=("$( { time gpsdecode -j <"$input" >/dev/null; } 2>&1 )")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
decode_median=$(median "${decode_times[@]}")
gpsdecode_median=$(median "${gpsdecode_times[@]}")

awk -v n="$sentences" -v a="$decode_median" -v b="$gpsdecode_median" -v runs="$runs" 'BEGIN {
  printf "%d sentences, median of %d runs each\n", n, runs
  printf "rovantis-decode  %7.3f s  %10.0f sentences/s\n", a, n / a
  printf "gpsdecode -j     %7.3f s  %10.0f sentences/s\n", b, n / b
  printf "speed ratio      %7.2f\n", b / a
}'
