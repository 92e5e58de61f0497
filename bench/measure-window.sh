#!/usr/bin/env bash
# peklar in a real window under Xvfb on its two ways to the window, side by side in one run:
# `peklar` (the window surface, which it takes wherever the surface has 32-bit pixels, as under
# Xvfb) and `peklar-renderer` (the same program held to SDL's renderer: OpenGL, here Mesa's
# software rasteriser). Time to first frame, peak resident memory, threads, and processor use
# and wake-ups while it plays the title, runs its animations and waits.
#
#   measure-window.sh [BUILD_DIR] [RUNS]    (default: build, 3 runs)
#
# Each run starts each program in a fresh run directory under peklar-run-stats, which says when
# the exec happened and reads VmHWM when the process exits; peklar-window-watch reads the
# window's pixels from the X server and says when the awaited picture is there. The program is
# not changed for the measurement; xdotool presses the keys.
#
# Phases, in the order the run meets them (processor: the time on a processor of all the
# process's threads, from /proc/<pid>/task/*/schedstat, as a share of one core; wake-ups:
# voluntary context switches of all its threads a second; Xvfb's own share over the same phase
# beside it):
# - first frame: from the exec to the first look at the window that shows a pixel that is not
#   black in a block in the middle of the page (the title's first present fills it);
# - title: its music and slides, from first frame + 0.5 s, for 8 s;
# - dash: the introduction's yellow dash (1.5 s of drawing), from its first sight, for 1.2 s;
# - Pause: the introduction's Pause 20, from the dash's end + 0.5 s, for 10 s;
# - list: the top-ten list's Pause 10, from its last row's sight + 0.5 s, for 6 s;
# - form: the name's line entry waiting for a key (text input on), for 6 s;
# - instructions dash: the instructions' white dash (1.5 s), from its first sight, for 1.2 s;
# - flashing wait: the instructions' wait for a key, a new background every 3 s, for 8 s;
# - test screen: polling for keys with its clock line, from its first sight + 4 s, for 10 s.
# Goals: test screen <= 1 %, waiting (Pause, list, form, flashing wait) <= 0.3 %, title and
# animations <= 2 %, peak resident <= 20 MB, first frame <= 80 ms.
# SDL_AUDIODRIVER defaults to dummy (its device asks for samples as a sound card would).
# PROFILE=1 adds, in the first run, a perf profile of 10 s of each program's test screen,
# taken after its measured phase.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-3}
stats="$build/bench/peklar-run-stats"
watch="$build/bench/peklar-window-watch"
data="$build/data"
programs=("$build/app/peklar/peklar" "$build/app/peklar/peklar-renderer")
names=(surface renderer)
for f in "${programs[@]}" "$stats" "$watch"; do
  [ -x "$f" ] || {
    echo "build the targets peklar, peklar-renderer, peklar-run-stats and peklar-window-watch first: $f" >&2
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

now() { date +%s.%N; }
vmhwm() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
sub() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", a - b }'; }
# Share of one core: nanoseconds of processor over seconds.
share() { awk -v t="$1" -v s="$2" 'BEGIN { printf "%.2f", 100 * t / 1e9 / s }'; }
# Voluntary context switches of all threads of process $1.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# Waits (up to $1 s) for the watched condition $2...; prints "SEEN BEFORE". The first frame is
# looked for every millisecond, other conditions every 20 ms, so as not to load the X server.
interval=0.02
see() {
  local timeout=$1
  shift
  local line
  line=$("$watch" --timeout "$timeout" --interval "$interval" "$@") || {
    echo "not seen within $timeout s: $*" >&2
    exit 1
  }
  read -r -a seen_fields <<<"$line"
  echo "${seen_fields[3]} ${seen_fields[5]}"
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

# One phase of $1 seconds: "PROGRAM% XVFB% WAKEUPS/s".
phase() {
  local t0 c0 x0 w0 t1 c1 x1 w1 seconds
  t0=$(now); c0=$(cpu_ns "$pid"); x0=$(cpu_ns "$xvfb"); w0=$(switches "$pid")
  sleep "$1"
  t1=$(now); c1=$(cpu_ns "$pid"); x1=$(cpu_ns "$xvfb"); w1=$(switches "$pid")
  seconds=$(sub "$t1" "$t0")
  echo "$(share $((c1 - c0)) "$seconds") $(share $((x1 - x0)) "$seconds")" \
    "$(awk -v n=$((w1 - w0)) -v s="$seconds" 'BEGIN { printf "%.0f", n / s }')"
}
max() { printf '%s\n' "$@" | sort -g | tail -n1; }

press() { xdotool key --clearmodifiers --delay 80 "$@"; }
typed() { xdotool type --delay 80 "$1"; }

# One run of program $1 (its short name $2): appends "NAME FIELD VALUE" lines to the results.
measure() {
  local program=$1 name=$2
  rm -rf "$work/run"
  mkdir -p "$work/run"
  find "$data" -maxdepth 1 -type f \( -name '*.FIG' -o -name '*.LIB' -o -name '*.DAT' \) \
    -exec cp {} "$work/run/" \;
  start "$program" "$work/run"
  local seen
  read -r seen _ < <(interval=0.001 see 30 any-not 000000 300 150 339 199)
  record "$name" first "$(awk -v v="$(sub "$seen" "$exec_time")" 'BEGIN { printf "%.0f", v * 1000 }')"
  local wid
  wid=$(xdotool search --onlyvisible --name '^PEKLAR$' | head -n1)
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  local hwm=()

  sleep 0.5
  record_phase "$name" title 8
  hwm+=("$(vmhwm "$pid")")

  # A key ends the title at its next one-second pause; the introduction's yellow frame, its
  # dash under the heading, then its 20-second hold.
  press space
  see 30 any FFFF55 0 0 7 7 >/dev/null
  see 20 any FFFF55 8 82 619 87 >/dev/null
  record_phase "$name" dash 1.2
  see 10 none FFFF55 8 82 619 87 >/dev/null
  sleep 0.5
  record_phase "$name" pause 10
  # Still in the hold: the paragraph is there (the curtain after the hold wipes it).
  see 1 any FFFFFF 48 150 600 280 >/dev/null
  hwm+=("$(vmhwm "$pid")")

  # The top-ten list on cyan, its last row (white), then its Pause 10.
  see 30 any 00AAAA 20 20 30 30 >/dev/null
  see 20 any FFFFFF 536 280 543 293 >/dev/null
  sleep 0.5
  record_phase "$name" list 6
  # The form (blue); the name's hint (yellow) in the hint bar once its entry waits.
  see 30 any 0000AA 200 150 440 200 >/dev/null
  see 30 any FFFF55 90 296 550 332 >/dev/null
  sleep 0.5
  record_phase "$name" form 6
  typed "li ming"; press Return; sleep 1
  typed "1"; press Return; sleep 1
  typed "4"; sleep 3      # the choice ends at once; a Pause 1 and a FlushKeys follow
  typed "1967-12-23"; press Return; sleep 1
  press Return; sleep 1   # today's date as shown
  press y
  # The age's Pause 10, then the instructions: their white dash along the bottom, the flashing
  # wait; a key ends it, the curtain, the test screen (its red heading).
  see 30 any FFFFFF 8 300 619 305 >/dev/null
  record_phase "$name" instructions-dash 1.2
  sleep 1
  record_phase "$name" flashing 8
  press x
  see 30 any AA0000 4 4 43 33 >/dev/null
  sleep 4
  record_phase "$name" poll 10
  record "$name" threads "$(find "/proc/$pid/task" -mindepth 1 -maxdepth 1 | wc -l)"
  hwm+=("$(vmhwm "$pid")")
  if [ "${PROFILE:-0}" = 1 ] && [ "$run" = 1 ]; then profile "$name"; fi

  finish
  [ "$end_status" = 0 ] || { echo "$name ended with status $end_status" >&2; cat "$work/err" >&2; exit 1; }
  record "$name" hwm "$(max "$end_hwm" "${hwm[@]}")"
}

record() { echo "$1 $2 $3" >>"$work/results"; }
record_phase() {
  local share xshare wakeups
  read -r share xshare wakeups < <(phase "$3")
  record "$1" "$2" "$share"
  record "$1" "$2-xvfb" "$xshare"
  record "$1" "$2-wakeups" "$wakeups"
}

# Where the test screen's polling time goes: perf, 10 s, by shared object and by symbol.
profile() {
  if perf record -F 997 -g -p "$pid" -o "$work/perf.data" -- sleep 10 >"$work/perf.err" 2>&1; then
    {
      echo "$1:"
      perf report -i "$work/perf.data" --no-children --sort dso --stdio -g none 2>>"$work/perf.err" |
        sed -n 's/^# Samples: \([0-9]*\).*/\1 samples in 10 s at 997 Hz, by shared object:/p'
      perf report -i "$work/perf.data" --no-children --sort dso --stdio -g none \
        2>>"$work/perf.err" | grep -v -e '^#' -e '^$' | head -n 8
      echo "by symbol:"
      perf report -i "$work/perf.data" --no-children --sort dso,sym --stdio -g none \
        2>>"$work/perf.err" | grep -v -e '^#' -e '^$' | head -n 12
      echo
    } >>"$work/profile" || true
  else
    echo "no profile of $1:" >&2
    cat "$work/perf.err" >&2
  fi
}

: >"$work/results"
for run in $(seq "$runs"); do
  for i in 0 1; do
    measure "${programs[$i]}" "${names[$i]}"
    printf 'run %d, %s: first frame %s ms; title %s %%, Pause %s %%, test screen %s %%\n' "$run" \
      "${names[$i]}" "$(awk -v n="${names[$i]}" '$1 == n && $2 == "first" { v = $3 } END { print v }' "$work/results")" \
      "$(awk -v n="${names[$i]}" '$1 == n && $2 == "title" { v = $3 } END { print v }' "$work/results")" \
      "$(awk -v n="${names[$i]}" '$1 == n && $2 == "pause" { v = $3 } END { print v }' "$work/results")" \
      "$(awk -v n="${names[$i]}" '$1 == n && $2 == "poll" { v = $3 } END { print v }' "$work/results")"
  done
done

# "median (min-max)" of field $2 of program $1.
summary() {
  awk -v n="$1" -v f="$2" '$1 == n && $2 == f { print $3 }' "$work/results" | sort -g |
    awk '{ v[NR] = $1 } END {
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      if (NR > 1) printf "%s (%s-%s)", m, v[1], v[NR]; else printf "%s", m }'
}
row() {
  printf '%-44s %26s %26s\n' "$1" "$(summary surface "$2")" "$(summary renderer "$2")"
}

echo
echo "peklar under Xvfb, SDL_AUDIODRIVER=$SDL_AUDIODRIVER, $runs runs, median (range):"
printf '%-44s %26s %26s\n' "" "surface (peklar)" "renderer (peklar-renderer)"
row "first frame, exec to picture (ms)" first
row "peak resident memory, VmHWM (KiB)" hwm
row "threads on the test screen" threads
echo "processor, % of one core:"
for f in title dash pause list form instructions-dash flashing poll; do
  case $f in
    title) label="title: music and slides (8 s)" ;;
    dash) label="introduction's dash (1.2 s of 1.5)" ;;
    pause) label="introduction's Pause 20 (10 s)" ;;
    list) label="top-ten list's Pause 10 (6 s)" ;;
    form) label="form: the name's entry waiting (6 s)" ;;
    instructions-dash) label="instructions' dash (1.2 s of 1.5)" ;;
    flashing) label="instructions' flashing wait (8 s)" ;;
    poll) label="test screen with its clock line (10 s)" ;;
  esac
  row "  $label" "$f"
  row "    Xvfb over the same phase" "$f-xvfb"
  row "    wake-ups a second" "$f-wakeups"
done
if [ -s "$work/profile" ]; then
  echo
  echo "profiles of the test screen's polling (run 1, 10 s after the measured phase, perf at 997 Hz):"
  cat "$work/profile"
fi
echo "(goals: test screen <= 1 %, waiting <= 0.3 %, title and animations <= 2 %, peak resident"
echo " <= 20 MB, first frame <= 80 ms; peak VmHWM: the largest of the"
echo " readings after the title, the Pause, the test screen and at exit)"
