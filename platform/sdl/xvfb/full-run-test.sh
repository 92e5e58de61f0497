#!/usr/bin/env bash
# The whole program in a real window: peklar on Xvfb, driven with xdotool key presses from the
# title through the form, one complete test of fifteen items, the results and the lists, to the
# farewell, where it saves the list and ends with status 0. The script follows the program by
# looking at its window (ImageMagick screenshots, colours at known places of the 640 x 350
# page), not by fixed sleeps, and checks the files the run leaves behind.
#   full-run-test.sh PEKLAR DATA_DIR WORK_DIR [surface|renderer]
# WORK_DIR keeps, emptied at the start: run/ (the run directory), shots/ (the screenshots the
# test checked) and peklar.out, peklar.err, xvfb.err. The last argument is the way to the
# window the program must take (platform/sdl/SdlVideo.h): the window surface, with no OpenGL
# library in the process (the default), or SDL's renderer, with OpenGL under Xvfb.
# Exit status 0 passed, 1 failed, 77 skipped (no Xvfb).
set -uo pipefail

program=${1:?program}
data=${2:?data directory}
work=${3:?work directory}
video=${4:-surface}

# The digits answered at the fifteen items (six options up to the sixth, eight from the seventh).
answers=(2 5 1 3 6 4 7 2 8 5 1 6 3 4 8)
# The whole run is bounded well inside the CTest timeout, so that the script, not CTest, ends a
# run that hangs and the clean-up still runs.
run_bound=540

# shellcheck source=platform/sdl/xvfb/video-path.sh
. "$(dirname "$0")/video-path.sh"

[ -x "$program" ] || { echo "FAIL: no program $program"; exit 1; }
[ -d "$data" ] || { echo "FAIL: no data directory $data"; exit 1; }
program=$(realpath "$program")
# shellcheck source=platform/sdl/xvfb/xvfb-lib.sh
. "$(dirname "$0")/xvfb-lib.sh"
require_tools xdotool import identify convert compare timeout

