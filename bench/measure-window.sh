#!/usr/bin/env bash
# peklar in a real window under Xvfb: time to first frame, peak resident memory and processor
# use while it plays the title, waits in a Pause and polls for keys on the test screen, side by
# side with peklar-idle-probe (the same SDL host showing one picture, without the program).
#
#   measure-window.sh [BUILD_DIR] [RUNS]    (default: build, 3 runs)
#
# Each run starts peklar in a fresh run directory under peklar-run-stats, which says when the
# exec happened and reads VmHWM when the process exits; peklar-window-watch reads the window's
# pixels from the X server and says when the awaited picture is there. No change to the program.
#
# - First frame: from the exec to the first look at the window that shows a pixel that is not
#   black in the middle of the page (the window opens black; the title's first present fills
#   it with colour). The figure
#   includes the dynamic loading, SDL's start-up (video, audio, events), the window and its
#   OpenGL renderer (Mesa's software rasteriser under Xvfb), the program's first drawing and
#   present, and the X server's part; the look that saw it and the one before it bound the
#   moment, and both bounds are printed, with the moment the window itself was first there.
# - Title: processor from the first frame + 0.5 s for 8 s: the title's music and animation.
# - Pause: a key ends the title; the introduction shows, runs its dash and then holds in
#   Pause 20. Once the dash has left the strip under the heading, + 0.5 s, for 15 s.
# - Polling: the top-ten list holds by itself; the form is answered with xdotool (name, sex,
#   education, birth date, today's date, Y); the age, the instructions, then the test screen,
#   which polls for keys with its clock line running: from its first sight + 4 s (the first item
#   is drawn by then), for 10 s.
# Processor use is utime + stime of the process (all its threads, /proc/<pid>/stat) over each
# phase, as a share of one core; Xvfb's own share over the same phases is printed beside it.
# Goal while waiting: under 2 % of one core.
# SDL_AUDIODRIVER defaults to dummy (its device asks for samples as a sound card would).
# PROFILE=1 adds, in the first run, a perf profile of 10 s of the test screen's polling, taken
# after its measured phase.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-3}
peklar="$build/app/peklar/peklar"
probe="$build/platform/sdl/peklar-idle-probe"
stats="$build/bench/peklar-run-stats"
watch="$build/bench/peklar-window-watch"
data="$build/data"
for f in "$peklar" "$probe" "$stats" "$watch"; do
  [ -x "$f" ] || {
    echo "build the targets peklar, peklar-idle-probe, peklar-run-stats and peklar-window-watch first: $f" >&2
    exit 1
  }
done
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
[ -f "$data/A1.FIG" ] || { echo "no run-time data in $data (build runtime_data)" >&2; exit 1; }

# shellcheck source=bench/xvfb-lib.sh
. "$top/bench/xvfb-lib.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

hz=$(getconf CLK_TCK)
now() { date +%s.%N; }
vmhwm() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
sub() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", a - b }'; }
# Share of one core: ticks over seconds.
share() { awk -v t="$1" -v s="$2" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }

# Waits (up to $1 s) for the watched condition $2...; prints "SEEN BEFORE". The first frame is
# looked for every millisecond in a block at the middle of the page (the title's first present
# fills the whole page with its background; the probe's red box covers the block), other
# conditions every 20 ms, so as not to load the X server.
interval=0.02
see() {
  local timeout=$1
  shift
  local line
  line=$("$watch" --timeout "$timeout" --interval "$interval" "$@") || {
    echo "not seen within $timeout s: $*" >&2
    exit 1
  }
  set -- $line
  echo "$4 $6"
}

# The moment the window is first there (mapped), watched from before the start: window_seen
# gives it in seconds after the exec.
watch_window() {
  rm -f "$work/window-seen"
  "$watch" --timeout 30 --interval 0.001 window >"$work/window-seen" &
  window_watcher=$!
  pids+=("$window_watcher")
}
window_seen() {
  wait "$window_watcher" || { echo "no window seen" >&2; exit 1; }
  local line
  read -r -a line <"$work/window-seen"
  sub "${line[3]}" "$exec_time"
}

# Starts $1 (a program) in run directory $2 under peklar-run-stats; sets pid, exec_time.
start() {
  rm -f "$work/pid" "$work/stats"
  (cd "$2" && exec "$stats" --pid-file "$work/pid" --stats "$work/stats" -- "$1") \
    >"$work/out" 2>"$work/err" &
  launcher=$!
  pids+=("$launcher")
  for _ in $(seq 1000); do [ -s "$work/pid" ] && break; sleep 0.005; done
  read -r pid exec_time <"$work/pid"
}

