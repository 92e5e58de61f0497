#!/usr/bin/env bash
# peklar in a real window under Xvfb, side by side with its floor, on both ways to the window,
# all in one run and one X server:
# - the floor: peklar-window-floor (bench/WindowFloor.c), a frugal SDL program: a 640 x 480
#   window in which a band two text rows high changes twice a second, asleep in
#   SDL_WaitEventTimeout between;
# - `peklar` (the window surface, which it takes wherever the surface has 32-bit pixels, as
#   under Xvfb) beside the floor on the window surface, and `peklar-renderer` (the same program
#   held to SDL's renderer: OpenGL, here Mesa's software rasteriser) beside the floor on the
#   renderer.
# Time to first frame, peak resident memory, threads, and processor use and wake-ups while the
# floor idles and while peklar plays the title, runs its animations and waits; every figure of
# peklar also as a ratio to its floor's.
#
#   measure-window.sh [BUILD_DIR] [RUNS]    (default: build, 3 runs)
#
# Each run starts each program in a fresh run directory under peklar-run-stats, which says when
# the exec happened and reads VmHWM when the process exits; peklar-window-watch reads the
# window's pixels from the X server and says when the awaited picture is there. The programs are
# not changed for the measurement; xdotool presses the keys.
#
# Processor: the time on a processor of all the process's threads over the phase
# (/proc/<pid>/task/*/schedstat, read every 0.1 s so that a thread ending within the phase still
# counts up to its last reading), as a share of one core; wake-ups: voluntary context switches
# of all its threads a second, and of its main thread alone; Xvfb's own share beside them.
# Phases of peklar, in the order the run meets them:
# - first frame: from the exec to the first look at the window that shows a pixel that is not
#   black in a block in the middle of the page (the title's first present fills it; the floor's
#   first picture too);
# - title: its music and slides, from first frame + 0.5 s, for 8 s; then a key, and how long the
#   audio thread lives on after it and after the title's end;
# - dash: the introduction's yellow dash (1.5 s of drawing), from its first sight, for 1.2 s;
# - Pause: the introduction's Pause 20, from the dash's end + 0.5 s, for 10 s;
# - list: the top-ten list's Pause 10, from its last row's sight + 0.5 s, for 6 s;
# - form: the name's line entry waiting for a key (text input on), for 6 s;
# - instructions dash: the instructions' white dash (1.5 s), from its first sight, for 1.2 s;
# - flashing wait: the instructions' wait for a key, a new background every 3 s, from the dash's
#   end + 1 s for 8 s, and from its end + 10 s for 4.5 s (no key: it ends by itself after 15 s);
# - test screen: polling for keys with its clock line, from its first sight + 4 s, for 10 s.
# The floor's phase: from its first frame + 1 s, for 10 s.
# Goals: test screen <= 3 x the floor's processor time and <= 2 x its wake-ups, every dash
# <= 0.5 % of a core, peak resident <= 1.5 x the floor's, first frame <= 1.3 x the floor's.
# SDL_AUDIODRIVER defaults to dummy (its device asks for samples as a sound card would).
# PROFILE=1 adds, in the first run, a perf profile of 10 s of each program's test screen,
# taken after its measured phase.
set -euo pipefail
# shellcheck source=bench/measure-lib.sh
. "$(dirname "$0")/measure-lib.sh" "${1:-}"
runs=${2:-3}
stats="$build/bench/peklar-run-stats"
watch="$build/bench/peklar-window-watch"
floor="$build/bench/peklar-window-floor"
programs=("$build/app/peklar/peklar" "$build/app/peklar/peklar-renderer")
paths=(surface renderer)
need_built "${programs[@]}" "$stats" "$watch" "$floor"
need_tools xdotool
need_data
# shellcheck source=bench/xvfb-lib.sh
. "$top/bench/xvfb-lib.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
floor_title=peklar-window-floor

vmhwm() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
# Share of one core: nanoseconds of processor over seconds.
share() { awk -v t="$1" -v s="$2" 'BEGIN { printf "%.3f", 100 * t / 1e9 / s }'; }
rate() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.1f", n / s }'; }
max() { printf '%s\n' "$@" | sort -g | tail -n1; }