mkdir -p "$work"
work=$(realpath "$work")
rm -rf "$work/run" "$work/shots" "$work/poll.png" "$work/before.png" "$work"/*.out "$work"/*.err "$work/display"
mkdir -p "$work/run" "$work/shots"
run=$work/run
shots=$work/shots

pids=()
peklar_pid=
# shellcheck disable=SC2317  # called by the trap
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT
trap 'echo "FAIL: stopped by a signal"; exit 1' INT TERM

fail() {
  echo "FAIL: $*"
  for f in "$work"/*.out "$work"/*.err; do
    [ -s "$f" ] && { echo "--- $(basename "$f")"; head -c 4000 "$f"; }
  done
  [ -s "$work/poll.png" ] && echo "the last look at the window: $work/poll.png"
  exit 1
}

step() { printf '[%3d s] %s\n' "$SECONDS" "$*"; }

# --- Xvfb and the program -----------------------------------------------------------------

start_xvfb
export SDL_VIDEODRIVER=x11
step "Xvfb on $DISPLAY"

# A fresh run directory: the build's assembled run-time data, regular files only.
find "$data" -maxdepth 1 -type f -exec cp {} "$run"/ \;
[ -n "$(ls "$run")" ] || fail "no run-time data in $data"

(cd "$run" && exec "$program") >"$work/peklar.out" 2>"$work/peklar.err" &
peklar_pid=$!
pids+=("$peklar_pid")

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^PEKLAR$' | head -n1) || true
[ -n "$window" ] || fail "no window named PEKLAR"
timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null || true
step "window $window"
path_found=$(check_video_path "$peklar_pid" "$video") || fail "$path_found"
step "$path_found"

# --- Looking at the window ----------------------------------------------------------------

# The window shows the 640 x 350 page scaled to a 4:3 picture, centred, with black bars on the
# sides that are too long (platform/sdl/SdlVideo.cpp, LayoutForWindow). Sets pic_x, pic_y,
# pic_w, pic_h from the window size $1 x $2.
layout() {
  local w=$1 h=$2
  pic_w=$w
  pic_h=$h
  if [ $((w * 3)) -ge $((h * 4)) ]; then
    pic_w=$(((8 * h + 3) / 6))
    [ "$pic_w" -gt "$w" ] && pic_w=$w
  else
    pic_h=$(((6 * w + 4) / 8))
    [ "$pic_h" -gt "$h" ] && pic_h=$h
  fi
  pic_x=$(((w - pic_w) / 2))
  pic_y=$(((h - pic_h) / 2))
}

# The window pixel at the middle of page pixel ($1, $2), as "wx wy".
window_point() {
  echo "$((pic_x + (2 * $1 + 1) * pic_w / 1280)) $((pic_y + (2 * $2 + 1) * pic_h / 700))"
}

# Takes a screenshot of the window into $1 and sets the layout from its size.
look() {
  import -window "$window" "$1" 2>/dev/null || return 1
  local w h
  read -r w h < <(identify -format '%w %h\n' "$1" 2>/dev/null) || return 1
  layout "$w" "$h"
}

# The colour at page pixel ($2, $3) of screenshot $1 as RRGGBB. Checked where the page is one
# colour around the point: the picture is smoothed where it is stretched to 4:3.
colour_at() {
  local wx wy
  read -r wx wy < <(window_point "$2" "$3")
  convert "$1" -format "%[hex:p{$wx,$wy}]" info: 2>/dev/null | cut -c1-6
}

# How many pixels of screenshot $1, inside the page rectangle ($2, $3)-($4, $5), are close to
# colour $6 (RRGGBB): within a distance that a pixel keeps when the smoothing mixes a sixth of
# a neighbour's colour into it, and well short of the distance between the palette's colours.
count_near() {
  local x0 y0 x1 y1 w h
  read -r x0 y0 < <(window_point "$2" "$3")
  read -r x1 y1 < <(window_point "$4" "$5")
  w=$((x1 - x0 + 1))
  h=$((y1 - y0 + 1))
  local differ
  differ=$(convert "$1" -crop "${w}x${h}+${x0}+${y0}" +repage png:- 2>/dev/null |
    compare -metric AE -fuzz 10% - -size "${w}x${h}" "xc:#$6" null: 2>&1)
  [[ $differ =~ ^[0-9]+$ ]] || { echo -1; return; }
  echo $((w * h - differ))
}

# One condition on screenshot $1, the rest of the arguments:
#   at X Y RRGGBB          the page pixel (X, Y) has that colour
#   off X Y RRGGBB         it has another colour
#   has X0 Y0 X1 Y1 RRGGBB the rectangle holds a few pixels of that colour (text, lines)
#   lacks X0 Y0 X1 Y1 RRGGBB  it holds none
holds() {
  local shot=$1 kind=$2
  shift 2
  case $kind in
    at) [ "$(colour_at "$shot" "$1" "$2")" = "$3" ] ;;
    off) [ "$(colour_at "$shot" "$1" "$2")" != "$3" ] ;;
    has) [ "$(count_near "$shot" "$@")" -ge 3 ] ;;
    lacks) [ "$(count_near "$shot" "$@")" -eq 0 ] ;;
    *) fail "unknown condition $kind" ;;
  esac
}

# Checks a screenshot kept for a look: a 4:3 picture of more than one colour.
check_shot() {
  local w h colours
  read -r w h colours < <(identify -format '%w %h %k\n' "$1")
  echo "        screenshot $(basename "$1"): ${w} x ${h}, $colours colours"
  [ $((w * 3)) -eq $((h * 4)) ] || fail "$(basename "$1") is ${w} x ${h}, not 4:3"
  [ "$colours" -gt 1 ] || fail "$(basename "$1") is a single colour"
}

press() {
  printf '[%3d s]   key %s\n' "$SECONDS" "$*"
  xdotool key --clearmodifiers --delay 40 "$@" || fail "xdotool could not press $*"
}

# follow SECONDS KEY WHAT CONDITION...: looks at the window until every condition (";" between
# them) holds, pressing KEY about once a second meanwhile ("-": no key; "once:KEY" presses KEY
# once, where a second press could reach the next screen too early); then keeps that
# screenshot as $latest. The condition "settled" holds when the window shows the same picture
# as at the look before (a screen finished and holding). Fails after SECONDS, or when the
# program has ended.
latest=
follow() {
  local bound=$1 key=$2 what=$3
  shift 3
  local deadline=$((SECONDS + bound)) next_press=$SECONDS once=0
  case $key in
    -) step "waiting for $what" ;;
    once:*)
      key=${key#once:}
      once=1
      step "waiting for $what, pressing $key once"
      ;;
    *) step "waiting for $what, pressing $key" ;;
  esac
  local -a conditions=()
  local condition="" settled=0
  for word in "$@"; do
    if [ "$word" = ";" ]; then
      conditions+=("$condition")
      condition=""
    elif [ "$word" = settled ]; then
      settled=1
    else
      condition+="${condition:+ }$word"
    fi
  done
  [ -n "$condition" ] && conditions+=("$condition")
  rm -f "$work/before.png"
  while :; do
    kill -0 "$peklar_pid" 2>/dev/null || fail "peklar ended while waiting for: $what"
    [ $SECONDS -lt $deadline ] || fail "waited $bound s for $what"
    [ $SECONDS -lt $run_bound ] || fail "the whole run is past its bound of $run_bound s"
    if look "$work/poll.png"; then
      local ok=1
      for condition in "${conditions[@]}"; do
        # shellcheck disable=SC2086  # a condition is words
        holds "$work/poll.png" $condition || { ok=0; break; }
      done
      if [ $ok -eq 1 ] && [ $settled -eq 1 ]; then
        [ -f "$work/before.png" ] &&
          [ "$(compare -metric AE "$work/before.png" "$work/poll.png" null: 2>&1)" = 0 ] || ok=0
        cp "$work/poll.png" "$work/before.png"
      fi
      if [ $ok -eq 1 ]; then
        latest=$work/poll.png
        return 0
      fi
    fi
    if [ "$key" != "-" ] && [ $SECONDS -ge $next_press ]; then
      press "$key"
      next_press=$((SECONDS + 1))
      [ $once -eq 1 ] && key=-
    fi
    sleep 0.2
  done
}

type_text() {
  printf '[%3d s]   type %s\n' "$SECONDS" "$1"
  xdotool type --delay 60 "$1" || fail "xdotool could not type $1"
}

keep() {
  cp "$latest" "$shots/$1.png"
  check_shot "$shots/$1.png"
}

# --- The run ------------------------------------------------------------------------------
# Colours of the default palette: 0000AA blue (1), 00AAAA cyan (3), AA0000 red (4), AA00AA
# magenta (5), 5555FF light blue (9), 55FFFF light cyan (11), FF5555 light red (12), FFFF55
# yellow (14), FFFFFF white (15); background colour values: 11 is 00AAFF.

# Title: the white frame, the name in light red, the second line in yellow. A key ends the show
# at the end of its repetition; the introduction has a yellow frame.
follow 60 - "the whole title" at 3 3 FFFFFF ";" has 48 33 271 136 FF5555 ";" \
  has 167 120 587 270 FFFF55 ";" has 128 292 632 307 55FFFF ";" settled
keep title
follow 60 space "the introduction" at 3 3 FFFF55
# Screenshots are taken without pressing keys meanwhile: a key would end the hold they wait for.
follow 30 - "the introduction's text" at 3 3 FFFF55 ";" at 20 20 00AAFF ";" \
  has 48 150 600 280 FFFFFF ";" settled
keep introduction

# Keys cut the introduction's pauses short; the top-ten list follows on cyan. Keys typed before
# it is drawn are flushed, so the keys that end its hold come once its last row is there.
follow 120 space "the top-ten list" at 20 20 00AAAA
follow 30 - "the whole top-ten list" at 20 20 00AAAA ";" has 536 280 543 293 FFFFFF ";" settled
keep topten-start
follow 40 space "the registration form" at 20 20 0000AA ";" off 3 3 5555FF
# (Spaces that reach the name's line before it is typed are blanks the form removes.)

# The form: each answer is typed once its line entry shows its prompt, in yellow, at column 22.
follow 30 - "the name's entry" has 168 84 175 97 FFFF55 ";" has 80 20 300 50 FFFF55
keep form
type_text "li ming"
press Return
follow 30 - "the sex question" has 168 112 175 125 FFFF55
type_text nan
press Return
follow 30 - "the education list" has 424 82 439 97 FF5555
press Return
follow 30 - "the birth date's entry" has 168 168 175 181 FFFF55
type_text 1967-12-23
press Return
follow 30 - "today's date's entry" has 168 196 175 209 FFFF55
press Return
follow 30 - "the confirmation question" has 72 236 240 251 FF5555
date_of_test=$(date +%F)
press y
# The age is complete when the hint bar shows the last hint, from column 30.
follow 30 - "the age" has 56 236 71 251 FFFF55 ";" lacks 72 236 240 251 FF5555 ";" \
  lacks 120 306 225 321 FFFF55 ";" has 232 306 400 321 FFFF55 ";" settled
keep form-age

# The age's pause, then the instructions (white frame). x is no answer key: one that arrives
# while the test waits for an answer is dropped.
follow 60 x "the instructions" at 3 3 FFFFFF
follow 30 - "the instructions' text" at 3 3 FFFFFF ";" has 64 130 600 265 FFFFFF ";" settled
keep instructions
# The test screen: a red band and a magenta band along the top.
follow 90 x "the test screen" at 5 5 AA0000 ";" at 385 5 AA00AA

# Fifteen items. An item takes keys once its marker, white, stands at option 1 (keys typed
# before are flushed). The marker leaves option 1 with the digit or with the confirming Space.
for position in $(seq 1 15); do
  digit=${answers[$((position - 1))]}
  if [ "$position" -lt 7 ]; then
    marker=(336 96 351 111)
    layout_check=(at 5 5 AA0000)
  else
    marker=(360 96 375 111)
    # The six-option layout's first box, white, covered the same place until the switch.
    layout_check=(off 365 70 FFFFFF)
  fi
  follow 60 - "item $position" has "${marker[@]}" FFFFFF ";" "${layout_check[@]}"
  [ "$position" -eq 1 ] && keep item-1
  [ "$position" -eq 7 ] && keep item-7
  press "$digit"
  press space
  follow 30 - "the answer to item $position" lacks "${marker[@]}" FFFFFF
done

# The results on red in a light cyan frame; a key ends their hold, then the frames close them.
# The band's marker, light magenta, is the last thing on the screen.
follow 60 - "the results" at 4 4 55FFFF ";" at 20 20 AA0000 ";" has 168 264 470 279 FFFFFF ";" \
  has 168 292 480 307 FF55FF ";" settled
keep results
[ -f "$run/RESULTS.CSV" ] || fail "no RESULTS.CSV while the results are shown"
follow 60 x "the end of the results" off 20 20 AA0000
follow 60 - "the top-ten list with the result" at 20 20 00AAAA ";" \
  has 536 280 543 293 FFFFFF ";" settled
keep topten-after
# The closing screen (white frame), then the continue prompt on blue. The list holds (the
# screenshot has settled), so one key ends it; a second one could end the closing screen
# before its screenshot.
follow 40 once:space "the closing screen" at 3 3 FFFFFF
follow 30 - "the closing screen's text" at 3 3 FFFFFF ";" has 456 222 471 237 FFFFFF ";" settled
keep closing
follow 60 x "the continue prompt" at 20 20 0000AA ";" at 3 3 0000AA
follow 30 - "the continue question" at 20 20 0000AA ";" at 3 3 0000AA ";" \
  has 376 208 391 223 FFFFFF ";" settled
keep continue
press n

# The farewell: the list saved, the page in a light blue frame, the wipe, the goodbye.
follow 30 - "the farewell" at 3 3 5555FF ";" at 20 20 0000AA ";" has 168 40 500 103 FFFF55 ";" \
  has 368 278 415 309 FF5555 ";" settled
keep farewell
# The list is saved before the farewell shows anything.
find "$run" -maxdepth 1 -type f -iname 'peklar.b10' | grep -q . ||
  fail "no top-ten list saved when the farewell is shown"
# The wipe runs from both sides to the middle.
# One key ends the farewell's hold; one more, pressed after the wipe, could end the goodbye's
# before its screenshot.
follow 60 once:x "the end of the wipe" at 5 5 5555FF ";" at 320 100 5555FF
follow 30 - "the goodbye" at 5 5 5555FF ";" at 320 100 5555FF ";" has 408 250 439 281 FFFFFF ";" \
  settled
keep farewell-goodbye

# A key shortens the goodbye's pause; then the program ends.
step "waiting for the end"
deadline=$((SECONDS + 30))
while kill -0 "$peklar_pid" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "peklar did not end after the goodbye"
  press x 2>/dev/null
  sleep 0.5
done
wait "$peklar_pid"
status=$?
date_after=$(date +%F)
step "peklar ended with status $status"
[ "$status" -eq 0 ] || fail "peklar ended with status $status"
[ -s "$work/peklar.err" ] && fail "peklar wrote to stderr"
[ -s "$work/peklar.out" ] && fail "peklar wrote to stdout after a farewell that clears the screen"

# --- The files the run left -----------------------------------------------------------------

# The results record: the header and one row, with the name typed, the test date, and the
# digits pressed as the choices.
record=$run/RESULTS.CSV
[ "$(wc -l <"$record")" -eq 2 ] || fail "RESULTS.CSV has $(wc -l <"$record") lines, expected 2"
header=$(head -n1 "$record" | tr -d '\r')
row=$(tail -n1 "$record" | tr -d '\r')
# field NAME: the row's value in the column of that name, empty without such a column (no
# field of this row needs quotes).
field() {
  awk -v name="$1" -v header="$header" -v row="$row" 'BEGIN {
    n = split(header, names, ","); split(row, values, ",")
    for (i = 1; i <= n; i++) if (names[i] == name) { print values[i]; exit } }'
}
[ "$(field name)" = "LI MING" ] || fail "the record's name is $(field name)"
[ "$(field "birth date")" = "1967-12-23" ] || fail "the record's birth date is $(field "birth date")"
test_date=$(field date)
[ "$test_date" = "$date_of_test" ] || [ "$test_date" = "$date_after" ] ||
  fail "the record's date is $test_date, expected today ($date_of_test)"
correct=0
for position in $(seq 1 15); do
  choice=$(field "position $position chosen option")
  [ "$choice" = "${answers[$((position - 1))]}" ] ||
    fail "the choice at item $position is $choice, expected ${answers[$((position - 1))]}"
  [ "$(field "position $position correct option")" = "$choice" ] && correct=$((correct + 1))
done
[ "$(field "number correct")" = "$correct" ] ||
  fail "the record counts $(field "number correct") correct, the choices $correct"

# The top-ten list: saved at the farewell, ten rows. A result with at least one right answer
# ranks above the default rows of 0 and stands under the name typed with the test date; a
# result of 0 ties with them and never enters.
list=$(find "$run" -maxdepth 1 -type f -iname 'peklar.b10' -printf '%f\n' | head -n1)
[ -n "$list" ] || fail "no top-ten list saved"
[ "$(wc -l <"$run/$list")" -eq 10 ] || fail "the list does not have ten rows"
if [ "$correct" -gt 0 ]; then
  grep -qxF "\"LI MING\",$correct,\"$test_date\""$'\r' "$run/$list" ||
    fail "no row \"LI MING\",$correct,\"$test_date\" in the list: $(tr -d '\r' <"$run/$list")"
else
  grep -qF '"LI MING"' "$run/$list" &&
    fail "a result of 0 entered the list: $(tr -d '\r' <"$run/$list")"
fi

step "PASS: the whole run, $correct of 15 correct; screenshots in $shots"
exit 0
