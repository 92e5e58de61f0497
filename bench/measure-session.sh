#!/usr/bin/env bash
# What a complete scripted session costs on peklar-headless, side by side with its floor.
#
#   measure-session.sh [BUILD_DIR] [RUNS]    (default: build, 10 runs of each)
#
# The session drives the real screens from the title to the farewell with two tests: the title
# ended by a key, the introduction, the top-ten list, the registration form (name, sex,
# education, birth date, today's date, Y), the instructions, 15 answers, the results, the
# top-ten list, the closing screen, the continue prompt answered Y then N (the same participant
# again), a second test of 15 answers, the continue prompt answered N, and the farewell. The
# floor is peklar-headless ending at once: --no-graphics, which shows the general error page
# without opening the graphics mode (exit status 1).
#
# Session and floor runs alternate, each in a fresh run directory copied from BUILD_DIR/data
# (copying is not measured), under peklar-run-stats: wall time from exec to exit, processor time
# and peak resident memory (VmHWM at the moment of exit). Every session run is checked: exit
# status 0, 30 feedback sweeps in the sound log (15 answers twice), two rows in RESULTS.CSV,
# the top-ten file written. The virtual time the session represents is found by bisection on
# --max-seconds (a run still going at the limit ends with status 3; the runs are bit for bit
# the same).
set -euo pipefail
# shellcheck source=bench/measure-lib.sh
. "$(dirname "$0")/measure-lib.sh" "${1:-}"
runs=${2:-10}
headless="$build/tools/headless/peklar-headless"
stats="$build/bench/peklar-run-stats"
need_built "$headless" "$stats"
need_data

# The session: each key is taken when the program next waits for input; a wait holds the keys
# after it back so that none of them ends a pause of a screen it is not meant for.
answers() {
  local digit
  for digit in 2 5 1 3 6 4 7 2 8 5 1 3 6 4 8; do
    printf 'key %s\nkey Enter\nwait 3\n' "$digit"
  done
}
{
  echo "wait 1"
  echo "shot title"
  echo "key Space          # the title ends at its next one-second pause"
  echo "wait 90            # the introduction and the top-ten list run by themselves"
  echo "shot form"
  echo "type li ming"
  echo "key Enter"
  echo "key 1              # sex"
  echo "key Enter"
  echo "key 4              # education: the fourth name ends the choice at once"
  echo "wait 3"
  echo "type 1967-12-23    # birth date"
  echo "key Enter"
  echo "key Enter          # today's date as shown"
  echo "key y              # the answers are right"
  echo "wait 90            # the age, the instructions and the test screen"
  echo "shot test-1"
  answers
  echo "wait 120           # the results, the top-ten list and the closing screen"
  echo "shot continue-1"
  echo "key y              # go on testing"
  echo "key n              # the same participant: the second test at once"
  echo "wait 30"
  echo "shot test-2"
  answers
  echo "wait 120"
  echo "shot continue-2"
  echo "key n              # leave: the farewell"
} >"$work/session.script"

# The feedback sweeps of a sound log: six tones of one clock tick, 500 Hz up to 800 Hz (right)
# or down to 200 Hz (wrong).
sweeps() {
  awk '
    BEGIN { split("500 560 620 680 740 800", up, " "); split("500 440 380 320 260 200", down, " ") }
    { f[NR] = $2; d[NR] = $3 }
    END {
      for (i = 1; i + 5 <= NR; i++) {
        u = 1; w = 1
        for (k = 0; k < 6; k++) {
          if (d[i + k] != "0.0549") { u = 0; w = 0 }
          if (f[i + k] != up[k + 1]) u = 0
          if (f[i + k] != down[k + 1]) w = 0
        }
        n += u + w
      }
      print n + 0
    }' "$1"
}

field() { sed -n "s/.*\\<$1 \\([^ ]*\\).*/\\1/p" "$2"; }

run_session() {
  local dir=$work/session
  fresh_run "$dir/run"
  mkdir -p "$dir/shots"
  (cd "$dir/run" && "$stats" --stats "$dir/stats" -- "$headless" --script "$work/session.script" \
    --shots "$dir/shots" --sound-log "$dir/sound.log" "$@" >"$dir/stdout" 2>"$dir/stderr") || true
}