# Ends the program with SIGTERM (it leaves as the farewell would) and reads its stats line.
finish() {
  kill -TERM "$pid"
  wait "$launcher" || true
  read -r -a stat_fields <"$work/stats"
  end_hwm=${stat_fields[7]}
  end_status=${stat_fields[9]}
}

# One phase: processor ticks of the program and of Xvfb over $1 seconds.
phase() {
  local t0 c0 x0 t1 c1 x1
  t0=$(now); c0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xvfb")
  sleep "$1"
  t1=$(now); c1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xvfb")
  local seconds
  seconds=$(sub "$t1" "$t0")
  echo "$(share $((c1 - c0)) "$seconds") $(share $((x1 - x0)) "$seconds") $seconds"
}

# Waits for the line $1 from the probe.
wait_for_line() {
  until grep -q "^$1" "$work/out"; do
    kill -0 "$launcher" 2>/dev/null || { echo "the probe ended early" >&2; exit 1; }
    sleep 0.01
  done
}
max() { printf '%s\n' "$@" | sort -g | tail -n1; }

press() { xdotool key --clearmodifiers --delay 80 "$@"; }
typed() { xdotool type --delay 80 "$1"; }

: >"$work/results"
for run in $(seq "$runs"); do
  # The peer: the SDL host with one picture (a red box on black), nothing of the program; it
  # waits in Pause 10, then polls ReadKeyNoWait for 10 s, saying on standard output when.
  mkdir -p "$work/probe-run"
  watch_window
  start "$probe" "$work/probe-run"
  read -r seen before < <(interval=0.001 see 30 any-not 000000 300 150 339 199)
  probe_first=$(sub "$seen" "$exec_time") probe_first_low=$(sub "$before" "$exec_time")
  probe_window=$(window_seen)
  wait_for_line pause
  sleep 0.5
  read -r probe_pause probe_pause_x _ < <(phase 8)
  wait_for_line poll
  sleep 0.5
  read -r probe_poll probe_poll_x _ < <(phase 8)
  probe_seen_hwm=$(vmhwm "$pid")
  wait "$launcher" || true
  read -r -a stat_fields <"$work/stats"
  probe_hwm=$(max "${stat_fields[7]}" "$probe_seen_hwm")

  rm -rf "$work/run"
  mkdir -p "$work/run"
  for f in "$data"/*; do
    [ -f "$f" ] || continue
    case "$(basename "$f")" in
      Makefile | cmake_install.cmake | CTestTestfile.cmake | *.ninja) continue ;;
    esac
    cp "$f" "$work/run/"
  done
  watch_window
  start "$peklar" "$work/run"
  read -r seen before < <(interval=0.001 see 30 any-not 000000 300 150 339 199)
  first=$(sub "$seen" "$exec_time") first_low=$(sub "$before" "$exec_time")
  peklar_window=$(window_seen)
  wid=$(xdotool search --onlyvisible --name '^PEKLAR$' | head -n1)
  xdotool windowfocus --sync "$wid" 2>/dev/null || true

  # The title: its music and animation.
  sleep 0.5
  read -r title title_x _ < <(phase 8)
  title_hwm=$(vmhwm "$pid")

  # A key ends the title at its next one-second pause; the introduction's yellow frame, its
  # dash under the heading, then the 20-second hold.
  press space
  see 30 any FFFF55 0 0 7 7 >/dev/null
  see 20 any FFFF55 8 82 619 87 >/dev/null
  see 10 none FFFF55 8 82 619 87 >/dev/null
  sleep 0.5
  read -r pause pause_x _ < <(phase 15)
  # Still in the hold: the paragraph is there (the curtain after the hold wipes it).
  see 1 any FFFFFF 48 150 600 280 >/dev/null
  pause_hwm=$(vmhwm "$pid")

  # The top-ten list, then the form (blue): answer it once the name's hint (yellow) is in the
  # hint bar, as keys typed before the form's FlushKeys are dropped.
  see 60 any 0000AA 200 150 440 200 >/dev/null
  see 30 any FFFF55 90 296 550 332 >/dev/null
  sleep 0.5
  typed "li ming"; press Return; sleep 1
  typed "1"; press Return; sleep 1
  typed "4"; sleep 3      # the choice ends at once; a Pause 1 and a FlushKeys follow
  typed "1967-12-23"; press Return; sleep 1
  press Return; sleep 1   # today's date as shown
  press y
  # The age, the instructions, the test screen (its red heading).
  see 90 any AA0000 4 4 43 33 >/dev/null
  sleep 4
  read -r poll poll_x _ < <(phase 10)
  poll_hwm=$(vmhwm "$pid")
  # PROFILE=1: where the polling time goes, sampled after the measured phase (perf's own cost
  # stays out of the figures above).
  if [ "${PROFILE:-0}" = 1 ] && [ "$run" = 1 ]; then
    if perf record -F 997 -g -p "$pid" -o "$work/perf.data" -- sleep 10 >"$work/perf.err" 2>&1; then
      {
        perf report -i "$work/perf.data" --no-children --sort dso --stdio -g none 2>>"$work/perf.err" |
          sed -n 's/^# Samples: \([0-9]*\).*/\1 samples in 10 s at 997 Hz, by shared object:/p'
        perf report -i "$work/perf.data" --no-children --sort dso --stdio -g none \
          2>>"$work/perf.err" | grep -v -e '^#' -e '^$' | head -n 12
        echo "by symbol (JIT: the rasteriser's compiled shaders):"
        perf report -i "$work/perf.data" --no-children --sort dso,sym --stdio -g none \
          2>>"$work/perf.err" | grep -v -e '^#' -e '^$' | head -n 15
      } >"$work/profile" || true
    fi
    [ -s "$work/profile" ] || { echo "no profile:" >&2; cat "$work/perf.err" >&2; }
  fi

  finish
  peak_hwm=$(max "$end_hwm" "$title_hwm" "$pause_hwm" "$poll_hwm")
  [ "$end_status" = 0 ] || { echo "peklar ended with status $end_status" >&2; cat "$work/err" >&2; exit 1; }
  echo "$first $first_low $probe_first $probe_first_low $title $title_x $pause $pause_x $poll $poll_x" \
    "$title_hwm $pause_hwm $poll_hwm $end_hwm $peak_hwm $probe_hwm $probe_pause $probe_pause_x" \
    "$probe_poll $probe_poll_x $peklar_window $probe_window" >>"$work/results"
  printf 'run %d: first frame %.0f ms; title %s %%, Pause %s %%, polling %s %% of one core; peak VmHWM %s KiB\n' \
    "$run" "$(awk -v v="$first" 'BEGIN { print v * 1000 }')" "$title" "$pause" "$poll" "$peak_hwm"
