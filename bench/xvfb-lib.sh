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

fail() {
  echo "$*" >&2
  exit 1
}
# shellcheck source=platform/sdl/xvfb/xvfb-lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/../platform/sdl/xvfb/xvfb-lib.sh"
start_display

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
