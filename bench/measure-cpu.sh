#!/usr/bin/env bash
# Processor use of the SDL host while the program waits: starts peklar-idle-probe under Xvfb
# and reads its processor time (utime + stime, /proc/<pid>/stat) at the start and end of each
# phase, printing the share of one core for waiting in a Pause and for polling keys.
#   measure-cpu.sh [BUILD_DIR]    (default: build)
set -euo pipefail
# shellcheck source=bench/measure-lib.sh
. "$(dirname "$0")/measure-lib.sh" "${1:-}"
probe="$build/platform/sdl/peklar-idle-probe"
need_built "$probe"
# shellcheck source=bench/xvfb-lib.sh
. "$top/bench/xvfb-lib.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

ticks_per_second=$(getconf CLK_TCK)
wait_for_line() {
  until grep -q "^$1" "$work/out"; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/out" >&2; fail "the probe ended early"; }
    sleep 0.01
  done
}
# Share of one core between two readings: ticks and wall-clock seconds.
share() {
  awk -v t="$1" -v s="$2" -v hz="$ticks_per_second" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}

"$probe" >"$work/out" 2>"$work/err" &
pid=$!
pids+=("$pid")

wait_for_line pause
# Skip the first half second of each phase: the window's first presents are not waiting.
sleep 0.5
t0=$(now); c0=$(cpu_ticks "$pid")
wait_for_line poll
t1=$(now); c1=$(cpu_ticks "$pid")
sleep 0.5
t2=$(now); c2=$(cpu_ticks "$pid")
wait_for_line "done"
t3=$(now); c3=$(cpu_ticks "$pid")
wait "$pid"

pause_seconds=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
poll_seconds=$(awk -v a="$t2" -v b="$t3" 'BEGIN { print b - a }')
polls=$(sed -n 's/^done //p' "$work/out")
printf 'waiting in Pause:      %6s %% of one core over %.1f s\n' \
  "$(share $((c1 - c0)) "$pause_seconds")" "$pause_seconds"
printf 'polling ReadKeyNoWait: %6s %% of one core over %.1f s (%s polls)\n' \
  "$(share $((c3 - c2)) "$poll_seconds")" "$poll_seconds" "$polls"
echo "(goal: under 2 % of one core; clock tick 1/$ticks_per_second s)"