done

# Median of column $1 of the results.
median() {
  awk -v c="$1" '{ print $c }' "$work/results" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%s", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
range() {
  awk -v c="$1" '{ print $c }' "$work/results" | sort -g | awk 'NR == 1 { a = $1 } { b = $1 } END { printf "%s-%s", a, b }'
}
ms() { awk -v v="$1" 'BEGIN { printf "%.0f", v * 1000 }'; }

echo
echo "peklar under Xvfb, SDL_AUDIODRIVER=$SDL_AUDIODRIVER, $runs runs (median; range):"
printf '%-46s %18s %18s\n' "" "peklar" "idle probe"
printf '%-46s %18s %18s\n' "first frame, exec to non-black window (ms)" "$(ms "$(median 1)")" "$(ms "$(median 3)")"
printf '%-46s %18s %18s\n' "  not before (ms)" "$(ms "$(median 2)")" "$(ms "$(median 4)")"
printf '%-46s %18s %18s\n' "  the window there, mapped (ms)" "$(ms "$(median 21)")" "$(ms "$(median 22)")"
printf '%-46s %18s %18s\n' "peak resident memory, VmHWM (KiB)" "$(median 15)" "$(median 16)"
printf '%-46s %18s %18s\n' "  range (KiB)" "$(range 15)" "$(range 16)"
printf '%-46s %18s %18s\n' "  VmHWM at the title, Pause, polling, exit" \
  "$(median 11) $(median 12) $(median 13) $(median 14)" ""
echo "processor, % of one core (the process, all its threads; [Xvfb over the same phase]):"
printf '%-46s %18s %18s\n' "  title: music and animation (8 s)" "$(median 5) [$(median 6)]" ""
printf '%-46s %18s %18s\n' "    range" "$(range 5)" ""
printf '%-46s %18s %18s\n' "  waiting in Pause (peklar: 15 s, probe: 8 s)" "$(median 7) [$(median 8)]" "$(median 17) [$(median 18)]"
printf '%-46s %18s %18s\n' "    range" "$(range 7)" "$(range 17)"
printf '%-46s %18s %18s\n' "  polling for keys (peklar: test screen with" "$(median 9) [$(median 10)]" "$(median 19) [$(median 20)]"
printf '%-46s %18s %18s\n' "    its clock line, 10 s; probe: 8 s) range" "$(range 9)" "$(range 19)"
if [ -s "$work/profile" ]; then
  echo
  echo "profile of the test screen's polling (run 1, 10 s after the measured phase, perf at 997 Hz):"
  cat "$work/profile"
fi
echo "(goal while waiting: under 2 % of one core; clock tick 1/$hz s; peak VmHWM: the largest of"
echo " the readings after each phase and at exit)"
