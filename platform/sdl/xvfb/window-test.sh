#!/usr/bin/env bash
# The real-window test. Starts Xvfb on a free display, runs a program of the SDL host in it,
# takes screenshots of its window and presses keys with xdotool.
#   window-test.sh probe  PATH PROBE            the platform's window, keys, text input, signals
#   window-test.sh peklar PATH PEKLAR DATA_DIR  the program itself, in a run directory copied
#                                               from DATA_DIR (the variant that holds its first
#                                               picture)
#   window-test.sh input-method PATH PROBE      a real input method (IBus with its pinyin engine):
#                                               its candidate window at the line entry, its
#                                               pre-edit text shown there, the text it commits
# PATH is the way to the window the program is expected to take: surface (no OpenGL library in
# the process) or renderer (SDL's renderer, with OpenGL under Xvfb); the probe is asked for it.
# Exit status 0 passed, 1 failed, 77 skipped (no Xvfb; for input-method, no IBus or pinyin).
set -uo pipefail

mode=${1:?mode}
video=${2:?video path}
program=${3:?program}
data=${4:-}
case $video in
  surface | renderer) ;;
  *) echo "FAIL: unknown video path $video"; exit 1 ;;
esac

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

# shellcheck source=platform/sdl/xvfb/video-path.sh
. "$(dirname "$0")/video-path.sh"

[ -x "$program" ] || { echo "FAIL: no program $program"; exit 1; }
program=$(realpath "$program")
# shellcheck source=platform/sdl/xvfb/xvfb-lib.sh
. "$(dirname "$0")/xvfb-lib.sh"
require_tools xdotool import identify convert timeout
if [ "$mode" = input-method ]; then
  for tool in ibus-daemon ibus dbus-launch; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
fi

