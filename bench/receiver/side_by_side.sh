# Sourced by the CPU scripts of this folder: monitors (and bare readers),
# each on a simulator of its own with folders of its own, started side by
# side and stopped at the end; their CPU as the scheduler counts it.
# Needs `bin` (the simulator's folder) set before it is sourced.

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# monitor_dir NAME: the folder of monitor NAME (config with its port links,
# a private runtime folder), made on first use.
monitor_dir() {
  local dir=$work/$1
  mkdir -p "$dir/config/rovantis/devices" "$dir/runtime"
  chmod 700 "$dir/runtime"
  echo "$dir"
}

# start_monitor NAME MONITOR_BIN SIM-OPTIONS...: a simulator linked as COM1
# and the monitor of MONITOR_BIN reading it; its pid in NAME_pid.
start_monitor() {
  local name=$1 monitor_bin=$2
  shift 2
  local dir
  dir=$(monitor_dir "$name")
  XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime \
    "$bin/rovantis-sim" --link "$dir/config/rovantis/devices/com1" "$@" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -e "$dir/config/rovantis/devices/com1" ] && break; sleep 0.1; done
  (cd "$dir" && XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime exec "$monitor_bin/rovantis") &
  pids+=($!)
  eval "${name}_pid=$!"
}

# Nanoseconds on a CPU, all threads (the scheduler's count, finer than ticks).
cpu_ns() {
  local sum=0 t
  for t in /proc/"$1"/task/*/schedstat; do sum=$((sum + $(cut -d' ' -f1 "$t"))); done
  echo "$sum"
}
