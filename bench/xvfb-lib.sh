# shellcheck shell=bash disable=SC2154 # work and pids are measure-lib.sh's
# Shared by the window-measuring scripts, sourced after measure-lib.sh: a private Xvfb (its pid in
# xvfb, DISPLAY set; ended at exit with the script's other processes), and the processor time
# and wake-ups of a process.
[ -n "${work:-}" ] || { echo "source bench/measure-lib.sh before bench/xvfb-lib.sh" >&2; exit 1; }
need_tools Xvfb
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

# Voluntary context switches of all threads of process $1: each is the process going to sleep,
# so the count is its wake-ups. Threads that ended before the reading are not in it.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