# Waits (up to $1 s) for the watched condition $2...; prints "SEEN BEFORE". The first frame is
# looked for every millisecond, other conditions every 20 ms, so as not to load the X server.
interval=0.02
window_name=PEKLAR
see() {
  local timeout=$1
  shift
  local line
  line=$("$watch" --name "$window_name" --timeout "$timeout" --interval "$interval" "$@") ||
    fail "not seen within $timeout s: $*"
  read -r -a seen_fields <<<"$line"
  echo "${seen_fields[3]} ${seen_fields[5]}"
}

# Starts $1... (a program and its arguments) in run directory $work/run under
# peklar-run-stats; sets pid, exec_time.
start() {
  rm -f "$work/pid" "$work/stats"
  (cd "$work/run" && exec "$stats" --pid-file "$work/pid" --stats "$work/stats" -- "$@") \
    >"$work/out" 2>"$work/err" &
  launcher=$!
  pids+=("$launcher")
  for _ in $(seq 1000); do [ -s "$work/pid" ] && break; sleep 0.005; done
  read -r pid exec_time <"$work/pid"
}

# Ends the program with SIGTERM (peklar leaves as the farewell would) and reads its stats line.
finish() {
  kill -TERM "$pid"
  wait "$launcher" || true
  read -r -a stat_fields <"$work/stats"
  end_hwm=${stat_fields[7]}
  end_status=${stat_fields[9]}
}

# Reads every thread of process $pid into the arrays ns and sw (by thread id), keeping what
# earlier readings found for threads that have ended since.
declare -A ns sw
read_threads() {
  local t tid value key rest
  for t in /proc/"$pid"/task/*; do
    tid=${t##*/}
    read -r value rest 2>/dev/null <"$t/schedstat" || continue
    ns[$tid]=$value
    while read -r key value rest; do
      [ "$key" = voluntary_ctxt_switches: ] && sw[$tid]=$value
    done 2>/dev/null <"$t/status" || true
  done
}

# One phase of $1 seconds: "PROGRAM% XVFB% WAKEUPS/s MAIN-THREAD-WAKEUPS/s".
phase() {
  local t0 t1 x0 x1 seconds end tid cpu=0 all=0 main=0
  ns=() sw=()
  read_threads
  local -A ns0 sw0
  for tid in "${!ns[@]}"; do ns0[$tid]=${ns[$tid]}; sw0[$tid]=${sw[$tid]:-0}; done
  t0=$(now)
  x0=$(cpu_ns "${xvfb:?}")
  end=$(awk -v t="$t0" -v d="$1" 'BEGIN { printf "%.6f", t + d }')
  while awk -v n="$(now)" -v e="$end" 'BEGIN { exit !(n < e - 0.1) }'; do
    sleep 0.1
    read_threads
  done
  sleep "$(awk -v n="$(now)" -v e="$end" 'BEGIN { d = e - n; printf "%.3f", (d > 0 ? d : 0) }')"
  read_threads
  t1=$(now)
  x1=$(cpu_ns "$xvfb")
  seconds=$(sub "$t1" "$t0")
  for tid in "${!ns[@]}"; do
    cpu=$((cpu + ns[$tid] - ${ns0[$tid]:-0}))
    all=$((all + ${sw[$tid]:-0} - ${sw0[$tid]:-0}))
  done
  main=$((${sw[$pid]:-0} - ${sw0[$pid]:-0}))
  echo "$(share "$cpu" "$seconds") $(share $((x1 - x0)) "$seconds") $(rate "$all" "$seconds")" \
    "$(rate "$main" "$seconds")"
}

record() { echo "$1 $2 $3" >>"$work/results"; }
record_phase() {
  local share xshare wakeups main
  read -r share xshare wakeups main < <(phase "$3")
  record "$1" "$2" "$share"
  record "$1" "$2-xvfb" "$xshare"
  record "$1" "$2-wakeups" "$wakeups"
  record "$1" "$2-main" "$main"
}
threads() { find "/proc/$pid/task" -mindepth 1 -maxdepth 1 | wc -l; }
# Waits until the moment $1 (seconds since 1970).
sleep_until() {
  sleep "$(awk -v n="$(now)" -v e="$1" 'BEGIN { d = e - n; printf "%.3f", (d > 0 ? d : 0) }')"
}
later() { awk -v t="$1" -v d="$2" 'BEGIN { printf "%.6f", t + d }'; }

