#!/usr/bin/env bash
# The real-window test. Starts Xvfb on a free display, runs a program of the SDL host in it,
# takes screenshots of its window and presses keys with xdotool.
#   window-test.sh probe  PROBE            the platform's window, keys, text input and signals
#   window-test.sh peklar PEKLAR DATA_DIR  the program itself, in a run directory copied from
#                                          DATA_DIR (the variant that holds its first picture)
# Exit status 0 passed, 1 failed, 77 skipped (no Xvfb).
set -uo pipefail

mode=${1:?mode}
program=${2:?program}
data=${3:-}

# What peklar is given after the screenshot of its first finished picture, one step a line:
#   key NAME...  xdotool key names        type TEXT   typed through text input
#   wait S       let S seconds pass       shot NAME   a screenshot, checked as the first one
#   signal SIG   send SIG (INT or TERM): the run ends as the farewell would, with status 0
# Without a signal step the steps must lead the program to its farewell.
peklar_steps=(
  "key space"   # the title show ends at its next one-second pause
  "wait 6"
  "shot introduction"
  "signal INT"
)

[ -x "$program" ] || { echo "FAIL: no program $program"; exit 1; }
program=$(realpath "$program")
if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed"
  exit 77
fi
for tool in xdotool import identify convert timeout; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  # WINDOW_TEST_SHOTS=DIR keeps the screenshots for a look.
  [ -n "${WINDOW_TEST_SHOTS:-}" ] && mkdir -p "$WINDOW_TEST_SHOTS" && cp "$work"/*.png "$WINDOW_TEST_SHOTS"/ 2>/dev/null
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*.out "$work"/*.err; do
    [ -s "$f" ] && { echo "--- $(basename "$f")"; cat "$f"; }
  done
  exit 1
}

# Waits up to $3 seconds for a line matching $2 in file $1.
wait_for_line() {
  local deadline=$((SECONDS + $3))
  until grep -q -- "$2" "$1" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

# Waits up to $2 seconds for process $1 to end; its exit status in $status.
wait_for_exit() {
  local deadline=$((SECONDS + $2))
  while kill -0 "$1" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
  wait "$1"
  status=$?
}

# Xvfb picks a free display and writes its number to the file given as descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
export SDL_AUDIODRIVER=dummy
# In a sanitizer build, memory errors are still caught here, but not leaks: the window system's
# libraries (D-Bus, Mesa, which SDL unloads at exit) leave reports that are not the program's,
# and the leak checker itself is unreliable among their threads. The unit tests and the
# headless scenarios check the program's own code for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
echo "Xvfb on $DISPLAY"

window_id() {
  timeout 10 xdotool search --sync --onlyvisible --name '^PEKLAR$' | head -n1
}

# Takes a screenshot of window $1 into $2 and checks that it is a 4:3 picture of more than one
# colour.
shot() {
  import -window "$1" "$2" || fail "no screenshot of window $1"
  local w h colours
  read -r w h colours < <(identify -format '%w %h %k' "$2")
  echo "screenshot $(basename "$2"): ${w} x ${h}, $colours colours"
  [ $((w * 3)) -eq $((h * 4)) ] || fail "the picture is ${w} x ${h}, not 4:3"
  [ "$colours" -gt 1 ] || fail "the picture is a single colour"
}

# The colour at pixel ($2, $3) of picture $1 as RRGGBB.
pixel() {
  convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}

expect_pixel() {
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "pixel ($2, $3) of $(basename "$1") is $got, expected $4"
}

expect_line() {
  wait_for_line "$work/probe.out" "^$1\$" 10 || fail "the probe did not say: $1"
}

press() { xdotool key --clearmodifiers --delay 30 "$@"; }

run_probe() {
  "$program" >"$work/probe.out" 2>"$work/probe.err" &
  local pid=$!
  pids+=("$pid")
  wait_for_line "$work/probe.out" '^graphics$' 15 || fail "the probe did not open its window"
  local id
  id=$(window_id) || true
  [ -n "$id" ] || fail "no window named PEKLAR"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  sleep 0.5
  # The default window is 960 x 720: the quadrants' centres, as the palette shows them.
  shot "$id" "$work/graphics.png"
  expect_pixel "$work/graphics.png" 240 180 0000AA  # attribute 1, blue
  expect_pixel "$work/graphics.png" 720 180 AA0000  # attribute 4, red
  expect_pixel "$work/graphics.png" 240 540 FFFF55  # attribute 14, yellow
  expect_pixel "$work/graphics.png" 720 540 00AAFF  # attribute 0 after SetBackground 11

  press Up
  expect_line "key 00 48"
  # Shift alone gives nothing to read; with the letter it gives the capital.
  press shift+a
  expect_line "key 41"

  expect_line "line"
  sleep 0.2
  # Typed through text input: each character once, the Chinese one as its two GB2312 bytes.
  xdotool type --delay 50 "Ab 1中x"
  press BackSpace Return
  expect_line "line 41 62 20 31 D6 D0"

  expect_line "pause"
  sleep 0.3
  press Shift_L
  expect_line "pause ended by a key: yes"
  expect_line "left to read: "

  expect_line "text"
  sleep 0.5
  shot "$id" "$work/text.png"

  kill -TERM "$pid"
  wait_for_exit "$pid" 10 || fail "the probe did not end after SIGTERM"
  [ "$status" -eq 0 ] || fail "the probe ended with status $status after SIGTERM"
  expect_line "interrupted"
  grep -q '^TEXT MODE PROBE$' "$work/probe.out" || fail "the final text screen was not written"
  echo "PASS: probe"
}

run_peklar() {
  local run="$work/run"
  mkdir -p "$run"
  [ -d "$data" ] && cp -R "$data"/. "$run"/
  (cd "$run" && exec "$program") >"$work/peklar.out" 2>"$work/peklar.err" &
  local pid=$!
  pids+=("$pid")
  wait_for_line "$work/peklar.err" 'holding the picture' 60 || fail "peklar showed no picture"
  local id
  id=$(window_id) || true
  [ -n "$id" ] || fail "no window named PEKLAR"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  shot "$id" "$work/peklar.png"
  local step
  for step in "${peklar_steps[@]}"; do
    echo "step: $step"
    case $step in
      key\ *) press ${step#key } ;;
      type\ *) xdotool type --delay 50 "${step#type }" ;;
      wait\ *) sleep "${step#wait }" ;;
      shot\ *) shot "$id" "$work/${step#shot }.png" ;;
      signal\ *) kill -s "${step#signal }" "$pid" ;;
      *) fail "unknown step: $step" ;;
    esac
  done
  wait_for_exit "$pid" 30 || fail "peklar did not end"
  [ "$status" -eq 0 ] || fail "peklar ended with status $status"
  grep -v 'holding the picture' "$work/peklar.err" | grep -q . && fail "peklar wrote to stderr"
  echo "PASS: peklar"
}

case $mode in
  probe) run_probe ;;
  peklar) run_peklar ;;
  *) fail "unknown mode $mode" ;;
esac