check_session() {
  local dir=$work/session status rows n
  status=$(field status "$dir/stats")
  [ "$status" = 0 ] || { cat "$dir/stderr" >&2; fail "the session ended with status $status"; }
  n=$(sweeps "$dir/sound.log")
  [ "$n" = 30 ] || fail "the session sounded $n feedback sweeps, not 30"
  rows=$(($(wc -l <"$dir/run/RESULTS.CSV") - 1))
  [ "$rows" = 2 ] || fail "RESULTS.CSV has $rows results, not 2"
  [ -n "$(find "$dir/run" -maxdepth 1 -iname 'peklar.b10' -print -quit)" ] ||
    fail "no top-ten file written"
  for shot in title form test-1 continue-1 test-2 continue-2; do
    [ -s "$dir/shots/$shot.png" ] || fail "no screenshot $shot"
  done
}

run_floor() {
  local dir=$work/floor
  fresh_run "$dir/run"
  (cd "$dir/run" && "$stats" --stats "$dir/stats" -- "$headless" --no-graphics \
    >"$dir/stdout" 2>"$dir/stderr") || true
  [ "$(field status "$dir/stats")" = 1 ] || fail "the floor run did not end with status 1"
}

: >"$work/session.all"
: >"$work/floor.all"
for _ in $(seq "$runs"); do
  run_session
  check_session
  cat "$work/session/stats" >>"$work/session.all"
  run_floor
  cat "$work/floor/stats" >>"$work/floor.all"
done

# The virtual time of the session: the smallest --max-seconds that lets it end by itself
# (status 0), to a hundredth of a second.
low=0 high=3600
run_session --max-seconds "$high"
[ "$(field status "$work/session/stats")" = 0 ] || fail "the session needs more than $high s"
while awk -v l="$low" -v h="$high" 'BEGIN { exit !(h - l > 0.01) }'; do
  mid=$(awk -v l="$low" -v h="$high" 'BEGIN { printf "%.3f", (l + h) / 2 }')
  run_session --max-seconds "$mid"
  case "$(field status "$work/session/stats")" in
    0) high=$mid ;;
    3) low=$mid ;;
    *) fail "unexpected status at --max-seconds $mid" ;;
  esac
done

# Median, minimum and maximum of one column of the collected lines.
summary() {
  awk -v name="$1" '{ for (i = 1; i < NF; i += 2) if ($i == name) print $(i + 1) }' "$2" |
    median_range
}
cpu_summary() {
  awk '{ for (i = 1; i < NF; i += 2) { if ($i == "user_s") u = $(i + 1); if ($i == "sys_s") s = $(i + 1) }
         print u + s }' "$1" | median_range
}

read -r sw_med sw_min sw_max < <(summary wall_s "$work/session.all")
read -r fw_med fw_min fw_max < <(summary wall_s "$work/floor.all")
read -r sm_med sm_min sm_max < <(summary vmhwm_kib "$work/session.all")
read -r fm_med fm_min fm_max < <(summary vmhwm_kib "$work/floor.all")
read -r sc_med _ _ < <(cpu_summary "$work/session.all")
read -r fc_med _ _ < <(cpu_summary "$work/floor.all")

echo "peklar-headless, $runs runs of each, alternating (median, min-max):"
printf '%-34s %12s %12s\n' "" "session" "floor"
printf '%-34s %12s %12s\n' "wall time, exec to exit (ms)" \
  "$(awk -v v="$sw_med" 'BEGIN { printf "%.1f", v * 1000 }')" \
  "$(awk -v v="$fw_med" 'BEGIN { printf "%.1f", v * 1000 }')"
printf '%-34s %12s %12s\n' "  range (ms)" \
  "$(awk -v a="$sw_min" -v b="$sw_max" 'BEGIN { printf "%.1f-%.1f", a * 1000, b * 1000 }')" \
  "$(awk -v a="$fw_min" -v b="$fw_max" 'BEGIN { printf "%.1f-%.1f", a * 1000, b * 1000 }')"
printf '%-34s %12s %12s\n' "processor, user + system (ms)" \
  "$(awk -v v="$sc_med" 'BEGIN { printf "%.0f", v * 1000 }')" \
  "$(awk -v v="$fc_med" 'BEGIN { printf "%.0f", v * 1000 }')"
printf '%-34s %12s %12s\n' "peak resident memory, VmHWM (KiB)" "$sm_med" "$fm_med"
printf '%-34s %12s %12s\n' "  range (KiB)" "$sm_min-$sm_max" "$fm_min-$fm_max"
printf '%-34s %12s %12s\n' "virtual time represented (s)" "$high" "-"
printf 'session: %s virtual s in %.1f ms of wall time, %.0f times faster than real time\n' \
  "$high" "$(awk -v v="$sw_med" 'BEGIN { print v * 1000 }')" \
  "$(awk -v h="$high" -v v="$sw_med" 'BEGIN { print h / v }')"
echo "(virtual time: the smallest --max-seconds at which the session still ends by itself, to 0.01 s)"