work=$(mktemp -d)
pids=()
cleanup() {
  # WINDOW_TEST_SHOTS=DIR keeps the screenshots for a look.
  [ -n "${WINDOW_TEST_SHOTS:-}" ] && mkdir -p "$WINDOW_TEST_SHOTS" && cp "$work"/*.png "$WINDOW_TEST_SHOTS"/ 2>/dev/null
  [ -n "${ibus_started:-}" ] && timeout 5 ibus exit >/dev/null 2>&1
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

# No session bus of SDL's making; the input method's test starts one of its own.
start_xvfb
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

# The process $1 took the expected path: OpenGL's libraries are in it on the renderer path and
# not on the surface path.
expect_path() {
  local found
  found=$(check_video_path "$1" "$video") || fail "$found"
  echo "$found"
}

# The window point ("X Y") at the middle of page pixel ($1, $2) in the default 960 x 720 window,
# where the picture fills the window.
window_point() {
  echo "$(((2 * $1 + 1) * 960 / 1280)) $(((2 * $2 + 1) * 720 / 700))"
}
expect_page_pixel() {
  local x y
  read -r x y < <(window_point "$2" "$3")
  expect_pixel "$1" "$x" "$y" "$4"
}

# The probe's echo line: the prompt at row 22, column 10; a Chinese character typed there shows
# as the probe's glyph for every pair, its left half solid: white (foreground 15 over the blank
# cells) at page pixel (92, 300), the cells' colour (attribute 0: colour value 11) at (100, 300).
expect_echo_glyph() {
  expect_page_pixel "$1" 92 300 FFFFFF
  expect_page_pixel "$1" 100 300 00AAFF
}

# How many pixels of screenshot $1 are white inside the page rectangle ($2, $3)-($4, $5).
white_in_page() {
  local x0 y0 x1 y1
  read -r x0 y0 < <(window_point "$2" "$3")
  read -r x1 y1 < <(window_point "$4" "$5")
  convert "$1" -crop "$((x1 - x0 + 1))x$((y1 - y0 + 1))+$x0+$y0" +repage -fuzz 5% \
    -fill black +opaque '#FFFFFF' -fill white -opaque '#FFFFFF' -format '%[fx:round(mean*w*h)]' info:
}

start_probe() {
  "$program" "--video=$video" "$@" >"$work/probe.out" 2>"$work/probe.err" &
  probe_pid=$!
  pids+=("$probe_pid")
  wait_for_line "$work/probe.out" '^graphics$' 15 || fail "the probe did not open its window"
  id=$(window_id) || true
  [ -n "$id" ] || fail "no window named PEKLAR"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  expect_path "$probe_pid"
}

run_probe() {
  local pid id probe_pid
  start_probe
  pid=$probe_pid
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

  # A burst typed across the switches of text input, as fast as xdotool types: the key that ends
  # the poll, the line, the key after it.
  expect_line "burst"
  xdotool type --delay 5 "xabc"
  xdotool key --delay 5 Return y
  expect_line "burst key 78"
  expect_line "burst line 61 62 63"
  expect_line "burst key 79"

  # A Chinese character shows as its glyph while the line is typed.
  expect_line "echo"
  sleep 0.2
  xdotool type --delay 50 "中"
  sleep 0.3
  shot "$id" "$work/echo.png"
  expect_echo_glyph "$work/echo.png"
  press Return
  expect_line "echo D6 D0"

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
  expect_path "$pid"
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

# IBus, its pinyin engine active, with a session bus and a home of its own; then the probe's
# echo line typed in pinyin: "zhong" composes 中, which is shown at the entry while the
# candidate window stands just below the entry; Space commits it, Return ends the line.
run_input_method() {
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
  local bus
  bus=$(dbus-launch --sh-syntax) || fail "no session bus"
  eval "$bus"
  pids+=("$DBUS_SESSION_BUS_PID")
  unset XMODIFIERS GTK_IM_MODULE
  ibus-daemon --xim --replace --daemonize 2>"$work/ibus.err" || fail "ibus-daemon did not start"
  ibus_started=1
  local address=
  for _ in $(seq 100); do
    address=$(ibus address 2>/dev/null) && [ "$address" != "(null)" ] && break
    address=
    sleep 0.1
  done
  [ -n "$address" ] || fail "IBus gave no address"
  # The probe finds IBus through its address file under $XDG_CONFIG_HOME: SDL 2.26 takes an
  # IBUS_ADDRESS from the environment for the name of that file and then finds no IBus.
  unset IBUS_ADDRESS
  if ! ibus list-engine 2>/dev/null | grep -qw libpinyin; then
    echo "SKIP: IBus has no libpinyin engine"
    exit 77
  fi
  local engine=
  for _ in $(seq 50); do
    # Its status is no guide: the engine is often set although it reports a failure.
    ibus engine libpinyin >/dev/null 2>&1
    engine=$(ibus engine 2>/dev/null)
    [ "$engine" = libpinyin ] && break
    sleep 0.2
  done
  [ "$engine" = libpinyin ] || fail "IBus did not take the libpinyin engine"

  local id probe_pid
  start_probe --echo-only
  expect_line "echo"
  sleep 0.5
  # The engine starts with the first key of a focused entry and drops that key while it starts:
  # a Control key, which the line entry ignores, wakes it.
  xdotool key Control_L
  sleep 1
  xdotool type --delay 80 "zhong"
  sleep 1
  shot "$id" "$work/preedit.png"
  # The composition shown at the entry before it is typed: as the letters or as the candidate
  # 中 (the engine's setting decides), in white over the entry's cells from column 12.
  local white
  white=$(white_in_page "$work/preedit.png" 88 294 160 307)
  echo "the pre-edit text at the entry: $white white pixels"
  [ "$white" -gt 100 ] || fail "no pre-edit text shown at the entry"
  # The candidate window below the entry cell (page (88, 294) to (95, 307)), over the picture:
  # a little below the cell's bottom the screen is no longer the probe's yellow quadrant.
  import -window root "$work/screen.png" || fail "no screenshot of the screen"
  local wx wy x y
  eval "$(xdotool getwindowgeometry --shell "$id")"
  wx=$X
  wy=$Y
  read -r x y < <(window_point 92 307)
  local below
  below=$(pixel "$work/screen.png" $((wx + x)) $((wy + y + 20)))
  echo "below the entry: $below"
  [ "$below" != FFFF55 ] || fail "no candidate window below the entry"
  xdotool key space
  sleep 0.5
  shot "$id" "$work/committed.png"
  expect_echo_glyph "$work/committed.png"
  # What was shown before was the pre-edit text, not an echo: it was underlined (the cells' last
  # row, white under the glyph's empty right half), the typed character is not.
  local underline typed
  underline=$(white_in_page "$work/preedit.png" 96 306 103 307)
  typed=$(white_in_page "$work/committed.png" 96 306 103 307)
  echo "under the right half of the character: $underline white pixels before Space, $typed after"
  [ "$underline" -gt "$typed" ] || fail "the text at the entry before Space was not the pre-edit text"
  press Return
  expect_line "echo D6 D0"
  kill -TERM "$probe_pid"
  wait_for_exit "$probe_pid" 10 || fail "the probe did not end after SIGTERM"
  echo "PASS: input method"
}

case $mode in
  probe) run_probe ;;
  peklar) run_peklar ;;
  input-method) run_input_method ;;
  *) fail "unknown mode $mode" ;;
esac