press() { xdotool key --clearmodifiers --delay 80 "$@"; }
typed() { xdotool type --delay 80 "$1"; }

# In the background: the moment the process's audio thread (SDL's, "SDLAudio...") is gone,
# looked for every 20 ms for up to 40 s, into $work/audio-end.
watch_audio_end() {
  rm -f "$work/audio-end"
  (
    for _ in $(seq 2000); do
      grep -qs '^SDLAudio' /proc/"$pid"/task/*/comm || break
      sleep 0.02
    done
    now >"$work/audio-end"
  ) &
  pids+=("$!")
}

# One run of the floor on path $1: appends "NAME FIELD VALUE" lines to the results.
measure_floor() {
  local name=floor-$1
  fresh_run "$work/run"
  start "$floor" "--video=$1" "--title=$floor_title"
  local seen
  read -r seen _ < <(window_name=$floor_title interval=0.001 see 30 any-not 000000 300 150 339 199)
  record "$name" first "$(awk -v v="$(sub "$seen" "$exec_time")" 'BEGIN { printf "%.0f", v * 1000 }')"
  sleep_until "$(later "$seen" 1)"
  record_phase "$name" idle 10
  record "$name" threads "$(threads)"
  local hwm
  hwm=$(vmhwm "$pid")
  finish
  [ "$end_status" = 0 ] || { cat "$work/err" >&2; fail "$name ended with status $end_status"; }
  record "$name" hwm "$(max "$end_hwm" "$hwm")"
}

# One run of peklar program $1 on path $2: appends "NAME FIELD VALUE" lines to the results.
measure_peklar() {
  local program=$1 name=peklar-$2
  fresh_run "$work/run"
  start "$program"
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
  # dash under the heading, then its 20-second hold. The audio thread is watched from the key.
  local key_time title_end
  key_time=$(now)
  watch_audio_end
  press space
  read -r title_end _ < <(see 30 any FFFF55 0 0 7 7)
  record "$name" title-end "$(sub "$title_end" "$key_time")"
  see 20 any FFFF55 8 82 619 87 >/dev/null
  record_phase "$name" dash 1.2
  see 10 none FFFF55 8 82 619 87 >/dev/null
  sleep 0.5
  record_phase "$name" pause 10
  # Still in the hold: the paragraph is there (the curtain after the hold wipes it).
  see 1 any FFFFFF 48 150 600 280 >/dev/null
  hwm+=("$(vmhwm "$pid")")
  if [ -s "$work/audio-end" ]; then
    record "$name" audio-after-key "$(sub "$(cat "$work/audio-end")" "$key_time")"
    record "$name" audio-after-title "$(sub "$(cat "$work/audio-end")" "$title_end")"
  fi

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
  # wait, which ends by itself after 15 s; the curtain, the test screen (its red heading).
  see 30 any FFFFFF 8 300 619 305 >/dev/null
  record_phase "$name" instructions-dash 1.2
  local dash_end
  read -r dash_end _ < <(see 10 none FFFFFF 8 300 619 305)
  sleep_until "$(later "$dash_end" 1)"
  record_phase "$name" flashing 8
  sleep_until "$(later "$dash_end" 10)"
  record_phase "$name" flashing-late 4.5
  see 30 any AA0000 4 4 43 33 >/dev/null
  sleep 4
  record_phase "$name" poll 10
  record "$name" threads "$(threads)"
  hwm+=("$(vmhwm "$pid")")
  if [ "${PROFILE:-0}" = 1 ] && [ "$run" = 1 ]; then profile "$name"; fi

  finish
  [ "$end_status" = 0 ] || { cat "$work/err" >&2; fail "$name ended with status $end_status"; }
  record "$name" hwm "$(max "$end_hwm" "${hwm[@]}")"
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

value() { awk -v n="$1" -v f="$2" '$1 == n && $2 == f { v = $3 } END { print v }' "$work/results"; }

: >"$work/results"
for run in $(seq "$runs"); do
  for i in 0 1; do
    measure_floor "${paths[$i]}"
    measure_peklar "${programs[$i]}" "${paths[$i]}"
    printf 'run %d, %s: first frame %s ms (floor %s); test screen %s %% (floor %s), %s/s (%s)\n' \
      "$run" "${paths[$i]}" "$(value "peklar-${paths[$i]}" first)" \
      "$(value "floor-${paths[$i]}" first)" "$(value "peklar-${paths[$i]}" poll)" \
      "$(value "floor-${paths[$i]}" idle)" "$(value "peklar-${paths[$i]}" poll-wakeups)" \
      "$(value "floor-${paths[$i]}" idle-wakeups)"
  done
done

# The median of field $2 of program $1 over the runs.
median_of() {
  awk -v n="$1" -v f="$2" '$1 == n && $2 == f { print $3 }' "$work/results" | median_range |
    cut -d' ' -f1
}
# "median (min-max)" of field $2 of program $1.
summary() {
  local m lo hi
  read -r m lo hi < <(awk -v n="$1" -v f="$2" '$1 == n && $2 == f { print $3 }' "$work/results" |
    median_range)
  if [ "$lo" = "$hi" ]; then printf '%s' "$m"; else printf '%s (%s-%s)' "$m" "$lo" "$hi"; fi
}
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "-"; else printf "%.2f", a / b }'
}
# One row: label, peklar's field, the floor's field to divide by (none: no ratio).
row() {
  local cells=() p f path
  for path in "${paths[@]}"; do
    cells+=("$(summary "peklar-$path" "$2")")
    if [ -n "${3:-}" ]; then
      f=$(median_of "floor-$path" "$3")
      p=$(median_of "peklar-$path" "$2")
      cells+=("$(ratio "$p" "$f")")
    else
      cells+=("")
    fi
  done
  printf '%-40s %24s %7s %24s %7s\n' "$1" "${cells[@]}"
}
floor_row() {
  printf '%-40s %24s %7s %24s %7s\n' "$1" "$(summary floor-surface "$2")" "" \
    "$(summary floor-renderer "$2")" ""
}

echo
echo "peklar and its floor under Xvfb, SDL_AUDIODRIVER=$SDL_AUDIODRIVER, $runs runs, median (range);"
echo "x: peklar's median over its floor's on the same path"
printf '%-40s %24s %7s %24s %7s\n' "" "surface (peklar)" "x" "renderer" "x"
echo "floor (peklar-window-floor):"
floor_row "  first frame, exec to picture (ms)" first
floor_row "  peak resident memory, VmHWM (KiB)" hwm
floor_row "  threads" threads
floor_row "  idle, processor (% of one core)" idle
floor_row "    wake-ups a second" idle-wakeups
floor_row "    Xvfb over the same phase (%)" idle-xvfb
echo "peklar:"
row "  first frame, exec to picture (ms)" first first
row "  peak resident memory, VmHWM (KiB)" hwm hwm
row "  threads on the test screen" threads threads
row "  audio thread ends, s after the key" audio-after-key
row "    s after the title's end" audio-after-title
echo "processor, % of one core (x: over the floor's idle); wake-ups a second:"
for f in title dash pause list form instructions-dash flashing flashing-late poll; do
  case $f in
    title) label="title: music and slides (8 s)" ;;
    dash) label="introduction's dash (1.2 s of 1.5)" ;;
    pause) label="introduction's Pause 20 (10 s)" ;;
    list) label="top-ten list's Pause 10 (6 s)" ;;
    form) label="form: the name's entry waiting (6 s)" ;;
    instructions-dash) label="instructions' dash (1.2 s of 1.5)" ;;
    flashing) label="flashing wait, 1-9 s" ;;
    flashing-late) label="flashing wait, 10-14.5 s" ;;
    poll) label="test screen, clock line running (10 s)" ;;
  esac
  row "  $label" "$f" idle
  row "    wake-ups a second" "$f-wakeups" idle-wakeups
  row "    of them the main thread's" "$f-main"
  row "    Xvfb over the same phase (%)" "$f-xvfb"
done
if [ -s "$work/profile" ]; then
  echo
  echo "profiles of the test screen's polling (run 1, 10 s after the measured phase, perf at 997 Hz):"
  cat "$work/profile"
fi
echo "(goals: test screen <= 3 x the floor's processor and <= 2 x its wake-ups, every dash <= 0.5 %,"
echo " peak resident <= 1.5 x the floor's, first frame <= 1.3 x the floor's; peak VmHWM: the largest"
echo " of the readings after the title, the Pause, the test screen and at exit)"
