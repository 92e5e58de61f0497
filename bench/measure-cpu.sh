#!/usr/bin/env bash
# Processor use of the SDL host while the program waits and while it animates: starts
# peklar-idle-probe under Xvfb and reads its processor time (all threads, /proc/<pid>/task/*/
# schedstat) and wake-ups (voluntary context switches) at the start and end of each phase,
# printing the share of one core and the wake-ups a second for waiting in a Pause, for polling
# keys and for dashes drawn one after another.
#   measure-cpu.sh [BUILD_DIR] [RUNS]    (default: build, 1 run; several: medians and ranges)
set -euo pipefail
# shellcheck source=bench/measure-lib.sh
. "$(dirname "$0")/measure-lib.sh" "${1:-}"
runs=${2:-1}
probe="$build/platform/sdl/peklar-idle-probe"
need_built "$probe"
# shellcheck source=bench/xvfb-lib.sh
. "$top/bench/xvfb-lib.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

wait_for_line() {
  until grep -q "^$1" "$work/out"; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/out" >&2; fail "the probe ended early"; }
    sleep 0.01
  done
}
# A reading of the probe: "MOMENT NANOSECONDS SWITCHES".
reading() { echo "$(now) $(cpu_ns "$pid") $(switches "$pid")"; }
# Appends "PHASE SHARE WAKEUPS/s" for the readings $2 and $3 to the results.
record() {
  read -r t0 c0 w0 <<<"$2"
  read -r t1 c1 w1 <<<"$3"
  awk -v p="$1" -v t0="$t0" -v t1="$t1" -v c="$((c1 - c0))" -v w="$((w1 - w0))" \
    'BEGIN { s = t1 - t0; printf "%s %.3f %.1f\n", p, 100 * c / 1e9 / s, w / s }' >>"$work/results"
}

: >"$work/results"
for _ in $(seq "$runs"); do
  "$probe" >"$work/out" 2>"$work/err" &
  pid=$!
  pids+=("$pid")
  # Each phase is read from half a second after its start: the window's first presents, and the
  # first pictures of the dashes, are not what the phase measures.
  wait_for_line pause
  sleep 0.5
  r0=$(reading)
  wait_for_line poll
  r1=$(reading)
  sleep 0.5
  r2=$(reading)
  wait_for_line polled
  r3=$(reading)
  sleep 0.5
  r4=$(reading)
  wait_for_line "done"
  r5=$(reading)
  wait "$pid"
  cat "$work/out" >>"$work/all-out"
  record pause "$r0" "$r1"
  record poll "$r2" "$r3"
  record dash "$r4" "$r5"
done

column_of() { awk -v p="$1" -v c="$2" '$1 == p { print $c }' "$work/results" | median_range; }
for phase in pause poll dash; do
  case $phase in
    pause) label="waiting in Pause" ;;
    poll) label="polling ReadKeyNoWait" ;;
    dash) label="dashes, one after another" ;;
  esac
  read -r share lo hi < <(column_of "$phase" 2)
  read -r wakeups wlo whi < <(column_of "$phase" 3)
  printf '%-26s %7s %% of one core (%s-%s), %6s wake-ups a second (%s-%s)\n' \
    "$label:" "$share" "$lo" "$hi" "$wakeups" "$wlo" "$whi"
done
echo "pictures sent to the window a second during the dashes:" \
  "$(sed -n 's/^done .*, \([0-9.]*\) pictures a second$/\1/p' "$work/all-out" | median_range)" \
  "(median, min, max)"
echo "($runs runs, median (range); each phase from 0.5 s after its start to its end)"
