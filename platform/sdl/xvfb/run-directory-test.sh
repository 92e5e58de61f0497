#!/usr/bin/env bash
# The run directory's check in the real window: peklar on Xvfb in a run directory whose results
# record is a symbolic link to a file elsewhere. Before the title it must ask the operator with a
# message box (the directory, the reason, Quit and Go on); Enter chooses Quit, and the program
# then ends with status 4, having written nothing, through the link or anywhere else.
#   run-directory-test.sh PEKLAR DATA_DIR WORK_DIR
# WORK_DIR keeps, emptied at the start: run/ (the run directory), outside/ (the link's target),
# box.png (the message box as shown), title.png (the window after Go on) and peklar.out,
# peklar.err, xvfb.err.
# Then the same again with a click on Go on: the program goes on to the title, and a SIGTERM ends
# it with status 0, the file behind the link still untouched.
# Exit status 0 passed, 1 failed, 77 skipped (no Xvfb).
set -uo pipefail

program=${1:?program}
data=${2:?data directory}
work=${3:?work directory}
# The box's title is in both languages; its English half finds it.
title='results cannot be saved'

[ -x "$program" ] || { echo "FAIL: no program $program"; exit 1; }
program=$(realpath "$program")
# shellcheck source=platform/sdl/xvfb/xvfb-lib.sh
. "$(dirname "$0")/xvfb-lib.sh"
require_tools xdotool xwininfo import identify timeout

mkdir -p "$work"
work=$(realpath "$work")
rm -rf "$work/run" "$work/outside" "$work/box.png" "$work"/*.out "$work"/*.err "$work/display"
mkdir -p "$work/run" "$work/outside"

pids=()
# shellcheck disable=SC2317  # called by the trap
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*.out "$work"/*.err; do
    [ -s "$f" ] && { echo "--- $(basename "$f")"; head -c 4000 "$f"; }
  done
  exit 1
}

start_xvfb
export SDL_VIDEODRIVER=x11

find "$data" -maxdepth 1 -type f -exec cp {} "$work/run"/ \;
[ -f "$work/run/HZIDX.LIB" ] || fail "no run-time data in $data"
printf 'someone else'\''s file\r\n' >"$work/outside/record.csv"
ln -s "$work/outside/record.csv" "$work/run/RESULTS.CSV"
snapshot() {
  (cd "$1" && find . \( -type f -o -type l \) ! \( -name peklar.lck -empty \) -printf '%p %l\n' |
    LC_ALL=C sort && find . -type f ! -name peklar.lck -exec md5sum {} + | LC_ALL=C sort)
}
before_run=$(snapshot "$work/run")
before_outside=$(snapshot "$work/outside")

# Starts peklar in the run directory and waits for its message box: $pid and $box.
start_and_find_box() {
  (cd "$work/run" && exec "$program") >"$work/peklar.out" 2>"$work/peklar.err" &
  pid=$!
  pids+=("$pid")
  box=
  for _ in $(seq 150); do
    box=$(xwininfo -root -tree 2>/dev/null | awk -v t="$title" 'index($0, t) { print $1; exit }')
    [ -n "$box" ] && break
    kill -0 "$pid" 2>/dev/null || fail "peklar ended without asking"
    sleep 0.1
  done
  [ -n "$box" ] || fail "no message box titled \"$title\""
  sleep 0.5
}

# Waits up to 10 s for peklar to end; its exit status in $status.
wait_for_end() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "peklar did not end"
  wait "$pid"
  status=$?
}

start_and_find_box
import -window "$box" "$work/box.png" || fail "no screenshot of the message box"
read -r w h colours < <(identify -format '%w %h %k' "$work/box.png")
echo "message box: ${w} x ${h}, $colours colours ($work/box.png)"
[ "$w" -ge 300 ] && [ "$h" -ge 100 ] && [ "$colours" -gt 2 ] || fail "the message box is empty"

xdotool key --window "$box" Return
wait_for_end
[ "$status" -eq 4 ] || fail "peklar ended with status $status after Quit, not 4"
[ ! -s "$work/peklar.err" ] || fail "peklar wrote to stderr"
[ "$(snapshot "$work/run")" == "$before_run" ] || fail "the run directory changed"
[ "$(snapshot "$work/outside")" == "$before_outside" ] || fail "the file behind the link changed"
echo "PASS: the run directory was reported before the title, Quit ended the run with status 4"

# Go on: the second of the two buttons on the row 25 pixels above the box's bottom edge, found
# as the second run of pixels that differ from the box's background there.
start_and_find_box
import -window "$box" "$work/box-again.png" || fail "no second screenshot of the message box"
read -r w h < <(identify -format '%w %h' "$work/box-again.png")
row=$((h - 25))
read -r x < <(convert "$work/box-again.png" -crop "${w}x1+0+${row}" txt:- | awk '
  NR == 2 { background = $3 }
  NR > 1 {
    split($1, at, ","); inside = $3 != background
    if (inside && !was) { runs++; if (runs == 2) start = at[1] }
    if (!inside && was && runs == 2) { print int((start + at[1]) / 2); exit }
    was = inside
  }')
[ -n "$x" ] || fail "no second button in the message box"
xdotool mousemove --window "$box" "$x" "$row" click 1
sleep 4
kill -0 "$pid" 2>/dev/null || fail "peklar did not go on after Go on"
main=$(xwininfo -root -tree 2>/dev/null | awk '/"PEKLAR": / { print $1; exit }')
[ -n "$main" ] && import -window "$main" "$work/title.png" 2>/dev/null
kill -TERM "$pid"
wait_for_end
[ "$status" -eq 0 ] || fail "peklar ended with status $status after Go on and SIGTERM, not 0"
[ ! -s "$work/peklar.err" ] || fail "peklar wrote to stderr"
[ "$(snapshot "$work/outside")" == "$before_outside" ] || fail "the file behind the link changed"
echo "PASS: Go on ran the program, which wrote nothing through the link"
