# shellcheck shell=bash
# Shared by the window-measuring scripts: a scratch directory removed at exit, a private Xvfb,
# and the processor time of a process. Source it; it sets work, pids, xvfb and DISPLAY.

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
pids+=("$xvfb")
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
# No session bus: SDL would otherwise have one started for it (and left running) wherever
# dbus-launch is installed.
export DBUS_SESSION_BUS_ADDRESS=disabled:

# Processor time of process $1 in clock ticks: fields 14 and 15 of its stat line, counted after
# the command name in parentheses (which may hold blanks).
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat")
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}

# Processor time of process $1 in nanoseconds, all its threads (the first field of each thread's
# schedstat): finer than the clock ticks, for phases of a second or two. Threads that ended
# before the reading are not in it.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f", n }'
}
